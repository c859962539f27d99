// The generated data on the OpenGL device (Mesa's software renderer under
// SDL's offscreen driver). Skips when no offscreen OpenGL context can be made.
// Writes pictures into the test folders to be looked at: first_map.bmp (the
// first map drawn by the field's renderer with a party sprite on the start
// tile) and field_frame.bmp (the whole game, started on the data set and
// sent to the first map), and map_person.bmp, map_choice.bmp, second_map.bmp
// (the person's greeting and choice, the second map with its penned enemy).

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>

#include "battle/battle_scene.h"
#include "battle/battle_state.h"
#include "datagen/data_set.h"
#include "datagen/map_set.h"
#include "datagen/picture_drawing.h"
#include "datagen/picture_set.h"
#include "datagen/wav_writer.h"
#include "field/field_event_service.h"
#include "field/field_map.h"
#include "field/field_render.h"
#include "field/map_message.h"
#include "field/map_object.h"
#include "field/player_object.h"
#include "game/game_frame.h"
#include "game/global_settings.h"
#include "game/scene_service.h"
#include "game/start_up.h"
#include "host/key_codes.h"
#include "host/sound_device.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/framework.h"
#include "platform/game_hooks.h"
#include "platform/texture_cache.h"
#include "sound/sound_calls.h"
#include "support/frame_driver.h"
#include "support/gl_test_device.h"
#include "support/golden_picture.h"
#include "support/scratch_folder.h"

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
class DataSetGame : public ::testing::Test {
 protected:
  void SetUp() override {
    datagen::DataSetOptions options;
    options.sound.last_track = 0;
    previous_ = std::filesystem::current_path();
    const std::filesystem::path folder =
        previous_ / "scratch" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "save");
    std::filesystem::current_path(folder);
    ASSERT_TRUE(datagen::WriteDataSet(".", options));
    host::InstallSoundDevice(std::make_shared<host::FakeSoundDevice>());
    ResetSoundLibrary();
    SetTextureLoaderMode(TextureLoaderMode::Synchronous);
    InitGlobalSettings();
    ResetGameFrame();
    ResetSceneStandIn();
    Framework.Fullscreen = false;
    InstallGameShell();
  }
  void TearDown() override {
    SetGameHooks(StandInGameHooks());
    ResetSoundLibrary();
    host::InstallSoundDevice(nullptr);
    SetTextureLoaderMode(TextureLoaderMode::Threads);
    std::filesystem::current_path(previous_);
  }
  static testing_support::FrameDriver::Options GLDriver() {
    testing_support::FrameDriver::Options options;
    options.device = testing_support::FrameDriver::Device::SoftwareGL;
    return options;
  }

 private:
  std::filesystem::path previous_;
};

// The game itself, started on the generated data and sent to the first map:
// the map loads with its event file, the leader stands on the ground at the
// start tile, and the frame shows the field.
TEST_F(DataSetGame, StartsAndGoesToTheFirstMap) {
  testing_support::FrameDriver driver(GLDriver());
  if (!driver.Ok()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << driver.Error();
  driver.Step(2);
  RequestMapChange(SceneChangeFade, datagen::kFirstMapNumber, 4, 5, 3, 3);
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
  RequestMapChange(SceneChangeFade, datagen::kFirstMapNumber, 4, 5, 3, 3);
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
  std::vector<testing_support::TapeEvent> tape;
  auto until = [&](auto reached, int limit) {
    for (int i = 0; i < limit && !reached(); ++i) driver.Step(1);
    return reached();
  };
  auto hold_until = [&](uint8_t key, auto reached) {
    tape.push_back({driver.FrameNumber() + 1, key, true});
    driver.SetTape(tape);
    until(reached, 600);
    tape.push_back({driver.FrameNumber() + 1, key, false});
    driver.SetTape(tape);
  };
  auto tap = [&](uint8_t key) {
    const int f = driver.FrameNumber() + 1;
    tape.push_back({f, key, true});
    tape.push_back({f + 1, key, false});
    driver.SetTape(tape);
    driver.Step(3);  // a key pressed again the frame after it went up counts 0, not 1
  };
  auto save = [&](const char* name) {
    std::string error;
    EXPECT_TRUE(driver.SaveFrameBmp(name, &error)) << error;
    std::printf("picture: %s\n", std::filesystem::absolute(name).c_str());
  };
  driver.Step(2);
  RequestMapChange(SceneChangeFade, datagen::kSecondMapNumber, 2, 2, 3, 3);
  driver.Step(90);
  ASSERT_EQ(FieldMap.number, datagen::kSecondMapNumber);
  CPlayerObject* leader = FieldLeader();
  ASSERT_NE(leader, nullptr);
  // Through the pen wall's gap, in the column the enemy starts in.
  hold_until(host::key::Right, [&] { return leader->GetTileX() == datagen::kPenGapX; });
  hold_until(host::key::Down, [] { return BattleInFade.Active; });
  ASSERT_TRUE(BattleInFade.Active) << "the leader walked into the enemy";
  EXPECT_FALSE(BattleRequest.Flags & 0x2) << "this enemy's battles let the party run";
  ASSERT_TRUE(until([] { return SceneState == kSceneBattle; }, 60));
  driver.Step(4);
  EXPECT_EQ(BattleScene.State, BattleStateId::Opening);
  save("battle_opening.bmp");

  ASSERT_TRUE(until([] { return BattleScene.State == BattleStateId::TurnStart; }, 60));
  tap(host::key::C);  // fight
  // Each member: skills, the first skill, the first target.
  for (int i = 0; i < 12 && BattleScene.State < BattleStateId::ActionPhase; ++i)
    tap(host::key::C);
  ASSERT_TRUE(until([] { return !BattleScene.ActiveActionList.empty(); }, 120))
      << "the action phase starts an actor";
  driver.Step(12);
  save("battle_action.bmp");

  // Run; a failed escape gives the enemies a turn, and the party runs again.
  bool ran = false;
  for (int attempt = 0; attempt < 6 && SceneState == kSceneBattle && !BattleOutFade.Active;
       ++attempt) {
    ASSERT_TRUE(until(
        [] { return BattleScene.State == BattleStateId::TurnStart || BattleOutFade.Active; },
        1200));
    if (BattleOutFade.Active) break;
    tap(host::key::Down);
    tap(host::key::Down);
    tap(host::key::C);
    if (BattleScene.State == BattleStateId::Escape) {
      driver.Step(20);
      save("battle_escape.bmp");
      ran = true;
      break;
    }
  }
  EXPECT_TRUE(ran) << "an escape succeeded";
  ASSERT_TRUE(until([] { return SceneState == kSceneField && !BattleOutFade.Active; }, 120));
  EXPECT_TRUE(BattleOutFade.Escaped);
  EXPECT_EQ(FieldMap.number, datagen::kSecondMapNumber);
  ASSERT_NE(FieldLeader(), nullptr) << "the leader is back on the field";
  driver.Step(30);
  save("battle_back_on_the_field.bmp");
}

// The thirteen font slots as the start-up makes them, each with the same
// sample, white on black: faces, heights, weights and the glyphs' placement.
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
