#pragma once
// The one rule every attack goes through: an attacker (or none, for poison,
// terrain and hit-backs), a target and the attack's parameters become damage,
// critical hits, misses, reflection, absorption, pop-up numbers and the
// after-effects of contact. Every random draw is part of the battle's trace.

#include <cstdint>

#include "battle/battle_targeting.h"

class CBattleAction;

// The attack type word.
namespace AttackType {
inline constexpr int32_t ValueMask = 0x3;  // 0 AT, 1 MA, 2 fixed, 3 none
inline constexpr int32_t DefenceMask = 0xC;  // 0 DF, 4 MD, else none
inline constexpr int32_t Evadable = 0x10;
inline constexpr int32_t CanCrit = 0x20;
inline constexpr int32_t ReachesFlyers = 0x40;
inline constexpr int32_t Physical = 0x80;
inline constexpr int32_t NoVariance = 0x100;
inline constexpr int32_t Magic = 0x200;
inline constexpr int32_t Melee = 0xB0, Ranged = 0xF0, SureMelee = 0xA0, SureRanged = 0xE0,
                         Spell = 0x245, Fixed = 0x10A, FixedPhysical = 0x18A, Beam = 0x1C8;
}  // namespace AttackType

// Extra attack flags.
namespace AttackFlag {
inline constexpr int32_t HalfDefence = 0x1;
inline constexpr int32_t IgnoreDefence = 0x2;
inline constexpr int32_t HalfHitChance = 0x4;
inline constexpr int32_t AntiAir = 0x8;
inline constexpr int32_t Ground = 0x10;
inline constexpr int32_t CritTimes4 = 0x20;
inline constexpr int32_t NoFlinch = 0x40;
inline constexpr int32_t CannotKill = 0x80;
inline constexpr int32_t DoubleHit = 0x100;
inline constexpr int32_t Reflected = 0x200;
inline constexpr int32_t HalfToLP = 0x400;
inline constexpr int32_t AntiUndead = 0x800;
inline constexpr int32_t SecondHit = 0x1000;
inline constexpr int32_t FlyersResistNothing = 0x2000;
}  // namespace AttackFlag

// Element mask bits.
namespace Element {
inline constexpr int32_t None = 1, Fire = 2, Ice = 4, Wind = 8, Earth = 16;
}

// One ApplyAttack per entry of the list (CharacterIndex | percent << 16), in
// list order; the results in the same order, valid until the next call. Null
// with no targets (the miss sound for an evadable attack, else `sound`).
const int32_t* ApplyAttackToTargets(const TargetList& targets, int32_t attacker, int32_t power,
                                    int32_t base, int32_t type, int32_t element, int32_t flags,
                                    int32_t sound, CBattleAction* action);
// The damage dealt (0 or more), 0 when reflected, -1 for a miss, no effect or
// an absorbed attack. Attacker -1: none (A is the power, P 100).
int32_t ApplyAttack(int32_t attacker, int32_t target, int32_t power, int32_t base, int32_t type,
                    int32_t element, int32_t flags, int32_t sound, int32_t percent,
                    CBattleAction* action);
// The damage percentage of the element of `mask` that hurts most (0 or
// more); *element gets that element's bit (left alone when none beats 0).
int32_t GetElementRate(int32_t attacker, int32_t target, int32_t mask, int32_t given_mask,
                       int32_t flags, int32_t* element);
// True for a hit; draws one number unless the outcome is sure.
bool RollHit(int32_t attacker, int32_t target, int32_t type, int32_t flags);
// "MISS!", the hop aside and the miss sound.
void ShowMiss(int32_t target);
