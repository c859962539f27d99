#pragma once
// The enemies' own skills: a self-destruct, a vampire bite and a root drain
// that heal the biter, an illusion that scatters the group and fills it with
// copies, a poison sting, a shot of ink, a charge along a row, a magma field
// that leaves the ground burning, a thunderstorm and a cloud of spores.

#include <cstdint>

#include "battle/actions/action_helpers.h"
#include "battle/battle_action.h"

// "自爆": the actor bobs, swells and bursts, and is gone from the battle.
class CAct_146 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "吸血": a bite that heals the biter by the damage dealt.
class CAct_147 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "養分吸収": roots rise under the target and drain it three times.
class CAct_150 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "まやかしの魔術師": the group is scattered over new cells and refilled with
// copies of the illusionist.
class CAct_151 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "サソリの毒針": a sting that poisons and paralyses.
class CAct_152 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "すみ": a shot of ink that blinds, or makes the target hop back.
class CAct_153 : public CBattleAction {
 public:
  int32_t Update() override;

 private:
  TimedEvent lands_, end_;
};

// "突撃": a leap into the target's row and a run across the opposing half,
// hitting each column it passes.
class CAct_154 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "マグマフィールド": magma wells up under the area and leaves it burning for
// the next rounds.
class CAct_156 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "サンダーストーム": lightning sweeps the field, then strikes the opposing
// half and paralyses.
class CAct_157 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "ロトンスポア": spores drift over the field, then poison and rot.
class CAct_158 : public CBattleAction {
 public:
  int32_t Update() override;
};
