/*
 * Supplies four hooks that share one counter, frames: PatternInitResources zeroes it,
 * PatternUpdateGame advances it and PatternDrawGame only reads it. The moving parts of the picture
 * therefore depend on the number of updates since the resources were set up, not on the clock, and
 * drawing twice without an update changes nothing.
 */
#include "support/test_pattern_hooks.h"

#include "host/key_codes.h"
#include "platform/draw.h"
#include "platform/entry.h"
#include "platform/framework.h"
#include "platform/input.h"

namespace {

int frames = 0;

void PatternInitBeforeDevice() { SetMainWindowTitle("Tavrosil"); }

void PatternInitResources() {
  FrameIntervalMs = 1000.0 / 60.0;
  frames = 0;
}

void PatternUpdateGame() {
  FixedStepFlag = false;
  // Refreshes the virtual key counters that PatternDrawGame reads for its boxes.
  UpdateVirtualKeys();
  if (Framework.KeyCounters[host::key::Escape] == 1) {
    DestroyMainWindow();
    // The update that ends the run is not counted in frames.
    return;
  }
  ++frames;
}

// Colour bars, a grey ramp, a turning square and a frame marker; a key held
// lights its box at the bottom, so key tapes show in snapshots.
void PatternDrawGame() {
  constexpr uint32_t kBars[8] = {0xFFFFFFFF, 0xFFFFFF00, 0xFF00FFFF, 0xFF00FF00,
                                 0xFFFF00FF, 0xFFFF0000, 0xFF0000FF, 0xFF000000};
  SetBlendMode(BlendNormal);
  for (int i = 0; i < 8; ++i) {
    const uint32_t c = kBars[i];
    FillGradientRect(i * 80, 0, i * 80 + 80, 280, c, c, c, c);
  }
  FillGradientRect(0, 280, 640, 340, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF);
  FillRotatedRect(320, 140, 80, 80, frames * 0.05, 0xC0808080);
  DrawThickLine(0, 345, 640, 345, 2, 0xFFFFFFFF);
  // Moves one pixel per update and wraps at the screen's width: frame 645 draws it at x = 5.
  const int marker = frames % 640;
  FillGradientRect(marker, 350, marker + 4, 360, 0xFFFF8000, 0xFFFF8000, 0xFFFF8000, 0xFFFF8000);
  // KeyCancel is included as the last box; key 2, for example, spans x = 200 to 260.
  for (int key = 0; key <= KeyCancel; ++key) {
    const bool held = GameSystem.VirtualKeyCounters[key] > 0;
    const uint32_t c = held ? 0xFFFFFFFF : 0xFF404040;
    FillGradientRect(40 + key * 80, 400, 100 + key * 80, 460, c, c, c, c);
  }
}

}  // namespace

GameHooks TestPatternHooks() {
  GameHooks hooks;
  hooks.InitBeforeDevice = PatternInitBeforeDevice;
  hooks.InitResources = PatternInitResources;
  hooks.UpdateGame = PatternUpdateGame;
  hooks.DrawGame = PatternDrawGame;
  return hooks;
}
