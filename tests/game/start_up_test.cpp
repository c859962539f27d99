#include "game/start_up.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "database/game_state_link.h"
#include "database/item_data.h"
#include "database/party_state_link.h"
#include "database/record_sources.h"
#include "datagen/data_set.h"
#include "datagen/tone_generator.h"
#include "datagen/wav_writer.h"
#include "field/field_scene.h"
#include "game/battle_service.h"
#include "game/database_links.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/global_settings.h"
#include "game/scene_service.h"
#include "game/title_scene.h"
#include "host/file_system.h"
#include "host/sound_device.h"
#include "platform/entry.h"
#include "platform/font.h"
#include "platform/framework.h"
#include "platform/game_hooks.h"
#include "platform/texture_cache.h"
#include "sound/buffer_manager.h"
#include "sound/sound_calls.h"
#include "support/fake_links.h"
#include "support/frame_driver.h"
#include "support/scratch_folder.h"
#include "support/shell_log.h"
#include "support/test_pattern_hooks.h"
#include "ui/element.h"
#include "ui/panel_sources.h"
#include "ui/window_sources.h"

namespace {

class StartUp : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    host::InstallSoundDevice(std::make_shared<host::FakeSoundDevice>());
    ResetSoundLibrary();
    SetTextureLoaderMode(TextureLoaderMode::Synchronous);
    InitGlobalSettings();
    ResetGameFrame();
    ResetSceneTrace();
    ClearShellLog();
    GameState = {};
    Framework.Fullscreen = false;
    InstallGameShell();
  }
  void TearDown() override {
    SetGameHooks(TestPatternHooks());
    ResetSoundLibrary();
    host::InstallSoundDevice(nullptr);
    Framework.Fullscreen = false;
    ScratchFolderTest::TearDown();
  }
};

TEST_F(StartUp, LeavesTheGameAtTheTitleWithEverythingLoaded) {
  GlobalSettingsRecord saved;
  saved.Fullscreen = 1;
  saved.PadButtons[4] = 9;
  ASSERT_TRUE(WriteGlobalSettingsFile(saved));
  std::filesystem::create_directories("data/se");
  datagen::ToneSpec tone;
  tone.ms = 100;
  ASSERT_TRUE(datagen::WriteFileBytes("data/se/00.wav",
                                      datagen::MakeWav16(datagen::MakeTone(tone), 2, 44100)));

  {
    testing_support::FrameDriver driver;
    ASSERT_TRUE(driver.Ok()) << driver.Error();

    // The first step.
    EXPECT_STREQ(WindowTitle, "Tavrosil");
    EXPECT_EQ(GlobalSettings.PadButtons[4], 9);
    EXPECT_TRUE(Framework.Fullscreen);  // the device was made full screen
    EXPECT_EQ(BattleRequest.Count, 8);
    EXPECT_EQ(GameState.Money, 300);
    for (int32_t id = 0; id <= 416; ++id) ASSERT_NE(ItemTable[id], nullptr) << id;

    // The second step.
    const int heights[13] = {15, 10, 12, 15, 26, 15, 22, 48, 14, 32, 17, 256, 56};
    for (int slot = 0; slot < 13; ++slot) {
      SCOPED_TRACE(slot);
      EXPECT_TRUE(GetFontSlot(slot).Created);
      EXPECT_EQ(GetFontSlot(slot).Height, heights[slot]);
      EXPECT_EQ(GetFontSlot(slot).Weight, slot == 3 ? 0 : 1000);
    }
    EXPECT_STREQ(GetFontSlot(11).FaceName, "ＭＳ Ｐ明朝");
    EXPECT_FALSE(GetFontSlot(13).Created);
    EXPECT_TRUE(SceneSnapshot.Texture.HasRecord());
    EXPECT_TRUE(BattleScreenCopy.HasRecord());
    EXPECT_NE(GetBufferManager().Get(8), nullptr);  // 00.wav
    EXPECT_EQ(GetBufferManager().Get(9), nullptr);  // missing files leave the number empty
    EXPECT_DOUBLE_EQ(FrameIntervalMs, 1000.0 / 60.0);
    const auto& log = ShellLog();
    const auto chips = std::find(log.begin(), log.end(), "LoadMapChips");
    const auto title = std::find(log.begin(), log.end(), "InitTitle");
    ASSERT_NE(chips, log.end());
    ASSERT_NE(title, log.end());
    EXPECT_LT(chips, title);
    EXPECT_EQ(SceneState, kSceneTitle);

    ClearShellLog();
    driver.Step(2);
    EXPECT_EQ(std::count(ShellLog().begin(), ShellLog().end(), "UpdateTitle"), 2);
    EXPECT_EQ(GameState.PlayTime, 2);

    // Heard marks set during play reach the file at exit.
    GlobalSettings.BGMHeard[5] = 1;
  }
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(host::ReadWholeFile(kGlobalSettingsFile, bytes, 1 << 10));
  const GlobalSettingsRecord written = DecodeGlobalSettings(bytes);
  EXPECT_EQ(written.BGMHeard[5], 1);
  EXPECT_EQ(written.Fullscreen, 1);
  EXPECT_EQ(written.PadButtons[4], 9);
}

// The game started as main starts it (the shell installed, then the entry's
// start) reads the character table, its own state and the images it loaded
// through every link: no test fake is in use and nobody listens to the scenes.
TEST(StartedAsMain, TheGameStartsWithItsOwnLinks) {
  ScratchFolder folder;
  host::InstallSoundDevice(std::make_shared<host::FakeSoundDevice>());
  SetTextureLoaderMode(TextureLoaderMode::Synchronous);
  SceneCallObserver = nullptr;
  FieldSceneTrace = nullptr;
  ASSERT_FALSE(FakeLinksInUse().empty()) << "a test starts with the fakes";
  InstallGameShell();
  {
    testing_support::FrameDriver driver;
    ASSERT_TRUE(driver.Ok()) << driver.Error();
    driver.Step(2);
    EXPECT_EQ(FakeLinksInUse(), std::vector<std::string>{});

    WindowSources& window = GetWindowSources();
    EXPECT_EQ(&window.SystemSheet(), &SystemSheet);
    ASSERT_NE(window.CharacterBase(0), nullptr);
    EXPECT_STREQ(window.CharacterBase(0)->GetName(), "カリス");
    EXPECT_STREQ(window.CharacterBase(3)->GetName(), "トルガン");
    EXPECT_EQ(window.CharacterBase(15), nullptr);
    GameState.CurrentMonth = 17;
    EXPECT_STREQ(window.CharacterBase(0)->GetName(), "案内人");
    GameState.CurrentMonth = 0;
    ASSERT_NE(window.ChapterRecord(0, 0), nullptr);
    EXPECT_STREQ(window.ChapterRecord(0, 0)->GetName(), "小さな村の新年祭");
    EXPECT_EQ(GetPanelSources().Member(2), &GameState.Characters[2]);
    EXPECT_EQ(&GetRecordSources().ItemIconSheet(3), &ItemIconSheets[3]);
    EXPECT_EQ(GetRecordSources().Money(), GameState.Money);
    EXPECT_EQ(GetPartyStateLink().CurrentMonth(), GameState.CurrentMonth);
    EXPECT_EQ(GetGameStateLink().Difficulty(), GameState.Difficulty);
    EXPECT_EQ(SceneCallObserver, nullptr);
    EXPECT_EQ(FieldSceneTrace, nullptr);
  }
  SetGameHooks(TestPatternHooks());
  host::InstallSoundDevice(nullptr);
}

TEST_F(StartUp, WithoutASettingsFileTheGameStartsWindowed) {
  testing_support::FrameDriver driver;
  ASSERT_TRUE(driver.Ok()) << driver.Error();
  EXPECT_FALSE(Framework.Fullscreen);
  EXPECT_EQ(GlobalSettings.PadButtons[4], 4);
}

// The whole program on the generated data, in a child process: with FIFOs in
// place of files that start-up reads (none has a writer, so opening one for
// reading the ordinary way would wait for ever) it still reaches the title's
// choices, and a hang-up there ends it the way closing the window does, with
// the settings file written.
void (*g_game_update)() = nullptr;

void UpdateThenHangUpAtTheTitle() {
  g_game_update();
  static bool hung_up = false;
  if (!hung_up && SceneState == kSceneTitle && TitleListActive) {
    hung_up = true;
    std::fprintf(stderr, "at the title\n");
    raise(SIGHUP);
  }
}

[[noreturn]] void RunTheGameToTheTitle() {
  alarm(120);  // a start-up that hangs ends the child, not the test run
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  InstallGameShell();
  GameHooks hooks = CurrentGameHooks();
  g_game_update = hooks.UpdateGame;
  hooks.UpdateGame = &UpdateThenHangUpAtTheTitle;
  SetGameHooks(hooks);
  char name[] = "tavrosil";
  char* argv[] = {name, nullptr};
  std::exit(GameMain(1, argv));
}

class GameRunDeathTest : public ScratchFolderTest {};

constexpr const char* kSettingsPath = "save/gsave";

TEST_F(GameRunDeathTest, FifosInTheDataReachTheTitleAndAHangUpWritesTheSettings) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, SDL untouched
  // The death test's child runs this body again, in the folder the parent
  // has made ready.
  if (GTEST_FLAG_GET(internal_run_death_test).empty()) {
    datagen::DataSetOptions options;
    options.sound.last_track = 0;
    ASSERT_TRUE(datagen::WriteDataSet(".", options));
    for (const char* path : {"data/otherimg/title", "data/mapchip/mapchip01", "data/se/00.wav",
                             "data/bgm/00.ogg", "data/mapdata/mapdata-001"}) {
      std::filesystem::remove(path);
      std::filesystem::create_directories(std::filesystem::path(path).parent_path());
      ASSERT_EQ(mkfifo(path, 0600), 0) << path;
    }
    ASSERT_FALSE(std::filesystem::exists(kSettingsPath));
  }
  EXPECT_EXIT(RunTheGameToTheTitle(), ::testing::ExitedWithCode(0), "at the title");
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(host::ReadWholeFile(kGlobalSettingsFile, bytes, 1 << 10));
  EXPECT_EQ(bytes.size(), 72u);
}

}  // namespace
