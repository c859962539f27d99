// Pictures of the leader on a generated map through the whole game frame on
// the software renderer: walking, climbing a ledge and refused by a wall.
// They are kept in the test folder's "field_pictures" for looking at.

#include <filesystem>
#include <string>

#include "datagen/field_pictures.h"
#include "datagen/map_writer.h"
#include "datagen/system_sheet.h"
#include "field/field_map.h"
#include "field/field_scene.h"
#include "field/player_object.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/start_up.h"
#include "host/key_codes.h"
#include "platform/game_hooks.h"
#include "support/frame_driver.h"
#include "support/scratch_folder.h"
#include "support/test_pattern_hooks.h"

namespace {

using testing_support::FrameDriver;

class FieldPictures : public ScratchFolderTest {
 protected:
  void TearDown() override {
    SetGameHooks(TestPatternHooks());
    ScratchFolderTest::TearDown();
  }
};

TEST_F(FieldPictures, LeaderWalksClimbsALedgeAndStopsAtAWall) {
  ASSERT_TRUE(datagen::WriteFieldPictures());
  std::filesystem::create_directories("data/otherimg");
  ASSERT_TRUE(datagen::WriteSystemSheet());

  InstallGameShell();
  FrameDriver::Options options;
  options.device = FrameDriver::Device::SoftwareGL;
  FrameDriver driver(options);
  if (!driver.Ok()) GTEST_SKIP() << "no offscreen OpenGL context here: " << driver.Error();

  // A floor at level 1 (level 0 is never drawn), a ledge of one level from
  // x = 6 and a wall of two levels at x = 9.
  datagen::MapBuilder map(13, 11, 0);
  for (int y = 1; y < 11; ++y) {
    for (int x = 1; x < 13; ++x) map.At(x, y, 1) = 20 + (x + y) % 2;
    for (int x = 6; x < 13; ++x) map.At(x, y, 2) = 80 + (x + y) % 3;
    map.Column(9, y, 3, 4, 100);
  }
  map.At(4, 2, 2) = 14 * 20 + 8;  // a conveyor block behind the path
  ClearMapGrid(FieldMap);
  ASSERT_TRUE(LoadMapData(FieldMap, datagen::EncodeMap(map, datagen::MapLayout::RunLength)));
  GameState.PartySlots[0] = 1;  // sprite sheet 1
  ResetFieldScene();
  CPlayerObject* leader = CreatePlayerObject(3, 5, 2, 2);
  SceneState = kSceneField;
  SceneChangeFade.Active = false;  // start-up's change to the title is dropped
  SceneChangeFade.Counter = 41;

  const auto out = folder_.parent_path().parent_path() / "field_pictures";
  std::filesystem::create_directories(out);
  std::string error;
  driver.SetTape({{2, host::key::Right, true}});
  driver.Step(24);  // mid-walk
  EXPECT_GT(leader->x, 3 * 32);
  ASSERT_TRUE(driver.SaveFrameBmp((out / "walking.bmp").string(), &error)) << error;
  driver.Step(40);  // up the ledge
  EXPECT_GE(leader->GetTileX(), 6);
  EXPECT_DOUBLE_EQ(leader->z, 48);
  ASSERT_TRUE(driver.SaveFrameBmp((out / "on_the_ledge.bmp").string(), &error)) << error;
  driver.Step(60);  // at the wall, still pushing right
  EXPECT_EQ(leader->GetTileX(), 8) << "the wall of two levels refuses the step";
  EXPECT_DOUBLE_EQ(leader->z, 48);
  ASSERT_TRUE(driver.SaveFrameBmp((out / "at_the_wall.bmp").string(), &error)) << error;
  DeleteMapObjects(0);
}

}  // namespace
