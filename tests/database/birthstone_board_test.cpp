/*
 * Checks how a character's level unlocks cells on the birthstone board, how skills are placed,
 * looked up and cleared there, and how the boards start out. A month's row holds slot numbers
 * counted from 1, with 0 for an empty cell; cells 0 to 4 take ordinary skills and cell 5 the
 * special. Attack serves as the probe: the fixture defines a skill worth +10, so a changed Attack
 * shows that Recalc ran and what it counted.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "character_fixture.h"

namespace {

constexpr int32_t kAttackUp = 440;  // attack +10

class Board : public CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    SetSkill(kAttackUp, SkillType::Growth, GrowthBits::Attack | 10);
  }
};

std::vector<int32_t> Unlocked(const CPlayerData& m) {
  std::vector<int32_t> cells;
  for (int32_t month = 0; month < CPlayerData::kBoardMonths; ++month) {
    cells.push_back(m.UnlockedCells(month));
  }
  return cells;
}

TEST_F(Board, LevelsUnlockCellsMonthByMonth) {
  std::map<int32_t, int32_t> per_month;
  // Each entry names the month that gains a cell at that level. Level 10 therefore gives 4 + 3 + 2
  // + 1 cells over the first four months, and row 12 never gains one.
  for (int32_t month : LevelMonthTable) ++per_month[month];
  for (int32_t month = 0; month < 12; ++month) EXPECT_EQ(per_month[month], 5) << month;
  EXPECT_EQ(per_month.count(12), 0u);

  struct Case {
    int32_t level;
    std::vector<int32_t> cells;
  } cases[] = {
      {0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {3, {2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {10, {4, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {31, {5, 5, 5, 5, 4, 3, 2, 1, 1, 0, 0, 0, 0}},
      {60, {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 0}},
      {75, {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 0}},  // above 60 counts as 60
      {-4, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    CPlayerData m = Member(kPlain, c.level);
    EXPECT_EQ(Unlocked(m), c.cells) << "level " << c.level;
  }
}

TEST_F(Board, PlaceBoardSkill) {
  SetBoardSkill(kPlain, 0, 2, kAttackUp);
  CPlayerData m = Member(kPlain, 3);  // two cells in row 0, one in row 1
  // The arguments are the month and a slot counted from 0, while the board stores the slot plus
  // one: slot 1 is stored as 2. The result is the cell that was filled, -1 when there is no room
  // or the position is invalid, or -2 when the skill is already placed.
  EXPECT_EQ(m.PlaceBoardSkill(0, 1), 0);
  EXPECT_EQ(m.Attack, 40);  // placing recalculates
  m.Attack = 12345;
  EXPECT_EQ(m.PlaceBoardSkill(0, 1), -2);
  EXPECT_EQ(m.Attack, 12345);  // no Recalc on a refusal
  EXPECT_EQ(m.PlaceBoardSkill(0, 4), 1);
  EXPECT_EQ(m.PlaceBoardSkill(0, 5), -1);  // the row's unlocked cells are full
  EXPECT_EQ(m.PlaceBoardSkill(1, 6), 0);
  EXPECT_EQ(m.PlaceBoardSkill(2, 0), -1);  // nothing unlocked
  EXPECT_EQ(m.PlaceBoardSkill(2, 7), -1);  // nor for the special
  // The special always goes to cell 5, so it needs an unlocked cell in its month but does not use
  // one up; CountPlacedCells leaves it out as well.
  EXPECT_EQ(m.PlaceBoardSkill(1, 7), 5);
  EXPECT_EQ(m.PlaceBoardSkill(1, 7), -2);
  EXPECT_EQ(m.PlaceBoardSkill(13, 0), -1);
  EXPECT_EQ(m.PlaceBoardSkill(0, 8), -1);
  const int32_t row0[] = {2, 5, 0, 0, 0, 0, 0};
  const int32_t row1[] = {7, 0, 0, 0, 0, 8, 0};
  EXPECT_TRUE(std::equal(row0, row0 + 7, m.BirthstoneBoard[0]));
  EXPECT_TRUE(std::equal(row1, row1 + 7, m.BirthstoneBoard[1]));
  EXPECT_EQ(m.CountPlacedCells(0), 2);
  EXPECT_EQ(m.CountPlacedCells(1), 1);
}

TEST_F(Board, OnlyUnlockedCellsAnswerForPlacedSlots) {
  SetBoardSkill(kPlain, 0, 3, kAttackUp);
  SetBoardSkill(kPlain, 5, 8, 401);
  CPlayerData m = Member(kPlain, 1);  // one cell in row 0
  m.BirthstoneBoard[0][1] = 3;        // a locked cell
  m.BirthstoneBoard[5][5] = 8;        // a special in a month with no cell
  m.Recalc();
  EXPECT_EQ(m.Attack, 40);  // Recalc counts it all the same
  // The arguments run the other way round from PlaceBoardSkill: slot first, then month. The skill
  // sits in cell 1, but level 1 unlocks only cell 0, so it does not count as placed.
  EXPECT_FALSE(m.IsBoardSlotPlaced(2, 0));
  EXPECT_FALSE(m.BoardHasSkill(kAttackUp));
  EXPECT_FALSE(m.IsBoardSlotPlaced(7, 5));
  EXPECT_TRUE(m.BoardHasSkill(401));  // a placed special counts whatever the level
  EXPECT_EQ(m.CountPlacedCells(0), 0);  // counting stops at the first empty cell

  m.BirthstoneBoard[0][0] = 3;
  EXPECT_TRUE(m.IsBoardSlotPlaced(2, 0));
  EXPECT_TRUE(m.BoardHasSkill(kAttackUp));
  EXPECT_FALSE(m.BoardHasSkill(-1));  // the blank table entries are not skills
}

TEST_F(Board, ClearingMonthsKeepsTheReturnSpecial) {
  SetBoardSkill(3, 11, 8, 315);
  SetBoardSkill(3, 0, 1, kAttackUp);
  CPlayerData m = Member(3, 60);
  m.BirthstoneBoard[0][0] = 1;
  m.BirthstoneBoard[0][5] = 8;
  m.BirthstoneBoard[11][0] = 4;
  m.BirthstoneBoard[11][5] = 8;
  m.Recalc();
  EXPECT_EQ(m.Attack, 15 + 10);
  // With false only the specials go and ordinary cells stay; with true both are cleared. Skill 315
  // in month 11 survives either way. The calls whose range takes in that month answer true, the
  // other two false.
  EXPECT_TRUE(m.ClearBoardMonths(0, 12, false));
  EXPECT_EQ(m.BirthstoneBoard[0][5], 0);
  EXPECT_EQ(m.BirthstoneBoard[11][5], 8);
  EXPECT_EQ(m.BirthstoneBoard[0][0], 1);
  EXPECT_TRUE(m.ClearBoardMonths(0, 12, true));
  EXPECT_EQ(m.BirthstoneBoard[11][5], 8);
  EXPECT_EQ(m.BirthstoneBoard[11][0], 0);
  EXPECT_EQ(m.BirthstoneBoard[0][0], 0);
  EXPECT_EQ(m.Attack, 15);
  EXPECT_FALSE(m.ClearBoardMonths(0, 10, true));
  // A planted value shows whether Recalc ran. Here it is overwritten, whereas a refused
  // PlaceBoardSkill leaves it standing.
  m.Attack = 1;
  EXPECT_FALSE(m.ClearBoardMonths(5, 4, true));  // an empty range still recalculates
  EXPECT_EQ(m.Attack, 15);
}

TEST_F(Board, InitialBoards) {
  for (int32_t id = 0; id < kCharacterCount; ++id) {
    for (int32_t month = 0; month < CPlayerData::kBoardMonths; ++month) {
      // The table is flat, with 13 months of 7 cells for each character, so a cell is at month * 7
      // + cell: the special of month 2 is at 19.
      EXPECT_EQ(InitialBoardTable[id][month * 7 + 5], 0) << id;  // no special
      EXPECT_EQ(InitialBoardTable[id][month * 7 + 6], 0) << id;
    }
  }
  const int32_t nine_month_two[] = {1, 2, 3, 4, 5, 0, 0};
  EXPECT_TRUE(std::equal(nine_month_two, nine_month_two + 7, &InitialBoardTable[9][2 * 7]));
  EXPECT_EQ(InitialBoardTable[9][10 * 7], 2);
  EXPECT_EQ(InitialBoardTable[9][11 * 7], 0);
  const int32_t four_month_three[] = {5, 7, 0, 0, 0, 0, 0};
  EXPECT_TRUE(std::equal(four_month_three, four_month_three + 7, &InitialBoardTable[4][3 * 7]));
  // These four characters start with all 91 cells empty.
  for (int32_t id : {2, 12, 13, 14}) {
    EXPECT_TRUE(std::all_of(InitialBoardTable[id], InitialBoardTable[id] + 91,
                            [](int32_t v) { return v == 0; }));
  }
}

}  // namespace
