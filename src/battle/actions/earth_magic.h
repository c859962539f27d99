#pragma once
// The earth spells: a lance of earth under the target, a gravity field, a
// rock that crashes onto the target, four earth walls that become
// combatants in the middle column, a quake, a dive into the ground, and a
// swarm of meteors on random cells. Most of them miss floating targets.

#include <cstdint>

#include "battle/actions/action_helpers.h"
#include "battle/battle_action.h"

// "ダートランス": a lance of earth thrusts up under the target.
class CAct_78 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "グラビティー": the targets are pressed down, then may fall under GRAVITY.
class CAct_79 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "ロックプレス": a rock gathers before the caster, flies up and crashes
// onto the target.
class CAct_81 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "グランドウォール": four earth walls rise in the middle column and become
// combatants; walls of an earlier casting go first. It never releases.
class CAct_82 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "アースクエイク": the field shakes while rocks burst from the ground. It
// never releases.
class CAct_83 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "モールダイブ": the caster's side dives into the ground. It never releases.
class CAct_84 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "メテオスウォーム": sixteen meteors on random cells of the target's side.
class CAct_85 : public CBattleAction {
 public:
  int32_t Update() override;

 private:
  int32_t columns_[16] = {}, rows_[16] = {};
};
