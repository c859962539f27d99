/*
 * Brings the real game up on a generated data set and takes it down again, either through an
 * object or through a gtest fixture. Both write the set into the current folder, install the
 * game's surroundings and then start the frame driver; on the way back the driver goes first and
 * the surroundings after it. The set is written to a relative path, so the current folder has to
 * be chosen before any of this begins.
 */
#include "data_set_game.h"

#include <memory>
#include <string>
#include <system_error>

#include "battle/battle_scene.h"
#include "datagen/data_set.h"
#include "datagen/map_set.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/global_settings.h"
#include "game/scene_service.h"
#include "game/start_up.h"
#include "host/sound_device.h"
#include "menu_recorder.h"
#include "platform/framework.h"
#include "platform/game_hooks.h"
#include "platform/texture_cache.h"
#include "shell_log.h"
#include "sound/sound_calls.h"
#include "test_pattern_hooks.h"
#include "ui/pointer_cursor.h"

namespace testing_support {

void InstallGameForTest() {
  host::InstallSoundDevice(std::make_shared<host::FakeSoundDevice>());
  ResetSoundLibrary();
  SetTextureLoaderMode(TextureLoaderMode::Synchronous);
  InitGlobalSettings();
  ResetGameFrame();
  ResetSceneTrace();
  ResetMenusForTest();
  Framework.Fullscreen = false;
  // Start-up's new game keeps parts of the last one (and rolls the market
  // from them): a game of an earlier test must not leak into this one.
  GameState = {};
  ResetBattleSceneCounters();
  InitPointerCursor();  // its sparkles draw from the stream every sixth frame
  InstallGameShell();
}

void GoToTheFirstMap() {
  GameState.CurrentMonth = 0;
  GameState.PreviousMonth = 0;
  RequestMapChange(SceneChangeFade, datagen::kFirstMapNumber, 4, 5, 3, 3);
}

void RemoveGameForTest() {
  ResetMenusForTest();
  SetGameHooks(TestPatternHooks());
  ResetSoundLibrary();
  host::InstallSoundDevice(nullptr);
  SetTextureLoaderMode(TextureLoaderMode::Threads);
}

DataSetGame::DataSetGame(Options options) {
  if (options.write_data_set) {
    datagen::DataSetOptions data;
    data.sound.last_track = 0;  // one music track is enough for a test
    std::string failed;
    // On failure the constructor leaves before anything is installed: driver_ stays null, so Ok()
    // is false and Error() returns this text.
    if (!datagen::WriteDataSet(".", data, &failed)) {
      error_ = "the data set could not be written: " + failed;
      return;
    }
  }
  InstallGameForTest();
  // The driver's constructor starts the game, so the hooks, sound device and loader mode must be
  // in place by now.
  driver_ = std::make_unique<FrameDriver>(options.driver);
}

DataSetGame::~DataSetGame() {
  // Reset by hand because members are destroyed only after this body, and the game has to shut
  // down while its own hooks are still installed.
  driver_.reset();
  RemoveGameForTest();
}

}  // namespace testing_support

void DataSetGameTest::SetUp() {
  datagen::DataSetOptions options;
  options.sound.last_track = 0;
  previous_ = std::filesystem::current_path();
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  folder_ = previous_ / "scratch" / (std::string(info->test_suite_name()) + "." + info->name());
  // A failed run leaves its folder behind, so the next run clears it first.
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_ / "save");
  std::filesystem::current_path(folder_);
  ASSERT_TRUE(datagen::WriteDataSet(".", options));
  ChangeDataSet();
  // A fatal failure inside ChangeDataSet returns only from that function, so it has to be looked
  // for here.
  if (HasFatalFailure()) return;
  testing_support::InstallGameForTest();
}

void DataSetGameTest::TearDown() {
  testing_support::RemoveGameForTest();
  // Leave the folder before removing it; some systems refuse to remove a current folder.
  std::filesystem::current_path(previous_);
  // The data set is large and made again each run; the pictures stay.
  if (!HasFailure()) {
    // With an error code the removal does not throw, so a file still held open cannot fail a test
    // that passed.
    std::error_code ignored;
    std::filesystem::remove_all(keep_pictures_ ? folder_ / "data" : folder_, ignored);
  }
}

void DataSetGameTapeTest::TearDown() {
  driver_.reset();
  DataSetGameTest::TearDown();
}

bool DataSetGameTapeTest::Start(enum testing_support::FrameDriver::Device device) {
  testing_support::FrameDriver::Options options;
  options.device = device;
  driver_ = std::make_unique<testing_support::FrameDriver>(options);
  keys_.Drive(*driver_);
  return driver_->Ok();
}
