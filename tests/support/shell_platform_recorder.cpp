/*
 * Stands in for the shell's platform and turns its calls into log lines, counters or flags,
 * drawing nothing. It registers itself when made and sets the platform to null when it goes, so
 * recorders must not overlap in a test. Textures are told apart by address, and only the scene
 * snapshot has a name of its own in the log.
 */
#include "shell_platform_recorder.h"

#include <cstdio>
#include <string>

#include "game/game_frame.h"
#include "platform/framework.h"
#include "support/shell_log.h"

namespace {

// snprintf cuts a line off after 159 characters.
std::string Format(const char* format, auto... args) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

}  // namespace

ShellPlatformRecorder::ShellPlatformRecorder() { SetShellPlatform(this); }
ShellPlatformRecorder::~ShellPlatformRecorder() { SetShellPlatform(nullptr); }

void ShellPlatformRecorder::SwitchDisplay() {
  ++display_switches;
  LogShellCall("SwitchDisplay");
}

// Not logged: the change is only counted, and the asked state goes to Framework.CursorShown.
void ShellPlatformRecorder::ShowCursor(bool shown) {
  ++cursor_changes;
  Framework.CursorShown = shown;
}

// Only sets a flag and logs; no window is closed here, so the test can go on.
void ShellPlatformRecorder::DestroyMainWindow() {
  window_destroyed = true;
  LogShellCall("DestroyMainWindow");
}

void ShellPlatformRecorder::SetRenderTarget(TextureHandle* target) {
  if (target == nullptr) {
    LogShellCall("target back buffer");
  } else {
    LogShellCall(target == &SceneSnapshot.Texture ? "target snapshot" : "target other");
  }
}

void ShellPlatformRecorder::ClearScreen() { LogShellCall("clear"); }

void ShellPlatformRecorder::SetBlendMode(int32_t mode) { LogShellCall(Format("blend %d", mode)); }

void ShellPlatformRecorder::DrawTextureStretched(TextureHandle& texture, int32_t src_x,
                                                 int32_t src_y, int32_t src_w, int32_t src_h,
                                                 int32_t dst_x, int32_t dst_y, int32_t dst_w,
                                                 int32_t dst_h, uint32_t colour) {
  LogShellCall(Format("%s src %d,%d %dx%d dst %d,%d %dx%d colour %08X",
                    &texture == &SceneSnapshot.Texture ? "snapshot" : "texture", src_x, src_y,
                    src_w, src_h, dst_x, dst_y, dst_w, dst_h, colour));
}

void ShellPlatformRecorder::FillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
  LogShellCall(Format("rect %d,%d %dx%d colour %08X", x, y, w, h, colour));
}
