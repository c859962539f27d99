#pragma once
// How the field starts a battle and takes it back. BeginBattle arms the
// battle-in fade for the request in BattleRequest (scene_service.h); the shell
// sets the battle up in the middle of the fade; the battle ends by calling
// EndBattle, which arms the return fade and keeps the escape result in
// BattleOutFade.Escaped until the next battle ends. The event that asked for
// the battle goes on once the field runs again.

#include <cstdint>

#include "game/scene_service.h"

// BattleFlags bits the field itself acts on.
constexpr int32_t kBattleFirstStrike = 0x8;
constexpr int32_t kBattleFastCoolDown = 0x4000;   // the field enemy's cool-down runs x4
constexpr int32_t kBattleKeepsFieldMusic = 0x8000000;

// The map's accumulated enemy level addition (AddEnemyLv); every battle of
// the field passes it as the request's level bonus. 0 after a map load.
extern int32_t AddEnemyLevel;

// Fills party, field, flags and level bonus from party row `party` and starts
// the battle; leader, level and count keep their values. False, nothing
// started, for a row outside the table.
bool StartEncounterByParty(int32_t party, int32_t level_bonus, int32_t first_strike);
