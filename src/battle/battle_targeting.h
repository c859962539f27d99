#pragma once
// Targeting on the battle grid: the candidates an action may aim at, whether
// a shot is intercepted on its way, which characters are inside an action's
// area, and random picks for those who act on their own.
//
// A target entry (TargetEntry) is CharacterIndex | percent << 16, the share
// of the action's strength that reaches that character (100 for the main
// target); read it with TargetIndex and TargetPercent. Every helper returns
// its list by value: a list kept while the next one is built (a target
// chosen again during a hit) is never overwritten under its reader.

#include <cstdint>

#include "battle/battle_scene.h"

class CComSkillData;

// The ActionTable row of an ActionId; null outside 0-228, so that an id from
// a script or a save never reads past the game's rows.
const CComSkillData* FindActionRow(int32_t action);

struct TargetList {
  static constexpr int32_t kCapacity = kCombatants;

  int32_t Count = 0;
  int32_t Entries[kCapacity] = {};

  // Nothing is added past the capacity.
  void Add(int32_t entry) {
    if (Count < kCapacity) Entries[Count++] = entry;
  }
  bool Holds(int32_t index) const;
  int32_t operator[](int32_t i) const { return Entries[i]; }
  const int32_t* begin() const { return Entries; }
  const int32_t* end() const { return Entries + Count; }
};

inline int32_t TargetIndex(int32_t entry) { return entry & 0xFFFF; }
inline int32_t TargetPercent(int32_t entry) { return entry >> 16; }

// The characters covered by `area` (percent per cell): the main target first
// when it is present, covered and not under DIVE!, then everyone else covered
// in CharacterIndex order, the actor last. With standing_only the fallen are
// left out, except the main target.
TargetList CollectTargetsInArea(int32_t actor, const int32_t* area, int32_t main_target,
                                bool standing_only);

// The character the action really reaches when aimed from the actor at
// `target`: a shot whose path can be blocked (ActionFlags 0x100000), between
// the two sides, from an actor that does not float, is taken by the first
// standing opponent or wall near its line (at once by one with ability 343).
// `crossed` gets the actor and every standing ally the shot passes.
int32_t ResolveLineOfFire(int32_t action, int32_t actor, int32_t target, TargetList* crossed);

// The area of the action aimed at `target` into `area`: the shape of its
// AreaType around the character it really reaches, at 100% less 30% for each
// ally crossed. Returns the crossed list (the actor first).
TargetList BuildAttackArea(int32_t target, int32_t action, int32_t actor, int32_t* area);

// The candidates the actor may aim the action at, the reachable ones first
// (present, standing or for a revival fallen, not hidden by ability 383, and
// not intercepted). With `reachable` given, the other standing candidates
// follow and *reachable is the number of reachable ones.
TargetList ListActionTargets(int32_t actor, int32_t action, int32_t* reachable);

// The actor's Target := a candidate drawn at random, among the reachable
// ones when there are any; 0, or -1 (Target unchanged) with no candidate.
int32_t ChooseRandomTarget(int32_t action, int32_t actor);
// For pets and members acting on their own: a usable action drawn at random
// becomes the queued action and gets a random target. The action, or -1.
int32_t AutoSelectAction(int32_t actor);
// A character drawn at random among those standing in the area of the action
// aimed at the actor's Target (the main target left out when it has fallen
// and others are there); the Target when the area holds nobody.
int32_t PickRandomTargetInArea(int32_t action, int32_t actor);
