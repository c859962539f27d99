#pragma once
// STAND-IN for the damage, recovery and status rules that the round end and
// the end of an action call, until they are built. Each keeps its call and
// the part of its effect the battle's flow relies on (HP goes down through
// the combatant's own TakeDamage, a revival gets its HP back); defence,
// elements, hit rolls and bonuses are left to the real rules, which replace
// this header and its source whole.

#include <cstdint>

class CBattleAction;

// A hit on `target` of power x percent / 100 with its sound and number;
// the damage dealt.
int32_t ApplyAttack(int32_t attacker, int32_t target, int32_t power, int32_t base,
                    int32_t type, int32_t element, int32_t flags, int32_t sound, int32_t percent,
                    CBattleAction* action);
// HP given (at least 1; nothing for the fallen unless `revive`).
int32_t RecoverHP(int32_t source, int32_t target, int32_t amount, int32_t serial, bool revive);
// LP damage dealt.
int32_t InflictLPDamage(int32_t target, int32_t amount, int32_t serial);
// Ends the target's harmful statuses; true when one ended.
bool CureStatuses(int32_t target);
