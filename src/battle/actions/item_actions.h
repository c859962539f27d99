#pragma once
// The items used in battle: LP and HP, SP, plant bombs of fixed damage, a
// healing rain, NEEDLE!, DOUBLE!, the escape and the guard break. Five
// classes take one parameter (a damage, a heal amount or a number of turns)
// so that enemies reuse them under their own ids with fixed values; for the
// item ids the factory passes the value of the item in use.

#include <cstdint>

#include "battle/actions/action_helpers.h"
#include "battle/battle_action.h"

// "ライフリカバリー": LP back by the item's value, then HP up to the new LP.
class CAct_128 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "チャージスキル": SP of the item's pool back by its value.
class CAct_129 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "プラントボム・Ｓ": a small bomb of fixed damage.
class CAct_130 : public CBattleAction {
 public:
  explicit CAct_130(int32_t damage) : Damage(damage) {}
  int32_t Update() override;
  int32_t Damage;
};

// "プラントボム・Ｌ": a large bomb of fixed damage with a blast.
class CAct_131 : public CBattleAction {
 public:
  explicit CAct_131(int32_t damage) : Damage(damage) {}
  int32_t Update() override;
  int32_t Damage;
};

// "ヒーリング": leaves rain over the field and the area is healed.
class CAct_132 : public CBattleAction {
 public:
  explicit CAct_132(int32_t amount) : Amount(amount) {}
  int32_t Update() override;
  int32_t Amount;
};

// "カウンターニードル": NEEDLE! for the given turns.
class CAct_136 : public CBattleAction {
 public:
  explicit CAct_136(int32_t turns) : Turns(turns) {}
  int32_t Update() override;
  int32_t Turns;
};

// "ダブル": DOUBLE! for the given turns.
class CAct_137 : public CBattleAction {
 public:
  explicit CAct_137(int32_t turns) : Turns(turns) {}
  int32_t Update() override;
  int32_t Turns;
};

// "エスケープ": the party escapes at once; ends on its first frame.
class CAct_139 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "ガードブレイク": defence and magic defence lowered by the item's value.
class CAct_140 : public CBattleAction {
 public:
  int32_t Update() override;
};
