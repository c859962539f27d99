/*
 * Drives the field one frame at a time on a flat map and checks how held keys, timers and stop
 * modes change the leader, camera, zoom, music and running events. A test states which keys are
 * down, the helper turns that into per-key frame counters, and one field update then reads those
 * counters. Results are read back from globals such as the game state's flags, the object table
 * and the recorded menu calls. Because these globals outlive a test, setup resets them before the
 * map is loaded and the leader is created. A key's release is a frame of its own, so tests often
 * run a frame without keys before checking or pressing again.
 */
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "field/field_scene.h"
#include "field/map_message.h"
#include "field/player_object.h"
#include "field_fixture.h"
#include "game/game_state.h"
#include "game/scene_service.h"
#include "platform/input.h"
#include "ui/menu_service.h"
#include "support/menu_recorder.h"

namespace {

// Setup order matters: the game state, input, scene and camera are reset before the map loads, and
// the leader is created only once there is a map to land on.
struct FieldSceneTest : FieldFixture {
  void SetUp() override {
    FieldFixture::SetUp();
    NewGame(GameState);
    ResetInput();
    ResetFieldScene();
    ResetMenusForTest();
    EventSkipState = 0;
    // Camera and target start equal, so the camera stays still until a test moves the target. The
    // speed of 1 is what the test without a leader relies on.
    FieldMap.cameraX = FieldMap.cameraY = 0;
    FieldMap.cameraTargetX = FieldMap.cameraTargetY = 0;
    FieldMap.cameraSpeed = 1.0;
    Load(FlatMap());
    // The leader stands on tile (4, 4) facing direction 3, toward y + 1. An object put on (4, 5)
    // is therefore straight ahead without any turning.
    leader = CreatePlayerObject(4, 4, 1, 3);
    Frames(1);  // lands
  }
  void TearDown() override {
    ResetInput();
    ResetMenusForTest();
    EventSkipState = 0;
    FieldFixture::TearDown();
  }

  // Frames of the field with the keys held as given (others released). As on
  // the framework, a key pressed on the frame after its release counts 0 first.
  void Frames(int n, std::vector<int> held = {}) {
    // Each pass steps the seven key counters first and updates the field afterwards, so the update
    // sees this frame's keys. With no list given, all seven count as released.
    for (int f = 0; f < n; ++f) {
      for (int k = 0; k < 7; ++k) {
        bool down = false;
        for (int h : held) down |= h == k;
        InputCounter& c = GameSystem.VirtualKeyCounters[k];
        c = StepInputCounter(c, down);
      }
      UpdateField();
    }
  }
  // The skill goes to the member in the second party slot, so the tests also show that a field
  // skill works when someone other than the first member has it.
  static void GiveSkill(int skill) {
    GameState.Characters[GameState.PartySlots[1]].AddAbility(skill);
  }

  // Object 0 of the map, kept here for convenience. It must not be used once a test has deleted
  // that object.
  CPlayerObject* leader = nullptr;
};

// The counters are written directly instead of through Frames, because a case needs exact ages: up
// held for 40 frames against right held for 1 moves the leader to x 5, not to y 3.
TEST_F(FieldSceneTest, DirectionKeys) {
  struct Case {
    const char* name;
    bool angle_left, reverse;
    std::array<int, 4> counters;  // left, up, right, down held for so many frames
    int dx, dy;
  } cases[] = {
      {"left", false, false, {1, 0, 0, 0}, -1, 0},
      {"the newer key wins", false, false, {0, 40, 1, 0}, 1, 0},
      {"equal counts: the higher number", false, false, {1, 1, 0, 0}, 0, -1},
      {"reversed left walks toward x + 1", false, true, {1, 0, 0, 0}, 1, 0},
      {"angle left: left walks toward y + 1", true, false, {1, 0, 0, 0}, 0, 1},
      {"angle left: up walks toward x - 1", true, false, {0, 1, 0, 0}, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Back to (4, 4), since the goals are compared with that tile and the previous case has sent
    // the leader elsewhere.
    leader->SetTilePos(4, 4, 1);
    GameState.MapAngleLeft = c.angle_left;
    ReverseControls = c.reverse;
    for (int k = 0; k < 4; ++k) GameSystem.VirtualKeyCounters[k] = c.counters[k];
    UpdateField();
    EXPECT_EQ(leader->goalX, 4 + c.dx);
    EXPECT_EQ(leader->goalY, 4 + c.dy);
    ResetInput();
  }
}

// While the countdown runs, a direction key changes the facing but not the goal. The key is then
// released, so that the second press is a new one.
TEST_F(FieldSceneTest, MoveLockOnlyTurns) {
  MoveLockCountdown = 10;
  Frames(1, {KeyLeft});
  EXPECT_EQ(leader->direction, 0);
  EXPECT_EQ(leader->goalX, 4);
  Frames(2);
  MoveLockCountdown = 0;
  Frames(1, {KeyLeft});
  EXPECT_EQ(leader->goalX, 3) << "the lock counted out";
}

// One key has two meanings, told apart by how long it is held: a short press raises Talk at its
// release, while 30 frames flip the zoom switch during the hold and suppress that Talk. Flag 102
// counts Talk events here.
TEST_F(FieldSceneTest, DecideOnNothingTalksOnReleaseAndAHoldZooms) {
  Frames(3, {KeyDecide});
  EXPECT_EQ(GameState.Flag[102], 0);  // the Talk event ran: to nobody, paramA 0
  Frames(2);
  EXPECT_EQ(GameState.Flag[102], 1);
  EXPECT_EQ(GameState.Flag[122], 0);
  EXPECT_FALSE(MapZoomOut);

  Frames(30, {KeyDecide});
  EXPECT_TRUE(MapZoomOut) << "held for 30 frames";
  Frames(1);
  EXPECT_EQ(GameState.Flag[102], 1) << "a zoom hold raises no Talk";
  EXPECT_DOUBLE_EQ(FieldZoom, 64) << "no zoom without the skill";

  // The switch was already flipped, so the zoom starts as soon as the skill is there: 64 to 62 in
  // one frame. At 2 a frame it needs 15 more to reach 32, and the remaining 5 of the 20 show that
  // it stops there.
  GiveSkill(274);
  Frames(1);
  EXPECT_DOUBLE_EQ(FieldZoom, 62);
  Frames(20);
  EXPECT_DOUBLE_EQ(FieldZoom, 32);
  Frames(1);
  Frames(30, {KeyDecide});
  EXPECT_FALSE(MapZoomOut);
  Frames(2);
  EXPECT_GT(FieldZoom, 32);
  // Few frames have passed since the switch flipped back, so the zoom is still 32 plus a multiple
  // of 3. Had it reached 64, the remainder would be 2.
  EXPECT_EQ(std::fmod(FieldZoom - 32, 3), 0) << "back by 3 a frame";
}

TEST_F(FieldSceneTest, DecideFacingAnObjectThatAnswers) {
  CreateMapObject(1, 4, 5, 1, 0, 16, 0, 1, true, 1, 0);  // in front (direction 3)
  Frames(1);
  EventIdCounter = 3;  // the started event's id is above 0
  Frames(1, {KeyDecide});
  Frames(1);
  EXPECT_EQ(GameState.Flag[102], 1) << "one Talk event";
  EXPECT_EQ(GameState.Flag[122], 1) << "for object 1, none to nobody";
}

// The menu key stays down for four frames, yet one menu is opened: holding the key doesn't repeat
// the request.
TEST_F(FieldSceneTest, MenuKeyOpensTheFieldMenu) {
  Frames(1, {KeyMenu});
  Frames(3, {KeyMenu});
  ASSERT_EQ(OpenMenuCalls().size(), 1u);
  EXPECT_EQ(OpenMenuCalls()[0].type, MenuType::StartMenu);
  EXPECT_EQ(OpenMenuCalls()[0].parent, MenuRoot);
}

TEST_F(FieldSceneTest, DashLastsWhileCancelIsHeld) {
  Frames(1, {KeyCancel});
  EXPECT_TRUE(leader->dashing);
  EXPECT_EQ(leader->speed, 11);
  Frames(1);
  EXPECT_FALSE(leader->dashing);
  // With the option set, the released key means dashing, so the same empty frame that ended the
  // dash above now starts one.
  GameState.DashByDefault = 1;
  Frames(1);
  EXPECT_TRUE(leader->dashing) << "inverted by the option";
}

// The limit lies between 15 and 16 held frames. The longer hold runs first, so the stone's slot is
// still empty when its absence is checked.
TEST_F(FieldSceneTest, CancelTapThrowsAStoneNineFramesLater) {
  GiveSkill(288);
  for (int tap : {16, 15}) {
    SCOPED_TRACE(tap);
    Frames(2);
    Frames(tap, {KeyCancel});
    Frames(1);
    int frames = 0;
    // The bound of 40 ends the loop when no stone appears, which is the expected outcome of the
    // 16-frame hold.
    while (!MapObjectTable[kStoneObjectNumber] && frames < 40) {
      Frames(1);
      ++frames;
    }
    if (tap == 16) {
      EXPECT_EQ(MapObjectTable[kStoneObjectNumber], nullptr);
    } else {
      EXPECT_EQ(frames, 9);
      EXPECT_NE(MapObjectTable[kStoneObjectNumber], nullptr);
    }
  }
}

// Two full steps of 4 reach 8. The 2 left over are less than a step, so the third frame lands
// exactly on 10 instead of overshooting to 12.
TEST_F(FieldSceneTest, CameraMovesAtItsSpeedAndJumpsTheRest) {
  FieldMap.cameraTargetX = 10;
  FieldMap.cameraSpeed = 4;
  std::vector<double> xs;
  for (int f = 0; f < 3; ++f) {
    Frames(1);
    xs.push_back(FieldMap.cameraX);
  }
  EXPECT_EQ(xs, (std::vector<double>{4, 8, 10}));
  FieldMap.cameraTargetY = -50;
  FieldMap.cameraSpeed = 0;
  Frames(1);
  EXPECT_DOUBLE_EQ(FieldMap.cameraY, -50) << "a speed of 0 jumps instead of dividing by 0";
}

// The modes grow stricter: 1 ignores the leader's keys, 2 also stops the object ahead of the
// leader but not a distant one, and 3 stops the leader and the distant object too.
TEST_F(FieldSceneTest, StopModes) {
  CMapObject* front = CreateMapObject(1, 4, 5, 1, 0, 16, 0, 1, true, 1, 0);
  CMapObject* other = CreateMapObject(2, 7, 7, 1, 0, 16, 0, 1, true, 1, 0);
  Frames(1);
  StopMode = 1;
  Frames(1, {KeyLeft});
  EXPECT_EQ(leader->goalX, 4) << "mode 1 holds the leader's keys";
  StopMode = 2;
  Frames(1);
  EXPECT_TRUE(front->stopped);
  EXPECT_FALSE(other->stopped);
  StopMode = 3;
  // A goal one tile away gives the object a walk to abandon. Mode 3 pulls the goal back to tile 7.
  other->goalX = 8;
  Frames(1);
  EXPECT_TRUE(leader->stopped);
  EXPECT_TRUE(other->stopped);
  EXPECT_EQ(other->goalX, 7) << "frozen where it stands";
}

// A stop holds back a title that has not begun, at 0, but not one already running: from 4 it
// counts on to 6 under the same mode.
TEST_F(FieldSceneTest, MapTitleWaitsForAStop) {
  MapTitleTimer = 0;
  StopMode = 1;
  Frames(3);
  EXPECT_EQ(MapTitleTimer, 0);
  StopMode = 0;
  Frames(3);
  EXPECT_EQ(MapTitleTimer, 3);
  StopMode = 1;
  MapTitleTimer = 4;
  Frames(2);
  EXPECT_EQ(MapTitleTimer, 6);
}

// The top bit marks a skip in progress and the low bits count its frames: 1 + 31 frames give 0x20.
// The music stops on the first frame, and by the 32nd the walker stands on its goal, x = 8 * 32 =
// 256, without having walked there.
TEST_F(FieldSceneTest, SkippedSceneStopsMusicAndPutsObjectsOnTheirGoals) {
  CMapObject* walker = CreateMapObject(1, 2, 2, 1, 0, 16, 0, 1, true, 1, 0);
  walker->goalX = 8;
  EventSkipState = 0x80000000u;
  GameState.CurrentBGM = 5;
  StartWaiter();
  Frames(1);
  EXPECT_EQ(GameState.CurrentBGM, 0);
  Frames(31);
  EXPECT_EQ(EventSkipState, 0x80000020u);
  EXPECT_EQ(MapTitleTimer, 1000);
  EXPECT_EQ(GameState.Flag[99], 1) << "the key wait was cleared";
  EXPECT_DOUBLE_EQ(walker->x, 8 * 32);
}

TEST_F(FieldSceneTest, MenuKeyDuringASceneAsksToSkip) {
  EventSkipState = 1;
  Frames(1, {KeyMenu});
  ASSERT_EQ(OpenMenuCalls().size(), 2u) << "the field menu and the skip question";
  EXPECT_EQ(OpenMenuCalls()[1].type, MenuType::EventSkipMenu);
}

// Neither the first press nor the long hold ends the wait. The key has to be let go and pressed
// anew.
TEST_F(FieldSceneTest, KeyWaitsGoOnWithDecideOrCancel) {
  StartWaiter();
  Frames(1);
  Frames(21, {KeyCancel});
  EXPECT_EQ(GameState.Flag[99], 0) << "only on the press";
  Frames(1);
  Frames(2, {KeyCancel});  // counts 0, then 1
  EXPECT_EQ(GameState.Flag[99], 1);
}

// Half of 50 is 25. The weak member has 10 LP left, so damage stops at 29 of 30, and the strong
// one takes the full 25, which is also what the popup shows.
TEST_F(FieldSceneTest, TrapDamageHalvedWithForesightNeverBelowOneLP) {
  GiveSkill(286);
  auto& weak = GameState.Characters[GameState.PartySlots[0]];
  weak.MaxLP = 30;
  weak.Damage = 20;
  auto& strong = GameState.Characters[GameState.PartySlots[1]];
  strong.MaxLP = 500;
  strong.Damage = 0;
  // The trap is on x 5, next to the leader on x 4, so being knocked away from it means direction
  // 0, toward x - 1.
  CMapObject* trap = CreateMapObject(5, 5, 4, 1, 0, 16, 0, 1, false, 1, 0);
  TrapDamage(50, *trap);
  EXPECT_EQ(weak.Damage, 29);
  EXPECT_EQ(strong.Damage, 25);
  ASSERT_EQ(MapPopupList.size(), 1u);
  EXPECT_EQ(MapPopupList.front().Text, "LP -25");
  EXPECT_EQ(leader->knockTimer, 20) << "knocked back from the trap";
  EXPECT_EQ(leader->direction, 0);
}

// True is returned on the step from 1 to 0 alone. At 0 the countdown rests, so the restart is
// reported once and the value never goes negative.
TEST_F(FieldSceneTest, MusicRestartCountsDown) {
  BGMRestartCountdown = 2;
  EXPECT_FALSE(TickBGMRestart());
  EXPECT_TRUE(TickBGMRestart());
  EXPECT_FALSE(TickBGMRestart());
  EXPECT_EQ(BGMRestartCountdown, 0);
}

// Object 0 is the leader. With it gone the held keys have nobody to move, but the camera still
// makes its two steps of 1 toward 3.
TEST_F(FieldSceneTest, NoLeaderStillRunsTheRest) {
  DeleteMapObject(0);
  FieldMap.cameraTargetX = 3;
  Frames(2, {KeyDecide, KeyLeft});
  EXPECT_DOUBLE_EQ(FieldMap.cameraX, 2);
  DrawField();  // no device and no leader: nothing to draw, nothing breaks
}

}  // namespace
