// The formation, a member change in the village and a birthstone removal
// played by keys on the generated data set, the game's own frame on the
// software renderer, with pictures of each menu saved where the test runs.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "database/month_data.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/party_helpers.h"
#include "game/scene_service.h"
#include "game/village_scene.h"
#include "host/key_codes.h"
#include "menus/birthstone_removal.h"
#include "menus/formation_menus.h"
#include "menus/start_menu.h"
#include "support/data_set_game.h"
#include "support/frame_driver.h"
#include "support/key_tape.h"
#include "ui/menu_service.h"

namespace {

using testing_support::FrameDriver;

class PartyMenusTape : public DataSetGameTapeTest {
 protected:
  void SetUp() override {
    keep_pictures_ = false;
    DataSetGameTapeTest::SetUp();
    if (HasFatalFailure()) return;
    Start(FrameDriver::Device::SoftwareGL);
  }
  // Into TAVROSIL_PICTURE_FOLDER when set (the scratch folder goes with
  // the test), else where the test runs.
  void Save(const char* name) {
    const char* folder = std::getenv("TAVROSIL_PICTURE_FOLDER");
    keys_.Save(folder != nullptr ? (std::filesystem::path(folder) / name).string() : std::string(name));
  }
  // Down the village's place list to the place.
  void ToPlace(int32_t id) {
    for (int i = 0; i < 12; ++i) {
      VillageSceneRecord& v = VillageScene;
      if (VillagePlaceTable[v.PlaceRows[v.PlaceList.Cursor]].Id == id) return;
      keys_.Tap(host::key::Down);
    }
    ADD_FAILURE() << "place " << id << " is not listed";
  }
};

TEST_F(PartyMenusTape, FormationMemberChangeAndRemovalInTheVillage) {
  if (!driver_->Ok()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << driver_->Error();
  driver_->Step(2);
  // A later chapter with a free slot 1, three more characters joined, and
  // character 3's "初心戻し" placed, which lists the removal in the village.
  int32_t chapter = -1;
  for (int32_t row = 1; row < kDestinations && chapter < 0; ++row) {
    if (DestinationTable[row].ChapterParty[1] == -1) chapter = row;
  }
  ASSERT_GE(chapter, 1);
  GameState.CurrentMonth = chapter;
  GameState.Month = 3;
  for (int32_t c : {4, 5, 6}) GameState.Joined[c] = 1;
  NormalizeParty(GameState);
  CPlayerData& third = GameState.Characters[3];
  third.Level = 45;
  third.BirthstoneBoard[11][5] = 8;
  third.Recalc();
  RequestMapChange(SceneChangeFade, -1, 0, 0, 0, 0);
  driver_->Step(90);
  ASSERT_EQ(SceneState, kSceneVillage);

  // The main menu's "陣形": slot 0 one column to the left.
  const int32_t column = GameState.FormationColumn[0], row = GameState.FormationRow[0];
  keys_.Tap(host::key::X);
  driver_->Step(20);
  keys_.Tap(host::key::Down);
  keys_.Tap(host::key::Down);
  keys_.Tap(host::key::C);
  driver_->Step(30);
  auto* formation = dynamic_cast<CFormationMenu*>(FindOpenMenu(MenuType::FormationMenu));
  ASSERT_NE(formation, nullptr);
  Save("formation.bmp");
  keys_.Tap(host::key::C);
  keys_.Tap(host::key::Left);
  driver_->Step(10);
  EXPECT_TRUE(formation->Moving);
  Save("formation_moving.bmp");
  keys_.Tap(host::key::C);
  EXPECT_EQ(GameState.FormationColumn[0], (column + 3) % 4);
  EXPECT_EQ(GameState.FormationRow[0], row);
  keys_.Tap(host::key::Z);
  driver_->Step(15);
  keys_.Tap(host::key::Z);
  driver_->Step(30);
  EXPECT_EQ(MenuRoot->Child, nullptr);

  // "メンバー変更": the first free slot takes the reserve's second member.
  ToPlace(kPlaceMembers);
  keys_.Tap(host::key::C);
  driver_->Step(30);
  auto* change = dynamic_cast<CChangeMemberMenu*>(FindOpenMenu(MenuType::ChangeMemberMenu));
  ASSERT_NE(change, nullptr);
  Save("member_change.bmp");
  const int32_t slot = change->Cursor;
  const int32_t before = GameState.PartySlots[slot];
  const int32_t joining = GameState.PartySlots[5];
  keys_.Tap(host::key::C);
  keys_.Tap(host::key::Down);
  driver_->Step(30);
  Save("member_wheel.bmp");
  keys_.Tap(host::key::C);
  EXPECT_EQ(GameState.PartySlots[slot], joining);
  EXPECT_EQ(GameState.PartySlots[4], before);
  driver_->Step(20);
  Save("member_changed.bmp");
  keys_.Tap(host::key::Z);
  driver_->Step(30);
  EXPECT_EQ(MenuRoot->Child, nullptr);

  // "初心戻し": everything off the first character's board.
  const int32_t first = GameState.PartySlots[0];
  CPlayerData& member = GameState.Characters[first];
  int32_t placed = 0;
  for (int32_t m = 0; m < 12; ++m) placed += member.CountPlacedCells(m);
  ASSERT_GT(placed, 0) << "a new game's board has cells placed";
  const int32_t stock = GameState.ItemStock[288];
  const int32_t january = member.CountPlacedCells(0);
  ToPlace(kPlaceReset);
  keys_.Tap(host::key::C);
  driver_->Step(30);
  ASSERT_NE(FindOpenMenu(MenuType::RemoveBirthStoneMenu), nullptr);
  Save("removal_list.bmp");
  keys_.Tap(host::key::C);
  driver_->Step(30);
  ASSERT_NE(FindOpenMenu(MenuType::RemoveBSPersonal), nullptr);
  keys_.Tap(host::key::Down);
  keys_.Tap(host::key::Down);
  keys_.Tap(host::key::C);  // "月を選んで取り外す"
  driver_->Step(30);
  Save("removal_months.bmp");
  keys_.Tap(host::key::Z);
  keys_.Tap(host::key::Up);
  keys_.Tap(host::key::Up);
  keys_.Tap(host::key::C);  // "全て取り外す"
  driver_->Step(10);
  Save("removal_done.bmp");
  for (int32_t m = 0; m < 12; ++m) EXPECT_EQ(member.CountPlacedCells(m), 0) << m;
  EXPECT_EQ(GameState.ItemStock[288], std::min(99, stock + january));
  keys_.Tap(host::key::Z);
  driver_->Step(15);
  keys_.Tap(host::key::Z);
  driver_->Step(30);
  EXPECT_EQ(MenuRoot->Child, nullptr);
  EXPECT_EQ(SceneState, kSceneVillage);
}

}  // namespace
