// The fixed enemy parties: the row constructor, the rows the game gives, and
// that every member of every row stands inside the enemy side and apart from
// the others with the size its type has.

#include <gtest/gtest.h>

#include <vector>

#include "database/enemy_party.h"
#include "database/enemy_type.h"

namespace {

std::vector<int32_t> Types(const EnemyPartyData& party) {
  return std::vector<int32_t>(party.MemberTypes, party.MemberTypes + party.CountMembers());
}

TEST(EnemyParties, DefineStopsAtTheFirstNegativeTypeAndAtSixteen) {
  EnemyPartyData party;
  party.Define(3, 0x40, {5, 1, 2, 3, 6, -2, 0, 0, -1, 9, 9, 9});
  EXPECT_EQ(Types(party), (std::vector<int32_t>{5, 6}));
  EXPECT_EQ(party.MemberTypes[2], -1);
  EXPECT_EQ(party.MemberLevels[1], -2);
  EXPECT_EQ(party.MemberColumns[0], 2);
  EXPECT_EQ(party.MemberRows[0], 3);
  EXPECT_EQ(party.Field, 3);
  EXPECT_EQ(party.Flags, 0x40);
  EnemyPartyData full;
  full.Define(0, 0, {0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0, 6, 0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0, 9, 0, 0, 0, 10, 0, 0, 0, 11, 0, 0, 0, 12, 0, 0, 0, 13, 0, 0, 0, 14, 0, 0, 0, 15, 0, 0, 0, 16, 0, 0, 0, -1});
  EXPECT_EQ(full.CountMembers(), 16);
  EXPECT_EQ(full.MemberTypes[15], 15);
}

TEST(EnemyParties, RowsAsTheGameGivesThem) {
  EXPECT_EQ(Types(EnemyPartyTable[2]), (std::vector<int32_t>{41}));
  EXPECT_EQ(EnemyPartyTable[2].MemberTypes[1], -1);
  EXPECT_EQ(EnemyPartyTable[2].MemberLevels[0], 4);
  EXPECT_EQ(EnemyPartyTable[2].MemberColumns[0], 1);
  EXPECT_EQ(EnemyPartyTable[2].MemberRows[0], 1);
  EXPECT_EQ(EnemyPartyTable[2].Field, 10);
  EXPECT_EQ(EnemyPartyTable[2].Flags, 0x8042);
  EXPECT_EQ(EnemyPartyTable[73].MemberLevels[0], -59);
  EXPECT_EQ(EnemyPartyTable[66].Field, -1);
  EXPECT_EQ(EnemyPartyTable[75].Flags, 0x4048002);
  for (int32_t row : {3, 5, 7}) {
    EXPECT_EQ(Types(EnemyPartyTable[row]), (std::vector<int32_t>{42})) << row;
    EXPECT_EQ(EnemyPartyTable[row].MemberLevels[0], 60) << row;
  }
  EXPECT_EQ(EnemyPartyTable[3].Field, 4);
  EXPECT_EQ(EnemyPartyTable[5].Field, 12);
  EXPECT_EQ(EnemyPartyTable[7].Field, 11);
  // Row 49: twelve members fill columns 0 and 3 and rows 0 and 3 of 1 and 2.
  const EnemyPartyData& row49 = EnemyPartyTable[49];
  ASSERT_EQ(row49.CountMembers(), 12);
  bool cell[4][4] = {};
  for (int32_t i = 0; i < 12; ++i) cell[row49.MemberColumns[i]][row49.MemberRows[i]] = true;
  for (int32_t c = 0; c < 4; ++c) {
    for (int32_t r = 0; r < 4; ++r) {
      EXPECT_EQ(cell[c][r], c == 0 || c == 3 || r == 0 || r == 3) << c << "," << r;
    }
  }
  int32_t largest = 0;
  for (const EnemyPartyData& party : EnemyPartyTable) largest = std::max(largest, party.CountMembers());
  EXPECT_EQ(largest, 12);
}

// Every member is a defined type whose block (1 x 1 or 2 x 2 by its type's
// size) lies inside the four enemy columns and overlaps no other member's.
TEST(EnemyParties, MembersFitTheirTypesSizes) {
  for (int32_t row = 0; row < kEnemyParties; ++row) {
    const EnemyPartyData& party = EnemyPartyTable[row];
    int32_t taken[4][4] = {};
    for (int32_t i = 0; i < party.CountMembers(); ++i) {
      const int32_t type = party.MemberTypes[i];
      ASSERT_LT(type, kDefinedEnemyTypes) << row;
      const int32_t size = EnemyTypeTable[type].CellSize;
      ASSERT_TRUE(size == 1 || size == 2) << type;
      const int32_t c0 = party.MemberColumns[i], r0 = party.MemberRows[i];
      ASSERT_TRUE(c0 >= 0 && r0 >= 0 && c0 + size <= 4 && r0 + size <= 4)
          << "party " << row << " member " << i << " type " << type;
      for (int32_t c = c0; c < c0 + size; ++c) {
        for (int32_t r = r0; r < r0 + size; ++r) {
          EXPECT_EQ(taken[c][r]++, 0) << "party " << row << " member " << i << " at " << c << ","
                                      << r;
        }
      }
    }
  }
}

TEST(EnemyParties, NumbersOutsideTheTableHaveNoParty) {
  EXPECT_EQ(GetEnemyParty(-1), nullptr);
  EXPECT_EQ(GetEnemyParty(76), nullptr);
  EXPECT_EQ(GetEnemyParty(75), &EnemyPartyTable[75]);
}

}  // namespace
