// Every ability and skill the game's code tests for by its number must be
// granted by a row a player can reach: a birthstone board slot of a playable
// character (month rows 0-11), or a piece of equipment that a shop sells, a
// treasure box holds or a character starts with. Otherwise the feature
// behind it can never appear.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "database/character_data.h"
#include "database/item_data.h"
#include "database/skill_data.h"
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

// The seven-piece boost (skills 321-327, ability kind 0x101) works only
// when one member holds every piece at once, so granting each piece somewhere
// is not enough. A member wears one weapon (two swords with dual wielding),
// one armour and an accessory per slot, never two of one accessory kind;
// pieces on its own board count once placed. Every such outfit of reachable
// equipment is put on a level-60 member of each character with the real
// equipping rules, until one of them adds up to 28.
constexpr int32_t kFirstPiece = 321;
constexpr int32_t kPieces = 7;
constexpr int32_t kBoostKind = 0x101;
constexpr int32_t kBoostSum = 28;
constexpr int32_t kDualWield = 289;

bool IsPiece(int32_t skill) { return skill >= kFirstPiece && skill < kFirstPiece + kPieces; }

bool CarriesPiece(int32_t item) {
  const CEquipmentData& row = EquipmentTable[item];
  for (int32_t k = 0; k < row.GrantedCount; ++k) {
    if (IsPiece(row.GrantedSkills[k])) return true;
  }
  return false;
}

bool GrowsAccessorySlots(int32_t skill) {
  const CSkillData& data = SkillTable[skill];
  return data.Type == SkillType::Growth && (data.Value & GrowthBits::AccessorySlots) != 0;
}

// A level-60 member of the character with every board cell placed that
// grants a piece, an accessory slot or dual wielding.
CPlayerData BoardedMember(int32_t id) {
  CPlayerData member;
  member.Value = id;
  member.Level = CPlayerData::kMaxLevel;
  for (ItemEntry& entry : member.Items) entry = ItemEntry{};
  member.MainWeaponRow = member.SecondWeaponRow = member.ArmourRow = -1;
  for (int32_t& row : member.AccessoryRows) row = -1;
  for (int32_t& skill : member.FreeSpaceSkills) skill = -1;
  member.Recalc();
  for (int32_t month = 0; month < 12; ++month) {
    for (int32_t slot = 0; slot < 8; ++slot) {
      const int32_t skill = BoardSkillTable[id][month][slot];
      if (IsPiece(skill) || GrowsAccessorySlots(skill) || skill == kDualWield) {
        member.PlaceBoardSkill(month, slot);
      }
    }
  }
  return member;
}

// Every way to pick up to `slots` different items of the list.
void Subsets(const std::vector<int32_t>& items, size_t from, int32_t slots,
             std::vector<int32_t>& picked, std::vector<std::vector<int32_t>>& out) {
  out.push_back(picked);
  if (slots == 0) return;
  for (size_t k = from; k < items.size(); ++k) {
    picked.push_back(items[k]);
    Subsets(items, k + 1, slots - 1, picked, out);
    picked.pop_back();
  }
}

TEST(ReachableAbilities, OneMemberCanHoldAllSevenPiecesOfTheBoostAtOnce) {
  std::vector<int32_t> weapons{-1}, armours{-1}, accessories;
  for (int32_t item : ReachableEquipment()) {
    if (!CarriesPiece(item)) continue;
    if (item < 94) weapons.push_back(item);
    else if (item < 122) armours.push_back(item);
    else accessories.push_back(item);
  }
  int32_t best = 0;
  for (int32_t id = 0; id < kCharacterCount; ++id) {
    CPlayerData boarded = BoardedMember(id);
    const bool dual = boarded.HasAbility(kDualWield);
    std::vector<int32_t> picked;
    std::vector<std::vector<int32_t>> outfits;
    Subsets(accessories, 0, boarded.AccessorySlots, picked, outfits);
    for (int32_t main : weapons) {
      for (int32_t second : weapons) {
        if (second >= 0 && (second == main || !dual)) continue;
        for (int32_t armour : armours) {
          for (const std::vector<int32_t>& worn : outfits) {
            CPlayerData member = boarded;
            if (main >= 0) member.SetItemEntry(0, main);
            if (second >= 0) member.SetItemEntry(1, second);
            if (armour >= 0) member.SetItemEntry(3, armour);
            for (size_t k = 0; k < worn.size(); ++k) {
              member.SetItemEntry(4 + static_cast<int32_t>(k), worn[k]);
            }
            for (int32_t row = 0; row < 4 + member.AccessorySlots; ++row) {
              if (row != 1 && member.GetItemEntry(row).Item < 256) member.EquipRow(row, false);
            }
            const int32_t sum = member.GetAbilityBonus(kBoostKind, true);
            if (sum > best) best = sum;
            if (sum >= kBoostSum) return;
          }
        }
      }
    }
  }
  ADD_FAILURE() << "no member can hold the seven pieces at once; the most any member holds add up to "
                << best << " of " << kBoostSum;
}

}  // namespace
