/*
 * Answers the calls of party_members.h from an array of its own and ignores the state it is given.
 * A caller sets up a member through PartyMemberStandIn, runs the code that uses these functions,
 * then reads back the fields and call counters. The array lasts as long as the program, so
 * ResetPartyMemberStandIns has to run before a case that needs fresh members. It defines the same
 * functions as party_members.cpp, so a program links one of the two.
 */
#include "game/party_members.h"

namespace {

constexpr int32_t kCharacters = GameStateRecord::kCharacterCount;
MemberStandIn members[kCharacters];

}  // namespace

MemberStandIn::MemberStandIn() {
  // An empty place is -1, because 0 would match a question about ability or skill 0.
  for (int32_t& a : Abilities) a = -1;
  for (int32_t& s : BoardSkills) s = -1;
  for (int32_t& s : FreeSpaceSkills) s = -1;
}

// The index is not tested, so the id must be 0-14.
MemberStandIn& PartyMemberStandIn(int32_t character) { return members[character]; }

void ResetPartyMemberStandIns() {
  for (MemberStandIn& m : members) m = MemberStandIn{};
}

bool IsCharacterId(int32_t character) { return character >= 0 && character < kCharacters; }

ItemEntry* MemberItemList(GameStateRecord&, int32_t character) {
  return IsCharacterId(character) ? members[character].Items : nullptr;
}

const ItemEntry* MemberItemList(const GameStateRecord&, int32_t character) {
  return IsCharacterId(character) ? members[character].Items : nullptr;
}

int32_t MemberItemRowCount(const GameStateRecord&, int32_t character) {
  if (!IsCharacterId(character)) return 0;
  const int32_t size = members[character].ListSize;
  return size < 0 ? 0 : (size > kMemberItemRows ? kMemberItemRows : size);
}

void UnequipMemberRow(GameStateRecord&, int32_t character, int32_t row) {
  if (!IsCharacterId(character) || row < 0 || row >= kMemberItemRows) return;
  members[character].Equipped[row] = false;
  // Counts accepted calls, even for a row that was not equipped.
  ++members[character].UnequipCalls;
}

int32_t MemberAbilityIndex(const GameStateRecord&, int32_t character, int32_t ability) {
  if (!IsCharacterId(character)) return -1;
  for (int32_t i = 0; i < kMemberAbilityCount; ++i) {
    if (members[character].Abilities[i] == ability) return i;
  }
  return -1;
}

void MarkAbilityUsed(const GameStateRecord&, int32_t character, int32_t) {
  if (IsCharacterId(character)) ++members[character].AbilityUses;
}

void RestoreMember(GameStateRecord&, int32_t character) {
  if (!IsCharacterId(character)) return;
  MemberStandIn& m = members[character];
  m.Damage = 0;
  for (ItemEntry& e : m.Items) {
    // The subtraction makes a table index only for produce, so the test comes first: FirstProduce
    // + 3 reads entry 3. Other items keep their count.
    if (ItemId::IsProduce(e.Item)) e.Count = UseItemTable[e.Item - ItemId::FirstProduce].FullCount;
  }
}

void InitMemberFromBase(GameStateRecord&, int32_t character) {
  if (!IsCharacterId(character)) return;
  // The assignment below wipes the whole member, so the count is carried across it: 2 earlier
  // calls become 3.
  const int32_t calls = members[character].InitCalls;
  members[character] = MemberStandIn{};
  members[character].InitCalls = calls + 1;
}

bool MemberBoardHasSkill(const GameStateRecord&, int32_t character, int32_t skill) {
  // A negative skill is refused, or -1 would match the empty places on the board.
  if (!IsCharacterId(character) || skill < 0) return false;
  for (int32_t s : members[character].BoardSkills) {
    if (s == skill) return true;
  }
  return false;
}

int32_t* MemberFreeSpaceSkills(GameStateRecord&, int32_t character) {
  return IsCharacterId(character) ? members[character].FreeSpaceSkills : nullptr;
}

int32_t MemberFreeSpaceSlotCount(const GameStateRecord&, int32_t character) {
  return IsCharacterId(character) ? members[character].FreeSpaceSlots : 0;
}

void RecalcMember(GameStateRecord&, int32_t character) {
  if (IsCharacterId(character)) ++members[character].RecalcCalls;
}
