// The battle and map-change commands run by the event interpreter.
#include <gtest/gtest.h>

#include "event_fixture.h"
#include "field/battle_request.h"
#include "field/enemy_object.h"
#include "field/field_scene.h"
#include "game/game_frame.h"

namespace {

// The battle request, the three fades and the level addition are globals that outlive a test. They
// are cleared before the script runs, or a fade left active by one test could satisfy the next
// test's check.
struct BattleScriptTest : EventFixture {
  void SetUp() override {
    EventFixture::SetUp();
    BattleRequest = {};
    BattleInFade = {};
    BattleOutFade = {};
    SceneChangeFade = {};
    AddEnemyLevel = 0;
  }
  void TearDown() override {
    // The skipped-scene test sets this global, and a value left behind would make a later test's
    // events run without waiting.
    EventSkipState = 0;
    AddEnemyLevel = 0;
    EventFixture::TearDown();
  }
  // ASSERT_NE returns from this helper alone, so after a failed start the calling test still goes
  // on.
  void Start() { ASSERT_NE(StartEvent(0, 0, 0, nullptr, false), nullptr); }
  static bool AllEnded() {
    for (const EventContext& c : EventContexts)
      if (!c.Finished) return false;
    return true;
  }
};

TEST_F(BattleScriptTest, BattleBlocksEvenASkippedSceneUntilTheFieldRunsAgain) {
  Load("AddEnemyLv 3\nAddEnemyLv 2\nBattle 2\nStore Flag[0] 1\nEnd");
  Start();
  EventSkipState = 0x80000020;  // a skipped scene runs its events without waiting
  Frame();
  EXPECT_TRUE(BattleInFade.Active);
  EXPECT_EQ(BattleRequest.Party, 2);
  // The two additions are summed, 3 + 2, before the battle takes them.
  EXPECT_EQ(BattleRequest.LevelBonus, 5);
  EXPECT_EQ(Flag(0), 0) << "the battle comes first";
  EndBattle(false);
  Frame();
  EXPECT_EQ(Flag(0), 1);
  EXPECT_TRUE(AllEnded());
}

TEST_F(BattleScriptTest, BattleWithARowOutsideTheTableGoesOn) {
  // Row 76 is refused, so the command starts no fade and does not wait, and Store runs in the same
  // frame.
  Load("Battle 76\nStore Flag[0] 1\nEnd");
  Start();
  Frame();
  EXPECT_FALSE(BattleInFade.Active);
  EXPECT_EQ(Flag(0), 1);
}

TEST_F(BattleScriptTest, EncounterChainFightsAndDeletesTheBeatenEnemy) {
  Load("AddEnemyLv 3\nSetEne 5 5 5 0 0 16 0 99 0 2 10 3 4 0\nEnd");
  Start();
  Frame();
  ASSERT_NE(EnemyObjectAt(5), nullptr);
  FireTrigger(kTriggerEncount, 5, 1);  // a thrown stone's hit: a first strike
  Frame();
  EXPECT_TRUE(BattleInFade.Active);
  EXPECT_EQ(BattleRequest.Party, -1);
  EXPECT_EQ(BattleRequest.Leader, 2);
  // The value fits (10 + 3) / 5 * 4 with the division cut to a whole number: 13 gives 2, then 8.
  EXPECT_EQ(BattleRequest.Level, 8);
  EXPECT_EQ(BattleRequest.LevelBonus, 3);
  EXPECT_EQ(BattleRequest.Flags, kBattleFirstStrike);
  EXPECT_FALSE(AllEnded());
  // The enemy stays on the map during the battle; the event deletes it on the frame after the
  // battle has ended.
  EXPECT_NE(EnemyObjectAt(5), nullptr);
  EndBattle(false);
  Frame();
  EXPECT_EQ(MapObjectAt(5), nullptr);
  EXPECT_TRUE(AllEnded());
}

TEST_F(BattleScriptTest, EncountOnAnObjectThatIsNoEnemyEndsTheEvent) {
  Load("End");
  Object(4, 64, 64, 0);
  FireTrigger(kTriggerEncount, 4, -1);
  Frame();
  EXPECT_FALSE(BattleInFade.Active);
  EXPECT_TRUE(AllEnded()) << "not blocked until the next map";
}

TEST_F(BattleScriptTest, SetEneLCarriesTheRow) {
  // The last argument is the row, which replaces leader, level, count and field and also supplies
  // the flags 0x23.
  Load("SetEneL 7 3 3 0 0 16 0 99 0 5\nSetEneL 8 3 3 0 0 16 0 99 0 80\nEnd");
  Start();
  Frame();
  ASSERT_NE(EnemyObjectAt(7), nullptr);
  EXPECT_EQ(EnemyObjectAt(7)->party, 5);
  EXPECT_EQ(EnemyObjectAt(7)->battleFlags, 0x23);
  EXPECT_EQ(MapObjectAt(8), nullptr) << "no row 80";
}

TEST_F(BattleScriptTest, ChangeMapEndsTheEvent) {
  Load("ChangeMap 4 1 2 3 1\nStore Flag[0] 1\nEnd");
  Start();
  Frame();
  EXPECT_EQ(Flag(0), 0);
  EXPECT_TRUE(AllEnded());
  EXPECT_TRUE(SceneChangeFade.Active);
  EXPECT_EQ(PendingDestination.Map, 4);
  EXPECT_EQ(PendingDestination.Dir, 1);
}

}  // namespace

namespace {

TEST_F(BattleScriptTest, LevelAdditionHoldsForOneMap) {
  Load("AddEnemyLv 4\nEnd");
  Start();
  Frame();
  EXPECT_EQ(AddEnemyLevel, 4);
  ResetFieldScene();  // what every map load clears
  EXPECT_EQ(AddEnemyLevel, 0);
}

}  // namespace
