// One key tape through the item menus on the generated data: the main menu
// opened on the first map, a carried weapon equipped, an equipment help read,
// a herb used on a member, and the storehouse (opened by its item) storing a
// row's gems and taking them back. On the recorder for the state, and on the
// OpenGL device of Mesa's software renderer once more for pictures left in
// the test's folder (items_*.bmp), to be looked at.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "datagen/data_set.h"
#include "datagen/map_set.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/scene_service.h"
#include "host/key_codes.h"
#include "menus/closet_menu.h"
#include "menus/help_popups.h"
#include "menus/item_menus.h"
#include "menus/start_menu.h"
#include "support/data_set_game.h"
#include "support/frame_driver.h"
#include "support/key_tape.h"
#include "support/menu_recorder.h"
#include "ui/menu_service.h"

namespace {

using testing_support::FrameDriver;

constexpr int32_t kAxe = 36;
constexpr int32_t kHerb = 256;
constexpr int32_t kStorehouseItem = 285;
constexpr int32_t kGarnet = 288;

class ItemMenusTape : public DataSetGameTapeTest {
 protected:
  bool Start(enum FrameDriver::Device device) {
    keep_pictures_ = device == FrameDriver::Device::SoftwareGL;
    return DataSetGameTapeTest::Start(device);
  }
  void Save(const char* name) {
    if (keep_pictures_) keys_.Save(name);
  }
  template <class Menu>
  static Menu* TopMenu() {
    CMenuData* menu = MenuRoot;
    while (menu->Child != nullptr) menu = menu->Child;
    return dynamic_cast<Menu*>(menu);
  }

  void RunTheTape();
};

void ItemMenusTape::RunTheTape() {
  driver_->Step(2);
  testing_support::GoToTheFirstMap();
  driver_->Step(60);
  ASSERT_EQ(SceneState, kSceneField);
  // What the tape needs that a new game does not give: a wounded member, and
  // the storehouse's item in the herb carrier's list.
  CPlayerData& first = GameState.Characters[GameState.PartySlots[0]];
  CPlayerData& wounded = GameState.Characters[GameState.PartySlots[1]];
  CPlayerData& carrier = GameState.Characters[GameState.PartySlots[2]];
  ASSERT_EQ(first.Items[1].Item, kAxe) << "the first member carries an axe";
  int32_t herb_row = -1;
  for (int32_t row = 0; row < carrier.ListSize; ++row) {
    if (carrier.Items[row].Item == kHerb) herb_row = row;
  }
  ASSERT_GE(herb_row, 0) << "the third member carries a herb";
  ASSERT_EQ(carrier.Items[herb_row].Count, 3);
  ASSERT_LT(herb_row + 1, carrier.ListSize);
  ASSERT_EQ(carrier.Items[herb_row + 1].Item, ItemId::None);
  carrier.SetItemEntryCount(herb_row + 1, kStorehouseItem, 5);
  wounded.Damage = 40;
  ASSERT_EQ(GameState.ItemStock[kGarnet], 2) << "a new game stores two garnets";

  // The main menu, "装備・アイテム", the first member.
  keys_.Tap(host::key::X, 20);
  ASSERT_NE(FindOpenMenu(MenuType::StartMenu), nullptr);
  keys_.Tap(host::key::C);
  keys_.Tap(host::key::C, 25);
  auto* items = dynamic_cast<CItemMenu*>(FindOpenMenu(MenuType::ItemMenu));
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(items->Slot, 0);
  Save("items_1_item_menu.bmp");

  // The carried axe: "変更" / "装備する"; equipped it comes first.
  keys_.Tap(host::key::Down);
  keys_.Tap(host::key::C, 15);
  auto* popup = TopMenu<CItemSubMenu>();
  ASSERT_NE(popup, nullptr);
  Save("items_2_weapon_popup.bmp");
  keys_.Tap(host::key::Down);
  keys_.Tap(host::key::C, 20);
  EXPECT_EQ(first.Items[first.MainWeaponRow].Item, kAxe);
  EXPECT_EQ(first.Items[0].Item, kAxe);
  EXPECT_EQ(TopMenu<CItemMenu>(), items);

  // The help of the axe's row.
  keys_.Tap(host::key::Up, 5);
  ASSERT_EQ(items->ItemList.Cursor, 0);
  keys_.Tap(host::key::X, 20);
  auto* help = TopMenu<CEquipmentHelp>();
  ASSERT_NE(help, nullptr) << "the equipment's help pop-up";
  Save("items_3_help.bmp");
  keys_.Tap(host::key::Z, 20);
  EXPECT_EQ(TopMenu<CItemMenu>(), items);

  // To the third member, down to the herb, "使う", on the second member.
  keys_.Taps(host::key::Right, 2);
  ASSERT_EQ(items->Slot, 2);
  keys_.Taps(host::key::Down, herb_row - items->ItemList.Cursor);
  ASSERT_EQ(items->ItemList.Cursor, herb_row);
  keys_.Tap(host::key::C, 10);
  keys_.Tap(host::key::C, 20);
  auto* choice = TopMenu<CUIMenuSelectCharacter>();
  ASSERT_NE(choice, nullptr);
  keys_.Tap(host::key::Down, 30);
  Save("items_4_member_choice.bmp");
  keys_.Tap(host::key::C, 10);
  EXPECT_EQ(wounded.Damage, 10) << "30 LP healed";
  EXPECT_EQ(carrier.Items[herb_row].Count, 2);
  keys_.Tap(host::key::Z, 20);
  EXPECT_EQ(TopMenu<CItemMenu>(), items);

  // The storehouse item: "使う" opens the storehouse over the pop-up.
  keys_.Tap(host::key::Down);
  keys_.Tap(host::key::C, 10);
  keys_.Tap(host::key::C, 25);
  auto* closet = TopMenu<CClosetMenu>();
  ASSERT_NE(closet, nullptr);
  EXPECT_EQ(carrier.Items[herb_row + 1].Count, 4) << "a charge spent";
  // The first member, its first use-item row, the garnets taken out.
  keys_.Tap(host::key::C, 10);
  const int32_t use_row = first.AccessorySlots + 4;
  keys_.Taps(host::key::Down, use_row);
  ASSERT_EQ(closet->MemberList.Cursor, use_row);
  keys_.Tap(host::key::C, 20);
  keys_.Tap(host::key::Down, 20);
  Save("items_5_storehouse_take.bmp");
  keys_.Tap(host::key::C, 20);
  EXPECT_EQ(first.Items[use_row].Item, kGarnet);
  EXPECT_EQ(first.Items[use_row].Count, 2) << "the whole stack";
  EXPECT_EQ(GameState.ItemStock[kGarnet], 0);
  // And stored again through the none row.
  keys_.Tap(host::key::C, 20);
  Save("items_6_storehouse_store.bmp");
  keys_.Tap(host::key::C, 20);
  EXPECT_EQ(first.Items[use_row].Item, ItemId::None);
  EXPECT_EQ(GameState.ItemStock[kGarnet], 2);
  EXPECT_EQ(closet->HelpWindow.ItemId, ItemId::None) << "the help describes the emptied row";
  Save("items_7_storehouse_row_choice.bmp");

  // Out again: the storehouse, the item menu, the main menu; the field runs.
  keys_.Tap(host::key::Z);
  keys_.Tap(host::key::Z, 20);
  EXPECT_EQ(TopMenu<CItemMenu>(), items) << "the pop-up ended with the storehouse";
  keys_.Tap(host::key::Z, 20);
  // The precious things: the garnets back in the storehouse.
  auto* start = TopMenu<CStartMenu>();
  ASSERT_NE(start, nullptr);
  keys_.Taps(host::key::Down, 4);
  ASSERT_EQ(start->CommandList.GetSelected()->Value, CStartMenu::kPreciousItems);
  keys_.Tap(host::key::C, 25);
  auto* precious = TopMenu<CPreciousItemMenu>();
  ASSERT_NE(precious, nullptr);
  EXPECT_EQ(precious->StoreList.Rows[0]->Value, kGarnet);
  Save("items_8_precious.bmp");
  keys_.Tap(host::key::Z, 20);
  keys_.Tap(host::key::Z, 40);
  EXPECT_EQ(MenuRoot->Child, nullptr);

  // Found things, as an event hands them over: "入手" stores them.
  GameState.ItemBag[0] = {kHerb, 3};
  GameState.ItemBag[1] = {kGarnet, 1};
  OpenMenu(MenuType::OverItemMenu, MenuRoot, 0);
  driver_->Step(25);
  Save("items_9_found_items.bmp");
  keys_.Tap(host::key::Right);
  keys_.Tap(host::key::C, 40);
  EXPECT_EQ(GameState.ItemStock[kGarnet], 3);
  EXPECT_EQ(GameState.ItemBag[0].Item, ItemId::None);
  EXPECT_EQ(MenuRoot->Child, nullptr);
}

TEST_F(ItemMenusTape, TheMainPathOnTheRecorder) {
  ASSERT_TRUE(Start(FrameDriver::Device::Recorder)) << driver_->Error();
  RunTheTape();
}

TEST_F(ItemMenusTape, TheMainPathInPictures) {
  if (!Start(FrameDriver::Device::SoftwareGL)) GTEST_SKIP() << "no offscreen OpenGL: " << driver_->Error();
  RunTheTape();
}

}  // namespace
