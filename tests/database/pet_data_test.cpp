// The pets: the rows the game gives, the row constructor's argument order and
// limits, and the skills every pet brings.

#include <gtest/gtest.h>

#include <vector>

#include "database/pet_data.h"
#include "database/skill_data.h"

namespace {

// A pet without skills has a null pointer and a count of 0, which gives an empty vector.
std::vector<int32_t> Skills(const CPetData& pet) {
  return std::vector<int32_t>(pet.Skills, pet.Skills + pet.SkillCount);
}

TEST(Pets, RowsAsTheGameGivesThem) {
  struct Case {
    int32_t id;
    const char* name;
    // The SP percentage stands right after LP here, while Define takes it last, so a row's
    // arguments cannot be copied across in the same order.
    int32_t image, size, column, lp, sp, at, df, ma, md, spd;
    std::vector<int32_t> skills;
  } cases[] = {
      {0, "★クロたん", 100, 1, 2, 40, 0, 75, 50, 75, 50, 100, {418, 93}},
      {2, "★ガン九郎", 105, 1, 0, 60, 50, 40, 200, 10, 10, 20, {69, 70, 71, 207, 208}},
      {5, "★クマクマ", 111, 2, 1, 80, 100, 100, 100, 10, 10, 80, {53, 63, 64, 372}},
      {8, "★ハチ", 138, 1, 1, 150, 100, 60, 50, 10, 50, 80, {73, 74, 415, 416, 371, 199, 200}},
      {9, "★バーン隊長", 119, 2, 2, 100, 100, 120, 100, 120, 100, 100,
       {65, 75, 409, 410, 373, 242, 247}},
  };
  for (const Case& c : cases) {
    CPetData& pet = PetTable[c.id];
    EXPECT_STREQ(pet.GetName(), c.name);
    EXPECT_EQ(pet.Value, c.id);
    EXPECT_EQ(pet.Image, c.image) << c.id;
    EXPECT_EQ(pet.CellSize, c.size) << c.id;
    EXPECT_EQ(pet.Column, c.column) << c.id;
    EXPECT_EQ(pet.LPPercent, c.lp) << c.id;
    EXPECT_EQ(pet.SPPercent, c.sp) << c.id;
    EXPECT_EQ(pet.AttackPercent, c.at) << c.id;
    EXPECT_EQ(pet.DefencePercent, c.df) << c.id;
    EXPECT_EQ(pet.MagicAttackPercent, c.ma) << c.id;
    EXPECT_EQ(pet.MagicDefencePercent, c.md) << c.id;
    EXPECT_EQ(pet.SpeedPercent, c.spd) << c.id;
    EXPECT_EQ(Skills(pet), c.skills) << c.id;
  }
  EXPECT_EQ(PetTable[0].GetRowHeight(), 22);
}

// A pet's skills are command skills or abilities, nothing the pet could not use.
TEST(Pets, SkillsAreCommandSkillsOrAbilities) {
  for (CPetData& pet : PetTable) {
    for (int32_t s : Skills(pet)) {
      // The ASSERT ends the test before a number outside 0 to 511 can index SkillTable.
      ASSERT_TRUE(s >= 0 && s < 512);
      EXPECT_TRUE(SkillTable[s].Type == 1 || SkillTable[s].Type == 2) << pet.Value << " " << s;
    }
  }
}

TEST(Pets, DefineTakesTheSPPercentLast) {
  CPetData pet;
  // The seven percentages all differ, 11 to 17, so two swapped arguments show up. The skill list
  // stops at the first -1: 1 and 2 are kept, the 3 is dropped.
  pet.Define("p", 4, 7, 2, 3, 11, 12, 13, 14, 15, 16, 17, {1, 2, -1, 3});
  EXPECT_EQ(pet.LPPercent, 11);
  EXPECT_EQ(pet.AttackPercent, 12);
  EXPECT_EQ(pet.DefencePercent, 13);
  EXPECT_EQ(pet.MagicAttackPercent, 14);
  EXPECT_EQ(pet.MagicDefencePercent, 15);
  EXPECT_EQ(pet.SpeedPercent, 16);
  EXPECT_EQ(pet.SPPercent, 17);
  EXPECT_EQ(Skills(pet), (std::vector<int32_t>{1, 2}));
  // An empty list needs no end mark, and defining the row again clears the two skills set above.
  pet.Define("p", 4, 7, 2, 3, 1, 1, 1, 1, 1, 1, 1, {});
  EXPECT_EQ(pet.SkillCount, 0);
  EXPECT_EQ(pet.Skills, nullptr);
  // The pets fill rows 0 to 9, so 10 is the first number past the end and gives null.
  EXPECT_EQ(GetPet(10), nullptr);
  EXPECT_EQ(GetPet(-1), nullptr);
  EXPECT_EQ(GetPet(9), &PetTable[9]);
}

}  // namespace
