/*
 * Drives the ending scene frame by frame without the shell and checks how its stages follow one
 * another: the title picture, the staff roll, then a closing picture. The progress flags decide
 * whether the closing picture waits for a key or the game moves on to map 648. Stage, counter,
 * fade and key state are globals, so SetUp clears them before BeginEnding picks the first stage.
 */
#include "game/ending_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/scene_service.h"
#include "platform/input.h"
#include "support/menu_recorder.h"
#include "support/shell_log.h"
#include "ui/menu_service.h"

namespace {

class Ending : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSceneTrace();
    ResetGameFrame();
    ResetMenusForTest();
    ResetInput();
    ClearShellLog();
    GameState = {};
  }
  void TearDown() override {
    ResetMenusForTest();
    ResetInput();
    ResetGameFrame();
  }

  // One frame as the shell runs the scene: count, then draw.
  static void Frame() {
    ++EndingFrameCounter;
    DrawEnding();
  }

  // Frames until the stage changes; -1 when it has not within `limit`.
  static int32_t FramesOfStage(int32_t limit) {
    const int32_t stage = EndingScene.EndingStage;
    for (int32_t n = 1; n <= limit; ++n) {
      Frame();
      if (EndingScene.EndingStage != stage) return n;
    }
    return -1;
  }

  // The scene takes a key as pressed at counter 1. Frame does not advance key counters as
  // UpdateGame would, so the counter goes back to 0 by hand, or later frames would see the press
  // again.
  static void PressOnce(int key) {
    GameSystem.VirtualKeyCounters[key] = 1;
    Frame();
    GameSystem.VirtualKeyCounters[key] = 0;
  }
};

TEST_F(Ending, FirstEndingPlaysThreeStagesAndOpensTheDiaryOverTheTitle) {
  GameState.ProgressFlags = 1;
  BeginEnding(kEndingTitleStage);
  EXPECT_EQ(SceneState, kSceneEnding);
  EXPECT_EQ(FramesOfStage(1000), 185);  // counter 0-184
  EXPECT_EQ(EndingScene.EndingImageName, "data\\otherimg\\title");
  // The roll lasts 9 * 384 = 3456 frames, and the stage changes on the one after it.
  EXPECT_EQ(FramesOfStage(5000), 3457);  // nine sections of 384 frames
  EXPECT_EQ(EndingScene.EndingStage, kClosingPictureStage);

  // The closing picture waits for a key, however long; a held key does not count.
  GameSystem.VirtualKeyCounters[KeyDecide] = 30;
  EXPECT_EQ(FramesOfStage(2000), -1);
  EXPECT_EQ(EndingScene.EndingImageName, "data\\otherimg\\ed20");
  GameSystem.VirtualKeyCounters[KeyDecide] = 0;
  EXPECT_FALSE(SceneChangeFade.Active);
  PressOnce(KeyCancel);
  // The 2000 frames of waiting do not show in the counter: it stands at 280 after the press, and
  // 280 + 48 = 328 ends the stage.
  EXPECT_EQ(EndingFrameCounter, 280);
  EXPECT_EQ(FramesOfStage(100), 48);  // the fade-out to 328
  EXPECT_EQ(SceneChangeFade.Destination.Map, -2);
  ASSERT_EQ(OpenMenuCalls().size(), 1u);
  EXPECT_EQ(OpenMenuCalls()[0].type, MenuType::DiaryMenu);
  EXPECT_EQ(OpenMenuCalls()[0].parameter, 0);  // to save
}

TEST_F(Ending, BothEndingsGoOnToTheTrueEndingsMapThenBackToTheTitle) {
  GameState.ProgressFlags = 3;
  BeginEnding(kEndingTitleStage);
  FramesOfStage(1000);
  EventSkipState = 0x80000000u;  // a cutscene runs, not being skipped
  // With both flags set, the change to map 648 is already requested on the frame that enters the
  // closing stage, so no key is awaited.
  FramesOfStage(5000);
  EXPECT_EQ(EndingScene.EndingStage, kClosingPictureStage);
  EXPECT_EQ(SceneChangeFade.Destination.Map, 648);
  EXPECT_EQ(SceneChangeFade.Destination.X, 2);
  EXPECT_EQ(SceneChangeFade.Destination.Y, 2);
  EXPECT_TRUE(OpenMenuCalls().empty());
  EXPECT_EQ(EventSkipState, 0u);  // the cutscene state ended on the way out

  ResetGameFrame();
  BeginEnding(kTrueEndPictureStage);  // the true ending's map ends with TrueEnd
  Frame();
  EXPECT_EQ(EndingScene.EndingImageName, "data\\otherimg\\ed21");
  for (int n = 0; n < 50; ++n) Frame();
  PressOnce(KeyMenu);
  FramesOfStage(100);
  EXPECT_EQ(EndingScene.EndingStage, 4);
  EXPECT_EQ(SceneChangeFade.Destination.Map, -2);
  ASSERT_EQ(OpenMenuCalls().size(), 1u);
  EXPECT_EQ(OpenMenuCalls()[0].type, MenuType::DiaryMenu);
}

TEST_F(Ending, StaffRollPicturesByDifficultyAndSection) {
  for (int32_t difficulty : {0, 1}) {
    GameState.Difficulty = difficulty;
    BeginEnding(kStaffRollStage);
    std::vector<std::string> pictures;
    for (int32_t n = 0; n < 9 * 384; ++n) {
      Frame();
      // One sample per section gives nine pictures. Two sections share a picture: difficulty 1
      // runs ed10, ed10, ed11, ed11 and so on to ed14, which section 8 has alone.
      if (EndingFrameCounter % 384 == 0) pictures.push_back(EndingScene.EndingImageName);
    }
    const char* first = difficulty == 0 ? "data\\otherimg\\ed0" : "data\\otherimg\\ed1";
    ASSERT_EQ(pictures.size(), 9u);
    for (int32_t s = 0; s < 9; ++s) EXPECT_EQ(pictures[s], first + std::to_string(s / 2)) << s;
  }
}

TEST(StaffRoll, RoleTextsCutOnWholeCharacters) {
  for (int32_t s = 0; s < kStaffRollSections; ++s) {
    const std::string role = StaffRollCredits[s].Role;
    for (int32_t n = 1; 2 * n <= static_cast<int32_t>(role.size()); ++n) {
      const std::string cut = StaffRollRolePrefix(s, n);
      ASSERT_EQ(cut.size(), static_cast<size_t>(2 * n));
      // Every cut ends after a whole character: a lead byte never ends it.
      const auto last = static_cast<unsigned char>(cut[cut.size() - 2]);
      // `last` is the second byte from the end, where the final two-byte character starts. Trail
      // bytes can fall in these ranges too, so the proof lies in trying n = 1, 2, 3 and on: each
      // cut adds one pair to a prefix already found whole.
      const bool pair = (last >= 0x81 && last <= 0x9F) || (last >= 0xE0 && last <= 0xFC) || cut.substr(cut.size() - 2) == " \n";
      EXPECT_TRUE(pair) << s << " " << n;
    }
    // An n past the end returns the whole text, while n = 0 or section 9, one past the nine
    // played, returns an empty one.
    EXPECT_EQ(StaffRollRolePrefix(s, 99), role);
  }
  EXPECT_EQ(StaffRollRolePrefix(0, 0), "");
  EXPECT_EQ(StaffRollRolePrefix(9, 3), "");
}

}  // namespace
