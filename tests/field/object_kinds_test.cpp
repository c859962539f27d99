/*
 * Tests the special kinds of field object: trees, animated pictures, large objects, boxes, save
 * points, blocks, traps, stones and lifts. Most cases call Touch, Examine or Update on one object
 * directly, so nothing else moves in the meantime; the long lift trip steps the whole field
 * because the order of updates matters there. A Touch result of 0 means no contact. Skills, menus
 * and objects are global state, so loops that change them start each case with a new game and an
 * emptied table.
 */
#include <cstdlib>
#include <vector>

#include "field/mechanism_objects.h"
#include "field/object_kinds_service.h"
#include "field/player_object.h"
#include "field/scenery_objects.h"
#include "field/enemy_object.h"
#include "field_fixture.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/party_helpers.h"
#include "ui/menu_service.h"
#include "support/menu_recorder.h"

namespace {

// Gives each test a new game, the flat map and no open menus. NewGame has to come before
// GiveSkill, which looks up a character through the party slots.
struct ObjectKindsTest : FieldFixture {
  void SetUp() override {
    FieldFixture::SetUp();
    NewGame(GameState);
    Load(FlatMap());
    ResetMenusForTest();
  }
  // Menus are global and outlast the fixture, so a menu opened by an Examine is cleared here
  // before the base class tears down the field.
  void TearDown() override {
    ResetMenusForTest();
    FieldFixture::TearDown();
  }
  // The skill goes to the character in party slot 1. It stays until the next NewGame, which is why
  // loops over skills call that first.
  static void GiveSkill(int skill) { GameState.Characters[GameState.PartySlots[1]].AddAbility(skill); }
  // A leader floating at level 0 of tile (x, y), facing dir.
  static CPlayerObject* Leader(int x, int y, int dir) {
    CPlayerObject* p = CreatePlayerObject(x, y, 0, dir);
    // Mode 3 holds an object at its height, so a test can set z by hand and it stays there.
    p->gravity = 3;
    return p;
  }
  // Advances one object and leaves the rest still. The pointer must stay valid for all the frames
  // asked for; a stone disappears during its own update, so the stone tests ask for one frame at a
  // time and look it up again.
  static void UpdateOne(CMapObject* o, int frames = 1) {
    for (int f = 0; f < frames; ++f) o->Update(FieldMap.sizeX, FieldMap.sizeY, FieldMap, MapObjectTable);
  }
};

// The number is checked on both sides of the range, -1 and 100, for each factory, and a refusal is
// a null pointer.
TEST_F(ObjectKindsTest, FactoriesRefuseObjectNumbersOutside0To99) {
  for (int n : {-1, 100}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(CreateHighObject(n, 3, 3, 0, 0, 16, 0, 1, true, 3, 0), nullptr);
    EXPECT_EQ(CreateWoodObject(n, 3, 3, 0, 0, 16, 0, 1, true, 3, 0), nullptr);
    EXPECT_EQ(CreateAniObject(n, 3, 3, 0, 0, 16, 0, 1, true, 3, 0), nullptr);
    EXPECT_EQ(CreateHighAniObject(n, 3, 3, 0, 0, 16, 0, 1, true, 3, 0), nullptr);
    EXPECT_EQ(CreateAutoAniObject(n, 3, 3, 0, 0, 16, 0, 1, 4, 10, true, 3, 0), nullptr);
    EXPECT_EQ(CreateBigObject(n, 3, 3, 0, 0, 16, 0, 1, true, 3, 0), nullptr);
    EXPECT_EQ(CreateBigAniObject(n, 3, 3, 0, 0, 16, 0, 1, true, 3, 0), nullptr);
    EXPECT_EQ(CreateBoxObject(n, 3, 3, 0, 0, 1), nullptr);
    EXPECT_EQ(CreateSavePoint(n, 3, 3, 0), nullptr);
    EXPECT_EQ(CreateLiftObject(n, 3, 3, 0, 0, 16, 0, 1, 0), nullptr);
    EXPECT_EQ(CreatePutObject(n, 3, 3, 0, 16, 1, 0), nullptr);
    EXPECT_EQ(CreateNormalTrapObject(n, 3, 3, 0, 1, 60, 0, 5, 3, 0), nullptr);
  }
  // Fills entry 4 so that the refused boxes below have something they could wrongly remove.
  CreateMapObject(4, 3, 3, 0, 0, 16, 0, 1, true, 3, 0);
  // The treasure number has its own range, 0 to kTreasureBoxCount - 1. It has to be checked before
  // the old object in the entry is touched.
  for (int treasure : {-1, kTreasureBoxCount}) EXPECT_EQ(CreateBoxObject(4, 3, 3, 0, 0, treasure), nullptr);
  ASSERT_NE(MapObjectAt(4), nullptr) << "a refused box keeps the entry";
  CBoxObject* box = CreateBoxObject(4, 3, 3, 0, 0, kTreasureBoxCount - 1);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->flags, 0x101);
  EXPECT_EQ(box->imageNumber, 100);
}

// A cut needs the skill and a leader at most one level away: 16 units still work, 32 do not. The
// tree blocks the step in all four cases, so blocking and cutting are separate effects of the same
// Touch.
TEST_F(ObjectKindsTest, TreeIsCutOnlyWithTheSkillAndFromNearItsLevel) {
  struct Case {
    const char* name;
    bool skill;
    int leader_levels_up;
    bool cut;
  } cases[] = {
      {"no skill: only blocked", false, 0, false},
      {"with the skill", true, 0, true},
      {"one level above", true, 1, true},
      {"two levels above", true, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes away the skill the previous case may have given.
    NewGame(GameState);
    if (c.skill) GiveSkill(kAbilityLumberjack);
    DeleteMapObjects(0);
    CWoodObject* tree = CreateWoodObject(3, 5, 5, 0, 0, 16, 0, 193, true, 3, 0);
    CPlayerObject* leader = Leader(4, 5, 2);
    leader->z = 16.0 * c.leader_levels_up;
    EXPECT_EQ(tree->Touch(*leader, true, -1), 1) << "blocks the step";
    EXPECT_EQ(tree->cutCountdown, c.cut ? 32 : 0);
    if (!c.cut) continue;
    EXPECT_EQ(leader->actionValue, 1) << "the leader's cutting pose";
    tree->Touch(*leader, true, -1);
    EXPECT_EQ(tree->cutCountdown, 32) << "one cut at a time";
    // The countdown starts at 32. After 31 updates the tree still stands, and the next one turns
    // it into a stump.
    UpdateOne(tree, 31);
    EXPECT_TRUE(tree->collides);
    UpdateOne(tree);
    EXPECT_FALSE(tree->collides) << "the stump lets everything pass";
    EXPECT_EQ(tree->imageNumber, 96);
    // The leader is on tile 4 and the stump on 5. The standing tree met a leader from the
    // neighbouring tile; the stump does not.
    EXPECT_EQ(tree->Touch(*leader, true, -1), 0) << "the stump is met only on its own tile";
    EXPECT_EQ(tree->cutCountdown, 0) << "a stump is not cut again";
  }
  DeleteMapObjects(0);
  GiveSkill(kAbilityLumberjack);
  // The picture of the stump depends on the tree: 193 becomes 96, while this tree with picture 12
  // becomes 97.
  CWoodObject* other = CreateWoodObject(3, 5, 5, 0, 0, 16, 0, 12, true, 3, 0);
  EXPECT_TRUE(other->flags & kObjectNoShadow);
  other->StartCut(*Leader(4, 5, 2));
  UpdateOne(other, 32);
  EXPECT_EQ(other->imageNumber, 97);
}

// The frame shown is read through GetDirection. Four frames play as 0, 1, 4, 5 and six frames as 0
// to 5, so the sequence depends on the count and is not always a plain run of numbers.
TEST_F(ObjectKindsTest, AutoAnimationFrames) {
  struct Case {
    int count, period;
    std::vector<int> frames;  // shown after each group of `period` updates
  } cases[] = {
      {4, 10, {0, 1, 4, 5, 0, 1}},
      {6, 10, {0, 1, 2, 3, 4, 5, 0}},
      {2, 3, {0, 1, 0}},
      {0, 0, {0, 0}},  // a zero count or period shows frame 0 and divides by nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    CAutoAniObject* o = CreateAutoAniObject(3, 5, 5, 0, 0, 16, 0, 1, c.count, c.period, false, 3, 0);
    // The frames shown, one entry per run of equal frames.
    std::vector<int> seen;
    // One update short of the full periods, 10 x 6 - 1 = 59 in the first case, so that no frame
    // beyond the list can appear. Taking at least 1 for the period matters for the zero case,
    // where the product would be 0 and no update would run.
    const int updates = std::max(c.period, 1) * static_cast<int>(c.frames.size()) - 1;
    for (int u = 0; u < updates; ++u) {
      UpdateOne(o);
      if (seen.empty() || seen.back() != o->GetDirection()) seen.push_back(o->GetDirection());
    }
    // A frame that doesn't change leaves a single entry, so the list is padded to the expected
    // length. The entry already seen is kept, and a wrong frame there would still fail.
    if (c.count == 0) seen.resize(c.frames.size(), 0);
    EXPECT_EQ(seen, c.frames);
  }
}

// The plain kind wraps at 16 frames, so 18 becomes 2 and -1 becomes 15. The high kind wraps
// sooner: 9 becomes 1. Frame 6 of the plain kind is 4 x 1 + 2, found in column 1, row 2.
TEST_F(ObjectKindsTest, AnimatedFramesWrapByKind) {
  CAniObject* ani = CreateAniObject(3, 5, 5, 0, 18, 16, 0, 1, false, 3, 0);
  EXPECT_EQ(ani->GetDirection(), 2);
  ani->SetDirection(-1);
  EXPECT_EQ(ani->GetDirection(), 15);
  CHighAniObject* high = CreateHighAniObject(4, 5, 5, 0, 9, 16, 0, 1, false, 3, 0);
  EXPECT_EQ(high->GetDirection(), 1);
  int sx, sy, column, row, flip;
  ani->SetDirection(6);
  ani->GetSpriteCell(sx, sy, column, row, flip);
  EXPECT_EQ(column, 1);
  EXPECT_EQ(row, 2);
  high->SetDirection(5);
  high->GetSpriteCell(sx, sy, column, row, flip);
  EXPECT_EQ(column, 2);
  EXPECT_EQ(row, 1);
}

// The object's own tile is the corner with the largest x and y, so at (10, 10) it covers 8 to 10
// both ways. Upward it reaches less than 64 units: 63 is contact, 64 is not.
TEST_F(ObjectKindsTest, BigObjectCoversThreeByThreeTiles) {
  CBigObject* big = CreateBigObject(3, 10, 10, 0, 0, 16, 0, 1, true, 3, 0);
  datagen::MapBuilder map(20, 20);
  map.Floor(20);
  Load(map);
  CMapObject* probe = CreateMapObject(4, 1, 1, 0, 0, 16, 0, 1, true, 3, 0);
  struct Case {
    int x, y, dz;
    bool contact;
  } cases[] = {
      {8, 8, 0, true},   {10, 10, 0, true}, {8, 10, 0, true},  {9, 9, 63, true},
      {7, 10, 0, false}, {11, 10, 0, false}, {10, 11, 0, false}, {10, 7, 0, false},
      {9, 9, 64, false}, {9, 9, -64, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << "," << c.dz);
    probe->SetTilePos(c.x, c.y, 0);
    // Set after SetTilePos, which places the probe by level and would overwrite a height given
    // earlier.
    probe->z = big->z + c.dz;
    EXPECT_EQ(big->Touch(*probe, false, -1) != 0, c.contact);
  }
}

// A probe 80 units up, five levels, still touches the high object and one at 96 does not. The
// plain object in the same place is the comparison: it meets the probe one level below but not at
// 80.
TEST_F(ObjectKindsTest, HighObjectReachesFiveLevelsUp) {
  CHighObject* high = CreateHighObject(3, 5, 5, 2, 0, 16, 0, 1, true, 3, 0);
  CMapObject* plain = CreateMapObject(4, 5, 5, 2, 0, 16, 0, 1, true, 3, 0);
  CMapObject* probe = CreateMapObject(5, 5, 5, 0, 0, 16, 0, 1, true, 3, 0);
  for (auto [dz, high_contact, plain_contact] :
       {std::tuple{-16, true, true}, std::tuple{80, true, false}, std::tuple{96, false, false}}) {
    SCOPED_TRACE(dz);
    probe->z = high->z + dz;
    EXPECT_EQ(high->Touch(*probe, false, -1) != 0, high_contact);
    EXPECT_EQ(plain->Touch(*probe, false, -1) != 0, plain_contact);
  }
}

// Examining a box fires two triggers in a fixed order: first kind 5 with the treasure number 42,
// then talk with the object number 6.
TEST_F(ObjectKindsTest, BoxRaisesOpenBoxThenTalk) {
  CBoxObject* box = CreateBoxObject(6, 5, 5, 0, 0, 42);
  box->gravity = 3;
  CPlayerObject* leader = Leader(4, 5, 2);
  ForgetFired();
  EXPECT_TRUE(box->Examine(*leader));
  const auto fired = FiredTriggers();
  // Guards the index size() - 2 below. Only the last two triggers are compared, so others fired
  // before them do no harm.
  ASSERT_GE(fired.size(), 2u);
  EXPECT_EQ(fired[fired.size() - 2], (std::vector<int>{5, 42, -1}));
  EXPECT_EQ(fired.back(), (std::vector<int>{TriggerTalk, 6, -1}));
  leader->direction = 0;
  EXPECT_FALSE(box->Examine(*leader)) << "facing away";
}

// The save point writes the leader's tile, level and direction into PendingDestination but leaves
// the map number alone. With the bypath skill it opens that menu in place of the diary, not in
// addition to it.
TEST_F(ObjectKindsTest, SavePointKeepsTheLeadersTileAndOpensTheDiary) {
  for (bool bypath : {false, true}) {
    SCOPED_TRACE(bypath);
    // Without this, the menu opened by the first pass would still be found in the second.
    ResetMenusForTest();
    NewGame(GameState);
    if (bypath) GiveSkill(kAbilityBypath);
    DeleteMapObjects(0);
    CSavePoint* save = CreateSavePoint(7, 5, 5, 0);
    save->gravity = 3;
    EXPECT_EQ(save->imageNumber, 99);
    CPlayerObject* leader = Leader(5, 6, 1);
    // A map number other than 0 and zeros elsewhere make both halves of the rule visible: what is
    // kept and what is filled in.
    PendingDestination = {12, 0, 0, 0, 0};
    EXPECT_TRUE(save->Examine(*leader));
    EXPECT_EQ(PendingDestination.Map, 12) << "no map change";
    EXPECT_EQ(PendingDestination.X, 5);
    EXPECT_EQ(PendingDestination.Y, 6);
    EXPECT_EQ(PendingDestination.Z, 0);
    EXPECT_EQ(PendingDestination.Dir, 1);
    EXPECT_EQ(FindOpenMenu(MenuType::BypathMenu) != nullptr, bypath);
    EXPECT_EQ(FindOpenMenu(MenuType::DiaryMenu) != nullptr, !bypath);
  }
}

// The cycle has 384 steps in six parts of 64, and in each part one colour moves between 7F and FF
// by 2 a step. At step 383 blue has come down by 63 x 2 = 126 from FF, which leaves 81, and 384 is
// the same as 0.
TEST_F(ObjectKindsTest, RainbowColours) {
  for (auto [step, want] : {std::pair{0, 0xFFFF7F7Fu}, std::pair{64, 0xFFFFFF7Fu},
                            std::pair{384, 0xFFFF7F7Fu}, std::pair{128, 0xFF7FFF7Fu},
                            std::pair{320, 0xFFFF7FFFu}, std::pair{383, 0xFFFF7F81u}}) {
    EXPECT_EQ(RainbowColor(step), want) << step;
  }
}

// The leader on tile 4 pushes the block on tile 5 toward tile 6. Plain blocks need no skill, and
// each of the two flags asks for its own: the lesser skill does not move a block that needs the
// greater one.
TEST_F(ObjectKindsTest, BlockPushes) {
  struct Case {
    const char* name;
    int flags, skill;
    bool wall;
    bool moves;
  } cases[] = {
      {"plain", 0, 0, false, true},
      {"against a wall", 0, 0, true, false},
      {"0x800 without 296", kPutNeedsPush, 0, false, false},
      {"0x800 with 296", kPutNeedsPush, kAbilityBlockPush, false, true},
      {"0x1000 with 296 only", kPutNeedsPushPlus, kAbilityBlockPush, false, false},
      {"0x1000 with 297", kPutNeedsPushPlus, kAbilityBlockPushPlus, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewGame(GameState);
    if (c.skill) GiveSkill(c.skill);
    datagen::MapBuilder map = FlatMap();
    // Two levels high, so the block cannot climb it.
    if (c.wall) map.Column(6, 5, 1, 2, 20);
    Load(map);
    DeleteMapObjects(0);
    CPutObject* block = CreatePutObject(3, 5, 5, 1, 16, 1, c.flags);
    UpdateOne(block, 2);  // settles on the floor
    CPlayerObject* leader = CreatePlayerObject(4, 5, 1, 2);
    // The block has settled on the floor, and the leader is set to the same height so that the two
    // really meet.
    leader->z = block->z;
    EXPECT_GT(block->Touch(*leader, true, -1), 0) << "the leader's own step is refused";
    // A lean marks a missing skill. The block held by a wall neither moves nor leans, so its
    // counter stays 0.
    EXPECT_EQ(block->bumpCounter, c.moves || c.wall ? 0 : 1) << "a refused push leans";
    // Long enough for a slide of 16 frames as well as a lean of 17. Tile 6 is x 192 and tile 5 is
    // 160, and both outcomes must end exactly there.
    UpdateOne(block, 40);
    EXPECT_EQ(block->GetTileX(), c.moves ? 6 : 5);
    EXPECT_DOUBLE_EQ(block->x, c.moves ? 192 : 160) << "a lean ends on the grid";
  }
}

// Follows one block through a lean and then a real push. The lean lasts 17 updates: after 8 the
// block is 4 units out, and after 9 more it is back at 160 with the counter at 0.
TEST_F(ObjectKindsTest, RefusedBlockLeansAndIsNotPushedMeanwhile) {
  CPutObject* block = CreatePutObject(3, 5, 5, 1, 16, 1, kPutNeedsPush);
  UpdateOne(block, 2);  // settles on the floor
  CPlayerObject* leader = CreatePlayerObject(4, 5, 1, 2);
  leader->z = block->z;
  block->Touch(*leader, true, -1);
  ASSERT_EQ(block->bumpCounter, 1);
  UpdateOne(block, 8);
  EXPECT_DOUBLE_EQ(block->x, 164) << "leans 4 units toward the push";
  // Given during the lean, so the missing skill can no longer be the reason for the refusal that
  // follows.
  GiveSkill(kAbilityBlockPush);
  block->Touch(*leader, true, -1);
  EXPECT_EQ(block->goalX, 5) << "no push while it wobbles";
  UpdateOne(block, 9);
  EXPECT_EQ(block->bumpCounter, 0);
  EXPECT_DOUBLE_EQ(block->x, 160);
  block->Touch(*leader, true, -1);
  EXPECT_EQ(block->goalX, 6);
  UpdateOne(block, 3);
  // Puts the goal back by hand in mid-slide. A push accepted now would set it to 6 again, so 5
  // shows it was ignored.
  block->goalX = 5;
  block->Touch(*leader, true, -1);
  EXPECT_EQ(block->goalX, 5) << "no push while it slides";
}

// Two periods of 60 updates with 12 armed frames each make 24: frames 0 to 11, then from 60 on. A
// hit disarms the trap at once, so a second touch in the same window does nothing.
TEST_F(ObjectKindsTest, TrapIsArmedForTwelveFramesOfItsPeriodAndHitsOnce) {
  CNormalTrapObject* trap = CreateNormalTrapObject(3, 5, 5, 0, 1, 60, 0, 5, 3, 0);
  CPlayerObject* leader = Leader(5, 5, 0);
  std::vector<int> armed_frames;
  for (int f = 0; f < 120; ++f) {
    UpdateOne(trap);
    if (trap->armed) armed_frames.push_back(f);
  }
  // Stops the test if the count is wrong, since the entries 11 and 12 are read next.
  ASSERT_EQ(armed_frames.size(), 24u);
  EXPECT_EQ(armed_frames.front(), 0);
  EXPECT_EQ(armed_frames[11], 11);
  EXPECT_EQ(armed_frames[12], 60);
  // Starts a new cycle, so the very next update arms the trap.
  trap->counter = 0;
  UpdateOne(trap);
  EXPECT_EQ(trap->GetDirection(), 4) << "sprung";
  EXPECT_EQ(trap->Touch(*leader, false, -1), 2);
  EXPECT_FALSE(trap->armed);
  EXPECT_EQ(trap->Touch(*leader, false, -1), -1) << "harmless until the next cycle";
  UpdateOne(trap, 12);
  EXPECT_EQ(trap->GetDirection(), 0);
}

// The stone starts on the leader's tile and flies toward x + 1, with the enemy three tiles ahead.
// The enemy is not updated, so it waits in place.
TEST_F(ObjectKindsTest, StoneStrikesAnEnemyFirst) {
  CreateEnemyObject(5, 7, 5, 0, 0, 16, 0, -1, 0, 1, 4, 1, 1, 0)->gravity = 3;
  CPlayerObject* leader = Leader(4, 5, 2);
  ForgetFired();
  CreateStoneObject(leader->GetTileX(), leader->GetTileY(), 0, 2);
  ASSERT_NE(MapObjectAt(kStoneObjectNumber), nullptr);
  int frames = 0;
  // The entry is looked up again for each frame, because the stone is gone from the table once it
  // hits and an old pointer would dangle.
  while (MapObjectAt(kStoneObjectNumber) && frames < 100) {
    UpdateOne(MapObjectAt(kStoneObjectNumber));
    ++frames;
  }
  EXPECT_LT(frames, 100) << "deleted on the hit";
  bool struck = false;
  for (const auto& f : FiredTriggers()) struck = struck || f == std::vector<int>{3, 5, 1};
  EXPECT_TRUE(struck) << "the enemy's encounter with paramB 1";
}

// With nothing to hit, the stone still has to vanish by itself. The test accepts 16 to 34 frames
// rather than fixing one number.
TEST_F(ObjectKindsTest, StoneInOpenSpaceDropsAndIsDeleted) {
  Leader(2, 5, 2);
  CreateStoneObject(2, 5, 0, 2);
  int frames = 0;
  while (MapObjectAt(kStoneObjectNumber) && frames < 100) {
    UpdateOne(MapObjectAt(kStoneObjectNumber));
    ++frames;
  }
  EXPECT_GT(frames, 15);
  EXPECT_LT(frames, 35);
}

// Only an object partly inside the lift's upper side is carried: 8 and 31 units above count, while
// 0 and 32 do not. Those outside that band get 0 and stay at 160.
TEST_F(ObjectKindsTest, LiftCarriesRidersAndLetsLowerObjectsPass) {
  CLiftObject* lift = CreateLiftObject(3, 5, 5, 2, 0, 16, 0, 1, 0);
  CMapObject* o = CreateMapObject(4, 5, 5, 0, 0, 16, 0, 1, true, 3, 0);
  struct Case {
    double dz;  // above the lift
    int result;
  } cases[] = {{0, 0}, {-16, 0}, {8, 1}, {31, 1}, {32, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dz);
    o->SetTilePos(5, 5, 0);
    o->z = lift->z + c.dz;
    // A rider is moved once per movement, so a new one is begun for each case. The second Touch
    // comes without it and must leave x alone.
    lift->BeginMovement(2, 0);
    EXPECT_EQ(lift->Touch(*o, false, -1), c.result);
    EXPECT_DOUBLE_EQ(o->x, c.result == 1 ? 162 : 160) << "a rider goes along";
    EXPECT_EQ(lift->Touch(*o, false, -1), c.result);
    EXPECT_DOUBLE_EQ(o->x, c.result == 1 ? 162 : 160) << "once per movement of the lift";
  }
}

// With no ground under it, a rider that slips off would fall. All four directions are tried with
// the rider updated before and after the lift, since in one order the lift has already moved when
// the rider looks for support and in the other it has not.
TEST_F(ObjectKindsTest, ARiderStaysOnASidewaysLiftOverAGapForAWholeTrip) {
  datagen::MapBuilder gap(12, 12);  // no ground anywhere
  Load(gap);
  struct Case {
    int dir;
    int rider;  // the rider's entry: before or after the lift's (3) in the table
  };
  std::vector<Case> cases;
  for (int dir = 0; dir < 4; ++dir) {
    for (int rider : {1, 4}) cases.push_back({dir, rider});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "direction " << c.dir << ", rider " << c.rider);
    DeleteMapObjects(0);
    CLiftObject* lift = CreateLiftObject(3, 6, 6, 2, 0, 16, 0, 1, 0);
    // Level 3 is z 48, exactly one level above the lift at 32, so the rider starts out standing on
    // it.
    CMapObject* rider = Walker(c.rider, 6, 6, 3);
    lift->SetGoalByDirection(c.dir, 3);
    int dx = 0, dy = 0;
    DirToDelta(c.dir, dx, dy);
    // Three tiles take about 48 frames; the rest check that the rider also stays on once the lift
    // has stopped.
    for (int frame = 0; frame < 80; ++frame) {
      Step();
      // Half a tile is the most the two may drift apart in any frame.
      ASSERT_LE(std::abs(rider->x - lift->x), 16) << "frame " << frame;
      ASSERT_LE(std::abs(rider->y - lift->y), 16) << "frame " << frame;
      ASSERT_GE(rider->z, lift->z) << "frame " << frame;
    }
    EXPECT_EQ(lift->GetTileX(), 6 + 3 * dx);
    EXPECT_EQ(lift->GetTileY(), 6 + 3 * dy);
    EXPECT_EQ(rider->GetTileX(), lift->GetTileX());
    EXPECT_EQ(rider->GetTileY(), lift->GetTileY());
    EXPECT_DOUBLE_EQ(rider->z, lift->z + 16) << "still standing on it";
  }
}

}  // namespace
