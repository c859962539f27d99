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

#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/global_settings.h"
#include "game/scene_service.h"
#include "game/title_scene.h"
#include "host/file_system.h"
#include "host/key_codes.h"
#include "menus/config_menus.h"
#include "platform/input.h"
#include "support/data_set_game.h"
#include "support/frame_driver.h"
#include "support/key_tape.h"
#include "support/menu_recorder.h"
#include "ui/menu_service.h"

namespace {

using testing_support::FrameDriver;

class OptionsTape : public DataSetGameTapeTest {
 protected:
  void SetUp() override {
    keep_pictures_ = false;
    DataSetGameTapeTest::SetUp();
    if (HasFatalFailure()) return;
    Start(FrameDriver::Device::SoftwareGL);
  }

  void Grab(const std::string& name) {
    const auto out = previous_ / "menu_pictures";
    std::filesystem::create_directories(out);
    keys_.Save((out / name).string());
  }
};

TEST_F(OptionsTape, ChangesAnOptionAndAKeyThroughTheMenus) {
  if (!driver_->Ok()) GTEST_SKIP() << "no offscreen OpenGL context here: " << driver_->Error();
  driver_->Input().SetPadPresent(true);
  driver_->Step(45);
  ASSERT_EQ(SceneState, kSceneTitle);
  ASSERT_TRUE(TitleListActive);
  ASSERT_EQ(GameState.BriskBattle, 1);

  keys_.Tap(host::key::Down);
  ASSERT_EQ(TitleScene.TitleItems[TitleScene.TitleCursor], TitleChoice::Option);
  keys_.Tap(host::key::C);
  auto* options = dynamic_cast<CConfigMenu*>(FindOpenMenu(MenuType::ConfigMenu));
  ASSERT_NE(options, nullptr);
  for (int i = 0; i < 3; ++i) keys_.Tap(host::key::Down);
  keys_.Tap(host::key::Right);
  driver_->Step(15);
  EXPECT_EQ(GameState.BriskBattle, 0) << "戦闘スピード: まったり";
  EXPECT_TRUE(driver_->DrewText("まったり"));
  EXPECT_TRUE(driver_->DrewText("戦闘スピードを設定します。"));
  Grab("options.bmp");

  for (int i = 0; i < 4; ++i) keys_.Tap(host::key::Down);
  keys_.Tap(host::key::C);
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

  for (int i = 0; i < 3; ++i) keys_.Tap(host::key::Down);
  keys_.Tap(host::key::C);
  driver_->Step(15);
  EXPECT_EQ(FindOpenMenu(MenuType::KeyConfigMenu), nullptr);
  EXPECT_EQ(options->State, 0);
  keys_.Tap(host::key::Z);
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
  Start(FrameDriver::Device::SoftwareGL);
  ASSERT_TRUE(driver_->Ok());
  driver_->Step(2);
  EXPECT_EQ(GlobalSettings.PadButtons[KeyDecide], 8);
  EXPECT_EQ(GameSystem.PadMap[KeyDecide], 8);
}

}  // namespace
