// End to end: the real game's frame (poll input, update, draw) driven frame by
// frame on the recorder device with key tapes and a fixed seed, on the
// generated data set written into the test's own scratch folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_scene.h"
#include "battle/battle_state.h"
#include "database/month_data.h"
#include "datagen/data_set.h"
#include "datagen/map_set.h"
#include "field/enemy_object.h"
#include "field/event_interpreter.h"
#include "field/field_map.h"
#include "field/map_message.h"
#include "field/map_object.h"
#include "field/player_object.h"
#include "field/scenery_objects.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/global_settings.h"
#include "game/save_slots.h"
#include "game/scene_service.h"
#include "game/start_up.h"
#include "game/title_scene.h"
#include "host/key_codes.h"
#include "menus/box_menus.h"
#include "menus/diary_menus.h"
#include "menus/start_menu.h"
#include "platform/framework.h"
#include "platform/input.h"
#include "sound/sound_calls.h"
#include "support/battle_harness.h"
#include "support/data_set_game.h"
#include "support/frame_driver.h"
#include "support/key_tape.h"
#include "support/menu_recorder.h"
#include "support/shell_log.h"
#include "ui/menu_service.h"

namespace {

using testing_support::FrameDriver;

class EndToEnd : public DataSetGameTapeTest {
 protected:
  void SetUp() override {
    keep_pictures_ = false;
    DataSetGameTapeTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Start(FrameDriver::Device::Recorder)) << driver_->Error();
  }

  // From the first frame to the title's list taking input.
  void UpToTheTitleList() {
    driver_->Step(45);
    ASSERT_EQ(SceneState, kSceneTitle);
    ASSERT_TRUE(TitleListActive);
  }

  // Title: New Game, the difficulty (Normal on the first row, Hard below),
  // then the inherit diary's first row, which carries nothing over.
  void NewGameOn(int32_t difficulty) {
    UpToTheTitleList();
    ASSERT_EQ(TitleScene.TitleItems[TitleScene.TitleCursor], TitleChoice::NewGame);
    keys_.Tap(host::key::C);
    ASSERT_NE(FindOpenMenu(MenuType::SelectDifficult), nullptr) << "New Game opens the difficulty menu";
    if (difficulty == 1) keys_.Tap(host::key::Down);
    keys_.Tap(host::key::C);
    ASSERT_EQ(GameState.Difficulty, difficulty);
    ASSERT_NE(FindOpenMenu(MenuType::SuccessSaveDataMenu), nullptr) << "then the inherit diary";
    keys_.Tap(host::key::C);
    driver_->Step(80);  // the fade out, the map load, the fade in
    ASSERT_EQ(MenuRoot->Child, nullptr) << "every menu closed";
  }

  // From the start (4, 5) left to column 2, then down until the person at
  // (2, 8) stops the leader, facing it; then the decide key.
  void TalkToThePerson() {
    CPlayerObject* leader = FieldLeader();
    ASSERT_NE(leader, nullptr);
    keys_.HoldUntil(host::key::Left, [&] { return leader->GetTileX() == 2; }, 40);
    keys_.Hold(host::key::Down, 120);
    ASSERT_EQ(leader->GetTileX(), 2);
    ASSERT_EQ(leader->GetTileY(), 7) << "the person stands in the way";
    ASSERT_FALSE(MapMessages[0].Visible);
    keys_.Tap(host::key::C);
    driver_->Step(20);
  }
  // Shuts the game down and starts it again in the same folder.
  void Restart() {
    driver_.reset();
    ResetGameFrame();
    ResetSceneTrace();
    ResetMenusForTest();
    GameState = {};
    InstallGameShell();
    ASSERT_TRUE(Start(FrameDriver::Device::Recorder)) << driver_->Error();
  }
};

TEST_F(EndToEnd, TitleListsItsChoicesAndTheCursorWraps) {
  UpToTheTitleList();
  // No save yet: no Continue; the sound test only once unlocked.
  ASSERT_EQ(TitleScene.ItemCount, GlobalSettings.SoundTestUnlocked ? 4 : 3);
  EXPECT_EQ(TitleScene.TitleItems[0], TitleChoice::NewGame);
  EXPECT_EQ(TitleScene.TitleItems[1], TitleChoice::Option);
  EXPECT_EQ(TitleScene.TitleItems[TitleScene.ItemCount - 1], TitleChoice::Exit);
  EXPECT_EQ(TitleScene.TitleCursor, 0);

  keys_.Tap(host::key::Down);
  EXPECT_EQ(TitleScene.TitleItems[TitleScene.TitleCursor], TitleChoice::Option);
  keys_.Tap(host::key::Up);
  keys_.Tap(host::key::Up);  // past the top to the last
  EXPECT_EQ(TitleScene.TitleItems[TitleScene.TitleCursor], TitleChoice::Exit);
  keys_.Tap(host::key::Down);  // past the bottom to the first
  EXPECT_EQ(TitleScene.TitleCursor, 0);

  // Option opens the settings menu and marks the options as set from the title.
  keys_.Tap(host::key::Down);
  keys_.Tap(host::key::C);
  EXPECT_NE(FindOpenMenu(MenuType::ConfigMenu), nullptr);
  EXPECT_EQ(GameState.TitleOptionsSet, 1);
  EXPECT_EQ(SceneState, kSceneTitle);

  // While the menu is open the title's list reads no keys.
  const size_t opened = OpenMenuCalls().size();
  keys_.Tap(host::key::Down);
  keys_.Tap(host::key::C);
  EXPECT_EQ(TitleScene.TitleItems[TitleScene.TitleCursor], TitleChoice::Option);
  EXPECT_EQ(OpenMenuCalls().size(), opened);
  // Closed, the list takes keys again.
  FindOpenMenu(MenuType::ConfigMenu)->Close();
  driver_->Step(15);
  keys_.Tap(host::key::Down);
  EXPECT_NE(TitleScene.TitleItems[TitleScene.TitleCursor], TitleChoice::Option);
}

TEST_F(EndToEnd, KeysDuringTheTitlesFadeInChooseNothing) {
  // The decide key tapped early, then held from before the list takes input.
  keys_.Add({{10, host::key::C, true}, {12, host::key::C, false}, {30, host::key::C, true}});
  driver_->Step(80);
  EXPECT_EQ(SceneState, kSceneTitle);
  EXPECT_TRUE(OpenMenuCalls().empty()) << "no menu opened";
  EXPECT_TRUE(TitleListActive);
  keys_.Add({{driver_->FrameNumber() + 1, host::key::C, false}});
  driver_->Step(2);
  keys_.Tap(host::key::C);  // a fresh press does choose
  EXPECT_NE(FindOpenMenu(MenuType::SelectDifficult), nullptr);
}

TEST_F(EndToEnd, NewGameArrivesOnTheFirstMap) {
  NewGameOn(0);
  EXPECT_EQ(SceneState, kSceneField);
  EXPECT_EQ(FieldMap.number, datagen::kFirstMapNumber);
  EXPECT_EQ(FieldMap.number, DestinationTable[0].StartMap);
  EXPECT_EQ(MapTitle, "はじまりの広場");  // the map's event file ran on arrival
  EXPECT_EQ(GameState.CurrentMonth, 0);
  EXPECT_EQ(GameState.Money, 300);
  for (int slot = 0; slot < GameStateRecord::kActiveSlotCount; ++slot) {
    EXPECT_EQ(GameState.PartySlots[slot], DestinationTable[0].ChapterParty[slot]) << slot;
  }
  CPlayerObject* leader = FieldLeader();
  ASSERT_NE(leader, nullptr);
  EXPECT_EQ(leader->GetTileX(), DestinationTable[0].StartX);
  EXPECT_EQ(leader->GetTileY(), DestinationTable[0].StartY);
  EXPECT_EQ(leader->GetTileX(), 4);
  EXPECT_EQ(leader->GetTileY(), 5);
  EXPECT_DOUBLE_EQ(leader->z, 48.0);  // on the ground, three levels up
  EXPECT_EQ(FindOpenMenu(MenuType::SelectDifficult), nullptr);
}

TEST_F(EndToEnd, HardSwapsTheFirstTwoCharacters) {
  NewGameOn(1);
  ASSERT_EQ(SceneState, kSceneField);
  const auto& party = DestinationTable[0].ChapterParty;
  for (int slot = 0; slot < GameStateRecord::kActiveSlotCount; ++slot) {
    const int32_t expected = party[slot] == 0 ? 1 : party[slot] == 1 ? 0 : party[slot];
    EXPECT_EQ(GameState.PartySlots[slot], expected) << slot;
  }
}

TEST_F(EndToEnd, TheLeaderWalksWhereTheKeysPoint) {
  NewGameOn(0);
  CPlayerObject* leader = FieldLeader();
  ASSERT_NE(leader, nullptr);
  ASSERT_EQ(leader->GetTileX(), 4);
  ASSERT_EQ(leader->GetTileY(), 5);

  keys_.Hold(host::key::Right, 20);
  const int right = leader->GetTileX();
  EXPECT_GT(right, 4);
  EXPECT_EQ(leader->GetTileY(), 5);
  EXPECT_TRUE(leader->IsAtGoal());

  keys_.Hold(host::key::Down, 20);
  EXPECT_EQ(leader->GetTileX(), right);
  const int down = leader->GetTileY();
  EXPECT_GT(down, 5);

  keys_.Hold(host::key::Left, 20);
  EXPECT_LT(leader->GetTileX(), right);
  EXPECT_EQ(leader->GetTileY(), down);

  keys_.Hold(host::key::Up, 20);
  EXPECT_LT(leader->GetTileY(), down);
  EXPECT_DOUBLE_EQ(leader->z, 48.0);  // all on the flat ground

  // The dash key held with the direction: more tiles in the same frames.
  const int walk_from = leader->GetTileY();
  keys_.Hold(host::key::Down, 48);
  const int walked = leader->GetTileY() - walk_from;
  const int dash_from = leader->GetTileY();
  keys_.Add({{driver_->FrameNumber() + 1, host::key::Z, true}});
  keys_.Hold(host::key::Up, 48);
  keys_.Add({{driver_->FrameNumber() + 1, host::key::Z, false}});
  driver_->Step(2);
  EXPECT_GT(dash_from - leader->GetTileY(), walked) << "walked " << walked;

  // Nothing held: the leader stays.
  const int x = leader->GetTileX(), y = leader->GetTileY();
  driver_->Step(30);
  EXPECT_EQ(leader->GetTileX(), x);
  EXPECT_EQ(leader->GetTileY(), y);
}

TEST_F(EndToEnd, TheLeaderClimbsTheLedgeAndTheWallStopsIt) {
  NewGameOn(0);
  CPlayerObject* leader = FieldLeader();
  ASSERT_NE(leader, nullptr);

  // Right along row 5 up onto the ledge (columns 9-14 of rows 2-7), one
  // level up, and on to column 10.
  keys_.HoldUntil(host::key::Right, [&] { return leader->GetTileX() == 10; }, 40);
  EXPECT_EQ(leader->GetTileY(), 5);
  EXPECT_DOUBLE_EQ(leader->z, 64.0) << "on the ledge";

  // Down off the ledge (one level down), on towards the wall of row 12, four
  // levels high: the leader stops in front of it.
  keys_.Hold(host::key::Down, 300);
  EXPECT_EQ(leader->GetTileY(), 11);
  EXPECT_DOUBLE_EQ(leader->z, 48.0) << "back on the ground";
}

TEST_F(EndToEnd, TheMapEdgeStopsTheLeaderAndTheMenuKeyOpensTheStartMenu) {
  NewGameOn(0);
  CPlayerObject* leader = FieldLeader();
  ASSERT_NE(leader, nullptr);
  keys_.Hold(host::key::Left, 200);  // row 5 from column 4; column 0 lies outside the map
  EXPECT_EQ(leader->GetTileX(), 1);
  EXPECT_EQ(leader->GetTileY(), 5);
  keys_.Hold(host::key::Up, 200);
  EXPECT_EQ(leader->GetTileY(), 1);

  EXPECT_EQ(FindOpenMenu(MenuType::StartMenu), nullptr);
  keys_.Tap(host::key::X);
  auto* menu = dynamic_cast<CStartMenu*>(FindOpenMenu(MenuType::StartMenu));
  ASSERT_NE(menu, nullptr);
  driver_->Step(20);
  keys_.Tap(host::key::Down);
  keys_.Tap(host::key::Down);
  keys_.Tap(host::key::Down);
  EXPECT_EQ(menu->CommandList.GetSelected()->Value, CStartMenu::kStatus);
  keys_.Tap(host::key::C);
  EXPECT_EQ(menu->PendingCommand, CStartMenu::kStatus);
  keys_.Tap(host::key::Right);
  keys_.Tap(host::key::Down);
  EXPECT_EQ(menu->MemberCursor, 3);
  keys_.Tap(host::key::Z);
  EXPECT_EQ(menu->PendingCommand, CStartMenu::kNoCommand);
  keys_.Tap(host::key::Z);
  driver_->Step(20);
  EXPECT_EQ(FindOpenMenu(MenuType::StartMenu), nullptr);
  keys_.Hold(host::key::Down, 40);
  EXPECT_GT(leader->GetTileY(), 1) << "the field runs again";
}

// The menu key on the field opens the main menu, whose four corner panels
// name the party of a new game: カリス, レーナ, ホリィ and トルガン, each on the
// panel of its slot (0 top left, 1 top right, 2 bottom left, 3 bottom right).
TEST_F(EndToEnd, TheMainMenusPanelsNameTheParty) {
  NewGameOn(0);
  ASSERT_EQ(SceneState, kSceneField);
  keys_.Tap(host::key::X);
  ASSERT_NE(FindOpenMenu(MenuType::StartMenu), nullptr);
  driver_->Step(30);  // the panels slide home
  struct Panel {
    const char* name;
    bool right;
    bool bottom;
  };
  const Panel panels[] = {
      {"カリス", false, false}, {"レーナ", true, false}, {"ホリィ", false, true}, {"トルガン", true, true}};
  for (const Panel& panel : panels) {
    SCOPED_TRACE(panel.name);
    EXPECT_TRUE(driver_->DrewText(panel.name));
    const auto& texts = driver_->DrawnTexts();
    const auto drawn = std::find_if(texts.begin(), texts.end(),
                                    [&](const FrameDriver::Text& t) { return t.text == panel.name; });
    ASSERT_NE(drawn, texts.end());
    EXPECT_EQ(drawn->x >= 320, panel.right) << drawn->x;
    EXPECT_EQ(drawn->y >= 240, panel.bottom) << drawn->y;
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [&](const FrameDriver::Text& t) { return t.text == panel.name; }),
              1);
  }
}

// The diary by keys: the game saved at the first map's save point, Escape
// and yes back to the title, Continue, the slot loaded: the party stands
// where it saved, facing the save point, in the Hard game it saved.
TEST_F(EndToEnd, SavedAtTheSavePointTheGameContinuesThereFromTheTitle) {
  NewGameOn(1);
  CPlayerObject* leader = FieldLeader();
  ASSERT_NE(leader, nullptr);
  keys_.HoldUntil(host::key::Left, [&] { return leader->GetTileX() == 1; }, 40);
  keys_.Hold(host::key::Down, 150);
  ASSERT_EQ(leader->GetTileX(), 1);
  ASSERT_EQ(leader->GetTileY(), 9) << "the save point stands in the way";
  const int32_t facing = leader->GetDirection();
  int32_t party[GameStateRecord::kActiveSlotCount];
  std::copy_n(GameState.PartySlots, GameStateRecord::kActiveSlotCount, party);

  keys_.Tap(host::key::C);
  auto* diary = dynamic_cast<CDiaryMenu*>(FindOpenMenu(MenuType::DiaryMenu));
  ASSERT_NE(diary, nullptr) << "the save point opens the diary";
  EXPECT_FALSE(diary->LoadMode);
  driver_->Step(15);
  EXPECT_TRUE(driver_->DrewText("日記を書く　（セーブ）"));
  EXPECT_TRUE(driver_->DrewText("--- NO DATA ---"));
  EXPECT_EQ(diary->SlotList.Cursor, 0);
  keys_.Tap(host::key::C);
  EXPECT_EQ(diary->ChosenSlot, 0);
  driver_->Step(15);
  EXPECT_TRUE(driver_->DrewText("記録する"));
  const std::vector<uint8_t> state_saved = EncodeSaveSlot(GameState, PendingDestination);
  keys_.Tap(host::key::C);
  ASSERT_TRUE(std::filesystem::exists("save/save00"));
  std::ifstream file("save/save00", std::ios::binary);
  const std::vector<uint8_t> saved{std::istreambuf_iterator<char>(file), {}};
  ASSERT_EQ(saved.size(), state_saved.size());
  // Everything but the play time, which ran on for the frames of the key.
  EXPECT_TRUE(std::equal(saved.begin(), saved.begin() + 8, state_saved.begin()));
  EXPECT_TRUE(std::equal(saved.begin() + 12, saved.end(), state_saved.begin() + 12));
  EXPECT_EQ(diary->ChosenSlot, -1) << "back to the slots";
  driver_->Step(15);
  EXPECT_TRUE(driver_->DrewText("1 page"));
  EXPECT_TRUE(driver_->DrewText("Hard")) << "the new row";
  keys_.Tap(host::key::Z);
  driver_->Step(20);
  EXPECT_EQ(MenuRoot->Child, nullptr);

  keys_.Tap(host::key::Escape);
  ASSERT_NE(FindOpenMenu(MenuType::ExitYesNo), nullptr);
  driver_->Step(15);
  keys_.Tap(host::key::Up);
  keys_.Tap(host::key::C);
  ASSERT_TRUE(keys_.StepUntil([] { return SceneState == kSceneTitle && TitleScene.TitleFrame > 45; }, 300));
  EXPECT_EQ(MenuRoot->Child, nullptr);
  ASSERT_EQ(TitleScene.TitleItems[TitleScene.TitleCursor], TitleChoice::Continue);

  keys_.Tap(host::key::C);
  diary = dynamic_cast<CDiaryMenu*>(FindOpenMenu(MenuType::DiaryMenu));
  ASSERT_NE(diary, nullptr);
  EXPECT_TRUE(diary->LoadMode);
  driver_->Step(15);
  EXPECT_TRUE(driver_->DrewText("日記を読む　（ロード）"));
  keys_.Tap(host::key::C);
  driver_->Step(15);
  EXPECT_TRUE(driver_->DrewText("読み込む"));
  keys_.Add({{driver_->FrameNumber() + 1, host::key::C, true}, {driver_->FrameNumber() + 2, host::key::C, false}});
  driver_->Step(1);
  ASSERT_TRUE(SceneChangeFade.Active) << "the load asks for the change to the saved place";
  EXPECT_EQ(EncodeSaveSlot(GameState, SceneChangeFade.Destination), saved) << "every field kept";
  driver_->Step(80);

  EXPECT_EQ(MenuRoot->Child, nullptr);
  ASSERT_EQ(SceneState, kSceneField);
  EXPECT_EQ(FieldMap.number, datagen::kFirstMapNumber);
  EXPECT_EQ(MapTitle, "はじまりの広場");
  EXPECT_EQ(GameState.Difficulty, 1);
  for (int slot = 0; slot < GameStateRecord::kActiveSlotCount; ++slot) {
    EXPECT_EQ(GameState.PartySlots[slot], party[slot]) << slot;
  }
  leader = FieldLeader();
  ASSERT_NE(leader, nullptr);
  EXPECT_EQ(leader->GetTileX(), 1);
  EXPECT_EQ(leader->GetTileY(), 9);
  EXPECT_DOUBLE_EQ(leader->z, 48.0);
  EXPECT_EQ(leader->GetDirection(), facing);

  // And the loaded game walks.
  keys_.Hold(host::key::Up, 20);
  EXPECT_LT(leader->GetTileY(), 9);
}

// The person of the first map: a greeting, then a two-way choice whose
// second answer runs the chat line.
TEST_F(EndToEnd, ThePersonGreetsAndTheSecondAnswerRunsTheChatLine) {
  NewGameOn(0);
  ASSERT_NE(MapObjectAt(datagen::kPersonObject), nullptr);
  TalkToThePerson();
  EXPECT_TRUE(MapMessages[0].Visible) << "the greeting opens a message window";
  EXPECT_EQ(GameState.Flag[datagen::kGreetingFlag], 0) << "it waits for a key";
  keys_.Tap(host::key::C);
  driver_->Step(20);
  EXPECT_EQ(GameState.Flag[datagen::kGreetingFlag], 1);
  ASSERT_TRUE(MapSelectWindow.Visible) << "the choice is open";
  EXPECT_EQ(GameState.Flag[datagen::kAnswerFlag], 0);
  keys_.Tap(host::key::Down);
  keys_.Tap(host::key::C);
  driver_->Step(20);
  EXPECT_FALSE(MapSelectWindow.Visible);
  EXPECT_EQ(GameState.Flag[datagen::kAnswerFlag], 1) << "the chat line ran";
  EXPECT_FALSE(BattleInFade.Active) << "no battle";
  EXPECT_EQ(SceneState, kSceneField);
  EXPECT_TRUE(MapMessages[0].Visible);
  keys_.Tap(host::key::C);
  driver_->Step(30);
  EXPECT_FALSE(MapMessages[0].Visible) << "the last key closes the window";
}

// The first answer fights: the battle takes the scene (and is won at its
// first command phase, the enemies' HP taken by their own damage call), and
// back on the field the waiting event goes on.
TEST_F(EndToEnd, TheFirstAnswerFightsAndTheEventGoesOnAfterTheBattle) {
  NewGameOn(0);
  TalkToThePerson();
  keys_.Tap(host::key::C);
  driver_->Step(20);
  ASSERT_TRUE(MapSelectWindow.Visible);
  keys_.Tap(host::key::C);  // the cursor starts on the first answer
  ASSERT_TRUE(keys_.StepUntil([] { return SceneState == kSceneBattle; }, 200)) << "the battle begins";
  EXPECT_EQ(BattleRequest.Party, 2);
  EXPECT_EQ(GameState.Flag[datagen::kAnswerFlag], 0) << "the battle comes first";
  ASSERT_TRUE(keys_.StepUntil([] { return BattleScene.State == BattleStateId::TurnStart; }, 100));
  testing_support::WinBattleNow();
  ASSERT_TRUE(keys_.StepUntil([] { return BattleScene.State == BattleStateId::Result; }, 200));
  ASSERT_TRUE(testing_support::LeaveResultScreenNow()) << "the result screen waits for a key";
  ASSERT_TRUE(keys_.StepUntil([] { return SceneState == kSceneField; }, 400)) << "and ends";
  driver_->Step(60);
  EXPECT_EQ(SceneState, kSceneField);
  EXPECT_EQ(FieldMap.number, datagen::kFirstMapNumber);
  EXPECT_EQ(GameState.Flag[datagen::kAnswerFlag], 2) << "the event went on after the battle";
  EXPECT_TRUE(MapMessages[0].Visible);
  CPlayerObject* leader = FieldLeader();
  ASSERT_NE(leader, nullptr);
  EXPECT_EQ(leader->GetTileX(), 2);
  EXPECT_EQ(leader->GetTileY(), 7);
}

// The first map's other objects, the door to the second map, its penned
// wandering enemy, and its door home to the village.
TEST_F(EndToEnd, TheDoorLeadsToTheSecondMapWhoseDoorReturnsToTheVillage) {
  NewGameOn(0);
  EXPECT_NE(dynamic_cast<CBoxObject*>(MapObjectAt(datagen::kBoxObject)), nullptr);
  EXPECT_NE(dynamic_cast<CSavePoint*>(MapObjectAt(datagen::kSavePointObject)), nullptr);
  ASSERT_NE(MapObjectAt(datagen::kDoorObject), nullptr);
  CPlayerObject* leader = FieldLeader();
  ASSERT_NE(leader, nullptr);
  keys_.HoldUntil(host::key::Up, [&] { return leader->GetTileY() == 1; }, 40);
  // The key goes up once the door starts the change, so no step is taken on arrival.
  keys_.HoldUntil(host::key::Right, [] { return SceneChangeFade.Active; }, 40);
  driver_->Step(80);
  ASSERT_EQ(SceneState, kSceneField);
  ASSERT_EQ(FieldMap.number, datagen::kSecondMapNumber);
  EXPECT_EQ(MapTitle, "北の草原");
  leader = FieldLeader();
  ASSERT_NE(leader, nullptr);
  EXPECT_EQ(leader->GetTileX(), 2);
  EXPECT_EQ(leader->GetTileY(), 2);
  EXPECT_DOUBLE_EQ(leader->z, 48.0);
  EXPECT_EQ(MapObjectAt(datagen::kPersonObject), nullptr) << "the first map's objects are gone";

  auto* enemy = dynamic_cast<CEnemyObject*>(MapObjectAt(datagen::kEnemyObject));
  ASSERT_NE(enemy, nullptr);
  bool moved = false;
  for (int i = 0; i < 600 && !moved; ++i) {
    driver_->Step(1);
    moved = enemy->GetTileX() != 5 || enemy->GetTileY() != 7;
    ASSERT_GT(enemy->GetTileY(), 5) << "the pen holds it";
  }
  EXPECT_TRUE(moved) << "the enemy wanders";

  keys_.HoldUntil(host::key::Right, [] { return SceneState == kSceneVillage; }, 40);
  driver_->Step(80);
  EXPECT_EQ(SceneState, kSceneVillage);

  keys_.Tap(host::key::X);
  auto* menu = dynamic_cast<CStartMenu*>(FindOpenMenu(MenuType::StartMenu));
  ASSERT_NE(menu, nullptr) << "the menu key in the village";
  driver_->Step(20);
  keys_.Tap(host::key::Down);
  EXPECT_EQ(menu->CommandList.Cursor, 1);
  keys_.Tap(host::key::Z);
  driver_->Step(20);
  EXPECT_EQ(FindOpenMenu(MenuType::StartMenu), nullptr);
  EXPECT_EQ(SceneState, kSceneVillage);
}

// The treasure box below the start: examined, it opens the box menu for its
// treasure row.
TEST_F(EndToEnd, TheTreasureBoxOpensTheBoxMenu) {
  NewGameOn(0);
  CPlayerObject* leader = FieldLeader();
  ASSERT_NE(leader, nullptr);
  keys_.Hold(host::key::Down, 150);  // column 4 from row 5 down to the box of row 10
  ASSERT_EQ(leader->GetTileX(), 4);
  ASSERT_EQ(leader->GetTileY(), 9) << "the box stands in the way";
  EXPECT_EQ(FindOpenMenu(MenuType::BoxStartMenu), nullptr);
  keys_.Tap(host::key::C);
  driver_->Step(5);
  auto* question = dynamic_cast<CBoxStartMenu*>(FindOpenMenu(MenuType::BoxStartMenu));
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->Box, 0);  // treasure row 0: the purple lock, no trap
  driver_->Step(10);
  EXPECT_TRUE(driver_->DrewText("紫のカギ"));

  // Nobody picks the purple lock and the party has no key: refused.
  keys_.Tap(host::key::C);  // 開ける
  auto* choice = dynamic_cast<CBoxSelectMenu*>(FindOpenMenu(MenuType::BoxSelectMenu));
  ASSERT_NE(choice, nullptr);
  EXPECT_EQ(choice->LockState[0], CBoxSelectMenu::kKeyMissing);
  keys_.Tap(host::key::C);
  EXPECT_EQ(FindOpenMenu(MenuType::BoxOpenMenu), nullptr);
  keys_.Tap(host::key::Z);
  driver_->Step(20);

  // With a key in the storehouse the leader spends it and opens the box.
  GameState.ItemStock[313] = 1;
  keys_.Tap(host::key::C);
  keys_.Tap(host::key::C);
  auto* opening = dynamic_cast<CBoxOpenMenu*>(FindOpenMenu(MenuType::BoxOpenMenu));
  ASSERT_NE(opening, nullptr);
  EXPECT_EQ(GameState.ItemStock[313], 0);
  EXPECT_EQ(GameState.Box[0], 1);
  EXPECT_EQ(GameState.ItemBag[0].Item, 322);
  EXPECT_EQ(GameState.ItemBag[1].Item, 291);
  EXPECT_EQ(GameState.ItemBag[2].Item, 290);
  const double exp = GameState.Characters[GameState.PartySlots[0]].Exp;
  driver_->Step(120);
  ASSERT_TRUE(opening->Done);
  EXPECT_TRUE(driver_->DrewText("宝箱を開けました！"));
  EXPECT_GT(opening->Exp, 100);
  EXPECT_NE(GameState.Characters[GameState.PartySlots[0]].Exp, exp);
  keys_.Tap(host::key::C);
  EXPECT_NE(FindOpenMenu(MenuType::OverItemMenu), nullptr) << "the found items are handed over";
}

}  // namespace
