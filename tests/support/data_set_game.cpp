#include "support/data_set_game.h"

#include "battle/battle_scene.h"
#include "datagen/data_set.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/global_settings.h"
#include "game/start_up.h"
#include "host/sound_device.h"
#include "platform/framework.h"
#include "platform/game_hooks.h"
#include "platform/texture_cache.h"
#include "sound/sound_calls.h"
#include "support/menu_recorder.h"
#include "support/shell_log.h"
#include "support/test_pattern_hooks.h"
#include "ui/pointer_cursor.h"

namespace testing_support {

DataSetGame::DataSetGame(Options options) {
  if (options.write_data_set) {
    datagen::DataSetOptions data;
    data.sound.last_track = 0;  // one music track is enough for a test
    std::string failed;
    if (!datagen::WriteDataSet(".", data, &failed)) {
      error_ = "the data set could not be written: " + failed;
      return;
    }
  }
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
  driver_ = std::make_unique<FrameDriver>(options.driver);
}

DataSetGame::~DataSetGame() {
  driver_.reset();
  ResetMenusForTest();
  SetGameHooks(TestPatternHooks());
  ResetSoundLibrary();
  host::InstallSoundDevice(nullptr);
  SetTextureLoaderMode(TextureLoaderMode::Threads);
}

}  // namespace testing_support
