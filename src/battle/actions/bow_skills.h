#pragma once
// The bow techniques. Their timing follows the arrow: the frame of a hit is
// worked out every frame from the flight time to the target, so a far target
// is hit later and the action lasts longer, and every such event fires once,
// on the first frame at or past its time.

#include <cstdint>

#include "battle/actions/action_helpers.h"
#include "battle/battle_action.h"
#include "battle/battle_targeting.h"

// "バードショット": a shot that lifts the targets it hits.
class CAct_39 : public CBattleAction {
 public:
  int32_t Update() override;

 private:
  TimedEvent hit_;
};

// "毒矢": a poisoned arrow.
class CAct_40 : public CBattleAction {
 public:
  int32_t Update() override;

 private:
  TimedEvent hit_;
};

// "マルチプルショット": a volley of eight arrows, each turned a little.
class CAct_41 : public CBattleAction {
 public:
  int32_t Update() override;

 private:
  TimedEvent hits_[8];
};

// "スターダストアロー": three coloured arrows, two of them on curves.
class CAct_42 : public CBattleAction {
 public:
  int32_t Update() override;

 private:
  TimedEvent hits_[3], end_;
};

// "影縫い": an arrow that pins the target's shadow.
class CAct_43 : public CBattleAction {
 public:
  int32_t Update() override;

 private:
  TimedEvent hit_, end_;
};

// "アローレイン": sixteen arrows shot upward, then a rain over the target
// side. It never releases: the next actor waits for its end.
class CAct_44 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "シュート･ザ･ムーン": a shot that lifts the targets, a ring of lights
// closing on them, then a beam. The list, the flight and the results are
// those of its first frames, even if the targets move.
class CAct_45 : public CBattleAction {
 public:
  int32_t Update() override;

 private:
  TargetList list_;
  int32_t flight_ = 0, dx_ = 0, dy_ = 0;
  bool lifted_[TargetList::kCapacity] = {};
  bool any_lifted_ = false;
};

// "愛の天使": an emblem of love rises over the target, a lobbed arrow
// strikes it and charms.
class CAct_46 : public CBattleAction {
 public:
  int32_t Update() override;

 private:
  TimedEvent stop_, jolt_, hit_, end_;
};

// "ソウルブレイク": a hexagon of arrows around the target, its soul rises, a
// beam brings death.
class CAct_47 : public CBattleAction {
 public:
  int32_t Update() override;
};
