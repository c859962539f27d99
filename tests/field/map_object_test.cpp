/*
 * Builds small maps, places objects through the fixture and checks how they move, fall, ride,
 * collide and draw. A test usually loads a map, creates a walker, sets goalX or goalY to ask for a
 * step, and then either calls Step for the whole field or Update on the one object when the
 * returned result matters. The map, the object table and the record of fired triggers are shared
 * state, so several loops delete their objects between cases, and tests that measure triggers call
 * ForgetFired just before the part they measure. World units are 32 to a tile and 16 to a level.
 */
#include <climits>
#include <cmath>
#include <vector>

#include "field_fixture.h"

namespace {

using MapObjectTest = FieldFixture;

// A cell value is sheet x 20 plus the place in the sheet: kFence + 2 is 262, column 2 of sheet 13,
// and kConveyor + 8 is row 2 of sheet 14, since a row holds 4 cells.
constexpr int kFloor = 20;        // sheet 1: ground and solid
constexpr int kWall = 1;          // the invisible wall
constexpr int kFence = 13 * 20;   // sheet 13: fence; + column
constexpr int kConveyor = 14 * 20;  // sheet 14: conveyor; + 4 x row
constexpr int kWater = 3 * 20;    // sheet 3: ground, solid, water

// Runs frames until the object stands idle on its goal, at most `limit`.
int RunToRest(FieldFixture& f, CMapObject& o, int limit = 200) {
  // The frame is run before the check, so n is the number of frames stepped and an object already
  // at rest still costs one. The result is -1 when the limit runs out.
  for (int n = 1; n <= limit; ++n) {
    f.Step();
    // The step counter may be below 0 while idle, hence <= 0. The test on vz keeps an object that
    // stands over its goal tile but is still falling or climbing from counting as at rest.
    if (o.steps <= 0 && o.IsAtGoal() && o.vz == 0) return n;
  }
  return -1;
}

// One change to the flat map and one walk from tile (2, 2) at level 1. The build functions capture
// nothing, which is what lets a lambda convert to the plain function pointer held here.
struct MoveCase {
  const char* name;
  void (*build)(datagen::MapBuilder&);
  int gravity;
  // Added to the starting tile 2, not to a current position: -2 asks for tile 0 and 8 for tile 10,
  // walks of more than one step.
  int goal_dx, goal_dy;
  // Covers the first step alone. The two map edge cases expect 0 here although the walk is stopped
  // later on, because their first step is a good one.
  int first_result;         // result of the frame that tries the step
  int end_x, end_y, end_z;  // world z where it ends
};

// Pairs of cases bracket the limits. A walker at level 1 is refused by ground at level 3 but not
// at level 4, so it needs levels 1 to 3 free. The fence cases show which side is closed: column 2
// blocks leaving its tile toward x + 1 and entering it from there, yet lets a walker in from the
// other side.
TEST_F(MapObjectTest, MovementTable) {
  // The end heights are the tops of the filled cells: floor at level 0 gives 16, one more cell
  // gives 32, a column through level 2 gives 48. In the water run case the goal is tile 3, but the
  // walker ends on tile 4, past the water.
  const MoveCase cases[] = {
      {"plain step", [](datagen::MapBuilder&) {}, 1, 1, 0, 0, 3, 2, 16},
      {"climbs one level", [](datagen::MapBuilder& m) { m.At(3, 2, 1) = kFloor; }, 1, 1, 0, 0,
       3, 2, 32},
      {"two levels refused", [](datagen::MapBuilder& m) { m.Column(3, 2, 1, 2, kFloor); }, 1, 1,
       0, kMoveRefusedByMap, 2, 2, 16},
      {"two levels with high steps", [](datagen::MapBuilder& m) { m.Column(3, 2, 1, 2, kFloor); },
       1 | kGravityHighStep, 1, 0, 0, 3, 2, 48},
      {"mode 2 climbs nothing", [](datagen::MapBuilder& m) { m.At(3, 2, 1) = kFloor; }, 2, 1, 0,
       kMoveRefusedByMap, 2, 2, 16},
      {"invisible wall", [](datagen::MapBuilder& m) { m.At(3, 2, 1) = kWall; }, 1, 1, 0,
       kMoveRefusedByMap, 2, 2, 16},
      {"low ceiling", [](datagen::MapBuilder& m) { m.At(3, 2, 3) = kFloor; }, 1, 1, 0,
       kMoveRefusedByMap, 2, 2, 16},
      {"ceiling three free levels up", [](datagen::MapBuilder& m) { m.At(3, 2, 4) = kFloor; }, 1,
       1, 0, 0, 3, 2, 16},
      {"water refuses a walker", [](datagen::MapBuilder& m) { m.At(3, 2, 0) = kWater; }, 1, 1, 0,
       kMoveRefusedByMap, 2, 2, 16},
      {"water with the water flag", [](datagen::MapBuilder& m) { m.At(3, 2, 0) = kWater; },
       1 | kGravityWater, 1, 0, 0, 3, 2, 16},
      {"water run goes on a tile", [](datagen::MapBuilder& m) { m.At(3, 2, 0) = kWater; },
       1 | kGravityWater | kGravityWaterRun, 1, 0, 0, 4, 2, 16},
      {"fence column 2 here refuses x + 1", [](datagen::MapBuilder& m) { m.At(2, 2, 1) = kFence + 2; },
       1, 1, 0, kMoveRefusedByMap, 2, 2, 16},
      {"fence column 2 here lets y + 1 pass", [](datagen::MapBuilder& m) { m.At(2, 2, 1) = kFence + 2; },
       1, 0, 1, 0, 2, 3, 16},
      {"fence column 3 here refuses y + 1", [](datagen::MapBuilder& m) { m.At(2, 2, 1) = kFence + 3; },
       1, 0, 1, kMoveRefusedByMap, 2, 2, 16},
      {"fence column 2 ahead lets x + 1 in", [](datagen::MapBuilder& m) { m.At(3, 2, 1) = kFence + 2; },
       1, 1, 0, 0, 3, 2, 16},
      {"fence column 2 ahead refuses x - 1", [](datagen::MapBuilder& m) { m.At(1, 2, 1) = kFence + 2; },
       1, -1, 0, kMoveRefusedByMap, 2, 2, 16},
      {"map edge x - 1", [](datagen::MapBuilder&) {}, 1, -2, 0, 0, 1, 2, 16},
      {"map edge y + 1", [](datagen::MapBuilder&) {}, 1, 0, 8, 0, 2, 9, 16},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh map for each case, since build writes into it and a wall left over would change the
    // next result.
    datagen::MapBuilder map = FlatMap();
    c.build(map);
    Load(map);
    CMapObject* o = Walker(1, 2, 2, 1, c.gravity);
    o->goalX = 2 + c.goal_dx;
    o->goalY = 2 + c.goal_dy;
    // Called directly because the result of this one frame is compared; the frames after it go
    // through Step.
    const int first = o->Update(FieldMap.sizeX, FieldMap.sizeY, FieldMap, MapObjectTable);
    EXPECT_EQ(first, c.first_result);
    // A refused step puts the goal back to the walker's own tile, so this ends early instead of
    // using up the limit. Where the walker came to rest is judged by the position checks below.
    RunToRest(*this, *o, 400);
    EXPECT_EQ(o->GetTileX(), c.end_x);
    EXPECT_EQ(o->GetTileY(), c.end_y);
    EXPECT_DOUBLE_EQ(o->z, c.end_z);
    // The next case creates its walker in entry 1 again, so the old one is removed first.
    DeleteMapObjects(0);
  }
}

// The fence stands on the x + 1 side of tile 3 and the walker comes from tile 4, so it is stopped
// by a fence in the tile ahead, not in its own. The goal must fall back to 4, or the object would
// go on asking for the same step.
TEST_F(MapObjectTest, FenceAheadRefusesTheStepIntoIt) {
  datagen::MapBuilder map = FlatMap();
  map.At(3, 2, 1) = kFence + 2;
  Load(map);
  CMapObject* o = Walker(1, 4, 2, 1);
  o->goalX = 3;
  EXPECT_EQ(o->Update(10, 10, FieldMap, MapObjectTable), kMoveRefusedByMap);
  EXPECT_EQ(o->goalX, 4);
}

// Leaving the map has its own result, distinct from a refusal by a cell, and it too puts the goal
// back to the current tile.
TEST_F(MapObjectTest, MapEdgeRefusesAndResetsTheGoal) {
  Load(FlatMap());
  // On this map of 10 x 10 tiles both 0 and 10 count as outside for a walker, which leaves 1 to 9
  // as the tiles it can stand on.
  for (auto [x, goal] : {std::pair{1, 0}, std::pair{9, 10}}) {
    CMapObject* o = Walker(1, x, 2, 1);
    o->goalX = goal;
    EXPECT_EQ(o->Update(10, 10, FieldMap, MapObjectTable), kMoveLeftMap) << x;
    EXPECT_EQ(o->goalX, x);
  }
}

// One frame only sets the step up: the upward speed, the full count of 16 frames and direction 2
// (x + 1) are in place before the object has covered any ground.
TEST_F(MapObjectTest, ClimbSpeedAndLanding) {
  datagen::MapBuilder map = FlatMap();
  map.At(3, 2, 1) = kFloor;
  Load(map);
  CMapObject* o = Walker(1, 2, 2, 1);
  o->goalX = 3;
  Step();
  EXPECT_DOUBLE_EQ(o->vz, 4.5);
  EXPECT_EQ(o->steps, 16);
  EXPECT_EQ(o->direction, 2);
}

// Starts at level 12, which is z 192, to leave room for the fall to reach its limit of 8 units a
// frame before the floor at 16. The object's step speed also decides how fast it gains falling
// speed: 0.5 a frame at 32, 0.625 at 16.
TEST_F(MapObjectTest, FallingSpeedByModeAndSpeed) {
  struct Case {
    int speed;
    double per_frame;
  };
  for (Case c : {Case{32, 0.5}, Case{16, 0.625}}) {
    Load(FlatMap());
    CMapObject* o = Walker(1, 2, 2, 12, 2, c.speed);
    std::vector<double> speeds;
    for (int f = 0; f < 80 && o->z > 16; ++f) {
      Step();
      speeds.push_back(o->vz);
    }
    // Must stop the test here: with fewer than two entries, size() - 2 below would wrap round to a
    // huge index.
    ASSERT_GE(speeds.size(), 5u);
    // Checks the steady gain only. It stops short of the limit of -8, and i + 1 leaves out the
    // landing frame, whose speed is already 0. At speed 32 the last entry checked is frame 13 with
    // -7.
    for (size_t i = 0; i + 1 < speeds.size() && speeds[i] > -8 + c.per_frame; ++i) {
      EXPECT_NEAR(speeds[i], -c.per_frame * (i + 1), 1e-9) << c.speed << " frame " << i;
    }
    EXPECT_DOUBLE_EQ(o->z, 16) << "lands on top of the floor";
    EXPECT_DOUBLE_EQ(o->vz, 0);
    // The last entry belongs to the landing, so the one before it is the final speed in the air.
    EXPECT_GE(speeds[speeds.size() - 2], -8.0);
    DeleteMapObjects(0);
  }
}

// Runs the same walk off a block twice, without and with the glide flag. Both runs spend frames on
// the block and in the step itself, so the difference of the two counts leaves just the hang.
TEST_F(MapObjectTest, GliderHangsTwelveFramesOffALedge) {
  int frames_up[2] = {};
  for (bool glide : {false, true}) {
    datagen::MapBuilder map = FlatMap();
    map.At(2, 2, 1) = kFloor;
    Load(map);
    CMapObject* o = Walker(1, 2, 2, 2, glide ? 1 | kGravityGlide : 1, 32);
    Step();
    o->goalX = 3;
    for (int f = 0; f < 80; ++f) {
      Step();
      // 32 is the top of the block at level 1. The comparison adds 0 or 1, and glide serves as the
      // index, 0 for the plain run.
      frames_up[glide] += o->z == 32;
    }
    EXPECT_DOUBLE_EQ(o->z, 16) << glide << ": down on the floor in the end";
    EXPECT_EQ(o->GetTileX(), 3);
    DeleteMapObjects(0);
  }
  EXPECT_EQ(frames_up[1] - frames_up[0], 12) << "hangs for 12 frames after leaving the ground";
}

// Mode 0 lets the object float upward from z 16. The cell at level 3 fills heights 48 to 64, and
// on meeting it the object is put on top at 64 rather than held below.
TEST_F(MapObjectTest, DriftingObjectRisesIntoGround) {
  datagen::MapBuilder map = FlatMap();
  map.At(2, 2, 3) = kFloor;
  Load(map);
  CMapObject* o = Walker(1, 2, 2, 1, 0);
  double last = o->z;
  bool on_top = false;
  for (int f = 0; f < 40 && !on_top; ++f) {
    Step();
    on_top = o->z == 64;
    // The frame that puts it on top may jump further than the drift speed, so that frame is left
    // out of the limit of 3.2.
    if (!on_top) { EXPECT_LE(o->z - last, 3.2 + 1e-9); }
    last = o->z;
  }
  EXPECT_TRUE(on_top) << "put on the top of the ground cell it rose into";
  EXPECT_DOUBLE_EQ(o->vz, 0);
}

// Cells 3 to 5 carry toward x + 1, so tile 6 is the first plain floor and the place where the ride
// has to end.
TEST_F(MapObjectTest, ConveyorCarriesUntilItsEnd) {
  datagen::MapBuilder map = FlatMap();
  for (int x = 3; x <= 5; ++x) map.At(x, 2, 0) = kConveyor + 8;  // row 2: toward x + 1
  Load(map);
  CMapObject* o = Walker(1, 3, 2, 1);
  RunToRest(*this, *o, 30);
  int frames = 0;
  // Tile and goal alone could match while the object is still being carried; carried must be back
  // at 0 as well. The cap of 200 keeps a ride that never ends from hanging the test.
  while (!(o->GetTileX() == 6 && o->IsAtGoal() && o->carried == 0) && frames < 200) {
    Step();
    ++frames;
  }
  EXPECT_EQ(o->GetTileX(), 6);
  EXPECT_EQ(o->GetTileY(), 2);
  EXPECT_EQ(o->carried, 0);
  // Forty frames are more than two steps of 16, long enough for a leftover push to show.
  Step(40);
  EXPECT_EQ(o->GetTileX(), 6) << "off the conveyor it stays";
}

// The total is 1 frame to start plus 3 x 16 to move, which makes 49. The steps follow on without
// an idle frame between them, so the triggers are exactly 16 frames apart.
TEST_F(MapObjectTest, WalksThreeStepsWithWalkTriggers) {
  Load(FlatMap());
  CMapObject* o = Walker(1, 2, 2, 1);
  Step();  // settles on the floor
  o->goalX = 5;
  ForgetFired();
  int frames = 0;
  std::vector<int> walk_frames;
  while (frames < 100) {
    Step();
    ++frames;
    // Compares the number fired so far with the number noted, so a frame is noted when the count
    // has grown.
    if (Fired(TriggerWalk) > static_cast<int>(walk_frames.size())) walk_frames.push_back(frames);
    if (o->GetTileX() == 5 && o->steps <= 0) break;
  }
  // Each step starts at the end of a frame and moves over the next 16.
  EXPECT_EQ(frames, 49);
  EXPECT_EQ(walk_frames, (std::vector<int>{16, 32, 48})) << "two frames before each step's end";
  Step();
  EXPECT_EQ(o->pose, 0);
  EXPECT_DOUBLE_EQ(o->x, 160);
}

// The poses of one step of 16 frames: the foot of the tile it enters (3 on
// a tile of odd x + y) while 8 or more frames are left, then the pose
// between steps (2) once fewer than (16 + 1) / 2 are, then standing.
TEST_F(MapObjectTest, AStepShowsAFootThenThePoseBetweenSteps) {
  Load(FlatMap());
  CMapObject* o = Walker(1, 2, 2, 1);
  Step();  // settles on the floor
  o->goalX = 3;
  Step();  // the step starts at the end of this frame
  std::vector<int> poses;
  for (int f = 0; f < 16; ++f) {
    Step();
    poses.push_back(o->pose);
  }
  // Counts of 16 down to 8 frames left give nine feet, and 7 down to 1 give seven poses between
  // steps. The tile entered is (3, 2), whose sum 5 is odd, hence foot 3.
  std::vector<int> expected(9, 3);
  expected.insert(expected.end(), 7, 2);
  EXPECT_EQ(poses, expected);
  Step();
  EXPECT_EQ(o->pose, 0);
}

// The result of a collision is the other object's number plus 1, which keeps object 0 apart from
// the 0 of a free step.
TEST_F(MapObjectTest, CollidingObjectRefusesTheStepAndRaisesHit) {
  Load(FlatMap());
  CMapObject* mover = Walker(7, 2, 2, 1);
  CMapObject* other = Walker(3, 4, 2, 1);
  Step();
  other->goalX = 3;  // heading to the tile the mover wants
  Step();
  // Clears the record after both objects have settled and the other one is on its way, so a hit
  // found below comes from the mover's own attempt.
  ForgetFired();
  mover->goalX = 3;
  EXPECT_EQ(mover->Update(10, 10, FieldMap, MapObjectTable), 3 + 1);
  EXPECT_EQ(mover->goalX, 2);
  bool hit = false;
  for (const auto& f : FiredTriggers()) {
    if (f == std::vector<int>{TriggerHit, 3, 7}) hit = true;
  }
  EXPECT_TRUE(hit) << "smaller number first";
}

// Only the faller is updated. With no floor in the map, the other object is the only thing that
// can stop it, and the loop ends on the first result that is not 0.
TEST_F(MapObjectTest, FallingObjectLandsOnAnotherObject) {
  Load(datagen::MapBuilder(10, 10));  // no floor at all
  CMapObject* base = Walker(4, 3, 3, 2, 3);  // mode 3 hangs where it is
  CMapObject* faller = Walker(6, 3, 3, 4, 2);
  int result = 0;
  for (int f = 0; f < 30 && result == 0; ++f) {
    result = faller->Update(10, 10, FieldMap, MapObjectTable);
  }
  EXPECT_EQ(result, 4 + 1) << "stood on object 4";
  EXPECT_GT(faller->z, base->z);
  EXPECT_DOUBLE_EQ(faller->vz, 0);
}

TEST_F(MapObjectTest, NonCollidingObjectRaisesHitButNeverBlocks) {
  Load(FlatMap());
  CMapObject* mover = Walker(1, 2, 2, 1);
  // The last argument turns collision off; the mover may share this tile but must still raise the
  // hit trigger.
  Walker(2, 3, 2, 1, 1, 16, false);
  Step();
  ForgetFired();
  mover->goalX = 3;
  // One frame to start and 16 to move fit in 20.
  Step(20);
  EXPECT_EQ(mover->GetTileX(), 3);
  EXPECT_GT(Fired(TriggerHit), 0);
}

// Examine succeeds only if the talk trigger started an event with an id above 0, so event 0 gives
// the same answer as no event.
TEST_F(MapObjectTest, ExamineNeedsAStartedEventAboveZero) {
  Load(FlatMap());
  CMapObject* leader = Walker(0, 2, 2, 1);
  CMapObject* person = Walker(1, 3, 2, 1);
  Step();
  for (auto [started, want] : {std::pair{-1, false}, std::pair{0, false}, std::pair{4, true}}) {
    // The started event's id: none, the first event (0) or a later one.
    ListenToTriggers(started >= 0, false);
    // For -1 and 0 the counter is the same; what differs is whether the listener reports a started
    // event.
    EventIdCounter = started < 0 ? 0 : started;
    EXPECT_EQ(person->Examine(*leader), want) << started;
  }
  // Keeps the one setup that succeeded and changes just the direction, so the refusal can only
  // come from facing away.
  leader->direction = 0;
  ListenToTriggers(true, false);
  EventIdCounter = 4;
  EXPECT_FALSE(person->Examine(*leader)) << "facing away";
}

// A turn asked for in mid-step is held in pendingDirection, where -1 means none, and the direction
// of the running step stays as it is until that step is over.
TEST_F(MapObjectTest, TurnDuringAStepWaitsForTheIdleFrame) {
  Load(FlatMap());
  CMapObject* o = Walker(1, 2, 2, 1);
  Step();
  o->goalX = 3;
  Step();
  o->SetDirection(3);
  EXPECT_EQ(o->direction, 2);
  EXPECT_EQ(o->pendingDirection, 3);
  Step(16);
  EXPECT_EQ(o->direction, 3);
  EXPECT_EQ(o->pendingDirection, -1);
}

// The trigger repeats for as long as the object is below the map. At least 4 in 5 frames leaves
// the first frame open.
TEST_F(MapObjectTest, FallBelowTheMapRaisesFallEveryFrame) {
  Load(datagen::MapBuilder(10, 10));  // no floor
  Walker(1, 2, 2, 0, 2);
  Step(5);
  EXPECT_GE(Fired(TriggerFall), 4);
}

// The sort key packs diagonal, level, draw order and offset from high to low, with the draw order
// 5 stored as 6. The shadow key uses the same scale, 1024 x 64 = 65536, and the level of the cell
// it falls on plus 1. On this floor that makes it smaller than the object's key by 6 x 64 = 384.
TEST_F(MapObjectTest, DrawKeys) {
  Load(FlatMap());
  CMapObject* o = CreateMapObject(1, 3, 2, 1, 0, 16, 0, 1, true, 1, 5);
  // diagonal (96 + 64 + 31) / 32 = 5, level 1, draw order 5.
  EXPECT_EQ(o->GetSortKey(), static_cast<uint32_t>(((5 * 256 + 1) * 1024 + 6) * 64));
  EXPECT_EQ(o->GetShadowSortKey(FieldMap), static_cast<uint32_t>((5 * 256 + 0 + 1) * 65536))
      << "the shadow falls through the empty cell to the floor";
  // (101 + 64 + 31) / 32 is 6, so 5 units into the step the diagonal has already moved on by one.
  o->x += 5;
  EXPECT_EQ(o->GetSortKey(), static_cast<uint32_t>(((6 * 256 + 1) * 1024 + 6) * 64 - 5))
      << "rounded up to the tile it enters, minus its offset";
  FieldMap.At(3, 2, 3) = kFloor;
  // Also puts x back on the grid, which returns the diagonal to 5. The shadow now meets the new
  // cell at level 3 instead of the floor.
  o->SetTilePos(3, 2, 4);
  EXPECT_EQ(o->GetShadowSortKey(FieldMap), static_cast<uint32_t>((5 * 256 + 3 + 1) * 65536));
}

TEST_F(MapObjectTest, ScreenPositionAndSpriteCell) {
  CMapObject* o = CreateMapObject(1, 10, 10, 2, 1, 16, 0, 1, true, 1, 0x400 | (3 << 13));
  int sx, sy, column, row, flip;
  o->pose = 5;
  o->GetSpriteCell(sx, sy, column, row, flip);
  // Drawn half a tile toward direction 2: X = 336, Y = 320.
  EXPECT_EQ(sx, 32);
  // Half the sum of 336 and 320 is 328; height 32 for level 2 and a fixed 16 come off before
  // doubling, giving 560. The horizontal value is the difference, 16, doubled.
  EXPECT_EQ(sy, (328 - 32 - 16) * 2);
  EXPECT_EQ(column, 3);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(flip, 0) << "direction 1 mirrors, flag 0x400 swaps it back";
}

// An object an event file moved far off the map: its tile and screen
// position are held at the int range (tile = held position / 32), wherever
// it went.
TEST_F(MapObjectTest, FarPositionsAreHeldAtTheIntRange) {
  struct Case {
    double x, y;
    int tile_x, tile_y, sx, sy;
  };
  // Each coordinate is held first and the results again after the sums. With x and y at opposite
  // ends the sum is -1, half of it is 0, and the fixed 16 leaves -32, while the difference runs
  // past the range and is held.
  const Case cases[] = {
      {1e10, 1e10, INT_MAX / 32, INT_MAX / 32, 0, INT_MAX},
      {-1e10, -1e10, INT_MIN / 32, INT_MIN / 32, 0, INT_MIN},
      {1e10, -1e10, INT_MAX / 32, INT_MIN / 32, INT_MAX, -32},
      {-1e10, 1e10, INT_MIN / 32, INT_MAX / 32, INT_MIN, -32},
      {-5e10, 64, INT_MIN / 32, 2, INT_MIN, (INT_MIN / 2 + 32 - 16) * 2},
      {3e9, 3e9, INT_MAX / 32, INT_MAX / 32, 0, INT_MAX},  // just past the range
      {-3e9, -3e9, INT_MIN / 32, INT_MIN / 32, 0, INT_MIN},
      {std::nan(""), 64, 0, 2, -128, 32},  // no position at all counts as 0
  };
  CMapObject* o = CreateMapObject(1, 3, 2, 0, 0, 16, 0, 1, true, 1, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    o->x = c.x;
    o->y = c.y;
    o->z = 0;
    o->steps = 0;
    EXPECT_EQ(o->GetTileX(), c.tile_x);
    EXPECT_EQ(o->GetTileY(), c.tile_y);
    int sx = 0, sy = 0;
    o->GetScreenPos(sx, sy);
    EXPECT_EQ(sx, c.sx);
    EXPECT_EQ(sy, c.sy);
  }
}

// Numbers run from 0 to 99 and anything else gives null. Deleting reports whether there was an
// object, so the same call fails before the creation and succeeds after it.
TEST_F(MapObjectTest, TableFactoriesKeepNumbersInRange) {
  EXPECT_EQ(CreateMapObject(100, 1, 1, 1, 0, 16, 0, 1, true, 1, 0), nullptr);
  EXPECT_EQ(CreateMapObject(-1, 1, 1, 1, 0, 16, 0, 1, true, 1, 0), nullptr);
  EXPECT_FALSE(DeleteMapObject(5));
  EXPECT_NE(CreateMapObject(5, 1, 1, 1, -1, 16, 0, 1, true, 1, 0), nullptr);
  EXPECT_EQ(MapObjectTable[5]->direction, 3) << "a negative direction wraps";
  EXPECT_TRUE(DeleteMapObject(5));
  EXPECT_EQ(MapObjectTable[5], nullptr);
}

// Speed is the number of frames in a step and so a divisor. The point is that ten frames run
// through; the x position is left open.
TEST_F(MapObjectTest, ZeroSpeedNeverDividesByZero) {
  Load(FlatMap());
  CMapObject* o = Walker(1, 2, 2, 1, 1, 0);
  o->goalX = 3;
  Step(10);
  EXPECT_EQ(o->GetTileY(), 2);
}

}  // namespace
