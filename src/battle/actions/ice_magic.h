#pragma once
// The ice spells: three needles, a freezing overlay that may kill with the
// target's ice weakness, swords fired along the row, SLEEP over the whole
// field, icicles from random directions, a healing rain, and the snowmen.

#include <cstdint>

#include "battle/actions/action_helpers.h"
#include "battle/battle_action.h"

// "アイスニードル": three needles, one every 12 frames, each hitting when it
// arrives.
class CAct_62 : public CBattleAction {
 public:
  int32_t Update() override;

 private:
  TimedEvent hits_[3], end_;
};

// "フロストバイト": a freezing overlay; DEATH with the chance of the target's
// ice damage percentage.
class CAct_63 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "フローズンソード": four swords over the caster from the middle column,
// fired along the row. It never releases: the next actor waits for its end.
class CAct_65 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "コールドスリープ": a cold veil and SLEEP for everybody but the caster.
class CAct_66 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "アイシクルスラッサー": six icicles from random directions.
class CAct_67 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "ヒールレイン": a healing rain that gives HEAL!.
class CAct_68 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "スノーマンラッシュ": a snow storm, two snowmen, a giant snowman, a burst.
class CAct_69 : public CBattleAction {
 public:
  int32_t Update() override;
};
