#pragma once
// The platform calls of the shell that change the machine's state or draw:
// the display switch, the mouse cursor, ending the program, and the drawing
// calls of DrawGame. Tests install a recording twin (tests/support); the game
// uses the platform's own calls. Input counters and the framework's flags are
// read directly (platform/input.h, platform/framework.h).

#include <cstdint>

class TextureHandle;

class ShellPlatform {
 public:
  virtual ~ShellPlatform() = default;

  // Switches the display to Framework.Fullscreen (only while ready).
  virtual void SwitchDisplay() = 0;
  virtual void ShowCursor(bool shown) = 0;
  // Ends the program after the present frame, as destroying the main window does.
  virtual void DestroyMainWindow() = 0;

  // A render-target texture, or null for the back buffer.
  virtual void SetRenderTarget(TextureHandle* target) = 0;
  virtual void ClearScreen() = 0;
  virtual void SetBlendMode(int32_t mode) = 0;
  // The source rectangle stretched over the destination, all corners `colour`.
  virtual void DrawTextureStretched(TextureHandle& texture, int32_t src_x, int32_t src_y,
                                    int32_t src_w, int32_t src_h, int32_t dst_x, int32_t dst_y,
                                    int32_t dst_w, int32_t dst_h, uint32_t colour) = 0;
  // A rectangle of one colour (ARGB) over x .. x+w-1, y .. y+h-1.
  virtual void FillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) = 0;
};

// The calls in use: the installed ones, else the platform's.
ShellPlatform& GetShellPlatform();
// Null puts the platform's calls back. The installed object must outlive its use.
void SetShellPlatform(ShellPlatform* platform);
