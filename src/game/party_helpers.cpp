/*
 * Answers questions about what the party can do and keeps PartySlots in order. Ability checks ask
 * the active slots first and can widen to everyone who has joined; their results are often packed
 * into bit masks. JoinActiveParty and SetPartySlot write a slot first and then call
 * NormalizeParty, which removes the duplicates this leaves in the reserve and finds room for
 * anyone left without a slot. Some functions take the state as a parameter, while JoinActiveParty
 * and GetAbilityFeatureMask work on the global GameState.
 */
#include "game/party_helpers.h"

#include <algorithm>
#include <iterator>

#include "database/item_data.h"
#include "database/month_data.h"
#include "game/inventory.h"
#include "game/party_members.h"

// The search stops at the first holder, active slots in slot order and then joined characters by
// id, and only that one is passed to MarkAbilityUsed. Asking is therefore more than a plain read,
// and the order decides who is marked.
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
  // Bit 0 stands for ability 317 and bit 1 for 318, so both together give 3. The bitwise "or"
  // makes sure both are asked for, and so both marked.
  return (HasPartyAbility(state, 317, true) ? 1 : 0) | (HasPartyAbility(state, 318, true) ? 2 : 0);
}

namespace {

constexpr int32_t kSlots = GameStateRecord::kPartySlotCount;
constexpr int32_t kActive = GameStateRecord::kActiveSlotCount;
constexpr int32_t kFreeSpaceSlots = 4;

bool InAnySlot(const GameStateRecord& state, int32_t character) {
  return std::find(std::begin(state.PartySlots), std::end(state.PartySlots), character) !=
         std::end(state.PartySlots);
}

}  // namespace

int32_t GetPartyMemberMask(const GameStateRecord& state, int32_t skill) {
  int32_t mask = 0;
  for (int32_t slot = 0; slot < kActive; ++slot) {
    // Bit n stands for active slot n, not for a character id: holders in slots 0 and 2 give 1 + 4
    // = 5.
    if (MemberBoardHasSkill(state, state.PartySlots[slot], skill)) mask |= 1 << slot;
  }
  return mask;
}

void ClearUnlearnedFreeSpaceSkills(GameStateRecord& state) {
  for (int32_t slot = 0; slot < kActive; ++slot) {
    const int32_t character = state.PartySlots[slot];
    int32_t* skills = MemberFreeSpaceSkills(state, character);
    if (skills == nullptr) continue;
    const int32_t usable = std::min(MemberFreeSpaceSlotCount(state, character), kFreeSpaceSlots);
    for (int32_t i = 0; i < usable; ++i) {
      // A skill stays as long as any active member's board has it, not necessarily the member's
      // own, so changing the active party can clear it.
      if (GetPartyMemberMask(state, skills[i]) != 0) continue;
      skills[i] = -1;
      RecalcMember(state, character);
    }
  }
}

void ReturnReserveEquipment(GameStateRecord& state) {
  for (int32_t character = 0; character < GameStateRecord::kCharacterCount; ++character) {
    // Reserve slots count as slots too, so this touches only characters who are nowhere in the
    // party.
    if (InAnySlot(state, character)) continue;
    ItemEntry* list = MemberItemList(state, character);
    const int32_t rows = MemberItemRowCount(state, character);
    for (int32_t row = 0; row < rows; ++row) {
      const int32_t item = list[row].Item;
      // Only items with a price of exactly -1 are taken back; the range test comes first because
      // the id then indexes ItemTable.
      if (item < 0 || item >= ItemId::None || ItemTable[item]->Price != -1) continue;
      AddItem(state, item, list[row].Count);
      list[row] = ItemEntry{};
    }
  }
}

int32_t GetAbilityFeatureMask(bool include_all) {
  // The four bit groups do not overlap: 319 gives bits 3-5, 338 bits 6-8, 339 bits 9-11, and 340
  // bits 1, 2 and 12. With 319 and 340 the result is 0x103E.
  int32_t mask = 0;
  if (HasPartyAbility(GameState, 319, include_all)) mask |= 0x38;
  if (HasPartyAbility(GameState, 338, include_all)) mask |= 0x1C0;
  if (HasPartyAbility(GameState, 339, include_all)) mask |= 0xE00;
  if (HasPartyAbility(GameState, 340, include_all)) mask |= 0x1006;
  return mask;
}

void HealAll(GameStateRecord& state) {
  // Covers all fifteen characters, joined or not.
  for (int32_t character = 0; character < GameStateRecord::kCharacterCount; ++character) {
    RestoreMember(state, character);
  }
  std::fill(std::begin(state.SpentProduce), std::end(state.SpentProduce), 0);
}

void NormalizeParty(GameStateRecord& state) {
  bool present[GameStateRecord::kCharacterCount];
  for (int32_t c = 0; c < GameStateRecord::kCharacterCount; ++c) {
    // An egg friend who has not joined counts only from CurrentMonth 17 on.
    present[c] = state.Joined[c] || (state.CurrentMonth >= 17 && state.EggFriend[c]);
  }
  // A character still marked present is in no slot yet; the first slot that
  // holds it clears the mark, so a second place is dropped.
  bool placed[GameStateRecord::kCharacterCount] = {};
  for (int32_t slot = 0; slot < kSlots; ++slot) {
    const int32_t c = state.PartySlots[slot];
    // Also protects the lookups below, which use the id as an index.
    if (!IsCharacterId(c)) {
      state.PartySlots[slot] = -1;
      continue;
    }
    // Active slots keep their character even if it is not present; only reserve entries are
    // dropped. As the active slots are visited first, a character in both places keeps the active
    // one.
    if (slot >= kActive && (!present[c] || placed[c])) {
      state.PartySlots[slot] = -1;
      continue;
    }
    placed[c] = true;
  }
  // Present characters without a slot are added in id order, each in the first free reserve slot,
  // before the holes are closed.
  for (int32_t c = 0; c < GameStateRecord::kCharacterCount; ++c) {
    if (!present[c] || placed[c]) continue;
    int32_t slot = kActive;
    while (slot < kSlots && state.PartySlots[slot] != -1) ++slot;
    if (slot == kSlots) break;
    state.PartySlots[slot] = c;
    placed[c] = true;
  }
  // One pass: two holes side by side leave one behind, as in the game.
  for (int32_t slot = kActive; slot < kSlots; ++slot) {
    // A reserve of 3, -1, 5, 6 becomes 3, 5, 6, -1.
    if (state.PartySlots[slot] != -1) continue;
    for (int32_t later = slot; later < kSlots - 1; ++later) {
      state.PartySlots[later] = state.PartySlots[later + 1];
    }
    state.PartySlots[kSlots - 1] = -1;
  }
}

void JoinActiveParty(int32_t character) {
  GameStateRecord& state = GameState;
  for (int32_t slot = 0; slot < kActive; ++slot) {
    if (state.PartySlots[slot] == character) return;
  }
  // Outside a chapter no slot is kept for a joiner.
  const CMonthData* chapter = GetDestination(state.CurrentMonth);
  int32_t chosen = -1;
  // Prefers an empty slot that the chapter's own party fills. With slots 0, -1, -1, -1 and a
  // chapter party of 0, -1, 2, -1, the joiner gets slot 2, and slot 1 only if no such slot is
  // free.
  for (int32_t slot = 0; slot < kActive && chosen < 0 && chapter != nullptr; ++slot) {
    if (state.PartySlots[slot] == -1 && chapter->ChapterParty[slot] != -1) chosen = slot;
  }
  for (int32_t slot = 0; slot < kActive && chosen < 0; ++slot) {
    if (state.PartySlots[slot] == -1) chosen = slot;
  }
  // With four active members nothing changes; nobody is displaced.
  if (chosen < 0) return;
  state.PartySlots[chosen] = character;
  // Drops the joiner's former reserve entry, since the active slot is now met first.
  NormalizeParty(state);
}

void SetPartySlot(int32_t slot, int32_t character, GameStateRecord& state) {
  if (slot < 0 || slot >= kSlots) return;
  const int32_t old = state.PartySlots[slot];
  state.PartySlots[slot] = character;
  if (IsCharacterId(old) && state.Joined[old]) {
    // The displaced member goes to the front of the reserve. If the newcomer stood there the two
    // simply swap; otherwise the reserve moves back one place. Whoever falls off the last slot is
    // put back by NormalizeParty if still present.
    if (state.PartySlots[kActive] != -1 && state.PartySlots[kActive] != character) {
      for (int32_t s = kSlots - 1; s > kActive; --s) state.PartySlots[s] = state.PartySlots[s - 1];
    }
    state.PartySlots[kActive] = old;
  }
  NormalizeParty(state);
}
