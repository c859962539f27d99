// The farm, the seeds and the free-space slots in the running game on the
// generated data, on the OpenGL device, driven by keys: a seed planted, a
// herb taken, a free-space slot set from another member's board. The menus
// are opened as their openers open them (the event commands, the board's
// free-space row). Pictures are left in the test's folder to be looked at
// (seed_*.bmp, farm_*.bmp, free_space_*.bmp).

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "database/character_data.h"
#include "database/item_data.h"
#include "database/skill_data.h"
#include "datagen/data_set.h"
#include "datagen/map_set.h"
#include "field/field_map.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/scene_service.h"
#include "host/key_codes.h"
#include "menus/birthstone_board.h"
#include "menus/farm_menus.h"
#include "menus/free_space_menus.h"
#include "menus/free_space_pick.h"
#include "support/data_set_game.h"
#include "support/frame_driver.h"
#include "support/key_tape.h"
#include "ui/menu_service.h"

namespace {

using testing_support::FrameDriver;

class FarmAndFreeSpaceTape : public DataSetGameTapeTest {
 protected:
  bool Start() {
    if (!DataSetGameTapeTest::Start(FrameDriver::Device::SoftwareGL)) return false;
    driver_->Step(2);
    testing_support::GoToTheFirstMap();
    driver_->Step(60);
    return true;
  }
  static CMenuData* Top() {
    CMenuData* menu = MenuRoot;
    while (menu->Child != nullptr) menu = menu->Child;
    return menu == MenuRoot ? nullptr : menu;
  }
};

constexpr int32_t kSeed = ItemId::FirstSeed;
constexpr int32_t kHerb = ItemId::FirstProduce;

TEST_F(FarmAndFreeSpaceTape, ASeedPlantedAndItsHerbTaken) {
  if (!Start()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << driver_->Error();
  ASSERT_EQ(FieldMap.number, datagen::kFirstMapNumber);
  const int32_t planted = GameState.FarmPlanted[0];
  GameState.ItemStock[kSeed] = 3;

  // The event command Seed.
  OpenMenu(MenuType::SeedMenu, MenuRoot, 256);
  driver_->Step(30);
  EXPECT_TRUE(driver_->DrewText("×3"));
  keys_.Save("seed_flying.bmp");
  driver_->Step(200);
  EXPECT_TRUE(driver_->DrewText("生産量が上がりました！"));
  keys_.Save("seed_result.bmp");
  EXPECT_EQ(GameState.FarmPlanted[0], planted + 3);
  EXPECT_EQ(GameState.ItemStock[kSeed], 0);
  keys_.Tap(host::key::C);
  driver_->Step(20);
  EXPECT_EQ(MenuRoot->Child, nullptr) << "no seed left: closed";

  // The event command Farm; the leader's first empty produce row gets a herb.
  const int32_t leader = GameState.PartySlots[0];
  CPlayerData& member = GameState.Characters[leader];
  const int32_t first_row = 4 + member.AccessorySlots;
  for (int32_t k = 0; k < member.UseItemRows; ++k) member.Items[first_row + k] = ItemEntry{};
  OpenMenu(MenuType::FarmMenu, MenuRoot, 256);
  driver_->Step(20);
  keys_.Save("farm_crops.bmp");
  keys_.Tap(host::key::C);
  auto* farm = dynamic_cast<CFarmMenu*>(Top());
  ASSERT_NE(farm, nullptr);
  EXPECT_EQ(farm->Phase, CFarmMenu::kChoosingRow);
  const int32_t taken = farm->TakenCounts[0];  // the other members' herbs count
  keys_.Tap(host::key::Down);
  driver_->Step(10);
  keys_.Save("farm_rows.bmp");
  keys_.Tap(host::key::C);
  EXPECT_EQ(member.Items[first_row + 1].Item, kHerb);
  EXPECT_EQ(farm->TakenCounts[0], taken + 1);
  driver_->Step(10);
  keys_.Save("farm_taken.bmp");
  keys_.Tap(host::key::Z);
  EXPECT_EQ(member.Items[first_row + 1].Count, UseItemTable[0].FullCount) << "charged on closing";
  driver_->Step(20);
  EXPECT_EQ(MenuRoot->Child, nullptr);
}

TEST_F(FarmAndFreeSpaceTape, AFreeSpaceSlotSet) {
  if (!Start()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << driver_->Error();
  const int32_t owner = GameState.PartySlots[0];
  const int32_t giver = GameState.PartySlots[1];
  ASSERT_GE(giver, 0);
  CPlayerData& giver_record = GameState.Characters[giver];
  giver_record.PlaceBoardSkill(0, 0);  // a new game may have it placed already
  giver_record.Recalc();
  ASSERT_TRUE(giver_record.IsBoardSlotPlaced(0, 0));
  const int32_t skill = BoardSkillTable[giver][0][0];
  // One free-space slot: the owner's board special that grants it, placed.
  CPlayerData& owner_record = GameState.Characters[owner];
  owner_record.Level = 60;
  int32_t space_month = -1;
  for (int32_t m = 0; m < 12 && space_month < 0; ++m) {
    if (BoardSkillTable[owner][m][7] == 252) space_month = m;
  }
  ASSERT_GE(space_month, 0);
  ASSERT_GE(owner_record.PlaceBoardSkill(space_month, 7), 0);
  owner_record.Recalc();

  // The main menu's board of the first member, and its free-space row: the
  // last one, above the first.
  keys_.Tap(host::key::X);
  ASSERT_NE(FindOpenMenu(MenuType::StartMenu), nullptr);
  driver_->Step(20);
  keys_.Tap(host::key::Down);
  keys_.Tap(host::key::C);
  keys_.Tap(host::key::C);  // the first member
  auto* own_board = dynamic_cast<CBirthStoneMenu*>(Top());
  ASSERT_NE(own_board, nullptr);
  driver_->Step(20);
  keys_.Tap(host::key::Up);
  ASSERT_EQ(own_board->Board.MonthList.GetSelected()->Value, kFreeSpaceRowId);
  keys_.Tap(host::key::C);
  ASSERT_NE(dynamic_cast<CFreeSpaceMenu*>(Top()), nullptr);
  driver_->Step(20);
  keys_.Save("free_space_empty.bmp");
  keys_.Tap(host::key::C);
  auto* board = dynamic_cast<CFSBirthStoneMenu*>(Top());
  ASSERT_NE(board, nullptr) << "the picking board opens";
  EXPECT_EQ(board->Board.MemberIndex, 0) << "on the owner";
  keys_.Tap(host::key::Right);
  EXPECT_EQ(board->Board.MemberIndex, 1);
  driver_->Step(20);
  keys_.Save("free_space_board.bmp");
  // The giver's 1月: its first skill, placed, goes into the slot.
  keys_.Tap(host::key::C);
  auto* pick = dynamic_cast<CFSSelectSkillMenu*>(Top());
  ASSERT_NE(pick, nullptr) << "the month's skills open";
  driver_->Step(20);
  EXPECT_TRUE(driver_->DrewText("変更前:"));
  EXPECT_EQ(pick->Preview.FreeSpaceSkills[0], skill);
  keys_.Save("free_space_skills.bmp");
  keys_.Tap(host::key::C);
  EXPECT_EQ(GameState.Characters[owner].FreeSpaceSkills[0], skill);
  driver_->Step(20);
  auto* menu = dynamic_cast<CFreeSpaceMenu*>(Top());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->SlotList.Rows[0], &SkillTable[skill]);
  EXPECT_TRUE(menu->LearnerFlags[1]);
  EXPECT_TRUE(driver_->DrewText("習得している人"));
  keys_.Save("free_space_set.bmp");
  // Back through the board, where the free-space row counts the slot set,
  // and out of the main menu.
  keys_.Tap(host::key::Z);
  driver_->Step(20);
  ASSERT_EQ(Top(), own_board);
  const int32_t last = own_board->Board.MonthList.Count - 1;
  EXPECT_EQ(own_board->Board.MonthList.RowValues[last], 1 + 8) << "one slot, one filled";
  keys_.Save("free_space_board_back.bmp");
  keys_.Tap(host::key::Z);
  driver_->Step(20);
  keys_.Tap(host::key::Z);
  driver_->Step(20);
  EXPECT_EQ(MenuRoot->Child, nullptr);
  EXPECT_EQ(GameState.Characters[owner].FreeSpaceSkills[0], skill);
}

}  // namespace
