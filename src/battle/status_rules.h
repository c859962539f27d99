#pragma once
// The rules that heal, drain, raise or lower stats and lay or lift statuses.
// Each changes one combatant, shows its pop-up and plays its sound. Every
// operation takes CharacterIndex values; a source of -1 means none, and an
// index outside CharacterTable is treated as an absent combatant.

#include <cstdint>

class CBattleCharacter;

// Stat bits of ChangeStat; each selects one of the five buffs.
namespace StatBit {
inline constexpr int32_t Attack = 2, Defence = 4, MagicAttack = 8, MagicDefence = 16,
                         Speed = 32;
}  // namespace StatBit

// CharacterTable[i], null outside the table.
CBattleCharacter* BattleCharacterAt(int32_t i);

// HP given (shown in green with the serial, sound 21). An amount of 0 or less
// heals 1; the fallen only with revive.
int32_t RecoverHP(int32_t source, int32_t target, int32_t amount, int32_t serial, bool revive);
int32_t RecoverLP(int32_t target, int32_t amount);
// The round end's ROT calls this with a tenth of the current LP.
int32_t InflictLPDamage(int32_t target, int32_t amount, int32_t serial);
int32_t RecoverSP(int32_t pool, int32_t amount, int32_t target);
// Shows the full amount asked even when less was left.
int32_t DrainSP(int32_t pool, int32_t target, int32_t amount);
// The change made to the buff of `stat` (a StatBit); 0 for another value.
int32_t ChangeStat(int32_t amount, int32_t source, int32_t target, int32_t stat);
// Turns laid, or 0. Turns -1 take the status's default; the chance is in
// percent, rolled in per mille. The failure words only with show_failure.
int32_t InflictStatus(int32_t chance, int32_t source, int32_t target, int32_t status,
                      int32_t turns, bool show_failure);
bool CureStatuses(int32_t target);
bool DispelStatuses(int32_t target);
bool TryCancelAction(int32_t target, int32_t source, int32_t chance);

// One turn of a lasting status is used up; the status goes at 0.
void SpendStatusTurn(CBattleCharacter* character, int32_t status);
// The turns of a status the character has (nothing when it has not).
void SetStatusTurns(CBattleCharacter* character, int32_t status, int32_t turns);
// GetAbilityBonus of the character's record, 0 without one.
int32_t AbilityBonus(CBattleCharacter* character, int32_t kind, bool sum);
