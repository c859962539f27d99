// The elemental sword techniques played through the factory and the runner,
// face to face: what each deals and when, the release and the end, the dash
// that burns column after column, the ice burst, the two whirls and the
// gusts, and the rock spikes over the opposing half.

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "battle/battle_character.h"
#include "battle/battle_effect.h"
#include "battle/battle_grid.h"
#include "battle/battle_scene.h"
#include "platform/random.h"
#include "action_rows.h"

namespace {

using namespace action_rows;
using ElementalSwords = ActionTraceTest;

// The effects made on one frame, without their running numbers.

TEST_F(ElementalSwords, ResultsReleasesAndEnds) {
  struct Case {
    int32_t id, actor;
    Rows results;
  };
  const Case cases[] = {
      // The dash reaches column 6 (the member) and column 2 (the enemy) on its third step.
      {180, kEnemy, {Hit(52, "0", 4, 200, 100, "0xB0", 2, 0, 22), R(59, "release"), R(80, "end")}},
      {180, kMember, {Hit(52, "4", 0, 200, 100, "0xB0", 2, 0, 22), R(59, "release"), R(80, "end")}},
      {181, kEnemy, {Hit(34, "0", 4, 200, 100, "0xB0", 4, 0, 37), R(34, "release"), R(70, "end")}},
      {182, kEnemy, {Hit(34, "0", 4, 350, 100, "0xA0", 8, 0, 16), R(34, "release"), R(70, "end")}},
      {183, kEnemy, {Hit(34, "0", 4, 120, 100, "0xB0", 16, 0x10, 17), R(34, "release"), R(80, "end")}},
      {183, kMember, {Hit(34, "4", 0, 120, 100, "0xB0", 16, 0x10, 17), R(34, "release"), R(80, "end")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ActionId " << c.id << " by " << c.actor);
    Fresh();
    ScriptRandom(std::vector<double>(40000, 1.5));
    ExpectRows(Play(c.id, c.actor).Of({"hit", "release", "end"}), c.results);
  }
}

// The dash: a leap to column 4 of the target's row, a red flash, then eight
// frames' dash to the far edge with a sound and a column every second frame.
TEST_F(ElementalSwords, TheFlameSwordLeapsFlashesAndDashes) {
  for (int32_t a : {kEnemy, kMember}) {
    SCOPED_TRACE(::testing::Message() << "by " << a);
    Fresh();
    CBattleCharacter* actor = At(a);
    const int32_t t = a == kEnemy ? kMember : kEnemy;
    int32_t x = 4, y = At(t)->Row;
    CellToPixel(actor, &x, &y, 1);
    ScriptRandom(std::vector<double>(40000, 1.5));
    const Trace trace = Play(180, a);
    Rows expected = {Pose(1, a, 4, 1),
                     Move(8, a, x, y),
                     Pose(24, a, 36, 32),
                     Made(24, 1, "FlashCharacter front (0,0) of " + N(a) + " frames 0", 5, 0xFFFF0000),
                     Se(24, 23),
                     Pose(48, a, 44, 24),
                     Move(48, a, a == kEnemy ? 560 : 0, static_cast<int32_t>(actor->Y)),
                     Pose(52, a, 40, 24)};
    for (int32_t f = 48; f <= 58; f += 2) expected.push_back(Se(f, 22));
    expected.push_back(Se(52, 22));  // the hit's own
    Rows got = trace.Of({("pose " + N(a)).c_str(), ("move " + N(a)).c_str(), "se"});
    for (const std::string& row : trace.At(24, {"effect"})) got.push_back(row);
    ExpectRows(got, expected);
  }
}

// The leap to the middle is a jump of 16 frames; the dash runs on the ground.
TEST_F(ElementalSwords, TheFlameSwordLeapsThenDashesOnTheGround) {
  Fresh();
  ScriptRandom(std::vector<double>(40000, 1.5));
  CreateBattleAction(180, kEnemy);
  CBattleAction* action = BattleScene.ActiveActionList.front();
  BattleScene.ActiveActionList.clear();
  while (action->Frame < 8) action->Update();
  EXPECT_TRUE(enemy_->Jumping);
  EXPECT_EQ(enemy_->MoveFrames, 16);
  while (action->Frame < 48) action->Update();
  EXPECT_FALSE(enemy_->Jumping);
  EXPECT_EQ(enemy_->MoveFrames, 8);
  action->End();
  delete action;
}

// Twenty-four flames a frame, frames 48-58, behind the dashing actor; the
// draws pick speed, rise and place in that order.
TEST_F(ElementalSwords, TheFlameSwordsFlamesTrailBehind) {
  struct Case {
    int32_t actor;
    double draw;
    int32_t vx, vy, dx, dy;
  };
  for (const Case& c : {Case{kEnemy, 1.5, -5, -3, 0, 0}, Case{kEnemy, 1.0, 0, -5, -30, -30},
                        Case{kMember, 1.999, 9, -2, 29, 29}, Case{kMember, 1.5, 5, -3, 0, 0}}) {
    SCOPED_TRACE(::testing::Message() << "by " << c.actor << " draw " << c.draw);
    Fresh();
    CBattleCharacter* actor = At(c.actor);
    const int32_t s = c.actor == kEnemy ? -1 : 1;
    ScriptRandom(std::vector<double>(40000, c.draw));
    const Trace trace = Play(180, c.actor);
    const std::string flame = Unnumbered(0, "FallParticle front " +
                                                Point(GetScreenCenterX(actor) - 32 * s + c.dx, GetScreenGroundY(actor) + c.dy) +
                                                " " + Vel(c.vx, c.vy) + " img 10 life 32")
                                  .substr(2);
    for (int32_t f = 47; f <= 59; ++f) {
      const Rows made = MadeOn(trace, f);
      const size_t want = f >= 48 && f <= 58 ? 24 : 0;
      EXPECT_EQ(CountOf(made, R(f, flame)), want) << "frame " << f;
    }
  }
}

// The sweep strikes whoever stands in the column it reaches, on that frame:
// a target that steps back while the dash runs is struck later, one that
// stands past the sweep's last column never.
TEST_F(ElementalSwords, TheFlameSwordStrikesTheColumnItReaches) {
  struct Case {
    int32_t from_frame, column, hit_frame;  // the member's column from that frame on
  };
  for (const Case& c : {Case{49, 8, 56}, Case{49, 7, 54}, Case{51, 5, 0}}) {
    SCOPED_TRACE(::testing::Message() << "to column " << c.column << " on frame " << c.from_frame);
    Fresh();
    ScriptRandom(std::vector<double>(40000, 1.5));
    CreateBattleAction(180, kEnemy);
    CBattleAction* action = BattleScene.ActiveActionList.front();
    BattleScene.ActiveActionList.clear();
    int32_t r = 0, hit_frame = 0;
    for (int32_t runs = 0; r <= 0 && runs < 200; ++runs) {
      if (action->Frame + 1 == c.from_frame) member_->Column = c.column;
      const size_t popups = PopUps().size();
      r = action->Update();
      if (PopUps().size() != popups && hit_frame == 0) hit_frame = action->Frame;
      UpdateEffectList(&BattleScene.FrontEffectList);
      UpdateEffectList(&BattleScene.BackEffectList);
    }
    EXPECT_EQ(hit_frame, c.hit_frame);
    action->End();
    delete action;
  }
}

// Blue light gathers on the swordsman, ice bursts on the target; the burst's
// speeds and angles are real numbers.
TEST_F(ElementalSwords, TheIceSnowSwordGathersAndBursts) {
  struct Case {
    double draw;
    int32_t angle, radius;
    double speed, turn;
    int32_t hit_sound;  // a miss plays its own
  };
  for (const Case& c : {Case{1.5, 180, 224, 25.0, 3.14, 37}, Case{1.0, 0, 64, 10.0, 0.0, 18},
                        Case{1.999, 359, 383, 39.9, 6.27, 37}}) {
    SCOPED_TRACE(::testing::Message() << "draw " << c.draw);
    Fresh();
    ScriptRandom(std::vector<double>(40000, c.draw));
    const Trace trace = Play(181, kEnemy);
    const std::string mote = Unnumbered(1, "Concentrate front @c4 from " + N(c.angle) + "deg " + N(c.radius) +
                                               " img 54 frames 24", 2, 0xFF0000FF);
    EXPECT_EQ(CountOf(MadeOn(trace, 1), mote), 128u);
    EXPECT_EQ(MadeOn(trace, 1).size(), 128u);
    const std::string shard = Unnumbered(34, "Particle front @c0 " + Vel(std::cos(c.turn) * c.speed, std::sin(c.turn) * c.speed) +
                                                 " img 11 life 16");
    EXPECT_EQ(CountOf(MadeOn(trace, 34), shard), 64u);
    EXPECT_EQ(MadeOn(trace, 34).size(), 64u);
    ExpectRows(trace.Of({"pose 4", "se"}), {Se(1, 5), Pose(1, 4, 36, 32), Pose(31, 4, 36, 8), Pose(34, 4, 44, 12),
                                           Se(34, c.hit_sound), Pose(37, 4, 40, 8), Se(37, 37), Se(40, 37)});
  }
}

// Two whirls, the second mirrored against the first and upside down for
// either side, the turn between them, one cut and three gusts around the
// target.
TEST_F(ElementalSwords, TheWindArraySwordWhirlsCutsAndGusts) {
  for (int32_t a : {kMember, kEnemy}) {
    SCOPED_TRACE(::testing::Message() << "by " << a);
    Fresh();
    const int32_t t = a == kMember ? kEnemy : kMember;
    const int32_t f = a == kEnemy ? 2 : 0;
    ScriptRandom(std::vector<double>(40000, 1.0));
    const Trace trace = Play(182, a);
    CBattleCharacter* target = At(t);
    const std::string gust = "Standard front " + Point(GetScreenCenterX(target) - 15, GetScreenCenterY(target) - 15) +
                             " img 28 flip " + N(f);
    ExpectRows(trace.Of({("pose " + N(a)).c_str(), ("turn " + N(a)).c_str(), "effect", "se"}),
               {Pose(1, a, 41, 16), Pose(3, a, 45, 12), Made(3, 1, "Large front @c" + N(a) + " img 27 flip " + N(f)),
                Se(3, 28), Pose(5, a, 37, 18), Turn(7, a, true), Pose(7, a, 36, 16), Pose(9, a, 44, 12),
                Pose(11, a, 40, 12), Made(11, 2, "Large front @c" + N(a) + " img 27 flip " + N(a == kEnemy ? 1 : 3)),
                Turn(13, a, false), Pose(13, a, 41, 16), Pose(15, a, 45, 12), Pose(17, a, 37, 25), Pose(31, a, 36, 8),
                Pose(34, a, 44, 12), Flash(34, 3, t, 28, f), Se(34, 16), Made(37, 4, gust), Se(37, 16),
                Pose(37, a, 40, 22), Made(40, 5, gust), Se(40, 16), Made(43, 6, gust), Se(43, 16)});
  }
}

// The gusts' offsets: dy drawn first, then dx.
TEST_F(ElementalSwords, TheWindArraySwordsGustsDrawDownThenAcross) {
  Fresh();
  ScriptRandom(std::vector<double>(40000, 1.5));
  const Trace probe = Play(182, kEnemy);
  size_t before = 0;  // the draws up to the first gust: the hit's
  for (const std::string& row : probe.Of({"draws"}))
    if (Trace::FrameOf(row) < 37) before += static_cast<size_t>(std::stoi(row.substr(row.rfind(' ') + 1)));
  Fresh();
  std::vector<double> stream(before, 1.5);
  stream.push_back(1.0);    // dy -15
  stream.push_back(1.999);  // dx +15
  stream.resize(40000, 1.5);
  ScriptRandom(stream);
  const Trace trace = Play(182, kEnemy);
  EXPECT_EQ(MadeOn(trace, 37), Rows{Unnumbered(37, "Standard front " + Point(GetScreenCenterX(member_) + 15,
                                                                           GetScreenCenterY(member_) - 15) +
                                                       " img 28 flip 2")});
}

// A yellow flash, then rock spikes in the opposing half, one a frame from
// frame 34 to 58: each shoots up 16 pixels a frame for five frames, holds
// for two and sinks 8 a frame while it shrinks, and is gone at 16 frames.
TEST_F(ElementalSwords, TheEarthRisingSwordsSpikesRiseAndSink) {
  struct Case {
    int32_t actor;
    double draw;
    int32_t x, y, hit_sound;  // a miss plays its own
  };
  for (const Case& c : {Case{kEnemy, 1.5, 480, 230, 17}, Case{kMember, 1.5, 160, 230, 17},
                        Case{kEnemy, 1.0, 320, 80, 18}, Case{kMember, 1.999, 1, 379, 17}}) {
    SCOPED_TRACE(::testing::Message() << "by " << c.actor << " draw " << c.draw);
    Fresh();
    ScriptRandom(std::vector<double>(40000, c.draw));
    const Trace trace = Play(183, c.actor);
    ExpectRows(trace.At(1, {"effect", "se", ("pose " + N(c.actor)).c_str()}),
               {Pose(1, c.actor, 36, 32),
                Made(1, 1, "FlashCharacter front (0,0) of " + N(c.actor) + " frames 0", 5, 0xFFFFFF00), Se(1, 23)});
    for (int32_t f = 34; f <= 58; ++f) {
      EXPECT_EQ(MadeOn(trace, f), Rows{Unnumbered(f, "Stretch back " + Point(c.x, c.y) + " img 15 flip 0 size 0x0", 0)})
          << "frame " << f;
      ExpectRows(trace.At(f, {"se"}), f == 34 ? Rows{Se(f, c.hit_sound), Se(f, 17)} : Rows{Se(f, 17)});
    }
    EXPECT_TRUE(MadeOn(trace, 59).empty());
    // The spike of frame 34 (effect 2).
    Rows expected;
    double y = c.y + 32;  // the stretch stands on its foot
    for (int32_t b = 0; b <= 4; ++b) {
      y -= 16;
      expected.push_back(R(34 + b, "steer#2 size " + N(32 * b) + "x" + N(32 * b)));
      expected.push_back(R(34 + b, "at#2 " + N(c.x) + "," + Num(y)));
    }
    for (int32_t b = 7; b <= 15; ++b) {
      y += 8;
      expected.push_back(R(34 + b, "steer#2 size " + N(16 * (16 - b)) + "x" + N(16 * (16 - b))));
      expected.push_back(R(34 + b, "at#2 " + N(c.x) + "," + Num(y)));
    }
    expected.push_back(R(50, "kill#2"));
    Rows got;
    for (const std::string& row : trace.Of({"steer", "at", "kill"}))
      if (row.find("#2 ") != std::string::npos || row.substr(row.size() - 2) == "#2") got.push_back(row);
    ExpectRows(got, expected);
    // The last spike, made on frame 58, is gone at 74; nothing is left at the end.
    EXPECT_EQ(trace.At(74, {"kill"}).size(), 1u);
    EXPECT_TRUE(trace.At(80, {"kill"}).empty());
  }
}

}  // namespace
