// The options on the generated data set through the whole game frame: from
// the title's "Option" a key tape changes the battle speed, opens the key
// configuration, gives the decide key a pad button and leaves; the change
// is on disk and in force after a restart. Pictures of both screens are kept
// in the test folder's "menu_pictures" for looking at.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "datagen/data_set.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/global_settings.h"
#include "game/scene_service.h"
#include "game/start_up.h"
#include "game/title_scene.h"
#include "host/file_system.h"
#include "host/key_codes.h"
#include "host/sound_device.h"
#include "menus/config_menus.h"
#include "platform/framework.h"
#include "platform/game_hooks.h"
#include "platform/input.h"
#include "platform/texture_cache.h"
#include "sound/sound_calls.h"
#include "support/frame_driver.h"
#include "support/menu_recorder.h"
#include "support/scratch_folder.h"
#include "support/test_pattern_hooks.h"
#include "ui/menu_service.h"

namespace {

using testing_support::FrameDriver;
using testing_support::TapeEvent;

class OptionsTape : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    datagen::DataSetOptions options;
    options.sound.last_track = 0;
    ASSERT_TRUE(datagen::WriteDataSet(".", options));
    host::InstallSoundDevice(std::make_shared<host::FakeSoundDevice>());
    ResetSoundLibrary();
    SetTextureLoaderMode(TextureLoaderMode::Synchronous);
    InitGlobalSettings();
    ResetGameFrame();
    ResetMenusForTest();
    Framework.Fullscreen = false;
    InstallGameShell();
    Start();
  }
  void TearDown() override {
    driver_.reset();
    ResetMenusForTest();
    SetGameHooks(TestPatternHooks());
    ResetSoundLibrary();
    host::InstallSoundDevice(nullptr);
    SetTextureLoaderMode(TextureLoaderMode::Threads);
    ScratchFolderTest::TearDown();
  }

  void Start() {
    FrameDriver::Options options;
    options.device = FrameDriver::Device::SoftwareGL;
    driver_ = std::make_unique<FrameDriver>(options);
    tape_.clear();
  }
  void Tap(uint8_t key) {
    const int f = driver_->FrameNumber() + 1;
    tape_.push_back({f, key, true});
    tape_.push_back({f + 1, key, false});
    driver_->SetTape(tape_);
    driver_->Step(3);
  }
  void Grab(const std::string& name) {
    const auto out = folder_.parent_path().parent_path() / "menu_pictures";
    std::filesystem::create_directories(out);
    std::string error;
    EXPECT_TRUE(driver_->SaveFrameBmp((out / name).string(), &error)) << error;
  }

  std::unique_ptr<FrameDriver> driver_;
  std::vector<TapeEvent> tape_;
};

TEST_F(OptionsTape, ChangesAnOptionAndAKeyThroughTheMenus) {
  if (!driver_->Ok()) GTEST_SKIP() << "no offscreen OpenGL context here: " << driver_->Error();
  driver_->Input().SetPadPresent(true);
  driver_->Step(45);
  ASSERT_EQ(SceneState, kSceneTitle);
  ASSERT_TRUE(TitleListActive);
  ASSERT_EQ(GameState.BriskBattle, 1);

  Tap(host::key::Down);
  ASSERT_EQ(TitleScene.TitleItems[TitleScene.TitleCursor], TitleChoice::Option);
  Tap(host::key::C);
  auto* options = dynamic_cast<CConfigMenu*>(FindOpenMenu(MenuType::ConfigMenu));
  ASSERT_NE(options, nullptr);
  for (int i = 0; i < 3; ++i) Tap(host::key::Down);
  Tap(host::key::Right);
  driver_->Step(15);
  EXPECT_EQ(GameState.BriskBattle, 0) << "戦闘スピード: まったり";
  EXPECT_TRUE(driver_->DrewText("まったり"));
  EXPECT_TRUE(driver_->DrewText("戦闘スピードを設定します。"));
  Grab("options.bmp");

  for (int i = 0; i < 4; ++i) Tap(host::key::Down);
  Tap(host::key::C);
  driver_->Step(15);
  auto* keys = dynamic_cast<CKeyConfigMenu*>(FindOpenMenu(MenuType::KeyConfigMenu));
  ASSERT_NE(keys, nullptr);
  EXPECT_TRUE(driver_->DrewText("ボタン 1")) << "decide on its first button";

  // Pad button 4 is pad input 8.
  driver_->Input().SetPadButton(4, true);
  driver_->Step(1);
  driver_->Input().SetPadButton(4, false);
  driver_->Step(5);
  EXPECT_EQ(GlobalSettings.PadButtons[KeyDecide], 8);
  EXPECT_TRUE(driver_->DrewText("ボタン 5"));
  Grab("key_configuration.bmp");

  for (int i = 0; i < 3; ++i) Tap(host::key::Down);
  Tap(host::key::C);
  driver_->Step(15);
  EXPECT_EQ(FindOpenMenu(MenuType::KeyConfigMenu), nullptr);
  EXPECT_EQ(options->State, 0);
  Tap(host::key::Z);
  driver_->Step(15);
  EXPECT_EQ(MenuRoot->Child, nullptr);
  EXPECT_EQ(GameState.BriskBattle, 0);

  std::vector<uint8_t> bytes;
  ASSERT_TRUE(host::ReadWholeFile(kGlobalSettingsFile, bytes, 4096));
  EXPECT_EQ(DecodeGlobalSettings(bytes).PadButtons[KeyDecide], 8);

  // The next run reads the button back and puts it in force.
  driver_.reset();
  InitGlobalSettings();
  ResetInput();
  ResetMenusForTest();
  Start();
  ASSERT_TRUE(driver_->Ok());
  driver_->Step(2);
  EXPECT_EQ(GlobalSettings.PadButtons[KeyDecide], 8);
  EXPECT_EQ(GameSystem.PadMap[KeyDecide], 8);
}

}  // namespace
