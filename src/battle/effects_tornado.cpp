/*
 * Raises a square, an image or a line along a narrowing spiral. GetSpiralPoint is the shared core:
 * it computes position and alpha from the frame number alone, so the single-point versions keep no
 * path. The line version stores past points, newest first, and joins them when drawn. Init must
 * set the anchor, start angle and radius before a point is asked for.
 */
#include <algorithm>
#include <cmath>

#include "battle/effect_classes.h"
#include "platform/draw.h"

namespace {

constexpr int32_t kSpiralFrames = 80;

}  // namespace

void CTornadeEffect::Init(int32_t x0, int32_t y0, int32_t c, int32_t) {
  x = x0;
  y = y0 + 32;
  start_angle_ = PackedLow(c);
  radius_ = PackedHigh(c);
}

// Stopping after frame 80 matters to the formulas: past it the radius would widen again and the
// alpha would exceed 255.
bool CTornadeEffect::Update() { return ++frame <= kSpiralFrames; }

void CTornadeEffect::GetSpiralPoint(int32_t t, int32_t* px, int32_t* py, int32_t* alpha) const {
  // The radius shrinks with the square of the time left: from 100, it is 25 at t = 40 and 0 at t =
  // 80.
  const int32_t r = radius_ * (80 - t) * (80 - t) / 6400;
  // The turn and the climb both speed up with t squared: at t = 40 it has turned 4.8 radians and
  // risen 200 pixels. Halving the sine flattens the circle as if seen from the side.
  const double theta = t * t * 0.003 + start_angle_ * 3.141592 / 180;
  *px = static_cast<int32_t>(std::cos(theta) * r + x);
  *py = static_cast<int32_t>(r * std::sin(theta) * 0.5 + y - t * t / 8);
  *alpha = t * 255 / 80;
}

void CTornadeEffect::Draw() {
  int32_t px, py, alpha;
  GetSpiralPoint(frame, &px, &py, &alpha);
  const uint32_t drawn = WithAlpha(colour, static_cast<uint32_t>(alpha));
  SetBlendMode(blend);
  FillGradientRect(px, py, px + 32, py + 32, drawn, drawn, drawn, drawn);
  SetBlendMode(BlendNormal);
}

CTornadeSpinEffect::~CTornadeSpinEffect() {
  image_.WaitUntilLoaded();
  image_.Release();
}

void CTornadeSpinEffect::Init(int32_t x0, int32_t y0, int32_t c, int32_t d) {
  CTornadeEffect::Init(x0, y0, c, d);
  // The base ignores d, so its low half is free to carry the image number.
  LoadBattleEffectImage(image_, PackedLow16(d));
}

void CTornadeSpinEffect::Draw() {
  int32_t px, py, alpha;
  GetSpiralPoint(frame, &px, &py, &alpha);
  const uint32_t drawn = WithAlpha(colour, static_cast<uint32_t>(alpha));
  SetBlendMode(blend);
  DrawTextureRotated(0, 0, 0, 32, 32, px, py, 64, 64, drawn, drawn, drawn, drawn, frame * 0.2,
                     image_);
  SetBlendMode(BlendNormal);
}

void CTornadeLineEffect::Init(int32_t x0, int32_t y0, int32_t c, int32_t d) {
  CTornadeEffect::Init(x0, y0, c, d);
  // Capped to the array size, because Draw uses it as its loop limit.
  length_ = std::min(PackedLow(d), kMaxTrail);
  width_ = PackedHigh(d);
  int32_t alpha;
  // Stores the starting point so that the first shift in Update has a real position to pass on.
  GetSpiralPoint(0, &trail_x_[0], &trail_y_[0], &alpha);
}

bool CTornadeLineEffect::Update() {
  ++frame;
  // Copies from the back because source and target overlap; slot 0 is then free for the new point.
  std::copy_backward(trail_x_, trail_x_ + kMaxTrail - 1, trail_x_ + kMaxTrail);
  std::copy_backward(trail_y_, trail_y_ + kMaxTrail - 1, trail_y_ + kMaxTrail);
  int32_t alpha;
  GetSpiralPoint(frame, &trail_x_[0], &trail_y_[0], &alpha);
  return frame <= kSpiralFrames;
}

void CTornadeLineEffect::Draw() {
  // Limits drawing to points recorded so far, since later slots hold no position yet.
  const int32_t n = std::max(0, std::min(length_, frame));
  // The whole line brightens as it climbs: frame 40 gives 127, which TrailAlpha then spreads along
  // the trail.
  const int32_t k = (frame * 255 / 80) % 256;
  SetBlendMode(blend);
  for (int32_t i = 0; i + 1 < n; ++i) {
    DrawThickLine(trail_x_[i], trail_y_[i], trail_x_[i + 1], trail_y_[i + 1], width_,
                  WithAlpha(colour, TrailAlpha(k, i, n)));
  }
  SetBlendMode(BlendNormal);
}
