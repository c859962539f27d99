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
using Rows = std::vector<std::string>;

// What the player sees and hears of an attack, and the hits it asks for.
Rows Shown(const Trace& t, int32_t actor) {
  const std::string a = N(actor);
  return SortedRows(t.Of({("pose " + a).c_str(), ("turn " + a).c_str(), "effect", "steer", "kill",
                          "hit", "se", "release", "end"}));
}

std::string HitFlash(int32_t frame, int32_t id, int32_t target, int32_t image, int32_t flip) {
  return R(frame, "effect#" + N(id) + " Standard front @c" + N(target) + " img " + N(image) +
                      " flip " + N(flip) + " blend 2 colour FFFFFFFF");
}
std::string Hit(int32_t frame, int32_t actor, int32_t target, int32_t power, int32_t base,
                const char* type, int32_t sound) {
  return R(frame, "hit([" + N(target) + "]," + N(actor) + "," + N(power) + "," + N(base) + "," +
                      type + ",1,0," + N(sound) + ")");
}

// Each class's script, frame by frame, for a party member (flip 0) and an
// enemy (flip 2); every roll lands the blow.
TEST_F(AttackActions, ScriptsFrameByFrame) {
  struct Case {
    int32_t id, actor;
  };
  const Case cases[] = {{0, kMember},   {1, kMember},   {3, kMember},   {144, kEnemy},
                        {145, kEnemy},  {160, kMember}, {161, kMember}, {162, kMember},
                        {163, kMember}, {164, kMember}, {2, kMember},   {2, kEnemy},
                        {5, kMember},   {5, kEnemy},    {28, kMember},  {48, kEnemy},
                        {11, kMember},  {18, kEnemy}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ActionId " << c.id << " by " << c.actor);
    Plain(member_);
    Plain(enemy_);
    member_->Target = kEnemy;
    enemy_->Target = kMember;
    const int32_t a = c.actor, t = c.actor == kMember ? kEnemy : kMember;
    const int32_t f = c.actor == kMember ? 0 : 2;
    const std::string pose = "pose " + N(a) + " ";
    Rows expected;
    auto normal = [&](int32_t sound, int32_t image, int32_t power) {
      expected = {R(1, pose + "36/8"),          R(4, pose + "44/12"),
                  HitFlash(4, 1, t, image, f),  Hit(4, a, t, power, 0, "0xB0", sound),
                  R(4, "se " + N(sound)),       R(4, "release"),
                  R(7, pose + "40/16"),         R(30, "end")};
    };
    auto hard = [&](int32_t power, int32_t image, int32_t sound) {
      expected = {R(1, "se 18"),          R(1, pose + "40/22"),
                  R(4, pose + "44/12"),   R(7, pose + "36/40"),
                  R(25, pose + "44/12"),  HitFlash(25, 1, t, image, f),
                  Hit(25, a, t, power, 30, "0xB0", sound), R(25, "se " + N(sound)),
                  R(25, "release"),       R(28, pose + "40/12"),
                  R(45, "end")};
    };
    auto spin = [&](int32_t power, int32_t base) {
      const std::string large = " Large front @c" + N(a) + " img 16 flip ";
      expected = {R(1, pose + "41/16"),
                  R(3, pose + "45/12"),
                  R(3, "effect#1" + large + N(f) + " blend 2 colour FFFFFFFF"),
                  R(5, pose + "37/18"),
                  Hit(5, a, t, power, base, "0xB0", 16),
                  R(5, "se 16"),
                  R(5, "release"),
                  R(7, "turn " + N(a) + " 1"),
                  R(7, pose + "36/16"),
                  R(9, pose + "44/12"),
                  R(11, pose + "40/12"),
                  R(11, "effect#2" + large + N(f == 0 ? 3 : 1) + " blend 2 colour FFFFFFFF"),
                  R(13, "turn " + N(a) + " 0"),
                  R(13, pose + "41/16"),
                  R(15, pose + "45/12"),
                  R(17, pose + "37/20"),
                  R(40, "end")};
    };
    switch (c.id) {
      case 0: case 144: normal(17, 1, 100); break;
      case 1: normal(16, 0, 100); break;
      case 3: normal(19, 3, 100); break;
      case 145: normal(19, 8, 100); break;
      case 160: normal(22, 1, 150); break;
      case 161: normal(22, 1, 250); break;
      case 162: normal(22, 1, 400); break;
      case 163: normal(22, 1, 600); break;
      case 164: normal(22, 1, 800); break;
      case 2:
        expected = {R(1, pose + "38/16"),   R(4, pose + "49/16"),
                    HitFlash(4, 1, t, 2, f), Hit(4, a, t, 100, 0, "0xB0", 19),
                    R(4, "se 19"),          R(4, "release"),
                    R(7, pose + "46/16"),   R(30, "end")};
        break;
      case 5: {
        // Through the target and on far past the screen, 2.4 wide.
        CBattleCharacter *from = At(a), *to = At(t);
        const int32_t x1 = GetScreenCenterX(from), y1 = GetScreenCenterY(from);
        const int32_t ex = x1 + 1024 * (GetScreenCenterX(to) - x1);
        const int32_t ey = y1 + 1024 * (GetScreenCenterY(to) - y1);
        expected = {R(1, pose + "48/16"), Hit(1, a, t, 100, 0, "0x1C8", 30), R(1, "se 30"),
                    R(1, "effect#1 Line front @c" + N(a) + " to(" + N(ex) + "," + N(ey) +
                             ") blend 2 colour FFFF0000"),
                    R(1, "steer#1 width 240"), R(1, "release"), R(3, "kill#1"), R(25, "end")};
        break;
      }
      case 28: hard(160, 3, 19); break;
      case 48: hard(200, 1, 22); break;
      case 11: spin(120, 50); break;
      case 18: spin(100, 30); break;
    }
    ScriptRandom(std::vector<double>(400, 1.5));
    ExpectRows(Shown(Play(c.id, c.actor), a), expected);
  }
}

// The arrow flies from the archer's centre toward the target at 48 pixels a
// frame (the step of the grid's own rule),
// and its hit waits for it; the zero-distance shot hits twice as hard.
TEST_F(AttackActions, ArrowFliesToItsTargetAndHitsOnArrival) {
  struct Case {
    int32_t id, actor, power;
  };
  for (const Case& c : {Case{4, kMember, 100}, Case{4, kEnemy, 100}, Case{38, kMember, 200}}) {
    SCOPED_TRACE(::testing::Message() << "ActionId " << c.id << " by " << c.actor);
    const int32_t a = c.actor, t = c.actor == kMember ? kEnemy : kMember;
    int32_t dx = 0, dy = 0;
    const int32_t flight = static_cast<int32_t>(ComputeStepToward(t, a, 48.0, &dx, &dy));
    ASSERT_GT(flight, 1);
    ASSERT_EQ(dx < 0, a == kMember) << "the party shoots leftward";
    const std::string pose = "pose " + N(a) + " ";
    const Rows expected = {R(1, pose + "48/16"),
                           R(4, "se 20"),
                           R(4, "effect#1 Move front @c" + N(a) + " vel(" + N(dx) + "," + N(dy) +
                                    ") img 4 flip 0 blend 2 colour FFFFFFFF"),
                           R(4, pose + "39/20"),
                           Hit(flight + 4, a, t, c.power, 0, "0xF0", 16),
                           R(flight + 4, "se 16"),
                           R(flight + 4, "release"),
                           R(flight + 30, "end")};
    ScriptRandom(std::vector<double>(400, 1.5));
    ExpectRows(Shown(Play(c.id, c.actor), a), expected);
  }
}

// Without SP for its skill level the spin never plays: the base's failure
// script runs in its place and nobody is hit.
TEST_F(AttackActions, WithoutSPTheScriptNeverRuns) {
  const int32_t pool = FindActionRow(11)->SkillLevel - 1;
  ASSERT_GE(pool, 0);
  member_->Data->SPUsed[pool] = static_cast<int32_t>(member_->Data->SPMax[pool]);
  const Trace t = Play(11, kMember);
  // The actor flinches with SE 25, bows at 17 and the action ends at 36.
  const Rows expected = {R(1, "flinch 0"), R(1, "pose 0 " + N(CBattleCharacter::kPoseHit) + "/16"),
                         R(1, "se 25"), R(17, "pose 0 28/16"), R(36, "end")};
  EXPECT_EQ(SortedRows(t.Of({"pose 0", "flinch 0", "effect", "hit", "se", "end"})),
            SortedRows(expected));
  EXPECT_EQ(enemy_->HP, 100000);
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

}  // namespace
