/*
 * Forwards the shell's drawing and machine calls to the platform's free functions.
 * GetShellPlatform chooses on each call between the installed object and the static default, so a
 * replacement takes effect at once; the pointer is not owned.
 */
#include "game/shell_platform.h"

#include "host/window.h"
#include "platform/entry.h"
#include "platform/draw.h"
#include "platform/framework.h"
#include "platform/texture_cache.h"

namespace {

class PlatformCalls final : public ShellPlatform {
 public:
  void SwitchDisplay() override { Framework.ResetDisplay(); }
  void ShowCursor(bool shown) override {
    // The framework's flag is kept up to date even while no window exists.
    Framework.CursorShown = shown;
    if (MainWindowHandle != nullptr) MainWindowHandle->ShowCursor(shown);
  }
  // The leading :: matters: without it the method would call itself without end.
  void DestroyMainWindow() override { ::DestroyMainWindow(); }

  void SetRenderTarget(TextureHandle* target) override { SetRenderTargetTexture(target); }
  void ClearScreen() override { ::ClearScreen(); }
  void SetBlendMode(int32_t mode) override { ::SetBlendMode(mode); }
  void DrawTextureStretched(TextureHandle& texture, int32_t src_x, int32_t src_y, int32_t src_w,
                            int32_t src_h, int32_t dst_x, int32_t dst_y, int32_t dst_w,
                            int32_t dst_h, uint32_t colour) override {
    ::DrawTextureStretched(0, src_x, src_y, src_w, src_h, dst_x, dst_y, dst_w, dst_h, colour,
                           colour, colour, colour, texture);
  }
  void FillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) override {
    // Width and height become far edges: x 10 with w 5 passes 15, one past the last column.
    FillGradientRect(x, y, x + w, y + h, colour, colour, colour, colour);
  }
};

PlatformCalls platform_calls;
ShellPlatform* installed = nullptr;

}  // namespace

ShellPlatform& GetShellPlatform() { return installed ? *installed : platform_calls; }
void SetShellPlatform(ShellPlatform* platform) { installed = platform; }
