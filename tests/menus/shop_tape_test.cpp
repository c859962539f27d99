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
#include "game/scene_service.h"
#include "host/key_codes.h"
#include "menus/sell_menus.h"
#include "menus/shop_menus.h"
#include "support/data_set_game.h"
#include "support/frame_driver.h"
#include "support/key_tape.h"

namespace {

using testing_support::FrameDriver;

// In a folder of the test's own under the test working folder; the data set
// goes when the test passes, the pictures stay.
class ShopTape : public DataSetGameTapeTest {
 protected:
  void SetUp() override {
    DataSetGameTapeTest::SetUp();
    if (HasFatalFailure()) return;
    if (!Start(FrameDriver::Device::SoftwareGL)) GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << driver_->Error();
  }
  // Faces the keeper and picks the choice's row (0 buy, 1 sell).
  void AskTheKeeper(int row) {
    keys_.Tap(host::key::C, 20);
    if (row == 1) keys_.Tap(host::key::Down, 10);
    keys_.Tap(host::key::C, 30);
  }
};

TEST_F(ShopTape, TheWeaponShopBuysAndSells) {
  driver_->Step(2);
  RequestMapChange(SceneChangeFade, -1, 0, 0, 0, 0);
  driver_->Step(80);
  ASSERT_EQ(SceneState, kSceneVillage);
  ASSERT_EQ(GameState.Money, 300) << "a new game's money";

  keys_.Tap(host::key::Down, 10);
  keys_.Tap(host::key::Down, 10);
  keys_.Tap(host::key::C, 90);  // the weapon shop, through the fade
  ASSERT_EQ(SceneState, kSceneField);
  ASSERT_EQ(FieldMap.number, datagen::kWeaponShopMapNumber);
  CPlayerObject* leader = FieldLeader();
  ASSERT_NE(leader, nullptr);
  EXPECT_EQ(leader->GetTileX(), 5);
  EXPECT_EQ(leader->GetTileY(), 3);
  keys_.HoldUntil(host::key::Down, [&] { return leader->GetTileY() == 4; }, 40);
  ASSERT_EQ(leader->GetTileY(), 4) << "the keeper stands in the way";

  AskTheKeeper(0);
  auto* shop = dynamic_cast<CShopMenu*>(FindOpenMenu(MenuType::ShopMenu));
  ASSERT_NE(shop, nullptr) << "the keeper's first choice opens the shop";
  EXPECT_EQ(shop->ShopList, 3);
  EXPECT_EQ(shop->Grid.Entries[shop->Grid.Count - 1], TargetGrid::kStorehouse);
  driver_->Step(20);
  ASSERT_EQ(shop->SelectedItem(), 0) << "the iron sword, 300 M";
  keys_.Save("shop_goods.bmp");

  const int32_t buyer = GameState.PartySlots[0];
  keys_.Tap(host::key::C, 20);
  EXPECT_EQ(shop->Phase, CShopMenu::kChoosingTarget);
  keys_.Save("shop_target.bmp");
  keys_.Tap(host::key::C, 10);
  EXPECT_EQ(shop->Phase, CShopMenu::kChoosingGoods);
  EXPECT_EQ(GameState.Money, 0);
  EXPECT_EQ(GameState.Characters[buyer].Items[0].Item, 0);
  EXPECT_EQ(GameState.Characters[buyer].MainWeaponRow, 0);
  keys_.Tap(host::key::C, 3);
  EXPECT_EQ(GameState.Money, 0) << "nothing more can be paid for";
  keys_.Tap(host::key::Z, 30);
  EXPECT_EQ(FindOpenMenu(MenuType::ShopMenu), nullptr);

  AskTheKeeper(1);
  auto* sale = dynamic_cast<CSellMenu*>(FindOpenMenu(MenuType::SellMenu));
  ASSERT_NE(sale, nullptr) << "the second choice opens the sale";
  driver_->Step(20);
  keys_.Save("sell_grid.bmp");
  keys_.Tap(host::key::C, 20);
  ASSERT_EQ(sale->Phase, CSellMenu::kChoosingItem);
  ASSERT_EQ(sale->SelectedItem(), 0) << "the sword just bought";
  keys_.Save("sell_items.bmp");
  keys_.Tap(host::key::C, 20);
  auto* question = dynamic_cast<CSellYesNoMenu*>(FindOpenMenu(MenuType::SellYesNoMenu));
  ASSERT_NE(question, nullptr);
  keys_.Save("sell_question.bmp");
  const int32_t market = GameState.MarketStock[0];
  keys_.Tap(host::key::C, 20);
  EXPECT_EQ(GameState.Money, 150) << "half the price";
  EXPECT_EQ(GameState.MarketStock[0], market + 1);
  EXPECT_NE(GameState.Characters[buyer].Items[0].Item, 0);
  EXPECT_EQ(FindOpenMenu(MenuType::SellYesNoMenu), nullptr);
  keys_.Tap(host::key::Z, 10);
  keys_.Tap(host::key::Z, 30);
  EXPECT_EQ(FindOpenMenu(MenuType::SellMenu), nullptr);
  EXPECT_EQ(SceneState, kSceneField);
}

}  // namespace
