/*
 * Pins the contents of the skill table and checks what a row does with its data. The filled rows
 * are counted by Type and then sampled type by type, because Type decides how Value is read: stat
 * bits with an amount, an action number, an ability kind with an amount, or a bare key. GetName
 * and ShowHelp build on that reading, and command rows reach through to their action for both.
 * ShowHelp ends in the menu recorder, which is shared state, so the fixture clears it before and
 * after a test.
 */
#include "database/skill_data.h"

#include <gtest/gtest.h>

#include <map>
#include <string_view>
#include <vector>

#include "database/action_data.h"
#include "ui/menu_service.h"
#include "support/menu_recorder.h"

namespace {

class SkillRecords : public ::testing::Test {
 protected:
  void SetUp() override { ResetMenusForTest(); }
  void TearDown() override { ResetMenusForTest(); }
};

TEST_F(SkillRecords, IdsEqualTheirIndexButForTwoRows) {
  std::vector<int32_t> differing;
  for (int32_t i = 0; i < 433; ++i) {
    if (SkillTable[i].Id() != i) differing.push_back(i);
  }
  // Rows 298 and 299 also hold their own index as id, so ids 298 and 299 occur twice in the table.
  // An id therefore does not identify one row, and an index must not be replaced by the row's id
  // or the other way round.
  EXPECT_EQ(differing, (std::vector<int32_t>{294, 295}));
  EXPECT_EQ(SkillTable[294].Id(), 298);
  EXPECT_EQ(SkillTable[295].Id(), 299);
  for (int32_t i = 433; i < SkillTable.Count; ++i) {
    EXPECT_EQ(SkillTable[i].Id(), 0) << i;
    EXPECT_STREQ(SkillTable[i].Name, "") << i;
    EXPECT_EQ(SkillTable[i].Type, 0) << i;
    EXPECT_EQ(SkillTable[i].Value, 0) << i;
  }
}

TEST_F(SkillRecords, RowsPerType) {
  std::map<int32_t, int32_t> per_type;
  // The loop stops at 433 because the rows after it have Type 0 as well and would be counted as
  // growths. The expected counts add up to the filled rows: 48 + 141 + 209 + 34 + 1 = 433.
  for (int32_t i = 0; i < 433; ++i) ++per_type[SkillTable[i].Type];
  // 48 growths; 120 + 5 + 10 + 6 command skills; 34 field abilities; one placeholder.
  EXPECT_EQ(per_type, (std::map<int32_t, int32_t>{{0, 48}, {1, 141}, {2, 209}, {3, 34}, {4, 1}}));
  EXPECT_EQ(SkillTable[262].Type, SkillType::Placeholder);
  EXPECT_STREQ(SkillTable[262].Name, " --- ");
}

TEST_F(SkillRecords, GrowthRows) {
  struct Case {
    int32_t id;
    std::string_view name;
    int32_t bits, amount;
  } cases[] = {
      {0, "LPアップ Lv. 1", GrowthBits::BaseLP, 20},
      {6, "LPアップ Lv. 7", GrowthBits::BaseLP, 150},
      {7, "SPアップ Lv. 1", GrowthBits::SPBase, 3},
      {12, "SPアップ Lv. 6", GrowthBits::SPBase, 20},
      {19, "攻撃力アップ Lv. 7", GrowthBits::Attack, 50},
      {20, "防御力アップ Lv. 1", GrowthBits::Defence, 5},
      {33, "魔法攻撃アップ Lv. 7", GrowthBits::MagicAttack, 50},
      {40, "魔法防御アップ Lv. 7", GrowthBits::MagicDefence, 40},
      {41, "すばやさ + 10", GrowthBits::Speed, 10},
      {42, "すばやさ + 5", GrowthBits::Speed, 5},
      {43, "すばやさ + 20", GrowthBits::Speed, 20},
      {44, "SPアップ Lv. 7", GrowthBits::SPBase, 25},
      {45, "アクセサリー + 1", GrowthBits::AccessorySlots, 1},
      {46, "アイテム + 2", GrowthBits::UseItemRows, 2},
      {47, "アイテム + 4", GrowthBits::UseItemRows, 4},
  };
  // The levels of one growth need not lie side by side: SPアップ Lv. 1 to 6 take rows 7 to 12, while
  // Lv. 7 is row 44.
  for (const Case& c : cases) {
    const CSkillData& row = SkillTable[c.id];
    EXPECT_EQ(row.Name, c.name) << c.id;
    EXPECT_EQ(row.Type, SkillType::Growth) << c.id;
    // Value packs two parts that the masks separate, so a row must keep its amount within
    // AmountMask. Row 0 splits into BaseLP and 20, row 46 into UseItemRows and 2.
    EXPECT_EQ(row.Value & GrowthBits::Mask, c.bits) << c.id;
    EXPECT_EQ(row.Value & GrowthBits::AmountMask, c.amount) << c.id;
  }
}

// The command-skill rows name their action; 48-167 carry a null name, the
// later ones the empty text.
TEST_F(SkillRecords, CommandRowsNameTheirActions) {
  for (int32_t row = 48; row < 168; ++row) {
    EXPECT_EQ(SkillTable[row].Type, SkillType::Command);
    // The first block of commands maps to actions by a fixed offset: row 48 is action 8 and row
    // 167 is action 127.
    EXPECT_EQ(SkillTable[row].Value, row - 40);
    // A null pointer is expected here, not empty text, so code that reads Name directly has to
    // allow for both forms of a missing name.
    EXPECT_EQ(SkillTable[row].Name, nullptr);
  }
  struct Case {
    int32_t first;
    std::vector<int32_t> actions;
  } cases[] = {
      {386, {176, 180, 181, 182, 183}},
      {409, {157, 158, 207, 208, 150, 186, 153, 187, 146, 144}},
      {427, {48, 49, 50, 226, 227, 228}},
  };
  for (const Case& c : cases) {
    for (size_t k = 0; k < c.actions.size(); ++k) {
      // The later commands follow no offset, so their actions are listed in row order: first 409
      // with k = 1 is row 410, which holds action 158. The last list ends at row 432, the last
      // filled row.
      const CSkillData& row = SkillTable[c.first + static_cast<int32_t>(k)];
      EXPECT_EQ(row.Type, SkillType::Command);
      EXPECT_EQ(row.Value, c.actions[k]);
      EXPECT_STREQ(row.Name, "");
    }
  }
}

// An ability's Value splits into a kind and an amount, and the kind decides how the amount is
// coded. LP and SP percentages are offset by 256: 0x10F is 256 + 15 for +15％, and 0xCE is 256 - 50
// for -50％. A status amount is a bit mask, where 0x80 is bit 7, the number of 即死 in the status
// table. A damage reduction is stored as a plain number, 0x28 for 40.
TEST_F(SkillRecords, AbilityRows) {
  struct Case {
    int32_t id;
    std::string_view name;
    int32_t kind, amount;
  } cases[] = {
      {168, "LP +15％", AbilityKind::LPPercent, 0x10F},
      {394, "LP -50％", AbilityKind::LPPercent, 0xCE},
      {192, "", AbilityKind::SPPercent, 0x10F},
      {199, "炎ダメージ +100％", AbilityKind::FireDamage, 0xFF9B},
      {299, "氷ダメージ -40％", AbilityKind::IceDamage, 0x28},
      {219, "ST防御・即死", AbilityKind::StatusGuard, 0x80},
      {227, "追加効果・即死", AbilityKind::StatusOnHit, 0x80},
      {420, "ST異常回避 99％", AbilityKind::StatusEvasion, 99},
      {252, "フリースペース", AbilityKind::FreeSpace, 1},
      {306, "まやかし", AbilityKind::Illusion, 1},
      {381, "四回行動", AbilityKind::ExtraActions, 4},
      {369, "重装備", AbilityKind::Trait, 0},
      {392, "ＳＰ消費０", AbilityKind::Trait, 0},
      {327, "", AbilityKind::Unnamed101, 7},
      {424, "氷結の針", AbilityKind::ContactHarm, 0x4},
  };
  for (const Case& c : cases) {
    const CSkillData& row = SkillTable[c.id];
    EXPECT_EQ(row.Name, c.name) << c.id;
    EXPECT_EQ(row.Type, SkillType::Ability) << c.id;
    EXPECT_EQ(AbilityKind::Of(row.Value), c.kind) << c.id;
    EXPECT_EQ(AbilityKind::AmountOf(row.Value), c.amount) << c.id;
  }
  struct Lookup {
    int32_t kind;
    AbilityLookup lookup;
  } lookups[] = {
      {AbilityKind::StatusGuard, AbilityLookup::Sum},
      {AbilityKind::StatusEvasion, AbilityLookup::Largest},
      {AbilityKind::FreeSpace, AbilityLookup::Sum},
      {AbilityKind::Illusion, AbilityLookup::Sum},
      {AbilityKind::ExtraActions, AbilityLookup::Largest},
      {AbilityKind::DefenceIgnore, AbilityLookup::Largest},
      {AbilityKind::Trait, AbilityLookup::BySkillId},
      {AbilityKind::Flying, AbilityLookup::BySkillId},
      {0x9, AbilityLookup::BySkillId},
  };
  // The lookup rule depends on the kind alone. Kinds that share a rule are listed separately
  // because a change to one of them must not move the others.
  for (const Lookup& l : lookups) EXPECT_EQ(AbilityLookupOf(l.kind), l.lookup) << l.kind;
}

TEST_F(SkillRecords, FieldAbilityRows) {
  struct Case {
    int32_t id;
    std::string_view name;
    int32_t key;
  } cases[] = {
      {270, "", 95},         {274, "鷹の目", 10},        {278, "カギ開け・紫-青", 50},
      {297, "ブロック押し ＋2", 160}, {315, "初心戻し", 1000}, {320, "促成栽培", 1030},
      {355, "抜け道探索", 985}, {360, "不器用", 102},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SkillTable[c.id].Name, c.name) << c.id;
    EXPECT_EQ(SkillTable[c.id].Type, SkillType::FieldAbility) << c.id;
    // The whole Value is the key here; nothing is masked off as it is for growths and abilities.
    EXPECT_EQ(SkillTable[c.id].Value, c.key) << c.id;
  }
}

TEST_F(SkillRecords, NamesCarryTheirTypeTag) {
  struct Case {
    int32_t id;
    std::string_view name;
  } cases[] = {
      {0, "【P】LPアップ Lv. 1"},
      {48, "【C】水平斬り"},
      {167, "【C】"},  // action 127 has the empty name
      {386, "【C】誘惑の歌"},
      {432, "【C】サイレントワールド"},
      {168, "【A】LP +15％"},
      {274, "【F】鷹の目"},
  };
  // The tag follows from Type, and a command's text comes from its action, since row 48 has no
  // name of its own. The text is compared before the next call, which would overwrite it.
  for (const Case& c : cases) EXPECT_EQ(SkillTable[c.id].GetName(), c.name) << c.id;
  // One buffer, overwritten by the next call.
  const char* first = SkillTable[0].GetName();
  // Two char pointers are compared by address here, not by text; the texts of rows 0 and 168
  // differ.
  EXPECT_EQ(first, SkillTable[168].GetName());
}

// A placeholder has no tag and reads as its own name.
TEST_F(SkillRecords, PlaceholdersReadAsTheirName) {
  // This call leaves a tagged name in the shared buffer first, so a placeholder that merely
  // returned the old buffer would be noticed.
  SkillTable[168].GetName();
  EXPECT_STREQ(SkillTable[262].GetName(), " --- ");
  EXPECT_STREQ(EmptySkill().GetName(), "－－－");
  // The id -1 keeps the empty skill apart from row 0, which is a real growth with id 0.
  EXPECT_EQ(EmptySkill().Id(), -1);
  EXPECT_EQ(EmptySkill().Type, SkillType::Placeholder);
  EXPECT_EQ(EmptySkill().Value, 0);
}

// An ability passes its id and not its index, as row 294 opens help 298, while a command passes
// its action number, as row 48 opens help 8. Action 117 goes to the pet help instead. Bit 0x4 in
// the row value keeps the help shut; 0x3 and 0x10 do not.
TEST_F(SkillRecords, ShowHelpRouting) {
  struct Case {
    int32_t row;
    int32_t row_value;
    bool opens;
    MenuType type;
    int32_t parameter;
  } cases[] = {
      {168, 0, true, MenuType::SkillHelp, 168},
      {294, 0, true, MenuType::SkillHelp, 298},
      {0, 0x3, true, MenuType::SkillHelp, 0},
      {274, 0, true, MenuType::SkillHelp, 274},
      {48, 0, true, MenuType::ComSkillHelp, 8},
      {157, 0, true, MenuType::CallPetHelp, 117},
      {410, 0x10, true, MenuType::ComSkillHelp, 158},
      {48, 0x4, false, MenuType::ComSkillHelp, 0},
      {168, 0x4, false, MenuType::SkillHelp, 0},
  };
  for (const Case& c : cases) {
    // Without a reset per case the recorder would still hold the calls of the cases before, and
    // the size check would fail.
    ResetMenusForTest();
    SkillTable[c.row].ShowHelp(c.row_value);
    const auto& calls = OpenMenuCalls();
    if (!c.opens) {
      EXPECT_TRUE(calls.empty()) << c.row;
      // Nothing was recorded, so the type and parameter given for such a case are not read.
      continue;
    }
    // This has to be an ASSERT, because reading calls[0] from an empty list is undefined.
    ASSERT_EQ(calls.size(), 1u) << c.row;
    EXPECT_EQ(calls[0].type, c.type) << c.row;
    EXPECT_EQ(calls[0].parent, MenuRoot);
    EXPECT_EQ(calls[0].parameter, c.parameter) << c.row;
  }
}

TEST_F(SkillRecords, RowHeight) {
  EXPECT_EQ(SkillTable[0].GetRowHeight(), 26);
  EXPECT_EQ(EmptySkill().GetRowHeight(), 26);
}

}  // namespace
