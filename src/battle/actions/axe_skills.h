#pragma once
// The axe techniques: heavy blows that ignore defence, a shock wave, a blow
// that hurls the targets to the far edge, spinning feints, two breakers that
// shatter an emblem of the target's weapon or shield and lower its stat, a
// dive trailed by after-images, a blow that tears at LP, and a charge on a
// large object that crosses the whole field.

#include <cstdint>

#include "battle/battle_action.h"

// "ヘビーアタック": a leap and an overhead blow.
class CAct_29 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "衝撃波": a shock wave along the ground.
class CAct_30 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "吹き飛ばし": the targets hit are thrown to the far column of their side.
class CAct_31 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "スピニングブレイク": two spinning turns of feints, then the blow.
class CAct_32 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "矛砕き" / "盾砕き": the emblem `image` rises over the target and the
// blow shatters it; the stat of `stat_bit` (2 attack, 4 defence) drops.
class CAct_33_34 : public CBattleAction {
 public:
  CAct_33_34(int32_t stat_bit, int32_t image) : StatBit(stat_bit), Image(image) {}
  int32_t Update() override;
  int32_t StatBit, Image;
};

// "スカイダイビング": a high dive onto the target, trailed by after-images.
class CAct_35 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "ライフブレイク": an emblem spins over the target ever slower and bursts
// with a blow that also tears at LP.
class CAct_36 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "ファーマークラッシュ": a large object charges in from behind the actor,
// who rides it into the target. Scratch[0] holds the approach time.
class CAct_37 : public CBattleAction {
 public:
  CAct_37() { Scratch[0] = 200; }
  int32_t Update() override;
};
