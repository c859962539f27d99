#pragma once
// The support, status and summoning actions that several ActionIds share:
// stat raising and lowering, cures, gas, elemental fields, reflection and
// barriers, revival, SP drain, pet and enemy calls, curses, songs and one
// beating of four blows.

#include <cstdint>

#include "battle/actions/action_helpers.h"
#include "battle/battle_action.h"

// Raises a stat of every target: kind 0 attack and magic attack, 1 magic
// defence, 2 speed, 3 defence.
class CActParamUp : public CBattleAction {
 public:
  CActParamUp(int32_t kind, int32_t tint) : Kind(kind), Tint(static_cast<uint32_t>(tint)) {}
  int32_t Update() override;
  int32_t Kind;
  uint32_t Tint;
};

// Lowers attack (kind 0) or defence (kind 1) after a rain of particles.
class CActParamDown : public CBattleAction {
 public:
  CActParamDown(int32_t kind, int32_t tint) : Kind(kind), Tint(static_cast<uint32_t>(tint)) {}
  int32_t Update() override;
  int32_t Kind;
  uint32_t Tint;
};

// Cures statuses in a circle; with the heal flag a target with nothing to
// cure gets a quarter of its LP instead.
class CActCure : public CBattleAction {
 public:
  CActCure(int32_t radius, int32_t particles, int32_t pose, int32_t heal)
      : Radius(radius), Particles(particles), PoseFlag(pose), HealFlag(heal) {}
  int32_t Update() override;
  int32_t Radius, Particles, PoseFlag, HealFlag;
};

// A cloud that lays a status.
class CActGus : public CBattleAction {
 public:
  explicit CActGus(int32_t status) : Status(status) {}
  int32_t Update() override;
  int32_t Status;
};

// Sets the battlefield's element (1-6) and its tint.
class CActMagicField : public CBattleAction {
 public:
  explicit CActMagicField(int32_t element) : FieldElement(element) {}
  int32_t Update() override;
  int32_t FieldElement;
};

// REFLECT! for `turns` on every target.
class CActReflection : public CBattleAction {
 public:
  explicit CActReflection(int32_t turns) : Turns(turns) {}
  int32_t Update() override;
  int32_t Turns;
};

// BARRIER! for `turns` on every target.
class CActBarrier : public CBattleAction {
 public:
  explicit CActBarrier(int32_t turns) : Turns(turns) {}
  int32_t Update() override;
  int32_t Turns;
};

// Revives the fallen (or heals everyone with the heal-all flag) by a
// percent of their LP.
class CActRevival : public CBattleAction {
 public:
  CActRevival(int32_t percent, int32_t all) : Percent(percent), All(all) {}
  int32_t Update() override;
  int32_t Percent, All;
};

// Drains SP of one pool from each target in turn and gives it to the actor.
class CActSkillDrain : public CBattleAction {
 public:
  CActSkillDrain(int32_t pool, int32_t amount, int32_t tint)
      : Pool(pool), Amount(amount), Tint(static_cast<uint32_t>(tint)) {}
  int32_t Update() override;
  int32_t Pool, Amount;
  uint32_t Tint;
};

// Calls pet 0-9 into a free pet slot; a failed call gives back its SP.
class CActCallPet : public CBattleAction {
 public:
  explicit CActCallPet(int32_t pet) : Pet(pet) {}
  void Start() override;
  int32_t Update() override;
  int32_t Pet;

 private:
  int32_t spent_pool_ = -1;  // the pool the start took 1 SP from
};

// Glyphs spiral out from the speaker and lay a status on every target.
class CActDeathWord : public CBattleAction {
 public:
  CActDeathWord(int32_t status, int32_t tint) : Status(status), Tint(static_cast<uint32_t>(tint)) {}
  int32_t Update() override;
  int32_t Status;
  uint32_t Tint;
};

// Four blows from alternating sides.
class CActBokoboko : public CBattleAction {
 public:
  int32_t Update() override;
};

// Reinforcements from the map's enemy list into the empty enemy slots.
class CActCallEnemy : public CBattleAction {
 public:
  CActCallEnemy(int32_t least, int32_t most, int32_t level_bonus)
      : Least(least), Most(most), LevelBonus(level_bonus) {}
  int32_t Update() override;
  int32_t Least, Most, LevelBonus;
};

// A song of notes that lays a status, or heals (status 100).
class CActSong : public CBattleAction {
 public:
  static constexpr int32_t kHeal = 100;
  CActSong(int32_t status, int32_t rgb) : Status(status), Rgb(static_cast<uint32_t>(rgb)) {}
  int32_t Update() override;
  int32_t Status;
  uint32_t Rgb;
};
