#pragma once
// The busiest battle a player meets, on the battle harness: the four members
// with three pets, sixteen one-cell enemies, the four earth walls, 200 live
// effects of every kind but the screen-wide ones (a quarter under the
// characters) and a damage pop-up over every member and enemy. KeepBusy
// before each frame keeps it so however long a benchmark runs.

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "battle/battle_effect.h"
#include "battle/battle_message.h"
#include "battle/battle_scene.h"
#include "database/enemy_type.h"
#include "database/pet_data.h"
#include "effect_mix.h"
#include "support/battle_harness.h"

namespace bench {

inline constexpr int kBusyEffects = 200;

struct BusyBattle {
  int32_t members = 0, pets = 0, enemies = 0, walls = 0, effects = 0, popups = 0;
  int made = 0;  // kinds of the effect mix taken so far
};

inline int32_t CountStanding(int32_t first, int32_t count) {
  int32_t n = 0;
  for (int32_t i = first; i < first + count; ++i)
    if (IsStanding(BattleScene.CharacterTable[i])) ++n;
  return n;
}

inline int32_t CountPopUps() {
  int32_t n = 0;
  for (CBattleMessage* m = BattleScene.BattleMessageList.Next; m != nullptr; m = m->Next) ++n;
  return n;
}

// Pop-ups that would fade start again at full strength, and effects that
// ended are made again.
inline void KeepBusy(BusyBattle& battle) {
  for (CBattleMessage* m = BattleScene.BattleMessageList.Next; m != nullptr; m = m->Next)
    if (m->Age > 100) m->Age = 20;
  TopUpEffects(&BattleScene.BackEffectList, kBusyEffects / 4, &battle.made, false);
  TopUpEffects(&BattleScene.FrontEffectList, kBusyEffects - kBusyEffects / 4, &battle.made,
               false);
}

// False when the battle did not start.
inline bool StartBusiestBattle(testing_support::BattleHarness& harness, BusyBattle* battle) {
  int32_t kind = -1;
  for (int32_t type = 0; type < kDefinedEnemyTypes && kind < 0; ++type)
    if (EnemyTypeTable[type].CellSize == 1) kind = type;
  if (kind < 0) return false;
  harness.SetMapEnemies({kind});
  BattleRequestRecord request;
  request.Party = -1;
  request.Leader = kind;
  request.Level = 8;
  request.Count = 16;
  request.Field = 3;
  if (!harness.StartBattle(request)) return false;
  // A random group seldom fills all sixteen cells: the rest join by hand.
  for (int32_t cell = 0, slot = 0; cell < 16; ++cell) {
    if (EnemyPlacementGrid[cell] != 0) continue;
    while (slot < kEnemyCount && BattleScene.EnemyPool[slot].Present) ++slot;
    if (slot == kEnemyCount) break;
    BattleScene.EnemyPool[slot].Setup(8, kind, cell / 4, cell % 4, BattleScene.Flags, false);
    EnemyPlacementGrid[cell] = 1;
  }
  harness.Step(30);
  // The pets of the first three members on free cells of the party's half,
  // as the calling action places them, and the walls of the earth spell.
  std::fill(std::begin(PetPlacementGrid), std::end(PetPlacementGrid), 0);
  for (CBattleCharacter* c : BattleScene.CharacterTable)
    if (c != nullptr && c->Present && c->Column >= 0 && c->Column < kGridColumns && c->Row >= 0 &&
        c->Row < kGridRows)
      PetPlacementGrid[c->Column * kGridRows + c->Row] = 1;
  for (int32_t pet = 0, slot = 0; pet < kPets && slot < kPetCount; ++pet)
    if (PetTable[pet].CellSize == 1 && BattleScene.PlacePetOnGrid(slot, pet, slot, 0) != 0) ++slot;
  for (int32_t row = 0; row < kWallCount; ++row)
    BattleScene.WallPool[row].Setup(400, row, BattleScene.Flags);
  for (int32_t n = 0; n < kPartyCount + kEnemyCount; ++n)
    ShowBattleNumber(n, 100 + n, n % 3, "123", n % 10, 1);
  for (int frame = 0; frame < 60; ++frame) {  // into the steady mix of the effects' ages
    KeepBusy(*battle);
    harness.Step(1);
  }
  battle->members = CountStanding(kPartyFirst, kPartyCount);
  battle->pets = CountStanding(kPetFirst, kPetCount);
  battle->enemies = CountStanding(kEnemyFirst, kEnemyCount);
  battle->walls = CountStanding(kWallFirst, kWallCount);
  battle->effects = CountEffects(BattleScene.BackEffectList) +
                    CountEffects(BattleScene.FrontEffectList);
  battle->popups = CountPopUps();
  return true;
}

// The counts as benchmark counters.
template <class State>
void ReportBusyBattle(const BusyBattle& battle, State& state) {
  state.counters["members"] = battle.members;
  state.counters["pets"] = battle.pets;
  state.counters["enemies"] = battle.enemies;
  state.counters["walls"] = battle.walls;
  state.counters["effects"] = battle.effects;
  state.counters["popups"] = battle.popups;
}

}  // namespace bench
