#pragma once
// STAND-IN for the platform layer's calls that the shell makes, until the
// platform's own headers (framework, input counters, drawing calls) are in.
// Each call keeps the contract the shell relies on and, in place of doing it,
// appends one line to the shell's stand-in log (shell_stand_in_log.h), so that
// tests can check what the shell asked for and in which order.

#include <cstdint>

class TextureHandle;

// Input: the keyboard counter of the Escape key (1 on the press frame) and
// the logical keys' per-frame update.
int32_t EscapeKeyCounter();
void UpdateVirtualKeys();
// The pad input read for logical key `key` (0-19).
void SetPadMapEntry(int32_t key, int32_t pad_input);
int32_t PadMapEntry(int32_t key);

// The framework's display state: the full-screen flag, whether the device
// exists (ready), the display switch, and the mouse cursor's shown state.
bool FrameworkFullscreen();
void SetFrameworkFullscreen(bool fullscreen);
bool FrameworkReady();
void ResetDisplay();
bool FrameworkCursorShown();
void ShowMouseCursor(bool shown);

// Destroying the main window ends the program after the current frame.
void DestroyMainWindow();

// Drawing: render target (the snapshot texture or the back buffer), clear,
// blend mode, a stretched texture and a filled rectangle.
void SetRenderTargetTexture(TextureHandle* target);
void SetRenderTargetBackBuffer();
void ClearScreen();
void SetBlendMode(int32_t mode);
void DrawTextureStretched(TextureHandle* texture, int32_t src_x, int32_t src_y, int32_t src_w,
                          int32_t src_h, int32_t dst_x, int32_t dst_y, int32_t dst_w,
                          int32_t dst_h, uint32_t colour);
void FillGradientRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t top_left,
                      uint32_t top_right, uint32_t bottom_left, uint32_t bottom_right);

// Stand-in only: what the tests set and read.
struct PlatformStandInState {
  int32_t escape_counter = 0;
  int32_t pad_map[20] = {};
  bool fullscreen = false;
  bool ready = false;
  bool cursor_shown = true;
  int32_t reset_display_calls = 0;
  bool window_destroyed = false;
};
PlatformStandInState& PlatformStandIn();
void ResetPlatformStandIn();

// The frame loop keeps a fixed step on its next pass while this is set; the
// shell clears it each frame and sets it only while the field runs undisturbed.
extern bool FixedStepFlag;
