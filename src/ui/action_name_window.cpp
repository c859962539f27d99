/*
 * Draws the board that names the running battle action: an animated frame with the name hidden
 * while opening, frame and name once open, then a sliding, fading board while closing.
 */
#include "ui/action_name_window.h"

#include "database/action_data.h"
#include "platform/draw.h"
#include "platform/font.h"

namespace {

constexpr int32_t kNameSlot = 6;
constexpr uint32_t kInvisible = 0x00FFFFFF;

int32_t Trunc(double value) {
  if (!(value > -2147483648.0)) return value != value ? 0 : INT32_MIN;
  if (value >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(value);
}

}  // namespace

void CBattleActionNameWindow::DrawActionName() {
  if (!Visible) return;
  const char* name = ActionTable.Contains(ActionId) ? ActionTable[ActionId].GetName() : nullptr;
  const int32_t x = Trunc(X);
  int32_t y = Trunc(Y);
  uint32_t name_colour = 0;
  if (OpenState <= kOpenedState) {
    int32_t width = 0;
    int32_t height = 0;
    GetAnimatedWindowSize(this, &width, &height);
    DrawWindowFrame(x + (Width - width) / 2, y + (Height - height) / 2, width, height, 0xFFFFFFFF);
    if (OpenState < kOpenedState) name_colour = kInvisible;
  } else {
    int32_t state = OpenState;
    if (state > kLastClosingState) state = kLastClosingState;
    // Alpha falls to 0 at the last closing state; the clamp above keeps the difference from going
    // negative and wrapping in the unsigned cast.
    const uint32_t alpha = static_cast<uint32_t>((kLastClosingState - state) * 255 / 12);
    y += 2 * state - 24;
    DrawWindowFrame(x, y, Width, Height, (alpha << 24) | 0xFFFFFF);
    // The 0x010101 keeps the colour non-zero at alpha 0, because 0 selects the slot's default
    // colour.
    name_colour = (alpha << 24) | 0x010101;
  }
  if (name == nullptr) return;
  SetSpriteBatch(kNameSlot);
  DrawFontText(x + 16, y + 8, Width - 24, Height - 16, kNameSlot, name, name_colour, TextCenter);
}
