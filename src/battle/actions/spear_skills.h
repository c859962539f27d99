#pragma once
// The spear techniques: hops and dashes through or past the target, a pull
// of the target onto the spear, spin dances over the targets, a quake, a
// charge that costs half the actor's HP, and 24 quick strikes before a
// finisher. One class a technique.

#include <cstdint>

#include "battle/actions/action_helpers.h"
#include "battle/battle_action.h"

// "なぎ払い": a sweep rising up the target's column.
class CAct_19 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "一閃": a dash through the target's row.
class CAct_20 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "足払い": a leg sweep that stops the target's action.
class CAct_21 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "風刃裂": a wind blade thrown at the target; it hits when it arrives.
class CAct_22 : public CBattleAction {
 public:
  int32_t Update() override;

 private:
  TimedEvent hit_, end_;
};

// "大車輪": a wind-up, then a spin dance over the targets.
class CAct_23 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "不動突き": the target is pulled in, then run through.
class CAct_24 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "驚天動地": a leap, a quake that misses floating targets, then an aerial
// spin that is sure to crit them.
class CAct_25 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "カミカゼストライク": a slow charge through the target that costs half
// the actor's HP when it lands.
class CAct_26 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "無限螺旋": 24 quick strikes from around the target, then a finisher.
class CAct_27 : public CBattleAction {
 public:
  int32_t Update() override;
};
