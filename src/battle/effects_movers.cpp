/*
 * Moves images across the battle field, with variants that spin, trail copies, fade, fall or
 * gather to a point. Init unpacks a velocity and an image number, and Move is the shared step that
 * counts the frame, adds the velocity and reports whether the effect is still within the far
 * limits. Derived Updates adjust the velocity or add a lifetime around Move, and Draws derive
 * fades and sizes from the frame count. The member high_ changes meaning with the class: a flip, a
 * turning speed, a lifetime, a cell or a head start.
 */
#include <algorithm>
#include <cmath>

#include "battle/battle_observer.h"
#include "battle/effect_classes.h"
#include "platform/draw.h"

namespace {

constexpr double kPi = 3.141592;

// The limits lie well outside the 640 by 480 screen, so an effect can leave the view and still be
// steered back.
bool OffFarField(double v) { return v < -1280 || v > 2000; }

}  // namespace

void CMoveEffect::Init(int32_t x0, int32_t y0, int32_t c, int32_t d) {
  x = x0;
  y = y0 + 32;
  vx_ = PackedVectorX(c);
  vy_ = PackedVectorY(c);
  // Gives 0 for straight down and minus a quarter turn for straight right, so images are taken to
  // point down when unturned.
  angle_ = -std::atan2(vx_, vy_);
  high_ = PackedHigh(d);
  LoadBattleEffectImage(image_, PackedLow16(d));
}

bool CMoveEffect::Move() {
  ++frame;
  x += vx_;
  y += vy_;
  return !OffFarField(x) && !OffFarField(y);
}

bool CMoveEffect::Update() { return Move(); }

void CMoveEffect::SetVelocity(double vx, double vy) {
  vx_ = vx;
  vy_ = vy;
  // A stopped image keeps its last heading; atan2 of two zeros would snap it back to pointing
  // down.
  if (vx != 0 || vy != 0) angle_ = -std::atan2(vx, vy);
}

int32_t CMoveEffect::SetParamI(int32_t a, int32_t b) {
  NoteEffectSteered(this, 'I', a, b);
  SetVelocity(a, b);
  return 0;
}

int32_t CMoveEffect::GetParamI(int32_t* a, int32_t* b) {
  // The whole-number getter drops the fraction, 2.7 becoming 2; GetParamF returns the exact speed.
  if (a != nullptr) *a = static_cast<int32_t>(vx_);
  if (b != nullptr) *b = static_cast<int32_t>(vy_);
  return 0;
}

int32_t CMoveEffect::SetParamF(double a, double b) {
  NoteEffectSteered(this, 'F', a, b);
  SetVelocity(a, b);
  return 0;
}

int32_t CMoveEffect::GetParamF(double* a, double* b) {
  if (a != nullptr) *a = vx_;
  if (b != nullptr) *b = vy_;
  return 0;
}

void CMoveEffect::DrawTurned(int32_t cell_size, int32_t drawn_w, int32_t drawn_h, double angle,
                             uint32_t colour_drawn, int32_t flip) {
  // Steps through the four cells of a 2 by 2 sheet, one a frame: frame 6 shows cell 2, at the left
  // of the second row.
  const int32_t k = frame % 4;
  SetBlendMode(blend);
  DrawTextureRotated(flip, cell_size * (k % 2), cell_size * (k / 2), cell_size, cell_size,
                     static_cast<int>(x), static_cast<int>(y), drawn_w, drawn_h, colour_drawn,
                     colour_drawn, colour_drawn, colour_drawn, angle, image_);
  SetBlendMode(BlendNormal);
}

void CMoveEffect::DrawWhole32(double angle, uint32_t colour_drawn) {
  SetBlendMode(blend);
  DrawTextureRotated(0, 0, 0, 32, 32, static_cast<int>(x), static_cast<int>(y), 64, 64,
                     colour_drawn, colour_drawn, colour_drawn, colour_drawn, angle, image_);
  SetBlendMode(BlendNormal);
}

void CMoveEffect::Draw() { DrawTurned(64, 128, 128, angle_, colour, high_); }

void CMoveNoSpinEffect::Draw() {
  const int32_t k = frame % 4;
  SetBlendMode(blend);
  DrawTextureStretched(high_, 64 * (k % 2), 64 * (k / 2), 64, 64, std::trunc(x) - 64,
                       std::trunc(y) - 64, 128, 128, colour, colour, colour, colour, image_);
  SetBlendMode(BlendNormal);
}

void CSmallShotEffect::Draw() { DrawTurned(32, 64, 64, angle_, colour, 0); }

bool CSmallMoveSpinEffect::Update() {
  // Here high_ is degrees per frame, and the spin is kept apart from the heading, so steering
  // doesn't disturb it.
  spin_ += high_ * kPi / 180;
  return Move();
}

void CSmallMoveSpinEffect::Draw() { DrawWhole32(spin_, colour); }

void CTailMoveEffect::Init(int32_t x0, int32_t y0, int32_t c, int32_t d) {
  CMoveEffect::Init(x0, y0, c, d);
  // Places the slots not yet filled far off the screen, so Draw needs no count of recorded points.
  std::fill(std::begin(trail_x_), std::end(trail_x_), -65535.0);
  std::fill(std::begin(trail_y_), std::end(trail_y_), -65535.0);
}

bool CTailMoveEffect::Update() {
  // Runs from the oldest slot down so that a value is copied on before it is overwritten. The
  // position is stored before Move, so slot 0 trails the image by one frame.
  for (int32_t i = kTrail - 1; i > 0; --i) {
    trail_x_[i] = trail_x_[i - 1];
    trail_y_[i] = trail_y_[i - 1];
  }
  trail_x_[0] = x;
  trail_y_[0] = y;
  return Move();
}

void CTailMoveEffect::Draw() {
  SetBlendMode(blend);
  // Draws the oldest copy first so that newer ones cover it, and the image itself goes on top at
  // the end. Sizes shrink with age: 64 at age 1, 48 at age 3.
  for (int32_t age = kTrail; age >= 1; --age) {
    // Shows the cell the image had at that age. Adding 4 handles early frames: frame 1 at age 3
    // gives -2, then cell 2.
    const int32_t k = ((frame - age) % 4 + 4) % 4;
    const int32_t size = 64 - 8 * (age - 1);
    DrawTextureRotated(0, 64 * (k % 2), 64 * (k / 2), 64, 64,
                       static_cast<int>(trail_x_[age - 1]), static_cast<int>(trail_y_[age - 1]),
                       size, size, colour, colour, colour, colour, angle_, image_);
  }
  SetBlendMode(BlendNormal);
  CMoveEffect::Draw();
}

void CStretchFadeMoveEffect::Init(int32_t x0, int32_t y0, int32_t c, int32_t d) {
  CMoveEffect::Init(x0, y0, c, d);
  w_ = h_ = 128;
}

bool CStretchFadeMoveEffect::Update() { return Move() && frame <= high_; }

// Replaces the inherited steering: whole numbers now set the drawn size, while SetParamF still
// sets the velocity.
int32_t CStretchFadeMoveEffect::SetParamI(int32_t a, int32_t b) {
  NoteEffectSteered(this, 'I', a, b);
  w_ = a;
  h_ = b;
  return 0;
}

void CStretchFadeMoveEffect::Draw() {
  const int32_t life = high_;
  const int32_t half = std::max(1, life / 2);
  // Rises to the middle of the life and falls again: with life 20, frames 5 and 15 both give 5 of
  // 10 steps, half of the colour's own alpha. Because n stays at or below half, the product can't
  // overflow the top byte.
  const int32_t n = frame > life / 2 ? life - frame : frame;
  const uint32_t step = (colour & 0xFF000000u) / static_cast<uint32_t>(half);
  DrawTurned(64, w_, h_, DrawAngle(), WithAlphaOf(colour, static_cast<uint32_t>(n) * step), 0);
}

bool CParticleEffect::Update() { return Move() && frame <= Life(); }

void CParticleEffect::Draw() {
  // Starts from full alpha whatever the colour holds, and loses one step a frame: with life 30,
  // frame 10 leaves 20 steps, about two thirds.
  const uint32_t step = 0xFF000000u / static_cast<uint32_t>(std::max(1, Life()));
  DrawWhole32(angle_, WithAlphaOf(colour, step * static_cast<uint32_t>(Life() - frame)));
}

void CFadeInParticleEffect::Draw() {
  const int32_t life = Life();
  const int32_t n = frame > life / 2 ? life - frame : frame;
  const uint32_t step = 0xFF000000u / static_cast<uint32_t>(std::max(1, life / 2));
  DrawWhole32(angle_, WithAlphaOf(colour, static_cast<uint32_t>(n) * step));
}

void CSpinParticleEffect::Draw() {
  const uint32_t step = 0xFF000000u / static_cast<uint32_t>(std::max(1, Life()));
  // Turns by 0.3 radians a frame on top of the heading.
  DrawWhole32(angle_ + frame * 0.3,
              WithAlphaOf(colour, step * static_cast<uint32_t>(Life() - frame)));
}

bool CFallParticleEffect::Update() {
  // The pull is added before the move, so it already counts in this frame.
  vy_ += 0.25;
  return CParticleEffect::Update();
}

bool CBreakEffect::Update() {
  vy_ += 0.25;
  return Move() && frame <= 32;
}

void CBreakEffect::Draw() {
  const int32_t k = high_;
  const uint32_t step = 0xFF000000u / 32;
  const uint32_t drawn = WithAlphaOf(colour, step * static_cast<uint32_t>(32 - frame));
  SetBlendMode(blend);
  // Each piece takes one of 16 cells and is drawn where that cell sits in the whole picture, so
  // pieces sharing an anchor form a 128 pixel square. Cell 6 is read at (32, 16) and drawn at x, y
  // - 32.
  DrawTextureStretched(0, 16 * (k % 4), 16 * (k / 4), 16, 16, std::trunc(x) - 64 + 32 * (k % 4),
                       std::trunc(y) - 64 + 32 * (k / 4), 32, 32, drawn, drawn, drawn, drawn,
                       image_);
  SetBlendMode(BlendNormal);
}

void CSnowManEffect::Init(int32_t x0, int32_t y0, int32_t c, int32_t d) {
  CMoveEffect::Init(x0, y0, c, d);
  // Kept because the velocity is zeroed at frame 16 and is needed again for the return.
  start_vx_ = vx_;
  start_vy_ = vy_;
}

bool CSnowManEffect::Update() {
  const bool on_field = Move();
  // A larger high_ brings the return forward: with 20, time 120 comes at frame 100. The stop at
  // frame 16 doesn't shift with it.
  const int32_t time = high_ + frame;
  if (frame == 16) vx_ = vy_ = 0;  // stops; the angle stays
  if (time == 120) SetVelocity(-0.5 * start_vx_, -0.5 * start_vy_);
  if (time > 120) vy_ += 0.25;
  return on_field && time <= 152;
}

void CSnowManEffect::Draw() {
  const int32_t time = high_ + frame;
  uint32_t drawn = colour;
  // Fades over the last 32 steps; the factor is a thirty-second of full alpha, so time 136 gives
  // half.
  if (time > 120) drawn = WithAlphaOf(colour, static_cast<uint32_t>(152 - time) * 0x7F80000u);
  DrawWhole32(angle_, drawn);
}

void CConcentrateEffect::Init(int32_t x0, int32_t y0, int32_t c, int32_t d) {
  // Called for the image and high_; the position, velocity and angle it sets are replaced below.
  CMoveEffect::Init(x0, y0, 0x40004000, d);
  const double theta = PackedLow16(c) * kPi / 180;
  const double r = PackedHigh(c);
  const int32_t frames = std::max(1, high_);
  // Starts on a circle round the given point and heads for its centre. At 90 degrees, distance 100
  // and 20 frames, it begins 100 above and moves down 5 a frame. The sine is subtracted because y
  // grows downward.
  x = x0 + std::cos(theta) * r;
  y = y0 + 32 - std::sin(theta) * r;
  vx_ = -std::cos(theta) * r / frames;
  vy_ = std::sin(theta) * r / frames;
  angle_ = theta;
}

bool CConcentrateEffect::Update() { return Move() && frame < high_; }

void CConcentrateEffect::Draw() {
  const int32_t frames = std::max(1, high_);
  // Shrinks while it brightens: with 32 frames, frame 8 gives size 96 and a quarter of full alpha.
  const int32_t s = (high_ - frame) * 128 / frames;
  if (s < 1) return;
  const uint32_t step = 0xFF000000u / static_cast<uint32_t>(frames);
  const uint32_t drawn = WithAlphaOf(colour, step * static_cast<uint32_t>(frame));
  SetBlendMode(blend);
  DrawTextureRotated(0, 0, 0, 32, 32, static_cast<int>(x), static_cast<int>(y), s, s, drawn,
                     drawn, drawn, drawn, angle_, image_);
  SetBlendMode(BlendNormal);
}
