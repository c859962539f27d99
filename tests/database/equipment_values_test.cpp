// The authored equipment values: every named row the game gives only by name
// and kind gets them, within the game's price range, with skills a wearer can
// have, and a price that follows the item's strength.

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "database/equipment_values.h"
#include "database/item_data.h"
#include "database/skill_data.h"

namespace {

TEST(AuthoredEquipment, EveryRowNotGivenInFullIsAuthored) {
  for (int32_t id = 0; id < 208; ++id) {
    EXPECT_NE(IsEquipmentRowAuthored(id), HasAuthoredEquipmentValues(id)) << id;
  }
  for (int32_t id = 208; id < 256; ++id) EXPECT_FALSE(HasAuthoredEquipmentValues(id)) << id;
  // The authored values leave name, id and kind as the table has them.
  EXPECT_STREQ(EquipmentTable[1].Name, "ロングソード");
  EXPECT_EQ(EquipmentTable[1].Value, 1);
  EXPECT_EQ(EquipmentTable[1].Flags, 0x11000002u);
  EXPECT_EQ(EquipmentTable[204].Flags, 0x14000020u);
}

TEST(AuthoredEquipment, PricesIconsAndSkillsKeepTheGamesLimits) {
  for (int32_t id = 0; id < 208; ++id) {
    if (!HasAuthoredEquipmentValues(id)) continue;
    const CEquipmentData& row = EquipmentTable[id];
    SCOPED_TRACE(testing::Message() << "item " << id);
    if (id == 177 || id == 180) {
      EXPECT_EQ(row.Price, -1);  // not for sale, as the game says
    } else {
      EXPECT_GE(row.Price, 60);
      EXPECT_LE(row.Price, 100000);
    }
    const bool filler = row.Name[0] == '\0';
    EXPECT_EQ(row.Icon, filler ? 319 : id);
    EXPECT_LE(row.GrantedCount, 8);
    for (int32_t k = 0; k < row.GrantedCount; ++k) {
      const int32_t skill = row.GrantedSkills[k];
      ASSERT_TRUE(skill >= 0 && skill < 433);
      const int32_t type = SkillTable[skill].Type;
      EXPECT_TRUE(type >= 1 && type <= 3) << skill;  // no growth or placeholder skill
    }
    if (!filler) { EXPECT_GT(row.GrantedCount + row.BonusLP + row.BonusAttack + row.BonusDefence +
                               row.BonusMagicAttack + row.BonusMagicDefence + row.BonusSpeed,
                           0); }
  }
}

// Within one kind, of two rows that grant nothing, the one that is at least
// as good in every bonus and better in one never costs less.
TEST(AuthoredEquipment, PriceFollowsStrength) {
  const int32_t kinds[] = {0, 18, 36, 54, 72, 94, 122, 138, 154, 170, 186};
  auto bonuses = [](const CEquipmentData& r) {
    return std::vector<int32_t>{r.BonusLP,          r.BonusAttack,       r.BonusDefence,
                                r.BonusMagicAttack, r.BonusMagicDefence, r.BonusSpeed};
  };
  int32_t compared = 0;
  for (size_t k = 0; k + 1 < std::size(kinds); ++k) {
    std::vector<const CEquipmentData*> plain;
    for (int32_t id = kinds[k]; id < kinds[k + 1]; ++id) {
      const CEquipmentData& row = EquipmentTable[id];
      if (HasAuthoredEquipmentValues(id) && row.GrantedCount == 0 && row.Name[0] != '\0' &&
          row.Price > 0) {
        plain.push_back(&row);
      }
    }
    for (const CEquipmentData* a : plain) {
      for (const CEquipmentData* b : plain) {
        const std::vector<int32_t> x = bonuses(*a), y = bonuses(*b);
        bool at_least = true, better = false;
        for (size_t i = 0; i < x.size(); ++i) {
          at_least = at_least && x[i] >= y[i];
          better = better || x[i] > y[i];
        }
        if (at_least && better) {
          ++compared;
          EXPECT_GT(a->Price, b->Price) << a->Value << " and " << b->Value;
        }
      }
    }
  }
  EXPECT_GT(compared, 40);
}

}  // namespace
