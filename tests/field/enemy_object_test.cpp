/*
 * Checks how enemy objects are created, how they search for the leader and how they start battles.
 * The fixture sets up a new game on a flat map; the movement tests then place an enemy and a
 * leader, run frames and read the enemy's goal, direction, counter or cool-down. An enemy that
 * reaches the leader shows up as a fired trigger, while StartEncounter, called directly, fills the
 * global BattleRequest and begins the fade. Objects and game state are globals, so the loops that
 * place a leader for each case delete the earlier objects first.
 */
#include "field/enemy_object.h"

#include <vector>

#include "field/battle_request.h"
#include "field/player_object.h"
#include "field_fixture.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "platform/random.h"

namespace {

struct EnemyObjectTest : FieldFixture {
  void SetUp() override {
    FieldFixture::SetUp();
    NewGame(GameState);
    GameState.PlayTime = 0;
    Load(FlatMap());
    BattleRequest = {};
    BattleInFade = {};
  }
  // The ability goes to the member in party slot 1, so a lookup limited to slot 0 would fail these
  // tests.
  static void GiveSkill(int skill) { GameState.Characters[GameState.PartySlots[1]].AddAbility(skill); }
  // An enemy standing on the floor of level 0 (walkers settle from level 1).
  static CEnemyObject* Enemy(int n, int x, int y, int policy, int range, int speed = 16) {
    return CreateEnemyObject(n, x, y, 1, 2, speed, 0, policy, range, 1, 10, 3, 4, 0);
  }
  static CPlayerObject* Leader(int x, int y) { return CreatePlayerObject(x, y, 1, 2); }
  // Frames with the play time advancing as UpdateGame does.
  void Run(int frames) {
    // The time advances after the step, so the first frame still runs at the time the test has
    // set, which the search cases need to be 0.
    for (int f = 0; f < frames; ++f) {
      Step();
      ++GameState.PlayTime;
    }
  }
};

TEST_F(EnemyObjectTest, FactoriesRefuseBadNumbersTypesAndRows) {
  CreateMapObject(7, 3, 3, 1, 0, 16, 0, 1, true, 1, 0);
  struct Case {
    const char* name;
    int n, leader, party;  // party -2: SetEne
    bool made;
  } cases[] = {
      {"object -1", -1, 1, -2, false},  {"object 100", 100, 1, -2, false},
      {"leader -1", 7, -1, -2, false},  {"leader 128", 7, 128, -2, false},
      {"row -1", 7, 0, -1, false},      {"row 76", 7, 0, 76, false},
      {"leader 1", 5, 1, -2, true},     {"row 0", 6, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The -2 is a marker of this table that picks the factory taking a leader; -1 stays free as a
    // bad row for the other one.
    CEnemyObject* e = c.party == -2
                          ? CreateEnemyObject(c.n, 4, 4, 1, 0, 16, 0, 0, 3, c.leader, 9, 2, 3, 0x20)
                          : CreateEnemyObjectByParty(c.n, 4, 4, 1, 0, 16, 0, 0, 3, c.party);
    EXPECT_EQ(e != nullptr, c.made);
    if (!c.made) continue;
    EXPECT_EQ(MapObjectAt(c.n), e);
    EXPECT_EQ(e->GetKind(), 2);
    EXPECT_EQ(e->coolDown, 0);
    EXPECT_EQ(e->homeX, 4);
    EXPECT_EQ(e->party, c.party == -2 ? -1 : c.party);
    // Row 0 brings its own flags 0x10, while the leader form keeps the 0x20 passed in.
    EXPECT_EQ(e->battleFlags, c.party == 0 ? 0x10 : 0x20);
  }
  ASSERT_NE(MapObjectAt(7), nullptr) << "a refused enemy leaves the entry as it was";
  EXPECT_EQ(MapObjectAt(7)->GetKind(), 0);
}

TEST_F(EnemyObjectTest, SlowerEnemiesWithTheAbility) {
  // Half is added to the speed value and the fraction dropped: 10 becomes 15, and 11 becomes 16.5,
  // stored as 16.
  for (auto [speed, want] : {std::pair{10, 15}, std::pair{11, 16}}) {
    NewGame(GameState);
    GiveSkill(kAbilityEnemySlower);
    EXPECT_EQ(Enemy(3, 4, 4, -1, 0, speed)->speed, want) << speed;
  }
}

TEST_F(EnemyObjectTest, EncounterLevelMonthAndFirstStrike) {
  // The wanted levels fit (level + bonus) / 5 * 4 with the division cut to a whole number first:
  // 12 + 3 is 15, then 3, then 12; 7 gives 1, then 4; -5 gives -1, then -4. Month 14 and a first
  // strike each add a flag to the enemy's own 0x20.
  struct Case {
    int level, month, bonus, first;
    int want_level, want_flags;
  } cases[] = {
      {10, 3, 0, 0, 8, 0x20},  {-5, 3, 0, 0, -4, 0x20},
      {12, 3, 3, 0, 12, 0x20}, {7, 14, 0, 0, 4, 0x20 | kBattleKeepsFieldMusic},
      {7, 3, 0, 1, 4, 0x20 | kBattleFirstStrike},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    GameState.CurrentMonth = c.month;
    CEnemyObject* e = CreateEnemyObject(4, 4, 4, 1, 0, 16, 0, 0, 3, 2, c.level, 5, 6, 0x20);
    // A stale row is planted, because an enemy made by leader has to set the party to -1 itself.
    BattleRequest.Party = 9;
    BattleInFade = {};
    e->StartEncounter(c.bonus, c.first);
    EXPECT_EQ(BattleRequest.Party, -1);
    EXPECT_EQ(BattleRequest.Leader, 2);
    EXPECT_EQ(BattleRequest.Level, c.want_level);
    EXPECT_EQ(BattleRequest.Count, 5);
    EXPECT_EQ(BattleRequest.Field, 6);
    EXPECT_EQ(BattleRequest.Flags, c.want_flags);
    EXPECT_EQ(BattleRequest.LevelBonus, c.bonus);
    EXPECT_TRUE(BattleInFade.Active);
    EXPECT_EQ(BattleInFade.Counter, 0);
  }
}

TEST_F(EnemyObjectTest, ReachStartsOneEncounterThenCoolsDown) {
  CEnemyObject* e = CreateEnemyObject(3, 5, 5, 0, 0, 16, 0, -1, 0, 1, 4, 1, 1, 0);
  e->gravity = 3;
  CPlayerObject* p = CreatePlayerObject(5, 5, 0, 0);
  p->gravity = 3;
  auto enemy_frame = [&](int frames) {
    for (int f = 0; f < frames; ++f) e->Update(10, 10, FieldMap, MapObjectTable);
  };
  p->x += 6;  // squared distance 36: out of reach
  enemy_frame(1);
  EXPECT_EQ(Fired(kTriggerEncountType), 0);
  p->x -= 1;  // 25: within reach
  enemy_frame(1);
  EXPECT_EQ(Fired(kTriggerEncountType), 1);
  EXPECT_EQ(e->coolDown, kEnemyCoolDown);
  ForgetFired();
  // Touched during the cool-down: blocked, no second battle.
  EXPECT_EQ(e->Touch(*p, false, -1), 2);
  enemy_frame(kEnemyCoolDown - 1);
  EXPECT_EQ(Fired(kTriggerEncountType), 0);
  EXPECT_EQ(e->coolDown, 1);
  EXPECT_EQ(e->GetTileX(), 5) << "stands still while blinking";
  // The frame that takes the count from 1 to 0 does not fire although the leader is in reach; the
  // next one does.
  enemy_frame(1);
  EXPECT_EQ(e->coolDown, 0);
  EXPECT_EQ(Fired(kTriggerEncountType), 0);
  enemy_frame(1);
  EXPECT_EQ(Fired(kTriggerEncountType), 1) << "after 128 frames it can again";
  // Touched by the standing leader with no cool-down: the battle and a block.
  ForgetFired();
  // The trigger just fired began a new cool-down, which would swallow the touch.
  e->coolDown = 0;
  EXPECT_EQ(e->Touch(*p, false, -1), 2);
  EXPECT_EQ(Fired(kTriggerEncountType), 1);
  EXPECT_EQ(e->coolDown, kEnemyCoolDown);
}

TEST_F(EnemyObjectTest, FastCoolDownAndPassingThrough) {
  // Touch answers 2 when the enemy blocks and 0 when the leader may walk through. With the ability
  // the leader passes at 0 and 16 units above the enemy and is blocked at 24. The fast flag takes
  // 4 a frame from the 128, so that cool-down is over after 32 frames.
  struct Case {
    const char* name;
    int flags;
    bool ability;
    double leader_dz;  // world units above the enemy
    int frames_to_zero;
    int touch;
  } cases[] = {
      {"plain", 0, false, 0, 128, 2},
      {"fast", kBattleFastCoolDown, false, 0, 32, 2},
      {"285 same level", 0, true, 0, 128, 0},
      {"285 one level up", 0, true, 16, 128, 0},
      {"285 two levels up", 0, true, 24, 128, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewGame(GameState);
    if (c.ability) GiveSkill(kAbilityPassEnemies);
    DeleteMapObjects(0);
    CEnemyObject* e = CreateEnemyObject(3, 5, 5, 0, 0, 16, 0, -1, 0, 1, 4, 1, 1, c.flags);
    e->gravity = 3;
    CPlayerObject* p = CreatePlayerObject(5, 5, 0, 0);
    p->z = e->z + c.leader_dz;
    e->coolDown = kEnemyCoolDown;
    EXPECT_EQ(e->Touch(*p, false, -1), c.touch);
    p->SetTilePos(1, 1, 0);
    int frames = 0;
    // The limit of 500 ends the loop if the cool-down ever stops falling.
    while (e->coolDown > 0 && frames < 500) {
      e->Update(10, 10, FieldMap, MapObjectTable);
      ++frames;
    }
    EXPECT_EQ(frames, c.frames_to_zero);
  }
}

// The search policies on a 10 x 10 map, enemy at (5, 5), leader placed per case.
TEST_F(EnemyObjectTest, SearchPoliciesSetTheirGoals) {
  // Direction 0 faces smaller x, 2 faces larger x, and adding 1 turns right, so right of 0 is
  // smaller y. A goal 255 tiles off lies far outside the map and means running on along that line.
  // Policy 14 aims as far beyond the player as the enemy stands before it, along the longer axis:
  // 5 + 2 * 2 is 9, with y left at 5.
  struct Case {
    const char* name;
    int policy, range, dir;
    int px, py;     // leader tile
    int frames;     // frames run from play time 0
    int gx, gy;     // goal afterwards
    int chasing;
  } cases[] = {
      {"0 chases within range of home", 0, 3, 0, 7, 6, 1, 7, 6, 1},
      {"0 ignores a player out of range", 0, 1, 0, 8, 8, 1, 5, 5, 0},
      {"2 flees along x", 2, 3, 0, 7, 6, 1, 4, 5, 0},
      {"2 flees along y when diagonal", 2, 3, 0, 7, 7, 1, 5, 4, 0},
      {"3 turns right of its facing", 3, 0, 0, 1, 1, 1, 5, 5 - 255, 0},
      {"4 turns left of its facing", 4, 0, 0, 1, 1, 1, 5, 5 + 255, 0},
      {"11 turns around", 11, 0, 0, 1, 1, 1, 5 + 255, 5, 0},
      {"5 lines up on x", 5, 1, 0, 8, 2, 1, 8, 5, 0},
      {"6 lines up on y", 6, 3, 0, 8, 2, 1, 5, 2, 0},
      {"8 runs ahead inside its range", 8, 3, 2, 1, 1, 1, 5 + 255, 5, 0},
      {"14 mirrors through the player", 14, 0, 0, 7, 6, 1, 9, 5, 0},
      {"15 guards home", 15, 2, 0, 6, 6, 1, 6, 6, 1},
      {"15 goes home when the player is away", 15, 2, 0, 9, 9, 1, 5, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeleteMapObjects(0);
    GameState.PlayTime = 0;
    CEnemyObject* e = CreateEnemyObject(3, 5, 5, 0, c.dir, 16, 0, c.policy, c.range, 1, 4, 1, 1, 0);
    e->gravity = 3;  // stays where it is: only the goal is looked at
    CPlayerObject* p = CreatePlayerObject(c.px, c.py, 0, 0);
    p->gravity = 3;
    Run(c.frames);
    EXPECT_EQ(e->goalX, c.gx);
    EXPECT_EQ(e->goalY, c.gy);
    EXPECT_EQ(e->chasing, c.chasing);
    // Policies 5 and 6 take the range as the direction to face, 1 and 3 in the cases above.
    if (c.policy == 5 || c.policy == 6) {
      EXPECT_EQ(e->direction, c.range);
    }
  }
}

TEST_F(EnemyObjectTest, PolicyZeroTurnsBackOutsideItsRange) {
  CEnemyObject* e = CreateEnemyObject(3, 5, 5, 0, 2, 16, 0, 0, 1, 1, 4, 1, 1, 0);
  e->gravity = 3;
  CPlayerObject* p = CreatePlayerObject(1, 1, 0, 0);
  p->gravity = 3;
  // Creation made the enemy's own tile its home, so home is moved afterwards; two tiles off
  // exceeds the range of 1.
  e->homeX = 3;  // two tiles from home, facing away from it
  Run(1);
  EXPECT_EQ(e->goalX, 4) << "one tile back";
  EXPECT_EQ(e->goalY, 5);
}

TEST_F(EnemyObjectTest, HiddenPartyIsSoughtOnAboutOneSearchInEight) {
  GiveSkill(kAbilityHidden);
  int found = 0;
  // The fixed seed makes the count repeatable. One in eight of 400 is 50 with a standard deviation
  // near 6.6, so the limits 25 and 80 lie more than three deviations away.
  SeedRandom(7);
  for (int trial = 0; trial < 400; ++trial) {
    DeleteMapObjects(0);
    CEnemyObject* e = CreateEnemyObject(3, 5, 5, 0, 0, 16, 0, 0, 3, 1, 4, 1, 1, 0);
    e->gravity = 3;
    CreatePlayerObject(6, 5, 0, 0)->gravity = 3;
    GameState.PlayTime = 0;
    e->Update(10, 10, FieldMap, MapObjectTable);
    found += e->chasing;
  }
  EXPECT_GT(found, 25);
  EXPECT_LT(found, 80);
}

TEST_F(EnemyObjectTest, ChargerHopsAtAPlayerInSightButNotThroughAWall) {
  for (bool wall : {false, true}) {
    SCOPED_TRACE(wall);
    datagen::MapBuilder map = FlatMap();
    if (wall) map.At(6, 5, 1) = 20;  // a solid chip one level above the enemy's
    Load(map);
    DeleteMapObjects(0);
    // For a charger the range is the turning period; 40 keeps it facing the player through the ten
    // frames.
    CEnemyObject* e = CreateEnemyObject(3, 5, 5, 0, 2, 16, 0, 12, 40, 1, 4, 1, 1, 0);
    e->gravity = 3;
    CreatePlayerObject(7, 5, 0, 0)->gravity = 3;
    Run(1);
    EXPECT_EQ(e->chasing, wall ? 0 : 1);
    EXPECT_EQ(e->counter, wall ? 1 : 0);
    if (wall) continue;
    Run(9);  // hops in place for eight frames, then runs ahead
    EXPECT_EQ(e->goalX, 5 + 255);
  }
}

TEST_F(EnemyObjectTest, ChargerTurnsAfterItsPeriod) {
  for (auto [policy, want] : {std::pair{12, 3}, std::pair{13, 1}}) {
    DeleteMapObjects(0);
    CEnemyObject* e = CreateEnemyObject(3, 5, 5, 0, 2, 16, 0, policy, 4, 1, 4, 1, 1, 0);
    e->gravity = 3;
    CreatePlayerObject(1, 1, 0, 0)->gravity = 3;
    // With a period of 4, the fifth frame turns the enemy and sets the counter back to 0. From
    // direction 2, policy 12 turns right to 3 and policy 13 left to 1.
    Run(5);
    EXPECT_EQ(e->direction, want) << policy;
    EXPECT_EQ(e->counter, 0);
  }
}

TEST_F(EnemyObjectTest, FloorFollowerStepsDownFirst) {
  datagen::MapBuilder map(10, 10);
  map.Floor(20);
  map.At(5, 5, 2) = 20;  // the enemy stands on a block two levels up...
  map.At(5, 5, 1) = 20;
  map.At(5, 4, 1) = 20;  // ...one level lower to y - 1, level with it at x + 1
  map.At(6, 5, 1) = 20;
  map.At(6, 5, 2) = 20;
  Load(map);
  // The lower neighbour at y - 1 and the level one at x + 1 are both offered, so the goal shows
  // which of them the policy prefers.
  CEnemyObject* e = CreateEnemyObject(3, 5, 5, 2, 0, 16, 0, 7, 0, 1, 4, 1, 1, 0);
  e->gravity = 3;
  CreatePlayerObject(1, 1, 0, 0)->gravity = 3;
  Run(1);
  EXPECT_EQ(e->goalX, 5);
  EXPECT_EQ(e->goalY, 4);
}

}  // namespace
