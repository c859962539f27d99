/*
 * Draws one loaded image stretched, growing, or turned about a point. The base Init splits c into
 * an image number and a high half, which the stretched draw uses as its flip argument and the
 * turned draws use as degrees. Derived effects reuse that Init with a zero size and then read d in
 * their own way. Sizes and turns can also be changed from outside through SetParamI, which reports
 * the change to the observer first.
 */
#include <algorithm>
#include <cmath>

#include "battle/battle_observer.h"
#include "battle/effect_classes.h"
#include "platform/draw.h"

void CStretchEffect::Init(int32_t x0, int32_t y0, int32_t c, int32_t d) {
  x = x0;
  y = y0 + 32;
  high_ = PackedHigh(c);
  w_ = PackedLow(d);
  h_ = PackedHigh(d);
  LoadBattleEffectImage(image_, PackedLow16(c));
}

int32_t CStretchEffect::SetParamI(int32_t a, int32_t b) {
  NoteEffectSteered(this, 'I', a, b);
  w_ = a;
  h_ = b;
  return 0;
}

void CStretchEffect::DrawStretched(int32_t source_size) {
  SetBlendMode(blend);
  // This call takes the top left corner, so half the size is taken off to centre the image; the
  // rotated call below is given the centre itself.
  DrawTextureStretched(high_, 0, 0, source_size, source_size, std::trunc(x) - w_ / 2,
                       std::trunc(y) - h_ / 2, w_, h_, colour, colour, colour, colour, image_);
  SetBlendMode(BlendNormal);
}

void CStretchEffect::DrawTurned(int32_t source_size, double angle) {
  SetBlendMode(blend);
  DrawTextureRotated(0, 0, 0, source_size, source_size, static_cast<int>(x),
                     static_cast<int>(y), w_, h_, colour, colour, colour, colour, angle, image_);
  SetBlendMode(BlendNormal);
}

void CStretchEffect::Draw() { DrawStretched(64); }
void CLargeStretchEffect::Draw() { DrawStretched(128); }
void CLargeSpreadEffect::Draw() { DrawStretched(128); }
// This one turns with pi taken as 3.14, as the game has it.
void CTurnSpreadEffect::Draw() { DrawTurned(64, high_ * 3.14 / 180); }
void CStretchRotateEffect::Draw() { DrawTurned(64, high_ * 3.141592 / 180); }

void CSpreadEffect::Init(int32_t x0, int32_t y0, int32_t c, int32_t d) {
  // The zero keeps d from being read as a width and height, since here it carries the final size
  // and the frame count.
  CStretchEffect::Init(x0, y0, c, 0);
  final_size_ = PackedLow(d);
  frames_ = PackedHigh(d);
}

bool CSpreadEffect::Update() {
  const int32_t frames = std::max(1, frames_);
  // Size grows while alpha falls: for size 200 over 10 frames, frame 5 gives size 100 and alpha
  // 127. The divisor is held at 1 or more so that a zero frame count can't divide by zero.
  Grow(final_size_ * frame / frames);
  const uint32_t alpha = static_cast<uint32_t>((frames_ - frame) * 255 / frames);
  colour = WithAlpha(colour, alpha);
  if (frame > frames_) return false;
  ++frame;
  return true;
}

void CBlackHoleEffect::Init(int32_t x0, int32_t y0, int32_t c, int32_t d) {
  CStretchEffect::Init(x0, y0, c, 0);
  w_ = h_ = PackedLow(d);
}

bool CBlackHoleEffect::Update() { return ++frame < 17; }

void CBlackHoleEffect::Draw() { DrawTurned(256, high_ * 3.141592 / 180); }

void CRotateEffect::Init(int32_t x0, int32_t y0, int32_t c, int32_t d) {
  x = x0;
  y = y0 + 32;
  turn_ = PackedHigh(c);
  const double px = PackedLow(d), py = PackedHigh(d);
  // Stores the offset from the pivot to the centre of the 128 pixel picture in polar form, so that
  // Draw can turn it by subtracting an angle.
  pivot_angle_ = std::atan2(64 - px, 64 - py);
  pivot_radius_ = std::hypot(64 - px, 64 - py);
  LoadBattleEffectImage(image_, PackedLow16(c));
}

int32_t CRotateEffect::SetParamI(int32_t a, int32_t) {
  NoteEffectSteered(this, 'I', a, 0);
  turn_ = a;
  return 0;
}

void CRotateEffect::Draw() {
  const double a = turn_ * 3.141592 / 180;
  // Moves the centre round the anchor so that the pivot stays on it. With pivot (64, 128), turn 0
  // puts the centre 64 above the anchor and turn 90 puts it 64 to the right.
  const double cx = x + std::sin(pivot_angle_ - a) * pivot_radius_;
  const double cy = y + std::cos(pivot_angle_ - a) * pivot_radius_;
  SetBlendMode(blend);
  DrawTextureRotated(0, 0, 0, 64, 64, static_cast<int>(cx), static_cast<int>(cy), 128, 128,
                     colour, colour, colour, colour, a, image_);
  SetBlendMode(BlendNormal);
}
