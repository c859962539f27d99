// The authored birthstone boards keep to the game's rules: month row 12 is
// empty, "初心戻し" is only character 3's December special, every slot grants a
// skill that can be placed, and each character follows a line of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "database/action_data.h"
#include "database/board_skills.h"
#include "database/skill_data.h"

namespace {

bool IsCommandSkill(int32_t skill) { return SkillTable[skill].Type == 1; }

TEST(BoardSkills, MonthRowTwelveIsEmpty) {
  const BoardSkillRows& boards = AuthoredBoardSkills();
  for (int32_t id = 0; id < kCharacterCount; ++id) {
    for (int32_t slot = 0; slot < 8; ++slot) EXPECT_EQ(boards[id][12][slot], 0) << id;
  }
}

TEST(BoardSkills, BeginnersReturnOnlyAsCharacterThreesDecemberSpecial) {
  const BoardSkillRows& boards = AuthoredBoardSkills();
  for (int32_t id = 0; id < kCharacterCount; ++id) {
    for (int32_t month = 0; month < 13; ++month) {
      for (int32_t slot = 0; slot < 8; ++slot) {
        EXPECT_EQ(boards[id][month][slot] == 315, id == 3 && month == 11 && slot == 7)
            << id << " " << month << " " << slot;
      }
    }
  }
}

// Every slot of months 0-11 grants a named skill of the table that the board
// can place (no placeholder), and no command skill or ability repeats on a
// board, so no gem is wasted.
TEST(BoardSkills, EverySlotGrantsAPlaceableSkillOnce) {
  const BoardSkillRows& boards = AuthoredBoardSkills();
  for (int32_t id = 0; id < kCharacterCount; ++id) {
    std::set<int32_t> seen;
    for (int32_t month = 0; month < 12; ++month) {
      std::set<int32_t> row;
      for (int32_t slot = 0; slot < 8; ++slot) {
        const int32_t skill = boards[id][month][slot];
        SCOPED_TRACE(testing::Message() << "character " << id << " month " << month << " slot " << slot);
        ASSERT_TRUE(skill >= 0 && skill < 433);
        const CSkillData& data = SkillTable[skill];
        EXPECT_NE(data.Type, 4);
        EXPECT_EQ(data.Id(), skill);  // not one of the two rows that borrow another's help
        if (IsCommandSkill(skill)) {
          EXPECT_NE(ActionTable[data.Value].Name, nullptr);
          EXPECT_STRNE(ActionTable[data.Value].Name, "");
        } else {
          EXPECT_STRNE(data.Name, "");
        }
        EXPECT_TRUE(row.insert(skill).second);
        if (data.Type != 0) { EXPECT_TRUE(seen.insert(skill).second); }
      }
    }
  }
}

// The list-size growths stay within the list: at most two accessory slots and
// six use-item rows beyond the first ones; and every board opens the three
// free-space slots.
TEST(BoardSkills, ListGrowthAndFreeSpace) {
  const BoardSkillRows& boards = AuthoredBoardSkills();
  for (int32_t id = 0; id < kCharacterCount; ++id) {
    int32_t accessories = 0, use_rows = 0;
    std::set<int32_t> skills;
    for (int32_t month = 0; month < 12; ++month) {
      for (int32_t slot = 0; slot < 8; ++slot) {
        const int32_t skill = boards[id][month][slot];
        skills.insert(skill);
        if (skill == 45) accessories += 1;
        if (skill == 46) use_rows += 2;
        if (skill == 47) use_rows += 4;
      }
    }
    EXPECT_LE(accessories, 2) << id;
    EXPECT_LE(use_rows, 6) << id;
    for (int32_t free_space : {252, 273, 401}) EXPECT_TRUE(skills.count(free_space)) << id;
  }
}

// Each character has a line of its own: no two share more than 60 percent of
// the smaller one's command skills.
TEST(BoardSkills, EachCharacterFollowsItsOwnLine) {
  const BoardSkillRows& boards = AuthoredBoardSkills();
  std::set<int32_t> lines[kCharacterCount];
  for (int32_t id = 0; id < kCharacterCount; ++id) {
    for (int32_t month = 0; month < 12; ++month) {
      for (int32_t slot = 0; slot < 8; ++slot) {
        if (IsCommandSkill(boards[id][month][slot])) lines[id].insert(boards[id][month][slot]);
      }
    }
    EXPECT_GE(lines[id].size(), 12u) << id;
  }
  for (int32_t a = 0; a < kCharacterCount; ++a) {
    for (int32_t b = a + 1; b < kCharacterCount; ++b) {
      int32_t shared = 0;
      for (int32_t s : lines[a]) shared += static_cast<int32_t>(lines[b].count(s));
      const size_t smaller = std::min(lines[a].size(), lines[b].size());
      EXPECT_LE(shared * 10, static_cast<int32_t>(smaller) * 6) << a << " and " << b;
    }
  }
}

}  // namespace
