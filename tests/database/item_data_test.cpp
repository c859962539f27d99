/*
 * Checks the item records against fixed expectations: the rows themselves, their lookup by ItemId,
 * the category ranges, and the functions that price, label, use up and explain an item. Ids 0-255
 * are equipment, 256-383 use items and 384-415 seeds, so a table row is the id less the start of
 * its range; 416 stands for no item. The charge tests steer a fake of the game state and read its
 * counts back, and the help tests read a recorded list of opened menus. Both outlive a single
 * test, so they are reset around each test and again inside loops over cases.
 */
#include "database/item_data.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "database/record_sources.h"
#include "support/fake_links.h"
#include "support/menu_recorder.h"
#include "ui/menu_service.h"

namespace {

// Clears the recorded menus and the fake state on both sides of a test: before it, so that
// leftovers from elsewhere cannot change a result, and after it, so that nothing leaks into tests
// that do not use this fixture.
class ItemRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMenusForTest();
    FakeRecordSources().Reset();
  }
  void TearDown() override {
    ResetMenusForTest();
    FakeRecordSources().Reset();
  }
};

// ItemTable answers every ItemId with the record of its range.
TEST_F(ItemRecords, ItemTableMapsEveryIdToTheRecordOfItsRange) {
  for (int32_t id = 0; id < ItemId::Count; ++id) {
    CItemData* item = ItemTable[id];
    ASSERT_NE(item, nullptr) << id;
    if (id < 256) {
      // Addresses are compared, not contents. The default rows look alike, so a lookup that was
      // off by one among ids 208-255 would pass a comparison of fields.
      EXPECT_EQ(item, &EquipmentTable[id]) << id;
    } else if (id < 384) {
      EXPECT_EQ(item, &UseItemTable[id - 256]) << id;
    } else if (id < 416) {
      EXPECT_EQ(item, &SeedTable[id - 384]) << id;
    } else {
      EXPECT_EQ(item, &EmptyItem());
    }
  }
}

TEST_F(ItemRecords, EmptyItemIsNoItem) {
  const CItemData& empty = *ItemTable[416];
  EXPECT_STREQ(empty.Name, "  ．．． ");
  EXPECT_EQ(empty.Value, 416);
  EXPECT_EQ(empty.Price, 2147483647);
  EXPECT_EQ(empty.Flags, 0u);
  EXPECT_EQ(empty.Icon, -1);
  // A fresh entry must name 416 and not 0, because id 0 is a real item, the iron sword.
  EXPECT_EQ(ItemEntry{}.Item, 416);
  EXPECT_EQ(ItemEntry{}.Count, 0);
}

// The built rows carry their own ItemId; the default rows 208-255 and 337-383
// carry id 0 and no name.
TEST_F(ItemRecords, BuiltRowsCarryTheirIdAndDefaultRowsAreEmpty) {
  for (int32_t id = 0; id < 416; ++id) {
    const CItemData& item = *ItemTable[id];
    // Ids 337-383 are use item rows 81-127. Since a default row's Value is 0, the same as the iron
    // sword's, Value cannot lead back from such a record to the id it was looked up by.
    const bool is_default = (id >= 208 && id < 256) || (id >= 337 && id < 384);
    if (is_default) {
      EXPECT_EQ(item.Value, 0) << id;
      EXPECT_STREQ(item.Name, "") << id;
      EXPECT_EQ(item.Price, 0) << id;
      EXPECT_EQ(item.Flags, 0u) << id;
      EXPECT_EQ(item.Icon, 319) << id;
    } else {
      EXPECT_EQ(item.Value, id) << id;
    }
  }
  for (int32_t row = 81; row < 128; ++row) {
    EXPECT_EQ(UseItemTable[row].EffectValue, 0);
    EXPECT_EQ(UseItemTable[row].EffectParam, 0);
    EXPECT_EQ(UseItemTable[row].FullCount, 0);
  }
  for (int32_t id = 208; id < 256; ++id) {
    EXPECT_EQ(EquipmentTable[id].GrantedCount, 0);
    EXPECT_FALSE(IsEquipmentRowAuthored(id));
  }
}

// The kind of every equipment row follows its ItemId range.
TEST_F(ItemRecords, EquipmentFlagsFollowTheRanges) {
  struct Case {
    int32_t first, end;
    uint32_t flags;
  } cases[] = {
      {0, 18, 0x11000002},    {18, 36, 0x11000004},   {36, 54, 0x11000008},
      {54, 72, 0x11000010},   {72, 90, 0x11000000},   {90, 91, 0x1100000E},
      {91, 92, 0x11000080},   {92, 93, 0x11000000},   {93, 94, 0x1100001E},
      {94, 122, 0x12000000},  {122, 138, 0x14000002}, {138, 154, 0x14000004},
      {154, 170, 0x14000008}, {170, 186, 0x14000010}, {186, 208, 0x14000020},
  };
  // Counts the rows visited, so that a case removed from the list, which the loop alone would not
  // notice, leaves the total short of 208.
  int32_t rows = 0;
  for (const Case& c : cases) {
    for (int32_t id = c.first; id < c.end; ++id, ++rows) {
      EXPECT_EQ(EquipmentTable[id].Flags, c.flags) << id;
    }
  }
  EXPECT_EQ(rows, 208);
}

TEST_F(ItemRecords, EquipmentNamesAndFillers) {
  struct Case {
    int32_t id;
    std::string_view name;
  } cases[] = {
      {0, "鉄の剣"},           {17, "アンジャベル"},     {18, "鉄の槍"},
      {53, "ゴールデンアックス"}, {71, "ディザスター"},     {89, "破壊神の棒"},
      {93, "うたかたの夢"},     {121, "元気っ子の短パン"}, {137, "ガーディアンシールド"},
      {153, "鉄の王冠"},        {169, "光輝きし彼の手"},   {185, "クイッククロック"},
      {204, "避死のお守り"},    {125, ""},               {176, ""},
      {205, ""},               {206, ""},               {207, ""},
  };
  // The expected side is a string_view, which makes this a comparison of text; two plain char
  // pointers would be compared by address.
  for (const Case& c : cases) EXPECT_EQ(EquipmentTable[c.id].Name, c.name) << c.id;
  // The unnamed fillers show the blank icon cell.
  for (int32_t id : {125, 176, 205, 206, 207}) EXPECT_EQ(EquipmentTable[id].Icon, 319) << id;
}

// The prices the game states outside its full rows: three rows cost -1 and
// two cost nothing.
TEST_F(ItemRecords, EquipmentWithNegativeAndZeroPrices) {
  std::vector<int32_t> negative, zero_in_full_rows;
  for (int32_t id = 0; id < 208; ++id) {
    if (EquipmentTable[id].Price < 0) negative.push_back(id);
    // A price of 0 is collected just from the rows given in full, while a negative one is
    // collected from all 208. That is why 177 and 180, which are not given in full, still appear
    // in the negative list.
    if (EquipmentTable[id].Price == 0 && IsEquipmentRowAuthored(id)) {
      zero_in_full_rows.push_back(id);
    }
  }
  EXPECT_EQ(negative, (std::vector<int32_t>{156, 177, 180}));
  EXPECT_EQ(zero_in_full_rows, (std::vector<int32_t>{92, 93}));
  for (int32_t id = 0; id < 208; ++id) {
    const int32_t price = EquipmentTable[id].Price;
    if (IsEquipmentRowAuthored(id) && price > 0) {
      EXPECT_GE(price, 60) << id;
      EXPECT_LE(price, 100000) << id;
    }
  }
}

// A few rows given in full, every field, and the set of rows that are.
TEST_F(ItemRecords, EquipmentRowsGivenInFull) {
  struct Case {
    int32_t id;
    int32_t icon, price, lp, at, df, ma, md, spd;
    std::vector<int32_t> skills;
  } cases[] = {
      {0, 0, 300, 0, 25, 0, 0, 0, 2, {}},
      {8, 8, 6200, 0, 95, -20, 0, -20, 4, {256, 228, 229, 230}},
      {16, 15, 28000, 0, 250, 0, 40, 0, 0, {136, 137, 138, 139, 256, 257, 258, 259}},
      {53, 50, 100000, 0, 450, 20, 20, 20, -200, {}},
      {92, 93, 0, 0, 0, 0, 0, 0, 0, {182, 183, 186, 187}},
      {93, 92, 0, 0, 500, 0, 500, 0, 50, {245, 247, 249, 377, 268, 304, 392, 309}},
      {97, 97, 19998, -9999, 0, 0, 0, 0, 0, {}},
      {118, 118, 24000, 2500, 0, 50, -999, 0, -999, {307}},
      {156, 150, -1, 0, 22, 0, 0, 0, 0, {296}},
      {185, 204, 60, -1000, 0, 0, 0, 0, 250, {}},
      {205, 319, 100, 0, 0, 0, 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    const CEquipmentData& row = EquipmentTable[c.id];
    // The icon is a field of its own and need not equal the id: row 53 shows icon 50, and rows 92
    // and 93 show each other's number.
    EXPECT_EQ(row.Icon, c.icon) << c.id;
    EXPECT_EQ(row.Price, c.price) << c.id;
    EXPECT_EQ(row.BonusLP, c.lp) << c.id;
    EXPECT_EQ(row.BonusAttack, c.at) << c.id;
    EXPECT_EQ(row.BonusDefence, c.df) << c.id;
    EXPECT_EQ(row.BonusMagicAttack, c.ma) << c.id;
    EXPECT_EQ(row.BonusMagicDefence, c.md) << c.id;
    EXPECT_EQ(row.BonusSpeed, c.spd) << c.id;
    EXPECT_EQ(std::vector<int32_t>(row.GrantedSkills, row.GrantedSkills + row.GrantedCount),
              c.skills)
        << c.id;
  }
  std::vector<int32_t> authored;
  // The scan runs to 255, past the last named row, so it also proves that no default row reports
  // itself as given in full. Despite its name, IsEquipmentRowAuthored is true for exactly these 21
  // rows and false for the ones whose values are filled in separately.
  for (int32_t id = 0; id < 256; ++id) {
    if (IsEquipmentRowAuthored(id)) authored.push_back(id);
  }
  EXPECT_EQ(authored, (std::vector<int32_t>{0, 8, 9, 16, 29, 33, 53, 71, 72, 90, 91, 92, 93, 94,
                                            97, 118, 125, 156, 185, 186, 205}));
}

TEST_F(ItemRecords, EquipmentDefineStopsAtTheEndMarkAndAtEightSkills) {
  // Case must stay an aggregate. Only then do the arrays behind these lists live as long as cases
  // does; with a constructor taking the list, they would be gone before the loop reads them.
  struct Case {
    std::initializer_list<int32_t> skills;
    std::vector<int32_t> kept;
  } cases[] = {
      {{-1}, {}},
      {{}, {}},
      {{5, -1, 7}, {5}},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, -1}, {1, 2, 3, 4, 5, 6, 7, 8}},
      {{1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
  };
  for (const Case& c : cases) {
    CEquipmentData row;
    CEquipmentData::Define(row, 0x11000002, "x", 3, 3, 100, 1, 2, 3, 4, 5, 6, c.skills);
    EXPECT_EQ(std::vector<int32_t>(row.GrantedSkills, row.GrantedSkills + row.GrantedCount),
              c.kept);
  }
  // Flags passed without the equipment bit still read as equipment.
  CEquipmentData row;
  CEquipmentData::Define(row, 0x04000008, "x", 154, 154, 10, 0, 0, 0, 0, 0, 0, {-1});
  // Define adds the equipment bit itself: 0x04000008 | 0x10000000 = 0x14000008. The label then
  // follows from the accessory bit 0x04000000 and the glove bit 0x8.
  EXPECT_EQ(row.Flags, 0x14000008u);
  EXPECT_STREQ(GetItemKindLabel(row), "装飾品 - 手袋");
}

TEST_F(ItemRecords, UseItemRows) {
  struct Case {
    int32_t id;
    std::string_view name;
    int32_t price;
    uint32_t flags;
    int32_t icon, value, param, full;
  } cases[] = {
      {256, "薬草", 10, 0x2F000001, 256, 30, 0, 3},
      {265, "緑のスキル草", 120, 0x2F000002, 259, 8, 1, 1},
      {270, "大爆草", 450, 0x27000004, 272, 1000, 0, 2},
      {272, "", 10, 0x2F000001, 319, 10, 0, 0},
      {280, "", 10, 0x2700000E, 277, 3, 0, 1},
      {284, "メモリーフ", 100, 0x29000020, 267, 0, 0, 5},
      {285, "", 50, 0x29000021, 266, 0, 0, 5},
      {287, "", 10, 0x2F000001, 319, 10, 0, 0},
      {288, "ガーネット", 300, 0x28A00064, 288, 0, 0, 10},
      {299, "ラピスラズリ", 10000, 0x28A00064, 299, 11, 0, 10},
      {300, "へんな石ころ", 10, 0x28A00064, 300, 12, 0, 10},
      {301, "★ガーネット", 2000, 0x28A00064, 288, 0, 1, 10},
      {312, "★ラピスラズリ", 1000000, 0x28A00064, 299, 11, 1, 10},
      {315, "水のカギ", 1000, 0x20800065, 303, 2, 0, 10},
      {319, "赤のカギ", 1000, 0x20800065, 311, 0, 0, 10},
      {320, "", 1000, 0x20800065, 312, 0, 0, 10},
      {321, "500 M", 500, 0x20000200, 307, 0, 0, 0},
      {324, "30000 M", 30000, 0x20000200, 310, 0, 0, 0},
      {330, "くり", 10, 0x20000100, 282, 10, 0, 1},
      {331, "裏庭のカギ", 1000, 0x20400000, 283, 10, 0, 1},
      {335, "カメのレリーフ", 0, 0x20400000, 316, 10, 0, 1},
      {336, "夢のかけら", 0, 0x20400000, 317, 0, 0, 1},
  };
  for (const Case& c : cases) {
    const CUseItemData& row = UseItemTable[c.id - 256];
    EXPECT_EQ(row.Name, c.name) << c.id;
    EXPECT_EQ(row.Price, c.price) << c.id;
    EXPECT_EQ(row.Flags, c.flags) << c.id;
    EXPECT_EQ(row.Icon, c.icon) << c.id;
    EXPECT_EQ(row.EffectValue, c.value) << c.id;
    EXPECT_EQ(row.EffectParam, c.param) << c.id;
    EXPECT_EQ(row.FullCount, c.full) << c.id;
  }
  // A ★ birthstone is its month's stone with the star, the same month and icon.
  for (int32_t month = 0; month < 12; ++month) {
    // Stones start at id 288 and starred stones at 301, so month 0 pairs row 32 with row 45 and
    // month 11 pairs row 43 with row 56. EffectValue holds the month counted from 0.
    const CUseItemData& stone = UseItemTable[288 - 256 + month];
    const CUseItemData& star = UseItemTable[301 - 256 + month];
    EXPECT_EQ(std::string_view(star.Name), "★" + std::string(stone.Name));
    EXPECT_EQ(stone.EffectValue, month);
    EXPECT_EQ(star.EffectValue, month);
    EXPECT_EQ(star.Icon, stone.Icon);
  }
}

// Which rows carry a kind bit: charges exactly on the produce, a quantity on
// the birthstones and keys, and so on.
TEST_F(ItemRecords, UseItemKindBitsByRange) {
  struct Case {
    uint32_t bit;
    int32_t first, end;
  } cases[] = {
      {ItemFlags::Charges, 256, 288},   {ItemFlags::Stackable, 288, 321},
      {ItemFlags::MoneyBag, 321, 325},  {ItemFlags::Fruit, 325, 331},
      {ItemFlags::KeyItem, 331, 337},   {ItemFlags::Gem, 288, 313},
  };
  for (const Case& c : cases) {
    // Each bit is checked over the whole use item range, so it must also be absent outside its own
    // span. Spans may overlap: the birthstones 288-312 carry both Gem and Stackable.
    for (int32_t id = 256; id < 384; ++id) {
      const bool in_range = id >= c.first && id < c.end;
      EXPECT_EQ((ItemTable[id]->Flags & c.bit) != 0, in_range) << std::hex << c.bit << " " << std::dec << id;
    }
  }
  for (int32_t id = 256; id < 337; ++id) {
    // Stops before 337, because the default rows from there on have no flags and so no kind.
    EXPECT_EQ(ItemTable[id]->Flags & ItemFlags::KindMask, ItemFlags::UseItem) << id;
  }
}

TEST_F(ItemRecords, SeedsAreAllAlike) {
  for (int32_t j = 0; j < 32; ++j) {
    const CSeedData& seed = SeedTable[j];
    EXPECT_STREQ(seed.Name, "植物のタネ");
    EXPECT_EQ(seed.Value, 384 + j);
    EXPECT_EQ(seed.Price, 0);
    EXPECT_EQ(seed.Flags, 0x40200000u);
    EXPECT_EQ(seed.Icon, 287);
  }
}

// The weapon-to-talisman categories cover the equipment without gaps, the
// last two the use items and seeds; each category's items match its kind.
TEST_F(ItemRecords, CategoriesCoverTheNumberSpace) {
  EXPECT_STREQ(ItemCategoryTable[0].Name, "すべて");
  EXPECT_EQ(ItemCategoryTable[0].FirstItem, 0);
  EXPECT_EQ(ItemCategoryTable[0].EndItem, 416);
  // Walks the categories in order: each must begin where the one before ended, which rules out
  // gaps and overlaps alike. Category 0 is left out because it spans everything. With category 12
  // ending at 313, category 13 must run from 313 to 416 and so takes in keys, fruit, money and
  // seeds.
  int32_t next = 0;
  for (int32_t i = 1; i < ItemCategoryTable.Count; ++i) {
    const CItemCategoryData& category = ItemCategoryTable[i];
    EXPECT_EQ(category.Value, i);
    EXPECT_EQ(category.FirstItem, next) << i;
    next = category.EndItem;
  }
  EXPECT_EQ(next, 416);
  EXPECT_STREQ(ItemCategoryTable[5].Name, "武器 - 杖・その他");
  EXPECT_STREQ(ItemCategoryTable[11].Name, "装飾品 - 護符");
  EXPECT_STREQ(ItemCategoryTable[12].Name, "誕生石");
  EXPECT_STREQ(ItemCategoryTable[13].Name, "カギ・その他");
  EXPECT_EQ(ItemCategoryTable[12].EndItem, 313);
  EXPECT_EQ(ItemCategoryTable[0].GetRowHeight(), 22);
}

TEST_F(ItemRecords, SellPrice) {
  struct Case {
    int32_t price;
    int32_t id;
    int32_t sell;
  } cases[] = {
      {10, 256, 0},      {10, 287, 0},       {80, 125, 40},   {-1, 156, 0},
      {299, 200, 149},   {10000, 299, 5000}, {0, 92, 0},
      {2147483647, 416, 1073741823},
  };
  for (const Case& c : cases) {
    // The items are built without flags, so the result can rest on price and id alone. Half the
    // price is rounded down, 299 to 149, a price of -1 sells for 0, and the largest price is
    // halved without overflow.
    CItemData item("x", c.id, c.price, 0, 0);
    EXPECT_EQ(item.GetSellPrice(), c.sell) << c.id;
  }
  EXPECT_EQ(ItemTable[125]->GetSellPrice(), 40);
  EXPECT_EQ(ItemTable[156]->GetSellPrice(), 0);
  EXPECT_EQ(ItemTable[256]->GetSellPrice(), 0);
  EXPECT_EQ(ItemTable[416]->GetSellPrice(), 1073741823);
}

TEST_F(ItemRecords, KindLabels) {
  struct Case {
    int32_t id;
    std::string_view label;
  } cases[] = {
      {0, "武器(剣)"},
      {18, "武器(槍)"},
      {36, "武器(斧)"},
      {54, "武器(弓)"},
      {72, "武器(その他)"},
      {90, "武器(剣)(槍)(斧)"},
      {91, "武器(光学兵器)"},
      {93, "武器(剣)(槍)(斧)(弓)"},
      {94, "防具"},
      {122, "装飾品 - 盾"},
      {138, "装飾品 - 帽子"},
      {154, "装飾品 - 手袋"},
      {170, "装飾品 - 靴"},
      {186, "装飾品 - 護符"},
      {208, " "},
      {256, "道具"},
      {336, "道具"},
      {337, " "},
      {384, "種"},
      {416, " "},
  };
  for (const Case& c : cases) EXPECT_EQ(GetItemKindLabel(*ItemTable[c.id]), c.label) << c.id;
  // Several kind bits are listed in order, the optical weapon last; an
  // accessory of no known kind reads as other.
  CItemData both("x", 1, 0, 0x11000092, 0);
  EXPECT_STREQ(GetItemKindLabel(both), "武器(剣)(弓)(光学兵器)");
  CItemData odd("x", 1, 0, 0x14000040, 0);
  EXPECT_STREQ(GetItemKindLabel(odd), "装飾品 - その他");
}

TEST_F(ItemRecords, KindLabelLivesInOneBufferThatTheNextCallOverwrites) {
  // The pointer is good only until the next call: the text read through first changes from the
  // sword's label to the armour's. Code that needs two labels at once must copy the first.
  const char* first = GetItemKindLabel(*ItemTable[0]);
  const char* second = GetItemKindLabel(*ItemTable[94]);
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first, "防具");
}

TEST_F(ItemRecords, ConsumeItemCharge) {
  RecordSourcesFake& state = FakeRecordSources();
  // The result says whether charges remain after the use, so going from 1 to 0 already returns
  // false. A count of 0 stays 0 and does not turn negative. With remove_spent set, an entry that
  // reaches or starts at 0 becomes the empty entry {416, 0} and its produce is counted as spent
  // once; without it the entry keeps its item and nothing is counted.
  struct Case {
    bool remove_spent;
    ItemEntry before;
    bool result;
    ItemEntry after;
    int32_t spent;  // the spent count of the entry's produce afterwards
  } cases[] = {
      {false, {256, 3}, true, {256, 2}, 0},
      {false, {256, 2}, true, {256, 1}, 0},
      {false, {256, 1}, false, {256, 0}, 0},
      {false, {257, 0}, false, {257, 0}, 0},
      {true, {258, 2}, true, {258, 1}, 0},
      {true, {258, 1}, false, {416, 0}, 1},
      {true, {287, 0}, false, {416, 0}, 1},
  };
  for (const Case& c : cases) {
    state.Reset();
    state.RemoveSpent = c.remove_spent;
    // Taken from the case before the call, since the call may change the entry's item to 416. The
    // spent counts are indexed from the first produce id, so 287 is slot 31.
    const int32_t produce = c.before.Item - 256;
    ItemEntry entry = c.before;
    EXPECT_EQ(ConsumeItemCharge(entry), c.result) << c.before.Item << " " << c.before.Count;
    EXPECT_EQ(entry.Item, c.after.Item);
    EXPECT_EQ(entry.Count, c.after.Count);
    EXPECT_EQ(state.SpentProduce[produce], c.spent);
  }
}

// An entry that is not produce counts nothing outside the spent counts.
TEST_F(ItemRecords, ConsumeItemChargeOfAStrayEntryCountsNothing) {
  RecordSourcesFake& state = FakeRecordSources();
  state.RemoveSpent = true;
  // Item 300 would give slot 300 - 256 = 44, beyond the 32 produce ids 256-287. The entry must
  // still be emptied, but no slot may be touched.
  ItemEntry entry{300, 1};
  EXPECT_FALSE(ConsumeItemCharge(entry));
  EXPECT_EQ(entry.Item, 416);
  for (int32_t n : state.SpentProduce) EXPECT_EQ(n, 0);
}

TEST_F(ItemRecords, ShowHelpOpensTheHelpOfTheKind) {
  struct Case {
    int32_t id;
    MenuType type;
  } cases[] = {
      {0, MenuType::EquipmentHelp},  {208, MenuType::EquipmentHelp},
      {256, MenuType::ItemHelp},     {300, MenuType::ItemHelp},
      {384, MenuType::ItemHelp},
  };
  for (const Case& c : cases) {
    ResetMenusForTest();
    ItemTable[c.id]->ShowHelp(0x7FF);
    const auto& calls = OpenMenuCalls();
    // An assertion, because the lines below read calls[0] and must not run on an empty list.
    ASSERT_EQ(calls.size(), 1u) << c.id;
    EXPECT_EQ(calls[0].type, c.type) << c.id;
    EXPECT_EQ(calls[0].parent, MenuRoot);
    // A default equipment row opens the help of its own id field, 0.
    EXPECT_EQ(calls[0].parameter, ItemTable[c.id]->Value) << c.id;
  }
  ResetMenusForTest();
  // The empty item shares the ShowHelp call but opens no menu, so a caller may use it on an empty
  // slot without checking first.
  ItemTable[416]->ShowHelp(0);
  EXPECT_TRUE(OpenMenuCalls().empty());
}

TEST_F(ItemRecords, RowHeights) {
  // One row of each kind, and the empty item, must answer 26, so lists that mix kinds keep even
  // rows. Categories differ, with 22.
  EXPECT_EQ(ItemTable[0]->GetRowHeight(), 26);
  EXPECT_EQ(ItemTable[256]->GetRowHeight(), 26);
  EXPECT_EQ(ItemTable[384]->GetRowHeight(), 26);
  EXPECT_EQ(ItemTable[416]->GetRowHeight(), 26);
  EXPECT_STREQ(ItemTable[256]->GetName(), "薬草");
}

}  // namespace
