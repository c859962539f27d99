/*
 * Steps an index around a ring of borrowed records and shows them as a strip of names, each
 * ElementWidth pixels wide. Both setup methods open the window and then hand their records to
 * Start, which resets selection and slide. UpdateSelection runs the base animation, advances the
 * slide and only then reads the keys. Index changes at once while SlideOffset follows over the
 * next frames, and Draw picks its names from SlideOffset, not from Index.
 */
#include "ui/select_window.h"

#include <utility>

#include "database/item_data.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/input.h"
#include "ui/window_sound.h"
#include "ui/window_sources.h"

namespace {

constexpr int32_t kHeight = 38;
constexpr uint32_t kInvisible = 0x00FFFFFF;
constexpr uint32_t kLit = 0xFFFFFFFF;

int32_t Trunc(double value) {
  // Written as a negation so that NaN lands here too and becomes 0.
  if (!(value > -2147483648.0)) return value != value ? 0 : INT32_MIN;
  if (value >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(value);
}

bool Fires(int key) { return KeyRepeat(key) == 1; }

}  // namespace

CSelectWindow::~CSelectWindow() { Destroy(); }

void CSelectWindow::Destroy() {
  Elements.clear();
  Elements.shrink_to_fit();
  CPlaneWindow::Destroy();
}

CElement* CSelectWindow::ElementAt(int32_t i) const {
  // Count and Elements are separate public fields, so the index is checked against both.
  if (i < 0 || i >= Count || i >= static_cast<int32_t>(Elements.size())) return nullptr;
  return Elements[static_cast<size_t>(i)];
}

CElement* CSelectWindow::GetSelected() { return ElementAt(Index); }

void CSelectWindow::Start(std::vector<CElement*> elements) {
  Index = 0;
  FrameCounter = 0;
  SlideOffset = 0;
  SlideDirection = 0;
  SlideFrames = 0;
  // Owners always give a choice; without one the window still holds one
  // (empty) entry so that nothing reads past the array.
  if (elements.empty()) elements.push_back(nullptr);
  Elements = std::move(elements);
  Count = static_cast<int32_t>(Elements.size());
}

void CSelectWindow::Setup(int32_t x, int32_t y, int32_t width, const ElementArray& table,
                          const int32_t* indices, int32_t count) {
  Width = width;
  ElementWidth = width - 16;
  Open(x, y, width, kHeight);
  std::vector<CElement*> elements;
  for (int32_t i = 0; i < count; ++i) elements.push_back(table.At(indices ? indices[i] : i));
  Start(std::move(elements));
}

void CSelectWindow::SetupItemSelector(const int32_t* item_ids, int32_t count) {
  Open(0, 312, 250, kHeight);
  ElementWidth = 234;
  std::vector<CElement*> elements;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t item = item_ids ? item_ids[i] : i;
    // An id outside the table becomes a null entry instead of being skipped, so Index still
    // matches the position in item_ids.
    elements.push_back(item >= 0 && item < ItemId::Count ? ItemTable[item] : nullptr);
  }
  Start(std::move(elements));
}

int32_t CSelectWindow::UpdateSelection(bool input_enabled) {
  if (!Visible) return -1;
  CPlaneWindow::Update();

  const bool sliding = SlideFrames > 0;
  if (sliding) {
    // The step is truncated: 234 / 12 gives 19, so twelve frames cover 228 pixels, and the update
    // after the slide snaps to the exact place.
    SlideOffset += Trunc(static_cast<double>(SlideDirection) * ElementWidth / 12);
    --SlideFrames;
  }
  // Three choices of 234 make a strip of 702. A step left from the first takes the offset to -19,
  // which wraps to 682, 214 pixels into the last choice.
  const int32_t strip = Count * ElementWidth;
  // The game's wrap keeps one pixel short of the strip's end.
  if (SlideOffset < 0) SlideOffset = strip + SlideOffset - 1;
  if (SlideOffset >= strip) SlideOffset = 0;
  if (!sliding) SlideOffset = Index * ElementWidth;

  // Without input a running slide still finishes, but the arrows' frame counter stands still.
  if (!input_enabled) return -1;
  ++FrameCounter;

  int32_t step = 0;
  if (Fires(KeyLeft)) {
    PlayWindowSE(kCursorSoundEffect);
    step = -1;
  }
  if (Fires(KeyRight)) {
    PlayWindowSE(kCursorSoundEffect);
    step = 1;
  }
  if (step == 0) return -1;

  // A step during a slide drops the rest of it and starts from the resting place of the choice
  // being left.
  SlideOffset = Index * ElementWidth;
  SlideDirection = step;
  SlideFrames = kSlideFrames;
  Index += step;
  if (Index < 0) Index = Count - 1;
  if (Index > Count - 1) Index = 0;
  return Index;
}

void CSelectWindow::Draw(uint32_t colour) {
  if (!Visible) return;
  CPlaneWindow::Draw(colour);
  if (Elements.empty()) return;

  // The width test keeps the divisions below from dividing by zero.
  if (OpenState <= kOpenedState + 1 && ElementWidth > 0) {
    const int32_t k = SlideOffset / ElementWidth;
    const int32_t r = SlideOffset % ElementWidth;
    CElement* current = ElementAt(k);
    CElement* next = ElementAt(k == Count - 1 ? 0 : k + 1);
    const uint32_t text_colour = OpenState < kOpenedState ? kInvisible : 0;
    const int32_t x = Trunc(X);
    const int32_t top = Trunc(Y) + 8;
    SetSpriteBatch(0);
    if (current != nullptr) {
      int32_t tw = 0;
      if (!MeasureFontText(0, &tw, nullptr, current->GetName())) tw = 0;
      // Right alignment in a shrinking rectangle pushes the name out to the left; at rest it
      // starts at x + 32.
      const int32_t w = tw - r + 16;
      if (w >= 0) DrawFontText(x + 16, top, w, Height - 16, 0, current->GetName(), text_colour, 2);
    }
    // The next name enters from the right once r passes 24. With Width 250 it would reach x + 32
    // at r 234, where the current name rests.
    if (next != nullptr && r - 24 >= 0) {
      DrawFontText(x + Width + 16 - r, top, r - 24, Height - 16, 0, next->GetName(), text_colour,
                   0);
    }
  }

  TextureHandle& sheet = GetWindowSources().SystemSheet();
  // The cells run 0, 1, 0, 2 for 20 frames each; counter 0 shows cell 0, and 1 to 20 show cell 1.
  const int32_t phase = (FrameCounter + 19) / 20 % 4;
  const int32_t cell = phase == 1 ? 1 : phase == 3 ? 2 : 0;
  const int32_t animated_x = (cell + 2) * 32;
  const bool sliding = SlideFrames > 0;
  const bool left_lit = sliding && SlideDirection < 0;
  const bool right_lit = sliding && SlideDirection > 0;
  DrawWindowSprite(this, sheet, kFlipHorizontal, left_lit ? 160 : animated_x, 32, 32, 16, -20, -4,
                   32, 16, left_lit ? kLit : colour);
  DrawWindowSprite(this, sheet, 0, right_lit ? 160 : animated_x, 32, 32, 16, Width - 44, -4, 32,
                   16, right_lit ? kLit : colour);
}
