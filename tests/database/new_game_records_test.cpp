// The new-game records of the fifteen characters with the authored boards and
// equipment: the stats the character rules give, worked out apart from the code
// from the base values, the starting boards and the starting equipment.

#include <gtest/gtest.h>

#include "database/board_skills.h"
#include "database/character_data.h"
#include "database/party_state_link.h"
#include "support/fake_links.h"

namespace {

class NewGameRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    FakePartyStateLink().Reset();
    InstallBoardSkillTable(nullptr);  // the built-in boards
  }
  void TearDown() override { FakePartyStateLink().Reset(); }
};

// LP: (level + 20) x (base LP + the board's LP growth) / 20, plus the worn
// equipment's LP; then every stat by the percentages of the board's and the
// equipment's abilities. No character starts without LP.
TEST_F(NewGameRecords, EveryCharacterStartsWithTheStatsTheRulesGive) {
  struct Case {
    int32_t id, level, max_lp, attack, defence, magic_attack, magic_defence, speed;
  } cases[] = {
      {0, 6, 230, 47, 16, 30, 11, 51},
      {1, 6, 106, 50, 1, 60, 15, 62},
      {2, 0, 130, 30, 7, 10, 5, 109},
      {3, 20, 308, 23, 13, 80, 67, 48},
      {4, 30, 1183, 150, 81, 20, 31, 47},
      {5, 18, 1165, 33, 42, 225, 31, 83},
      {6, 32, 1832, 140, 66, 135, 91, 54},
      {7, 5, 607, 124, 27, 25, 31, 69},
      {8, 7, 268, 1, 7, 54, 124, 70},
      {9, 40, 1458, 1263, 42, 477, 27, 121},
      {10, 4, 336, 69, 17, 5, 4, 28},
      {11, 8, 778, 30, 19, 101, 57, 70},
      {12, 0, 1113, 20, 49, 103, 119, 30},
      {13, 1, 52, 30, 30, 20, 20, 40},
      {14, 1, 52, 30, 30, 20, 20, 40},
  };
  for (const Case& c : cases) {
    CPlayerData member;
    member.InitFromBase(c.id);
    EXPECT_EQ(&BoardSkillTable[c.id], &AuthoredBoardSkills()[c.id]);
    SCOPED_TRACE(testing::Message() << "character " << c.id);
    EXPECT_EQ(member.Level, c.level);
    EXPECT_EQ(member.MaxLP, c.max_lp);
    EXPECT_GT(member.MaxLP, 1);
    EXPECT_EQ(member.Attack, c.attack);
    EXPECT_EQ(member.Defence, c.defence);
    EXPECT_EQ(member.MagicAttack, c.magic_attack);
    EXPECT_EQ(member.MagicDefence, c.magic_defence);
    EXPECT_EQ(member.Speed, c.speed);
  }
}

}  // namespace
