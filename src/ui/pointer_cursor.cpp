#include "ui/pointer_cursor.h"

#include <cstring>

#include "platform/draw.h"
#include "platform/random.h"
#include "ui/window_sources.h"

namespace PointerCursor {
double X = 640.0;
double Y = 480.0;
int32_t TargetX = 640;
int32_t TargetY = 480;
int32_t Counter = 4;
// Every byte 0x80: far off the screen until the first sparkles are laid.
int32_t TrailX[kTrailLength] = {
    -2139062144, -2139062144, -2139062144, -2139062144, -2139062144, -2139062144,
    -2139062144, -2139062144, -2139062144, -2139062144, -2139062144, -2139062144,
    -2139062144, -2139062144, -2139062144, -2139062144};
int32_t TrailY[kTrailLength] = {
    -2139062144, -2139062144, -2139062144, -2139062144, -2139062144, -2139062144,
    -2139062144, -2139062144, -2139062144, -2139062144, -2139062144, -2139062144,
    -2139062144, -2139062144, -2139062144, -2139062144};
int32_t TrailIndex = 0;
}  // namespace PointerCursor

namespace {

constexpr int32_t kPressFrames = 4;
constexpr int32_t kSparkleEvery = 6;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// The flicker's own small generator, so that drawing never consumes the
// shared stream.
uint32_t flicker_state = 1;

int32_t FlickerBit() {
  flicker_state = flicker_state * 1103515245u + 12345u;
  return static_cast<int32_t>((flicker_state >> 16) & 1u);
}

int32_t Trunc(double value) {
  if (!(value > -2147483648.0)) return value != value ? 0 : INT32_MIN;
  if (value >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(value);
}

}  // namespace

void InitPointerCursor() {
  using namespace PointerCursor;
  X = 640.0;
  Y = 480.0;
  TargetX = 640;
  TargetY = 480;
  Counter = kPressFrames;
  TrailIndex = 0;
  std::memset(TrailX, 0x80, sizeof TrailX);
  std::memset(TrailY, 0x80, sizeof TrailY);
  flicker_state = 1;
}

void UpdatePointerCursor() {
  using namespace PointerCursor;
  if (Counter >= kPressFrames) {
    X += (TargetX - X) * 0.25;
    Y += (TargetY - Y) * 0.25;
  }
  if (Counter % kSparkleEvery == 0) {
    // x is drawn before y: the order of draws from the shared stream counts.
    const int32_t dx = Random(16);
    TrailX[TrailIndex] = Trunc(dx + X);
    const int32_t dy = Random(10);
    TrailY[TrailIndex] = Trunc(dy + Y + 6);
    TrailIndex = (TrailIndex + 1) % kTrailLength;
  }
  // Sparkles far off the screen sink too; wrapping is harmless there (-fwrapv).
  for (int32_t& y : TrailY) ++y;
  ++Counter;
}

void DrawPointerCursor() {
  using namespace PointerCursor;
  TextureHandle& sheet = GetWindowSources().SystemSheet();
  for (int32_t i = 0; i < kTrailLength; ++i) {
    const int32_t age = ((i - TrailIndex) % kTrailLength + kTrailLength) % kTrailLength;
    const int32_t source_x = 160 + 16 * FlickerBit();
    const int32_t source_y = 16 * FlickerBit();
    const uint32_t colour = (static_cast<uint32_t>(age * 8) << 24) | 0x00FFFFFFu;
    DrawTextureStretched(0, source_x, source_y, 16, 16, TrailX[i], TrailY[i], 16, 16, colour,
                         colour, colour, colour, sheet);
  }
  int32_t cell = 4;  // the press pose
  if (Counter >= kPressFrames) {
    const int32_t phase = Counter / 20 % 4;
    cell = phase == 1 ? 2 : phase == 3 ? 3 : 1;
  }
  DrawTextureStretched(0, cell * 32, 0, 32, 32, Trunc(X), Trunc(Y), 32, 32, kWhite, kWhite,
                       kWhite, kWhite, sheet);
}
