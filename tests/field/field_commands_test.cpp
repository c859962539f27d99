// The object, map, camera, colour and sound commands run by the interpreter.
#include "field/field_commands.h"

#include <gtest/gtest.h>

#include "event_fixture.h"
#include "field/field_scene.h"
#include "field/mechanism_objects.h"
#include "field/scenery_objects.h"
#include "game/global_settings.h"

namespace {

// Runs field commands as one-frame scripts. Textures load synchronously during a test and the
// threaded mode is put back afterwards, so that it does not carry over to other tests. StopMode,
// the music countdown and the skip state are globals and are set explicitly for the same reason;
// -1 means that no music restart is pending.
struct FieldCommandsTest : EventFixture {
  void SetUp() override {
    EventFixture::SetUp();
    SetTextureLoaderMode(TextureLoaderMode::Synchronous);
    StopMode = 0;
    BGMRestartCountdown = -1;
  }
  void TearDown() override {
    EventSkipState = 0;
    StopMode = 0;
    SetTextureLoaderMode(TextureLoaderMode::Threads);
    EventFixture::TearDown();
  }
  // Runs the script once from its first command, in one field frame.
  void Run(const std::string& source) {
    // Appends the End, so sources are given without one. Nothing is reset here: a test that runs a
    // second script calls ResetEventInterpreter first, while objects and map cells keep what the
    // earlier script did.
    Load(source + "\nEnd");
    ASSERT_NE(StartEvent(0, 0, 0, nullptr, false), nullptr);
    Frame();
  }
};

TEST_F(FieldCommandsTest, CreatingCommandsMakeTheirKindsAndRefuseBadNumbers) {
  struct Case {
    const char* script;
    int n;
    // Null marks a row the command must refuse, where no object may exist under that number
    // afterwards. The refused rows are object numbers 100 and -1, and a last argument of 512 for
    // SetBox.
    bool (*is_kind)(CMapObject*);
  } cases[] = {
      {"SetObj 5 3 3 0 0 16 0 1 1 3 0", 5, [](CMapObject* o) { return o->GetKind() == 0; }},
      {"SetHighObj 5 3 3 0 0 16 0 1 1 3 0", 5,
       [](CMapObject* o) { return dynamic_cast<CHighObject*>(o) != nullptr; }},
      {"SetWoodObj 5 3 3 0 0 16 0 1 1 3 0", 5,
       [](CMapObject* o) { return dynamic_cast<CWoodObject*>(o) != nullptr; }},
      {"SetAAObj 5 3 3 0 0 16 0 1 4 10 1 3 0", 5,
       [](CMapObject* o) { return dynamic_cast<CAutoAniObject*>(o) != nullptr; }},
      {"SetBAObj 5 3 3 0 0 16 0 1 1 3 0", 5,
       [](CMapObject* o) { return dynamic_cast<CBigAniObject*>(o) != nullptr; }},
      {"SetLiftObj 5 3 3 0 0 16 0 1 0", 5,
       [](CMapObject* o) { return dynamic_cast<CLiftObject*>(o) != nullptr; }},
      {"SetPutObj 5 3 3 0 16 1 0", 5,
       [](CMapObject* o) { return dynamic_cast<CPutObject*>(o) != nullptr; }},
      {"SetNormalTrap 5 3 3 0 1 60 0 5 3 0", 5,
       [](CMapObject* o) { return dynamic_cast<CNormalTrapObject*>(o) != nullptr; }},
      {"SetBox 5 3 3 0 0 17", 5, [](CMapObject* o) { return dynamic_cast<CBoxObject*>(o) != nullptr; }},
      {"SetSavePoint 5 3 3 0", 5,
       [](CMapObject* o) { return dynamic_cast<CSavePoint*>(o) != nullptr; }},
      {"SetObj 100 3 3 0 0 16 0 1 1 3 0", 100, nullptr},
      {"SetHighObj 0-1 3 3 0 0 16 0 1 1 3 0", -1, nullptr},
      {"SetBox 6 3 3 0 0 512", 6, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ResetEventInterpreter();
    // Without this, object 5 from the previous row could pass for the one this row should create.
    DeleteMapObjects(0);
    Run(c.script);
    CMapObject* o = MapObjectAt(c.n);
    if (!c.is_kind) {
      EXPECT_EQ(o, nullptr);
      continue;
    }
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(c.is_kind(o));
  }
}

TEST_F(FieldCommandsTest, ChangingCommands) {
  CMapObject* o = Object(5, 96, 96, 0);
  o->speed = 16;
  // Leaves the object in the middle of a step, so that the goal is counted from the tile where the
  // step ends and the speed change has remaining steps to rescale.
  o->steps = 10;
  Run("SetObjGoalDir 5 2 3\nSetObjSpeed 5 8\nSetObjZSpd 5 25\nSetObjColor 5 128 255 0 0 0\n"
      "SetObjView 5 0\nSetObjGrav 5 3\nSetObjParam 5 257\nSetObjPos 7 1 1 1\nDelObj 120");
  EXPECT_EQ(o->goalX, 5) << "three tiles toward x + 1 from tile 2, where its step ends";
  // The remaining steps scale with the speed: 10 * 8 / 16 = 5.
  EXPECT_EQ(o->steps, 5);
  EXPECT_EQ(o->speed, 8);
  // The command takes tenths, so 25 gives 2.5.
  EXPECT_DOUBLE_EQ(o->vz, 2.5);
  // The arguments are alpha, red, green, blue and frames; 128 is the 0x80 in the top byte.
  EXPECT_EQ(o->colour, 0x80FF0000u) << "frames 0: at once";
  EXPECT_FALSE(o->visible);
  EXPECT_EQ(o->gravity, 3);
  EXPECT_EQ(o->flags, 257);
  EXPECT_EQ(MapObjectAt(7), nullptr);
  ASSERT_EQ(MapObjectAt(5), o) << "DelObj 120 deletes nothing";

  ResetEventInterpreter();
  Run("SetObjColor 5 255 0 0 255 30\nSetObjSpeed 5 0");
  // Frame has no step of its own that updates map objects, so the colour has not begun to move and
  // fadeFrames still holds the full 30.
  EXPECT_EQ(o->colour, 0x80FF0000u) << "frames 30: it fades";
  EXPECT_EQ(o->targetColour, 0xFF0000FFu);
  EXPECT_EQ(o->fadeFrames, 30);
  EXPECT_EQ(o->speed, 8) << "a speed of 0 changes nothing";

  ResetEventInterpreter();
  // The object is gone after this script, so the checks look it up by number and do not read
  // through o.
  Run("SetObjPos 5 2 3 1\nDelObj 5");
  EXPECT_EQ(MapObjectAt(5), nullptr);
}

TEST_F(FieldCommandsTest, GoalsWhileSkippingPlaceAtOnce) {
  CMapObject* o = Object(5, 64, 64, 0);
  EventSkipState = 0x80000020;
  Run("SetObjGoal 5 4 6 1");
  // Goals are given in tiles and levels: 4 * 32 = 128, 6 * 32 = 192 and 1 * 16 = 16.
  EXPECT_DOUBLE_EQ(o->x, 128);
  EXPECT_DOUBLE_EQ(o->y, 192);
  EXPECT_DOUBLE_EQ(o->z, 16);
  ResetEventInterpreter();
  EventSkipState = 0x80000020;
  Run("SetObjGoalDir 5 3 2");
  // Direction 3 leads toward larger y: 192 plus two tiles of 32 is 256.
  EXPECT_DOUBLE_EQ(o->y, 256);
  EventSkipState = 0;
  ResetEventInterpreter();
  Run("SetObjGoal 5 1 1 0");
  EXPECT_DOUBLE_EQ(o->x, 128) << "walks there";
  EXPECT_EQ(o->goalX, 1);
}

TEST_F(FieldCommandsTest, StopModes) {
  CMapObject* a = Object(5, 64, 64, 0);
  a->stopped = true;
  CMapObject* leader = Object(0, 70, 50, 9);
  Run("Stop 1");
  EXPECT_EQ(StopMode, 1);
  // Rounded to the nearest, not down: 70 / 32 is about 2.2 and gives tile 2, 50 / 32 is about 1.6
  // and also gives 2, and 9 / 16 is about 0.6 and gives level 1.
  EXPECT_DOUBLE_EQ(leader->x, 64) << "onto its nearest tile";
  EXPECT_DOUBLE_EQ(leader->y, 64);
  EXPECT_DOUBLE_EQ(leader->z, 16);
  EXPECT_TRUE(a->stopped);
  ResetEventInterpreter();
  Run("Stop 3\nStop 0");
  EXPECT_EQ(StopMode, 0);
  EXPECT_FALSE(a->stopped);
}

TEST_F(FieldCommandsTest, CameraAndGrid) {
  FieldMap.cameraX = FieldMap.cameraY = 0;
  // The last argument chooses between travelling, 0, and jumping there at once, 1. The speed is in
  // tenths.
  Run("SetCamera 100 200 0\nSetCameraSpeed 25");
  EXPECT_EQ(FieldMap.cameraTargetX, 100);
  EXPECT_DOUBLE_EQ(FieldMap.cameraX, 0) << "travels there";
  EXPECT_DOUBLE_EQ(FieldMap.cameraSpeed, 2.5);
  ResetEventInterpreter();
  Run("SetCamera 100 200 1");
  EXPECT_DOUBLE_EQ(FieldMap.cameraY, 200);

  // Two cells that ChangeAllChip reaches and two on the border that it leaves alone, at z 0 and at
  // x 99.
  FieldMap.At(3, 3, 0) = 45;
  FieldMap.At(3, 3, 5) = 45;
  FieldMap.At(98, 98, 30) = 45;
  FieldMap.At(99, 3, 5) = 45;
  GameState.Money = 77;
  ResetEventInterpreter();
  // The first two writes are out of range, at z 32 and x -1, and must be ignored; 99 99 31 is
  // still a valid cell. Money as the destination of GetMapChip is not written.
  Run("SetMapChip 9 2 2 32\nSetMapChip 9 0-1 2 2\nSetMapChip 9 99 99 31\nGetMapChip Flag[3] 3 3 5\n"
      "GetMapChip Money 3 3 5\nGetMapChip Flag[4] 3 3 32\nChangeAllChip 45 0");
  EXPECT_EQ(FieldMap.At(99, 99, 31), 9);
  EXPECT_EQ(Flag(3), 45) << "read before the change";
  EXPECT_EQ(GameState.Money, 77);
  EXPECT_EQ(Flag(4), 0);
  EXPECT_EQ(FieldMap.At(3, 3, 5), 0);
  EXPECT_EQ(FieldMap.At(98, 98, 30), 0);
  EXPECT_EQ(FieldMap.At(3, 3, 0), 45) << "z 0 stays";
  EXPECT_EQ(FieldMap.At(99, 3, 5), 45) << "x 99 stays";

  ResetEventInterpreter();
  Run("MapColor 256 1 2 3\nBGColor 3");
  // 256 is 0x100, whose low 8 bits are 0, so the top byte comes out as 0.
  EXPECT_EQ(FieldMap.tint, 0x00010203u) << "each channel its low 8 bits";
  EXPECT_EQ(FieldMap.bgColor, 3);
}

TEST_F(FieldCommandsTest, FieldMusic) {
  // PlayBGM 3 stores 11, the number plus 8. A refused number keeps the old track, and a track
  // already set is not restarted. While skipping, the field track still changes but no restart is
  // scheduled, so the countdown stays at -1.
  struct Case {
    const char* script;
    int field_before;
    bool skipping;
    int field_after;
    int restart;
  } cases[] = {
      {"PlayBGM 3", 0, false, 11, 10},
      {"PlayBGM 33", 5, false, 5, -1},
      {"PlayBGM 64", 5, false, 5, -1},
      {"PlayBGM 0-1", 5, false, 5, -1},
      {"PlayBGM 3", 11, false, 11, -1},
      {"PlayBGM 3", 0, true, 11, -1},
      {"SetFadeOut 60", 7, true, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.script << " skipping " << c.skipping);
    ResetEventInterpreter();
    GameState.FieldBGM = c.field_before;
    BGMRestartCountdown = -1;
    GlobalSettings.BGMHeard[11] = 0;
    // Set after the reset above, so that the reset cannot undo it before the script runs.
    EventSkipState = c.skipping ? 0x80000020 : 0;
    Run(c.script);
    EXPECT_EQ(GameState.FieldBGM, c.field_after);
    EXPECT_EQ(BGMRestartCountdown, c.restart);
  }
  EXPECT_EQ(GlobalSettings.BGMHeard[11], 0);
  EventSkipState = 0;
  ResetEventInterpreter();
  // Outside a skip, playing the track also marks it as heard, under the stored number 11 and not
  // the script's 3.
  Run("PlayBGM 3");
  EXPECT_EQ(GlobalSettings.BGMHeard[11], 1);
}

}  // namespace
