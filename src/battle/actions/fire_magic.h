#pragma once
// The fire spells: a thrown fireball, a blinding flash, a wall of fireballs
// down the target's column, a boost for the caster's side, an explosion, a
// phoenix that gives PHOENIX!, and a turning pentagram. Most throw showers
// of short-lived sparks drawn from the shared random stream.

#include <cstdint>

#include "battle/actions/action_helpers.h"
#include "battle/battle_action.h"

// "フレイムボール": a ball raised over the caster, then thrown; it hits when
// it arrives.
class CAct_54 : public CBattleAction {
 public:
  int32_t Update() override;

 private:
  TimedEvent hit_, end_;
};

// "シャイニング": a blinding flash that may stop every opponent's action.
class CAct_55 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "ファイアウォール": two fireballs loop behind the caster, then two more
// sweep the target's column.
class CAct_57 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "バーンブースター": heat gathers on the caster's side, then BOOST!.
class CAct_58 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "エクスプロージョン": energy gathers, then eight rings burst.
class CAct_59 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "フェニックス": a phoenix rises over an ally and gives PHOENIX!.
class CAct_60 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "セイントスター": a shrinking, turning pentagram, a burst and a fountain.
class CAct_61 : public CBattleAction {
 public:
  int32_t Update() override;
};
