#pragma once
// Questions about the party and the operations that keep its slots
// consistent.

#include <cstdint>

#include "game/game_state.h"

// An active member (or, with include_all, any joined character) has the
// ability; the first one found counts as used.
bool HasPartyAbility(const GameStateRecord& state, int32_t ability, bool include_all);

// The script's "Business": bit 0 ability 317, bit 1 ability 318, over all
// joined characters. It picks the general store's goods list.
int32_t GetAbility317_318Mask(const GameStateRecord& state);

// Bit k (0-3) set when active slot k holds a character with the skill on
// its birthstone board.
int32_t GetPartyMemberMask(const GameStateRecord& state, int32_t skill);

// Each active member's usable free-space skills that no active member carries
// on the board are emptied, and the member recalculated.
void ClearUnlearnedFreeSpaceSkills(GameStateRecord& state);

// Characters in no party slot hand back every item priced -1 to the
// storehouse.
void ReturnReserveEquipment(GameStateRecord& state);

// Bit m set for the months 1-12 whose season ability the party holds
// (319 months 3-5, 338 months 6-8, 339 months 9-11, 340 months 12, 1, 2).
int32_t GetAbilityFeatureMask(bool include_all);

// Every character healed in full, and the spent produce forgotten.
void HealAll(GameStateRecord& state);

// Rebuilds the reserve from the present characters: drops those no longer
// present (and second places of a character), appends the newly present,
// closes holes once. Active slots keep their characters.
void NormalizeParty(GameStateRecord& state);

// The character into an active slot (one kept for it by the chapter first),
// unless it is active already or no slot is free.
void JoinActiveParty(int32_t character);

// The character into the slot; a joined character it displaces goes to the
// front of the reserve.
void SetPartySlot(int32_t slot, int32_t character, GameStateRecord& state);
