// The actor's turn after one of its actions ended.

#include <gtest/gtest.h>

#include "battle/battle_scheduler.h"
#include "database/status_data.h"
#include "grid_battle_fixture.h"

namespace {

constexpr int32_t kTwoActions = 379;
constexpr int32_t kTurnKeepingAction = 204;

class TurnEnd : public GridBattleTest {};

TEST_F(TurnEnd, FinishActorAction) {
  struct Case {
    const char* what;
    int32_t queued;
    bool two_actions, fallen, vanishes;
    int32_t actions_after, queued_after;
    bool rapid_after, present_after;
  };
  const Case cases[] = {
      {"one action a turn: the turn is over", 9, false, false, false, 1, -1, false, true},
      {"action 204 does not end the turn", kTurnKeepingAction, false, false, false, 0,
       kTurnKeepingAction, true, true},
      {"a fallen actor's 204 does", kTurnKeepingAction, false, true, false, 1, -1, false, true},
      {"two actions a turn: another is chosen", 9, true, false, false, 1, 9, true, true},
      {"ability 306: gone", 9, false, false, true, 1, -1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    CBattleCharacter* actor = Stand(0, 6, 1);
    actor->QueuedAction = c.queued;
    actor->AddStatus(StatusId::Rapid, 2);
    if (c.two_actions) GiveCharacterAbility(0, kTwoActions);
    if (c.vanishes) GiveCharacterAbility(0, 306);
    if (c.fallen) actor->HP = 0;
    FinishActorAction(0, &BattleScene);
    EXPECT_EQ(actor->ActionsThisRound, c.actions_after);
    EXPECT_EQ(actor->QueuedAction, c.queued_after);
    EXPECT_EQ(StatusLasts(actor, StatusId::Rapid), c.rapid_after);
    EXPECT_EQ(actor->Present, c.present_after);
  }
}

TEST_F(TurnEnd, BerserkTakesTheRunawayAttackOfTheSkillLevel) {
  CBattleCharacter* actor = Stand(0, 6, 1);
  actor->QueuedAction = 14;  // skill level 3
  ApplyBerserkRule(actor);
  EXPECT_EQ(actor->QueuedAction, 14) << "not while BERSERK does not last";
  actor->AddStatus(StatusId::Berserk, 3);
  ApplyBerserkRule(actor);
  EXPECT_EQ(actor->QueuedAction, 163);
  actor->QueuedAction = 5000;  // no row to read
  ApplyBerserkRule(actor);
  EXPECT_EQ(actor->QueuedAction, 5000);
}

}  // namespace
