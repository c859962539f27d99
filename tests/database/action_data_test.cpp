/*
 * Checks the action table against literal expectations: ids, names, numeric fields, shared flag
 * bits, categories and the menu that each help request opens. Two helpers turn table contents into
 * vectors, so that a single comparison covers a row's pictures or all the rows with given bits.
 * The recorded menu calls outlive a test, so the fixture clears them on both sides of each one,
 * and the help test clears them again between its cases.
 */
#include "database/action_data.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "ui/menu_service.h"
#include "support/menu_recorder.h"

namespace {

class ActionRecords : public ::testing::Test {
 protected:
  void SetUp() override { ResetMenusForTest(); }
  void TearDown() override { ResetMenusForTest(); }
};

// Collects the pictures up to the first negative entry, or all of the slots if none is negative.
// Zero is a real picture number (row 12 lists 0 and 7), so only a negative value can mark the end.
std::vector<int32_t> Images(const CComSkillData& row) {
  std::vector<int32_t> images;
  for (int32_t image : row.EffectImages) {
    if (image < 0) break;
    images.push_back(image);
  }
  return images;
}

// The actions whose flags have every bit of `mask`.
std::vector<int32_t> RowsWith(uint32_t mask) {
  std::vector<int32_t> rows;
  for (int32_t id = 0; id < ActionId::Count; ++id) {
    // Comparing with the mask itself demands all of its bits: a mere nonzero test would put rows
    // that have Contact alone into the Contact | NoApproach list. Ids are gathered in ascending
    // order, so the expected lists must be ascending too.
    if ((ActionTable[id].ActionFlags & mask) == mask) rows.push_back(id);
  }
  return rows;
}

TEST_F(ActionRecords, IdsEqualTheirIndexAndLaterRowsAreDefault) {
  for (int32_t id = 0; id < ActionId::Count; ++id) EXPECT_EQ(ActionTable[id].Value, id);
  // An unused row has Value 0, the same as row 0, so Value alone does not tell the two apart. The
  // empty picture list also shows that the default slots begin with a negative entry: a zero there
  // would read as picture 0.
  for (int32_t id = ActionId::Count; id < ActionTable.Count; ++id) {
    const CComSkillData& row = ActionTable[id];
    EXPECT_EQ(row.Value, 0);
    EXPECT_STREQ(row.Name, "");
    EXPECT_EQ(row.ActionFlags, 0u);
    EXPECT_EQ(row.AreaType, 0);
    EXPECT_TRUE(Images(row).empty());
  }
}

TEST_F(ActionRecords, NamedRows) {
  struct Case {
    int32_t id;
    std::string_view name;
  } cases[] = {
      {0, "叩く"},          {6, "失敗！"},         {7, "ＳＰが足りない！"}, {8, "水平斬り"},
      {45, "シュート･ザ･ムーン"}, {117, "クロボー"},  {126, "ワイバーン"},   {190, "プラントボム・Ｌ"},
      {204, "夢崩し"},      {228, "サイレントワールド"},
  };
  // The expected name is a string_view, so the characters are compared, not the addresses.
  for (const Case& c : cases) EXPECT_EQ(ActionTable[c.id].Name, c.name) << c.id;
  std::vector<int32_t> empty;
  for (int32_t id = 0; id < ActionId::Count; ++id) {
    if (ActionTable[id].Name[0] == '\0') empty.push_back(id);
  }
  // A row without a name may still be in use: 184 has flags, an area and a picture in RowValues
  // below. The list is complete, so naming one of these rows or blanking another means changing it
  // here.
  EXPECT_EQ(empty, (std::vector<int32_t>{51, 52, 90, 109, 110, 113, 127, 141, 142, 143, 165,
                                         166, 171, 174, 184, 185, 188, 218, 220, 221, 222, 224,
                                         225}));
}

TEST_F(ActionRecords, RowValues) {
  struct Case {
    int32_t id;
    uint32_t flags;
    int32_t level, side, area;
    std::vector<int32_t> images;
  } cases[] = {
      {0, 0x00100001, 0, 1, 4, {1}},
      {12, 0x00100002, 2, 1, 4, {0, 7}},
      {14, 0x00100002, 3, 1, 4, {0}},
      {46, 0x00000010, 3, 1, 4, {26, 34, 43, 63}},
      {69, 0x00002020, 4, 1, 4, {12, 54, 72, 73}},
      {82, 0x00004020, 2, 1, 0, {48, 49}},
      {87, 0x00000020, 2, 1, 32, {}},
      {101, 0x00202040, 2, 0, 0, {}},
      {126, 0x10004040, 3, 1, 0, {}},
      {138, 0x00000080, 0, 0, 32, {55}},
      {184, 0x00D00040, 0, 1, 2, {76}},
      {197, 0x00000040, 0, 1, 32, {6, 21, 54}},
      {216, 0x00000040, 0, 1, 128, {74}},
      {227, 0x00000020, 2, 1, 128, {80}},
      {228, 0x00000020, 3, 1, 128, {}},
  };
  // Flags are compared whole, so one extra or lost bit in a row fails even when its category stays
  // the same.
  for (const Case& c : cases) {
    const CComSkillData& row = ActionTable[c.id];
    EXPECT_EQ(row.ActionFlags, c.flags) << c.id;
    EXPECT_EQ(row.SkillLevel, c.level) << c.id;
    EXPECT_EQ(row.TargetSide, c.side) << c.id;
    EXPECT_EQ(row.AreaType, c.area) << c.id;
    EXPECT_EQ(Images(row), c.images) << c.id;
  }
}

// The rows that share a scheduling or targeting bit, as the game lists them.
TEST_F(ActionRecords, RowsThatShareABit) {
  using ActionFlags::Contact;
  using ActionFlags::NoApproach;
  struct Case {
    uint32_t mask;
    std::vector<int32_t> rows;
  } cases[] = {
      {Contact | NoApproach, {24, 26, 37, 184}},
      {ActionFlags::ReachesWholeSide, {31, 94, 133}},
      {ActionFlags::InvolvesAll, {72, 76, 91}},
      {ActionFlags::AimsAtFallen, {95, 112, 134, 148, 219}},
      {ActionFlags::LastBand, {151, 169, 200, 201, 202, 203}},
      {ActionFlags::BeforeAll, {204}},
      {ActionFlags::PetCall, {117, 118, 119, 120, 121, 122, 123, 124, 125, 126}},
      {ActionFlags::ItemUse | ActionFlags::FixedItem, {188, 189, 190, 191, 192, 193, 205, 217,
                                                       218, 219}},
      {ActionFlags::AfterOrdinary, {24, 184}},
  };
  // Each list must hold every row with the mask, so giving one of these bits to a further action
  // fails here until its id is added.
  for (const Case& c : cases) EXPECT_EQ(RowsWith(c.mask), c.rows) << std::hex << c.mask;
  // 瞬撃 is the only sword skill in the first band.
  std::vector<int32_t> first_band_swords;
  // RowsWith would return the first-band rows of every kind; this half-open range keeps to the ids
  // before the first spear skill.
  for (int32_t id = ActionId::FirstSword; id < ActionId::FirstSpear; ++id) {
    if (ActionTable[id].ActionFlags & ActionFlags::FirstBand) first_band_swords.push_back(id);
  }
  // The level rises with the id, from 0 for action 160 to 4 for 164.
  EXPECT_EQ(first_band_swords, (std::vector<int32_t>{10}));
  // Pet calls cost SkillLevel 0-3; the berserk attacks 160-164 one level each.
  for (int32_t id = 160; id <= 164; ++id) EXPECT_EQ(ActionTable[id].SkillLevel, id - 160);
  // 190 throws item 0xE: 大爆草, ItemId 270.
  EXPECT_EQ((ActionTable[190].ActionFlags & ActionFlags::FixedItemMask) >> 12, 0xEu);
}

TEST_F(ActionRecords, CategoryIsTheHighestCategoryBit) {
  struct Case {
    int32_t id;
    int32_t category;
  } cases[] = {
      {0, 0}, {5, 0}, {1, 1}, {18, 2}, {28, 3}, {38, 4}, {53, 5}, {54, 5},
      {92, 6}, {117, 6}, {128, 0}, {190, 0}, {6, 0},
  };
  // Row 190 is among the ItemUse rows above and still answers 0, so using an item is not a
  // category of its own.
  for (const Case& c : cases) EXPECT_EQ(ActionTable[c.id].GetCategory(), c.category) << c.id;
}

TEST_F(ActionRecords, DefineKeepsAtMostFourImagesUpToTheEndMark) {
  struct Case {
    std::initializer_list<int32_t> images;
    std::vector<int32_t> kept;
  } cases[] = {
      {{-1}, {}},
      {{3, -1, 4}, {3}},
      {{1, 2, 3, 4, 5, -1}, {1, 2, 3, 4}},
      {{9, 8, 7, 6}, {9, 8, 7, 6}},
  };
  for (const Case& c : cases) {
    // A new row for each case keeps the pictures of the previous one from showing through when a
    // shorter list follows.
    CComSkillData row;
    CComSkillData::Define(row, "x", 3, 0x20, 1, 1, 4, c.images);
    EXPECT_EQ(Images(row), c.kept);
    EXPECT_EQ(row.Value, 3);
    EXPECT_EQ(row.SkillLevel, 1);
  }
}

TEST_F(ActionRecords, ShowHelpRouting) {
  struct Case {
    int32_t id;
    int32_t row_value;
    bool opens;
    MenuType type;
  } cases[] = {
      {117, 0, true, MenuType::CallPetHelp},
      {126, 0x1, true, MenuType::CallPetHelp},
      {116, 0, true, MenuType::ComSkillHelp},
      {128, 0x18, true, MenuType::ComSkillHelp},
      {116, 0x4, false, MenuType::ComSkillHelp},
      {117, 0x4, false, MenuType::CallPetHelp},
  };
  // Bit 0x4 of the row value suppresses the help, while 0x1 and 0x18 let it open. The pet calls
  // 117 and 126 get their own menu type, and the action id travels as the menu's parameter. Where
  // nothing opens, the type in the case is not read.
  for (const Case& c : cases) {
    ResetMenusForTest();
    ActionTable[c.id].ShowHelp(c.row_value);
    const auto& calls = OpenMenuCalls();
    if (!c.opens) {
      EXPECT_TRUE(calls.empty()) << c.id;
      continue;
    }
    // This has to be an ASSERT, since the lines below index the first call and would read past an
    // empty list.
    ASSERT_EQ(calls.size(), 1u) << c.id;
    EXPECT_EQ(calls[0].type, c.type) << c.id;
    EXPECT_EQ(calls[0].parent, MenuRoot);
    EXPECT_EQ(calls[0].parameter, c.id);
  }
}

TEST_F(ActionRecords, RowHeightAndName) {
  EXPECT_EQ(ActionTable[0].GetRowHeight(), 22);
  EXPECT_STREQ(ActionTable[8].GetName(), "水平斬り");
}

}  // namespace
