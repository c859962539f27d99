// Whole battles through the shell's frame, on the generated data set: the
// states a battle walks through and how each way of ending hands it back.

#include "battle/battle_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <memory>
#include <utility>
#include <vector>

#include "battle/battle_scene.h"
#include "battle/battle_scheduler.h"
#include "battle/battle_message.h"
#include "database/enemy_type.h"
#include "database/status_data.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "host/key_codes.h"
#include "support/battle_harness.h"
#include "support/scratch_folder.h"

namespace {

using testing_support::BattleHarness;
using testing_support::TapeEvent;
using Trace = std::vector<std::pair<int32_t, int32_t>>;  // state, battle frame

Trace* trace = nullptr;

// Records every state change into `t`, with its battle frame counted from
// the opening (the frame counter runs on from battle to battle).
void Listen(Trace* t) {
  trace = t;
  static int32_t opening = 0;
  BattleStateObserver = [](int32_t state, int32_t frame) {
    if (state == BattleStateId::Opening) opening = frame;
    trace->push_back({state, frame - opening});
  };
}

class BattleRun : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    harness_ = std::make_unique<BattleHarness>();
    ASSERT_TRUE(harness_->Ok()) << harness_->Error();
  }
  void TearDown() override {
    BattleStateObserver = nullptr;
    trace = nullptr;
    harness_.reset();
    ScratchFolderTest::TearDown();
  }

  static BattleRequestRecord Request(int32_t flags) {
    std::vector<int32_t> kinds;
    for (int32_t type = 0; type < kDefinedEnemyTypes && kinds.size() < 2; ++type)
      if (EnemyTypeTable[type].CellSize == 1) kinds.push_back(type);
    BattleRequestRecord request;
    request.Party = -1;
    request.Leader = kinds.at(0);
    request.Level = 8;
    request.Count = 3;
    request.Field = 3;
    request.Flags = flags;
    return request;
  }

  bool Start(int32_t flags) {
    std::vector<int32_t> kinds;
    for (int32_t type = 0; type < kDefinedEnemyTypes && kinds.size() < 2; ++type)
      if (EnemyTypeTable[type].CellSize == 1) kinds.push_back(type);
    harness_->SetMapEnemies({kinds.at(1)});
    return harness_->StartBattle(Request(flags));
  }

  void Tap(uint8_t key) {
    const int f = harness_->Driver().FrameNumber() + 1;
    tape_.push_back({f, key, true});
    tape_.push_back({f + 1, key, false});
    harness_->Driver().SetTape(tape_);
    harness_->Step(3);  // a key pressed again the frame after it went up counts 0, not 1
  }

  bool StepUntil(const std::function<bool()>& reached, int frames) {
    for (int i = 0; i < frames; ++i) {
      if (reached()) return true;
      harness_->Step(1);
    }
    return reached();
  }
  static bool InState(int32_t state) { return BattleScene.State == state; }

  std::unique_ptr<BattleHarness> harness_;
  std::vector<TapeEvent> tape_;
};

using namespace BattleStateId;

// Fight one round, then run: every state change and its battle frame.
Trace PlayFightThenRun(const std::function<bool(int32_t)>& start,
                       const std::function<void(uint8_t)>& tap,
                       const std::function<bool(const std::function<bool()>&, int)>& until) {
  Trace seen;
  Listen(&seen);
  if (!start(0)) return {};
  until([] { return BattleScene.State == TurnStart; }, 60);
  tap(host::key::C);  // fight
  // Each member: skills, the first skill, the first target.
  for (int i = 0; i < 12; ++i) tap(host::key::C);
  until([] { return BattleScene.State == TurnStart && BattleScene.Round == 1; }, 1200);
  tap(host::key::Down);
  tap(host::key::Down);
  tap(host::key::C);  // run
  until([] { return SceneState == kSceneField; }, 200);
  return seen;
}

TEST_F(BattleRun, AWholeBattleFromOneSeedGivesOneTrace) {
  auto start = [this](int32_t flags) { return Start(flags | 0x4); };
  auto tap = [this](uint8_t key) { Tap(key); };
  auto until = [this](const std::function<bool()>& r, int n) { return StepUntil(r, n); };
  const Trace first = PlayFightThenRun(start, tap, until);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(SceneState, kSceneField);
  EXPECT_TRUE(BattleOutFade.Escaped);
  // Opening, the command phase, the walk past the four members, the action
  // phase, the round end, the next command phase, the escape.
  std::vector<int32_t> states;
  for (auto [state, frame] : first) states.push_back(state);
  // Each member's walk: its command menu, its skill list (+1), its target
  // list (+6), then the next member (+8).
  const std::vector<int32_t> expected = {Opening,  TurnStart, 64, 65, 70, 72, 73, 78, 80, 81,
                                         86,       88,        89, 94, 96, ActionPhase,
                                         RoundEnd, TurnStart, Escape};
  EXPECT_EQ(states, expected);
  EXPECT_EQ(first[1].second, 11) << "the command phase starts on the 11th battle frame";

  harness_.reset();
  tape_.clear();
  harness_ = std::make_unique<BattleHarness>(BattleHarness::Options{.write_data_set = false});
  ASSERT_TRUE(harness_->Ok());
  const Trace second = PlayFightThenRun(start, tap, until);
  EXPECT_EQ(second, first);
}

TEST_F(BattleRun, EveryEndHandsTheBattleBack) {
  struct Case {
    const char* what;
    int32_t flags;
    std::function<void()> end;
    bool escaped;
    int32_t last_state;
  };
  const Case cases[] = {
      {"victory", 0, [] { testing_support::WinBattleNow(); }, false, Result},
      {"victory without a result screen", 0x100, [] { testing_support::WinBattleNow(); }, false,
       Result},
      {"escape", 0x4, [] { SetBattleState(&BattleScene, Escape); }, true, Escape},
      {"defeat allowed", 0x1,
       [] {
         for (CPlayerCharacter& m : BattleScene.PartyPool)
           if (IsStanding(&m)) TakeDamage(&m, false, m.HP, 0);
         CheckBattleEnd(&BattleScene);
       },
       true, Defeat},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Start(c.flags));
    ASSERT_TRUE(StepUntil([] { return InState(TurnStart); }, 60));
    c.end();
    ASSERT_TRUE(StepUntil(
        [] {
          // The result screen waits for the player's key.
          if (InState(Result)) testing_support::LeaveResultScreenNow();
          return BattleOutFade.Active;
        },
        200));
    EXPECT_EQ(BattleOutFade.Escaped, c.escaped);
    EXPECT_EQ(BattleScene.State, c.last_state);
    ASSERT_TRUE(StepUntil([] { return SceneState == kSceneField && !BattleOutFade.Active; }, 60));
  }
}

// Enemies first and one round: the enemies act, the party gets one command
// phase, and the end of that second round ends the battle as an escape.
TEST_F(BattleRun, OneRoundWithTheEnemiesFirst) {
  Trace seen;
  Listen(&seen);
  ASSERT_TRUE(Start(0x2000 | 0x20));
  ASSERT_TRUE(StepUntil([] { return InState(TurnStart); }, 600));
  EXPECT_EQ(BattleScene.Round, 1);
  Tap(host::key::C);
  for (int i = 0; i < 12; ++i) Tap(host::key::C);  // each member's first skill at the first target
  ASSERT_TRUE(StepUntil([] { return BattleOutFade.Active; }, 600));
  EXPECT_TRUE(BattleOutFade.Escaped);
  std::vector<int32_t> states;
  for (auto [state, frame] : seen) states.push_back(state);
  const std::vector<int32_t> expected = {Opening, ActionPhase, RoundEnd, TurnStart, 64, 65,
                                         70,      72,          73,       78,        80, 81,
                                         86,      88,          89,       94,        96,
                                         ActionPhase, RoundEnd};
  EXPECT_EQ(states, expected);
}

// First strike: the command phase comes on the 21st frame, and every
// standing enemy has been rolled for STUN! (stunned, or a MISS! or GUARD).
TEST_F(BattleRun, FirstStrikeOpensLaterAndRollsForStun) {
  for (int32_t flags : {0, 0x8}) {
    SCOPED_TRACE(flags);
    Trace seen;
    Listen(&seen);
    ASSERT_TRUE(Start(flags));
    ASSERT_TRUE(StepUntil([] { return InState(TurnStart); }, 60));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].second, flags ? 21 : 11);
    int32_t rolled = 0, standing = 0;
    for (CEnemyCharacter& e : BattleScene.EnemyPool) {
      if (!IsStanding(&e)) continue;
      ++standing;
      if (StatusLasts(&e, StatusId::Stun)) ++rolled;
    }
    for (CBattleMessage* m = BattleScene.BattleMessageList.Next; m != nullptr; m = m->Next)
      if (std::string(m->Text) == "MISS!" || std::string(m->Text) == "GUARD") ++rolled;
    EXPECT_EQ(rolled, flags ? standing : 0);
    EXPECT_GT(standing, 0);
    testing_support::EscapeBattleNow();
    ASSERT_TRUE(StepUntil([] { return SceneState == kSceneField && !BattleOutFade.Active; }, 200));
  }
}

TEST_F(BattleRun, VictoryWaitsFortyFramesThenShowsSixteen) {
  ASSERT_TRUE(Start(0x100));
  ASSERT_TRUE(StepUntil([] { return InState(TurnStart); }, 60));
  testing_support::WinBattleNow();
  ASSERT_EQ(BattleScene.State, Victory);
  int frames = 0;
  while (BattleScene.State == Victory && frames < 100) {
    harness_->Step(1);
    ++frames;
  }
  EXPECT_EQ(frames, 41);
  EXPECT_EQ(BattleScene.State, VictoryDisplay);
  harness_->Step(16);
  EXPECT_EQ(BattleScene.State, Result);
  EXPECT_TRUE(BattleOutFade.Active);
}

// A request that places no enemy at all is won on the battle's first frame,
// with the field's music and no result screen, instead of leaving a member's
// target menu with nothing to aim at.
TEST_F(BattleRun, ABattleWithoutEnemiesIsWonOnItsFirstFrame) {
  struct Case {
    const char* what;
    int32_t party, leader;
  };
  const Case cases[] = {
      {"a party row past the table", 999, 0},
      {"a leader kind past the table, no kinds on the map", -1, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Trace seen;
    Listen(&seen);
    harness_->SetMapEnemies({});
    GameState.FieldBGM = 5;
    BattleRequestRecord request = Request(0);
    request.Party = c.party;
    request.Leader = c.leader;
    ASSERT_TRUE(harness_->StartBattle(request));
    for (const CEnemyCharacter& e : BattleScene.EnemyPool) ASSERT_FALSE(e.Present);
    harness_->Step(1);
    EXPECT_EQ(seen, (Trace{{Opening, 0}, {Result, 1}}));
    EXPECT_TRUE(BattleOutFade.Active);
    EXPECT_FALSE(BattleOutFade.Escaped);
    EXPECT_EQ(BattleScene.BattleMenuRoot.Child, nullptr) << "no result screen";
    EXPECT_EQ(GameState.CurrentBGM, 5);
    ASSERT_TRUE(StepUntil([] { return SceneState == kSceneField && !BattleOutFade.Active; }, 60));
  }
}

TEST_F(BattleRun, DefeatWithoutTheFlagEndsInTheGameOverAndTheTitle) {
  ASSERT_TRUE(Start(0));
  ASSERT_TRUE(StepUntil([] { return InState(TurnStart); }, 60));
  for (CPlayerCharacter& m : BattleScene.PartyPool)
    if (IsStanding(&m)) TakeDamage(&m, false, m.HP, 0);
  ASSERT_TRUE(CheckBattleEnd(&BattleScene));
  ASSERT_TRUE(StepUntil([] { return InState(GameOver); }, 60));
  EXPECT_FALSE(BattleOutFade.Active) << "no way back to the field";
  ASSERT_TRUE(StepUntil([] { return SceneChangeFade.Active; }, 400));
  EXPECT_EQ(BattleScene.FramesInState, 320);
  EXPECT_EQ(PendingDestination.Map, -2);
  ASSERT_TRUE(StepUntil([] { return SceneState == kSceneTitle; }, 60));
}

TEST_F(BattleRun, AFailedEscapeCostsTheTurnAndTheNextFailsLess) {
  ASSERT_TRUE(Start(0x2));  // always fails
  ASSERT_TRUE(StepUntil([] { return InState(TurnStart); }, 60));
  SetBattleState(&BattleScene, Escape);
  EXPECT_EQ(BattleScene.State, EscapeFailed);
  EXPECT_EQ(BattleScene.EscapeAttempts, 1);
  harness_->Step(40);
  EXPECT_EQ(BattleScene.State, EscapeFailed);
  harness_->Step(1);
  EXPECT_EQ(BattleScene.State, ActionPhase) << "41 frames after the attempt";
  for (CPlayerCharacter& m : BattleScene.PartyPool) EXPECT_EQ(m.QueuedAction, -1);
}

TEST_F(BattleRun, EscapeChance) {
  ASSERT_TRUE(Start(0));
  BattleScene.Flags = 0;
  GameState.Difficulty = 0;
  BattleScene.EscapeAttempts = 0;
  const int32_t base = RollEscapeChance(&BattleScene);
  EXPECT_EQ(BattleScene.EscapeAttempts, 1);
  const int32_t after_one = RollEscapeChance(&BattleScene);
  EXPECT_EQ(after_one, std::max(base - 20, 0)) << "each try lowers the next by 20";
  BattleScene.Flags = 0x4;
  EXPECT_EQ(RollEscapeChance(&BattleScene), 0);
  BattleScene.Flags = 0x6;
  EXPECT_EQ(RollEscapeChance(&BattleScene), 1000) << "0x2 wins over 0x4";
  BattleScene.Flags = 0;
  GameState.Difficulty = 1;
  BattleScene.EscapeAttempts = 0;
  const int32_t hard = RollEscapeChance(&BattleScene);
  EXPECT_EQ(hard, 100 - (100 - base) / 2);
}

}  // namespace
