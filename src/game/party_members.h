#pragma once
// The party members' records (GameState Characters, by character id 0-14) as
// the shell's item and party helpers reach them. Ids outside 0-14 are no
// member: lists are null, counts 0, and changes do nothing.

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

