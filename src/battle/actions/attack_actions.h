#pragma once
// The plain attacks: weapon blows, the bow shot, body blows and bites, the
// berserk runaway attack, the beam, and two weapon techniques. The factory
// gives each ActionId its class with the class's parameters.

#include <cstdint>

#include "battle/actions/action_helpers.h"
#include "battle/battle_action.h"

// One blow: hit sound, hit-effect image and power percent.
class CActNormalAttack : public CBattleAction {
 public:
  CActNormalAttack(int32_t sound, int32_t image, int32_t power)
      : Sound(sound), Image(image), Power(power) {}
  int32_t Update() override;
  int32_t Sound, Image, Power;
};

class CActThrust : public CBattleAction {
 public:
  int32_t Update() override;
};

// An arrow that flies to the chosen target and hits when it arrives.
class CActShoot : public CBattleAction {
 public:
  explicit CActShoot(int32_t power) : Power(power) {}
  int32_t Update() override;
  int32_t Power;

 private:
  TimedEvent hit_, end_;
};

// A red beam through the target that hits on its first frame.
class CActLaser : public CBattleAction {
 public:
  int32_t Update() override;
};

// A long wind-up and one heavy blow: power percent, image, hit sound.
class CActHardAttack : public CBattleAction {
 public:
  CActHardAttack(int32_t power, int32_t image, int32_t sound)
      : Power(power), Image(image), Sound(sound) {}
  int32_t Update() override;
  int32_t Power, Image, Sound;
};

// One turn about the actor's own axis that hits all around it: power
// percent and the stat base that softens a weak member's attack.
class CActSpinAttack : public CBattleAction {
 public:
  CActSpinAttack(int32_t power, int32_t base) : Power(power), Base(base) {}
  int32_t Update() override;
  int32_t Power, Base;
};
