// The main path of the birthstone menus on the generated data, driven by
// keys through the real game's frame: the main menu's 誕生石 row opens the
// board of the first member, decide on a month opens its skills, decide on
// a skill asks, and "はい" places it and takes the storehouse's gem.
// With TAVROSIL_MENU_PICTURES naming a folder, the run on the OpenGL device
// leaves board.bmp, skills.bmp, question.bmp and placed.bmp there.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "database/skill_data.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/scene_service.h"
#include "game/start_up.h"
#include "host/key_codes.h"
#include "menus/birthstone_board.h"
#include "menus/skill_placement.h"
#include "menus/start_menu.h"
#include "support/data_set_game.h"
#include "support/frame_driver.h"
#include "support/key_tape.h"
#include "support/menu_recorder.h"
#include "ui/menu_service.h"

namespace {

using testing_support::FrameDriver;


class BirthstoneKeyTape : public DataSetGameTapeTest {
 protected:
  void SetUp() override {
    keep_pictures_ = false;
    DataSetGameTapeTest::SetUp();
  }
  void Save(const char* name) {
    const char* folder = std::getenv("TAVROSIL_MENU_PICTURES");
    if (folder == nullptr || driver_->Recorder() != nullptr) return;
    keys_.Save((std::filesystem::path(folder) / name).string());
  }

  // Title, New Game, the difficulty chosen as that menu chooses, the first map.
  void NewGame() {
    driver_->Step(45);
    keys_.Tap(host::key::C);
    CMenuData* menu = FindOpenMenu(MenuType::SelectDifficult);
    ASSERT_NE(menu, nullptr);
    GameState.Difficulty = 0;
    StartAtFirstDestination();
    menu->Close();
    driver_->Step(80);
    ASSERT_EQ(SceneState, kSceneField);
  }

  void MainPath();
};

void BirthstoneKeyTape::MainPath() {
  ASSERT_NO_FATAL_FAILURE(NewGame());
  CPlayerData& member = GameState.Characters[GameState.PartySlots[0]];
  // The first month with a free unlocked cell, and its first skill that can
  // be placed there.
  int32_t month = -1, slot = -1;
  for (int32_t m = 0; m < 12 && month < 0; ++m) {
    if (member.UnlockedCells(m) <= member.CountPlacedCells(m)) continue;
    for (int32_t s = 0; s < 7; ++s) {
      if (member.IsBoardSlotPlaced(s, m)) continue;
      if (SkillTable[BoardSkillTable[member.Value][m][s]].Type == SkillType::Placeholder) continue;
      month = m;
      slot = s;
      break;
    }
  }
  ASSERT_GE(month, 0) << "a new game's leader has a free cell";
  GameState.ItemStock[kFirstMonthGem + month] = 1;
  GameState.ItemStock[kFirstStarGem + month] = 0;

  keys_.Tap(host::key::X);
  auto* start = dynamic_cast<CStartMenu*>(FindOpenMenu(MenuType::StartMenu));
  ASSERT_NE(start, nullptr);
  driver_->Step(20);
  keys_.Tap(host::key::Down);
  ASSERT_EQ(start->CommandList.GetSelected()->Value, CStartMenu::kBirthStones);
  keys_.Tap(host::key::C);
  keys_.Tap(host::key::C);  // the first member
  auto* board = dynamic_cast<CBirthStoneMenu*>(FindOpenMenu(MenuType::BirthStoneMenu));
  ASSERT_NE(board, nullptr);
  driver_->Step(30);
  EXPECT_TRUE(driver_->DrewText("1月"));
  EXPECT_TRUE(driver_->DrewText("所持数"));
  EXPECT_TRUE(driver_->DrewText(member.Name));
  keys_.Taps(host::key::Down, month);
  ASSERT_EQ(board->Board.MonthList.GetSelected()->Value, month);
  driver_->Step(10);
  Save("board.bmp");

  keys_.Tap(host::key::C);
  auto* skills = dynamic_cast<CLearnSkillMenu*>(FindOpenMenu(MenuType::LearnSkillMenu));
  ASSERT_NE(skills, nullptr);
  EXPECT_EQ(skills->Month, month);
  EXPECT_EQ(skills->GemCount, 1);
  keys_.Taps(host::key::Down, slot);
  driver_->Step(30);
  EXPECT_TRUE(driver_->DrewText("×1"));
  Save("skills.bmp");

  keys_.Tap(host::key::C);
  auto* question = dynamic_cast<CLearnSkillYesNo*>(FindOpenMenu(MenuType::LearnSkillYesNo));
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->Slot, slot);
  driver_->Step(20);
  EXPECT_TRUE(driver_->DrewText("を習得しますか？"));
  Save("question.bmp");

  keys_.Tap(host::key::C);  // はい
  driver_->Step(20);
  EXPECT_EQ(FindOpenMenu(MenuType::LearnSkillYesNo), nullptr);
  EXPECT_TRUE(member.IsBoardSlotPlaced(slot, month));
  EXPECT_EQ(GameState.ItemStock[kFirstMonthGem + month], 0) << "the gem paid";
  EXPECT_EQ(skills->GemCount, 0);
  EXPECT_TRUE(driver_->DrewText("習得済！"));
  EXPECT_TRUE(driver_->DrewText("×0"));
  Save("placed.bmp");

  keys_.Tap(host::key::C);  // the same skill again: no gem left
  EXPECT_STREQ(skills->MessageText, "誕生石が足りません！");

  keys_.Tap(host::key::Z);
  driver_->Step(20);
  EXPECT_EQ(FindOpenMenu(MenuType::LearnSkillMenu), nullptr);
  const int32_t placed = (board->Board.MonthList.RowValues[month] >> 3) & 7;
  EXPECT_EQ(placed, member.CountPlacedCells(month)) << "the board shows the new cell";
  keys_.Tap(host::key::Z);
  keys_.Tap(host::key::Z);
  driver_->Step(30);
  EXPECT_EQ(MenuRoot->Child, nullptr);
}

TEST_F(BirthstoneKeyTape, TheMainMenuOpensTheBoardAndAGemBecomesASkill) {
  ASSERT_TRUE(Start(FrameDriver::Device::Recorder)) << driver_->Error();
  MainPath();
}

TEST_F(BirthstoneKeyTape, TheSamePathOnTheOpenGLDevice) {
  if (!Start(FrameDriver::Device::SoftwareGL)) {
    GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << driver_->Error();
  }
  MainPath();
}

}  // namespace
