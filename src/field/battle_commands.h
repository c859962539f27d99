#pragma once
// The event commands that start battles and change maps: Encount and the
// after-battle step (the built-in encounter chain), Battle and ChangeMap.
// Each reports what the running event does next.

#include <cstdint>

enum class BattleCommandFlow {
  Next,   // the following command runs now
  // The event moves to the following command and its step blocks: the
  // command runs when the field runs again after the battle, never in the
  // same frame (not even while a cutscene is skipped).
  BlockOnNext,
  End,    // the event ends
};

constexpr int32_t kAbilityNoKnockBack = 285;

// Encount (object, first strike): the field enemy `object` starts its
// battle; sound effect 17 as well for a first strike. An object that is no
// field enemy ends the event (the game left it blocked until the next map).
BattleCommandFlow RunEncountCommand(int32_t object, int32_t first_strike, int32_t& wait);
// The after-battle step: a beaten enemy is deleted; after an escape the
// leader is knocked back from it unless the party has ability 285. Ends.
BattleCommandFlow RunAfterBattleCommand(int32_t object);
// Battle a0: the fixed party row a0 with the map's level addition. A row
// outside the party table starts nothing and the event goes on.
BattleCommandFlow RunBattleCommand(int32_t party, int32_t& wait);
// ChangeMap a0-a4: the scene-change fade toward map a0, tile (a1, a2, a3),
// facing a4. The event ends.
BattleCommandFlow RunChangeMapCommand(int32_t map, int32_t x, int32_t y, int32_t z, int32_t dir);
