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
#include "game/global_settings.h"
#include "game/scene_service.h"
#include "game/start_up.h"
#include "host/key_codes.h"
#include "host/sound_device.h"
#include "menus/closet_menu.h"
#include "menus/help_popups.h"
#include "menus/item_menus.h"
#include "menus/start_menu.h"
#include "platform/framework.h"
#include "platform/game_hooks.h"
#include "platform/texture_cache.h"
#include "sound/sound_calls.h"
#include "support/frame_driver.h"
#include "support/menu_recorder.h"
#include "support/shell_log.h"
#include "support/test_pattern_hooks.h"
#include "ui/menu_service.h"

namespace {

using testing_support::FrameDriver;

constexpr int32_t kAxe = 36;
constexpr int32_t kHerb = 256;
constexpr int32_t kStorehouseItem = 285;
constexpr int32_t kGarnet = 288;

class ItemMenusTape : public ::testing::Test {
 protected:
  void SetUp() override {
    datagen::DataSetOptions options;
    options.sound.last_track = 0;
    previous_ = std::filesystem::current_path();
    folder_ = previous_ / "scratch" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "save");
    std::filesystem::current_path(folder_);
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
      if (!pictures_) std::filesystem::remove_all(folder_, ignored);
    }
  }

  bool Start(enum FrameDriver::Device device) {
    FrameDriver::Options options;
    options.device = device;
    driver_ = std::make_unique<FrameDriver>(options);
    pictures_ = device == FrameDriver::Device::SoftwareGL;
    return driver_->Ok();
  }
  void Tap(uint8_t key, int settle = 3) {
    const int f = driver_->FrameNumber() + 1;
    tape_.push_back({f, key, true});
    tape_.push_back({f + 1, key, false});
    driver_->SetTape(tape_);
    driver_->Step(settle);  // a key pressed again the frame after it went up counts 0, not 1
  }
  void Taps(uint8_t key, int n) {
    for (int i = 0; i < n; ++i) Tap(key);
  }
  void Save(const char* name) {
    if (!pictures_) return;
    std::string error;
    EXPECT_TRUE(driver_->SaveFrameBmp(name, &error)) << error;
    std::printf("picture: %s\n", std::filesystem::absolute(name).c_str());
  }
  template <class Menu>
  static Menu* TopMenu() {
    CMenuData* menu = MenuRoot;
    while (menu->Child != nullptr) menu = menu->Child;
    return dynamic_cast<Menu*>(menu);
  }

  void RunTheTape();

  std::unique_ptr<FrameDriver> driver_;
  std::vector<testing_support::TapeEvent> tape_;
  bool pictures_ = false;

 private:
  std::filesystem::path previous_;
  std::filesystem::path folder_;
};

void ItemMenusTape::RunTheTape() {
  driver_->Step(2);
  RequestMapChange(SceneChangeFade, datagen::kFirstMapNumber, 4, 5, 3, 3);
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
  Tap(host::key::X, 20);
  ASSERT_NE(FindOpenMenu(MenuType::StartMenu), nullptr);
  Tap(host::key::C);
  Tap(host::key::C, 25);
  auto* items = dynamic_cast<CItemMenu*>(FindOpenMenu(MenuType::ItemMenu));
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(items->Slot, 0);
  Save("items_1_item_menu.bmp");

  // The carried axe: "変更" / "装備する"; equipped it comes first.
  Tap(host::key::Down);
  Tap(host::key::C, 15);
  auto* popup = TopMenu<CItemSubMenu>();
  ASSERT_NE(popup, nullptr);
  Save("items_2_weapon_popup.bmp");
  Tap(host::key::Down);
  Tap(host::key::C, 20);
  EXPECT_EQ(first.Items[first.MainWeaponRow].Item, kAxe);
  EXPECT_EQ(first.Items[0].Item, kAxe);
  EXPECT_EQ(TopMenu<CItemMenu>(), items);

  // The help of the axe's row.
  Tap(host::key::Up, 5);
  ASSERT_EQ(items->ItemList.Cursor, 0);
  Tap(host::key::X, 20);
  auto* help = TopMenu<CEquipmentHelp>();
  ASSERT_NE(help, nullptr) << "the equipment's help pop-up";
  Save("items_3_help.bmp");
  Tap(host::key::Z, 20);
  EXPECT_EQ(TopMenu<CItemMenu>(), items);

  // To the third member, down to the herb, "使う", on the second member.
  Taps(host::key::Right, 2);
  ASSERT_EQ(items->Slot, 2);
  Taps(host::key::Down, herb_row - items->ItemList.Cursor);
  ASSERT_EQ(items->ItemList.Cursor, herb_row);
  Tap(host::key::C, 10);
  Tap(host::key::C, 20);
  auto* choice = TopMenu<CUIMenuSelectCharacter>();
  ASSERT_NE(choice, nullptr);
  Tap(host::key::Down, 30);
  Save("items_4_member_choice.bmp");
  Tap(host::key::C, 10);
  EXPECT_EQ(wounded.Damage, 10) << "30 LP healed";
  EXPECT_EQ(carrier.Items[herb_row].Count, 2);
  Tap(host::key::Z, 20);
  EXPECT_EQ(TopMenu<CItemMenu>(), items);

  // The storehouse item: "使う" opens the storehouse over the pop-up.
  Tap(host::key::Down);
  Tap(host::key::C, 10);
  Tap(host::key::C, 25);
  auto* closet = TopMenu<CClosetMenu>();
  ASSERT_NE(closet, nullptr);
  EXPECT_EQ(carrier.Items[herb_row + 1].Count, 4) << "a charge spent";
  // The first member, its first use-item row, the garnets taken out.
  Tap(host::key::C, 10);
  const int32_t use_row = first.AccessorySlots + 4;
  Taps(host::key::Down, use_row);
  ASSERT_EQ(closet->MemberList.Cursor, use_row);
  Tap(host::key::C, 20);
  Tap(host::key::Down, 20);
  Save("items_5_storehouse_take.bmp");
  Tap(host::key::C, 20);
  EXPECT_EQ(first.Items[use_row].Item, kGarnet);
  EXPECT_EQ(first.Items[use_row].Count, 2) << "the whole stack";
  EXPECT_EQ(GameState.ItemStock[kGarnet], 0);
  // And stored again through the none row.
  Tap(host::key::C, 20);
  Save("items_6_storehouse_store.bmp");
  Tap(host::key::C, 20);
  EXPECT_EQ(first.Items[use_row].Item, ItemId::None);
  EXPECT_EQ(GameState.ItemStock[kGarnet], 2);
  EXPECT_EQ(closet->HelpWindow.ItemId, ItemId::None) << "the help describes the emptied row";
  Save("items_7_storehouse_row_choice.bmp");

  // Out again: the storehouse, the item menu, the main menu; the field runs.
  Tap(host::key::Z);
  Tap(host::key::Z, 20);
  EXPECT_EQ(TopMenu<CItemMenu>(), items) << "the pop-up ended with the storehouse";
  Tap(host::key::Z, 20);
  // The precious things: the garnets back in the storehouse.
  auto* start = TopMenu<CStartMenu>();
  ASSERT_NE(start, nullptr);
  Taps(host::key::Down, 4);
  ASSERT_EQ(start->CommandList.GetSelected()->Value, CStartMenu::kPreciousItems);
  Tap(host::key::C, 25);
  auto* precious = TopMenu<CPreciousItemMenu>();
  ASSERT_NE(precious, nullptr);
  EXPECT_EQ(precious->StoreList.Rows[0]->Value, kGarnet);
  Save("items_8_precious.bmp");
  Tap(host::key::Z, 20);
  Tap(host::key::Z, 40);
  EXPECT_EQ(MenuRoot->Child, nullptr);

  // Found things, as an event hands them over: "入手" stores them.
  GameState.ItemBag[0] = {kHerb, 3};
  GameState.ItemBag[1] = {kGarnet, 1};
  OpenMenu(MenuType::OverItemMenu, MenuRoot, 0);
  driver_->Step(25);
  Save("items_9_found_items.bmp");
  Tap(host::key::Right);
  Tap(host::key::C, 40);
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
