/*
 * Fills plain shapes for battle effects: a turning square, boxes, colour bands, full-screen
 * flashes and tints, and the copied screen drawn at an offset. Init stores the geometry or timing,
 * SetParamI lets a creator change it while the effect runs, and Draw fills with the effect's blend
 * mode and then returns to normal blending. The field tint is the one with real state: it steps
 * its own colour towards a target, then holds it or ends.
 */
#include <algorithm>
#include <cmath>

#include "battle/battle_scene.h"
#include "battle/battle_observer.h"
#include "battle/effect_classes.h"
#include "platform/draw.h"

namespace {

void FillScreen(uint32_t colour) {
  FillGradientRect(0, 0, 640, 480, colour, colour, colour, colour);
}

}  // namespace

void CMagicStartEffect::Init(int32_t x0, int32_t y0, int32_t c, int32_t) {
  x = x0;
  y = y0 + 32;
  // Drops the creator's alpha, since Draw supplies one from the frame count.
  rgb_ = static_cast<uint32_t>(c) & 0x00FFFFFFu;
}

bool CMagicStartEffect::Update() { return ++frame < 20; }

void CMagicStartEffect::Draw() {
  // The square shrinks and brightens while its turning speeds up: at frame 10 the side is 160, the
  // angle 1.25 radians and the alpha 88.
  const int32_t side = (20 - frame) * 16;
  const double angle = frame * frame / 80.0;
  const uint32_t a = static_cast<uint32_t>(frame * 176 / 20);
  const int cx = static_cast<int>(x), cy = static_cast<int>(y);
  SetBlendMode(BlendNormal);
  // Lays down a normal pass at about a third of the alpha, then an additive one over it. The mask
  // is needed because the division spills bits into the colour channels, where the OR would mix
  // them with rgb_.
  FillRotatedRect(cx, cy, side, side, angle, (((a << 24) / 3) & 0xFF000000u) | rgb_);
  SetBlendMode(BlendAdditive);
  FillRotatedRect(cx, cy, side, side, angle, (a << 24) | rgb_);
  SetBlendMode(BlendNormal);
}

void CBoxEffect::Init(int32_t x0, int32_t y0, int32_t c, int32_t d) {
  x = x0;
  y = y0 + 32;
  w_ = c;
  h_ = d;
}

int32_t CBoxEffect::SetParamI(int32_t a, int32_t b) {
  NoteEffectSteered(this, 'I', a, b);
  w_ = a;
  h_ = b;
  return 0;
}

void CBoxEffect::Draw() {
  const int left = static_cast<int>(x) - w_ / 2, top = static_cast<int>(y) - h_ / 2;
  SetBlendMode(blend);
  // The right and bottom edges are built from left and top, so an odd size keeps its full width
  // after the halving.
  FillGradientRect(left, top, left + w_, top + h_, colour, colour, colour, colour);
  SetBlendMode(BlendNormal);
}

void CGradationVEffect::Init(int32_t x0, int32_t y0, int32_t c, int32_t d) {
  x = x0;
  // The band's rows are used as given, without the 32 that other effects here add.
  y = y0;
  bottom_ = c;
  bottom_colour_ = static_cast<uint32_t>(d);
}

int32_t CGradationVEffect::SetParamI(int32_t a, int32_t b) {
  NoteEffectSteered(this, 'I', a, b);
  y = a;
  bottom_ = b;
  return 0;
}

void CGradationVEffect::Draw() {
  SetBlendMode(blend);
  FillGradientRect(0, static_cast<int>(y), 640, bottom_, colour, colour, bottom_colour_,
                   bottom_colour_);
  SetBlendMode(BlendNormal);
}

void CFlashEffect::Init(int32_t x0, int32_t y0, int32_t c, int32_t) {
  x = x0;
  y = y0 + 32;
  frames_ = c > 0 ? c : 16;
}

bool CFlashEffect::Update() { return ++frame < frames_; }

void CFlashEffect::Draw() {
  // Scales the colour's own alpha by the time left: alpha 128 at frame 4 of 16 gives 96.
  const uint32_t alpha = (colour >> 24) * static_cast<uint32_t>(frames_ - frame) /
                         static_cast<uint32_t>(frames_);
  SetBlendMode(blend);
  FillScreen(WithAlpha(colour, alpha));
  SetBlendMode(BlendNormal);
}

// Shares the setter, so a first fade and a later one follow the same path, and the observer is
// told of both.
void CFieldColorEffect::Init(int32_t, int32_t, int32_t c, int32_t d) { SetParamI(c, d); }

int32_t CFieldColorEffect::SetParamI(int32_t a, int32_t b) {
  NoteEffectSteered(this, 'I', a, b);
  left_ = a;
  target_ = static_cast<uint32_t>(b);
  return 0;
}

bool CFieldColorEffect::Update() {
  ++frame;
  // A negative count means the target has been reached and is being held; a new SetParamI starts
  // another fade.
  if (left_ < 0) return true;
  if (left_ > 0) {
    uint32_t moved = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const int32_t now = static_cast<int32_t>((colour >> shift) & 0xFF);
      const int32_t to = static_cast<int32_t>((target_ >> shift) & 0xFF);
      // Moves by the remaining distance over the remaining frames, which lands exactly: 0 to 100
      // in 4 frames gives 25, 50, 75, 100. Bytes are handled apart so that none borrows from its
      // neighbour.
      moved |= static_cast<uint32_t>((now + (to - now) / left_) & 0xFF) << shift;
    }
    colour = moved;
    --left_;
    return true;
  }
  // Reached: a fade to nothing ends the tint; any other colour holds.
  if (target_ == 0) return false;
  // A fade of 0 frames comes straight here and takes the target colour at once.
  colour = target_;
  left_ = -1;
  return true;
}

void CFieldColorEffect::Draw() {
  SetBlendMode(blend);
  FillScreen(colour);
  SetBlendMode(BlendNormal);
}

void CBackGroundEffect::Init(int32_t x0, int32_t y0, int32_t, int32_t) {
  x = x0;
  y = y0;
}

void CBackGroundEffect::Draw() {
  SetBlendMode(blend);
  DrawTextureStretched(0, 0, 0, 640, 480, std::trunc(x), std::trunc(y), 640, 480, colour, colour,
                       colour, colour, BattleScene.ScreenCopy);
  SetBlendMode(BlendNormal);
}
