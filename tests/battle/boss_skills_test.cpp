// The last battles' scripts: the phase changes that put a new group around
// the leader (the last one winning), the dream break and the end of the
// dream with their shaking pictures, and the dispel and gravity spells over
// the whole opposing side.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/actions/action_factory.h"
#include "battle/battle_action.h"
#include "battle/battle_character.h"
#include "battle/battle_effect.h"
#include "battle/battle_grid.h"
#include "battle/battle_scene.h"
#include "battle/battle_state.h"
#include "battle/combatant_kinds.h"
#include "battle/damage_rules.h"
#include "database/enemy_party.h"
#include "database/status_data.h"
#include "game/scene_service.h"
#include "platform/random.h"
#include "small_enemy_battle.h"
#include "support/battle_harness.h"
#include "support/scratch_folder.h"
#include "action_rows.h"

namespace {

using namespace action_rows;
using testing_support::BattleHarness;
using BossSkills = ActionTraceTest;

// Runs the action by hand, calling `each` before every script frame with
// the frame about to run; deletes it at its end.
template <typename F>
int32_t RunByHand(int32_t id, int32_t actor, F each) {
  CreateBattleAction(id, actor);
  CBattleAction* action = BattleScene.ActiveActionList.front();
  BattleScene.ActiveActionList.clear();
  int32_t r = 0;
  for (int32_t runs = 0; r <= 0 && runs < 400; ++runs) {
    each(action->Frame + 1, action, false);
    r = action->Update();
    each(action->Frame, action, true);
    UpdateEffectList(&BattleScene.FrontEffectList);
    UpdateEffectList(&BattleScene.BackEffectList);
  }
  const int32_t end = action->Frame;
  action->End();
  delete action;
  return end;
}

TEST_F(BossSkills, ResultsReleasesAndEnds) {
  struct Case {
    int32_t id, actor;
    Rows results;
  };
  const Case cases[] = {
      {227, kMember, {R(1, "DispelStatuses(4)"), R(31, "end")}},
      {223, kMember, {R(64, "InflictStatus(95,0,4,9,-1,1)"), R(64, "release"), R(80, "end")}},
      {206, kEnemy, {R(192, "end")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ActionId " << c.id);
    Fresh();
    ScriptRandom(std::vector<double>(40000, 1.5));
    ExpectRows(Play(c.id, c.actor).Of({"DispelStatuses", "InflictStatus", "release", "end"}), c.results);
  }
}

// Dispel sparks over each listed enemy eight frames apart, in colours of two
// channel draws and speeds of two more; a target that lost a good status
// flinches; the action holds its participants to its end.
TEST_F(BossSkills, DispelSparksOverEachTargetInTurn) {
  Fresh();
  Plain(Stand(5, 1, 0));
  Plain(Stand(6, 0, 2));
  ASSERT_TRUE(At(5)->AddStatus(StatusId::Barrier, 3));
  std::vector<double> stream;
  for (int32_t i = 0; i < 20000; ++i) {
    stream.push_back(1.0);    // red 128, then vx -8
    stream.push_back(1.999);  // blue 255, then vy +7 (1599 of 1601)
  }
  ScriptRandom(stream);
  const Trace trace = Play(227, kMember);
  EXPECT_EQ(trace.end, 47);
  EXPECT_EQ(trace.released, 0) << "held to its end";
  ExpectRows(trace.Of({"DispelStatuses"}), {R(1, "DispelStatuses(4)"), R(9, "DispelStatuses(5)"), R(17, "DispelStatuses(6)")});
  const int32_t who[] = {kEnemy, 5, 6};
  for (int32_t i = 0; i < 3; ++i) {
    const int32_t f = 1 + 8 * i;
    const Rows sparks = MadeOn(trace, f);
    EXPECT_EQ(CountOf(sparks, Unnumbered(f, "SpinParticle front @c" + N(who[i]) + " " + Vel(-8, 7) + " img 80 life 32", 2,
                                         0xFF8000FF)),
              16u);
    EXPECT_EQ(sparks.size(), 16u);
    EXPECT_EQ(trace.At(f, {("flinch " + N(who[i])).c_str()}).size(), who[i] == 5 ? 1u : 0u) << "frame " << f;
  }
  EXPECT_FALSE(StatusLasts(At(5), StatusId::Barrier));
}

// One channel drawn twice ends at 255; the speeds run from -8 to +8.
TEST_F(BossSkills, DispelColoursAndSpeeds) {
  struct Case {
    double draw;
    uint32_t colour;
    int32_t v;
  };
  for (const Case& c : {Case{1.0, 0xFFFF0000, -8}, Case{1.5, 0xFF00FF00, 0}, Case{1.999, 0xFF0000FF, 7}}) {
    SCOPED_TRACE(::testing::Message() << "draw " << c.draw);
    Fresh();
    ScriptRandom(std::vector<double>(40000, c.draw));
    const Trace trace = Play(227, kMember);
    EXPECT_EQ(CountOf(MadeOn(trace, 1), Unnumbered(1, "SpinParticle front @c4 " + Vel(c.v, c.v) + " img 80 life 32", 2,
                                                   c.colour)),
              16u);
  }
}

// Gravity: every second frame of 2-62 the targets flinch under two purple
// streaks each from 480 pixels above, one draw placing them; then the roll.
TEST_F(BossSkills, GravityPressesDownThenRolls) {
  struct Case {
    double draw;
    int32_t dx;
    bool lands;  // chance 95
  };
  for (const Case& c : {Case{1.5, 0, true}, Case{1.0, -127, true}, Case{1.999, 127, false}}) {
    SCOPED_TRACE(::testing::Message() << "draw " << c.draw);
    Fresh();
    ScriptRandom(std::vector<double>(40000, c.draw));
    const Trace trace = Play(223, kMember);
    const std::string streak = "FallParticle front " + Point(GetScreenCenterX(enemy_) + c.dx, GetScreenGroundY(enemy_) - 480) +
                               " " + Vel(0, 32) + " img 35 life 20";
    for (int32_t f = 1; f <= 64; ++f) {
      const bool even = f >= 2 && f <= 62 && f % 2 == 0;
      EXPECT_EQ(CountOf(MadeOn(trace, f), Unnumbered(f, streak, 2, 0xFFB040FF)), even ? 2u : 0u) << "frame " << f;
      EXPECT_EQ(MadeOn(trace, f).size(), even ? 2u : 0u) << "frame " << f;
      if (f < 64) {
        EXPECT_EQ(trace.At(f, {"se"}), even ? Rows{Se(f, 12)} : Rows{}) << "frame " << f;
      }
    }
    EXPECT_EQ(GetStatusTurns(enemy_, StatusId::Gravity) > 0, c.lands);
  }
  // The flinches, seen by hand: every even frame 2-62, also for a target
  // whose roll fails afterwards.
  Fresh();
  ScriptRandom(std::vector<double>(40000, 1.999));
  std::vector<int32_t> flinched;
  RunByHand(223, kMember, [&](int32_t frame, CBattleAction*, bool after) {
    if (!after) enemy_->FlinchFrames = 0;
    if (after && enemy_->FlinchFrames > 0) flinched.push_back(frame);
  });
  std::vector<int32_t> expected;
  for (int32_t f = 2; f <= 62; f += 2) expected.push_back(f);
  EXPECT_EQ(flinched, expected);
  EXPECT_FALSE(StatusLasts(enemy_, StatusId::Gravity));
}

// The end of the dream: the old picture shakes hardest (72) at frame 96 and
// fades over 192 frames; the first member is left alone, on its feet.
TEST_F(BossSkills, TheEndOfTheDreamLeavesTheFirstMemberAlone) {
  Fresh();
  CBattleCharacter* second = Plain(Stand(1, 7, 2));
  member_->HP = 0;
  ScriptRandom(std::vector<double>(40000, 1.5));
  const Trace trace = Play(206, kEnemy);
  EXPECT_EQ(trace.end, 192);
  EXPECT_FALSE(second->Present);
  EXPECT_EQ(member_->HP, 1);
  EXPECT_EQ(BattleScene.ShakeX, 0);
  EXPECT_EQ(BattleScene.ShakeY, 0);
  Rows sounds;
  for (int32_t f = 5; f <= 189; f += 4) sounds.push_back(Se(f, 22));
  ExpectRows(trace.Of({"se"}), sounds);
  EXPECT_EQ(trace.At(2, {"effect"}).size(), 1u);
  EXPECT_NE(trace.At(2, {"effect"}).front().find("BackGround back (0,0)"), std::string::npos);
  EXPECT_EQ(trace.At(192, {"kill"}), Rows{R(192, "kill#1")});
  for (int32_t f : {2, 96, 191})
    EXPECT_EQ(CountOf(trace.At(f, {"colour"}), R(f, "colour#1 " + Hex(WhiteAlpha((192 - f) * 255 / 192)))), 1u);
  Fresh();
  std::vector<int32_t> shake_x(200), shake_y(200);
  RunByHand(206, kEnemy, [&](int32_t frame, CBattleAction*, bool after) {
    if (after && frame >= 0 && frame < 200) {
      shake_x[frame] = BattleScene.ShakeX;
      shake_y[frame] = BattleScene.ShakeY;
    }
  });
  EXPECT_EQ((9216 - 0) / 128, 72) << "the peak, at frame 96";
  for (int32_t f : {2, 50, 96, 150, 191}) {
    const int32_t a = (9216 - (f - 96) * (f - 96)) / 128;
    EXPECT_EQ(shake_x[f], static_cast<int32_t>(std::sin(2.0 * f) * a)) << "frame " << f;
    EXPECT_EQ(shake_y[f], static_cast<int32_t>(std::cos(5.23 * f) * a)) << "frame " << f;
  }
  EXPECT_EQ(shake_x[192], 0);
}

// The dream break: the old picture shakes (A 1 at frame 2, 32 at 64, 0 at
// 127) and fades out, the other enemies go, the leader heals to its LP and
// the party gets its LP back with its commands forgotten.
TEST_F(BossSkills, TheDreamBreakShakesAndRestores) {
  Fresh();
  CBattleCharacter* other = Plain(Stand(5, 1, 0));
  enemy_->Data->MaxLP = 1000;
  enemy_->HP = 740;
  member_->Data->Damage = 500;
  member_->QueuedAction = 8;
  BattleRequest.Party = -1;
  const int32_t column = enemy_->Column, row = enemy_->Row;
  ScriptRandom(std::vector<double>(40000, 1.5));
  const Trace trace = Play(204, kEnemy);
  EXPECT_EQ(trace.end, 128);
  EXPECT_FALSE(other->Present);
  EXPECT_EQ(enemy_->HP, 1000);
  EXPECT_EQ(enemy_->ActionsThisRound, 1000);
  EXPECT_EQ(BattleScene.Round, 0);
  EXPECT_EQ(member_->QueuedAction, -1);
  EXPECT_EQ(trace.Of({"RecoverLP"}), Rows{R(128, "RecoverLP(0,100000)")});
  EXPECT_EQ(enemy_->Column, column) << "a random group's leader keeps its cell";
  EXPECT_EQ(enemy_->Row, row);
  Rows sounds;
  for (int32_t f = 5; f <= 125; f += 4) sounds.push_back(Se(f, 17));
  sounds.push_back(Se(128, 21));  // the LP recovery's own
  ExpectRows(trace.Of({"se"}), sounds);
  EXPECT_EQ(trace.At(128, {"kill"}), Rows{R(128, "kill#1")});
  for (int32_t f : {2, 64, 127})
    EXPECT_EQ(CountOf(trace.At(f, {"colour"}), R(f, "colour#1 " + Hex(WhiteAlpha((128 - f) * 255 / 128)))), 1u);

  Fresh();
  std::vector<int32_t> shake_x(140), shake_y(140);
  bool captured = false;
  RunByHand(204, kEnemy, [&](int32_t frame, CBattleAction*, bool after) {
    if (after && frame == 1) captured = BattleScene.CaptureScreen;
    if (after && frame >= 0 && frame < 140) {
      shake_x[frame] = BattleScene.ShakeX;
      shake_y[frame] = BattleScene.ShakeY;
    }
  });
  EXPECT_TRUE(captured);
  for (int32_t f : {2, 40, 64, 100, 127}) {
    const int32_t a = (4096 - (f - 64) * (f - 64)) / 128;
    EXPECT_EQ(shake_x[f], static_cast<int32_t>(std::sin(2.0 * f) * a)) << "frame " << f;
    EXPECT_EQ(shake_y[f], static_cast<int32_t>(std::cos(5.23 * f) * a)) << "frame " << f;
  }
  EXPECT_EQ(shake_x[128], 0);
  EXPECT_EQ(shake_y[128], 0);
}

// The leader of a fixed group goes back to the group's first cell.
TEST_F(BossSkills, TheDreamBreakPutsTheLeaderOnItsFormationCell) {
  Fresh();
  BattleRequest.Party = 0;  // its first member on (3, 1)
  ScriptRandom(std::vector<double>(40000, 1.5));
  RunByHand(204, kEnemy, [](int32_t, CBattleAction*, bool) {});
  EXPECT_EQ(enemy_->Column, EnemyPartyTable[0].MemberColumns[0]);
  EXPECT_EQ(enemy_->Row, EnemyPartyTable[0].MemberRows[0]);
  EXPECT_EQ(enemy_->X, 64 * enemy_->Column);
  EXPECT_EQ(enemy_->Y, 64 * enemy_->Row);
  BattleRequest.Party = -1;
}

// A phase plays nothing for 119 frames (the name board shows meanwhile),
// flashes the screen for 64 frames with sound 46 on frame 120 and ends on
// frame 200; only the last phase wins.
TEST_F(BossSkills, APhaseFlashesAtFrame120AndEndsAt200) {
  for (int32_t id : {200, 203}) {
    SCOPED_TRACE(::testing::Message() << "ActionId " << id);
    Fresh();
    SetBattleState(&BattleScene, 0);
    ScriptRandom(std::vector<double>(40000, 1.5));
    const Trace trace = Play(id, kEnemy);
    EXPECT_EQ(trace.end, 200);
    ExpectRows(trace.Of({"effect", "se"}), {ScreenFlash(120, 1, 64), Se(120, 46)});
    EXPECT_EQ(BattleScene.State, id == 203 ? BattleStateId::Victory : 0);
  }
}

class BossPhases : public ScratchFolderTest {};

// A phase change end to end: the old group goes, the new group stands in
// its cells at once and the leader on (0, 1), later slots stay as they
// were, the new field is loaded, and the battle goes on; the last phase
// wins it.
TEST_F(BossPhases, APhaseChangeReplacesTheGroupAndTheBattleGoesOn) {
  BattleHarness harness;
  ASSERT_TRUE(harness.Ok()) << harness.Error();
  StartSmallEnemyBattle(harness, 4);
  if (HasFatalFailure()) return;
  harness.Step(25);
  const EnemyPartyData& group = EnemyPartyTable[65];  // two members
  ASSERT_EQ(group.CountMembers(), 2);
  CEnemyCharacter& kept = BattleScene.EnemyPool[3];
  ASSERT_TRUE(kept.Present);
  const int32_t kept_type = kept.Enemy.EnemyType;
  const auto play = [](int32_t id, int32_t actor, int32_t target) {
    BattleScene.CharacterTable[actor]->Target = target;
    CreateBattleAction(id, actor);
    int32_t frames = 0;
    while (!BattleScene.ActiveActionList.empty() && frames < 400) {
      RunBattleActions();
      ++frames;
    }
    return frames;
  };
  EXPECT_EQ(play(202, kEnemyFirst, 0), 20 + 200);
  int32_t first_new = -1;
  for (int32_t j = 0; j < 2; ++j) {
    CEnemyCharacter& e = BattleScene.EnemyPool[j + 1];
    EXPECT_TRUE(e.Present);
    EXPECT_EQ(e.Enemy.EnemyType, group.MemberTypes[j]);
    EXPECT_EQ(e.Column, group.MemberColumns[j]);
    EXPECT_EQ(e.Row, group.MemberRows[j]);
    EXPECT_EQ(e.X, 64 * group.MemberColumns[j]) << "standing in its cell at once";
    EXPECT_EQ(e.Y, 64 * group.MemberRows[j]);
  }
  for (int32_t i = kEnemyFirst; i < kEnemyFirst + kEnemyCount; ++i)
    if (BattleScene.CharacterTable[i] == &BattleScene.EnemyPool[1]) first_new = i;
  EXPECT_EQ(BattleScene.EnemyPool[0].Column, 0);
  EXPECT_EQ(BattleScene.EnemyPool[0].Row, 1);
  EXPECT_EQ(kept.Enemy.EnemyType, kept_type) << "later slots as they were";
  EXPECT_TRUE(kept.Present);
  EXPECT_FALSE(BattleScene.FieldImage.ReleaseIfOtherName("data\\battlefield\\field20"));
  EXPECT_NE(BattleScene.State, BattleStateId::Victory);

  // The battle goes on with the new group: it is drawn among the present
  // combatants and the damage rule reaches it.
  harness.Step(30);
  EXPECT_NE(BattleScene.State, BattleStateId::Victory);
  ASSERT_GE(first_new, 0);
  const std::vector<int32_t> present = harness.PresentCombatants();
  EXPECT_NE(std::find(present.begin(), present.end(), first_new), present.end());
  const int32_t hp = BattleScene.EnemyPool[1].HP;
  ApplyAttack(0, first_new, 100, 0, AttackType::Fixed, Element::None, 0, -1, 100, nullptr);
  EXPECT_EQ(BattleScene.EnemyPool[1].HP, hp - 100);

  // The dream break then loads the dream that the leader's lost quarters
  // reach: 260 of 1000 lost is one quarter past the first.
  CBattleCharacter* leader = &BattleScene.EnemyPool[0];
  leader->Data->MaxLP = 1000;
  leader->Data->Damage = 0;
  leader->HP = 740;
  BattleRequest.Field = 3;
  play(204, kEnemyFirst, kEnemyFirst);
  EXPECT_FALSE(BattleScene.FieldImage.ReleaseIfOtherName("data\\battlefield\\field04"));
  EXPECT_EQ(leader->HP, 1000);
  play(204, kEnemyFirst, kEnemyFirst);
  EXPECT_FALSE(BattleScene.FieldImage.ReleaseIfOtherName("data\\battlefield\\field03")) << "at full HP";

  play(203, kEnemyFirst, 0);
  EXPECT_EQ(BattleScene.State, BattleStateId::Victory);
}

}  // namespace
