#pragma once
// The wind spells sweep the field: blades that travel along a row and hit
// each column as they pass, a gust that blows the whole opposing side to the
// back of its half, streams of slashes, a tornado that marches across, and
// two spells that lift or speed up the caster's own side. ActionId 74 is
// played by CAct_76 and 76 by CAct_74, as the game's table has them.

#include <cstdint>

#include "battle/actions/action_helpers.h"
#include "battle/battle_action.h"
#include "battle/battle_targeting.h"

// "ウインドカッター": a blade thrown from the middle column along the row.
class CAct_70 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "ガストウインド": a gust that blows every target to the back of its half.
// It never releases.
class CAct_71 : public CBattleAction {
 public:
  int32_t Update() override;

 private:
  TargetList kept_;  // the list of frame 1
  bool blown_[TargetList::kCapacity] = {};
};

// "エアースラッシュ": slashes streaming across.
class CAct_73 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "スカイウォーカー" (ActionId 74): the own side floats, is launched and
// gets SKYWALK!. It never releases.
class CAct_76 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "カッティングストーム": twenty blade rows. It never releases.
class CAct_75 : public CBattleAction {
 public:
  int32_t Update() override;

 private:
  int32_t rows_[20] = {-1, -1, -1, -1, -1, -1, -1, -1};
};

// "ラピッドラビット" (ActionId 76): hares race across; the own side gets
// RAPID!.
class CAct_74 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "トルネード": a tornado that marches across the field.
class CAct_77 : public CBattleAction {
 public:
  int32_t Update() override;
};
