#pragma once
// CPlaneWindow is the base of every window of the game: a rectangle drawn as a
// nine-piece frame from the system sheet that opens in 12 frames by growing
// from its top-left corner, closes in 13 by shrinking back, and glides toward
// a target position by one eighth of the remaining distance per frame.
//
// Beside it, the window-relative drawing functions through which every window
// and list row draws its contents: positions are client coordinates (origin 16
// pixels right of and below the window's top-left corner), everything is
// clipped to the client area (client x -8 .. Width - 24, y -8 .. Height - 24),
// and the opening and closing animation is followed: texts and sprites are
// invisible while the window opens, show from the open state 12 and on the
// first closing state 13, and are not drawn after; filled rectangles show
// throughout and shrink with the animation.
//
// Owners read and write the fields directly, as the menus and the battle do.
// A null window draws nothing.

#include <cstdint>

class TextureHandle;

class CPlaneWindow {
 public:
  static constexpr int32_t kOpenedState = 12;   // fully open
  static constexpr int32_t kLastClosingState = 25;
  static constexpr int32_t kHiddenState = 26;   // and above: finished closing

  // Hidden. The game's constructor sets only Visible; the other fields start
  // at zero here so that no window ever reads an undefined value.
  CPlaneWindow() = default;
  virtual ~CPlaneWindow();

  // An open or opening window at state s <= 12 closes from 25 - s (the size it
  // had); a closing one is left alone. Returns the state before the call.
  virtual int32_t Close();
  // One animation frame, while Visible: the state advances (it rests at 12),
  // the window hides above 25, and the position eases toward the target.
  virtual void Update();
  // The frame at the screen origin in the animated size, tinted by an ARGB colour.
  virtual void Draw(uint32_t colour);
  virtual void MoveTo(int32_t x, int32_t y);
  // Ends an opening at once; a closing window is left alone. Returns 12.
  virtual int32_t FinishOpening();
  // Target and current position at once, no glide.
  virtual void SetPosition(int32_t x, int32_t y);
  virtual void ReturnHome();
  // Stores the home and then calls ReturnHome virtually, so overrides run.
  virtual void SetHome(int32_t x, int32_t y);

  // The opening steps every window setup performs: position, target and home
  // := (x, y), the full size, state 0, visible.
  void Open(int32_t x, int32_t y, int32_t width, int32_t height);
  // The destructor's body, for owners that embed windows; nothing to free.
  void Destroy();

  int32_t OpenState = 0;
  bool Visible = false;
  double X = 0.0;
  double Y = 0.0;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t TargetX = 0;
  int32_t TargetY = 0;
  int32_t HomeX = 0;
  int32_t HomeY = 0;
};

// The frame's size at the window's current state: 32x32 at step 0, the full
// size at 12 (and at the first closing state 13), 32x32 again at 25.
void GetAnimatedWindowSize(const CPlaneWindow* window, int32_t* width, int32_t* height);

// The nine-piece frame at a screen position, cut from the system sheet.
void DrawWindowFrame(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour);

// One text in client coordinates. Format 0 left, 1 centred, 2 right-aligned
// (x is then the distance of the text's right end from the client area's right
// edge); other flags pass through to the font call. Colour 0 is the slot's
// default colour. A line above the client area keeps its lower part.
void DrawWindowText(const CPlaneWindow* window, const char* text, int32_t slot, int32_t x,
                    int32_t y, uint32_t colour, int32_t format);

// A text with line feeds, in font slot 0 and its default colour, lines
// (slot 0's height + 6) apart. Only the first 512 bytes are looked at.
void DrawWindowTextLines(const CPlaneWindow* window, const char* text, int32_t x, int32_t y);

// The extent DrawWindowTextLines needs for a text; nothing is written for a
// null text or when font slot 0 has no font.
void MeasureMultilineText(const char* text, int32_t* width, int32_t* height);

// A filled rectangle in client coordinates, cut to the client area and scaled
// toward the client origin while the window opens or closes.
void FillWindowRect(const CPlaneWindow* window, int32_t x, int32_t y, int32_t width,
                    int32_t height, uint32_t colour);

// A sprite stretched to (width, height) at client (x, y); not clipped.
// Mirror flags: 1 top to bottom, 2 left to right, 3 both.
void DrawWindowSprite(const CPlaneWindow* window, TextureHandle& texture, int32_t mirror,
                      int32_t source_x, int32_t source_y, int32_t source_width,
                      int32_t source_height, int32_t x, int32_t y, int32_t width,
                      int32_t height, uint32_t colour);

// A sprite of its own size at client (x, y), cut to the client area; the
// source is trimmed on the same side as the destination whatever the mirror.
void DrawWindowSpriteClipped(const CPlaneWindow* window, TextureHandle& texture, int32_t mirror,
                             int32_t source_x, int32_t source_y, int32_t width, int32_t height,
                             int32_t x, int32_t y, uint32_t colour);

// A texture rectangle in screen coordinates with one colour at all corners.
void DrawTextureQuad(TextureHandle& texture, int32_t mirror, int32_t source_x, int32_t source_y,
                     int32_t source_width, int32_t source_height, double x, double y,
                     double width, double height, uint32_t colour);
