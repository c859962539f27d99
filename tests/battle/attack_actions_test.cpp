// The plain attacks played through the factory and the runner, face to face:
// the actor's poses, the effects each frame makes, the frame of the hit and
// the frame the action ends, counted in script frames (1 is the 21st run).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/actions/action_factory.h"
#include "battle/actions/action_helpers.h"
#include "battle/actions/attack_actions.h"
#include "battle/battle_action.h"
#include "battle/damage_rules.h"
#include "database/action_data.h"
#include "platform/random.h"
#include "action_trace_fixture.h"

namespace {

using AttackActions = ActionTraceTest;

TEST_F(AttackActions, ScriptsPlayTheirFrames) {
  using V = std::vector<std::string>;
  struct Case {
    int32_t id;
    V poses, effects;
    std::vector<int32_t> hits;
    V sounds;
    int32_t end;
  };
  const Case cases[] = {
      {0, {"1:36/8", "4:44/12", "7:40/16"}, {"4:Standard"}, {4}, {"4:17"}, 30},
      {1, {"1:36/8", "4:44/12", "7:40/16"}, {"4:Standard"}, {4}, {"4:16"}, 30},
      {3, {"1:36/8", "4:44/12", "7:40/16"}, {"4:Standard"}, {4}, {"4:19"}, 30},
      {145, {"1:36/8", "4:44/12", "7:40/16"}, {"4:Standard"}, {4}, {"4:19"}, 30},
      {160, {"1:36/8", "4:44/12", "7:40/16"}, {"4:Standard"}, {4}, {"4:22"}, 30},
      {2, {"1:38/16", "4:49/16", "7:46/16"}, {"4:Standard"}, {4}, {"4:19"}, 30},
      {5, {"1:48/16"}, {"1:Line"}, {1}, {"1:30"}, 25},
      {28,
       {"1:40/22", "4:44/12", "7:36/40", "25:44/12", "28:40/12"},
       {"25:Standard"},
       {25},
       {"1:18", "25:19"},
       45},
      {48,
       {"1:40/22", "4:44/12", "7:36/40", "25:44/12", "28:40/12"},
       {"25:Standard"},
       {25},
       {"1:18", "25:22"},
       45},
      {11,
       {"1:41/16", "3:45/12", "5:37/18", "7:36/16", "9:44/12", "11:40/12", "13:41/16", "15:45/12",
        "17:37/20"},
       {"3:Large", "11:Large"},
       {5},
       {"5:16"},
       40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ActionId " << c.id);
    Plain(member_);
    Plain(enemy_);
    member_->Target = kEnemy;
    ScriptRandom(std::vector<double>(400, 1.5));  // every roll lands the blow
    const Trace t = Play(c.id, kMember);
    EXPECT_EQ(t.poses, c.poses);
    EXPECT_EQ(t.effects, c.effects);
    EXPECT_EQ(t.hits, c.hits);
    EXPECT_EQ(t.sounds, c.sounds);
    EXPECT_EQ(t.released, c.hits.front()) << "released on the hit";
    EXPECT_EQ(t.end, c.end);
  }
}

// Without SP for its skill level the spin never plays: the base's failure
// script runs in its place and nobody is hit.
TEST_F(AttackActions, WithoutSPTheScriptNeverRuns) {
  const int32_t pool = FindActionRow(11)->SkillLevel - 1;
  ASSERT_GE(pool, 0);
  member_->Data->SPUsed[pool] = static_cast<int32_t>(member_->Data->SPMax[pool]);
  const Trace t = Play(11, kMember);
  EXPECT_EQ(std::find(t.poses.begin(), t.poses.end(), "1:41/16"), t.poses.end());
  EXPECT_TRUE(t.effects.empty());
  EXPECT_EQ(enemy_->HP, 100000);
  EXPECT_EQ(std::find(t.sounds.begin(), t.sounds.end(), "5:16"), t.sounds.end());
  EXPECT_EQ(t.end, 36);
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
  EXPECT_EQ(t.sounds, (std::vector<std::string>{"4:20", std::to_string(flight + 4) + ":16"}));
  EXPECT_EQ(t.end, flight + 30);
}

// Each id's hit deals what the damage rule gives for its power, stat base
// and attack type: a weak attacker (attack 20) lets the base show, and every
// draw of the stream is the same number, so the draws' order does not
// matter.
TEST_F(AttackActions, EachIdHitsWithItsPowerBaseAndType) {
  struct Case {
    int32_t id, power, base, type;
  };
  const Case cases[] = {
      {0, 100, 0, AttackType::Melee},   {1, 100, 0, AttackType::Melee},
      {2, 100, 0, AttackType::Melee},   {3, 100, 0, AttackType::Melee},
      {4, 100, 0, AttackType::Ranged},  {5, 100, 0, AttackType::Beam},
      {11, 120, 50, AttackType::Melee}, {18, 100, 30, AttackType::Melee},
      {28, 160, 30, AttackType::Melee}, {38, 200, 0, AttackType::Ranged},
      {48, 200, 30, AttackType::Melee}, {144, 100, 0, AttackType::Melee},
      {145, 100, 0, AttackType::Melee}, {160, 150, 0, AttackType::Melee},
      {161, 250, 0, AttackType::Melee}, {162, 400, 0, AttackType::Melee},
      {163, 600, 0, AttackType::Melee}, {164, 800, 0, AttackType::Melee},
  };
  const std::vector<double> same(4000, 1.5);
  auto reset = [this] {
    Plain(member_);
    Plain(enemy_);
    member_->Data->Attack = 20;
    enemy_->Data->Defence = 1;
    member_->Target = kEnemy;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ActionId " << c.id);
    reset();
    ScriptRandom(same);
    Play(c.id, kMember);
    const int32_t dealt = 100000 - enemy_->HP;
    reset();
    ScriptRandom(same);
    const int32_t expected = ApplyAttack(kMember, kEnemy, c.power, c.base, c.type, Element::None, 0,
                                         16, 100, nullptr);
    EXPECT_GT(expected, 0);
    EXPECT_EQ(dealt, expected);
  }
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

TEST_F(AttackActions, EnemyBiteHitsOnTheFourthFrame) {
  const Trace t = Play(145, kEnemy);
  EXPECT_EQ(t.hits, std::vector<int32_t>{4});
  EXPECT_EQ(t.sounds, std::vector<std::string>{"4:19"});
  EXPECT_EQ(t.effects, std::vector<std::string>{"4:Standard"});
  EXPECT_EQ(SideFlip(enemy_), 2);
  EXPECT_EQ(SideFlip(member_), 0);
}

}  // namespace
