#pragma once
// The special skills with scripts of their own: the mark everybody aims at,
// the revenge strike, the roots that drain the opposing side, the scattered
// ink, the sparkling barrier and the item steal. One class a skill.

#include <cstdint>

#include "battle/actions/action_helpers.h"
#include "battle/battle_action.h"

// The mark: the target becomes the one everybody aims at (TARGET!).
class CAct_184 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "復讐の一撃": fixed damage of the HP its user has lost.
class CAct_185 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "養分吸収": roots under the whole opposing side drain HP three times.
class CAct_186 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "乱れ墨": ink blobs thrown one after another that blind with INK.
class CAct_187 : public CBattleAction {
 public:
  int32_t Update() override;

 private:
  // Each blob lands once, on the frame worked out from where its target
  // stands now.
  TimedEvent lands_[kEffectSlots];
  bool thrown_[kEffectSlots] = {};
};

// The sparkling barrier: BARRIER! for 100 turns.
class CAct_188 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "アイテムスティール": the party's battle items fly to the thief one after
// another, then the consumable ones are gone.
class CAct_199 : public CBattleAction {
 public:
  int32_t Update() override;
};
