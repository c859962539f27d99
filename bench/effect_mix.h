#pragma once
// A spread of every family of battle effects, with lives long enough that
// most stay on, and the top-up that keeps a list at a number of live effects
// as a busy action keeps making them.

#include <cstdint>

#include "battle/battle_effect.h"

namespace bench {

struct EffectKind {
  int32_t type, c, d;
};

inline const EffectKind kEffectMix[] = {
    {kEffectStandard, 1, 0},
    {kEffectAnimation, 2, 0},
    {kEffectLarge, 3, 2},
    {kEffectItem, PackPair(400, 300), 256},
    {kEffectMove, PackEffectVector(1.5, -0.5), 4},
    {kEffectTailMove, PackEffectVector(-1, 0.25), 5},
    {kEffectStretchFadeMove, PackEffectVector(0.5, 0.5), PackPair(6, 90)},
    {kEffectMagicStart, 0x00FF8040, 0},
    {kEffectSmallShot, PackEffectVector(2, 1), 1},
    {kEffectSmallMoveSpin, PackEffectVector(-1, -1), PackPair(2, 12)},
    {kEffectParticle, PackEffectVector(0.25, -1), PackPair(3, 120)},
    {kEffectFadeInParticle, PackEffectVector(-0.25, -1), PackPair(4, 120)},
    {kEffectSpinParticle, PackEffectVector(0.5, 0), PackPair(5, 120)},
    {kEffectFallParticle, PackEffectVector(1, -6), PackPair(6, 60)},
    {kEffectConcentrate, PackPair(45, 200), PackPair(7, 60)},
    {kEffectStretch, PackPair(1, 0), PackPair(96, 48)},
    {kEffectSpread, 2, PackPair(160, 60)},
    {kEffectTurnSpread, PackPair(3, 30), PackPair(160, 60)},
    {kEffectRotate, PackPair(4, 45), PackPair(64, 120)},
    {kEffectStretchRotate, PackPair(5, 20), PackPair(64, 96)},
    {kEffectFlash, 60, 0},
    {kEffectBox, 40, 20},
    {kEffectGradationV, 300, static_cast<int32_t>(0x800000FF)},
    {kEffectLine, 600, 50},
    {kEffectTailLine, PackEffectVector(0.5, 0.25), PackPair(32, 2)},
    {kEffectBreak, PackEffectVector(1, -3), PackPair(6, 5)},
    {kEffectTornade, PackPair(30, 120), 0},
    {kEffectTornadeSpin, PackPair(60, 100), 7},
    {kEffectTornadeLine, PackPair(90, 110), PackPair(24, 2)},
    {kEffectBlackHole, PackPair(1, 15), 200},
    {kEffectThunder, 3, 0},
    {kEffectSnowMan, PackEffectVector(1, -1), PackPair(2, 0)},
    {kEffectSpotLight, 3, PackPair(120, 10)},
    {kEffectLaserCanon, PackPair(4, 90), PackPair(100, 300)},
    {kEffectFieldColor, 30, static_cast<int32_t>(0x40FF0000)},
};

inline int CountEffects(const CBattleEffect& head) {
  int n = 0;
  for (const CBattleEffect* e = head.next; e != nullptr; e = e->next) ++n;
  return n;
}

// The kinds that cover the whole screen (or its width) each: a flash, a
// colour over the field, a band of gradation.
inline bool IsScreenWide(int32_t type) {
  return type == kEffectFlash || type == kEffectFieldColor || type == kEffectGradationV;
}

// Makes effects of the mix, in turn, at the tail of `list` until it holds
// `live`; `made` counts the kinds taken so far and picks the next kind and
// place. Without `screen_wide` the screen-wide kinds are passed over: a
// battle shows one of them at a time, not a sixth of its effects.
inline void TopUpEffects(CBattleEffect* list, int live, int* made, bool screen_wide = true) {
  constexpr int kKinds = static_cast<int>(sizeof kEffectMix / sizeof kEffectMix[0]);
  for (int n = CountEffects(*list); n < live; ++*made) {
    const EffectKind& k = kEffectMix[*made % kKinds];
    if (!screen_wide && IsScreenWide(k.type)) continue;
    CreateBattleEffect(list, k.type, 64 + (*made * 37) % 512, 96 + (*made * 53) % 256, k.c, k.d,
                       2, 0xC0FFFFFF);
    ++n;
  }
}

}  // namespace bench
