#pragma once
// What the shell and the field call in the battle. STAND-IN until the battle
// exists; it keeps the contract the shell relies on:
//   - LoadBattleField starts loading the battle's images (called by BeginBattle).
//   - SetupBattle builds the battle from the pending request, once, on the
//     frame the battle-in fade passes 20; from the next call on the battle is
//     ready to update and draw.
//   - UpdateBattle runs once per frame while the battle scene runs undisturbed;
//     the battle ends itself through EndBattle (scene_service.h).
//   - DrawBattle draws the battle scene (directly or into the snapshot).
// The stand-in battle logs each call; its LoadBattleField and SetupBattle
// are the battle's own (battle/battle_scene.h), its update runs the
// combatants' frame, and it ends through EndBattle after the number of
// updates a test asks for.

#include <cstdint>

#include "platform/texture_cache.h"

// The battle's 640x480 render-target texture, made at start-up; only the
// battle draws with it.
extern TextureHandle BattleScreenCopy;

void LoadBattleField();
void SetupBattle();
void UpdateBattle();
void DrawBattle();

// Stand-in only.
struct BattleStandInState {
  bool set_up = false;
  int32_t updates = 0;         // since the last set-up
  // EndBattle (won) after this many updates, so a player is never held in a
  // battle that cannot be fought; -1 never.
  int32_t end_after = 90;
  bool end_escaped = false;
};
BattleStandInState& BattleStandIn();
void ResetBattleStandIn();
