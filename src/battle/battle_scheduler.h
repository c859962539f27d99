#pragma once
// The turn scheduler of the action phase: who acts next (the smallest turn
// order key among those with a queued action, as long as it shares no
// participant with a running action), the actor's turn after its action,
// revivals and the end check, the totals of an action's damage pop-ups, and
// two services of the menus and the AI (reserved moves, the candidates of a
// queued action).

#include <cstdint>

struct BattleSceneRecord;
class CBattleCharacter;

// The pop-up colours of a magic action's start, by element.
extern const uint32_t ElementStartColour[5];

// A combatant on which BERSERK lasts with a queued action gets the runaway
// attack of that action's skill level (160 + level) instead; an id outside
// the table stays.
void ApplyBerserkRule(CBattleCharacter* character);

// One frame of the action phase: the reserved moves on its frame 20, the
// countdown to the next NextActor, the running actions.
void SchedulerTick(BattleSceneRecord* scene);
// Picks and starts at most one actor; with nobody left and nothing running
// the round ends.
void NextActor();

// After an action of combatant i ended: another action of a multi-action
// turn is chosen, or the turn is over (no queued action, RAPID! ends); a
// combatant with ability 306 vanishes.
void FinishActorAction(int32_t i, BattleSceneRecord* scene);
// The end of a battle by escape or by the end check: the music fades out
// over 40 frames, unless the field's music is 8 or 16 or the battle keeps
// the field's music.
void FadeOutUnlessFieldMusic(BattleSceneRecord* scene);
// Revivals, charm and berserk that wore off, fallen pets, walls and enemies;
// true when the battle is over.
bool FinishActionUpkeep(BattleSceneRecord* scene);
// True, with the state set to 2048 (defeat) or 1024 (victory), when one side
// has fallen.
bool CheckBattleEnd(BattleSceneRecord* scene);

// Total pop-ups for the numbers of the action with this serial.
void ShowDamageTotals(int32_t serial);

// Reserves (column, row) for party slot m's move at the start of the action
// phase; false when another member stands there or any slot reserved it.
bool ReserveMoveCell(int32_t column, int32_t member, int32_t row);

// The candidates of the character's queued action into `candidates` (27
// entries) and *count; the number of reachable ones.
int32_t GetQueuedActionTargets(CBattleCharacter* character, BattleSceneRecord* scene,
                               int32_t* candidates, int32_t* count);
