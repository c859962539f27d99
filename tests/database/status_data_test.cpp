/*
 * Checks the status table against sampled rows and against lists of the ids that share a property.
 * The lists come from a small filter over the defined ids, so a changed row shows up even if it is
 * not among the samples. The help test goes through the menu recorder, which it clears itself
 * because these tests have no fixture.
 */
#include "database/status_data.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "ui/menu_service.h"
#include "support/menu_recorder.h"

namespace {

// Takes a plain function pointer, which a lambda converts to only while it captures nothing. The
// ids come back in ascending order, so the expected lists must be sorted too.
std::vector<int32_t> StatusesWhere(bool (*test)(const CStatusData&)) {
  std::vector<int32_t> ids;
  for (int32_t id = 0; id < StatusId::Count; ++id) {
    if (test(StatusTable[id])) ids.push_back(id);
  }
  return ids;
}

TEST(StatusRecords, Rows) {
  struct Case {
    int32_t id;
    std::string_view name, english;
    int32_t turns;
    uint32_t colour;
    int32_t sound;
  } cases[] = {
      {0, "毒", "POISON", 255, 0xFF40B040, 25},
      {3, "麻痺", "PARALYSE", 8, 0xFFFFFF00, 30},
      {7, "即死", "DEATH", 255, 0xFF808080, -1},
      {14, "モール", "DIVE!", 100, 0xFFFF8000, 25},
      {21, "挑発", "!!!", 1, 0xFFFF0000, -1},
      {23, "不死", "UNDEAD...", 1, 0xFF202020, 25},
      {25, "", "TARGET!", 2, 0xFFFF0000, -1},
      {26, "気絶", "STUN!", 1, 0xFFFF8000, 17},
  };
  for (const Case& c : cases) {
    const CStatusData& row = StatusTable[c.id];
    EXPECT_EQ(row.Value, c.id);
    EXPECT_EQ(row.Name, c.name) << c.id;
    EXPECT_EQ(row.EnglishName, c.english) << c.id;
    EXPECT_EQ(row.DefaultTurns, c.turns) << c.id;
    EXPECT_EQ(row.Colour, c.colour) << c.id;
    EXPECT_EQ(row.Sound, c.sound) << c.id;
  }
  for (int32_t id = 0; id < StatusId::Count; ++id) EXPECT_EQ(StatusTable[id].Value, id);
  // Rows past the defined ids have Value 0, the same as status 0, so Value alone cannot tell an
  // unused row from 毒. Their name is empty text and not null.
  for (int32_t id = StatusId::Count; id < StatusTable.Count; ++id) {
    EXPECT_EQ(StatusTable[id].Value, 0);
    EXPECT_STREQ(StatusTable[id].Name, "");
  }
}

// Curing removes the harmful ones, dispelling the others; a few play no
// sound and a few show their count.
TEST(StatusRecords, RowsThatShareAFlag) {
  EXPECT_EQ(StatusesWhere([](const CStatusData& s) { return s.Negative == 1; }),
            (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 18, 21, 26}));
  // A negative Sound means that none is played; the three ids found are the rows with -1 in the
  // samples above.
  EXPECT_EQ(StatusesWhere([](const CStatusData& s) { return s.Sound < 0; }),
            (std::vector<int32_t>{7, 21, 25}));
  EXPECT_EQ(StatusesWhere([](const CStatusData& s) { return s.ShowCount == 1; }),
            (std::vector<int32_t>{9, 12, 16, 17, 19, 20}));
  EXPECT_EQ(StatusesWhere([](const CStatusData& s) { return s.DefaultTurns == 255; }),
            (std::vector<int32_t>{0, 6, 7, 13, 17, 18}));
}

TEST(StatusRecords, ShowHelpOpensTheStatusHelp) {
  ResetMenusForTest();
  // The argument 3 differs from the status number on purpose: the recorded parameter must be 16,
  // the row's own number.
  StatusTable[16].ShowHelp(3);
  const auto& calls = OpenMenuCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].type, MenuType::StatusHelp);
  EXPECT_EQ(calls[0].parent, MenuRoot);
  EXPECT_EQ(calls[0].parameter, 16);
  // Clears the recorded call so that it does not reach a later test. A failed ASSERT above returns
  // before this line, which is why the test also resets at its start.
  ResetMenusForTest();
  EXPECT_EQ(StatusTable[0].GetRowHeight(), 26);
  EXPECT_STREQ(StatusTable[0].GetName(), "毒");
}

}  // namespace
