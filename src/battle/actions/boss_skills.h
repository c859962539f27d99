#pragma once
// The last battles' scripts: the phase changes that replace the enemy group
// around the leader (the last one wins the battle), the dream break and the
// end of the dream, and two spells that go with them, dispel and gravity
// over the whole opposing side.

#include <cstdint>

#include "battle/battle_action.h"

// A phase change to the group of EnemyPartyTable row `row`; `last_phase`
// wins the battle when it ends.
class CAct_200_203 : public CBattleAction {
 public:
  CAct_200_203(int32_t row, bool last_phase) : Row(row), LastPhase(last_phase) {}
  int32_t Update() override;
  int32_t Row;
  bool LastPhase;
};

// "夢崩し": the old picture shakes away over the next dream's field, the
// other enemies go, the party's LP comes back.
class CAct_204 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "夢の終わり": the field shakes and the first party member is left alone.
class CAct_206 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "ディスペル": strips the good statuses of the opposing side, one target
// every eight frames.
class CAct_222 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "グラビティー・オール": presses the whole opposing side down with GRAVITY.
class CAct_223 : public CBattleAction {
 public:
  int32_t Update() override;
};
