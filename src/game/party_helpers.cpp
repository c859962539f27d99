#include "game/party_helpers.h"

#include "game/party_members.h"

bool HasPartyAbility(const GameStateRecord& state, int32_t ability, bool include_all) {
  for (int32_t slot = 0; slot < GameStateRecord::kActiveSlotCount; ++slot) {
    const int32_t character = state.PartySlots[slot];
    const int32_t index = MemberAbilityIndex(state, character, ability);
    if (index >= 0) {
      MarkAbilityUsed(state, character, index);
      return true;
    }
  }
  if (include_all) {
    for (int32_t character = 0; character < GameStateRecord::kCharacterCount; ++character) {
      if (!state.Joined[character]) continue;
      const int32_t index = MemberAbilityIndex(state, character, ability);
      if (index >= 0) {
        MarkAbilityUsed(state, character, index);
        return true;
      }
    }
  }
  return false;
}

int32_t GetAbility317_318Mask(const GameStateRecord& state) {
  return (HasPartyAbility(state, 317, true) ? 1 : 0) | (HasPartyAbility(state, 318, true) ? 2 : 0);
}
