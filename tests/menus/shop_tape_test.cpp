// The village's weapon shop on the generated data, driven by keys on the
// software renderer: the village sends the party to the shop's map, the
// keeper's choice opens the shop and the sale, a sword is bought and sold
// back. Pictures of each screen are left in the test's folder
// (shop_goods.bmp, shop_target.bmp, sell_grid.bmp, sell_items.bmp,
// sell_question.bmp) to be looked at.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "datagen/data_set.h"
#include "datagen/map_set.h"
#include "field/field_map.h"
#include "field/player_object.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/global_settings.h"
#include "game/scene_service.h"
#include "game/start_up.h"
#include "host/key_codes.h"
#include "host/sound_device.h"
#include "menus/sell_menus.h"
#include "menus/shop_menus.h"
#include "platform/framework.h"
#include "platform/game_hooks.h"
#include "platform/texture_cache.h"
#include "sound/sound_calls.h"
#include "support/frame_driver.h"
#include "support/menu_recorder.h"
#include "support/shell_log.h"
#include "support/test_pattern_hooks.h"

namespace {

using testing_support::FrameDriver;

// In a folder of the test's own under the test working folder; the data set
// goes when the test passes, the pictures stay.
class ShopTape : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    folder_ = previous_ / "scratch" / "ShopTape";
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "save");
    std::filesystem::current_path(folder_);
    datagen::DataSetOptions options;
    options.sound.last_track = 0;
    ASSERT_TRUE(datagen::WriteDataSet(".", options));
    host::InstallSoundDevice(std::make_shared<host::FakeSoundDevice>());
    ResetSoundLibrary();
    SetTextureLoaderMode(TextureLoaderMode::Synchronous);
    InitGlobalSettings();
    ResetGameFrame();
    ResetSceneTrace();
    ResetMenusForTest();
    Framework.Fullscreen = false;
    InstallGameShell();
    FrameDriver::Options gl;
    gl.device = FrameDriver::Device::SoftwareGL;
    driver_ = std::make_unique<FrameDriver>(gl);
    if (!driver_->Ok()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << driver_->Error();
  }
  void TearDown() override {
    driver_.reset();
    ResetMenusForTest();
    SetGameHooks(TestPatternHooks());
    ResetSoundLibrary();
    host::InstallSoundDevice(nullptr);
    SetTextureLoaderMode(TextureLoaderMode::Threads);
    std::filesystem::current_path(previous_);
    if (!HasFailure()) {
      std::error_code ignored;
      std::filesystem::remove_all(folder_ / "data", ignored);
    }
  }

  void Tap(uint8_t key, int settle = 3) {
    const int f = driver_->FrameNumber() + 1;
    tape_.push_back({f, key, true});
    tape_.push_back({f + 1, key, false});
    driver_->SetTape(tape_);
    driver_->Step(settle);  // a key pressed again the frame after it went up counts 0, not 1
  }
  template <typename Reached>
  void HoldUntil(uint8_t key, Reached reached) {
    tape_.push_back({driver_->FrameNumber() + 1, key, true});
    driver_->SetTape(tape_);
    for (int i = 0; i < 600 && !reached(); ++i) driver_->Step(1);
    tape_.push_back({driver_->FrameNumber() + 1, key, false});
    driver_->SetTape(tape_);
    driver_->Step(40);
  }
  void Save(const char* name) {
    std::string error;
    EXPECT_TRUE(driver_->SaveFrameBmp(name, &error)) << error;
    std::printf("picture: %s\n", std::filesystem::absolute(name).c_str());
  }
  // Faces the keeper and picks the choice's row (0 buy, 1 sell).
  void AskTheKeeper(int row) {
    Tap(host::key::C, 20);
    if (row == 1) Tap(host::key::Down, 10);
    Tap(host::key::C, 30);
  }

  std::filesystem::path previous_;
  std::filesystem::path folder_;
  std::unique_ptr<FrameDriver> driver_;
  std::vector<testing_support::TapeEvent> tape_;
};

TEST_F(ShopTape, TheWeaponShopBuysAndSells) {
  driver_->Step(2);
  RequestMapChange(SceneChangeFade, -1, 0, 0, 0, 0);
  driver_->Step(80);
  ASSERT_EQ(SceneState, kSceneVillage);
  ASSERT_EQ(GameState.Money, 300) << "a new game's money";

  Tap(host::key::Down, 10);
  Tap(host::key::Down, 10);
  Tap(host::key::C, 90);  // the weapon shop, through the fade
  ASSERT_EQ(SceneState, kSceneField);
  ASSERT_EQ(FieldMap.number, datagen::kWeaponShopMapNumber);
  CPlayerObject* leader = FieldLeader();
  ASSERT_NE(leader, nullptr);
  EXPECT_EQ(leader->GetTileX(), 5);
  EXPECT_EQ(leader->GetTileY(), 3);
  HoldUntil(host::key::Down, [&] { return leader->GetTileY() == 4; });
  ASSERT_EQ(leader->GetTileY(), 4) << "the keeper stands in the way";

  AskTheKeeper(0);
  auto* shop = dynamic_cast<CShopMenu*>(FindOpenMenu(MenuType::ShopMenu));
  ASSERT_NE(shop, nullptr) << "the keeper's first choice opens the shop";
  EXPECT_EQ(shop->ShopList, 3);
  EXPECT_EQ(shop->Grid.Entries[shop->Grid.Count - 1], TargetGrid::kStorehouse);
  driver_->Step(20);
  ASSERT_EQ(shop->SelectedItem(), 0) << "the iron sword, 300 M";
  Save("shop_goods.bmp");

  const int32_t buyer = GameState.PartySlots[0];
  Tap(host::key::C, 20);
  EXPECT_EQ(shop->Phase, CShopMenu::kChoosingTarget);
  Save("shop_target.bmp");
  Tap(host::key::C, 10);
  EXPECT_EQ(shop->Phase, CShopMenu::kChoosingGoods);
  EXPECT_EQ(GameState.Money, 0);
  EXPECT_EQ(GameState.Characters[buyer].Items[0].Item, 0);
  EXPECT_EQ(GameState.Characters[buyer].MainWeaponRow, 0);
  Tap(host::key::C, 3);
  EXPECT_EQ(GameState.Money, 0) << "nothing more can be paid for";
  Tap(host::key::Z, 30);
  EXPECT_EQ(FindOpenMenu(MenuType::ShopMenu), nullptr);

  AskTheKeeper(1);
  auto* sale = dynamic_cast<CSellMenu*>(FindOpenMenu(MenuType::SellMenu));
  ASSERT_NE(sale, nullptr) << "the second choice opens the sale";
  driver_->Step(20);
  Save("sell_grid.bmp");
  Tap(host::key::C, 20);
  ASSERT_EQ(sale->Phase, CSellMenu::kChoosingItem);
  ASSERT_EQ(sale->SelectedItem(), 0) << "the sword just bought";
  Save("sell_items.bmp");
  Tap(host::key::C, 20);
  auto* question = dynamic_cast<CSellYesNoMenu*>(FindOpenMenu(MenuType::SellYesNoMenu));
  ASSERT_NE(question, nullptr);
  Save("sell_question.bmp");
  const int32_t market = GameState.MarketStock[0];
  Tap(host::key::C, 20);
  EXPECT_EQ(GameState.Money, 150) << "half the price";
  EXPECT_EQ(GameState.MarketStock[0], market + 1);
  EXPECT_NE(GameState.Characters[buyer].Items[0].Item, 0);
  EXPECT_EQ(FindOpenMenu(MenuType::SellYesNoMenu), nullptr);
  Tap(host::key::Z, 10);
  Tap(host::key::Z, 30);
  EXPECT_EQ(FindOpenMenu(MenuType::SellMenu), nullptr);
  EXPECT_EQ(SceneState, kSceneField);
}

}  // namespace
