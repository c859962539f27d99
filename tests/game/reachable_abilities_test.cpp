// Every ability and skill the game's code tests for by its number must be
// granted by a row a player can reach: a birthstone board slot of a playable
// character (month rows 0-11), or a piece of equipment that a shop sells, a
// treasure box holds or a character starts with. Otherwise the feature
// behind it can never appear.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "database/character_data.h"
#include "database/item_data.h"
#include "database/treasure_box.h"
#include "game/shop_stock.h"

namespace {

struct Checked {
  int32_t id;
  const char* what;
};

const Checked kChecked[] = {
    {253, "attack plus magic attack"},
    {254, "defence plus half the magic defence"},
    {274, "the zoomed-out field view"},
    {275, "slower field enemies"},
    {276, "high jump"},
    {277, "super dash"},
    {281, "glide"},
    {284, "hidden from searching enemies"},
    {285, "passing enemies"},
    {286, "halved trap damage"},
    {287, "no knock-back from traps"},
    {288, "throwing stones"},
    {289, "dual wielding"},
    {296, "pushing blocks"},
    {297, "pushing blocks +2"},
    {302, "cutting trees"},
    {303, "attack fixed to the weapon's"},
    {309, "all-round"},
    {310, "magic lean"},
    {311, "power lean"},
    {315, "the village's reset row"},
    {317, "business +1"},
    {318, "business +2"},
    {319, "spring knowledge: box counts and dungeon information"},
    {320, "quick growth"},
    {321, "seven-piece boost, piece 1"},
    {322, "seven-piece boost, piece 2"},
    {323, "seven-piece boost, piece 3"},
    {324, "seven-piece boost, piece 4"},
    {325, "seven-piece boost, piece 5"},
    {326, "seven-piece boost, piece 6"},
    {327, "seven-piece boost, piece 7"},
    {328, "magic attack fixed to the weapon's"},
    {338, "summer knowledge"},
    {339, "autumn knowledge"},
    {340, "winter knowledge"},
    {341, "walking on water"},
    {355, "the bypath and the chapter shortcut"},
    {369, "heavy armour"},
    {392, "no SP cost"},
    {423, "golden power"},
};

std::set<int32_t> ReachableEquipment() {
  std::set<int32_t> items;
  for (int32_t list = 0; list < ShopStockTableRows::kListCount; ++list) {
    for (int32_t month = 1; month <= ShopStockTableRows::kMonthRows; ++month) {
      const int32_t* row = ShopStockTable.Row(list, month);
      for (int32_t k = 0; k < ShopStockTable.RowLength(list, month); ++k) items.insert(row[k]);
    }
  }
  for (int32_t box = 0; box < kTreasureBoxes; ++box) {
    const TreasureBoxData& row = TreasureBoxTable[box];
    for (int32_t k = 0; k < row.ItemCount; ++k) items.insert(row.Items[k]);
  }
  for (const auto& list : StartingEquipmentTable) {
    for (int32_t item : list) {
      if (item < 0) break;
      items.insert(item);
    }
  }
  std::set<int32_t> equipment;
  for (int32_t item : items) {
    if (item >= 0 && item < 256) equipment.insert(item);
  }
  return equipment;
}

TEST(ReachableAbilities, EveryCheckedAbilityIsGrantedSomewhereAPlayerCanReach) {
  std::set<int32_t> granted;
  for (int32_t character = 0; character < kCharacterCount; ++character) {
    for (int32_t month = 0; month < 12; ++month) {
      for (int32_t slot = 0; slot < 8; ++slot) granted.insert(BoardSkillTable[character][month][slot]);
    }
  }
  for (int32_t item : ReachableEquipment()) {
    const CEquipmentData& row = EquipmentTable[item];
    for (int32_t k = 0; k < row.GrantedCount; ++k) granted.insert(row.GrantedSkills[k]);
  }
  for (const Checked& c : kChecked) {
    EXPECT_TRUE(granted.count(c.id)) << c.id << " (" << c.what << ") is granted by nothing a player can reach";
  }
}

}  // namespace
