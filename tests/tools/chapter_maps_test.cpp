// The chapters of the generated data set, played: every chapter the village
// sends the party to starts on its map with its party, a battle, a box and a
// save point, and is left for the village again; the last chapter's person
// ends the game. Writes chapterNN.bmp (each chapter's arrival) to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_scene.h"
#include "battle/battle_state.h"
#include "database/month_data.h"
#include "database/treasure_box.h"
#include "datagen/chapter_maps.h"
#include "datagen/map_set.h"
#include "field/enemy_object.h"
#include "field/field_map.h"
#include "field/field_trunc.h"
#include "field/map_message.h"
#include "field/map_object.h"
#include "field/player_object.h"
#include "field/scenery_objects.h"
#include "game/game_frame.h"
#include "game/ending_scene.h"
#include "game/game_state.h"
#include "game/global_settings.h"
#include "game/save_slots.h"
#include "menus/diary_menus.h"
#include "menus/month_start_menus.h"
#include "game/scene_service.h"
#include "game/village_scene.h"
#include "host/key_codes.h"
#include "menus/box_menus.h"
#include "support/battle_harness.h"
#include "support/data_set_game.h"
#include "support/frame_driver.h"
#include "ui/menu_service.h"

namespace {

using testing_support::FrameDriver;

class ChapterMaps : public DataSetGameTapeTest {
 protected:
  bool Start(enum FrameDriver::Device device = FrameDriver::Device::Recorder) {
    if (!DataSetGameTapeTest::Start(device)) return false;
    driver_->Step(2);
    StartAtFirstDestination();
    driver_->Step(80);
    return true;
  }

  // Home to the village, then the chapter chosen there.
  void FromTheVillageTo(int32_t row) {
    RequestMapChange(SceneChangeFade, -1, 0, 0, 0, 0);
    ASSERT_TRUE(keys_.StepUntil([] { return SceneState == kSceneVillage; }, 200));
    driver_->Step(20);
    const bool afresh = GameState.CurrentMonth != row;
    GoToDestination(row);
    ASSERT_TRUE(keys_.StepUntil([] { return SceneState == kSceneField; }, 200));
    if (afresh) {
      ASSERT_TRUE(keys_.StepUntil([] { return FindOpenMenu(MenuType::MonthStartMenu) != nullptr; }, 100))
          << "a chapter entered afresh opens its month start";
      EXPECT_FALSE(SceneChangeFade.Active) << "over the map faded in";
      Depart();
    } else {
      driver_->Step(60);
      EXPECT_EQ(MenuRoot->Child, nullptr) << "the chapter in progress shows no month start again";
    }
    ASSERT_EQ(FieldMap.number, DestinationTable[row].StartMap);
    ASSERT_NE(FieldLeader(), nullptr);
  }

  // The month start's "出発する！", by keys.
  void Depart() {
    auto* month_start = dynamic_cast<CMonthStartMenu*>(FindOpenMenu(MenuType::MonthStartMenu));
    ASSERT_NE(month_start, nullptr);
    driver_->Step(20);
    for (int i = 0; i < 8 && month_start->ChoiceList.GetSelected()->Value != CMonthStartMenu::kDepart; ++i)
      keys_.Tap(host::key::Down);
    ASSERT_EQ(month_start->ChoiceList.GetSelected()->Value, CMonthStartMenu::kDepart);
    keys_.Tap(host::key::C);
    driver_->Step(40);
    ASSERT_EQ(MenuRoot->Child, nullptr) << "every menu closed";
  }

};

// Where a chapter's box, save point and fight are: the first chapter's map
// (and the new year's after the last) has its own; the others the chapter maps'.
struct ChapterObjects {
  int box;
  int save_point;
  int fight;  // a field enemy, or on the first map the person who offers a fight
};

// One of the chapter's own boxes, without lock or trap, so that the party
// opens it as it arrives.
bool IsOpenableBoxOf(const CMonthData& chapter, int32_t box) {
  const TreasureBoxData& row = GetTreasureBox(box);
  return std::count(chapter.Boxes, chapter.Boxes + chapter.BoxCount, box) == 1 && row.LockMask == 0 &&
         row.TrapKind < 0;
}

// Its own cell free, the one below it ground.
bool StandsOnTheGround(int x, int y, int z) {
  return z >= 1 && z < kMapLevels - 1 && FieldMap.At(x, y, z) == 0 && FieldMap.At(x, y, z - 1) != 0;
}

// The tiles drawn over a figure standing at (x, y, z) are those diagonally in
// front of it (x and y both larger). A step forward lowers a tile on the
// screen by as much as two levels raise it, so a chip d steps ahead covers
// the figure's feet from level z + 2d - 1 up.
bool HiddenByTheMap(int x, int y, int z) {
  for (int d = 1; x + d < FieldMap.sizeX && y + d < FieldMap.sizeY; ++d)
    for (int level = z + 2 * d - 1; level < kMapLevels - 1; ++level)
      if (FieldMap.At(x + d, y + d, level) != 0) return true;
  return false;
}

ChapterObjects ObjectsOf(int32_t row) {
  if (DestinationTable[row].StartMap == datagen::kFirstMapNumber) {
    return {datagen::kBoxObject, datagen::kSavePointObject, datagen::kPersonObject};
  }
  return {datagen::kChapterBoxObject, datagen::kChapterSavePointObject, datagen::kChapterEnemyObject};
}

TEST_F(ChapterMaps, EveryChapterStartsWithItsPartyAFightABoxAndASavePoint) {
  ASSERT_TRUE(Start()) << driver_->Error();
  for (int32_t row = 0; row < kDestinations; ++row) {
    SCOPED_TRACE("chapter " + std::to_string(row));
    const CMonthData& chapter = DestinationTable[row];
    FromTheVillageTo(row);
    ASSERT_EQ(SceneState, kSceneField);
    EXPECT_EQ(MapTitle, row == 0 || row == 18 ? std::string("はじまりの広場") : std::string(chapter.Name));
    const CPlayerObject* leader = FieldLeader();
    EXPECT_EQ(leader->GetTileX(), chapter.StartX);
    EXPECT_EQ(leader->GetTileY(), chapter.StartY);
    EXPECT_DOUBLE_EQ(leader->z, chapter.StartZ * 16.0) << "standing on the ground";
    EXPECT_TRUE(StandsOnTheGround(chapter.StartX, chapter.StartY, chapter.StartZ))
        << "neither sunk into the ground nor in the air";
    EXPECT_FALSE(HiddenByTheMap(chapter.StartX, chapter.StartY, chapter.StartZ))
        << "nothing stands in front of the leader as high as it stands";
    for (int slot = 0; slot < GameStateRecord::kActiveSlotCount; ++slot) {
      if (chapter.ChapterParty[slot] >= 0) {
        EXPECT_EQ(GameState.PartySlots[slot], chapter.ChapterParty[slot]) << slot;
      }
    }
    const ChapterObjects objects = ObjectsOf(row);
    auto* box = dynamic_cast<CBoxObject*>(MapObjectAt(objects.box));
    ASSERT_NE(box, nullptr);
    if (chapter.StartMap != datagen::kFirstMapNumber) {
      EXPECT_TRUE(IsOpenableBoxOf(chapter, box->treasure)) << box->treasure;
      auto* enemy = dynamic_cast<CEnemyObject*>(MapObjectAt(objects.fight));
      ASSERT_NE(enemy, nullptr);
      EXPECT_EQ(enemy->leader, chapter.EnemyTypes[0]) << "one of the chapter's own enemies";
    } else {
      EXPECT_NE(MapObjectAt(objects.fight), nullptr);
    }
    EXPECT_NE(dynamic_cast<CSavePoint*>(MapObjectAt(objects.save_point)), nullptr);
    for (int n : {objects.box, objects.save_point, objects.fight}) {
      const CMapObject* object = MapObjectAt(n);
      if (object == nullptr) continue;
      EXPECT_TRUE(StandsOnTheGround(object->GetTileX(), object->GetTileY(), Trunc(object->z + 8) / 16))
          << "object " << n;
    }
  }
}

// On each chapter map, by keys: the box below the entry, the save point above
// it, the enemy to the right fought and beaten, and the door on the left home.
TEST_F(ChapterMaps, EachChapterMapIsPlayedThroughAndLeftForTheVillage) {
  ASSERT_TRUE(Start()) << driver_->Error();
  for (int32_t row = 0; row < kDestinations; ++row) {
    const CMonthData& chapter = DestinationTable[row];
    if (chapter.StartMap == datagen::kFirstMapNumber) continue;  // played in the end-to-end tests
    SCOPED_TRACE("chapter " + std::to_string(row));
    FromTheVillageTo(row);
    CPlayerObject* leader = FieldLeader();

    keys_.Hold(host::key::Down, 10);
    EXPECT_EQ(leader->GetTileY(), chapter.StartY) << "the box stands in the way";
    keys_.Tap(host::key::C);
    driver_->Step(5);
    auto* question = dynamic_cast<CBoxStartMenu*>(FindOpenMenu(MenuType::BoxStartMenu));
    ASSERT_NE(question, nullptr) << "the box is examined";
    const int32_t box = question->Box;
    EXPECT_TRUE(IsOpenableBoxOf(chapter, box)) << box;
    EXPECT_EQ(GameState.Box[box], 0);
    const int32_t first_item = GetTreasureBox(box).Items[0];
    auto in_the_bag = [&] {
      return std::count_if(std::begin(GameState.ItemBag), std::end(GameState.ItemBag),
                           [&](const ItemBagEntry& e) { return e.Item == first_item; });
    };
    const auto before = in_the_bag();
    keys_.Tap(host::key::C);  // 開ける
    if (FindOpenMenu(MenuType::BoxSelectMenu) != nullptr) keys_.Tap(host::key::C);
    auto* opening = dynamic_cast<CBoxOpenMenu*>(FindOpenMenu(MenuType::BoxOpenMenu));
    ASSERT_NE(opening, nullptr) << "nothing bars the opening";
    EXPECT_EQ(GameState.Box[box], 1);
    ASSERT_TRUE(keys_.StepUntil([&] { return opening->Done; }, 300));
    EXPECT_EQ(in_the_bag(), before + 1) << "its first item is in the bag";
    keys_.Tap(host::key::C);
    ASSERT_NE(FindOpenMenu(MenuType::OverItemMenu), nullptr) << "the found items are handed over";
    keys_.Tap(host::key::Right);  // 入手
    keys_.Tap(host::key::C);
    driver_->Step(40);
    EXPECT_EQ(in_the_bag(), 0) << "the bag went to the storehouse";
    EXPECT_EQ(MenuRoot->Child, nullptr) << "and every menu closed";

    keys_.Hold(host::key::Up, 10);
    EXPECT_EQ(leader->GetTileY(), chapter.StartY) << "the save point stands in the way";
    keys_.Tap(host::key::C);
    driver_->Step(5);
    auto* diary = dynamic_cast<CDiaryMenu*>(FindOpenMenu(MenuType::DiaryMenu));
    ASSERT_NE(diary, nullptr) << "the save point opens the diary";
    driver_->Step(15);
    const int32_t slot = diary->SlotList.Cursor;
    keys_.Tap(host::key::C);  // the slot
    keys_.Tap(host::key::C);  // 記録する
    SaveSlotHeader header;
    ASSERT_TRUE(ReadSaveSlotHeader(slot, header)) << "the slot is written";
    EXPECT_EQ(header.Month, GameState.Month);
    keys_.Tap(host::key::Z);
    driver_->Step(30);
    EXPECT_EQ(MenuRoot->Child, nullptr) << "the diary closed";

    keys_.HoldUntil(host::key::Right, [] { return SceneState == kSceneBattle; }, 40);
    ASSERT_EQ(SceneState, kSceneBattle) << "the leader walked into the enemy";
    EXPECT_EQ(BattleRequest.Leader, chapter.EnemyTypes[0]);
    ASSERT_TRUE(keys_.StepUntil([] { return BattleScene.State == BattleStateId::TurnStart; }, 300));
    testing_support::WinBattleNow();
    ASSERT_TRUE(keys_.StepUntil([] { return BattleScene.State == BattleStateId::Result; }, 300));
    ASSERT_TRUE(testing_support::LeaveResultScreenNow());
    ASSERT_TRUE(keys_.StepUntil([] { return SceneState == kSceneField; }, 400)) << "back on the field";
    driver_->Step(60);
    EXPECT_EQ(FieldMap.number, chapter.StartMap);

    leader = FieldLeader();
    ASSERT_NE(leader, nullptr);
    keys_.HoldUntil(host::key::Left, [] { return SceneState == kSceneVillage; }, 40);
    EXPECT_EQ(SceneState, kSceneVillage) << "the door leads home";
  }
}

TEST_F(ChapterMaps, TheLastChaptersPersonEndsTheGame) {
  ASSERT_TRUE(Start()) << driver_->Error();
  const CMonthData& chapter = DestinationTable[datagen::kEndingChapter];
  FromTheVillageTo(datagen::kEndingChapter);
  CPlayerObject* leader = FieldLeader();
  ASSERT_NE(MapObjectAt(datagen::kEndingPersonObject), nullptr);
  ASSERT_EQ(GlobalSettings.SoundTestUnlocked, 0);
  keys_.HoldUntil(host::key::Right, [&] { return leader->GetTileX() == chapter.StartX + 1; }, 40);
  keys_.Hold(host::key::Up, 10);
  ASSERT_EQ(leader->GetTileY(), chapter.StartY) << "the person stands in the way";
  keys_.Tap(host::key::C);
  driver_->Step(20);
  ASSERT_TRUE(MapMessages[0].Visible) << "the person speaks first";
  EXPECT_EQ(SceneState, kSceneField);
  keys_.Tap(host::key::C);
  ASSERT_TRUE(keys_.StepUntil([] { return SceneState == kSceneBattle; }, 200)) << "then the boss comes";
  EXPECT_EQ(BattleRequest.Party, datagen::kEndingBossParty);
  // A scripted battle: the party cannot win it, and its defeat goes on with the event.
  ASSERT_TRUE(keys_.StepUntil(
      [&] {
        if (driver_->FrameNumber() % 6 == 0) keys_.Tap(host::key::C, 0);
        return SceneState == kSceneField && !SceneChangeFade.Active && !BattleOutFade.Active;
      },
      6000))
      << "back on the field after the boss";
  EXPECT_NE(SceneState, kSceneTitle) << "no game over";
  ASSERT_TRUE(keys_.StepUntil([] { return MapMessages[0].Visible; }, 200)) << "the person's last words";
  driver_->Step(20);
  keys_.Tap(host::key::C);
  ASSERT_TRUE(keys_.StepUntil([] { return SceneState == kSceneEnding; }, 120)) << "the ending begins";
  EXPECT_EQ(GameState.ProgressFlags & 1, 1) << "the normal ending is marked seen";
  EXPECT_EQ(GameState.CurrentMonth, -1) << "the chapter is closed";
  EXPECT_EQ(GlobalSettings.SoundTestUnlocked, 1) << "the title offers the sound test from now on";
}

// Where the game goes once both endings are seen (the whole game test plays
// there by keys): the leader stands on the ground at (2, 2), the person and
// the door home on it too, and the door leads to the village.
TEST_F(ChapterMaps, TheMapAfterBothEndingsHasGroundAndADoorHome) {
  ASSERT_TRUE(Start()) << driver_->Error();
  GameState.ProgressFlags = 3;
  LeaveEnding(false);
  ASSERT_TRUE(keys_.StepUntil([] { return SceneState == kSceneField && !SceneChangeFade.Active; }, 200));
  ASSERT_EQ(FieldMap.number, datagen::kTrueEndMapNumber);
  driver_->Step(30);
  CPlayerObject* leader = FieldLeader();
  ASSERT_NE(leader, nullptr);
  EXPECT_EQ(leader->GetTileX(), 2);
  EXPECT_EQ(leader->GetTileY(), 2);
  EXPECT_DOUBLE_EQ(leader->z, 32.0) << "standing on the ground, not fallen through it";
  EXPECT_TRUE(StandsOnTheGround(2, 2, 2));
  EXPECT_FALSE(HiddenByTheMap(2, 2, 2));
  for (int n : {datagen::kTrueEndPersonObject, datagen::kTrueEndDoorObject}) {
    const CMapObject* object = MapObjectAt(n);
    ASSERT_NE(object, nullptr) << "object " << n;
    EXPECT_TRUE(StandsOnTheGround(object->GetTileX(), object->GetTileY(), Trunc(object->z + 8) / 16))
        << "object " << n;
  }
  keys_.HoldUntil(host::key::Down, [] { return SceneState == kSceneVillage; }, 40);
  EXPECT_EQ(SceneState, kSceneVillage) << "the door leads home";
}

TEST_F(ChapterMaps, PicturesOfEveryChaptersArrival) {
  if (!Start(FrameDriver::Device::SoftwareGL)) GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << driver_->Error();
  for (int32_t row = 0; row < kDestinations; ++row) {
    SCOPED_TRACE("chapter " + std::to_string(row));
    FromTheVillageTo(row);
    char name[32];
    std::snprintf(name, sizeof name, "chapter%02d.bmp", row);
    std::string error;
    EXPECT_TRUE(driver_->SaveFrameBmp(name, &error)) << error;
    std::printf("picture: %s\n", std::filesystem::absolute(name).c_str());
  }
}

}  // namespace
