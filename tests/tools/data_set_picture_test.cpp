// The generated data on the OpenGL device (Mesa's software renderer under
// SDL's offscreen driver). Skips when no offscreen OpenGL context can be made.
// Writes pictures into the test folders to be looked at: first_map.bmp (the
// first map drawn by the field's renderer with a party sprite on the start
// tile) and field_frame.bmp (the whole game, started on the data set and
// sent to the first map), and map_person.bmp, map_choice.bmp, second_map.bmp
// (the person's greeting and choice, the second map with its penned enemy),
// and battle_*.bmp and win_*.bmp (the second map's enemy fled from, beaten).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/actions/action_factory.h"
#include "battle/battle_character.h"
#include "battle/battle_observer.h"
#include "battle/battle_result.h"
#include "battle/battle_scene.h"
#include "battle/battle_state.h"
#include "datagen/data_set.h"
#include "datagen/map_set.h"
#include "datagen/picture_drawing.h"
#include "datagen/picture_set.h"
#include "database/item_data.h"
#include "datagen/wav_writer.h"
#include "field/field_event_service.h"
#include "field/field_map.h"
#include "field/field_render.h"
#include "field/map_message.h"
#include "field/map_object.h"
#include "field/player_object.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/global_settings.h"
#include "game/scene_service.h"
#include "game/start_up.h"
#include "ui/menu_service.h"
#include "host/key_codes.h"
#include "host/sound_device.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/framework.h"
#include "platform/game_hooks.h"
#include "platform/texture_cache.h"
#include "sound/sound_calls.h"
#include "support/data_set_game.h"
#include "support/frame_driver.h"
#include "support/gl_test_device.h"
#include "support/golden_picture.h"
#include "support/key_tape.h"
#include "support/scratch_folder.h"
#include "support/shell_log.h"
#include "support/test_pattern_hooks.h"

namespace {

class DataSetPicture : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    gl = std::make_unique<testing_support::GLTestDevice>();
    if (!gl->Ok()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << gl->Error();
    SetTextureLoaderMode(TextureLoaderMode::Synchronous);
    DeleteMapObjects(0);
    ClearMapGrid(FieldMap);
  }
  void TearDown() override {
    if (gl && gl->Ok()) {
      DeleteMapObjects(0);
      for (auto& sheet : FieldMap.chipSheets) sheet.Release();
      ClearMapGrid(FieldMap);
      Framework.JoinLoaderThreads();
    }
    gl.reset();
    SetTextureLoaderMode(TextureLoaderMode::Threads);
    ScratchFolderTest::TearDown();
  }
  std::unique_ptr<testing_support::GLTestDevice> gl;
};

TEST_F(DataSetPicture, GoldenFirstMapOnTheField) {
  ASSERT_TRUE(datagen::WritePictureSet("."));
  ASSERT_TRUE(datagen::WriteMapSet("."));
  LoadChipSheets(FieldMap);
  ASSERT_TRUE(LoadMapDataFile(FieldMap, datagen::kFirstMapNumber));
  CreateMapObject(0, 4, 5, 3, 3, 16, 0, 0, true, 1, 0);  // character 0 facing the viewer
  FieldZoom = 32.0;  // the zoomed-out view holds the whole 16 x 16 map

  Framework.BeginFrame();
  SetBlendMode(BlendNormal);
  RenderFieldMap(-320, 0);
  SetSpriteBatch(-1);
  datagen::Picture shot(640, 480);
  ASSERT_TRUE(gl->Device()->ReadPixels(host::kNoTexture, 0, 0, 640, 480, shot.argb.data()));
  ASSERT_TRUE(datagen::WriteFileBytes("first_map.bmp", datagen::EncodeBmp24(shot)));
  std::printf("picture: %s\n", std::filesystem::absolute("first_map.bmp").c_str());

  // The three chip sheets of the map each show their own block colour, and
  // the sprite's body colour shows: the sheets were cut and keyed as drawn.
  const std::set<uint32_t> seen(shot.argb.begin(), shot.argb.end());
  EXPECT_TRUE(seen.count(datagen::HueColour(1 * 37))) << "ground";
  EXPECT_TRUE(seen.count(datagen::HueColour(4 * 37))) << "ledge";
  EXPECT_TRUE(seen.count(datagen::HueColour(5 * 37))) << "wall";
  EXPECT_TRUE(seen.count(datagen::HueColour(0))) << "character 0";
  EXPECT_FALSE(seen.count(datagen::kColourKey)) << "keyed pixels drawn";
  EXPECT_TRUE(testing_support::MatchesGolden("first_map", testing_support::Crop(shot, 96, 0, 544, 352)));
}

// The game itself on the generated data, in a scratch folder of the test's
// own, with the shell installed; everything is put back afterwards.
class DataSetGame : public DataSetGameTest {
 protected:
  // Sent to the second map, on the tile its door from the first map leads to.
  static void GoToTheSecondMap(testing_support::FrameDriver& driver) {
    driver.Step(2);
    RequestMapChange(SceneChangeFade, datagen::kSecondMapNumber, 2, 2, 3, 3);
    driver.Step(90);
    ASSERT_EQ(FieldMap.number, datagen::kSecondMapNumber);
    ASSERT_NE(FieldLeader(), nullptr);
  }
  // Through the pen wall's gap, in the column the enemy starts in, and down
  // into the enemy: the battle fades in.
  static void WalkIntoThePennedEnemy(testing_support::KeyTape& keys) {
    CPlayerObject* leader = FieldLeader();
    keys.HoldUntil(host::key::Right, [&] { return leader->GetTileX() == datagen::kPenGapX; });
    keys.HoldUntil(host::key::Down, [] { return BattleInFade.Active; });
    ASSERT_TRUE(BattleInFade.Active) << "the leader walked into the enemy";
  }
  static testing_support::FrameDriver::Options GLDriver() {
    testing_support::FrameDriver::Options options;
    options.device = testing_support::FrameDriver::Device::SoftwareGL;
    return options;
  }
};

// The game itself, started on the generated data and sent to the first map:
// the map loads with its event file, the leader stands on the ground at the
// start tile, and the frame shows the field.
TEST_F(DataSetGame, StartsAndGoesToTheFirstMap) {
  testing_support::FrameDriver driver(GLDriver());
  if (!driver.Ok()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << driver.Error();
  driver.Step(2);
  testing_support::GoToTheFirstMap();
  driver.Step(60);
  EXPECT_EQ(SceneState, kSceneField);
  EXPECT_EQ(FieldMap.number, datagen::kFirstMapNumber);
  EXPECT_EQ(MapTitle, "はじまりの広場");
  ASSERT_NE(FieldLeader(), nullptr);
  EXPECT_EQ(FieldLeader()->GetTileX(), 4);
  EXPECT_EQ(FieldLeader()->GetTileY(), 5);
  EXPECT_DOUBLE_EQ(FieldLeader()->z, 48.0);  // on the ground of level 2
  // Tiles, their outlines, the people and the map title share draw calls:
  // the software renderer pays dearly for each one.
  EXPECT_LE(driver.Device()->DrawCallsLastFrame(), 15);
  std::string error;
  EXPECT_TRUE(driver.SaveFrameBmp("field_frame.bmp", &error)) << error;
  std::printf("picture: %s\n", std::filesystem::absolute("field_frame.bmp").c_str());
}

// A walk over the first map, a key held at a time for two seconds each way
// round: every frame of it, scrolling and the leader's steps included, keeps
// to 20 draw calls. Where the wall crosses the view its chips and the
// ground's, each on a sheet of its own, overlap in drawing order: the sheets
// must share their draw calls.
TEST_F(DataSetGame, AWalkOverTheFirstMapKeepsEveryFrameTo20DrawCalls) {
  testing_support::FrameDriver driver(GLDriver());
  if (!driver.Ok()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << driver.Error();
  driver.Step(2);
  testing_support::GoToTheFirstMap();
  driver.Step(60);
  ASSERT_EQ(FieldMap.number, datagen::kFirstMapNumber);
  ASSERT_NE(FieldLeader(), nullptr);
  std::vector<testing_support::TapeEvent> tape;
  std::set<std::pair<int, int>> tiles;
  int frames = 0, most = 0;
  for (uint8_t key : {host::key::Right, host::key::Down, host::key::Left, host::key::Up,
                      host::key::Right}) {
    tape.push_back({driver.FrameNumber() + 1, key, true});
    tape.push_back({driver.FrameNumber() + 121, key, false});
    driver.SetTape(tape);
    for (int i = 0; i < 120; ++i, ++frames) {
      driver.Step(1);
      const int draws = driver.Device()->DrawCallsLastFrame();
      most = std::max(most, draws);
      EXPECT_LE(draws, 20) << "frame " << driver.FrameNumber();
      tiles.insert({FieldLeader()->GetTileX(), FieldLeader()->GetTileY()});
    }
  }
  EXPECT_EQ(SceneState, kSceneField);
  EXPECT_GE(tiles.size(), 8u) << "the leader walked over the map";
  std::printf("%d frames, at most %d draw calls, %zu tiles\n", frames, most, tiles.size());
}

// The game sent to the first map, the leader walked to the person and the
// greeting and choice shown, then sent to the second map: pictures to look at.
TEST_F(DataSetGame, ThePersonOfTheFirstMapAndTheSecondMap) {
  testing_support::FrameDriver driver(GLDriver());
  if (!driver.Ok()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << driver.Error();
  std::vector<testing_support::TapeEvent> tape;
  auto hold = [&](uint8_t key, int frames) {
    const int f = driver.FrameNumber() + 1;
    tape.push_back({f, key, true});
    tape.push_back({f + frames, key, false});
    driver.SetTape(tape);
    driver.Step(frames + 30);
  };
  auto hold_until = [&](uint8_t key, auto reached) {
    tape.push_back({driver.FrameNumber() + 1, key, true});
    driver.SetTape(tape);
    for (int i = 0; i < 600 && !reached(); ++i) driver.Step(1);
    tape.push_back({driver.FrameNumber() + 1, key, false});
    driver.SetTape(tape);
    driver.Step(40);
  };
  auto save = [&](const char* name) {
    std::string error;
    EXPECT_TRUE(driver.SaveFrameBmp(name, &error)) << error;
    std::printf("picture: %s\n", std::filesystem::absolute(name).c_str());
  };
  driver.Step(2);
  testing_support::GoToTheFirstMap();
  driver.Step(60);
  ASSERT_EQ(FieldMap.number, datagen::kFirstMapNumber);
  ASSERT_NE(FieldLeader(), nullptr);
  CPlayerObject* leader = FieldLeader();
  hold_until(host::key::Left, [&] { return leader->GetTileX() == 2; });
  hold(host::key::Down, 120);  // down until the person stops the leader
  EXPECT_EQ(FieldLeader()->GetTileX(), 2);
  EXPECT_EQ(FieldLeader()->GetTileY(), 7);
  hold(host::key::C, 1);
  EXPECT_TRUE(MapMessages[0].Visible);
  save("map_person.bmp");
  hold(host::key::C, 1);
  EXPECT_TRUE(MapSelectWindow.Visible);
  save("map_choice.bmp");
  hold(host::key::Down, 1);
  hold(host::key::C, 1);
  hold(host::key::C, 1);
  RequestMapChange(SceneChangeFade, datagen::kSecondMapNumber, 2, 2, 3, 3);
  driver.Step(90);
  EXPECT_EQ(FieldMap.number, datagen::kSecondMapNumber);
  save("second_map.bmp");
}

// On the second map the key tape walks the leader into the wandering enemy:
// the battle plays its opening, a command phase and an action phase, the
// party runs, and the leader is back on the field. Pictures of the opening,
// an action and the escape to look at.
TEST_F(DataSetGame, TheSecondMapsEnemyIsFoughtThenFledFrom) {
  testing_support::FrameDriver driver(GLDriver());
  if (!driver.Ok()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << driver.Error();
  testing_support::KeyTape keys(driver);
  ASSERT_NO_FATAL_FAILURE(GoToTheSecondMap(driver));
  ASSERT_NO_FATAL_FAILURE(WalkIntoThePennedEnemy(keys));
  EXPECT_FALSE(BattleRequest.Flags & 0x2) << "this enemy's battles let the party run";
  ASSERT_TRUE(keys.StepUntil([] { return SceneState == kSceneBattle; }, 60));
  driver.Step(4);
  EXPECT_EQ(BattleScene.State, BattleStateId::Opening);
  keys.Save("battle_opening.bmp");

  ASSERT_TRUE(keys.StepUntil([] { return BattleScene.State == BattleStateId::TurnStart; }, 60));
  keys.Tap(host::key::C);  // fight
  // Each member: skills, the first skill, the first target.
  for (int i = 0; i < 12 && BattleScene.State < BattleStateId::ActionPhase; ++i)
    keys.Tap(host::key::C);
  ASSERT_TRUE(keys.StepUntil([] { return !BattleScene.ActiveActionList.empty(); }, 120))
      << "the action phase starts an actor";
  driver.Step(12);
  keys.Save("battle_action.bmp");

  // Run; a failed escape gives the enemies a turn, and the party runs again.
  bool ran = false;
  for (int attempt = 0; attempt < 6 && SceneState == kSceneBattle && !BattleOutFade.Active;
       ++attempt) {
    ASSERT_TRUE(keys.StepUntil(
        [] { return BattleScene.State == BattleStateId::TurnStart || BattleOutFade.Active; },
        1200));
    if (BattleOutFade.Active) break;
    keys.Tap(host::key::Down);
    keys.Tap(host::key::Down);
    keys.Tap(host::key::C);
    if (BattleScene.State == BattleStateId::Escape) {
      driver.Step(20);
      keys.Save("battle_escape.bmp");
      ran = true;
      break;
    }
  }
  EXPECT_TRUE(ran) << "an escape succeeded";
  ASSERT_TRUE(keys.StepUntil([] { return SceneState == kSceneField && !BattleOutFade.Active; }, 120));
  EXPECT_TRUE(BattleOutFade.Escaped);
  EXPECT_EQ(FieldMap.number, datagen::kSecondMapNumber);
  ASSERT_NE(FieldLeader(), nullptr) << "the leader is back on the field";
  driver.Step(30);
  keys.Save("battle_back_on_the_field.bmp");
}

// The deepest open battle menu.
CBattleMenu* OpenBattleMenu() {
  CBattleMenu* last = nullptr;
  for (CBattleMenu* m = BattleScene.BattleMenuRoot.Child; m != nullptr; m = m->Child) last = m;
  return last;
}

struct ItemUse {
  int32_t member = -1, row = -1, count = 0;
};

// Hears the recovery rules the item's script calls, with the HP the target
// had just then.
struct RecoveryLog : BattleObserver {
  struct Call {
    std::string rule;
    int32_t target, amount, hp_before;
  };
  std::vector<Call> calls;
  void RuleCalled(const char* rule, std::initializer_list<int32_t> args, const TargetList*) override {
    const std::vector<int32_t> a(args);
    const std::string name = rule;
    if (name == "RecoverLP") calls.push_back({name, a[0], a[1], 0});
    if (name == "RecoverHP") {
      CBattleCharacter* t = BattleScene.CharacterTable[a[1]];
      calls.push_back({name, a[1], a[2], t != nullptr ? t->HP : 0});
    }
  }
  void EffectMade(const CBattleEffect*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, uint32_t) override {}
  void EffectSteered(const CBattleEffect*, char, double, double) override {}
};
struct Move {
  int32_t member = -1, column = -1, row = -1;
};

// The row of the first item the member carries, or -1.
int32_t FirstCarriedItem(int32_t member) {
  const CPlayerData* d = BattleScene.PartyPool[member].Member;
  if (d == nullptr) return -1;
  for (int32_t row = 4 + d->AccessorySlots; row < d->ListSize; ++row)
    if (d->GetItemEntry(row).Count > 0) return row;
  return -1;
}

// The first turn's commands through the menus: the first member that carries
// an item uses it on the first target, the first that carries none moves to a
// free cell of the grid, the others take their first technique.
void FirstTurnWithAnItemAndAMove(testing_support::KeyTape& keys, ItemUse* item_use, Move* move) {
  auto personal = [](int32_t* member) {
    auto* p = dynamic_cast<CPersonal*>(OpenBattleMenu());
    if (p != nullptr && p->CloseFrames == 0) *member = p->MemberIndex;
    return p != nullptr && p->CloseFrames == 0;
  };
  auto pick_row = [&](int32_t row) {
    auto* p = dynamic_cast<CPersonal*>(OpenBattleMenu());
    for (int i = 0; i < 8 && p->List.Cursor != row; ++i) keys.Tap(host::key::Down);
    ASSERT_EQ(p->List.Cursor, row);
    keys.Tap(host::key::C);
  };
  int32_t last = -1;
  while (item_use->member < 0 || move->member < 0) {
    int32_t member = -1;
    ASSERT_TRUE(keys.StepUntil([&] { return personal(&member) && member != last; }, 120))
        << "a member's menu after member " << last;
    last = member;
    const int32_t carried = FirstCarriedItem(member);
    if (carried >= 0 && item_use->member < 0) {
      ASSERT_NO_FATAL_FAILURE(pick_row(3));  // the member's items
      ASSERT_TRUE(keys.StepUntil([] { return dynamic_cast<CUseItem*>(OpenBattleMenu()) != nullptr; }, 60));
      auto* items = dynamic_cast<CUseItem*>(OpenBattleMenu());
      for (int i = 0; i < 8 && items->FirstRow + items->List.Cursor != carried; ++i)
        keys.Tap(host::key::Down);
      ASSERT_EQ(items->FirstRow + items->List.Cursor, carried);
      item_use->member = member;
      item_use->row = carried;
      item_use->count = BattleScene.PartyPool[member].Member->GetItemEntry(carried).Count;
      keys.Tap(host::key::C);
      ASSERT_EQ(BattleScene.PartyPool[member].SelectedItemRow, carried) << "the item was taken";
    } else if (carried < 0 && move->member < 0) {
      ASSERT_NO_FATAL_FAILURE(pick_row(4));  // move
      ASSERT_TRUE(keys.StepUntil(
          [] { return dynamic_cast<CMoveCharcter*>(OpenBattleMenu()) != nullptr; }, 60));
      auto* grid = dynamic_cast<CMoveCharcter*>(OpenBattleMenu());
      const int32_t from_column = grid->Column, from_row = grid->Row;
      for (int i = 0; i < 16 && OpenBattleMenu() == grid && grid->CloseFrames == 0; ++i) {
        keys.Tap(i % 4 == 3 ? host::key::Down : host::key::Right);
        if (grid->Column == from_column && grid->Row == from_row) continue;
        move->member = member;
        move->column = grid->Column;
        move->row = grid->Row;
        keys.Tap(host::key::C);  // refused when the cell is taken
        if (BattleScene.MoveReserved[member]) break;
      }
      ASSERT_TRUE(BattleScene.MoveReserved[member]) << "a free cell was taken";
      continue;
    }
    // techniques, the first, the first target (or the item's first target)
    for (int i = 0; i < 6 && BattleScene.State < BattleStateId::ActionPhase; ++i) {
      int32_t next = -1;
      if (personal(&next) && next != member) break;
      keys.Tap(host::key::C);
    }
  }
}

// On the second map the key tape walks the leader into the wandering enemy
// and fights through the battle's own menus: in the first turn one member
// uses a carried item and another moves to a free cell, and after that turn
// the item is one fewer and the mover stands on the new cell; otherwise every
// member takes its first technique on the first target until the enemy falls.
// The result screen shows what was won and waits for a key; back on the
// field the experience and money are the game's and the enemy is gone.
// Pictures of a command being chosen, an attack playing, the result screen
// and the field after it.
TEST_F(DataSetGame, TheSecondMapsEnemyIsFoughtAndBeaten) {
  testing_support::FrameDriver driver(GLDriver());
  if (!driver.Ok()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << driver.Error();
  testing_support::KeyTape keys(driver);
  auto experience = [] {
    double sum = 0;
    for (int slot = 0; slot < 4; ++slot) {
      const int id = GameState.PartySlots[slot];
      if (id >= 0) sum += GameState.Characters[id].Level * 1000.0 + GameState.Characters[id].Exp;
    }
    return sum;
  };
  ASSERT_NO_FATAL_FAILURE(GoToTheSecondMap(driver));
  const double experience_before = experience();
  const int32_t money_before = GameState.Money;
  ASSERT_NO_FATAL_FAILURE(WalkIntoThePennedEnemy(keys));
  ASSERT_TRUE(keys.StepUntil([] { return SceneState == kSceneBattle; }, 60));

  bool saved_command = false, saved_action = false;
  ItemUse item_use;
  Move move;
  for (int turn = 0; turn < 20 && BattleScene.State != BattleStateId::Result; ++turn) {
    ASSERT_TRUE(keys.StepUntil(
        [] {
          return BattleScene.State == BattleStateId::TurnStart ||
                 BattleScene.State == BattleStateId::Result;
        },
        2000))
        << "turn " << turn;
    if (BattleScene.State == BattleStateId::Result) break;
    keys.Tap(host::key::C);  // fight
    if (turn == 0) {
      ASSERT_NO_FATAL_FAILURE(FirstTurnWithAnItemAndAMove(keys, &item_use, &move));
    }
    for (int i = 0; i < 16 && BattleScene.State < BattleStateId::ActionPhase; ++i) {
      if (!saved_command && turn > 0) {
        driver.Step(40);
        keys.Save("win_command.bmp");
        saved_command = true;
      }
      // the menu may remember the first turn's items or move
      auto* p = dynamic_cast<CPersonal*>(OpenBattleMenu());
      for (int up = 0; up < 8 && p != nullptr && p->CloseFrames == 0 && p->List.Cursor != 0; ++up)
        keys.Tap(host::key::Up);
      keys.Tap(host::key::C);  // techniques, the first, the first target
    }
    if (turn == 0) {
      // The item's target is wounded before anyone acts, so that its
      // recovery shows: 60 LP lost, 1 HP left.
      CPlayerCharacter& user = BattleScene.PartyPool[item_use.member];
      ASSERT_NE(user.Member, nullptr);
      const int32_t item = user.Member->GetItemEntry(item_use.row).Item;
      const int32_t value = UseItemTable[item - ItemId::FirstProduce].EffectValue;
      CBattleCharacter* wounded = BattleScene.CharacterTable[user.Target];
      ASSERT_NE(wounded, nullptr);
      wounded->Data->Damage = 60;
      wounded->HP = 1;
      RecoveryLog log;
      InstalledBattleObserver = &log;
      ASSERT_TRUE(keys.StepUntil(
          [] {
            return BattleScene.State == BattleStateId::TurnStart ||
                   BattleScene.State == BattleStateId::Result;
          },
          2000));
      InstalledBattleObserver = nullptr;
      const ItemEntry used = user.Member->GetItemEntry(item_use.row);
      EXPECT_EQ(used.Count, item_use.count - 1)
          << "member " << item_use.member << " used the item in row " << item_use.row;
      // The herb: LP back by its value, then HP up to the LP the target now
      // has, from the 1 it had.
      ASSERT_EQ(log.calls.size(), 2u) << "the herb's two recoveries";
      EXPECT_EQ(log.calls[0].rule, "RecoverLP");
      EXPECT_EQ(log.calls[0].target, user.Target);
      EXPECT_EQ(log.calls[0].amount, value);
      EXPECT_EQ(log.calls[1].rule, "RecoverHP");
      EXPECT_EQ(log.calls[1].hp_before, 1);
      EXPECT_EQ(log.calls[1].amount, wounded->Data->MaxLP - (60 - value));
      EXPECT_GT(wounded->HP, 1) << "the member's HP rose";
      const CPlayerCharacter& mover = BattleScene.PartyPool[move.member];
      EXPECT_EQ(mover.Column, move.column) << "member " << move.member << " moved";
      EXPECT_EQ(mover.Row, move.row) << "member " << move.member << " moved";
    }
    if (!saved_action && keys.StepUntil([] { return !BattleScene.ActiveActionList.empty(); }, 120)) {
      driver.Step(12);
      keys.Save("win_attack.bmp");
      saved_action = true;
    }
  }
  ASSERT_TRUE(keys.StepUntil([] { return BattleScene.State == BattleStateId::Result; }, 2000))
      << "the party wins";
  EXPECT_FALSE(BattleOutFade.Active);
  CResultExp* screen = nullptr;
  auto result_screen = [&] {
    for (CBattleMenu* m = BattleScene.BattleMenuRoot.Child; m != nullptr; m = m->Child)
      if (auto* r = dynamic_cast<CResultExp*>(m)) screen = r;
    return screen != nullptr && screen->FrameCount > 30;
  };
  ASSERT_TRUE(keys.StepUntil(result_screen, 300)) << "the result screen opens";
  EXPECT_TRUE(screen->MemberWindow.Visible);
  EXPECT_TRUE(screen->MoneyWindow.Visible);
  EXPECT_GT(screen->MoneyGain, 0) << "the wolf's money, before the count";
  EXPECT_GT(screen->ExpGain[0], 0) << "the leader's experience, before the count";
  EXPECT_EQ(GameState.Money, money_before) << "nothing is paid before the count";
  keys.Save("win_result.bmp");
  ASSERT_TRUE(keys.StepUntil([&] { return screen->FrameCount > CResultExp::kCountEnd; }, 300));
  EXPECT_EQ(screen->MoneyGain, 0) << "the count paid it all";
  EXPECT_TRUE(screen->PromptWindow.Visible);
  EXPECT_GT(GameState.Money, money_before);
  keys.Save("win_result_counted.bmp");
  driver.Step(30);
  EXPECT_EQ(SceneState, kSceneBattle) << "the result screen waits for a key";

  for (int press = 0; press < 4 && SceneState == kSceneBattle && !BattleOutFade.Active; ++press)
    keys.Tap(host::key::C);
  ASSERT_TRUE(keys.StepUntil([] { return SceneState == kSceneField && !BattleOutFade.Active; }, 400));
  EXPECT_FALSE(BattleOutFade.Escaped);
  EXPECT_EQ(FieldMap.number, datagen::kSecondMapNumber);
  ASSERT_NE(FieldLeader(), nullptr) << "the leader is back on the field";
  EXPECT_GT(experience(), experience_before);
  EXPECT_GT(GameState.Money, money_before);
  EXPECT_EQ(MapObjectAt(datagen::kEnemyObject), nullptr) << "the beaten enemy is gone";
  driver.Step(30);
  keys.Save("win_back_on_the_field.bmp");
}

// The thirteen font slots as the start-up makes them, each with the same
// sample, white on black: faces, heights, weights and the glyphs' placement.
// The first map's treasure box through its menus, on the generated data:
// the question (the leader senses traps), the choice of the opener with the
// key it spends, and the opened box with the experience. Pictures to look at.
TEST_F(DataSetGame, TheFirstMapsBoxThroughItsMenus) {
  testing_support::FrameDriver driver(GLDriver());
  if (!driver.Ok()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << driver.Error();
  testing_support::KeyTape keys(driver);
  driver.Step(2);
  testing_support::GoToTheFirstMap();
  driver.Step(60);
  ASSERT_NE(FieldLeader(), nullptr);
  GameState.Characters[GameState.PartySlots[0]].AddAbility(282);
  GameState.ItemStock[313] = 2;
  keys.HoldUntil(host::key::Down, [] { return FieldLeader()->GetTileY() == 9; });
  driver.Step(30);
  keys.Tap(host::key::C);
  driver.Step(30);
  ASSERT_NE(FindOpenMenu(MenuType::BoxStartMenu), nullptr);
  EXPECT_TRUE(driver.DrewText("罠は仕掛けられていません。"));
  keys.Save("box_question.bmp");
  keys.Tap(host::key::C);
  driver.Step(30);
  ASSERT_NE(FindOpenMenu(MenuType::BoxSelectMenu), nullptr);
  EXPECT_TRUE(driver.DrewText("カギを消費"));
  keys.Save("box_choice.bmp");
  keys.Tap(host::key::C);
  ASSERT_NE(FindOpenMenu(MenuType::BoxOpenMenu), nullptr);
  driver.Step(70);
  keys.Save("box_walk.bmp");
  driver.Step(60);
  EXPECT_TRUE(driver.DrewText("宝箱を開けました！"));
  keys.Save("box_opened.bmp");
}

TEST_F(DataSetGame, GoldenFontSlots) {
  testing_support::FrameDriver driver(GLDriver());
  if (!driver.Ok()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << driver.Error();
  driver.Step(1);
  Framework.BeginFrame();
  SetBlendMode(BlendNormal);
  ClearScreen();
  SetSpriteBatch(0);
  int y = 0;
  for (int slot = 0; slot <= 12; ++slot) {
    if (slot == 11) continue;  // 256 pixels high: beside the others
    int w = 0, h = 0;
    ASSERT_TRUE(MeasureFontText(slot, &w, &h, "あ字Ag1"));
    EXPECT_TRUE(DrawFontText(0, y, -1, -1, slot, "あ字Ag1", 0xFFFFFFFF, TextLeft));
    y += h + 2;
  }
  EXPECT_TRUE(DrawFontText(300, 0, -1, -1, 11, "字", 0xFFFFFFFF, TextLeft));
  SetSpriteBatch(-1);
  std::vector<uint32_t> frame;
  ASSERT_TRUE(driver.ReadFrame(&frame));
  datagen::Picture shot(640, 480);
  shot.argb = frame;
  EXPECT_TRUE(testing_support::MatchesGolden("font_slots", testing_support::Crop(shot, 0, 0, 544, 304)));
}

// The title as the game shows it on the generated data once it has faded in:
// its choices, the highlight and the pointer (the logo is a plain picture).
TEST_F(DataSetGame, GoldenTitle) {
  testing_support::FrameDriver driver(GLDriver());
  if (!driver.Ok()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << driver.Error();
  driver.Step(120);
  ASSERT_EQ(SceneState, kSceneTitle);
  std::vector<uint32_t> frame;
  ASSERT_TRUE(driver.ReadFrame(&frame));
  datagen::Picture shot(640, 480);
  shot.argb = frame;
  EXPECT_TRUE(testing_support::MatchesGolden("title", testing_support::Crop(shot, 192, 288, 448, 128)));
}

}  // namespace
