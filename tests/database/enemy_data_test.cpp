// CEnemyData built from the enemy types: the level examples the game gives,
// abilities listed twice, the bestiary marks, the list row, and every fixed
// party built at every chapter's level.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "database/enemy_data.h"
#include "database/enemy_party.h"
#include "database/enemy_type.h"
#include "database/game_state_link.h"
#include "database/month_data.h"
#include "row_draw_fixture.h"
#include "support/fake_links.h"

namespace {

std::vector<int32_t> Packed(const int32_t* list) {
  std::vector<int32_t> out;
  for (int32_t i = 0; i < CCharacterData::kListCapacity && list[i] >= 0; ++i) out.push_back(list[i]);
  return out;
}

std::vector<int32_t> Words(CEnemyData& enemy) {
  std::vector<int32_t> out;
  for (size_t i = 0; i < Packed(enemy.CommandSkills).size(); ++i) {
    out.push_back(enemy.GetSkillLevel(static_cast<int32_t>(i)));
  }
  return out;
}

class Enemies : public ::testing::Test {
 protected:
  void SetUp() override { FakeGameStateLink().Reset(); }
  void TearDown() override { FakeGameStateLink().Reset(); }
  uint8_t Flag(int32_t row, int32_t flag) { return FakeGameStateLink().Bestiary[row][flag]; }
};

TEST_F(Enemies, NewRecordIsEmptyWithCellSizeOne) {
  CEnemyData enemy;
  EXPECT_STREQ(enemy.Name, "");
  EXPECT_EQ(enemy.Value, 0);
  EXPECT_EQ(enemy.CellSize, 1);
}

TEST_F(Enemies, KurobooAtLevelsTenAndFourteen) {
  CEnemyData enemy;
  enemy.Value = 100;
  enemy.InitFromType(0, 10);
  EXPECT_STREQ(enemy.Name, "クロボー");
  EXPECT_EQ(enemy.Value, 100);  // the caller's id stays
  EXPECT_EQ(enemy.Level, 10);
  EXPECT_EQ(enemy.BaseLP, 40);
  EXPECT_EQ(enemy.Attack, 29);
  EXPECT_EQ(enemy.Defence, 18);
  EXPECT_EQ(enemy.MagicAttack, 50);
  EXPECT_EQ(enemy.MagicDefence, 18);
  EXPECT_EQ(enemy.Speed, 44);
  EXPECT_EQ(enemy.SPBase, 4);
  EXPECT_EQ(enemy.MaxLP, 60);
  EXPECT_EQ(enemy.Damage, 0);
  EXPECT_DOUBLE_EQ(enemy.Exp, 20);
  EXPECT_EQ(enemy.Money, 8);
  EXPECT_EQ(enemy.EnemyAIFlags, 0x1);
  EXPECT_EQ(enemy.AIThreshold, 80);
  EXPECT_EQ(enemy.EnemyType, 0);
  EXPECT_EQ(Packed(enemy.CommandSkills), (std::vector<int32_t>{144, 53}));
  EXPECT_EQ(Words(enemy), (std::vector<int32_t>{0, 1}));
  EXPECT_TRUE(Packed(enemy.Abilities).empty());

  enemy.InitFromType(0, 14);
  EXPECT_EQ(Packed(enemy.Abilities), (std::vector<int32_t>{170, 171, 174, 182}));
  EXPECT_EQ(Packed(enemy.CommandSkills), (std::vector<int32_t>{144, 53, 9}));
  EXPECT_EQ(Words(enemy), (std::vector<int32_t>{0, 1, 2}));
}

// The steps of the build in their order, on type 0 (LP 30 at rate 1.3,
// attack 18 at 1.4, from level 0), worked out from the rules: abilities whose
// minimum level is the level itself count; the LP percentage (+30 and +50)
// acts on the LP that ComputeMaxLP made; the attack percentage on the grown
// attack.
TEST_F(Enemies, BuildStepsInTheirOrder) {
  struct Case {
    int32_t level;
    int32_t max_lp, attack;
  } cases[] = {
      // F(13) = 13 * 28 / 30 = 12.13: LP 15 + 30 = 45, (13 + 20) * 45 / 20 = 74;
      // attack trunc(12.13 * 1.4) + 18 = 34. No ability yet.
      {13, 74, 34},
      // F(14) = 13.53: LP 17 + 30 = 47, (14 + 20) * 47 / 20 = 79, +80 % = 142;
      // attack 18 + 18 = 36, +30 % = 46.
      {14, 142, 46},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    CEnemyData enemy;
    enemy.InitFromType(0, c.level);
    EXPECT_EQ(enemy.MaxLP, c.max_lp);
    EXPECT_EQ(enemy.Attack, c.attack);
  }
  // The enemy's LP cap is 999999, not a member's 9999: type 3 at level 40 has
  // base LP 18544, so (40 + 20) * 18544 / 20.
  CEnemyData boss;
  boss.InitFromType(3, 40);
  EXPECT_EQ(boss.MaxLP, 55632);
}

TEST_F(Enemies, BossAtAndAboveItsReferenceLevel) {
  CEnemyData enemy;
  enemy.InitFromType(3, 32);
  // The row's own values come back; its level-0 abilities change no stat.
  EXPECT_EQ(enemy.BaseLP, 3000);
  EXPECT_EQ(enemy.Attack, 250);
  EXPECT_EQ(enemy.Defence, 80);
  EXPECT_EQ(enemy.MagicAttack, 10);
  EXPECT_EQ(enemy.MagicDefence, 10);
  EXPECT_EQ(enemy.Speed, 40);
  EXPECT_EQ(enemy.SPBase, 400);
  EXPECT_EQ(Packed(enemy.Abilities), (std::vector<int32_t>{373, 362, 316}));
  EXPECT_EQ(Packed(enemy.CommandSkills), (std::vector<int32_t>{3, 175}));
  EXPECT_EQ(Words(enemy), (std::vector<int32_t>{0x10101010, 0x11111111}));
  enemy.InitFromType(3, 40);
  EXPECT_EQ(enemy.BaseLP, 18544);
  EXPECT_EQ(enemy.Attack, 366);
  EXPECT_EQ(enemy.Defence, 173);
  EXPECT_EQ(enemy.SPBase, 532);
  EXPECT_EQ(Packed(enemy.Abilities), (std::vector<int32_t>{373, 362, 316, 381}));
  EXPECT_EQ(Packed(enemy.CommandSkills), (std::vector<int32_t>{3, 175, 28, 29, 30, 31}));
  EXPECT_EQ(enemy.GetSkillLevel(5), 0x33333333);
}

// An ability listed twice is in effect from its first listing and gone, with
// a bestiary mark, from its second; its place goes to the next ability.
TEST_F(Enemies, AbilityListedTwice) {
  CEnemyData enemy;
  enemy.InitFromType(2, 29);
  EXPECT_EQ(Packed(enemy.Abilities), (std::vector<int32_t>{172}));
  FakeGameStateLink().Reset();
  enemy.InitFromType(2, 30);
  EXPECT_EQ(Packed(enemy.Abilities), (std::vector<int32_t>{379}));
  EXPECT_EQ(Flag(2, 71), 1);
  // The command skill listed twice keeps its one place.
  EXPECT_EQ(Packed(enemy.CommandSkills), (std::vector<int32_t>{145, 9}));
  EXPECT_EQ(Words(enemy), (std::vector<int32_t>{0, 1}));
  enemy.InitFromType(2, 60);
  EXPECT_EQ(Packed(enemy.Abilities), (std::vector<int32_t>{175, 380}));
}

TEST_F(Enemies, LevelLimitsAndDefaultRows) {
  CEnemyData at75, at60, at0, below;
  at75.InitFromType(2, 75);
  at60.InitFromType(2, 60);
  EXPECT_EQ(at75.Level, 60);
  EXPECT_EQ(at75.MaxLP, at60.MaxLP);
  EXPECT_EQ(at75.Attack, at60.Attack);
  at0.InitFromType(0, 0);
  EXPECT_EQ(at0.BaseLP, 30);
  EXPECT_EQ(at0.Attack, 18);
  EXPECT_EQ(at0.Speed, 40);
  EXPECT_EQ(at0.SPBase, 2);
  // Below 0 the formula applies as it is: F(-5) = -5 * 10 / 30.
  below.InitFromType(0, -5);
  EXPECT_EQ(below.Level, -5);
  EXPECT_EQ(below.BaseLP, 30 - 2);
  EXPECT_EQ(below.Speed, 40 - 2);
  EXPECT_TRUE(Packed(below.CommandSkills).empty());
  // A wild level from a script builds a record, not undefined arithmetic.
  for (int32_t wild : {INT32_MIN, INT32_MIN + 15, -100000}) {
    CEnemyData enemy;
    enemy.InitFromType(3, wild);
    EXPECT_GE(enemy.MaxLP, 1) << wild;
  }
  // A default row (cell size 0) and a type outside the table give an empty,
  // drawable enemy of size 1.
  for (int32_t type : {125, 127, 128, -3}) {
    CEnemyData enemy;
    enemy.InitFromType(type, 20);
    EXPECT_STREQ(enemy.Name, "") << type;
    EXPECT_EQ(enemy.CellSize, 1) << type;
    EXPECT_GE(enemy.MaxLP, 1) << type;
    EXPECT_TRUE(Packed(enemy.CommandSkills).empty()) << type;
  }
}

TEST_F(Enemies, BestiaryMarksAndSkillWordsOutsideTheLists) {
  CEnemyData enemy;
  enemy.InitFromType(7, 20);
  FakeGameStateLink().Reset();  // the bonuses that took effect marked their abilities
  enemy.OnAbilityApplied(3);
  EXPECT_EQ(Flag(7, 74), 1);
  enemy.OnAbilityApplied(63);
  EXPECT_EQ(Flag(7, 134), 1);
  for (int32_t index : {64, -1, 1000}) enemy.OnAbilityApplied(index);
  int32_t marks = 0;
  for (int32_t r = 0; r < GameStateLinkFake::kBestiaryRows; ++r) {
    for (int32_t f = 0; f < GameStateLinkFake::kBestiaryFlags; ++f) marks += Flag(r, f);
  }
  EXPECT_EQ(marks, 2);
  EXPECT_EQ(enemy.GetSkillLevel(-1), 0);
  EXPECT_EQ(enemy.GetSkillLevel(64), 0);
  // A type outside the bestiary marks nothing.
  CEnemyData stray;
  stray.InitFromType(500, 10);
  stray.OnAbilityApplied(0);
  EXPECT_EQ(marks, 2);
}

// The authored enemies grow with their level and never weaken as it rises.
// (The game's own wolf, type 2, trades its attack bonus for a second action
// at level 30.)
TEST_F(Enemies, EnemiesGrowWithTheirLevel) {
  for (int32_t type = 0; type < kDefinedEnemyTypes; ++type) {
    if (type == 2) continue;
    CEnemyData previous;
    previous.InitFromType(type, 0);
    for (int32_t level = 1; level <= 60; ++level) {
      CEnemyData enemy;
      enemy.InitFromType(type, level);
      EXPECT_GE(enemy.MaxLP, previous.MaxLP) << type << " at " << level;
      EXPECT_GE(enemy.Attack, previous.Attack) << type << " at " << level;
      EXPECT_GE(enemy.MagicAttack, previous.MagicAttack) << type << " at " << level;
      EXPECT_GE(enemy.Speed, previous.Speed) << type << " at " << level;
      previous = enemy;
    }
  }
}

// At a chapter's enemy level its enemies are of one strength: none has less
// than a fifth or more than five times the middle LP of the chapter's types.
TEST_F(Enemies, ChapterEnemiesAreOfOneStrength) {
  for (int32_t difficulty : {0, 1}) {
    FakeGameStateLink().DifficultyValue = difficulty;
    for (const CMonthData& chapter : DestinationTable) {
      const int32_t level = chapter.GetEnemyLevel();
      if (level == 0) continue;  // a Hard-only chapter on Normal
      std::vector<int32_t> lp;
      for (int32_t i = 0; i < chapter.EnemyTypeCount; ++i) {
        CEnemyData enemy;
        enemy.InitFromType(chapter.EnemyTypes[i], level);
        lp.push_back(enemy.MaxLP);
      }
      std::vector<int32_t> sorted = lp;
      std::sort(sorted.begin(), sorted.end());
      const int32_t middle = sorted[sorted.size() / 2];
      for (size_t i = 0; i < lp.size(); ++i) {
        EXPECT_GE(lp[i] * 5, middle) << "chapter " << chapter.Value << " type " << chapter.EnemyTypes[i];
        EXPECT_LE(lp[i], middle * 5) << "chapter " << chapter.Value << " type " << chapter.EnemyTypes[i];
      }
    }
  }
}

// Every fixed party builds at the base level of every chapter on both
// difficulties and at 60: a named enemy of its type's size with LP, stats
// within their limits and, at a level of 0 or more, a move to make.
TEST_F(Enemies, EveryPartyBuildsAtEveryChapterLevel) {
  std::vector<int32_t> levels = {60};
  for (const CMonthData& chapter : DestinationTable) {
    levels.push_back(chapter.EnemyLevelNormal);
    levels.push_back(chapter.EnemyLevelHard);
  }
  for (int32_t row = 0; row < kEnemyParties; ++row) {
    const EnemyPartyData& party = EnemyPartyTable[row];
    for (int32_t base : levels) {
      for (int32_t i = 0; i < party.CountMembers(); ++i) {
        // The phase rows name the level itself.
        const int32_t level = party.MemberLevels[i] + (row >= 63 && row <= 66 ? 0 : base);
        CEnemyData enemy;
        enemy.InitFromType(party.MemberTypes[i], level);
        SCOPED_TRACE(testing::Message() << "party " << row << " member " << i << " level " << level);
        EXPECT_NE(enemy.Name, nullptr);
        EXPECT_EQ(enemy.CellSize, EnemyTypeTable[party.MemberTypes[i]].CellSize);
        EXPECT_GE(enemy.MaxLP, 1);
        EXPECT_LE(enemy.MaxLP, 999999);
        for (int32_t stat : {enemy.Attack, enemy.Defence, enemy.MagicAttack, enemy.MagicDefence}) {
          EXPECT_GE(stat, 1);
          EXPECT_LE(stat, 9999);
        }
        EXPECT_GE(enemy.Speed, 1);
        EXPECT_LE(enemy.Speed, 999);
        if (level >= 0) { EXPECT_FALSE(Packed(enemy.CommandSkills).empty()); }
      }
    }
  }
}

// Row 73 lowers its first member by 59: at a chapter level of 60 it is built
// at level 1; rows 3, 5 and 7 always build their swordsman at 60.
TEST_F(Enemies, PartyLevelOffsetsAsTheGameUsesThem) {
  CEnemyData teacher, swordsman;
  const EnemyPartyData& row73 = EnemyPartyTable[73];
  teacher.InitFromType(row73.MemberTypes[0], row73.MemberLevels[0] + 60);
  EXPECT_EQ(teacher.Level, 1);
  EXPECT_STREQ(teacher.Name, "マジカル先生");
  swordsman.InitFromType(EnemyPartyTable[5].MemberTypes[0], EnemyPartyTable[5].MemberLevels[0] + 2);
  EXPECT_EQ(swordsman.Level, 60);
}

class EnemyRow : public RowDrawFixture {};

TEST_F(EnemyRow, NameAndLevel) {
  CEnemyData enemy;
  enemy.InitFromType(0, 75);
  ExpectDraws(enemy, 0, [&] {
    Text("クロボー", 0, 20, 10, 0xFF000000);
    Text("Lv.60", 0, 20, 10, 0xFF000000, 2);
  });
  ExpectDraws(enemy, 1, [&] {
    Text("クロボー", 0, 20, 10, 0xFFB0B0B0);
    Text("Lv.60", 0, 20, 10, 0xFFB0B0B0, 2);
  });
}

}  // namespace
