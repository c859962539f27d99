/*
 * Gives the rest of the game range-checked access to the character records in the state. Each
 * function declared in the header tests the id with IsCharacterId, then reads the record or passes
 * the work to a CPlayerData method. A refused id gives null, 0, -1 or false, or nothing happens.
 * Only the id is tested here; rows and ability indices go on as given.
 */
#include "game/party_members.h"

#include "database/character_data.h"

namespace {

// The abilities' use marks (OnAbilityApplied) are the record's bookkeeping;
// asking the party a question still counts an ability as used.
CPlayerData& Record(const GameStateRecord& state, int32_t character) {
  // Indexes without a range test, so callers run IsCharacterId first. Casting const away is
  // defined only while the record itself was not declared const.
  return const_cast<GameStateRecord&>(state).Characters[character];
}

constexpr int32_t kFreeSpaceKind = 0x80;

}  // namespace

bool IsCharacterId(int32_t character) {
  return character >= 0 && character < GameStateRecord::kCharacterCount;
}

ItemEntry* MemberItemList(GameStateRecord& state, int32_t character) {
  return IsCharacterId(character) ? state.Characters[character].Items : nullptr;
}

const ItemEntry* MemberItemList(const GameStateRecord& state, int32_t character) {
  return IsCharacterId(character) ? state.Characters[character].Items : nullptr;
}

int32_t MemberItemRowCount(const GameStateRecord& state, int32_t character) {
  if (!IsCharacterId(character)) return 0;
  const int32_t size = state.Characters[character].ListSize;
  // Keeps a loop over the rows inside the list: a ListSize of -3 gives 0, and 20 gives 16.
  return size < 0 ? 0 : (size > kMemberItemRows ? kMemberItemRows : size);
}

void UnequipMemberRow(GameStateRecord& state, int32_t character, int32_t row) {
  if (IsCharacterId(character)) state.Characters[character].UnequipRow(row);
}

// Returns the lowest matching place, the index MarkAbilityUsed takes. An ability not found and an
// id out of range both give -1.
int32_t MemberAbilityIndex(const GameStateRecord& state, int32_t character, int32_t ability) {
  if (!IsCharacterId(character)) return -1;
  const CPlayerData& r = state.Characters[character];
  for (int32_t i = 0; i < kMemberAbilityCount; ++i) {
    if (r.Abilities[i] == ability) return i;
  }
  return -1;
}

void MarkAbilityUsed(const GameStateRecord& state, int32_t character, int32_t index) {
  if (IsCharacterId(character)) Record(state, character).OnAbilityApplied(index);
}

void RestoreMember(GameStateRecord& state, int32_t character) {
  if (IsCharacterId(character)) state.Characters[character].RestoreAll();
}

void InitMemberFromBase(GameStateRecord& state, int32_t character) {
  if (IsCharacterId(character)) state.Characters[character].InitFromBase(character);
}

bool MemberBoardHasSkill(const GameStateRecord& state, int32_t character, int32_t skill) {
  return IsCharacterId(character) && state.Characters[character].BoardHasSkill(skill);
}

// Points into the record itself, so writes take effect there; RecalcMember has to follow them.
int32_t* MemberFreeSpaceSkills(GameStateRecord& state, int32_t character) {
  return IsCharacterId(character) ? state.Characters[character].FreeSpaceSkills : nullptr;
}

int32_t MemberFreeSpaceSlotCount(const GameStateRecord& state, int32_t character) {
  if (!IsCharacterId(character)) return 0;
  // Goes through Record, so the const state is no promise that the record stays unchanged.
  return Record(state, character).GetAbilityBonus(kFreeSpaceKind, true);
}

void RecalcMember(GameStateRecord& state, int32_t character) {
  if (IsCharacterId(character)) state.Characters[character].Recalc();
}
