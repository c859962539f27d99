// The helpers the action scripts share: the side an action heads for, the
// magic circle's path, charge spending.

#include <gtest/gtest.h>

#include <cmath>

#include "battle/actions/action_helpers.h"
#include "battle/battle_action.h"
#include "battle/battle_effect.h"
#include "battle/battle_scene.h"
#include "database/status_data.h"
#include "platform/draw.h"
#include "rules_fixture.h"

namespace {

class ActionHelpers : public RulesTest {};

TEST_F(ActionHelpers, OpposingSide) {
  Stand(kPetFirst, 7, 2);
  struct Case {
    int32_t target, actor;
    bool toward_party;
  };
  const Case cases[] = {
      {kMember, kEnemy, true},     {kMember, kMember, true}, {kEnemy, kMember, false},
      {kEnemy, kEnemy, false},     {kPetFirst, kEnemy, true}, {kPetFirst, kMember, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "target " << c.target << ", actor " << c.actor);
    EXPECT_EQ(IsOpposingSide(c.target, c.actor), c.toward_party);
  }
}

// The side sign and the flip of an actor's effects: images face the
// enemies, so an enemy's are mirrored; its motions run the other way.
TEST_F(ActionHelpers, SideSignAndFlip) {
  EXPECT_EQ(SideSign(member_), -1);
  EXPECT_EQ(SideSign(enemy_), 1);
  EXPECT_EQ(SideFlip(member_), 0);
  EXPECT_EQ(SideFlip(enemy_), kFlipHorizontal);
}

TEST_F(ActionHelpers, RingPath) {
  const double kCorner = 54.0 * 3.141592 / 180.0;  // the star's second corner
  const double kThird = 198.0 * 3.141592 / 180.0;
  struct Case {
    int32_t step;
    double x, y;
  };
  const Case cases[] = {
      {0, 100, 60},   {32, 100, 60},  {8, 180, 100},
      {48, 100 + std::cos(kCorner) * 80, 100 + std::sin(kCorner) * 40},
      {112, 100, 60}, {150, 100, 60}, {144, 100, 60},
      {143, 100 + std::cos(31 * 2 * 3.141592 / 32 - 1.570796) * 80,
       100 + std::sin(31 * 2 * 3.141592 / 32 - 1.570796) * 40},  // the circle again, closing
      {120, 180, 100},
      // Halfway from the top corner to the second: (16 - 8) / 16 of each.
      {40, 100 + std::cos(kCorner) * 80 / 2, 100 + (-40 + std::sin(kCorner) * 40) / 2},
      // Halfway from the second corner to the third (198 degrees).
      {56, 100 + (std::cos(kCorner) + std::cos(kThird)) * 80 / 2,
       100 + (std::sin(kCorner) + std::sin(kThird)) * 40 / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "step " << c.step);
    double x = 0, y = 0;
    RingPathPoint(c.step, 100, 100, &x, &y);
    EXPECT_NEAR(x, c.x, 0.01);
    EXPECT_NEAR(y, c.y, 0.01);
  }
}

// The trail effect is moved onto the path's point exactly.
TEST_F(ActionHelpers, PlaceOnRingPathMovesTheTrail) {
  CBattleEffect* trail = CreateBattleEffect(&BattleScene.FrontEffectList, kEffectTailLine, 0, 0,
                                            PackEffectVector(0, 0), PackPair(16, 2), BlendAdditive,
                                            0xFFFFFFFF);
  ASSERT_NE(trail, nullptr);
  double x = 0, y = 0;
  RingPathPoint(52, 300, 200, &x, &y);
  PlaceOnRingPath(trail, 52, 300, 200);
  EXPECT_DOUBLE_EQ(trail->x, x);
  EXPECT_DOUBLE_EQ(trail->y, y);
  EXPECT_NE(x, static_cast<int32_t>(x)) << "a point between two corners is not whole";
  ClearEffectList(&BattleScene.FrontEffectList);
}

TEST_F(ActionHelpers, ChargeLastsForTheActionOnly) {
  CBattleAction action;
  action.Actor = kMember;
  member_->AddStatus(StatusId::Charge, 3);
  ConsumeCharge(&action);
  EXPECT_EQ(GetStatusTurns(member_, StatusId::Charge), 1);
  ConsumeCharge(&action);  // a second spend changes nothing
  EXPECT_EQ(GetStatusTurns(member_, StatusId::Charge), 1);
  action.Actor = kEnemy;
  ConsumeCharge(&action);
  EXPECT_FALSE(StatusLasts(enemy_, StatusId::Charge));
  action.Actor = -1;
  ConsumeCharge(&action);
}

}  // namespace
