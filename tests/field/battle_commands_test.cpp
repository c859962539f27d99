/*
 * Tests the commands that start a battle or change the map, first alone and then through whole
 * frames of the game. RunBattleCommand and RunEncountCommand fill BattleRequest and start
 * BattleInFade, and the flow they return says whether the event waits, goes on or ends. The round
 * trips then run update and draw until the battle has been entered, cut short and left, and look
 * at what remains on the field. Nearly everything passes through globals, so they are reset before
 * a new game is set up.
 */
#include "field/battle_commands.h"

#include <string>
#include <vector>

#include "battle/battle_scene.h"
#include "field/battle_request.h"
#include "field/enemy_object.h"
#include "field/player_object.h"
#include "field_fixture.h"
#include "game/battle_service.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/scene_service.h"
#include "platform/entry.h"
#include "platform/input.h"
#include "support/battle_harness.h"
#include "support/menu_recorder.h"
#include "support/shell_log.h"
#include "support/shell_platform_recorder.h"
#include "ui/menu_service.h"

namespace {

// Once the battle runs, it is ended at once: won or escaped.
bool end_escaped = false;
// Meant to be called after each frame: outside the battle scene it does nothing. State 1041 is
// handled before the return for 512 and above, which would otherwise swallow it. That return keeps
// a battle that is already ending from being won or escaped a second time.
void EndTheBattleOnce() {
  if (SceneState != kSceneBattle) return;
  if (BattleScene.State == 1041) testing_support::LeaveResultScreenNow();
  if (BattleScene.State >= 512) return;
  if (end_escaped) {
    testing_support::EscapeBattleNow();
  } else {
    testing_support::WinBattleNow();
  }
}

// The field of a small map inside the running shell, with the real battle.
struct BattleCommandsTest : FieldFixture {
  // The order matters: ResetAll empties GameState, so NewGame has to come after it, and the map is
  // loaded once the game state is filled.
  void SetUp() override {
    FieldFixture::SetUp();
    ResetAll();
    NewGame(GameState);
    Load(FlatMap());
    SceneState = kSceneField;
    SceneChangeFade.Counter = 41;  // the last change has ended
  }
  void TearDown() override {
    ResetAll();
    FieldFixture::TearDown();
  }
  static void ResetAll() {
    ResetGameFrame();
    ResetInput();
    FixedStepFlag = false;
    ResetSceneTrace();
    ResetMenusForTest();
    ClearShellLog();
    MenuWipeEnabled = false;
    // After this the party is gone as well; a caller that wants to go on playing must call NewGame
    // again.
    GameState = {};
    BattleRequest = {};
    AddEnemyLevel = 0;
  }
  // Runs one full frame and returns what it logged. The log is cleared first, so lines of earlier
  // frames are left out, and the result is a copy that outlives the next clearing.
  std::vector<std::string> Frame() {
    ClearShellLog();
    UpdateGame();
    DrawGame();
    return ShellLog();
  }
  // As a member it is constructed before SetUp and destroyed after TearDown, so the recorder
  // covers both.
  ShellPlatformRecorder platform_;
};

TEST_F(BattleCommandsTest, BattleTakesTheRowAndABadRowGoesOn) {
  struct Case {
    int row;
    BattleCommandFlow flow;
    int field, flags;
  } cases[] = {
      {0, BattleCommandFlow::BlockOnNext, 7, 0x10},
      {3, BattleCommandFlow::BlockOnNext, 4, 0x8000003},
      {-1, BattleCommandFlow::Next, 0, 0},
      {76, BattleCommandFlow::Next, 0, 0},
  };
  AddEnemyLevel = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    BattleRequest = {};
    // Leader 11 and the wait of 5 below are values the command would not write itself, so a change
    // to either can be seen.
    BattleRequest.Leader = 11;
    BattleInFade = {};
    int32_t wait = 5;
    EXPECT_EQ(RunBattleCommand(c.row, wait), c.flow);
    const bool started = c.flow == BattleCommandFlow::BlockOnNext;
    EXPECT_EQ(BattleInFade.Active, started);
    EXPECT_EQ(wait, started ? 0 : 5);
    // A row that is refused leaves the request as it was reset, with Party at -1, and the event
    // goes on as if the command were absent.
    EXPECT_EQ(BattleRequest.Party, started ? c.row : -1);
    EXPECT_EQ(BattleRequest.Field, c.field);
    EXPECT_EQ(BattleRequest.Flags, c.flags) << "no first strike";
    EXPECT_EQ(BattleRequest.LevelBonus, started ? 3 : 0);
    EXPECT_EQ(BattleRequest.Leader, 11) << "leader, level and count stay";
  }
}

// Object 4 is a plain object, 5 an enemy with its own settings and 6 an enemy made from party row
// 2; 9 and 200 do not exist. In the three refused cases the event ends, where a bad row of the
// battle command lets it go on.
TEST_F(BattleCommandsTest, EncountNeedsAFieldEnemy) {
  CreateMapObject(4, 3, 3, 1, 0, 16, 0, 1, true, 1, 0);
  CreateEnemyObject(5, 6, 6, 1, 0, 16, 0, -1, 0, 2, 10, 3, 4, 0);
  CreateEnemyObjectByParty(6, 7, 7, 1, 0, 16, 0, -1, 0, 2);
  AddEnemyLevel = 3;
  struct Case {
    const char* name;
    int object, first;
    BattleCommandFlow flow;
    int party, level, flags;
  } cases[] = {
      {"no object", 9, 0, BattleCommandFlow::End, -7, 0, 0},
      {"object 200", 200, 0, BattleCommandFlow::End, -7, 0, 0},
      {"a plain object", 4, 0, BattleCommandFlow::End, -7, 0, 0},
      {"SetEne enemy", 5, 0, BattleCommandFlow::BlockOnNext, -1, 8, 0},
      {"a thrown stone's first strike", 5, 1, BattleCommandFlow::BlockOnNext, -1, 8, kBattleFirstStrike},
      {"SetEneL enemy", 6, 0, BattleCommandFlow::BlockOnNext, 2, 0, 0x8042},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BattleRequest = {};
    // An enemy such as object 5 sets Party to -1, which is also the reset value. Starting from -7
    // shows whether the command wrote it.
    BattleRequest.Party = -7;
    BattleInFade = {};
    int32_t wait = 9;
    EXPECT_EQ(RunEncountCommand(c.object, c.first, wait), c.flow);
    const bool started = c.flow == BattleCommandFlow::BlockOnNext;
    EXPECT_EQ(BattleInFade.Active, started);
    EXPECT_EQ(wait, started ? 0 : 9);
    EXPECT_EQ(BattleRequest.Party, c.party);
    EXPECT_EQ(BattleRequest.Level, c.level);
    EXPECT_EQ(BattleRequest.Flags, c.flags);
    EXPECT_EQ(BattleRequest.LevelBonus, started ? 3 : 0);
  }
}

// The encounter chain as the interpreter runs it: Encount on the frame of the
// touch, the after-battle step on the first field frame after the battle.
int chain_stage = 0;
int chain_enemy = 5;
bool chain_grant_285 = false;
// PartySlots holds indices into Characters, so the second member is reached through its slot.
void GrantNoKnockBack() {
  GameState.Characters[GameState.PartySlots[1]].AddAbility(kAbilityNoKnockBack);
}
// Plays the interpreter's part as a three-stage machine: 0 tries to start the encounter, 1 waits
// for the after-battle step, 2 is done. It is hooked into the field update.
void RunEncounterChain() {
  // EndBattle recalculates the members, which drops an ability added by
  // hand; here it stands for one the member's gear or board gives.
  if (chain_grant_285) GrantNoKnockBack();
  // The else keeps both steps out of the same call, so the after-battle step cannot run in the
  // frame that started the encounter. A step that returns another flow leaves the stage alone and
  // is tried again.
  if (chain_stage == 0) {
    int32_t wait = 0;
    if (RunEncountCommand(chain_enemy, 0, wait) == BattleCommandFlow::BlockOnNext) chain_stage = 1;
  } else if (chain_stage == 1) {
    if (RunAfterBattleCommand(chain_enemy) == BattleCommandFlow::End) chain_stage = 2;
  }
}

TEST_F(BattleCommandsTest, BattleRoundTripResumesTheEventAndRemovesABeatenEnemy) {
  struct Case {
    const char* name;
    bool escaped;
    bool ability;
    bool enemy_stays, knocked_back;
  } cases[] = {
      {"won", false, false, false, false},
      {"escaped", true, false, true, true},
      {"escaped with 285", true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one test, so the setup is repeated by hand: the reset also clears the trace
    // hook and the party of the previous case.
    ResetAll();
    NewGame(GameState);
    SceneState = kSceneField;
    SceneChangeFade.Counter = 41;
    chain_grant_285 = c.ability;
    // An escaped battle leaves enemy 5 on the map; it has to go before the next case creates
    // object 5 again.
    DeleteMapObjects(0);
    CPlayerObject* leader = CreatePlayerObject(4, 5, 1, 2);
    CreateEnemyObject(5, 5, 5, 1, 0, 16, 0, -1, 0, 2, 10, 3, 4, 0);
    chain_stage = 0;
    SceneTrace().on_update_field = RunEncounterChain;
    end_escaped = c.escaped;
    Frame();
    ASSERT_EQ(chain_stage, 1);
    ASSERT_TRUE(BattleInFade.Active);
    int frames = 0;
    // The limit of 400 frames turns a battle that never returns into a failed check instead of an
    // endless loop.
    while (chain_stage == 1 && frames < 400) {
      Frame();
      EndTheBattleOnce();
      ++frames;
    }
    EXPECT_EQ(chain_stage, 2) << "the waiting event went on";
    EXPECT_EQ(SceneState, kSceneField);
    EXPECT_EQ(BattleOutFade.Escaped, c.escaped);
    EXPECT_EQ(MapObjectAt(5) != nullptr, c.enemy_stays);
    // A knock-back timer still running shows that the leader was pushed away. It is expected only
    // after an escape without the ability.
    EXPECT_EQ(leader->knockTimer > 0, c.knocked_back);
    SceneTrace().on_update_field = nullptr;
  }
}

int loads_seen = 0;
// Starts at a number that neither map change uses, so the check for 5 proves that the load event
// ran.
int map_in_load_event = -9;
void LoadEventChangesMapAgain() {
  ++loads_seen;
  // Only the first load asks for another map; without this condition the second load would request
  // a third change and so on. The pending map is read before the command, which replaces 5 with 9.
  if (loads_seen == 1) {
    map_in_load_event = PendingDestination.Map;
    RunChangeMapCommand(9, 2, 2, 2, 3);
  }
}

TEST_F(BattleCommandsTest, ChangeMapEndsTheEventAndChainsFromTheNewMapsLoadEvent) {
  loads_seen = 0;
  SceneTrace().on_load_map = LoadEventChangesMapAgain;
  EXPECT_EQ(RunChangeMapCommand(5, 1, 2, 3, 1), BattleCommandFlow::End);
  EXPECT_TRUE(SceneChangeFade.Active);
  EXPECT_EQ(SceneChangeFade.Counter, 0);
  EXPECT_FALSE(FixedStepFlag);
  std::vector<std::string> loads;
  // Both loads must happen before the one fade ends, because the loop stops as soon as it is
  // inactive. The limit of 60 frames guards against a fade that never finishes.
  for (int n = 0; n < 60 && SceneChangeFade.Active; ++n) {
    for (const std::string& line : Frame())
      if (line.rfind("LoadMap", 0) == 0) loads.push_back(line);
  }
  EXPECT_EQ(map_in_load_event, 5) << "MapNo in the load event reads the new map";
  EXPECT_EQ(loads, (std::vector<std::string>{"LoadMap 5 1 2 3 1", "LoadMap 9 2 2 2 3"}))
      << "the second change without a fade of its own";
  EXPECT_EQ(PendingDestination.Map, 9);
}

TEST_F(BattleCommandsTest, EndBattleEquipsRowZeroAgain) {
  // Row 0 may hold a weapon, armour or an accessory, so every place that could refer to it is
  // searched.
  auto wears_row_0 = [](const CPlayerData& c) {
    bool worn = c.MainWeaponRow == 0 || c.ArmourRow == 0;
    for (int32_t slot : c.AccessoryRows) worn = worn || slot == 0;
    return worn;
  };
  CPlayerData& member = GameState.Characters[GameState.PartySlots[0]];
  member.EquipRow(0, false);
  ASSERT_TRUE(wears_row_0(member)) << "the new game's first member holds gear in row 0";
  // Taking the gear off first, and asserting that it is gone, makes sure the final check can only
  // be met by EndBattle putting it back.
  member.UnequipRow(0);
  ASSERT_FALSE(wears_row_0(member));
  EndBattle(true);
  EXPECT_TRUE(BattleOutFade.Active);
  EXPECT_EQ(BattleOutFade.Counter, 0);
  EXPECT_TRUE(BattleOutFade.Escaped);
  EXPECT_TRUE(wears_row_0(member));
}

}  // namespace

namespace {

// The whole chain on the real field scene: an enemy walks into the leader,
// its encounter event starts the battle, and the field after the battle
// removes the beaten enemy.
TEST_F(BattleCommandsTest, FieldEnemyEncounterOnTheRunningField) {
  // No hook is set here, unlike in the round trip above: the enemy's own event has to start the
  // battle and finish the step after it.
  NewGame(GameState);
  SceneState = kSceneField;
  SceneChangeFade.Counter = 41;
  ListenToTriggers(false);
  DeleteMapObjects(0);
  CreatePlayerObject(3, 5, 1, 2);
  CEnemyObject* enemy = CreateEnemyObject(5, 6, 5, 1, 0, 16, 0, 15, 4, 2, 10, 3, 4, 0);
  ASSERT_NE(enemy, nullptr);
  end_escaped = false;
  int frames = 0;
  // The enemy needs time to walk from its start to the leader, so the number of frames is left
  // open up to 300.
  while (!BattleInFade.Active && frames < 300) {
    Frame();
    ++frames;
  }
  ASSERT_TRUE(BattleInFade.Active) << "the enemy reached the leader";
  EXPECT_EQ(BattleRequest.Leader, 2);
  EXPECT_EQ(BattleRequest.Level, 8);
  frames = 0;
  // Waits for the enemy to disappear and not for the scene to change, since it is removed only
  // after the field is back. The loop also ends at 400 frames, and the checks below then tell
  // which part failed.
  while (MapObjectAt(5) && frames < 400) {
    Frame();
    EndTheBattleOnce();
    ++frames;
  }
  EXPECT_EQ(MapObjectAt(5), nullptr) << "beaten and removed";
  EXPECT_EQ(SceneState, kSceneField);
}

}  // namespace
