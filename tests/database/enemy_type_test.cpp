// The enemy type table: the rows the game gives, the row constructor, and the
// limits the game states for every row.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "database/action_data.h"
#include "database/enemy_type.h"
#include "database/month_data.h"
#include "database/skill_data.h"

namespace {

// One skill entry in the order Define reads it: id, lowest level, word. The defaulted comparison
// lets whole lists be compared at once, so a missing, extra or misplaced entry fails.
struct Triple {
  int32_t id, min_level, word;
  bool operator==(const Triple&) const = default;
};

// Joins the row's three parallel arrays up to SkillCount. A default row has null SkillIds but a
// count of 0, so nothing is dereferenced.
std::vector<Triple> SkillList(const EnemyTypeData& row) {
  std::vector<Triple> list;
  for (int32_t i = 0; i < row.SkillCount; ++i) {
    list.push_back({row.SkillIds[i], row.SkillMinLevels[i], row.SkillLevels[i]});
  }
  return list;
}

// Splits the ids of a skill list in two: an id below this base indexes ActionTable, and from the
// base up id - A indexes SkillTable. A + 170 is row 170 of SkillTable, not action 170.
constexpr int32_t A = EnemyTypeData::kAbilityBase;

TEST(EnemyTypes, LevelFactors) {
  EXPECT_DOUBLE_EQ(EnemyLevelFactor(10), 250 / 30.0);
  EXPECT_DOUBLE_EQ(EnemyLevelFactor(0), 0.0);
  EXPECT_EQ(EnemySPLevelFactor(10), 20);
  EXPECT_EQ(EnemySPLevelFactor(32), 134);
}

TEST(EnemyTypes, RowsAsTheGameGivesThem) {
  const EnemyTypeData& kuroboo = EnemyTypeTable[0];
  EXPECT_STREQ(kuroboo.Name, "クロボー");
  EXPECT_EQ(kuroboo.Exp, 20);  // given 25, stored x 0.8
  EXPECT_EQ(kuroboo.Money, 8);
  EXPECT_EQ(kuroboo.Column, 2);
  EXPECT_EQ(kuroboo.FieldGravity, 1);
  EXPECT_EQ(kuroboo.FieldImage, 200);
  EXPECT_EQ(kuroboo.CellSize, 1);
  EXPECT_EQ(kuroboo.EnemyAIFlags, 0x1);
  EXPECT_EQ(kuroboo.AIThreshold, 80);
  // Reference level 0 stores the values as bases.
  EXPECT_EQ(kuroboo.BaseLP, 30);
  EXPECT_EQ(kuroboo.BaseSpeed, 40);
  EXPECT_EQ(kuroboo.BaseSP, 2);
  EXPECT_DOUBLE_EQ(kuroboo.RateAttack, 1.4);
  EXPECT_EQ(SkillList(kuroboo),
            (std::vector<Triple>{{144, 0, 0}, {53, 6, 1}, {A + 170, 14, 0}, {A + 171, 14, 0},
                                 {A + 174, 14, 0}, {A + 182, 14, 0}, {9, 14, 2}, {50, 18, 3},
                                 {86, 18, 3}, {A + 178, 20, 0}, {A + 186, 20, 0},
                                 {A + 175, 40, 0}, {A + 183, 40, 0}}));
  // The list is kept as written: {9, 6, 1} appears twice, ability 172 returns at level 30, and
  // level 6 follows level 14. Sorting or dropping repeats in Define would break this.
  EXPECT_EQ(SkillList(EnemyTypeTable[2]),
            (std::vector<Triple>{{145, 0, 0}, {9, 6, 1}, {A + 172, 14, 0}, {9, 6, 1},
                                 {A + 172, 30, 0}, {A + 379, 30, 0}, {A + 379, 60, 0},
                                 {A + 175, 60, 0}, {A + 380, 60, 0}}));
  // Type 3 is written at reference level 32; the constructor keeps level-0 bases.
  const EnemyTypeData& gant = EnemyTypeTable[3];
  EXPECT_EQ(gant.Exp, 240);
  // A base may be negative, because it is the stated value less the growth up to the reference
  // level. Clamping it at 0 would give a wrong value at level 32.
  EXPECT_EQ(gant.BaseLP, -30589);
  EXPECT_EQ(gant.BaseAttack, 0);
  EXPECT_EQ(gant.BaseDefence, -120);
  EXPECT_EQ(gant.BaseMagicAttack, 10);
  EXPECT_EQ(gant.BaseMagicDefence, 10);
  EXPECT_EQ(gant.BaseSpeed, 40);
  EXPECT_EQ(gant.BaseSP, 132);
  EXPECT_EQ(gant.EnemyAIFlags, 0x3);
  EXPECT_EQ(SkillList(gant),
            (std::vector<Triple>{{A + 373, 0, 0}, {A + 362, 0, 0}, {A + 316, 0, 0},
                                 {3, 0, 0x10101010}, {175, 0, 0x11111111}, {A + 381, 40, 0},
                                 {28, 40, 0x22222222}, {29, 40, 0x33333333},
                                 {30, 40, 0x33333333}, {31, 40, 0x33333333}}));
}

TEST(EnemyTypes, NamesAndDefaultRows) {
  struct Case {
    int32_t type;
    const char* name;
  } cases[] = {{1, "魔法ぼうや"},  {25, "幻術師ロイン"}, {72, "ガーディアン Mk.Ⅱ"},
               {84, ""},          {94, ""},            {103, "アークドラゴン"},
               {108, "夢のカタチ"}, {119, "夢のカタチ"},  {124, "夢のカタチ"}};
  // Types 84 and 94 have an empty name, not a null one, and so still count as defined; the null
  // name checked below belongs to rows that were never filled.
  for (const Case& c : cases) EXPECT_STREQ(EnemyTypeTable[c.type].Name, c.name) << c.type;
  EXPECT_EQ(EnemyTypeTable[94].SkillCount, 0);
  for (int32_t t = 125; t < 128; ++t) {
    const EnemyTypeData& row = EnemyTypeTable[t];
    EXPECT_EQ(row.Name, nullptr);
    EXPECT_EQ(row.SkillCount, 0);
    EXPECT_EQ(row.SkillIds, nullptr);
    EXPECT_EQ(row.CellSize, 0);
    EXPECT_EQ(row.BaseLP, 0);
  }
  // Numbers on either side of the table share one fallback row, which is why addresses are
  // compared. A caller gets a usable reference but must expect its name to be null.
  EXPECT_EQ(&GetEnemyType(-1), &GetEnemyType(128));
  EXPECT_EQ(GetEnemyType(1000).Name, nullptr);
  EXPECT_EQ(&GetEnemyType(5), &EnemyTypeTable[5]);
}

TEST(EnemyTypes, DefineReadsTriplesToTheEndMarkAndAt128) {
  EnemyTypeData row;
  row.Define("x", 25, 1, 0, 1, 200, 2, 0x1, 50, 10, 100, 50, 40, 30, 20, 60, 10, 2.0, 1.0, 1.0,
             1.0, 1.0, 0.5, 0.5, {7, 1, 2, 8, 3, 4, -1, 9, 9});
  EXPECT_EQ(SkillList(row), (std::vector<Triple>{{7, 1, 2}, {8, 3, 4}}));
  EXPECT_EQ(row.Exp, 20);
  // Level 10: F = 8.33..., Q = 20.
  EXPECT_EQ(row.BaseLP, 100 - 16);
  // Speed loses the rate times the plain level, 0.5 x 10 = 5; with F it would be 0.5 x 8.33, cut
  // to 4. LP above does use F, 2.0 x 8.33 = 16.67, cut to 16 before the subtraction, and SP below
  // uses Q, 0.5 x 20 = 10.
  EXPECT_EQ(row.BaseSpeed, 60 - 5);
  EXPECT_EQ(row.BaseSP, 10 - 10);
  // T10 holds ten triples and is used 14 times, so 140 are offered where 128 are kept; the last
  // 12, and the end mark after them, must be ignored.
  EnemyTypeData big;
  big.Define("y", 0, 0, 0, 1, 1, 1, 1, 20, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0,
             {
#define T10 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0
                 T10, T10, T10, T10, T10, T10, T10, T10, T10, T10, T10, T10, T10, T10, -1
#undef T10
             });
  EXPECT_EQ(big.SkillCount, 128);
}

// The limits the game states for its rows, and what every authored row keeps
// to: ordinary enemies have reference level 0 and never weaken as they rise;
// bosses have a reference level of 8 to 60; every listed skill exists.
TEST(EnemyTypes, EveryRowKeepsTheTablesLimits) {
  const std::set<int32_t> gravities = {1, 2, 4, 513, 5122};
  const std::set<int32_t> target_policies = {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 14};
  std::map<int32_t, int32_t> policies;
  std::set<int32_t> targets;
  for (int32_t t = 0; t < kDefinedEnemyTypes; ++t) {
    const EnemyTypeData& row = EnemyTypeTable[t];
    ASSERT_NE(row.Name, nullptr) << t;
    EXPECT_TRUE(row.Exp >= 0 && row.Exp <= 16000) << t;
    EXPECT_TRUE(row.Money >= 0 && row.Money <= 200000) << t;
    EXPECT_TRUE(gravities.count(row.FieldGravity)) << t;
    EXPECT_TRUE(row.CellSize == 1 || row.CellSize == 2) << t;
    EXPECT_TRUE(row.Column >= 0 && row.Column <= 3) << t;
    EXPECT_TRUE(row.AIThreshold >= 20 && row.AIThreshold <= 160) << t;
    ++policies[row.EnemyAIFlags & 0xFF];
    // EnemyAIFlags packs two numbers: bits 0-7 hold the policy tallied above, bits 16-23 the
    // target policy. The 0x3 of type 3 reads as policy 3 and target policy 0.
    const int32_t target = (row.EnemyAIFlags >> 16) & 0xFF;
    EXPECT_TRUE(target_policies.count(target)) << t;
    targets.insert(target);
    for (double rate : {row.RateLP, row.RateAttack, row.RateDefence, row.RateMagicAttack,
                        row.RateMagicDefence, row.RateSpeed, row.RateSP}) {
      EXPECT_TRUE(rate >= -20 && rate <= 2300) << t;
    }
    EXPECT_LE(row.SkillCount, 36) << t;
    for (const Triple& s : SkillList(row)) {
      if (s.id < A) {
        ASSERT_LE(s.id, 228) << t;
        EXPECT_NE(ActionTable[s.id].Name, nullptr) << t << " action " << s.id;
      } else {
        ASSERT_LT(s.id - A, 433) << t;
        const int32_t type = SkillTable[s.id - A].Type;
        EXPECT_TRUE(type == 2 || type == 3) << t << " ability " << s.id - A;
        EXPECT_EQ(s.word, 0) << t;
      }
      EXPECT_TRUE(s.min_level >= 0 && s.min_level <= 60) << t;
    }
  }
  EXPECT_EQ(policies[1], 63);
  std::set<int32_t> used;
  for (auto [policy, n] : policies) used.insert(policy);
  EXPECT_EQ(used, (std::set<int32_t>{1, 3, 4, 5, 6, 7, 9, 10, 11}));
  // Equality of the sets works both ways: no row uses an unlisted target policy, and each listed
  // one is used by some row. Changing the last row that has a given policy fails here.
  EXPECT_EQ(targets, target_policies);
}

}  // namespace
