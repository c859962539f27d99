// The plain attacks played through the factory and the runner, face to face:
// the actor's poses, the effects each frame makes, the frame of the hit and
// the frame the action ends, counted in script frames (1 is the 21st run).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/actions/action_factory.h"
#include "battle/actions/action_helpers.h"
#include "battle/actions/attack_actions.h"
#include "battle/battle_action.h"
#include "action_trace_fixture.h"

namespace {

using AttackActions = ActionTraceTest;

TEST_F(AttackActions, ScriptsPlayTheirFrames) {
  using V = std::vector<std::string>;
  struct Case {
    int32_t id;
    V poses, effects;
    std::vector<int32_t> hits;
    int32_t end;
  };
  const Case cases[] = {
      {0, {"1:36/8", "4:44/12", "7:40/16"}, {"4:Standard"}, {4}, 30},
      {3, {"1:36/8", "4:44/12", "7:40/16"}, {"4:Standard"}, {4}, 30},
      {160, {"1:36/8", "4:44/12", "7:40/16"}, {"4:Standard"}, {4}, 30},
      {2, {"1:38/16", "4:49/16", "7:46/16"}, {"4:Standard"}, {4}, 30},
      {5, {"1:48/16"}, {"1:Line"}, {1}, 25},
      {28, {"1:40/22", "4:44/12", "7:36/40", "25:44/12", "28:40/12"}, {"25:Standard"}, {25}, 45},
      {11,
       {"1:41/16", "3:45/12", "5:37/18", "7:36/16", "9:44/12", "11:40/12", "13:41/16", "15:45/12",
        "17:37/20"},
       {"3:Large", "11:Large"},
       {5},
       40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ActionId " << c.id);
    Plain(member_);
    Plain(enemy_);
    member_->Target = kEnemy;
    const Trace t = Play(c.id, kMember);
    EXPECT_EQ(t.poses, c.poses);
    EXPECT_EQ(t.effects, c.effects);
    EXPECT_EQ(t.hits, c.hits);
    EXPECT_EQ(t.released, c.hits.front()) << "released on the hit";
    EXPECT_EQ(t.end, c.end);
  }
}

// The arrow's hit and end wait for its flight: 192 pixels at 48 a frame.
TEST_F(AttackActions, ShotHitsWhenTheArrowArrives) {
  const int32_t flight = static_cast<int32_t>(ComputeStepToward(kEnemy, kMember, 48.0, nullptr,
                                                                nullptr));
  ASSERT_GT(flight, 0);
  const Trace t = Play(4, kMember);
  EXPECT_EQ(t.poses, (std::vector<std::string>{"1:48/16", "4:39/20"}));
  EXPECT_EQ(t.effects, std::vector<std::string>{"4:Move"});
  EXPECT_EQ(t.hits, std::vector<int32_t>{flight + 4});
  EXPECT_EQ(t.end, flight + 30);
}

// A target that comes up to the archer just before the arrow's end frame
// moves that frame into the past: the action still ends, once.
TEST_F(AttackActions, ShotWhoseTargetComesCloserStillEnds) {
  const int32_t flight = static_cast<int32_t>(ComputeStepToward(kEnemy, kMember, 48.0, nullptr,
                                                                nullptr));
  ASSERT_GT(flight, 1);
  CreateBattleAction(4, kMember);
  CBattleAction* action = BattleScene.ActiveActionList.front();
  int32_t ends = 0, frame = 0;
  for (int32_t run = 1; run <= 200 && ends == 0; ++run) {
    frame = run - CBattleAction::kPreparationFrames;
    if (frame == flight + 29) enemy_->X = member_->X;
    if (action->Update() > 0) ++ends;
  }
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(frame, flight + 29);
  EXPECT_FALSE(action->Busy);
  BattleScene.ActiveActionList.clear();
  delete action;
}

TEST_F(AttackActions, EnemyEffectsAreMirrored) {
  const Trace t = Play(145, kEnemy);
  EXPECT_EQ(t.hits, std::vector<int32_t>{4});
  ASSERT_EQ(t.effects, std::vector<std::string>{"4:Standard"});
  EXPECT_EQ(SideFlip(enemy_), 2);
  EXPECT_EQ(SideFlip(member_), 0);
}

}  // namespace
