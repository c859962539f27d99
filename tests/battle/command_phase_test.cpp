// The command phase played with keys on a real battle: the member walk over
// a sleeping member, forward and back, cancel at member 0, a weapon change
// kept in the member's record, and a won battle's result screen.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/battle_menus.h"
#include "battle/battle_result.h"
#include "battle/battle_scene.h"
#include "battle/battle_state.h"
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

// Each test plays on its own harness and battle, but reads the globals BattleScene and GameState
// directly, so what one test leaves there could reach the next unless TearDown clears it.
class CommandPhase : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    harness_ = std::make_unique<BattleHarness>();
    ASSERT_TRUE(harness_->Ok()) << harness_->Error();
    int32_t kind = -1;
    for (int32_t type = 0; type < kDefinedEnemyTypes && kind < 0; ++type)
      if (EnemyTypeTable[type].CellSize == 1) kind = type;
    harness_->SetMapEnemies({kind});
    BattleRequestRecord request;
    request.Party = -1;
    request.Leader = kind;
    request.Level = 1;
    request.Count = 1;
    request.Field = 3;
    ASSERT_TRUE(harness_->StartBattle(request));
    // The wait is bounded at 300 frames: a battle that does not get to the command phase fails the
    // assertion below instead of hanging the run.
    for (int i = 0; i < 300 && BattleScene.State != BattleStateId::TurnStart; ++i) harness_->Step();
    ASSERT_EQ(BattleScene.State, BattleStateId::TurnStart);
    harness_->Step(5);
  }
  void TearDown() override {
    // The fade is a global that outlives the harness. The won battle leaves it active, and that
    // test also expects it to be inactive after the first key.
    BattleOutFade = {};
    harness_.reset();
    ScratchFolderTest::TearDown();
  }
  // Presses the key for one frame, then lets the menus settle.
  void Tap(uint8_t key, int settle = 4) {
    // The press is dated one frame ahead, on the next frame to run, and the release one frame
    // later. With settle at 0 the release would still be pending when the next Tap dates its press
    // on the same frame.
    const int f = harness_->Driver().FrameNumber() + 1;
    tape_.push_back({f, key, true});
    tape_.push_back({f + 1, key, false});
    harness_->Driver().SetTape(tape_);
    harness_->Step(1 + settle);
  }
  static CBattleMenu* LastMenu() {
    CBattleMenu* m = &BattleScene.BattleMenuRoot;
    while (m->Child != nullptr) m = m->Child;
    return m;
  }
  // Unlike LastMenu, this passes over menus whose CloseFrames is not 0. They can still hang in the
  // chain after a key closed them. The root itself is not a candidate, so the result may be null.
  static CBattleMenu* LastOpenMenu() {
    CBattleMenu* found = nullptr;
    for (CBattleMenu* m = BattleScene.BattleMenuRoot.Child; m != nullptr; m = m->Child)
      if (m->CloseFrames == 0) found = m;
    return found;
  }
  // A null menu and a menu of another class both fail the cast and give -1, which no member index
  // equals.
  static int32_t CommandMenuMember() {
    auto* p = dynamic_cast<CPersonal*>(LastOpenMenu());
    return p != nullptr ? p->MemberIndex : -1;
  }

  std::unique_ptr<BattleHarness> harness_;
  std::vector<TapeEvent> tape_;
};

TEST_F(CommandPhase, WalkOverASleeperForwardAndBack) {
  ASSERT_NE(dynamic_cast<CTurnStart*>(LastMenu()), nullptr);
  // The sleep has to be in place before the first command is given, because the walk looks for the
  // next member once member 0's target is chosen.
  BattleScene.PartyPool[1].AddStatus(StatusId::Sleep, 3);
  Tap(host::key::C);  // fight
  ASSERT_EQ(CommandMenuMember(), 0);
  Tap(host::key::C);  // skills
  ASSERT_NE(dynamic_cast<CSelectSkill*>(LastOpenMenu()), nullptr);
  Tap(host::key::C);  // the first skill
  ASSERT_NE(dynamic_cast<CSetTarget*>(LastOpenMenu()), nullptr);
  Tap(host::key::C);  // the first target
  EXPECT_GE(BattleScene.PartyPool[0].QueuedAction, 0);
  EXPECT_GE(BattleScene.PartyPool[0].Target, kEnemyFirst);
  EXPECT_EQ(CommandMenuMember(), 2) << "the sleeper is passed over";
  Tap(host::key::Z);
  EXPECT_EQ(CommandMenuMember(), 0) << "back over the sleeper";
  EXPECT_EQ(BattleScene.PartyPool[0].QueuedAction, -1) << "the choice is dropped";
  Tap(host::key::Z);  // cancel at member 0
  EXPECT_EQ(BattleScene.State, BattleStateId::TurnStart);
  EXPECT_NE(dynamic_cast<CTurnStart*>(LastOpenMenu()), nullptr);
}

TEST_F(CommandPhase, AWeaponChangeIsKeptInTheRecord) {
  Tap(host::key::C);
  auto* menu = dynamic_cast<CPersonal*>(LastOpenMenu());
  ASSERT_NE(menu, nullptr);
  ASSERT_GE(menu->WeaponCount, 2);
  CPlayerData* record = BattleScene.PartyPool[0].Member;
  const int32_t before = record->MainWeaponRow;
  Tap(host::key::Right, 20);  // the selector slides to the next entry
  EXPECT_NE(record->MainWeaponRow, before);
  EXPECT_EQ(record->MainWeaponRow, menu->WeaponRows[menu->WeaponSelector.Index]);
  // The battle member points at the character's record in GameState itself, not at a copy, so the
  // new weapon is still there after the battle.
  EXPECT_EQ(record, &GameState.Characters[record->Value]);
}

TEST_F(CommandPhase, AWonBattleShowsTheResultAndAKeyEndsIt) {
  // Money is read before the win, so the total expected below holds whenever the screen pays the
  // gain out.
  const int32_t money = GameState.Money;
  testing_support::WinBattleNow();
  for (int i = 0; i < 300 && BattleScene.State != BattleStateId::Result; ++i) harness_->Step();
  ASSERT_EQ(BattleScene.State, BattleStateId::Result);
  auto* screen = dynamic_cast<CResultExp*>(LastOpenMenu());
  ASSERT_NE(screen, nullptr);
  const int32_t gain = screen->MoneyGain;
  EXPECT_GT(gain, 0);
  Tap(host::key::C, 2);  // skips the count
  EXPECT_EQ(GameState.Money, money + gain);
  EXPECT_FALSE(BattleOutFade.Active);
  Tap(host::key::C, 1);
  EXPECT_TRUE(BattleOutFade.Active) << "the second key ends the battle";
}

}  // namespace
