#pragma once
// The battle state machine: BattleState numbers, the per-frame UpdateBattle
// (game/battle_service.h) and the entry actions that SetBattleState
// (battle_scene.h) runs. States: 0 opening; 1 turn-start menu; 2 the check
// menu; 64 + 8m + k member m's menu k (192 + ... walking backwards); 256
// action phase; 259 round end; 512 escape, 513 escape failed; 1024 victory,
// 1040 its display, 1041 result; 2048 defeat, 2049 game over.

#include <cstdint>

struct BattleSceneRecord;

namespace BattleStateId {
inline constexpr int32_t Opening = 0;
inline constexpr int32_t TurnStart = 1;
inline constexpr int32_t Check = 2;
inline constexpr int32_t FirstMemberMenu = 64;
inline constexpr int32_t ActionPhase = 256;
inline constexpr int32_t RoundEnd = 259;
inline constexpr int32_t Escape = 512;
inline constexpr int32_t EscapeFailed = 513;
inline constexpr int32_t Victory = 1024;
inline constexpr int32_t VictoryDisplay = 1040;
inline constexpr int32_t Result = 1041;
inline constexpr int32_t Defeat = 2048;
inline constexpr int32_t GameOver = 2049;
}  // namespace BattleStateId

// Entry of the action phase: menus close, enemies choose, pets act alone.
void StartTurn(BattleSceneRecord* scene);
// Entry of the round end: each combatant's own upkeep; EndRound at once
// when nobody has any.
void BeginRoundEnd(BattleSceneRecord* scene);
// Poison, terrain, status counts and revivals of every present combatant,
// then the end check and the next command phase (or the end of a battle
// that lasts one round).
void EndRound(BattleSceneRecord* scene);
// The failure chance of an escape in percent (may be below 0 or 1000);
// counts the attempt.
int32_t RollEscapeChance(BattleSceneRecord* scene);

// The shell's trace of a battle: every SetBattleState, for the replay tests;
// null when nobody listens.
extern void (*BattleStateObserver)(int32_t state, int32_t frame_counter);
