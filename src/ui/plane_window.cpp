/*
 * Animates a window through one state counter and draws its frame and contents from that same
 * counter. Open starts it at 0, Update counts it to 12 and rests there, and Close moves it past 12
 * so that Update counts on until the window hides. The counter gives the size and the glide gives
 * the position, so Update has to run each frame, while the drawing functions only read the window.
 * Those functions turn client positions into screen positions by adding the truncated window
 * corner and 16 pixels.
 */
#include "ui/plane_window.h"

#include <cmath>
#include <cstdint>

#include "platform/draw.h"
#include "platform/font.h"
#include "ui/window_sources.h"

namespace {

constexpr int32_t kClientOffset = 16;  // client origin inside the window's corner
constexpr int32_t kClientMargin = 8;   // the client area starts this far outside the origin
constexpr int32_t kClientFar = 24;     // client area ends at Width - 24, Height - 24
// Alpha 0 but not the value 0, because text colour 0 selects the font slot's default colour and
// would show.
constexpr uint32_t kInvisible = 0x00FFFFFF;
constexpr int32_t kTextLinesLimit = 512;
constexpr int32_t kLineGap = 6;
constexpr int32_t kFormatRight = 2;
constexpr int32_t kFormatBottom = 8;

// Truncation toward zero, held inside int32 so that a window sent far away
// never makes an undefined conversion.
int32_t Trunc(double value) {
  // NaN fails both range comparisons below, so without this test it would reach the cast.
  if (std::isnan(value)) return 0;
  if (value <= -2147483648.0) return INT32_MIN;
  if (value >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(value);
}

// Frame and contents share this truncation, so they move by whole pixels together while the window
// glides.
int32_t OriginX(const CPlaneWindow& window) { return Trunc(window.X); }
int32_t OriginY(const CPlaneWindow& window) { return Trunc(window.Y); }

// Texts and sprites: shown while visible up to the first closing state.
bool ShowsContents(const CPlaneWindow* window) {
  return window != nullptr && window->Visible && window->OpenState <= CPlaneWindow::kOpenedState + 1;
}

uint32_t ContentColour(const CPlaneWindow& window, uint32_t colour) {
  return window.OpenState < CPlaneWindow::kOpenedState ? kInvisible : colour;
}

// The source is a 16x16 cell whatever the target size, so one cell can be stretched along an edge
// of any length.
void DrawPiece(TextureHandle& sheet, int32_t source_x, int32_t source_y, int32_t mirror, int32_t x,
               int32_t y, int32_t width, int32_t height, uint32_t colour) {
  DrawTextureStretched(mirror, source_x, source_y, 16, 16, x, y, width, height, colour, colour,
                       colour, colour, sheet);
}

}  // namespace

CPlaneWindow::~CPlaneWindow() { Destroy(); }

void CPlaneWindow::Destroy() {}

// With position and target equal there is no distance left to glide, so a window that is used
// again opens in place instead of drifting in from its old position.
void CPlaneWindow::Open(int32_t x, int32_t y, int32_t width, int32_t height) {
  X = x;
  TargetX = x;
  HomeX = x;
  Y = y;
  TargetY = y;
  HomeY = y;
  Width = width;
  Height = height;
  OpenState = 0;
  Visible = true;
}

int32_t CPlaneWindow::Close() {
  const int32_t previous = OpenState;
  // The mirrored state has the same size, so closing half-way through an opening does not jump:
  // state 5 becomes 20, and 25 - 20 is 5 again. The test keeps a second call from turning a
  // closing window back into an opening one.
  if (OpenState <= kOpenedState) OpenState = kLastClosingState - OpenState;
  return previous;
}

// A target 80 pixels away is approached by 10 pixels, then by 8.75, and so on. A hidden window
// neither animates nor glides.
void CPlaneWindow::Update() {
  if (!Visible) return;
  // A fully open window that is closed starts at 13 and hides on the 13th update, when the state
  // reaches 26. One closed at state 0 starts at 25 and hides on the next update.
  if (OpenState != kOpenedState) ++OpenState;
  if (OpenState > kLastClosingState) Visible = false;
  // The glide goes on even on the frame the window hides.
  X += (TargetX - X) * 0.125;
  Y += (TargetY - Y) * 0.125;
}

void CPlaneWindow::MoveTo(int32_t x, int32_t y) {
  TargetX = x;
  TargetY = y;
}

int32_t CPlaneWindow::FinishOpening() {
  if (OpenState < kOpenedState) OpenState = kOpenedState;
  return kOpenedState;
}

void CPlaneWindow::SetPosition(int32_t x, int32_t y) {
  TargetX = x;
  TargetY = y;
  X = x;
  Y = y;
}

void CPlaneWindow::ReturnHome() {
  TargetX = HomeX;
  TargetY = HomeY;
}

void CPlaneWindow::SetHome(int32_t x, int32_t y) {
  HomeX = x;
  HomeY = y;
  ReturnHome();
}

void GetAnimatedWindowSize(const CPlaneWindow* window, int32_t* width, int32_t* height) {
  if (window == nullptr) return;
  // Opening counts the step up and closing counts it down. A window 152 wide measures 32 + 120 * 6
  // / 12 = 92 at state 6 and again at state 19.
  int32_t step = window->OpenState <= CPlaneWindow::kOpenedState
                     ? window->OpenState
                     : CPlaneWindow::kLastClosingState - window->OpenState;
  // Past state 25 the step would turn negative and take a larger window's frame below its 32 pixel
  // minimum.
  if (step < 0) step = 0;
  if (width != nullptr) *width = 32 + static_cast<int32_t>((int64_t{window->Width} - 32) * step / 12);
  if (height != nullptr) *height = 32 + static_cast<int32_t>((int64_t{window->Height} - 32) * step / 12);
}


void CPlaneWindow::Draw(uint32_t colour) {
  if (!Visible) return;
  int32_t width = 0;
  int32_t height = 0;
  GetAnimatedWindowSize(this, &width, &height);
  DrawWindowFrame(OriginX(*this), OriginY(*this), width, height, colour);
}

void DrawWindowFrame(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
  TextureHandle& sheet = GetWindowSources().SystemSheet();
  // One corner cell, mirrored, serves all four corners, and one cell each serves the vertical and
  // the horizontal edges. A 100x60 frame leaves 68x28 for the stretched middle. At 32x32 the
  // corners meet and the other pieces have no extent; a smaller size would make theirs negative.
  DrawPiece(sheet, 0, 0, 0, x, y, 16, 16, colour);
  DrawPiece(sheet, 0, 16, 0, x, y + 16, 16, h - 32, colour);
  DrawPiece(sheet, 0, 0, 1, x, y + h - 16, 16, 16, colour);
  DrawPiece(sheet, 16, 0, 1, x + 16, y + h - 16, w - 32, 16, colour);
  DrawPiece(sheet, 0, 0, 3, x + w - 16, y + h - 16, 16, 16, colour);
  DrawPiece(sheet, 0, 16, 2, x + w - 16, y + 16, 16, h - 32, colour);
  DrawPiece(sheet, 0, 0, 2, x + w - 16, y, 16, 16, colour);
  DrawPiece(sheet, 16, 0, 0, x + 16, y, w - 32, 16, colour);
  DrawPiece(sheet, 16, 16, 0, x + 16, y + 16, w - 32, h - 32, colour);
}

void DrawWindowText(const CPlaneWindow* window, const char* text, int32_t slot, int32_t x,
                    int32_t y, uint32_t colour, int32_t format) {
  if (!ShowsContents(window) || text == nullptr) return;
  colour = ContentColour(*window, colour);

  // Right-aligned text measures x from the client area's right edge.
  const int32_t rect_x = format == kFormatRight ? 0 : x;
  // One width serves both alignments. With Width 200 and x 10 it is 166: left-aligned text gets
  // client 10 to 176, and right-aligned text gets 0 to 166, ten pixels short of the edge.
  const int32_t rect_width = window->Width - kClientFar - x;
  if (rect_width < 0) return;

  int32_t rect_y = y;
  int32_t rect_height = window->Height - kClientFar - y;
  if (y < -kClientMargin) {
    // A line scrolled above the client area keeps its bottom where it was and
    // loses its top. The game measures in slot 0 whatever slot draws.
    int32_t text_height = 0;
    if (!MeasureFontText(0, nullptr, &text_height, text)) text_height = 0;
    rect_y = -kClientMargin;
    rect_height = text_height + y + kClientMargin;
    format |= kFormatBottom;
  }
  if (rect_height < 0 || slot < 0) return;

  SetSpriteBatch(slot);
  DrawFontText(OriginX(*window) + kClientOffset + rect_x, OriginY(*window) + kClientOffset + rect_y,
               rect_width, rect_height, slot, text, colour, format);
}

void DrawWindowTextLines(const CPlaneWindow* window, const char* text, int32_t x, int32_t y) {
  if (text == nullptr || !ShowsContents(window)) return;
  const uint32_t colour = ContentColour(*window, 0);
  // With a slot 0 height of 20 the lines start 26 pixels apart.
  const int32_t pitch = GetFontSlot(0).Height + kLineGap;

  // Every line that ends within the first 512 bytes fits the buffer with its
  // terminator; a line still running there is not drawn.
  char line[kTextLinesLimit];
  int32_t length = 0;
  int32_t line_number = 0;
  for (int32_t i = 0; i < kTextLinesLimit; ++i) {
    const char c = text[i];
    if (c == '\n' || c == '\0') {
      line[length] = '\0';
      // Each line is clipped on its own, so in a scrolled text the lines above the client area
      // drop out one by one. An empty line still advances line_number.
      DrawWindowText(window, line, 0, x, y + line_number * pitch, colour, 0);
      if (c == '\0') return;
      ++line_number;
      length = 0;
    } else {
      line[length++] = c;
    }
  }
}

void MeasureMultilineText(const char* text, int32_t* width, int32_t* height) {
  if (text == nullptr) return;
  int32_t line_feeds = 0;
  for (int32_t i = 0; i < kTextLinesLimit && text[i] != '\0'; ++i) {
    if (text[i] == '\n') ++line_feeds;
  }
  int32_t measured_width = 0;
  int32_t measured_height = 0;
  if (!MeasureFontText(0, &measured_width, &measured_height, text)) return;
  if (width != nullptr) *width = measured_width;
  // The font's measurement lacks the extra gap between lines, so 6 pixels are added per line feed:
  // a measured 60 with two line feeds becomes 72. A height of 0 stays 0.
  if (height != nullptr) {
    *height = measured_height != 0 ? measured_height + kLineGap * line_feeds : 0;
  }
}

void FillWindowRect(const CPlaneWindow* window, int32_t x, int32_t y, int32_t w, int32_t h,
                    uint32_t colour) {
  if (window == nullptr || !window->Visible) return;
  // The size shrinks by the part cut off before the position moves, so the far edge stays put: x
  // -20 with w 30 becomes x -8 with w 18, and both end at 10.
  if (x < -kClientMargin) {
    w += x + kClientMargin;
    x = -kClientMargin;
  }
  if (y < -kClientMargin) {
    h += y + kClientMargin;
    y = -kClientMargin;
  }
  if (x + w > window->Width - kClientFar) w = window->Width - kClientFar - x;
  if (y + h > window->Height - kClientFar) h = window->Height - kClientFar - y;
  if (w < 0 || h < 0) return;

  // The scale is 12 when open, 11 on the first closing state and none from 24.
  int32_t f = window->OpenState < CPlaneWindow::kOpenedState ? window->OpenState
                                                            : 24 - window->OpenState;
  if (f < 0) f = 0;
  // Position and size scale alike toward the client origin: at state 6, x 40 and w 100 become 20
  // and 50. The products are taken in 64 bits so that large coordinates do not overflow before the
  // division.
  const int32_t left = static_cast<int32_t>(int64_t{f} * x / 12) + OriginX(*window) + kClientOffset;
  const int32_t top = static_cast<int32_t>(int64_t{f} * y / 12) + OriginY(*window) + kClientOffset;
  const int32_t right = left + static_cast<int32_t>(int64_t{f} * w / 12);
  const int32_t bottom = top + static_cast<int32_t>(int64_t{f} * h / 12);
  FillGradientRect(left, top, right, bottom, colour, colour, colour, colour);
}

void DrawWindowSprite(const CPlaneWindow* window, TextureHandle& texture, int32_t mirror,
                      int32_t source_x, int32_t source_y, int32_t source_width,
                      int32_t source_height, int32_t x, int32_t y, int32_t width, int32_t height,
                      uint32_t colour) {
  // While the window opens the sprite is still submitted, only with alpha 0.
  if (!ShowsContents(window)) return;
  colour = ContentColour(*window, colour);
  DrawTextureStretched(mirror, source_x, source_y, source_width, source_height,
                       OriginX(*window) + x + kClientOffset, OriginY(*window) + y + kClientOffset,
                       width, height, colour, colour, colour, colour, texture);
}

void DrawWindowSpriteClipped(const CPlaneWindow* window, TextureHandle& texture, int32_t mirror,
                             int32_t source_x, int32_t source_y, int32_t width, int32_t height,
                             int32_t x, int32_t y, uint32_t colour) {
  if (!ShowsContents(window)) return;
  colour = ContentColour(*window, colour);
  // The sprite is drawn at its own size, so each pixel cut from the target is one pixel cut from
  // the source: x -20 moves source_x on by 12 and takes 12 off the width. The source has to be
  // adjusted before x is overwritten.
  if (x < -kClientMargin) {
    source_x += -kClientMargin - x;
    width += x + kClientMargin;
    x = -kClientMargin;
  }
  if (y < -kClientMargin) {
    source_y += -kClientMargin - y;
    height += y + kClientMargin;
    y = -kClientMargin;
  }
  if (x + width > window->Width - kClientFar) width = window->Width - kClientFar - x;
  if (y + height > window->Height - kClientFar) height = window->Height - kClientFar - y;
  if (width < 0 || height < 0) return;
  DrawTextureStretched(mirror, source_x, source_y, width, height,
                       OriginX(*window) + x + kClientOffset, OriginY(*window) + y + kClientOffset,
                       width, height, colour, colour, colour, colour, texture);
}

void DrawTextureQuad(TextureHandle& texture, int32_t mirror, int32_t source_x, int32_t source_y,
                     int32_t source_width, int32_t source_height, double x, double y,
                     double width, double height, uint32_t colour) {
  DrawTextureStretched(mirror, source_x, source_y, source_width, source_height, x, y, width,
                       height, colour, colour, colour, colour, texture);
}
