#pragma once
// The turn scheduler's services at the end of an action: the actor's turn
// after one of its actions ended, and the totals of the action's damage
// pop-ups.

#include <cstdint>

struct BattleSceneRecord;
class CBattleCharacter;

// A combatant on which BERSERK lasts with a queued action gets the runaway
// attack of that action's skill level (160 + level) instead; an id outside
// the table stays.
void ApplyBerserkRule(CBattleCharacter* character);

// After an action of combatant i ended: another action of a multi-action
// turn is chosen, or the turn is over (no queued action, RAPID! ends); a
// combatant with ability 306 vanishes.
void FinishActorAction(int32_t i, BattleSceneRecord* scene);

// Total pop-ups for the numbers of the action with this serial.
void ShowDamageTotals(int32_t serial);

// Reserves (column, row) for party slot m's move: false when another
// present party member stands there or any slot (m included) has it
// reserved.
bool ReserveMoveCell(int32_t column, int32_t m, int32_t row);
