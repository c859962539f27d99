#pragma once
// The shell's platform calls for tests: each call is kept as one line of the
// shell's log (in order with the scenes' own lines), and the display
// switch, the cursor and the end of the program are counted. Installs itself
// for its lifetime.

#include <cstdint>

#include "game/shell_platform.h"

class ShellPlatformRecorder final : public ShellPlatform {
 public:
  ShellPlatformRecorder();
  ~ShellPlatformRecorder() override;

  void SwitchDisplay() override;
  void ShowCursor(bool shown) override;
  void DestroyMainWindow() override;
  void SetRenderTarget(TextureHandle* target) override;
  void ClearScreen() override;
  void SetBlendMode(int32_t mode) override;
  void DrawTextureStretched(TextureHandle& texture, int32_t src_x, int32_t src_y, int32_t src_w,
                            int32_t src_h, int32_t dst_x, int32_t dst_y, int32_t dst_w,
                            int32_t dst_h, uint32_t colour) override;
  void FillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) override;

  int display_switches = 0;
  int cursor_changes = 0;
  bool window_destroyed = false;
};
