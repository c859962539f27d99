// One outing by keys on the generated data: a new game from the title, the
// second map's door asks to return to the village, the village starts the
// chapter again and its first map opens the month start, whose preparation
// opens the main menu; after setting out, the menu key opens the main menu
// and a member's status screen is paged through. The maps' events are the
// generated ones but for one line: the second map's door asks the question
// instead of going home at once.
//
// Run on the recorder and once more on the software renderer, which saves
// the frames it shows (pictures/outing_*.bmp in the test working folder) to
// be looked at.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_character.h"
#include "datagen/data_set.h"
#include "datagen/event_assembler.h"
#include "datagen/map_set.h"
#include "datagen/wav_writer.h"
#include "field/field_map.h"
#include "field/player_object.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/scene_service.h"
#include "host/key_codes.h"
#include "menus/month_start_menus.h"
#include "menus/start_menu.h"
#include "menus/status_menus.h"
#include "support/data_set_game.h"
#include "support/key_tape.h"
#include "ui/chara_data_windows.h"
#include "support/frame_driver.h"
#include "support/menu_recorder.h"

namespace {

using testing_support::FrameDriver;

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

bool WriteEvents(int map, const std::string& script) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!AssembleEvent(script, &bytes, &error)) {
    ADD_FAILURE() << error;
    return false;
  }
  char name[32];
  std::snprintf(name, sizeof name, "event%04d", map);
  return datagen::WriteFileBytes(std::filesystem::path("data") / "event" / name, bytes);
}

class OutingKeyTape : public DataSetGameTapeTest {
 protected:
  void SetUp() override {
    keep_pictures_ = false;
    DataSetGameTapeTest::SetUp();
  }
  void ChangeDataSet() override {
    const std::string second =
        Replaced(datagen::kSecondMapEvents, "NextMonth\nReturnVillage 1", "NextMonth\nReturnVillage 0");
    ASSERT_NE(second, datagen::kSecondMapEvents);
    ASSERT_TRUE(WriteEvents(datagen::kSecondMapNumber, second));
  }
  // Pictures only on the software renderer, kept beside the test's folder
  // (which goes when the test passes).
  void Grab(const char* name) {
    if (driver_->Recorder() != nullptr) return;
    std::filesystem::create_directories(previous_ / "pictures");
    keys_.Save((previous_ / "pictures" / (std::string("outing_") + name + ".bmp")).string());
  }

  void Outing();
};

void OutingKeyTape::Outing() {
  using namespace host::key;
  // The title, New Game, Normal, and a start without inheriting.
  driver_->Step(45);
  ASSERT_TRUE(TitleListActive);
  keys_.Tap(C);
  keys_.Tap(C);
  keys_.Tap(C);
  ASSERT_TRUE(keys_.StepUntil([] { return SceneState == kSceneField && !SceneChangeFade.Active; }));
  ASSERT_EQ(FieldMap.number, datagen::kFirstMapNumber);
  driver_->Step(20);
  EXPECT_EQ(FindOpenMenu(MenuType::MonthStartMenu), nullptr) << "the chapter was shown already";

  // Up to the door and through it; on the second map right to its door home.
  CPlayerObject* leader = FieldLeader();
  ASSERT_NE(leader, nullptr);
  ASSERT_TRUE(keys_.HoldUntil(Up, [&] { return leader->GetTileY() == 1; }));
  ASSERT_TRUE(keys_.HoldUntil(Right, [] { return SceneChangeFade.Active; }));
  ASSERT_TRUE(keys_.StepUntil([] { return FieldMap.number == datagen::kSecondMapNumber && !SceneChangeFade.Active; }));
  driver_->Step(20);
  ASSERT_TRUE(keys_.HoldUntil(Right, [] { return FindOpenMenu(MenuType::ReturnVillage) != nullptr; }));
  driver_->Step(20);
  EXPECT_TRUE(driver_->DrewText("村に帰りますか？"));
  Grab("return_question");
  EXPECT_EQ(GameState.CurrentMonth, -1) << "the door closed the chapter";
  GameState.Characters[GameState.PartySlots[0]].Damage = 5;
  keys_.Tap(C);  // "はい"
  ASSERT_TRUE(keys_.StepUntil([] { return SceneState == kSceneVillage && !SceneChangeFade.Active; }));
  EXPECT_EQ(GameState.Characters[GameState.PartySlots[0]].Damage, 0) << "healed on the way";
  driver_->Step(20);

  // The village: set out, the chapter list's first chapter.
  keys_.Tap(C);
  keys_.Tap(Up);
  keys_.Tap(C);
  ASSERT_TRUE(keys_.StepUntil([] { return FindOpenMenu(MenuType::MonthStartMenu) != nullptr; }))
      << "the chapter's first map opens the month start";
  EXPECT_EQ(FieldMap.number, datagen::kFirstMapNumber);
  EXPECT_EQ(GameState.CurrentMonth, 0);
  auto* month_start = dynamic_cast<CMonthStartMenu*>(FindOpenMenu(MenuType::MonthStartMenu));
  ASSERT_NE(month_start, nullptr);
  driver_->Step(30);
  EXPECT_TRUE(driver_->DrewText("出発する！"));
  EXPECT_EQ(GameState.StorehouseReachable, 1);
  Grab("month_start");

  // Preparation: the main menu over it, the panels its own again after.
  keys_.Tap(C);
  auto* prepare = dynamic_cast<CStartMenu*>(FindOpenMenu(MenuType::StartMenu));
  ASSERT_NE(prepare, nullptr);
  EXPECT_FALSE(prepare->OwnsPanels);
  driver_->Step(30);
  Grab("month_start_prepare");
  keys_.Tap(Z);
  driver_->Step(30);
  EXPECT_EQ(FindOpenMenu(MenuType::StartMenu), nullptr);
  EXPECT_EQ(MemberPanels[0].TargetX, 280) << "back on the right";

  // Set out: the last row.
  for (int i = 0; i < 3; ++i) keys_.Tap(Down);
  ASSERT_EQ(month_start->ChoiceList.GetSelected()->Value, CMonthStartMenu::kDepart);
  keys_.Tap(C);
  driver_->Step(30);
  EXPECT_EQ(FindOpenMenu(MenuType::MonthStartMenu), nullptr);
  EXPECT_EQ(GameState.StorehouseReachable, 0);

  // The menu key on the field, "ステータス", the first member.
  keys_.Tap(X);
  auto* menu = dynamic_cast<CStartMenu*>(FindOpenMenu(MenuType::StartMenu));
  ASSERT_NE(menu, nullptr);
  driver_->Step(20);
  for (int i = 0; i < 3; ++i) keys_.Tap(Down);
  ASSERT_EQ(menu->CommandList.GetSelected()->Value, CStartMenu::kStatus);
  keys_.Tap(C);
  keys_.Tap(C);
  auto* status = dynamic_cast<CStatusMenu*>(FindOpenMenu(MenuType::StatusMenu));
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->Character->GetId(), GameState.PartySlots[0]);
  driver_->Step(30);
  EXPECT_TRUE(driver_->DrewText("アイテム"));
  EXPECT_TRUE(driver_->DrewText("攻撃力"));
  Grab("status_items");
  keys_.Tap(C);
  driver_->Step(20);
  EXPECT_EQ(status->Page, CStatusMenu::kCommandSkills);
  EXPECT_TRUE(driver_->DrewText("技・魔法・特殊"));
  Grab("status_skills");
  keys_.Tap(C);
  driver_->Step(20);
  EXPECT_EQ(status->Page, CStatusMenu::kAbilities);
  Grab("status_abilities");
  keys_.Tap(Right);
  driver_->Step(20);
  EXPECT_EQ(status->Character->GetId(), GameState.PartySlots[1]);
  EXPECT_EQ(status->Page, CStatusMenu::kAbilities);
  Grab("status_next_member");
  keys_.Tap(Z);
  driver_->Step(20);
  EXPECT_EQ(FindOpenMenu(MenuType::StatusMenu), nullptr);
  keys_.Tap(Z);
  driver_->Step(30);
  EXPECT_EQ(MenuRoot->Child, nullptr);
  EXPECT_EQ(SceneState, kSceneField);
}

TEST_F(OutingKeyTape, OnTheRecorder) {
  ASSERT_TRUE(Start(FrameDriver::Device::Recorder)) << driver_->Error();
  Outing();
}

TEST_F(OutingKeyTape, OnTheSoftwareRenderer) {
  if (!Start(FrameDriver::Device::SoftwareGL)) {
    GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << driver_->Error();
  }
  Outing();
}

}  // namespace
