// One key tape, one trace: the real game on the generated data set, from the
// title through a new game, a walk, a talk that ends in a battle fought by
// the decide key, and the main menu, run twice from a clean start (a new
// game state, an empty save folder, the same seed) in one process. Every
// frame of both runs must give the same trace (support/frame_trace.h): what
// it draws, the sounds it asks for and where the game stands. The whole
// game's tape is run twice the same way (tests/game/whole_game_test.cpp).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/battle_scene.h"
#include "battle/battle_state.h"
#include "game/game_frame.h"
#include "host/key_codes.h"
#include "support/data_set_game.h"
#include "support/frame_trace.h"
#include "support/scratch_folder.h"
#include "ui/menu_service.h"

namespace {

using testing_support::DataSetGame;
using testing_support::FrameDriver;
using testing_support::TapeEvent;

// The tape: taps and holds at fixed frames.
class TapeWriter {
 public:
  // Presses `key` at `frame` for `frames` frames; returns the frame after.
  int Hold(int frame, uint8_t key, int frames) {
    events_.push_back({frame, key, true});
    events_.push_back({frame + frames, key, false});
    return frame + frames;
  }
  int Tap(int frame, uint8_t key) { return Hold(frame, key, 2) + 1; }
  std::vector<TapeEvent> Events() const { return events_; }

 private:
  std::vector<TapeEvent> events_;
};

std::vector<TapeEvent> ScriptedTape(int* length) {
  TapeWriter w;
  int f = 60;                        // the title's list takes input
  f = w.Tap(f, host::key::C) + 20;   // New Game: the difficulty
  f = w.Tap(f, host::key::C) + 20;   // Normal: the save slots
  f = w.Tap(f, host::key::C) + 100;  // start afresh: the first map fades in
  // From (4, 5) left to column 2, down to the person at (2, 8), and talk.
  f = w.Hold(f, host::key::Left, 28) + 40;
  f = w.Hold(f, host::key::Down, 120) + 20;
  f = w.Tap(f, host::key::C) + 30;  // the greeting
  f = w.Tap(f, host::key::C) + 30;  // the choice
  f = w.Tap(f, host::key::C) + 30;  // the first answer fights
  // The battle: the decide key every few frames picks commands and targets
  // until the battle ends. The party falls in its seventh round and the game
  // goes back to the title, where the same taps start a new game.
  for (int i = 0; i < 400; ++i) f = w.Tap(f, host::key::C) + 6;
  f += 200;
  f = w.Tap(f, host::key::X) + 30;  // the main menu
  f = w.Tap(f, host::key::Down) + 10;
  f = w.Tap(f, host::key::Down) + 10;
  f = w.Tap(f, host::key::Z) + 40;
  *length = f;
  return w.Events();
}

struct TapeRun {
  std::vector<uint64_t> frames;
  std::vector<int> scenes;
  bool battle_ended = false;  // won or lost
  bool menu_opened = false;
};

TapeRun PlayTape(const std::vector<TapeEvent>& tape, int length, bool write_data_set) {
  // A clean start: no settings or slots left by a run before.
  std::filesystem::remove_all("save");
  std::filesystem::create_directories("save");
  DataSetGame::Options options;
  options.write_data_set = write_data_set;
  DataSetGame game(options);
  TapeRun run;
  EXPECT_TRUE(game.Ok()) << game.Error();
  if (!game.Ok()) return run;
  FrameDriver& driver = game.Driver();
  driver.SetTape(tape);
  testing_support::FrameTrace trace(driver);
  for (int frame = 1; frame <= length; ++frame) {
    driver.Step(1);
    if (SceneState == kSceneBattle && (BattleScene.State == BattleStateId::Victory ||
                                       BattleScene.State == BattleStateId::Defeat)) {
      run.battle_ended = true;
    }
    if (FindOpenMenu(MenuType::StartMenu) != nullptr) run.menu_opened = true;
  }
  run.frames = trace.Frames();
  run.scenes = trace.Scenes();
  return run;
}

class KeyTapeDeterminism : public ScratchFolderTest {};

TEST_F(KeyTapeDeterminism, OneTapeRunTwiceDrawsTheSameFrames) {
  int length = 0;
  const std::vector<TapeEvent> tape = ScriptedTape(&length);
  const TapeRun first = PlayTape(tape, length, true);
  const TapeRun second = PlayTape(tape, length, false);
  ASSERT_EQ(first.frames.size(), static_cast<size_t>(length));
  ASSERT_EQ(second.frames.size(), first.frames.size());

  // The tape reaches what it is meant to: the field, a battle fought to its
  // end, the field again, and the main menu.
  auto reached = [&](int scene) {
    return std::find(first.scenes.begin(), first.scenes.end(), scene) != first.scenes.end();
  };
  EXPECT_TRUE(reached(kSceneField));
  EXPECT_TRUE(reached(kSceneBattle));
  EXPECT_TRUE(first.battle_ended);
  EXPECT_EQ(first.scenes.back(), kSceneField);
  EXPECT_TRUE(first.menu_opened);

  for (size_t i = 0; i < first.frames.size(); ++i) {
    ASSERT_EQ(first.frames[i], second.frames[i])
        << "frame " << i + 1 << " differs (scene " << first.scenes[i] << " then "
        << second.scenes[i] << ")";
  }
}

}  // namespace
