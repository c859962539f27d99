/*
 * Draws straight lines, moving lines with a fading tail, and branching bolts. A tail is an array
 * of past positions with the newest at index 0: MoveAndRecord advances the anchor and pushes it
 * through SetParamI, and Draw joins neighbouring points. TrailInUse limits both the life test and
 * the plain tail's drawing to points really recorded. A bolt uses the same recording but picks a
 * new random velocity each frame and spawns shorter bolts as it goes.
 */
#include <algorithm>
#include <cmath>

#include "battle/battle_observer.h"
#include "battle/effect_classes.h"
#include "platform/draw.h"
#include "platform/random.h"

namespace {

bool InsideBox(double px, double py) { return px > -100 && px < 800 && py > -100 && py < 600; }

}  // namespace

void CLineEffect::Init(int32_t x0, int32_t y0, int32_t c, int32_t d) {
  x = x0;
  y = y0 + 32;
  end_x_ = c;
  end_y_ = d + 32;
}

int32_t CLineEffect::SetParamI(int32_t a, int32_t) {
  NoteEffectSteered(this, 'I', a, 0);
  // The width arrives in hundredths, so 250 gives 2.5.
  width_ = a / 100.0;
  return 0;
}

int32_t CLineEffect::SetParamF(double a, double b) {
  NoteEffectSteered(this, 'F', a, b);
  // Unlike Init, this takes the end point as it is, with no 32 added to y.
  end_x_ = a;
  end_y_ = b;
  return 0;
}

void CLineEffect::Draw() {
  SetBlendMode(blend);
  DrawThickLine(std::trunc(x), std::trunc(y), end_x_, end_y_, width_, colour);
  SetBlendMode(BlendNormal);
}

void CTailLineEffect::Init(int32_t x0, int32_t y0, int32_t c, int32_t d) {
  x = x0;
  y = y0 + 32;
  vx_ = PackedVectorX(c);
  vy_ = PackedVectorY(c);
  // The cap keeps the draw loop inside the trail arrays; a negative length is turned into 0 by
  // TrailInUse.
  length_ = std::min(PackedLow(d), kMaxTrail);
  width_ = PackedHigh(d);
  trail_x_[0] = x;
  trail_y_[0] = y;
  recorded_ = 0;
}

int32_t CTailLineEffect::SetParamI(int32_t a, int32_t b) {
  NoteEffectSteered(this, 'I', a, b);
  // The ranges overlap and move up by one, so the copy has to run from the back. The oldest point
  // drops out.
  std::copy_backward(trail_x_, trail_x_ + kMaxTrail - 1, trail_x_ + kMaxTrail);
  std::copy_backward(trail_y_, trail_y_ + kMaxTrail - 1, trail_y_ + kMaxTrail);
  trail_x_[0] = a;
  trail_y_[0] = b;
  ++recorded_;
  return 0;
}

int32_t CTailLineEffect::SetParamF(double a, double b) {
  NoteEffectSteered(this, 'F', a, b);
  vx_ = a;
  vy_ = b;
  return 0;
}

int32_t CTailLineEffect::GetParamF(double* a, double* b) {
  if (a != nullptr) *a = vx_;
  if (b != nullptr) *b = vy_;
  return 0;
}

int32_t CTailLineEffect::TrailInUse() const { return std::max(0, std::min(length_, recorded_)); }

bool CTailLineEffect::MoveAndRecord() {
  ++frame;
  x += vx_;
  y += vy_;
  SetParamI(static_cast<int32_t>(x), static_cast<int32_t>(y));
  const int32_t n = TrailInUse();
  // One recorded point near the screen keeps the effect alive, so the tail can leave after the
  // head. A length of 0 leaves nothing to test and ends it on the first update.
  for (int32_t i = 0; i < n; ++i)
    if (InsideBox(trail_x_[i], trail_y_[i])) return true;
  return false;
}

bool CTailLineEffect::Update() { return MoveAndRecord(); }

void CTailLineEffect::Draw() {
  const int32_t n = TrailInUse();
  SetBlendMode(blend);
  for (int32_t i = 0; i + 1 < n; ++i) {
    DrawThickLine(std::trunc(trail_x_[i]), std::trunc(trail_y_[i]), std::trunc(trail_x_[i + 1]),
                  std::trunc(trail_y_[i + 1]), width_,
                  WithAlpha(colour, TrailAlpha(255, i, n)));
  }
  SetBlendMode(BlendNormal);
}

void CThunderEffect::Init(int32_t x0, int32_t y0, int32_t c, int32_t) {
  CTailLineEffect::Init(x0, y0, 0x40004000, 16);
  // Branches start at a parent's position, which is already in drawing coordinates; adding 32
  // would detach them from it.
  y = y0;  // kept as given
  trail_y_[0] = y;
  width_ = c;  // the life, which the widths count down from
}

bool CThunderEffect::Update() {
  const int32_t life = width_;
  if (frame > life) {
    vx_ = vy_ = 0;
  } else {
    // Sideways speed runs from -100 to 99.9 and downward speed from 20 to 119.9, so the bolt jumps
    // about but keeps falling.
    vx_ = (Random(2000) - 1000) * 0.1;
    vy_ = (200 + Random(1000)) * 0.1;
    if (frame > 0) {
      // The child gets less life than is left here, which ends the branching: life 5 at frame 1
      // gives a child of life 3.
      CreateBattleEffect(this, kEffectThunder, static_cast<int32_t>(x), static_cast<int32_t>(y),
                         life - frame - 1, 0, blend, colour);
    }
  }
  // After its life the head stands still for a while, so the trail gathers at the end point before
  // the bolt goes.
  if (frame > life + 16) Kill();
  MoveAndRecord();  // the bolt ends by its own kill, wherever its trail is
  return true;
}

void CThunderEffect::Draw() {
  const int32_t life = width_;
  const int32_t n = std::min(15, frame);
  SetBlendMode(blend);
  for (int32_t i = 0; i < n; ++i) {
    // Older segments are wider: with life 20 at frame 10, the newest is 10 wide and the oldest
    // drawn is 19.
    const int32_t width = life - frame + i;
    if (width <= 0) continue;
    DrawThickLine(std::trunc(trail_x_[i]), std::trunc(trail_y_[i]), std::trunc(trail_x_[i + 1]),
                  std::trunc(trail_y_[i + 1]), width, WithAlpha(colour, TrailAlpha(255, i, n)));
  }
  SetBlendMode(BlendNormal);
}
