// Stand-in bodies of platform_link.h: they keep state and log, nothing more.
#include <cstdio>
#include <string>

#include "game/platform_link.h"
#include "game/shell_stand_in_log.h"

namespace {

PlatformStandInState MakeInitial() {
  PlatformStandInState s;
  // Each logical key starts on the pad input of its own number; the struct's own zeros would put
  // all 20 keys on input 0.
  for (int32_t i = 0; i < 20; ++i) s.pad_map[i] = i;
  return s;
}

PlatformStandInState platform_state = MakeInitial();

// The arguments must fit the format's conversions, as snprintf does not convert them. Text past
// 159 characters is cut; the longest line here, eight numbers of up to 11 characters, 8 hex digits
// and 32 characters of fixed text, needs 128.
std::string Format(const char* format, auto... args) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

}  // namespace

bool FixedStepFlag = false;

PlatformStandInState& PlatformStandIn() { return platform_state; }
void ResetPlatformStandIn() {
  platform_state = MakeInitial();
  // The flag lives outside the state struct, so it is reset separately. The log keeps its lines.
  FixedStepFlag = false;
}

int32_t EscapeKeyCounter() { return platform_state.escape_counter; }
void UpdateVirtualKeys() { StandInLog("UpdateVirtualKeys"); }

void SetPadMapEntry(int32_t key, int32_t pad_input) {
  if (key >= 0 && key < 20) platform_state.pad_map[key] = pad_input;
}
int32_t PadMapEntry(int32_t key) {
  // Returns -1 for a key outside 0-19, since 0 is an ordinary entry.
  return key >= 0 && key < 20 ? platform_state.pad_map[key] : -1;
}

bool FrameworkFullscreen() { return platform_state.fullscreen; }
// Leaves no log line, so the log does not show whether this came before or after ResetDisplay.
void SetFrameworkFullscreen(bool fullscreen) { platform_state.fullscreen = fullscreen; }
bool FrameworkReady() { return platform_state.ready; }
void ResetDisplay() {
  ++platform_state.reset_display_calls;
  StandInLog("ResetDisplay");
}
bool FrameworkCursorShown() { return platform_state.cursor_shown; }
void ShowMouseCursor(bool shown) { platform_state.cursor_shown = shown; }

void DestroyMainWindow() {
  platform_state.window_destroyed = true;
  StandInLog("DestroyMainWindow");
}

// The texture is not logged, so a null target gives the same line.
void SetRenderTargetTexture(TextureHandle*) { StandInLog("target snapshot"); }
void SetRenderTargetBackBuffer() { StandInLog("target back buffer"); }
void ClearScreen() { StandInLog("clear"); }
void SetBlendMode(int32_t mode) { StandInLog(Format("blend %d", mode)); }

void DrawTextureStretched(TextureHandle*, int32_t src_x, int32_t src_y, int32_t src_w,
                          int32_t src_h, int32_t dst_x, int32_t dst_y, int32_t dst_w,
                          int32_t dst_h, uint32_t colour) {
  StandInLog(Format("snapshot src %d,%d %dx%d dst %d,%d %dx%d colour %08X", src_x, src_y, src_w,
                    src_h, dst_x, dst_y, dst_w, dst_h, colour));
}

void FillGradientRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t top_left,
                      uint32_t top_right, uint32_t bottom_left, uint32_t bottom_right) {
  // Four equal corners are logged with their colour, such as "rect 0,0 640x480 colour 80000000";
  // otherwise the line says only "gradient" and the corner colours are lost.
  if (top_left == top_right && top_left == bottom_left && top_left == bottom_right) {
    StandInLog(Format("rect %d,%d %dx%d colour %08X", x, y, w, h, top_left));
  } else {
    StandInLog(Format("rect %d,%d %dx%d gradient", x, y, w, h));
  }
}
