#pragma once
// The fixed enemy parties of boss and scripted fights: a battle field picture,
// the battle's flags and up to 16 members, each an enemy type with a level
// offset and a cell on the enemy side of the grid. Built before the program's
// entry and never changed.

#include <cstdint>
#include <initializer_list>

#include "database/built_in_table.h"

struct EnemyPartyData {
  static constexpr int32_t kMaxMembers = 16;

  // The row constructor: quadruples {type, level offset, column, row} until a
  // type below 0 or 16 members; fewer than 16 end with -1 in MemberTypes.
  void Define(int32_t field, int32_t flags, std::initializer_list<int32_t> members);
  // Members up to the first negative type, at most 16.
  int32_t CountMembers() const;

  int32_t MemberTypes[kMaxMembers] = {-1};  // EnemyTypeTable rows; a negative entry ends the list
  int32_t MemberLevels[kMaxMembers] = {};   // added to the fight's base level
  int32_t MemberColumns[kMaxMembers] = {};  // 0-3, 3 the front; first column of a 2 x 2 block
  int32_t MemberRows[kMaxMembers] = {};     // 0-3; first row of a 2 x 2 block
  int32_t Field = -1;  // "data\battlefield\field%02d"; -1 keeps the present one
  int32_t Flags = 0;   // BattleFlags the battle request takes over
};

constexpr int32_t kEnemyParties = 76;

EnemyPartyData* EnemyPartyRows();
inline constexpr BuiltInTable<EnemyPartyData, kEnemyParties, &EnemyPartyRows> EnemyPartyTable{};

// The party of a number; null outside 0-75, so a bad number starts no fight.
const EnemyPartyData* GetEnemyParty(int32_t row);
