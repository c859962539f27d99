#pragma once
// The sword techniques: cuts, lunges and back-thrusts, leaps, a dance of
// dashes through random targets, and the finishers in which the swordsman
// blinks around the target before a burst of slashes. One class a technique;
// the two finishers share CAct_SevenStars through its parameters.

#include <cstdint>

#include "battle/battle_action.h"

// "水平斬り": one horizontal cut.
class CAct_8 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "ダブルスラッシュ": two cuts, the second the other way and upside down.
class CAct_9 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "瞬撃": a flash cut that passes the target.
class CAct_10 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "トライスラスト": three thrusts, the second backwards.
class CAct_12 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "閃光の太刀": a long charge and an unavoidable cut that may kill outright.
class CAct_13 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "ブレードカルテット": four blows with two leaps.
class CAct_14 : public CBattleAction {
 public:
  int32_t Update() override;
};

// "剣の舞": eight dashes through random targets of the whole side.
class CAct_15 : public CBattleAction {
 public:
  int32_t Update() override;

 private:
  int32_t dance_target_ = -1;  // the CharacterIndex of this cycle's dash
  int32_t dance_angle_ = 0;    // hundredths of a radian
};

// The blink dance around the target and a burst of N slashes, K a frame:
// power P, stat base B, count N, extra flags F (0: the hits cannot be
// evaded), slash image I, hits per frame K, sound S.
class CAct_SevenStars : public CBattleAction {
 public:
  CAct_SevenStars(int32_t power, int32_t base, int32_t count, int32_t flags, int32_t image,
                  int32_t per_frame, int32_t sound)
      : Power(power), Base(base), Count(count), Flags(flags), Image(image),
        PerFrame(per_frame), Sound(sound) {}
  int32_t Update() override;
  int32_t Power, Base, Count, Flags, Image, PerFrame, Sound;
};
