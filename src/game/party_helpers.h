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
