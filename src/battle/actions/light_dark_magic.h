#pragma once
// The magic shot and the spells of light and darkness: a bolt, an impact
// drawn together from sparks, twelve coloured rays that curve into targets of
// their own, a black hole that pulls the targets in before it strikes, and a
// rune spell that turns eight runes into four blessings for the caster's
// side.

#include <cstdint>

#include "battle/actions/action_helpers.h"
#include "battle/battle_action.h"

// "マジックシュート": a bolt of magic that hits when it arrives.
class CActMagicShoot : public CBattleAction {
 public:
  int32_t Update() override;

 private:
  TimedEvent hit_, end_;
};

// "インパクト": sparks gather on the target and burst.
class CAct_86 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "レイ" and "マルチ・レイ": twelve rays, each steered onto a target of its
// own picked from the action's area.
class CAct_87 : public CBattleAction {
 public:
  int32_t Update() override;

 private:
  int32_t targets_[12] = {};
  int32_t steer_x_[12] = {}, steer_y_[12] = {};  // 16.16 fixed point
};

// "ブラックホール": a black hole pulls the targets in for two seconds, then
// strikes.
class CAct_88 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "エンシャントルーン": eight runes whirl over the caster's side and become,
// two by two, four blessings.
class CAct_91 : public CBattleAction {
 public:
  int32_t Update() override;
};
