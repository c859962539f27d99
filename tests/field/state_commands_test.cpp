// The game-state, party, item, shop and menu commands run by the interpreter.
#include "field/state_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "event_fixture.h"
#include "database/month_data.h"
#include "game/ending_scene.h"
#include "game/game_frame.h"
#include "ui/menu_service.h"
#include "support/menu_recorder.h"

namespace {

struct StateCommandsTest : EventFixture {
  void SetUp() override {
    EventFixture::SetUp();
    ResetMenusForTest();
    NewGame(GameState);
  }
  // The skip state is global, so a case that ran while skipping must not leave it set for the next
  // test.
  void TearDown() override {
    EventSkipState = 0;
    ResetMenusForTest();
    EventFixture::TearDown();
  }
  // Runs the commands as an event for one frame. The appended Store is a marker: Flag(0) becomes 1
  // only if the event got past the commands within that frame, without stopping or waiting.
  void Run(const std::string& source, bool skipping = false) {
    ResetEventInterpreter();  // which ends any skip
    // Set after the reset, which would clear it, and before the frame that runs the commands.
    EventSkipState = skipping ? 0x80000020 : 0;
    Load(source + "\nStore Flag[0] 1\nEnd");
    ASSERT_NE(StartEvent(0, 0, 0, nullptr, false), nullptr);
    Frame();
  }
  static std::vector<int32_t> Slots() {
    return std::vector<int32_t>(GameState.PartySlots, GameState.PartySlots + GameStateRecord::kPartySlotCount);
  }
};

// The text 0-1 is an expression worth -1, so numbers below the range are tried as well as those
// just past it: 15 for characters and 416 for items.
TEST_F(StateCommandsTest, NumbersOutOfRangeDoNothing) {
  const GameStateRecord before = GameState;
  for (const char* script : {"SetFriend 15", "SetFriend 0-1", "SetEggFriend 15", "SetParty 15",
                             "LeaveParty 0-1", "GetItem 416", "SpendItem 0-1", "AddMarket 0-1",
                             "AddMarket 416"}) {
    SCOPED_TRACE(script);
    Run(script);
    EXPECT_EQ(Flag(0), 1) << "the event goes on";
    // Cleared so that the next script has to set the marker itself.
    Flag(0) = 0;
    EXPECT_EQ(Slots(), std::vector<int32_t>(before.PartySlots, before.PartySlots + GameStateRecord::kPartySlotCount));
    EXPECT_EQ(FindOpenMenu(MenuType::OverItemMenu), nullptr);
  }
  EXPECT_EQ(0, std::memcmp(before.Joined, GameState.Joined, sizeof before.Joined));
  EXPECT_EQ(0, std::memcmp(before.MarketStock, GameState.MarketStock, sizeof before.MarketStock));
  // A valid number as the counterpart: the stock rises by one and the item is marked as new.
  Run("AddMarket 7");
  EXPECT_EQ(GameState.MarketStock[7], before.MarketStock[7] + 1);
  EXPECT_EQ(GameState.MarketNew[7], 1);
}

TEST_F(StateCommandsTest, LeavePartyKeepsJoinedCharactersInTheReserve) {
  const int32_t member = GameState.PartySlots[0];
  ASSERT_GE(member, 0);
  const std::vector<int32_t> before = Slots();
  // Finds the lowest character number that is in none of the four active slots, 0 to 3; the
  // reserve starts at slot 4.
  int32_t outsider = -1;
  for (int32_t c = 0; c < GameStateRecord::kCharacterCount && outsider < 0; ++c)
    if (std::find(before.begin(), before.begin() + 4, c) == before.begin() + 4) outsider = c;
  Run("LeaveParty " + std::to_string(outsider));
  EXPECT_EQ(Slots(), before) << "a character in no active slot changes nothing";

  // A full reserve drops its last entry.
  for (int slot = 4; slot < GameStateRecord::kPartySlotCount; ++slot) GameState.PartySlots[slot] = 14;
  GameState.Joined[member] = 1;
  // Slot 18 is the last of the reserve. It gets a number different from the 14s around it, so that
  // its loss can be seen when the leaver is put in.
  GameState.PartySlots[18] = 13;
  std::vector<int32_t> reserve_before(GameState.PartySlots + 4, GameState.PartySlots + 19);
  Run("LeaveParty " + std::to_string(member));
  EXPECT_NE(GameState.PartySlots[0], member);
  const std::vector<int32_t> after = Slots();
  EXPECT_NE(std::find(after.begin() + 4, after.end(), member), after.end()) << "it stays in the reserve";
  EXPECT_EQ(std::find(after.begin(), after.end(), 13), after.end()) << "the last entry dropped";
}

TEST_F(StateCommandsTest, MenusAndTheirParameters) {
  // The month differs from the previous one, which lets the month-start menu open. Opening it uses
  // up that chance, so the second run finds nothing to show.
  GameState.CurrentMonth = 3;
  GameState.PreviousMonth = 2;
  Run("OpenMenu 0");
  EXPECT_NE(FindOpenMenu(MenuType::MonthStartMenu), nullptr);
  // Without this the menu from the first run would still be found after the second.
  ResetMenusForTest();
  Run("OpenMenu 0");
  EXPECT_EQ(FindOpenMenu(MenuType::MonthStartMenu), nullptr) << "once per chapter";
  Run("OpenMenu 7");
  EXPECT_EQ(Flag(0), 1);
  Run("Shop 4 0");
  ASSERT_NE(FindOpenMenu(MenuType::ShopMenu), nullptr);
  ResetMenusForTest();
  Run("Farm 1");
  EXPECT_NE(FindOpenMenu(MenuType::FarmMenu), nullptr);

  // The tutorial needs both difficulty 0 and no skip in progress; each failing row breaks just one
  // of the two.
  struct Case {
    int difficulty;
    bool skipping;
    bool opens;
  } cases[] = {{0, false, true}, {1, false, false}, {0, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.difficulty << c.skipping);
    ResetMenusForTest();
    GameState.Difficulty = c.difficulty;
    Run("Tutorial 3", c.skipping);
    EXPECT_EQ(FindOpenMenu(MenuType::TutorialMenu) != nullptr, c.opens);
  }
}

TEST_F(StateCommandsTest, NextMonthClosesOnlyAChapterInProgress) {
  // Month -1 stands for no chapter in progress, and NextMonth puts it back to -1 when it closes
  // one. The shortcut value 5 is there to show whether the command touched anything.
  GameState.CurrentMonth = -1;
  GameState.Shortcut.Map = 5;
  Run("NextMonth");
  EXPECT_EQ(GameState.Shortcut.Map, 5) << "no chapter: nothing";
  EXPECT_EQ(Flag(0), 1) << "never ends the event";
  GameState.CurrentMonth = 1;
  const int32_t month = GetDestination(1)->Month;
  Run("NextMonth");
  EXPECT_EQ(GameState.CurrentMonth, -1);
  EXPECT_EQ(GameState.Shortcut.Map, -1);
  // The calendar moves to the month after the closed chapter's own, but not past 12: a chapter in
  // month 4 leads to 5, and one in month 12 stays at 12.
  EXPECT_EQ(GameState.Month, std::min(month + 1, 12));
}

TEST_F(StateCommandsTest, OpenBoxOnlyForAnUnopenedBox) {
  // The loaded script does nothing but end, so a menu that appears comes from the trigger and not
  // from a script command.
  Load("End");
  for (auto [opened, menu] : {std::pair{false, true}, std::pair{true, false}}) {
    SCOPED_TRACE(opened);
    ResetMenusForTest();
    GameState.Box[9] = opened ? 1 : 0;
    FireTrigger(kTriggerOpenBox, 9, -1);
    Frame();
    EXPECT_EQ(FindOpenMenu(MenuType::BoxStartMenu) != nullptr, menu);
    // The trigger must leave no event running, whether or not the box opened its menu.
    for (const EventContext& c : EventContexts) EXPECT_TRUE(c.Finished);
  }
  ResetMenusForTest();
  FireTrigger(kTriggerOpenBox, 600, -1);
  Frame();
  EXPECT_EQ(FindOpenMenu(MenuType::BoxStartMenu), nullptr) << "no box 600";
}

// Argument 3 starts the change to the village at once, while 0 opens the menu and leaves the
// choice to the player.
TEST_F(StateCommandsTest, ReturnVillageForcedChangesToTheVillage) {
  ResetGameFrame();
  Run("ReturnVillage 3");
  EXPECT_TRUE(SceneChangeFade.Active);
  // Negative map numbers are places other than field maps: -1 here is the village, and -2 in the
  // ending test is the title.
  EXPECT_EQ(PendingDestination.Map, -1);
  EXPECT_EQ(GameState.FieldBGM, 2);
  Run("ReturnVillage 0");
  EXPECT_NE(FindOpenMenu(MenuType::ReturnVillage), nullptr);
}

TEST_F(StateCommandsTest, EndingCommandsStartTheirStageOrLeaveWhileSkipping) {
  struct Case {
    const char* script;
    bool skipping;
    int32_t scene;  // -1: the scene is left through a change to the title
    int32_t stage;
  } cases[] = {
      {"Ending", false, kSceneEnding, kEndingTitleStage},
      {"Ending", true, -1, 0},
      {"TrueEnd", false, kSceneEnding, kTrueEndPictureStage},
  };
  for (const auto& c : cases) {
    ResetGameFrame();
    ResetMenusForTest();
    // Set again for each case, because the case before may have moved on to the ending scene.
    SceneState = kSceneField;
    GameState.ProgressFlags = 0;
    // A value that no case expects, so a stage the command failed to set cannot pass by chance.
    EndingScene.EndingStage = -7;
    Run(c.script, c.skipping);
    if (c.scene < 0) {
      // While skipping, the scene is not switched directly: it stays the field, with a fade under
      // way towards the title.
      EXPECT_EQ(SceneState, kSceneField) << c.script;
      EXPECT_TRUE(SceneChangeFade.Active) << c.script;
      EXPECT_EQ(PendingDestination.Map, -2) << c.script;
    } else {
      EXPECT_EQ(SceneState, c.scene) << c.script;
      EXPECT_EQ(EndingScene.EndingStage, c.stage) << c.script;
      EXPECT_EQ(EndingFrameCounter, -1) << c.script;
    }
  }
}

}  // namespace
