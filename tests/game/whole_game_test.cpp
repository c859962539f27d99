// The whole small game of the generated data set, played by keys alone from
// the title: a new game on Normal, the first chapter's two maps, every page
// of the main menu, a save at the save point and a continue from the title
// that loads it; the village's weapon and armour shops; the second chapter's
// month start and member change, its box opened and its enemy beaten with
// the battle commands the decide key picks; then every chapter of Normal in
// the village's order up to the last, whose boss comes before the ending.
// The ending's diary keeps the cleared game, a new game on Hard inherits it
// and plays Hard's chapters to its own ending, and with both endings seen
// the game goes on to the map after them, whose person runs the true ending.
//
// The tape is played again in a fresh game and must give the same trace
// frame by frame. With TAVROSIL_WHOLE_GAME_PICTURES set to a folder, a third
// run on the software renderer saves the milestones' frames there (its
// trace of the game state must match too).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "battle/battle_scene.h"
#include "battle/battle_state.h"
#include "database/month_data.h"
#include "datagen/chapter_maps.h"
#include "datagen/map_set.h"
#include "field/field_map.h"
#include "field/map_message.h"
#include "field/player_object.h"
#include "game/ending_scene.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/save_slots.h"
#include "game/scene_service.h"
#include "game/title_scene.h"
#include "game/village_scene.h"
#include "host/key_codes.h"
#include "menus/box_menus.h"
#include "menus/diary_menus.h"
#include "menus/month_start_menus.h"
#include "menus/start_menu.h"
#include "support/data_set_game.h"
#include "support/frame_trace.h"
#include "ui/menu_service.h"

namespace {

using testing_support::DataSetGame;
using testing_support::FrameDriver;
using testing_support::FrameTrace;
using testing_support::TapeEvent;
namespace key = host::key;

// The chapters each difficulty's village list offers, in its order.
const std::vector<int32_t> kNormalChapters = {0, 1, 2, 4, 5, 7, 8, 10, 11, 12, 14, 16};
const std::vector<int32_t> kHardChapters = {0, 1, 3, 4, 6, 7, 9, 10, 11, 13, 15, 17};

bool Settled() { return !SceneChangeFade.Active && !BattleInFade.Active && !BattleOutFade.Active; }
bool OnTheField() { return SceneState == kSceneField && Settled(); }
bool InTheVillage() { return SceneState == kSceneVillage && Settled(); }
bool AtTheTitle() {
  return SceneState == kSceneTitle && Settled() && TitleListActive && TitleScene.TitleFrame > 45;
}

class WholeGame : public DataSetGameTapeTest {
 protected:
  void SetUp() override {
    keep_pictures_ = false;  // they go where TAVROSIL_WHOLE_GAME_PICTURES says
    DataSetGameTapeTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Start(FrameDriver::Device::Recorder)) << driver_->Error();
  }

  // The frames worth a picture, by name.
  void Mark(const std::string& name) { marks_[driver_->FrameNumber()] = name; }

  // The decide key (or another) tapped every few frames until `done` holds.
  template <class Done>
  bool TapUntil(uint8_t key, Done done, int limit = 3000, int every = 6) {
    for (int waited = 0; waited < limit; waited += every) {
      if (done()) return true;
      keys_.Tap(key, every);
    }
    return done();
  }

  // The cancel key tapped until a menu of the type is gone.
  void CloseWithCancel(MenuType type) {
    ASSERT_TRUE(TapUntil(key::Z, [&] { return FindOpenMenu(type) == nullptr; }, 200, 20))
        << "the cancel key closes menu " << static_cast<int>(type);
    driver_->Step(20);
  }

  void NewGame(int32_t difficulty, int32_t inherit_slot);
  void VisitTheMainMenu();
  void SaveAtTheSavePoint(int32_t slot);
  void ContinueFromTheTitle();
  void FirstChapter();
  void VisitTheShop(int32_t place_id, const datagen::ShopPlace& shop, const char* mark);
  void ToTheNextChapter(int32_t chapter);
  void Depart(bool change_members);
  void OpenTheBox();
  void FightTheEnemy();
  void HomeThroughTheDoor(int32_t next_month);
  void TheLastChaptersBossAndEnding(int32_t chapter);
  void SaveTheClearedGame(int32_t slot);
  void TheMapAfterBothEndings();
  void PlayTheWholeGame();

  std::map<int, std::string> marks_;
};

// Title: New Game, the difficulty, then the inherit diary: its first row
// starts afresh, row k + 1 inherits slot k.
void WholeGame::NewGame(int32_t difficulty, int32_t inherit_slot) {
  ASSERT_TRUE(keys_.StepUntil(AtTheTitle, 400)) << "the title's list takes input";
  while (TitleScene.TitleItems[TitleScene.TitleCursor] != TitleChoice::NewGame) keys_.Tap(key::Up);
  keys_.Tap(key::C);
  ASSERT_NE(FindOpenMenu(MenuType::SelectDifficult), nullptr) << "New Game asks the difficulty";
  driver_->Step(15);
  for (int i = 0; i < difficulty; ++i) keys_.Tap(key::Down);
  keys_.Tap(key::C);
  ASSERT_EQ(GameState.Difficulty, difficulty);
  auto* diary = dynamic_cast<CDiaryMenu*>(FindOpenMenu(MenuType::SuccessSaveDataMenu));
  ASSERT_NE(diary, nullptr) << "then the inherit diary";
  driver_->Step(15);
  const int32_t row = inherit_slot + 1;
  while (diary->SlotList.Cursor != row) keys_.Tap(diary->SlotList.Cursor < row ? key::Down : key::Up);
  keys_.Tap(key::C);
  if (inherit_slot >= 0) {
    driver_->Step(10);
    keys_.Tap(key::C);  // 継承する
  }
  ASSERT_TRUE(keys_.StepUntil(OnTheField, 300)) << "the first map fades in";
  driver_->Step(30);
  EXPECT_EQ(MenuRoot->Child, nullptr) << "the first chapter of a new game opens no month start";
  ASSERT_EQ(FieldMap.number, datagen::kFirstMapNumber);
  EXPECT_EQ(GameState.CurrentMonth, 0);
  EXPECT_EQ(GameState.Month, 1);
  const CPlayerObject* leader = FieldLeader();
  ASSERT_NE(leader, nullptr);
  EXPECT_EQ(leader->GetTileX(), 4);
  EXPECT_EQ(leader->GetTileY(), 5);
  Mark(difficulty == 0 ? "chapter00_normal" : "chapter00_hard");
}

// The menu key, then every page the main menu offers, each closed again.
void WholeGame::VisitTheMainMenu() {
  keys_.Tap(key::X);
  auto* menu = dynamic_cast<CStartMenu*>(FindOpenMenu(MenuType::StartMenu));
  ASSERT_NE(menu, nullptr) << "the menu key opens the main menu";
  driver_->Step(30);
  EXPECT_TRUE(driver_->DrewText("装備・アイテム"));
  Mark("main_menu");
  struct Page {
    int32_t command;
    bool asks_for_member;
    MenuType opens;
    const char* name;
  } pages[] = {
      {CStartMenu::kItems, true, MenuType::ItemMenu, "items"},
      {CStartMenu::kBirthStones, true, MenuType::BirthStoneMenu, "birthstones"},
      {CStartMenu::kFormation, false, MenuType::FormationMenu, "formation"},
      {CStartMenu::kStatus, true, MenuType::StatusMenu, "status"},
      {CStartMenu::kPreciousItems, false, MenuType::PreciousItemMenu, "precious_items"},
      {CStartMenu::kConfig, false, MenuType::ConfigMenu, "options"},
  };
  for (const Page& page : pages) {
    SCOPED_TRACE(page.name);
    for (int i = 0; i < 8 && menu->CommandList.GetSelected()->Value != page.command; ++i) keys_.Tap(key::Down);
    ASSERT_EQ(menu->CommandList.GetSelected()->Value, page.command);
    keys_.Tap(key::C);
    if (page.asks_for_member) keys_.Tap(key::C);  // the leader's panel
    ASSERT_NE(FindOpenMenu(page.opens), nullptr) << "the page opens";
    driver_->Step(30);
    Mark(std::string("menu_") + page.name);
    CloseWithCancel(page.opens);
    ASSERT_NE(FindOpenMenu(MenuType::StartMenu), nullptr) << "back on the main menu";
  }
  CloseWithCancel(MenuType::StartMenu);
  EXPECT_EQ(MenuRoot->Child, nullptr);
}

// Standing in front of a save point: the diary, the slot, 記録する.
void WholeGame::SaveAtTheSavePoint(int32_t slot) {
  keys_.Tap(key::C);
  auto* diary = dynamic_cast<CDiaryMenu*>(FindOpenMenu(MenuType::DiaryMenu));
  ASSERT_NE(diary, nullptr) << "the save point opens the diary";
  EXPECT_FALSE(diary->LoadMode);
  driver_->Step(15);
  EXPECT_TRUE(driver_->DrewText("日記を書く　（セーブ）"));
  Mark("save_point_diary");
  while (diary->SlotList.Cursor != slot) keys_.Tap(diary->SlotList.Cursor < slot ? key::Down : key::Up);
  keys_.Tap(key::C);
  keys_.Tap(key::C);  // 記録する
  SaveSlotHeader header;
  ASSERT_TRUE(ReadSaveSlotHeader(slot, header)) << "slot " << slot << " is written";
  EXPECT_EQ(header.Month, GameState.Month);
  CloseWithCancel(MenuType::DiaryMenu);
}

// Escape, yes, the title; Continue loads the first slot.
void WholeGame::ContinueFromTheTitle() {
  keys_.Tap(key::Escape);
  ASSERT_NE(FindOpenMenu(MenuType::ExitYesNo), nullptr);
  driver_->Step(15);
  keys_.Tap(key::Up);
  keys_.Tap(key::C);
  ASSERT_TRUE(keys_.StepUntil(AtTheTitle, 400)) << "back at the title";
  ASSERT_EQ(TitleScene.TitleItems[TitleScene.TitleCursor], TitleChoice::Continue) << "a save: Continue";
  keys_.Tap(key::C);
  auto* diary = dynamic_cast<CDiaryMenu*>(FindOpenMenu(MenuType::DiaryMenu));
  ASSERT_NE(diary, nullptr);
  EXPECT_TRUE(diary->LoadMode);
  driver_->Step(15);
  while (diary->SlotList.Cursor != 0) keys_.Tap(key::Up);
  keys_.Tap(key::C);
  keys_.Tap(key::C);  // 読み込む
  ASSERT_TRUE(keys_.StepUntil(OnTheField, 300)) << "the saved game resumes";
}

// New game on Normal: the first map's save point, the main menu, the title
// and back; the door to the second map and its door home.
void WholeGame::FirstChapter() {
  NewGame(0, -1);
  if (HasFatalFailure()) return;
  VisitTheMainMenu();
  if (HasFatalFailure()) return;
  CPlayerObject* leader = FieldLeader();
  keys_.HoldUntil(key::Left, [&] { return leader->GetTileX() == 1; }, 40);
  keys_.Hold(key::Down, 150);
  ASSERT_EQ(leader->GetTileX(), 1);
  ASSERT_EQ(leader->GetTileY(), 9) << "the save point at (1, 10) stands in the way";
  SaveAtTheSavePoint(0);
  if (HasFatalFailure()) return;
  ContinueFromTheTitle();
  if (HasFatalFailure()) return;
  ASSERT_EQ(FieldMap.number, datagen::kFirstMapNumber);
  leader = FieldLeader();
  ASSERT_NE(leader, nullptr);
  EXPECT_EQ(leader->GetTileX(), 1) << "where it was saved";
  EXPECT_EQ(leader->GetTileY(), 9);
  EXPECT_EQ(GameState.CurrentMonth, 0);

  ASSERT_TRUE(keys_.HoldUntil(key::Up, [&] { return leader->GetTileY() == 1; }, 40));
  ASSERT_TRUE(keys_.HoldUntil(key::Right, [] { return SceneChangeFade.Active; }));
  ASSERT_TRUE(keys_.StepUntil(OnTheField, 200));
  ASSERT_EQ(FieldMap.number, datagen::kSecondMapNumber) << "the door leads to the second map";
  Mark("second_map");
  HomeThroughTheDoor(2);
}

// The door home is the leader's left on every start map but the second map's,
// which is to its right; either closes the chapter.
void WholeGame::HomeThroughTheDoor(int32_t next_month) {
  const uint8_t way = FieldMap.number == datagen::kSecondMapNumber ? key::Right : key::Left;
  ASSERT_TRUE(keys_.HoldUntil(way, [] { return SceneState == kSceneVillage; }, 0)) << "the door leads home";
  ASSERT_TRUE(keys_.StepUntil(InTheVillage, 200));
  driver_->Step(20);
  EXPECT_EQ(GameState.CurrentMonth, -1) << "the chapter is closed";
  EXPECT_EQ(GameState.Month, next_month) << "the village offers the next chapter";
}

// A shop of the village, open from a new game: its keeper, two rows below
// the arrival, opens the shop with the first answer; the door home is on
// the arrival's row.
void WholeGame::VisitTheShop(int32_t place_id, const datagen::ShopPlace& shop, const char* mark) {
  SCOPED_TRACE(mark);
  VillageSceneRecord& v = VillageScene;
  auto place = [&] { return VillagePlaceTable[v.PlaceRows[v.PlaceList.Cursor]].Id; };
  for (int i = 0; i < kVillagePlaceCount && place() != place_id; ++i) keys_.Tap(key::Down);
  ASSERT_EQ(place(), place_id) << "the shop is listed";
  Mark("village");
  keys_.Tap(key::C);
  ASSERT_TRUE(keys_.StepUntil(OnTheField, 200));
  ASSERT_EQ(FieldMap.number, shop.number) << "the village sends the party to the shop's map";
  EXPECT_EQ(MapTitle, shop.title);
  CPlayerObject* leader = FieldLeader();
  ASSERT_NE(leader, nullptr);
  ASSERT_EQ(leader->GetTileX(), shop.keeper_x);
  ASSERT_EQ(leader->GetTileY(), shop.keeper_y - 2);
  ASSERT_TRUE(keys_.HoldUntil(key::Down, [&] { return leader->GetTileY() == shop.keeper_y - 1; }, 40));
  keys_.Hold(key::Down, 10);
  ASSERT_EQ(leader->GetTileY(), shop.keeper_y - 1) << "the keeper stands in the way";
  keys_.Tap(key::C);
  ASSERT_TRUE(keys_.StepUntil([] { return MapSelectWindow.Visible; }, 60)) << "buy or sell?";
  driver_->Step(10);
  keys_.Tap(key::C);  // 買う
  ASSERT_TRUE(keys_.StepUntil([] { return FindOpenMenu(MenuType::ShopMenu) != nullptr; }, 60));
  driver_->Step(30);
  Mark(mark);
  CloseWithCancel(MenuType::ShopMenu);
  driver_->Step(20);
  keys_.Hold(key::Up, 10);
  ASSERT_TRUE(keys_.HoldUntil(key::Left, [] { return SceneState == kSceneVillage; }, 0)) << "the door home";
  ASSERT_TRUE(keys_.StepUntil(InTheVillage, 200));
  while (VillageScene.PlaceList.Cursor != 0) keys_.Tap(key::Up);
}

// From the village: 冒険に出かける and the newest chapter, on which the list
// opens; the month start comes up once the map has faded in.
void WholeGame::ToTheNextChapter(int32_t chapter) {
  SCOPED_TRACE("chapter " + std::to_string(chapter));
  ASSERT_EQ(VillagePlaceTable[VillageScene.PlaceRows[VillageScene.PlaceList.Cursor]].Id, kPlaceAdventure);
  keys_.Tap(key::C);
  ASSERT_TRUE(VillageListOpen(VillageScene.SecondList)) << "the chapter list";
  driver_->Step(10);
  keys_.Tap(key::C);
  ASSERT_TRUE(keys_.StepUntil(OnTheField, 200));
  const CMonthData& row = DestinationTable[chapter];
  EXPECT_EQ(GameState.CurrentMonth, chapter);
  ASSERT_EQ(FieldMap.number, row.StartMap);
  const CPlayerObject* leader = FieldLeader();
  ASSERT_NE(leader, nullptr);
  EXPECT_EQ(leader->GetTileX(), row.StartX);
  EXPECT_EQ(leader->GetTileY(), row.StartY);
  EXPECT_DOUBLE_EQ(leader->z, row.StartZ * 16.0);
  EXPECT_EQ(MapTitle, std::string(row.Name));
  ASSERT_TRUE(keys_.StepUntil([] { return FindOpenMenu(MenuType::MonthStartMenu) != nullptr; }, 60))
      << "the month start";
}

// The month start: optionally its member change, then 出発する！.
void WholeGame::Depart(bool change_members) {
  auto* month_start = dynamic_cast<CMonthStartMenu*>(FindOpenMenu(MenuType::MonthStartMenu));
  ASSERT_NE(month_start, nullptr);
  driver_->Step(30);
  EXPECT_TRUE(driver_->DrewText("出発する！"));
  auto select = [&](int32_t value) {
    for (int i = 0; i < 8 && month_start->ChoiceList.GetSelected()->Value != value; ++i) keys_.Tap(key::Down);
    ASSERT_EQ(month_start->ChoiceList.GetSelected()->Value, value);
  };
  if (change_members) {
    Mark("month_start");
    select(CMonthStartMenu::kChangeMembers);
    if (HasFatalFailure()) return;
    keys_.Tap(key::C);
    ASSERT_NE(FindOpenMenu(MenuType::ChangeMemberMenu), nullptr) << "the member change";
    driver_->Step(30);
    Mark("member_change");
    CloseWithCancel(MenuType::ChangeMemberMenu);
    ASSERT_EQ(FindOpenMenu(MenuType::MonthStartMenu), month_start) << "back on the month start";
  }
  select(CMonthStartMenu::kDepart);
  if (HasFatalFailure()) return;
  keys_.Tap(key::C);
  driver_->Step(40);
  ASSERT_EQ(MenuRoot->Child, nullptr) << "set out";
  char name[32];
  std::snprintf(name, sizeof name, "chapter%02d%s", GameState.CurrentMonth, GameState.Difficulty ? "_hard" : "");
  Mark(name);
}

// The box below the entry: examined, opened, its items taken.
void WholeGame::OpenTheBox() {
  keys_.Hold(key::Down, 10);
  keys_.Tap(key::C);
  driver_->Step(5);
  auto* question = dynamic_cast<CBoxStartMenu*>(FindOpenMenu(MenuType::BoxStartMenu));
  ASSERT_NE(question, nullptr) << "the box is examined";
  const int32_t box = question->Box;
  driver_->Step(15);
  Mark("treasure_box");
  keys_.Tap(key::C);  // 開ける
  if (FindOpenMenu(MenuType::BoxSelectMenu) != nullptr) keys_.Tap(key::C);
  auto* opening = dynamic_cast<CBoxOpenMenu*>(FindOpenMenu(MenuType::BoxOpenMenu));
  ASSERT_NE(opening, nullptr) << "nothing bars the opening";
  ASSERT_TRUE(keys_.StepUntil([&] { return opening->Done; }, 300));
  EXPECT_TRUE(driver_->DrewText("宝箱を開けました！"));
  EXPECT_EQ(GameState.Box[box], 1);
  keys_.Tap(key::C);
  ASSERT_NE(FindOpenMenu(MenuType::OverItemMenu), nullptr) << "the found items are handed over";
  keys_.Tap(key::Right);  // 入手
  keys_.Tap(key::C);
  driver_->Step(40);
  EXPECT_EQ(MenuRoot->Child, nullptr);
}

// The enemy three tiles to the right, walked into and fought with the
// commands and targets the decide key picks, to the result screen.
void WholeGame::FightTheEnemy() {
  const int32_t money = GameState.Money;
  ASSERT_TRUE(keys_.HoldUntil(key::Right, [] { return BattleInFade.Active; }, 0)) << "into the enemy";
  ASSERT_TRUE(keys_.StepUntil([] { return SceneState == kSceneBattle && Settled(); }, 100));
  driver_->Step(40);  // the battle's own opening
  EXPECT_TRUE(driver_->DrewText("戦う")) << "the party's commands";
  Mark("field_battle");
  // The result screen shows a victory; a defeat ends the game at the title.
  ASSERT_TRUE(TapUntil(key::C, [] { return BattleScene.State == BattleStateId::Result || SceneState == kSceneTitle; }));
  ASSERT_EQ(SceneState, kSceneBattle) << "the party fell";
  driver_->Step(30);
  Mark("battle_result");
  ASSERT_TRUE(TapUntil(key::C, OnTheField, 600, 10)) << "the result screen gives way to the field";
  EXPECT_GT(GameState.Money, money) << "the enemy's money";
  driver_->Step(20);
}

// The person above and right of the entry: its words, the boss, its last
// words, the ending's stages, and the diary the ending opens.
void WholeGame::TheLastChaptersBossAndEnding(int32_t chapter) {
  SCOPED_TRACE("ending of chapter " + std::to_string(chapter));
  const CMonthData& row = DestinationTable[chapter];
  CPlayerObject* leader = FieldLeader();
  keys_.HoldUntil(key::Right, [&] { return leader->GetTileX() == row.StartX + 1; }, 40);
  keys_.Hold(key::Up, 10);
  ASSERT_EQ(leader->GetTileY(), row.StartY) << "the person stands in the way";
  keys_.Tap(key::C);
  ASSERT_TRUE(keys_.StepUntil([] { return MapMessages[0].Visible; }, 60)) << "the person speaks";
  driver_->Step(20);
  EXPECT_TRUE(driver_->DrewText("最後の敵が来る！"));
  keys_.Tap(key::C);
  ASSERT_TRUE(keys_.StepUntil([] { return SceneState == kSceneBattle && Settled(); }, 200)) << "the boss";
  EXPECT_EQ(BattleRequest.Party, datagen::kEndingBossParty);
  driver_->Step(40);
  Mark(chapter == datagen::kEndingChapter ? "boss_battle_hard" : "boss_battle");
  ASSERT_TRUE(TapUntil(key::C, OnTheField, 6000)) << "the boss battle ends";
  EXPECT_EQ(FieldMap.number, row.StartMap) << "a scripted defeat: the event goes on";
  ASSERT_TRUE(keys_.StepUntil([] { return MapMessages[0].Visible; }, 200)) << "the last words";
  driver_->Step(40);  // typed a character at a time
  EXPECT_TRUE(driver_->DrewText("長い一年だった。ありがとう。"));

  keys_.Tap(key::C);
  ASSERT_TRUE(keys_.StepUntil([] { return SceneState == kSceneEnding; }, 120)) << "the ending begins";
  EXPECT_EQ(EndingScene.EndingStage, 0);
  driver_->Step(60);
  Mark(chapter == datagen::kEndingChapter ? "ending_title_hard" : "ending_title");
  ASSERT_TRUE(keys_.StepUntil([] { return EndingScene.EndingStage == 1; }, 300)) << "the staff roll";
  driver_->Step(700);
  Mark(chapter == datagen::kEndingChapter ? "staff_roll_hard" : "staff_roll");
}

// The ending's closing picture waits for a key; the diary it opens over the
// way to the title keeps the cleared game.
void WholeGame::SaveTheClearedGame(int32_t slot) {
  ASSERT_TRUE(keys_.StepUntil([] { return EndingScene.EndingStage == 2; }, 4000)) << "the closing picture";
  driver_->Step(120);
  EXPECT_EQ(EndingScene.EndingStage, 2) << "it waits for a key";
  Mark("ending_closing_picture");
  keys_.Tap(key::C);
  auto* diary = static_cast<CDiaryMenu*>(nullptr);
  ASSERT_TRUE(keys_.StepUntil(
      [&] { return (diary = dynamic_cast<CDiaryMenu*>(FindOpenMenu(MenuType::DiaryMenu))) != nullptr; }, 200))
      << "the diary opens for saving";
  EXPECT_FALSE(diary->LoadMode);
  driver_->Step(15);
  while (diary->SlotList.Cursor != slot) keys_.Tap(diary->SlotList.Cursor < slot ? key::Down : key::Up);
  keys_.Tap(key::C);
  keys_.Tap(key::C);  // 記録する
  CloseWithCancel(MenuType::DiaryMenu);
  ASSERT_TRUE(keys_.StepUntil(AtTheTitle, 400)) << "then the title";
}

// After both endings: the staff roll gives way to the map after them, whose
// person runs the true ending, back to the title.
void WholeGame::TheMapAfterBothEndings() {
  ASSERT_TRUE(keys_.StepUntil(OnTheField, 4000)) << "the staff roll is followed by a map";
  ASSERT_EQ(FieldMap.number, datagen::kTrueEndMapNumber);
  CPlayerObject* leader = FieldLeader();
  ASSERT_NE(leader, nullptr);
  EXPECT_EQ(leader->GetTileX(), 2);
  EXPECT_EQ(leader->GetTileY(), 2);
  EXPECT_DOUBLE_EQ(leader->z, 32.0) << "on the ground";
  EXPECT_EQ(MapTitle, "約束の丘");
  driver_->Step(20);
  Mark("map_after_both_endings");
  keys_.HoldUntil(key::Right, [&] { return leader->GetTileX() == 3; }, 40);
  keys_.Hold(key::Right, 10);
  ASSERT_EQ(leader->GetTileX(), 3) << "the person stands in the way";
  keys_.Tap(key::C);
  ASSERT_TRUE(keys_.StepUntil([] { return MapMessages[0].Visible; }, 60)) << "the person speaks";
  driver_->Step(20);
  EXPECT_TRUE(driver_->DrewText("ここから、また始まる。"));
  keys_.Tap(key::C);
  ASSERT_TRUE(keys_.StepUntil([] { return SceneState == kSceneEnding && EndingScene.EndingStage == 3; }, 120))
      << "the true ending";
  driver_->Step(120);
  Mark("true_ending");
  keys_.Tap(key::C);
  ASSERT_TRUE(keys_.StepUntil([] { return FindOpenMenu(MenuType::DiaryMenu) != nullptr; }, 200));
  CloseWithCancel(MenuType::DiaryMenu);
  ASSERT_TRUE(keys_.StepUntil(AtTheTitle, 400)) << "the title again";
}

void WholeGame::PlayTheWholeGame() {
  FirstChapter();
  if (HasFatalFailure()) return;
  VisitTheShop(2, datagen::kWeaponShop, "weapon_shop");
  if (HasFatalFailure()) return;
  VisitTheShop(3, datagen::kArmourShop, "armour_shop");
  if (HasFatalFailure()) return;

  // Normal: the second chapter played through, the others crossed.
  for (size_t i = 1; i < kNormalChapters.size(); ++i) {
    const int32_t chapter = kNormalChapters[i];
    ToTheNextChapter(chapter);
    if (HasFatalFailure()) return;
    Depart(i == 1);
    if (HasFatalFailure()) return;
    if (chapter == datagen::kNormalEndingChapter) break;
    if (i == 1) {
      OpenTheBox();
      if (HasFatalFailure()) return;
      FightTheEnemy();
      if (HasFatalFailure()) return;
    }
    HomeThroughTheDoor(DestinationTable[chapter].Month + 1);
    if (HasFatalFailure()) return;
  }
  TheLastChaptersBossAndEnding(datagen::kNormalEndingChapter);
  if (HasFatalFailure()) return;
  EXPECT_EQ(GameState.ProgressFlags, 1) << "the Normal ending is seen";
  SaveTheClearedGame(1);
  if (HasFatalFailure()) return;

  // Hard, inheriting the cleared game.
  NewGame(1, 1);
  if (HasFatalFailure()) return;
  EXPECT_EQ(GameState.ProgressFlags, 1) << "inherited";
  CPlayerObject* leader = FieldLeader();
  ASSERT_TRUE(keys_.HoldUntil(key::Up, [&] { return leader->GetTileY() == 1; }, 40));
  ASSERT_TRUE(keys_.HoldUntil(key::Right, [] { return SceneChangeFade.Active; }));
  ASSERT_TRUE(keys_.StepUntil(OnTheField, 200));
  HomeThroughTheDoor(2);
  if (HasFatalFailure()) return;
  for (size_t i = 1; i < kHardChapters.size(); ++i) {
    const int32_t chapter = kHardChapters[i];
    ToTheNextChapter(chapter);
    if (HasFatalFailure()) return;
    Depart(false);
    if (HasFatalFailure()) return;
    if (chapter == datagen::kEndingChapter) break;
    HomeThroughTheDoor(DestinationTable[chapter].Month + 1);
    if (HasFatalFailure()) return;
  }
  TheLastChaptersBossAndEnding(datagen::kEndingChapter);
  if (HasFatalFailure()) return;
  EXPECT_EQ(GameState.ProgressFlags, 3) << "both endings are seen";
  TheMapAfterBothEndings();
}

// A fresh game in the same folder: no saves or settings of the run before.
void CleanSaves() {
  std::filesystem::remove_all("save");
  std::filesystem::create_directories("save");
}

TEST_F(WholeGame, PlayedByKeysFromTheTitleThroughBothEndingsTheSameEveryRun) {
  CleanSaves();
  std::vector<uint64_t> first, first_states;
  {
    FrameTrace trace(*driver_);
    PlayTheWholeGame();
    first = trace.Frames();
    first_states = trace.States();
  }
  if (HasFatalFailure()) return;
  const std::vector<TapeEvent> tape = keys_.Events();
  const int length = driver_->FrameNumber();
  std::printf("the whole game: %d frames, %zu key events\n", length, tape.size());
  driver_.reset();

  // The same tape again, from a fresh start.
  {
    CleanSaves();
    DataSetGame::Options options;
    options.write_data_set = false;
    DataSetGame game(options);
    ASSERT_TRUE(game.Ok()) << game.Error();
    game.Driver().SetTape(tape);
    FrameTrace trace(game.Driver());
    game.Driver().Step(length);
    ASSERT_EQ(trace.Frames().size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
      ASSERT_EQ(trace.Frames()[i], first[i]) << "frame " << i + 1 << " differs, scene " << trace.Scenes()[i];
    }
  }

  // Pictures of the milestones, on the software renderer, when asked for.
  const char* pictures = std::getenv("TAVROSIL_WHOLE_GAME_PICTURES");
  if (pictures != nullptr && *pictures != '\0') {
    CleanSaves();
    DataSetGame::Options options;
    options.write_data_set = false;
    options.driver.device = FrameDriver::Device::SoftwareGL;
    DataSetGame game(options);
    ASSERT_TRUE(game.Ok()) << game.Error();
    std::filesystem::create_directories(pictures);
    game.Driver().SetTape(tape);
    FrameTrace trace(game.Driver());
    for (const auto& [frame, name] : marks_) {
      game.Driver().Step(frame - game.Driver().FrameNumber());
      for (size_t i = 0; i < trace.States().size(); ++i)
        ASSERT_EQ(trace.States()[i], first_states[i]) << "frame " << i + 1 << " differs on the software renderer";
      const std::string path = (std::filesystem::path(pictures) / (name + ".bmp")).string();
      std::string error;
      EXPECT_TRUE(game.Driver().SaveFrameBmp(path, &error)) << error;
      std::printf("picture: %s (frame %d)\n", path.c_str(), frame);
    }
  }
}

}  // namespace
