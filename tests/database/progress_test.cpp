/*
 * Checks how a character record gains experience, takes damage, spends SP and is set up and
 * restored. Records come either from the fixture's Member or from InitFromBase with a character
 * number, and each test then changes fields directly and calls one method. AddExp also alters the
 * caller's pool, so the tests pass a variable and look at it afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "character_fixture.h"

namespace {

using Progress = CharacterTest;

TEST_F(Progress, AddExpLevelsAndRescalesThePool) {
  CPlayerData m = Member(kPlain, 5);
  double pool = 5000;
  EXPECT_TRUE(m.AddExp(2500, pool));
  EXPECT_EQ(m.Level, 7);
  EXPECT_DOUBLE_EQ(m.Exp, 160);  // (2500 - 1000) / 1.25 = 1200, (1200 - 1000) / 1.25
  // The pool first gives up the 2500 that was added, leaving 2500, and each of the two levels
  // gained then divides it by 1.25: 2000, then 1600.
  EXPECT_DOUBLE_EQ(pool, 2500 / 1.25 / 1.25);
  EXPECT_EQ(m.LevelLP, 27 * 50 / 20);  // each level recalculates

  // 160 + 100 stays below the 1000 a level takes, so the result is false: it tells whether a level
  // was gained.
  EXPECT_FALSE(m.AddExp(100, pool));
  EXPECT_EQ(m.Level, 7);
  EXPECT_DOUBLE_EQ(m.Exp, 260);
}

// Reaching 60 clears Exp and the pool whatever is left over, as with 900 + 200 at level 59. A
// member already at 60 loses the pool too.
TEST_F(Progress, AddExpStopsAtLevel60) {
  struct Case {
    int32_t level;
    double exp, add;
  } cases[] = {{59, 900, 200}, {59, 0, 5000}, {60, 0, 10}, {58, 999, 3000}};
  for (const Case& c : cases) {
    CPlayerData m = Member(kPlain, c.level);
    m.Exp = c.exp;
    double pool = 7777;
    m.AddExp(c.add, pool);
    EXPECT_EQ(m.Level, 60) << c.level;
    EXPECT_EQ(m.Exp, 0.0);
    EXPECT_EQ(pool, 0.0);
  }
}

// The unflat reward is exp * (60 + level difference) / 512 plus exp scaled by the difference and
// by 0.98 per member level. A lower source divides: flat, 8 against 10 gives 100 / 1.25 / 1.25 =
// 64. From member level 60 on the reward is 0.
TEST_F(Progress, ExperienceRewards) {
  struct Case {
    bool flat;
    double exp;
    int32_t source, member;
    double want;
  } cases[] = {
      {false, 100, 10, 10, 100.0 * 60 / 512 + 100 * std::pow(0.98, 10)},
      {false, 100, 5, 1, 1007.03125},
      {true, 150, 20, 10, 150 * std::pow(1.25, 5) * std::pow(1.15, 5)},
      {true, 100, 8, 10, 100 / 1.5625},
      {true, 1, 17, 10, std::pow(1.25, 5) * std::pow(1.15, 2)},
      {true, 1, 30, 10, std::pow(1.25, 5) * std::pow(1.15, 5) * std::pow(1.05, 5) * std::pow(1.02, 5)},
      {true, 1, 33, 10,
       std::pow(1.25, 5) * std::pow(1.15, 5) * std::pow(1.05, 5) * std::pow(1.02, 5) * std::pow(1.05, 3)},
      {false, 100, 70, 60, 0},
      {true, 100, 70, 61, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ComputeExpReward(c.flat, c.exp, c.source, c.member), c.want, 1e-9 * (1 + c.want))
        << c.flat << " " << c.exp << " " << c.source << " " << c.member;
  }
  EXPECT_NEAR(ComputeExpReward(false, 100, 10, 10), 93.426, 0.001);
  EXPECT_NEAR(ComputeExpReward(true, 150, 20, 10), 920.726, 0.001);
  // Below level 10 the unflat reward is scaled by (13 - level) / 3: 4 times at level 1.
  const double at_one = 100.0 * 69 / 512 + 100 * std::pow(1.25, 5) * std::pow(1.15, 4) * 0.98;
  EXPECT_NEAR(ComputeExpReward(false, 100, 10, 1), at_one * 4, 1e-9 * at_one);
}

// Damage stops at MaxLP - 1, so 30 + 200 gives 99, while a negative amount heals.
TEST_F(Progress, DamageThatCannotKill) {
  struct Case {
    int32_t max_lp, damage, amount, want;
  } cases[] = {
      {100, 0, 30, 30},   {100, 30, 200, 99}, {100, 99, 5, 99},
      {100, 50, -20, 30}, {100, 120, 5, 120},  // never less damage than before
  };
  for (const Case& c : cases) {
    CCharacterData x;
    x.MaxLP = c.max_lp;
    x.Damage = c.damage;
    x.AddDamageNonLethal(c.amount);
    EXPECT_EQ(x.Damage, c.want) << c.damage << " + " << c.amount;
  }
}

TEST_F(Progress, UseSP) {
  CCharacterData x;
  x.SPMax[0] = 5;
  x.SPUsed[0] = 3;
  // Too little SP fails but still empties the pool: 3 used of 5 becomes 5 used.
  EXPECT_FALSE(x.UseSP(0, 3));
  EXPECT_EQ(x.SPUsed[0], 5);
  EXPECT_EQ(x.SPLeft(0), 0);
  x.SPMax[1] = 3.7;
  x.SPUsed[1] = 3;
  EXPECT_EQ(x.SPLeft(1), 0);
  EXPECT_TRUE(x.UseSP(1, 0));
  x.SPMax[2] = 4;
  EXPECT_TRUE(x.UseSP(2, 4));
  EXPECT_EQ(x.SPUsed[2], 4);
  EXPECT_FALSE(x.UseSP(4, 1));
  EXPECT_FALSE(x.UseSP(-1, 1));
  // With this ability UseSP succeeds and spends nothing, even for pool 7, which would otherwise be
  // refused as -1 and 4 are.
  x.Abilities[9] = 392;
  EXPECT_TRUE(x.UseSP(0, 3));
  EXPECT_TRUE(x.UseSP(7, 3));
  EXPECT_EQ(x.SPUsed[0], 5);
}

TEST_F(Progress, NewGameRecords) {
  CPlayerData m;
  m.InitFromBase(4);
  EXPECT_EQ(m.Value, 4);
  EXPECT_STREQ(m.Name, "ボルテ");
  EXPECT_EQ(m.Level, 30);
  EXPECT_EQ(m.CellSize, 1);
  EXPECT_EQ(m.MainWeaponRow, 0);
  EXPECT_EQ(m.ArmourRow, 3);
  EXPECT_EQ(m.AccessoryRows[0], 5);  // the shoes: slots fill from the highest row down
  EXPECT_EQ(m.AccessoryRows[1], 4);  // the shield
  EXPECT_EQ(m.Items[0], (ItemEntry{23, 0}));
  EXPECT_EQ(m.Items[6], ItemEntry{});
  for (int32_t month = 0; month < CPlayerData::kBoardMonths; ++month) {
    EXPECT_TRUE(std::equal(m.BirthstoneBoard[month], m.BirthstoneBoard[month] + 7,
                           &InitialBoardTable[4][month * 7]));
  }
  EXPECT_EQ(m.FreeSpaceSkills[0], -1);

  CPlayerData nine;
  nine.InitFromBase(9);
  EXPECT_EQ(nine.Items[6], (ItemEntry{263, 0}));
  EXPECT_EQ(nine.Items[7], (ItemEntry{257, 0}));
  // Charges start at 0 and are filled here; UseItemTable is indexed by item id minus 256.
  nine.RestoreAll();
  EXPECT_EQ(nine.Items[6].Count, UseItemTable[263 - 256].FullCount);
  EXPECT_EQ(nine.Items[7].Count, UseItemTable[1].FullCount);

  CPlayerData empty;
  empty.InitFromBase(13);
  EXPECT_EQ(empty.MainWeaponRow, -1);
  for (const ItemEntry& entry : empty.Items) EXPECT_EQ(entry, ItemEntry{});
  EXPECT_EQ(Commands(empty), (std::vector<int32_t>{0}));
}

TEST_F(Progress, RestoreAll) {
  CPlayerData m = Member();
  m.Damage = 40;
  m.SPUsed[2] = 3;
  m.Items[6] = ItemEntry{256, 0};
  // A count of 4 on item 288 is left as it is, while item 256 is refilled to 3.
  m.Items[7] = ItemEntry{288, 4};
  m.Items[9] = ItemEntry{256, 0};  // outside the list
  m.RestoreAll();
  EXPECT_EQ(m.Damage, 0);
  EXPECT_EQ(m.SPUsed[2], 0);
  EXPECT_EQ(m.Items[6].Count, 3);
  EXPECT_EQ(m.Items[7].Count, 4);
  EXPECT_EQ(m.Items[9].Count, 0);
}

}  // namespace
