#pragma once
// What the shell and the field call in the battle (battle/):
//   - LoadBattleField starts loading the battle's images (called by BeginBattle).
//   - SetupBattle builds the battle from the pending request, once, on the
//     frame the battle-in fade passes 20; from the next call on the battle is
//     ready to update and draw.
//   - UpdateBattle runs once per frame while the battle scene runs undisturbed;
//     the battle ends itself through EndBattle (scene_service.h), or after a
//     game over through the scene change to the title.
//   - DrawBattle draws the battle scene (directly or into the snapshot).
// Each names itself to the scene call observer (scene_service.h).

#include <cstdint>

#include "platform/texture_cache.h"

// The battle's 640x480 render-target texture, made at start-up; only the
// battle draws with it.
extern TextureHandle BattleScreenCopy;

void LoadBattleField();
void SetupBattle();
void UpdateBattle();
void DrawBattle();
