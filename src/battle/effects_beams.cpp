/*
 * Draws a vertical light shaft and an aimed beam, each as an end piece at the anchor plus a long
 * stretched body. Init unpacks the parameters and loads the image, Update counts frames until the
 * life runs out, and Draw derives the width or alpha from that count.
 */
#include <algorithm>
#include <cmath>

#include "battle/effect_classes.h"
#include "platform/draw.h"
#include "platform/random.h"

void CSpotLightEffect::Init(int32_t x0, int32_t y0, int32_t c, int32_t d) {
  low_floor_ = c > 0xFFFF;
  x = x0;
  y = y0 + (low_floor_ ? 64 : 32);
  life_ = PackedLow(d);
  fade_ = PackedHigh(d);
  LoadBattleEffectImage(image_, PackedLow16(c));
}

bool CSpotLightEffect::Update() { return ++frame < life_; }

void CSpotLightEffect::Draw() {
  const int32_t fade = std::max(1, fade_);
  // With life 40 and fade 8, frame 4 gives width 64, frames 8 to 32 give 128 and frame 36 gives 64
  // again. Where the two ramps overlap, the narrowing one wins.
  int32_t b = frame < fade_ ? frame * 128 / fade : 128;
  if (frame > life_ - fade_) b = (life_ - frame) * 128 / fade;
  const double left = std::trunc(x) - b / 2;
  SetBlendMode(blend);
  DrawTextureStretched(0, 0, low_floor_ ? 48 : 32, 64, 16, left, std::trunc(y), b, 32, colour,
                       colour, colour, colour, image_);
  DrawTextureStretched(0, 0, 0, 64, 32, left, 0, b, std::trunc(y), colour, colour, colour, colour,
                       image_);
  SetBlendMode(BlendNormal);
}

void CLaserCanonEffect::Init(int32_t x0, int32_t y0, int32_t c, int32_t d) {
  x = x0;
  y = y0 + 32;
  life_ = PackedHigh(c);
  const int32_t tx = PackedLow(d), ty = PackedHigh(d);
  // Passing x first makes 0 point straight up and positive angles lean right, hence sine for x and
  // minus cosine for y below.
  angle_ = std::atan2(tx - x0, y0 - ty);
  far_x_ = static_cast<int32_t>(x0 + std::sin(angle_) * 532);
  far_y_ = static_cast<int32_t>(y0 + 32 - std::cos(angle_) * 532);
  LoadBattleEffectImage(image_, PackedLow16(c));
}

bool CLaserCanonEffect::Update() { return ++frame < life_; }

void CLaserCanonEffect::Draw() {
  const int32_t half = life_ / 2;
  const int32_t alpha = frame < half ? 255 : (life_ - frame) * 255 / std::max(1, half);
  // The smaller of the two alphas, bit by bit, as the game combines them.
  const uint32_t drawn = colour & ((static_cast<uint32_t>(alpha) << 24) + 0xFFFFFFu);
  // One draw serves both pieces, so they flicker at the same width.
  const int32_t w = 121 + Random(15);
  SetBlendMode(blend);
  DrawTextureRotated(0, 0, 32, 64, 32, static_cast<int>(x), static_cast<int>(y), w, 64, drawn,
                     drawn, drawn, drawn, angle_, image_);
  DrawTextureRotated(0, 0, 0, 64, 32, far_x_, far_y_, w, 1000, drawn, drawn, drawn, drawn, angle_,
                     image_);
  SetBlendMode(BlendNormal);
}
