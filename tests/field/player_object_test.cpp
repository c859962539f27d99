/*
 * Tests what the leader adds to a plain object: dashing, being knocked back, riding a conveyor
 * into a wall, blinking after a hit, action poses and abilities that change how it moves. Speed is
 * the number of frames a step takes, so a dash lowers it, and the frames left in a running step
 * have to be rescaled along with it. Timed sequences run through Step, some with SetDash(false)
 * after each frame, so that they must hold up against that call.
 */
#include <vector>

#include "field/player_object.h"
#include "field_fixture.h"
#include "game/game_state.h"

namespace {

// A new game and the flat map for each test; GiveSkill relies on the party slots that NewGame
// fills.
struct PlayerObjectTest : FieldFixture {
  void SetUp() override {
    FieldFixture::SetUp();
    NewGame(GameState);
    Load(FlatMap());
  }
  static void GiveSkill(int skill) { GameState.Characters[GameState.PartySlots[1]].AddAbility(skill); }
};

// A dash takes 11/16 of the base speed, so 16 becomes 11 and 32 becomes 22. The steps left shrink
// alike and are cut to whole frames: 9 x 11 / 16 is 6.19, so 6. With the super dash, 4 x 6 / 16
// would be 1.5, but at least two frames are kept.
TEST_F(PlayerObjectTest, DashSpeedsAndStepRescaling) {
  struct Case {
    const char* name;
    int skill;  // 0 none
    int base;
    int steps_before;
    int speed, steps;  // after SetDash (true)
    bool dashing;
  } cases[] = {
      {"dash in mid-step", 0, 16, 9, 11, 6, true},
      {"two frames left become four, then two", 0, 16, 2, 11, 2, true},
      {"three frames left too", 0, 16, 3, 11, 2, true},
      {"idle", 0, 16, 0, 11, 0, true},
      {"slowed by a trap", 0, 32, 0, 22, 0, true},
      {"super dash", 277, 16, 0, 6, 0, true},
      {"super dash keeps two frames", 277, 16, 4, 6, 2, true},
      {"no dashing", 293, 16, 9, 16, 9, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NewGame(GameState);
    if (c.skill) GiveSkill(c.skill);
    CPlayerObject* p = CreatePlayerObject(3, 3, 1, 2);
    p->SetBaseSpeed(c.base);
    // Set after the base speed, so that SetDash meets exactly the count given in the case.
    p->steps = c.steps_before;
    p->SetDash(true);
    EXPECT_EQ(p->speed, c.speed);
    EXPECT_EQ(p->steps, c.steps);
    EXPECT_EQ(p->dashing, c.dashing);
  }
}

// Releasing a dash scales the other way: 6 x 16 / 11 is 8.7, cut to 8. Changing the base speed
// during a dash adjusts the dash speed too, and 0 is refused because it would leave a step without
// frames.
TEST_F(PlayerObjectTest, DashReleaseAndBaseSpeedKeepProportion) {
  CPlayerObject* p = CreatePlayerObject(3, 3, 1, 2);
  p->SetDash(true);
  p->steps = 6;
  p->SetDash(false);
  EXPECT_EQ(p->speed, 16);
  EXPECT_EQ(p->steps, 8);
  p->steps = -5;
  p->SetDash(false);
  EXPECT_EQ(p->steps, 0) << "a negative idle counter is reset";

  p->SetDash(true);
  p->SetBaseSpeed(2 * p->GetBaseSpeed());
  EXPECT_EQ(p->GetBaseSpeed(), 32);
  EXPECT_EQ(p->speed, 22) << "a running dash keeps its proportion";
  p->SetBaseSpeed(0);
  EXPECT_EQ(p->GetBaseSpeed(), 32) << "a base speed of 0 is refused";
}

// The leader is thrown away from the source, so the offset in each case is the direction of
// flight. On an exact diagonal one of the two axes has to win: (1, 1) gives 3 and (1, -1) gives 2.
TEST_F(PlayerObjectTest, KnockBackDirections) {
  struct Case {
    int dx, dy, direction;
  } cases[] = {
      {-1, 0, 0}, {0, -1, 1}, {1, 0, 2}, {0, 1, 3},
      {1, 1, 3},  {-1, 1, 0}, {1, -1, 2}, {-1, -1, 1},
  };
  CPlayerObject* p = CreatePlayerObject(4, 4, 1, 2);
  CMapObject* source = CreateMapObject(1, 4, 4, 1, 0, 16, 0, 1, true, 1, 0);
  for (const auto& c : cases) {
    // Puts the leader back on its tile, so an earlier knock can't shift the offsets.
    p->SetTilePos(4, 4, 1);
    source->x = p->x - c.dx;
    source->y = p->y - c.dy;
    p->KnockBack(source);
    EXPECT_EQ(p->direction, c.direction) << c.dx << "," << c.dy;
  }
  p->SetTilePos(4, 4, 1);
  p->direction = 1;
  p->KnockBack(nullptr);
  // Opposite of the direction it faced: 1 + 2 = 3.
  EXPECT_EQ(p->direction, 3) << "with no source, straight backwards";
}

// The source is on tile 5, so the leader slides from 4 to 3. Its direction is 0 during the slide
// although it is drawn facing the source, and it turns to 2 when the slide is over.
TEST_F(PlayerObjectTest, KnockBackSlidesOneTileAndTurnsRound) {
  CPlayerObject* p = CreatePlayerObject(4, 4, 1, 2);
  CMapObject* source = CreateMapObject(1, 5, 4, 1, 0, 16, 0, 1, false, 1, 0);
  Step();
  p->KnockBack(source);
  int sx, sy, column, row, flip;
  p->GetSpriteCell(sx, sy, column, row, flip);
  EXPECT_EQ(p->direction, 0);
  EXPECT_EQ(column & 1, 0) << "drawn facing the source";
  for (int f = 0; f < 20; ++f) {
    Step();
    // The slide must not be cut short by this call, and the normal speed of 16 has to be back at
    // the end.
    p->SetDash(false);
  }
  EXPECT_EQ(p->knockTimer, 0);
  EXPECT_EQ(p->GetTileX(), 3);
  EXPECT_EQ(p->GetTileY(), 4);
  EXPECT_EQ(p->direction, 2) << "faces the source again";
  // More than one further step would take, so a goal left over from the knock would show.
  Step(20);
  EXPECT_EQ(p->GetTileX(), 3) << "one tile only";
  EXPECT_FALSE(p->dashing);
  EXPECT_EQ(p->speed, 16);
}

// The belt runs from tile 3 to 4 and ends at a wall on 5. Once the ride is blocked, carried
// becomes 2, and the leader is then brought back to the tile where the ride began, kept in savedX.
TEST_F(PlayerObjectTest, ConveyorIntoAWallKnocksBackAndPutsBack) {
  datagen::MapBuilder map = FlatMap();
  map.At(3, 2, 0) = 14 * 20 + 8;  // row 2: toward x + 1
  map.At(4, 2, 0) = 14 * 20 + 8;
  map.At(5, 2, 1) = 1;            // invisible wall at the conveyor's end
  Load(map);
  CPlayerObject* p = CreatePlayerObject(3, 2, 1, 2);
  int frames = 0;
  while (p->carried != 2 && frames < 200) {
    Step();
    p->SetDash(false);
    ++frames;
  }
  // The loop above may also end at its limit, and the frame counts below make sense only from this
  // state on.
  ASSERT_EQ(p->carried, 2);
  EXPECT_EQ(p->savedX, 3);
  std::vector<int> hidden;
  // Putting back takes 19 frames: carried stays at 3 or more for the first 18 and is 0 after the
  // last.
  for (int f = 1; f <= 19; ++f) {
    Step();
    p->SetDash(false);
    if (p->carried % 3 == 2) hidden.push_back(f);
    if (f < 19) { EXPECT_GE(p->carried, 3) << f; }
  }
  EXPECT_FALSE(hidden.empty()) << "blinks while being put back";
  EXPECT_EQ(p->carried, 0);
  // Tile 3 is x 96 and tile 2 is y 64, exactly on the grid.
  EXPECT_DOUBLE_EQ(p->x, 96);
  EXPECT_DOUBLE_EQ(p->y, 64);
}

// The countdown is returned as a negative number from -32 to -1. The one exception is the frame at
// 24, where the value given to StartHitBlink comes back instead. A second start is refused while
// the first is running.
TEST_F(PlayerObjectTest, HitBlinkSequence) {
  CPlayerObject* p = CreatePlayerObject(3, 3, 1, 2);
  Step();
  ASSERT_TRUE(p->StartHitBlink(2));
  EXPECT_FALSE(p->StartHitBlink(1));
  std::vector<int> seen;
  // The value is read before each step, so the list has 8 + 1 + 23 entries for the countdown and
  // two zeros after it, 34 in all.
  for (int f = 0; f < 34; ++f) {
    seen.push_back(p->GetHitBlink());
    Step();
  }
  std::vector<int> want;
  for (int t = 32; t > 24; --t) want.push_back(-t);
  want.push_back(2);
  for (int t = 23; t >= 1; --t) want.push_back(-t);
  want.push_back(0);
  want.push_back(0);
  EXPECT_EQ(seen, want);
}

// The pose is worked out when the sprite cell is asked for, so GetSpriteCell must run before pose
// is read. At timer 24 pose 6 gives way to 7, and the row moves from 2 to 3.
TEST_F(PlayerObjectTest, ActionPoses) {
  CPlayerObject* p = CreatePlayerObject(3, 3, 1, 3);
  p->StartHitBlink(1);
  int sx, sy, column, row, flip;
  p->GetSpriteCell(sx, sy, column, row, flip);
  EXPECT_EQ(p->pose, 6);
  EXPECT_EQ(column, 2);
  EXPECT_EQ(row, 2);
  p->actionTimer = 24;
  p->GetSpriteCell(sx, sy, column, row, flip);
  EXPECT_EQ(p->pose, 7);
  EXPECT_EQ(row, 3);
}

// The abilities reach gravity during a frame, as flags added to walking mode 1, hence the Step
// before the check.
TEST_F(PlayerObjectTest, AbilitiesSetGravityFlags) {
  GiveSkill(276);
  GiveSkill(341);
  CPlayerObject* p = CreatePlayerObject(3, 3, 1, 3);
  Step();
  EXPECT_EQ(p->gravity, 1 | kGravityHighStep | kGravityWater | kGravityWaterRun);
  EXPECT_EQ(p->GetKind(), 1);
  EXPECT_EQ(FieldLeader(), p);
  // Takes over entry 0, so p must not be used after this line. FieldLeader looks at the kind of
  // object there, not just at whether the entry is filled.
  CreateMapObject(0, 3, 3, 1, 0, 16, 0, 1, true, 1, 0);
  EXPECT_EQ(FieldLeader(), nullptr) << "a plain object in entry 0 is no leader";
}

}  // namespace
