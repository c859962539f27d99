/*
 * Drives the title screen frame by frame and checks its list of choices, its cursor and the menus
 * it opens. InitTitle builds the list from the save folder and the settings, so files and unlocks
 * must be in place before it runs. UpdateTitle then advances TitleFrame and reads the key
 * counters, which the tests write by hand as the number of frames a key has been held. Opened
 * menus are recorded and read back through OpenMenuCalls.
 */
#include "game/title_scene.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/global_settings.h"
#include "game/scene_service.h"
#include "platform/input.h"
#include "platform/random.h"
#include "support/menu_recorder.h"
#include "support/scratch_folder.h"
#include "support/shell_log.h"
#include "support/shell_platform_recorder.h"
#include "ui/menu_service.h"

namespace {

class TitleScreen : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ResetSceneTrace();
    ResetMenusForTest();
    ResetInput();
    InitGlobalSettings();
    SeedRandom(3);
    GameState = {};
  }
  void TearDown() override {
    ResetMenusForTest();
    ResetInput();
    ScratchFolderTest::TearDown();
  }

  // Turns the current items into their texts in list order, so one comparison checks both which
  // choices exist and where they stand.
  std::vector<std::string> Labels() {
    std::vector<std::string> labels;
    for (int32_t i = 0; i < TitleScene.ItemCount; ++i) labels.emplace_back(TitleChoiceLabel(TitleScene.TitleItems[i]));
    return labels;
  }

  // Runs frames up to frame n (frames counted from InitTitle).
  static void RunTo(int32_t n) {
    while (TitleScene.TitleFrame < n) UpdateTitle();
  }

  // A counter of 1 is the first frame of a press. The update inside also advances TitleFrame, so a
  // press after RunTo(39) falls on frame 40.
  static void PressDecide() {
    GameSystem.VirtualKeyCounters[KeyDecide] = 1;
    UpdateTitle();
    GameSystem.VirtualKeyCounters[KeyDecide] = 0;
  }

  ShellPlatformRecorder platform_;
};

TEST_F(TitleScreen, ChoicesFollowTheSlotsAndTheSoundTest) {
  InitTitle();
  EXPECT_EQ(Labels(), (std::vector<std::string>{"New Game", "Option", "Exit"}));
  // With three choices the rows step 15 left and 40 down: 479, 464, 449 and 300, 340, 380.
  const int32_t n = TitleScene.ItemCount;
  EXPECT_EQ(TitleLabelPosition(0, n).X, 479);
  EXPECT_EQ(TitleLabelPosition(0, n).Y, 300);
  EXPECT_EQ(TitleLabelPosition(1, n).X, 464);
  EXPECT_EQ(TitleLabelPosition(1, n).Y, 340);
  EXPECT_EQ(TitleLabelPosition(2, n).X, 449);
  EXPECT_EQ(TitleLabelPosition(2, n).Y, 380);
  EXPECT_EQ(GameState.CurrentBGM, 25);

  std::ofstream("save/save17") << "x";  // any file in a slot offers Continue
  GlobalSettings.SoundTestUnlocked = 1;
  GameState.TitleOptionsSet = 1;
  // The save file and the unlock show only after a second InitTitle, which also clears
  // TitleOptionsSet.
  InitTitle();
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Continue", "New Game", "Option", "Sound Test", "Exit"}));
  EXPECT_EQ(GameState.TitleOptionsSet, 0);
}

TEST_F(TitleScreen, CursorWrapsAndRepeatsWhileHeld) {
  InitTitle();
  RunTo(40);
  GameSystem.VirtualKeyCounters[KeyUp] = 1;
  UpdateTitle();
  EXPECT_EQ(TitleScene.TitleCursor, 2);  // the first entry goes to the last
  EXPECT_EQ(PointerCursor::TargetX, 450 - 30);
  EXPECT_EQ(PointerCursor::TargetY, 380 + 80 - 60);
  std::vector<int32_t> moved_on;
  // A held key moves the cursor on its first frame, then waits until count 21 and repeats every
  // third frame. From entry 2 the moves at 21, 24 and 27 lead to 1, 0 and 2 again.
  for (int32_t held = 2; held <= 27; ++held) {
    GameSystem.VirtualKeyCounters[KeyUp] = held;
    const int32_t before = TitleScene.TitleCursor;
    UpdateTitle();
    if (TitleScene.TitleCursor != before) moved_on.push_back(held);
  }
  EXPECT_EQ(moved_on, (std::vector<int32_t>{21, 24, 27}));
  // Up is released first so that Down alone acts; from the last entry it wraps to 0.
  GameSystem.VirtualKeyCounters[KeyUp] = 0;
  const int32_t before = TitleScene.TitleCursor;
  GameSystem.VirtualKeyCounters[KeyDown] = 1;
  UpdateTitle();
  EXPECT_EQ(TitleScene.TitleCursor, (before + 1) % 3);
}

TEST_F(TitleScreen, DecideWaitsForFrameFortyOne) {
  InitTitle();
  RunTo(39);
  PressDecide();  // frame 40
  EXPECT_TRUE(OpenMenuCalls().empty());
  EXPECT_TRUE(TitleListActive);
  // The white is still at its full 255 on the last frame that ignores the key.
  EXPECT_EQ(TitleWhiteAlpha(40), 255);
  PressDecide();  // frame 41: New Game
  ASSERT_EQ(OpenMenuCalls().size(), 1u);
  EXPECT_EQ(OpenMenuCalls()[0].type, MenuType::SelectDifficult);
  EXPECT_FALSE(TitleListActive);
}

TEST_F(TitleScreen, EachChoiceOpensItsMenu) {
  // A cursor value means something only together with slot: a save puts Continue at 0 and moves
  // the others down by one, so Sound Test is at 3 with a save and would be at 2 without.
  struct Case {
    bool slot;
    int32_t cursor;
    MenuType menu;
    int32_t parameter;
    uint8_t options_set;
  } cases[] = {
      {true, 0, MenuType::DiaryMenu, 1, 0},        // Continue: the diary to load
      {false, 0, MenuType::SelectDifficult, 0, 0},  // New Game
      {false, 1, MenuType::ConfigMenu, 0, 1},       // Option
      {true, 3, MenuType::SoundTestMenu, 0, 0},
  };
  GlobalSettings.SoundTestUnlocked = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cursor);
    // The save of an earlier case would bring Continue back, and its recorded menu would spoil the
    // count of one, so both are cleared before InitTitle.
    std::filesystem::remove("save/save00");
    if (c.slot) std::ofstream("save/save00") << "x";
    ResetMenusForTest();
    InitTitle();
    RunTo(50);
    TitleScene.TitleCursor = c.cursor;
    PressDecide();
    ASSERT_EQ(OpenMenuCalls().size(), 1u);
    EXPECT_EQ(OpenMenuCalls()[0].type, c.menu);
    EXPECT_EQ(OpenMenuCalls()[0].parameter, c.parameter);
    EXPECT_EQ(OpenMenuCalls()[0].parent, MenuRoot);
    EXPECT_EQ(GameState.TitleOptionsSet, c.options_set);
  }
}

TEST_F(TitleScreen, OptionsChosenAtTheTitleSurviveNewGame) {
  InitTitle();
  RunTo(50);
  TitleScene.TitleCursor = 1;  // Option
  PressDecide();
  GameState.BriskBattle = 0;  // what the options menu would set
  // There is no InitTitle between the two presses, as it would clear TitleOptionsSet, the mark
  // that Option leaves for New Game. New Game uses up the mark.
  TitleScene.TitleCursor = 0;  // New Game
  PressDecide();
  EXPECT_EQ(GameState.BriskBattle, 0);
  EXPECT_EQ(GameState.TitleOptionsSet, 0);
  EXPECT_EQ(GameState.Money, 300);  // a new game was made
}

TEST_F(TitleScreen, ExitEndsTheProgram) {
  InitTitle();
  RunTo(50);
  // Without a save or the sound test the list has three entries, so Exit is at 2.
  TitleScene.TitleCursor = 2;
  PressDecide();
  EXPECT_TRUE(platform_.window_destroyed);
  EXPECT_TRUE(OpenMenuCalls().empty());
}

TEST(TitleWhite, FadesInThenOut) {
  // White rises over frames 8 to 24 and falls over 40 to 104, rounded down: frame 23 gives 15 *
  // 255 / 16 = 239, frame 72 gives 32 * 255 / 64 = 127 and frame 103 gives 255 / 64 = 3.
  const int32_t frames[] = {0, 7, 8, 16, 23, 24, 39, 40, 72, 103, 104};
  const int32_t alpha[] = {0, 0, 0, 127, 239, 255, 255, 255, 127, 3, 0};
  for (size_t k = 0; k < std::size(frames); ++k) EXPECT_EQ(TitleWhiteAlpha(frames[k]), alpha[k]) << frames[k];
}

}  // namespace
