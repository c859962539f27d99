#pragma once
// The party members' records as the shell's item and party helpers reach
// them, by character id 0-14. STAND-IN until the database's party member
// record (CPlayerData) is in: the stand-in keeps, per character, a 16-row item
// list, the equipped row marks and a list of 64 abilities, and keeps these
// contracts:
//   - MemberItemList gives the character's 16 rows ({416, 0} when empty);
//     only the first MemberItemRowCount of them are inside the list.
//   - UnequipMemberRow takes the row off the worn rows (the record is then
//     recalculated).
//   - MemberAbilityIndex is the first of the 64 ability entries equal to the
//     ability, or -1; MarkAbilityUsed is told which entry was found.
//   - RestoreMember heals in full and refills every plant to its full count.
//   - InitMemberFromBase makes the character anew from its base data.
//   - MemberBoardHasSkill: the skill is placed on the birthstone board.
//   - MemberFreeSpaceSkills are the four free-space skill slots (-1 empty);
//     MemberFreeSpaceSlotCount is how many of them the character may use.
//   - RecalcMember recalculates the record after a change.

#include <cstdint>

#include "database/item_data.h"
#include "game/game_state.h"

inline constexpr int32_t kMemberItemRows = 16;
inline constexpr int32_t kMemberAbilityCount = 64;

bool IsCharacterId(int32_t character);
ItemEntry* MemberItemList(GameStateRecord& state, int32_t character);
const ItemEntry* MemberItemList(const GameStateRecord& state, int32_t character);
int32_t MemberItemRowCount(const GameStateRecord& state, int32_t character);
void UnequipMemberRow(GameStateRecord& state, int32_t character, int32_t row);
int32_t MemberAbilityIndex(const GameStateRecord& state, int32_t character, int32_t ability);
void MarkAbilityUsed(const GameStateRecord& state, int32_t character, int32_t index);
void RestoreMember(GameStateRecord& state, int32_t character);
void InitMemberFromBase(GameStateRecord& state, int32_t character);
bool MemberBoardHasSkill(const GameStateRecord& state, int32_t character, int32_t skill);
int32_t* MemberFreeSpaceSkills(GameStateRecord& state, int32_t character);
int32_t MemberFreeSpaceSlotCount(const GameStateRecord& state, int32_t character);
void RecalcMember(GameStateRecord& state, int32_t character);

// Stand-in only: the records themselves, for tests to fill and read.
struct MemberStandIn {
  ItemEntry Items[kMemberItemRows];
  int32_t ListSize = kMemberItemRows;
  bool Equipped[kMemberItemRows] = {};
  int32_t Abilities[kMemberAbilityCount];
  int32_t BoardSkills[8];
  int32_t FreeSpaceSkills[4];
  int32_t FreeSpaceSlots = 0;
  int32_t Damage = 0;
  int32_t InitCalls = 0;
  int32_t RecalcCalls = 0;
  int32_t UnequipCalls = 0;
  int32_t AbilityUses = 0;
  MemberStandIn();
};
MemberStandIn& PartyMemberStandIn(int32_t character);
void ResetPartyMemberStandIns();
