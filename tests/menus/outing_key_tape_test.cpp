// One outing by keys on the generated data: a new game from the title, the
// second map's door asks to return to the village, the village starts the
// chapter again and its first map opens the month start, whose preparation
// opens the main menu; after setting out, the menu key opens the main menu
// and a member's status screen is paged through. The maps' events are the
// generated ones but for two lines: the first map's arrival asks for the
// month start, and the second map's door closes the chapter and asks the
// question instead of going home at once.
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
#include "game/global_settings.h"
#include "game/scene_service.h"
#include "game/start_up.h"
#include "host/key_codes.h"
#include "host/sound_device.h"
#include "menus/month_start_menus.h"
#include "menus/start_menu.h"
#include "menus/status_menus.h"
#include "platform/framework.h"
#include "platform/game_hooks.h"
#include "platform/texture_cache.h"
#include "sound/sound_calls.h"
#include "ui/chara_data_windows.h"
#include "support/frame_driver.h"
#include "support/menu_recorder.h"
#include "support/scratch_folder.h"
#include "support/shell_log.h"
#include "support/test_pattern_hooks.h"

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

class OutingKeyTape : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    datagen::DataSetOptions options;
    options.sound.last_track = 0;
    ASSERT_TRUE(datagen::WriteDataSet(".", options));
    const std::string first = Replaced(datagen::kFirstMapEvents, "MapTitle\nEnd\ntalk:",
                                       "MapTitle\nOpenMenu 0\nEnd\ntalk:");
    const std::string second =
        Replaced(datagen::kSecondMapEvents, "home:\nReturnVillage 1", "home:\nNextMonth\nReturnVillage 0");
    ASSERT_NE(first, datagen::kFirstMapEvents);
    ASSERT_NE(second, datagen::kSecondMapEvents);
    ASSERT_TRUE(WriteEvents(datagen::kFirstMapNumber, first));
    ASSERT_TRUE(WriteEvents(datagen::kSecondMapNumber, second));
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
    ScratchFolderTest::TearDown();
  }

  bool Start(enum FrameDriver::Device device) {
    FrameDriver::Options options;
    options.device = device;
    driver_ = std::make_unique<FrameDriver>(options);
    return driver_->Ok();
  }
  void Tap(uint8_t key) {
    const int f = driver_->FrameNumber() + 1;
    tape_.push_back({f, key, true});
    tape_.push_back({f + 1, key, false});
    driver_->SetTape(tape_);
    driver_->Step(3);  // a key pressed again the frame after it went up counts 0, not 1
  }
  template <typename Reached>
  bool StepUntil(Reached reached, int limit = 600) {
    for (int i = 0; i < limit && !reached(); ++i) driver_->Step(1);
    return reached();
  }
  template <typename Reached>
  bool HoldUntil(uint8_t key, Reached reached) {
    tape_.push_back({driver_->FrameNumber() + 1, key, true});
    driver_->SetTape(tape_);
    const bool done = StepUntil(reached);
    tape_.push_back({driver_->FrameNumber() + 1, key, false});
    driver_->SetTape(tape_);
    return done;
  }
  // Pictures only on the software renderer, kept beside the test's folder
  // (which goes when the test passes).
  void Grab(const char* name) {
    if (driver_->Recorder() != nullptr) return;
    std::string error;
    std::filesystem::create_directories(previous_ / "pictures");
    const std::string file = (previous_ / "pictures" / (std::string("outing_") + name + ".bmp")).string();
    EXPECT_TRUE(driver_->SaveFrameBmp(file, &error)) << error;
    std::printf("picture: %s\n", std::filesystem::absolute(file).c_str());
  }

  void Outing();

  std::unique_ptr<FrameDriver> driver_;
  std::vector<testing_support::TapeEvent> tape_;
};

void OutingKeyTape::Outing() {
  using namespace host::key;
  // The title, New Game, Normal, and a start without inheriting.
  driver_->Step(45);
  ASSERT_TRUE(TitleListActive);
  Tap(C);
  Tap(C);
  Tap(C);
  ASSERT_TRUE(StepUntil([] { return SceneState == kSceneField && !SceneChangeFade.Active; }));
  ASSERT_EQ(FieldMap.number, datagen::kFirstMapNumber);
  driver_->Step(20);
  EXPECT_EQ(FindOpenMenu(MenuType::MonthStartMenu), nullptr) << "the chapter was shown already";

  // Up to the door and through it; on the second map right to its door home.
  CPlayerObject* leader = FieldLeader();
  ASSERT_NE(leader, nullptr);
  ASSERT_TRUE(HoldUntil(Up, [&] { return leader->GetTileY() == 1; }));
  ASSERT_TRUE(HoldUntil(Right, [] { return SceneChangeFade.Active; }));
  ASSERT_TRUE(StepUntil([] { return FieldMap.number == datagen::kSecondMapNumber && !SceneChangeFade.Active; }));
  driver_->Step(20);
  ASSERT_TRUE(HoldUntil(Right, [] { return FindOpenMenu(MenuType::ReturnVillage) != nullptr; }));
  driver_->Step(20);
  EXPECT_TRUE(driver_->DrewText("村に帰りますか？"));
  Grab("return_question");
  EXPECT_EQ(GameState.CurrentMonth, -1) << "the door closed the chapter";
  GameState.Characters[GameState.PartySlots[0]].Damage = 5;
  Tap(C);  // "はい"
  ASSERT_TRUE(StepUntil([] { return SceneState == kSceneVillage && !SceneChangeFade.Active; }));
  EXPECT_EQ(GameState.Characters[GameState.PartySlots[0]].Damage, 0) << "healed on the way";
  driver_->Step(20);

  // The village: set out, the chapter list's first chapter.
  Tap(C);
  Tap(Up);
  Tap(C);
  ASSERT_TRUE(StepUntil([] { return FindOpenMenu(MenuType::MonthStartMenu) != nullptr; }))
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
  Tap(C);
  auto* prepare = dynamic_cast<CStartMenu*>(FindOpenMenu(MenuType::StartMenu));
  ASSERT_NE(prepare, nullptr);
  EXPECT_FALSE(prepare->OwnsPanels);
  driver_->Step(30);
  Grab("month_start_prepare");
  Tap(Z);
  driver_->Step(30);
  EXPECT_EQ(FindOpenMenu(MenuType::StartMenu), nullptr);
  EXPECT_EQ(MemberPanels[0].TargetX, 280) << "back on the right";

  // Set out: the last row.
  for (int i = 0; i < 3; ++i) Tap(Down);
  ASSERT_EQ(month_start->ChoiceList.GetSelected()->Value, CMonthStartMenu::kDepart);
  Tap(C);
  driver_->Step(30);
  EXPECT_EQ(FindOpenMenu(MenuType::MonthStartMenu), nullptr);
  EXPECT_EQ(GameState.StorehouseReachable, 0);

  // The menu key on the field, "ステータス", the first member.
  Tap(X);
  auto* menu = dynamic_cast<CStartMenu*>(FindOpenMenu(MenuType::StartMenu));
  ASSERT_NE(menu, nullptr);
  driver_->Step(20);
  for (int i = 0; i < 3; ++i) Tap(Down);
  ASSERT_EQ(menu->CommandList.GetSelected()->Value, CStartMenu::kStatus);
  Tap(C);
  Tap(C);
  auto* status = dynamic_cast<CStatusMenu*>(FindOpenMenu(MenuType::StatusMenu));
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->Character->GetId(), GameState.PartySlots[0]);
  driver_->Step(30);
  EXPECT_TRUE(driver_->DrewText("アイテム"));
  EXPECT_TRUE(driver_->DrewText("攻撃力"));
  Grab("status_items");
  Tap(C);
  driver_->Step(20);
  EXPECT_EQ(status->Page, CStatusMenu::kCommandSkills);
  EXPECT_TRUE(driver_->DrewText("技・魔法・特殊"));
  Grab("status_skills");
  Tap(C);
  driver_->Step(20);
  EXPECT_EQ(status->Page, CStatusMenu::kAbilities);
  Grab("status_abilities");
  Tap(Right);
  driver_->Step(20);
  EXPECT_EQ(status->Character->GetId(), GameState.PartySlots[1]);
  EXPECT_EQ(status->Page, CStatusMenu::kAbilities);
  Grab("status_next_member");
  Tap(Z);
  driver_->Step(20);
  EXPECT_EQ(FindOpenMenu(MenuType::StatusMenu), nullptr);
  Tap(Z);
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
