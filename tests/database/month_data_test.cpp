// The chapters: the rows the game gives, the enemy level by difficulty, the
// list row and its help, and the numbers its lists refer to.

#include <gtest/gtest.h>

#include <vector>

#include "database/enemy_type.h"
#include "database/game_state_link.h"
#include "database/month_data.h"
#include "database/treasure_box.h"
#include "row_draw_fixture.h"
#include "support/fake_links.h"
#include "support/menu_recorder.h"
#include "ui/menu_service.h"
#include "ui/window_sources.h"

namespace {

// Turns a pointer and a count into a vector so that whole lists can be compared. A null pointer is
// fine with count 0.
std::vector<int32_t> List(const int32_t* list, int32_t count) {
  return std::vector<int32_t>(list, list + count);
}

// The game state and the menu calls are shared between tests, so both are cleared on each side of
// a test.
class Chapters : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeGameStateLink().Reset();
    ResetMenusForTest();
  }
  void TearDown() override {
    FakeGameStateLink().Reset();
    ResetMenusForTest();
  }
};

TEST_F(Chapters, EnemyLevelByDifficulty) {
  struct Case {
    int32_t row, difficulty, level;
  } cases[] = {
      {0, 0, 2}, {0, 1, 6}, {0, 2, 60}, {0, -1, 60}, {6, 0, 0}, {6, 1, 28}, {16, 0, 46}, {17, 1, 60},
  };
  // Difficulties 0 and 1 pick the row's own levels; the other values tried, 2 and -1, give 60. Row
  // 0 therefore goes 2, 6, 60. The 0 of row 6 is its stored normal level, not an error value.
  for (const Case& c : cases) {
    FakeGameStateLink().DifficultyValue = c.difficulty;
    EXPECT_EQ(DestinationTable[c.row].GetEnemyLevel(), c.level) << c.row << " " << c.difficulty;
  }
}

TEST_F(Chapters, RowsAsTheGameGivesThem) {
  CMonthData& first = DestinationTable[0];
  EXPECT_STREQ(first.GetName(), "小さな村の新年祭");
  EXPECT_STREQ(first.TitleCard, "小さな村の　　\n新年祭");
  EXPECT_EQ(first.Value, 0);
  EXPECT_EQ(first.Month, 1);
  EXPECT_EQ(first.StartMap, 2);
  EXPECT_EQ(first.StartX, 4);
  EXPECT_EQ(first.StartY, 5);
  EXPECT_EQ(first.StartZ, 3);
  EXPECT_EQ(List(first.Boxes, first.BoxCount),
            (std::vector<int32_t>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 71, 183, 184}));
  EXPECT_EQ(List(first.EnemyTypes, first.EnemyTypeCount), (std::vector<int32_t>{0, 1, 2, 10}));
  EXPECT_STREQ(DestinationTable[13].TitleCard, "　\n\n\n大聖堂にて...");
  EXPECT_EQ(List(DestinationTable[13].ChapterParty, 4), (std::vector<int32_t>{0, -2, -2, -2}));
  // Row 7 fixes characters 0 and 1 and bars them too; row 15 bars them while
  // slot 0 holds character 11.
  EXPECT_EQ(List(DestinationTable[7].ChapterParty, 4), (std::vector<int32_t>{0, 1, -1, -1}));
  EXPECT_EQ(List(DestinationTable[7].Barred, 4), (std::vector<int32_t>{0, 1, -1, -1}));
  EXPECT_EQ(List(DestinationTable[15].ChapterParty, 4), (std::vector<int32_t>{11, -2, -1, -1}));
  EXPECT_EQ(List(DestinationTable[15].Barred, 4), (std::vector<int32_t>{0, 1, -1, -1}));
  EXPECT_EQ(List(DestinationTable[8].Barred, 4), (std::vector<int32_t>{1, 3, 4, 8}));
  EXPECT_EQ(DestinationTable[4].BoxCount, 25);
  EXPECT_EQ(DestinationTable[17].BoxCount, 42);
  EXPECT_EQ(DestinationTable[17].EnemyTypeCount, 51);
  EXPECT_EQ(DestinationTable[16].StartY, 19);
  EXPECT_EQ(DestinationTable[12].StartMap, 678);
}

// Rows 6, 9 and 17 serve only Hard games; row 18 repeats row 0 for Hard with
// four more boxes.
TEST_F(Chapters, HardOnlyRowsAndTheRepeatOfTheFirst) {
  // The comparison works both ways: a normal level of 0 must stand in these three rows and in no
  // other.
  for (int32_t row = 0; row < kDestinations; ++row) {
    const bool hard_only = row == 6 || row == 9 || row == 17;
    EXPECT_EQ(DestinationTable[row].EnemyLevelNormal == 0, hard_only) << row;
  }
  CMonthData &first = DestinationTable[0], &again = DestinationTable[18];
  EXPECT_STREQ(again.GetName(), first.GetName());
  EXPECT_STREQ(again.TitleCard, first.TitleCard);
  EXPECT_EQ(again.Value, 18);
  // The expected list is built from row 0, so a change to its boxes must be made in row 18 too,
  // with the four extra ones kept at the end.
  std::vector<int32_t> boxes = List(first.Boxes, first.BoxCount);
  boxes.insert(boxes.end(), {362, 363, 364, 365});
  EXPECT_EQ(List(again.Boxes, again.BoxCount), boxes);
  EXPECT_EQ(List(again.EnemyTypes, again.EnemyTypeCount),
            List(first.EnemyTypes, first.EnemyTypeCount));
}

// Every box and enemy type a chapter names is a defined row with a name.
TEST_F(Chapters, ListsNameDefinedRows) {
  for (const CMonthData& chapter : DestinationTable) {
    for (int32_t box : List(chapter.Boxes, chapter.BoxCount)) {
      EXPECT_TRUE(box >= 0 && box < kDefinedTreasureBoxes) << chapter.Value << " box " << box;
    }
    for (int32_t type : List(chapter.EnemyTypes, chapter.EnemyTypeCount)) {
      // This has to be an ASSERT, since the next line indexes EnemyTypeTable with the number. A
      // box number is not used as an index here.
      ASSERT_TRUE(type >= 0 && type < kDefinedEnemyTypes) << chapter.Value;
      EXPECT_STRNE(EnemyTypeTable[type].Name, "") << chapter.Value << " type " << type;
    }
  }
}

TEST_F(Chapters, DefineReadsBothListsUpToTheirEnds) {
  CMonthData row;
  // One braced list carries both parts, each closed by -1: 7 and 8 are boxes, 9 is an enemy type.
  row.Define("n", "t", 3, 4, 5, 6, 7, 8, 9, 10, 0, 1, -1, -2, 1, -1, -1, -1, {7, 8, -1, 9, -1});
  EXPECT_EQ(List(row.Boxes, row.BoxCount), (std::vector<int32_t>{7, 8}));
  EXPECT_EQ(List(row.EnemyTypes, row.EnemyTypeCount), (std::vector<int32_t>{9}));
  // Defining the row again replaces the earlier lists; two end marks in a row leave both empty.
  row.Define("n", "t", 3, 4, 5, 6, 7, 8, 9, 10, 0, 1, -1, -2, 1, -1, -1, -1, {-1, -1});
  EXPECT_EQ(row.BoxCount, 0);
  EXPECT_EQ(row.Boxes, nullptr);
  EXPECT_EQ(row.EnemyTypeCount, 0);
}

TEST_F(Chapters, HelpOpensTheDungeonInformationForAKnownMonth) {
  CMonthData& row7 = DestinationTable[7];  // month 6
  // The argument is a set of month bits. Month 6 is bit 6, 0x40, while 0x20 stands for month 5 and
  // opens nothing. The extra high bit in 0x10000040 does no harm.
  row7.ShowHelp(0x20);
  EXPECT_TRUE(OpenMenuCalls().empty());
  row7.ShowHelp(0x40);
  row7.ShowHelp(0x10000040);
  ASSERT_EQ(OpenMenuCalls().size(), 2u);
  for (const OpenMenuCall& call : OpenMenuCalls()) {
    EXPECT_EQ(call.type, MenuType::DInfoMenu);
    EXPECT_EQ(call.parent, MenuRoot);
    // The menu receives the row number 7, not the month 6.
    EXPECT_EQ(call.parameter, 7);
  }
  // The month bit must lie in the low 16 bits.
  DestinationTable[16].ShowHelp(0x10000000);
  EXPECT_EQ(OpenMenuCalls().size(), 2u);
}

TEST_F(Chapters, RowsOutsideTheTableAreNone) {
  // The table has nineteen rows, 0 to 18; the numbers next to either end give null.
  EXPECT_EQ(GetDestination(-1), nullptr);
  EXPECT_EQ(GetDestination(19), nullptr);
  EXPECT_EQ(GetDestination(18), &DestinationTable[18]);
}

// Compares what a row draws with the draws a test lists. The base fixture is set up first and torn
// down last.
class ChapterRow : public RowDrawFixture {
 protected:
  void SetUp() override {
    RowDrawFixture::SetUp();
    FakeGameStateLink().Reset();
  }
  void TearDown() override {
    FakeGameStateLink().Reset();
    RowDrawFixture::TearDown();
  }
  void MonthAndName() {
    Text("4月", 0, 20, 16, 0);
    Text("宝探しに行こう", 5, 70, 16, 0);
  }
  void Icon() {
    DrawWindowSpriteClipped(&window, FakeWindowSources().SystemSheet(), 0, 96, 112, 32, 32, 240,
                            10, 0xFFFFFFFF);
    Text("/", 0, 310, 18, 0);
  }
};

TEST_F(ChapterRow, ShowsTheOpenedBoxesOfAKnownMonth) {
  CMonthData& row4 = DestinationTable[4];  // month 4, 25 boxes: 0, 1, 24, ...
  FakeGameStateLink().Box[0] = 1;
  FakeGameStateLink().Box[1] = 1;
  FakeGameStateLink().Box[2] = 1;  // not one of the chapter's
  // 0x10 is bit 4, the row's own month, so the numbers are shown. Boxes 0 and 1 belong to the
  // chapter and box 2 does not, which gives 2 of 25, not 3.
  ExpectDraws(row4, 0x10, [&] {
    MonthAndName();
    Icon();
    Text("2", 0, 290, 18, 0xFF000000);
    Text("25", 0, 320, 18, 0);
  });
  // Once every listed box is open, the count equals BoxCount and its colour changes.
  for (int32_t i = 0; i < row4.BoxCount; ++i) FakeGameStateLink().Box[row4.Boxes[i]] = 1;
  ExpectDraws(row4, 0x10, [&] {
    MonthAndName();
    Icon();
    Text("25", 0, 290, 18, 0xFFFF0000);
    Text("25", 0, 320, 18, 0);
  });
  // 0x8 sets a month bit, but not that of month 4, so both numbers become question marks although
  // all the boxes are open by now.
  ExpectDraws(row4, 0x8, [&] {
    MonthAndName();
    Icon();
    Text("??", 0, 290, 18, 0);
    Text("??", 0, 320, 18, 0);
  });
  // Without a flag the icon and the numbers are left out. 0x10000 gives the same result, as it
  // lies above the low 16 bits.
  ExpectDraws(row4, 0, [&] { MonthAndName(); });
  ExpectDraws(row4, 0x10000, [&] { MonthAndName(); });
}

}  // namespace
