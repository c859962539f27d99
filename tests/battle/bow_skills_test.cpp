// The bow techniques played through the factory and the runner, face to
// face: the timing that follows the arrow's flight, the arrows and their
// curves, each hit and status with its chance, the release and the end; and
// targets that move while the arrows fly.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/battle_character.h"
#include "battle/battle_grid.h"
#include "battle/battle_scene.h"
#include "database/status_data.h"
#include "platform/random.h"
#include "action_rows.h"

namespace {

using namespace action_rows;
using BowSkills = ActionTraceTest;

int32_t FlightFrames(int32_t to, int32_t from, double speed, int32_t* dx = nullptr, int32_t* dy = nullptr) {
  return static_cast<int32_t>(ComputeStepToward(to, from, speed, dx, dy));
}

std::string Vel(double x, double y) { return "vel(" + Num(x) + "," + Num(y) + ")"; }

// Puts the enemy `distance` pixels left of the member, centre to centre.
void SetApart(CBattleCharacter* member, CBattleCharacter* enemy, int32_t distance) {
  enemy->Y = member->Y;
  enemy->X += GetScreenCenterX(member) - GetScreenCenterX(enemy) - distance;
}

// The bird shot hits when the arrow arrives, 8 frames after the draw plus
// the flight at 48 pixels a frame, and ends 32 frames after that.
TEST_F(BowSkills, TheBirdShotFollowsItsArrow) {
  struct Case {
    int32_t distance, hit, end;
  };
  for (const Case& c : {Case{480, 18, 50}, Case{96, 10, 42}}) {
    SCOPED_TRACE(::testing::Message() << c.distance << " pixels away");
    Fresh();
    SetApart(member_, enemy_, c.distance);
    int32_t dx = 0, dy = 0;
    FlightFrames(kEnemy, kMember, 48.0, &dx, &dy);
    ScriptRandom(std::vector<double>(2000, 1.5));
    ExpectRows(Shown(Play(39, kMember), kMember),
               {Pose(1, 0, 48, 16), Made(8, 1, "Move front @c0 " + Vel(dx, dy) + " img 19 flip 0"), Se(8, 20),
                Pose(8, 0, 39, 35), Hit(c.hit, "4", 0, 170, 50, "0xF0", 1, 8, 16), Se(c.hit, 16),
                R(c.hit, "release"), R(c.end, "end")});
  }
}

// The poisoned arrow: a target it reached gets eight green drops and a
// POISON roll of chance 150; an arrow that misses brings neither.
TEST_F(BowSkills, ThePoisonedArrowPoisonsWhatItReached) {
  for (const bool lands : {true, false}) {
    SCOPED_TRACE(lands ? "the arrow lands" : "the arrow misses");
    Fresh();
    const int32_t n = FlightFrames(kEnemy, kMember, 48.0);
    ScriptRandom(std::vector<double>(2000, lands ? 1.5 : 1.0));
    const Trace trace = Play(40, kMember);
    const int32_t hit = n + 24;
    Rows expected = {Hit(hit, "4", 0, 150, 50, "0xF0", 1, 0, 16), R(hit, "release"), R(n + 50, "end")};
    if (lands) {
      expected.push_back(R(hit, "InflictStatus(150,0,4,0,-1,1)"));
      // Every draw of 1.5 gives the middle: no offset, a drift of (0, -4)
      // and the green byte of POISON's colour raised by 31.
      const uint32_t k = StatusTable[StatusId::Poison].Colour + 31 * 256;
      for (int32_t drop = 0; drop < 8; ++drop) {
        expected.push_back(Made(hit, 2 + drop,
                                "Particle front (" + N(GetScreenCenterX(enemy_)) + "," +
                                    N(GetScreenCenterY(enemy_) + 48) + ") vel(0,-4) img 21 life 24",
                                0, k));
      }
    }
    Rows got;
    for (const std::string& row : trace.Of({"hit", "InflictStatus", "effect", "release", "end"}))
      if (row.find("Move front") == std::string::npos) got.push_back(row);
    ExpectRows(got, expected);
  }
}

// The volley: eight arrows, each turned by up to a tenth of a radian at
// random, each hit with a target list of its own; the eighth releases.
TEST_F(BowSkills, TheVolleyShootsEightTurnedArrows) {
  Fresh();
  int32_t dx = 0, dy = 0;
  const int32_t n = FlightFrames(kEnemy, kMember, 48.0, &dx, &dy);
  // The arrows' draws come before any hit: turned by -0.1, then +0.098.
  std::vector<double> stream = {1.0, 1.995};
  stream.resize(2000, 1.5);
  ScriptRandom(stream);
  const Trace trace = Play(41, kMember);
  Rows hits;
  for (int32_t b = 0; b < 8; ++b) hits.push_back(Hit(n + 2 * b + 5, "4", 0, 40, 50, "0xF0", 1, 4, 16));
  hits.push_back(R(n + 19, "release"));
  hits.push_back(R(n + 66, "end"));
  ExpectRows(trace.Of({"hit", "release", "end"}), hits);
  const double g = std::atan2(dy, dx), length = std::hypot(dx, dy);
  const Rows arrows = trace.Of({"effect"});
  ASSERT_EQ(arrows.size(), 8u);
  for (int32_t b = 0; b < 2; ++b) {
    const double turned = g + ((b == 0 ? 0 : 99) - 50) * 0.002;
    const int32_t packed = PackEffectVector(std::cos(turned) * length, std::sin(turned) * length);
    EXPECT_EQ(arrows[b], Made(2 * b + 2, b + 1, "Move front @c0 " + Vel(PackedVectorX(packed), PackedVectorY(packed)) +
                                                     " img 4 flip 0"));
  }
}

// Stardust: three coloured arrows, the first leaving low and bending up 4
// a frame, the second high and bending down, the third straight; each is
// let go at its hit and flies on as it was.
TEST_F(BowSkills, StardustArrowsCurveUntilTheirHits) {
  Fresh();
  int32_t dx = 0, dy = 0;
  const double time = ComputeStepToward(kEnemy, kMember, 32.0, &dx, &dy);
  const int32_t n = static_cast<int32_t>(time), m = static_cast<int32_t>(time + 2);
  ScriptRandom(std::vector<double>(2000, 1.5));  // Random (3) gives 1: green 128, then 255
  const Trace trace = Play(42, kMember);
  ExpectRows(trace.Of({"effect"}),
             {Made(14, 1, "TailMove front @c0 " + Vel(dx, dy + 2 * m) + " img 36 flip 0", 2, 0xFF00FF00),
              Made(24, 2, "TailMove front @c0 " + Vel(dx, dy - 2 * m) + " img 36 flip 0", 2, 0xFF00FF00),
              Made(34, 3, "TailMove front @c0 " + Vel(dx, dy) + " img 36 flip 0", 2, 0xFF00FF00)});
  Rows steering;
  for (int32_t frame = 14; frame <= n + 14; ++frame)
    steering.push_back(R(frame, "steer#1 I(" + N(dx) + "," + N(dy + 2 * m - 4 * (frame - 13)) + ")"));
  for (int32_t frame = 24; frame <= n + 24; ++frame)
    steering.push_back(R(frame, "steer#2 I(" + N(dx) + "," + N(dy - 2 * m + 4 * (frame - 23)) + ")"));
  ExpectRows(trace.Of({"steer"}), steering);
  ExpectRows(trace.Of({"hit", "release", "end"}),
             {Hit(n + 14, "4", 0, 95, 100, "0xF0", 1, 8, 16), Hit(n + 24, "4", 0, 95, 100, "0xF0", 1, 8, 16),
              R(n + 34, "release"), Hit(n + 34, "4", 0, 95, 100, "0xF0", 1, 8, 16), R(n + 64, "end")});
}

// The shadow pin: an arrow in an arc onto the target's feet, stopped where
// it lands; the target flashes black and rolls PARALYSE and SEAL at 150.
TEST_F(BowSkills, TheShadowPinStopsTheArrowAndBindsTheTarget) {
  Fresh();
  int32_t dx = 0, dy = 0;
  const double time = ComputeStep(GetScreenCenterX(enemy_), GetScreenGroundY(enemy_), GetScreenCenterX(member_),
                                  GetScreenCenterY(member_), 16.0, &dx, &dy);
  const int32_t n = static_cast<int32_t>(time), o = static_cast<int32_t>(time + 2);
  ScriptRandom(std::vector<double>(2000, 1.5));
  const Trace trace = Play(43, kMember);
  Rows expected = {Made(20, 1, "SmallShot front @c0 " + Vel(dx, dy - o) + " img 43", 0),
                   Hit(n + 21, "4", 0, 220, 100, "0xF0", 1, 0, 16),
                   Made(n + 21, 2, "FlashCharacter front (0,0) of 4 frames 0", 0, 0xFF000000),
                   R(n + 21, "InflictStatus(150,0,4,3,-1,1)"), R(n + 21, "InflictStatus(150,0,4,4,-1,1)"),
                   R(n + 21, "release"), R(n + 21, "steer#1 I(0,0)"), R(n + 50, "kill#1"), R(n + 50, "end")};
  for (int32_t frame = 20; frame <= n + 21; ++frame)
    expected.push_back(R(frame, "steer#1 I(" + N(dx) + "," + N(dy - o + 2 * (frame - 19)) + ")"));
  ExpectRows(trace.Of({"effect", "steer", "kill", "hit", "InflictStatus", "release", "end"}), expected);
  ExpectRows(trace.Of({"pose 0"}), {Pose(1, 0, 48, 24), Pose(20, 0, 39, 30)});
}

// The rain: sixteen arrows up, then one falling arrow a frame over the half
// of the opposing side, three hits, and no release before the end.
TEST_F(BowSkills, TheArrowRainFallsOnTheOpposingHalf) {
  for (int32_t a : {kMember, kEnemy}) {
    SCOPED_TRACE(::testing::Message() << "by " << a);
    Fresh();
    const int32_t e = a == kMember ? -1 : 1, t = a == kMember ? kEnemy : kMember;
    for (const double draw : {1.0, 1.999}) {
      Fresh();
      ScriptRandom(std::vector<double>(2000, draw));
      const Trace trace = Play(44, a);
      const int32_t c = static_cast<int32_t>((draw - 1) * 480);
      const int32_t x = 320 - e * (320 - c);
      // Every draw alike: Random (100) gives 0 or 99 for both speeds.
      const int32_t k = static_cast<int32_t>((draw - 1) * 100);
      const int32_t fall = PackEffectVector(e * 0.12 * (150 + k), 0.12 * (150 + k));
      const std::string vel = "vel(" + Num(PackedVectorX(fall)) + "," + Num(PackedVectorY(fall)) + ")";
      int32_t falling = 0;
      for (const std::string& row : trace.Of({"effect"})) {
        if (row.find("SmallShot") == std::string::npos) continue;
        ++falling;
        EXPECT_NE(row.find("(" + N(x) + ",-80) " + vel), std::string::npos) << row;
      }
      EXPECT_EQ(falling, 37);
      EXPECT_EQ(x, a == kMember ? (draw < 1.5 ? 640 : 161) : (draw < 1.5 ? 0 : 479));
      ExpectRows(trace.Of({"hit", "release", "end"}),
                 {Hit(72, N(t), a, 65, 100, "0xF0", 1, 4, 16), Hit(82, N(t), a, 65, 100, "0xF0", 1, 4, 16),
                  Hit(92, N(t), a, 65, 100, "0xF0", 1, 4, 16), R(112, "end")});
    }
  }
}

// The shot at the moon: nobody lifted ends 45 frames after the flight with
// no tint, lights or second hit; a lifted target gets the ring and the beam.
TEST_F(BowSkills, TheShotAtTheMoonRingsOnlyWhatItLifted) {
  for (const bool lands : {true, false}) {
    SCOPED_TRACE(lands ? "the shot lifts the target" : "the shot misses");
    Fresh();
    const int32_t n = FlightFrames(kEnemy, kMember, 48.0);
    ScriptRandom(std::vector<double>(2000, lands ? 1.5 : 1.0));
    const Trace trace = Play(45, kMember);
    if (!lands) {
      ExpectRows(trace.Of({"hit", "release", "end", "tint"}),
                 {Hit(n + 8, "4", 0, 150, 200, "0xF0", 1, 8, 16), R(n + 8, "release"), R(n + 45, "end")});
      EXPECT_EQ(trace.Of({"effect"}).size(), 1u) << "the arrow alone";
      continue;
    }
    ExpectRows(trace.Of({"hit", "release", "end"}),
               {Hit(n + 8, "4", 0, 150, 200, "0xF0", 1, 8, 16), Hit(n + 88, "4", 0, 280, 200, "0xE0", 1, 8, 31),
                R(n + 100, "release"), R(n + 120, "end")});
    EXPECT_EQ(trace.At(n + 8, {"effect"}), Rows{Made(n + 8, 2, "FieldColor back (0,0) fade 16 to 80000000", 0, 0)});
    // Sixteen lights one radian apart at 480 pixels round the lifted target.
    const Rows lights = trace.At(n + 24, {"effect"});
    ASSERT_EQ(lights.size(), 16u);
    for (int32_t v = 0; v < 16; ++v) {
      const double angle = v + 0.392699;
      const int32_t x = GetScreenCenterX(enemy_) + static_cast<int32_t>(480 * std::sin(angle));
      const int32_t y = GetScreenCenterY(enemy_) + static_cast<int32_t>(480 * std::cos(angle));
      EXPECT_EQ(lights[v], Made(n + 24, 3 + v, "Animation front (" + N(x) + "," + N(y) + ") img 52 flip 0", 0, 0x00FFFFB0));
    }
    EXPECT_EQ(trace.At(n + 88, {"kill"}).size(), 16u);
  }
}

// The angel of love: an emblem turning like a coin, a lobbed arrow that
// stops with a jolt of the emblem, and CHARM at 250 on every listed target.
TEST_F(BowSkills, TheAngelOfLoveCharmsEveryListedTarget) {
  Fresh();
  int32_t dx = 0, dy = 0;
  const double time = ComputeStep(GetScreenCenterX(enemy_), GetScreenGroundY(enemy_) - 58, GetScreenCenterX(member_),
                                  GetScreenCenterY(member_), 16.0, &dx, &dy);
  const int32_t n = static_cast<int32_t>(time);
  ScriptRandom(std::vector<double>(4000, 1.5));
  const Trace trace = Play(46, kMember);
  ExpectRows(trace.Of({"hit", "InflictStatus", "release", "end"}),
             {Hit(n + 88, "4", 0, 360, 200, "0xF0", 1, 0, 25), R(n + 88, "InflictStatus(250,0,4,2,-1,1)"),
              R(n + 88, "release"), R(n + 118, "end")});
  EXPECT_EQ(trace.At(n + 58, {"se"}), Rows{Se(n + 58, 25)});
  // The lobbed arrow leaves with the step, raised by half the flight.
  const int32_t lob = PackEffectVector(dx, dy - time / 2);
  Rows arrow;
  for (const std::string& row : trace.At(60, {"effect"}))
    if (row.find("SmallShot") != std::string::npos) arrow.push_back(row);
  EXPECT_EQ(arrow, Rows{Made(60, 63, "SmallShot front @c0 vel(" + Num(PackedVectorX(lob)) + "," + Num(PackedVectorY(lob)) +
                                         ") img 43", 0)});
  EXPECT_EQ(trace.At(60, {"se"}), Rows{Se(60, 20)});
  const Rows burst = trace.At(n + 88, {"effect"});
  EXPECT_EQ(burst.size(), 32u) << "thirty-two hearts";
  EXPECT_EQ(trace.At(n + 88, {"kill"}), Rows{R(n + 88, "kill#1")});
  EXPECT_EQ(trace.At(n + 118, {"kill"}), Rows{R(n + 118, "kill#63")}) << "the arrow, made after the tint and 60 sparks";
}

// The soul break: six arrows leave on frames 3, 9, ... 33 and stand in the
// ground from 19, 25, ... 49; DEATH at 1000 is tried on every listed target,
// hit or missed; sixteen souls fly apart and go on frame 117.
TEST_F(BowSkills, TheSoulBreakTriesDeathOnEveryTarget) {
  for (const bool lands : {true, false}) {
    SCOPED_TRACE(lands ? "the beam lands" : "the beam misses");
    Fresh();
    ScriptRandom(std::vector<double>(4000, lands ? 1.5 : 1.0));
    const Trace trace = Play(47, kMember);
    ExpectRows(trace.Of({"hit", "InflictStatus", "release", "end"}),
               {Hit(100, "4", 0, 666, 400, "0xF0", 1, 0, 31), R(100, "InflictStatus(1000,0,4,7,-1,1)"),
                R(100, "release"), R(120, "end")});
    std::vector<int32_t> shots, stops;
    for (const std::string& row : trace.Of({"effect"}))
      if (row.find("SmallShot") != std::string::npos) shots.push_back(Trace::FrameOf(row));
    for (const std::string& row : trace.Of({"steer"}))
      if (row.find("I(0,0)") != std::string::npos) stops.push_back(Trace::FrameOf(row));
    EXPECT_EQ(shots, (std::vector<int32_t>{3, 9, 15, 21, 27, 33}));
    // Each aimed at a point of an ellipse round the target's feet, six
    // sixths of a turn apart, reached in 16 frames; the far ones go behind.
    Rows arrows, want_arrows;
    for (const std::string& row : trace.Of({"effect"}))
      if (row.find("SmallShot") != std::string::npos) arrows.push_back(row);
    for (int32_t j = 0; j < 6; ++j) {
      const double a = j * 6.283184 / 6;
      const int32_t px = GetScreenCenterX(enemy_) - static_cast<int32_t>(80 * std::cos(a));
      const int32_t py = GetScreenGroundY(enemy_) - static_cast<int32_t>(56 * std::sin(a)) - 16;
      const int32_t dx = px - GetScreenCenterX(member_), dy = py - GetScreenCenterY(member_);
      const std::string list = std::sin(a) > 0 ? "back" : "front";
      want_arrows.push_back(Made(6 * j + 3, 2 + j, "SmallShot " + list + " @c0 vel(" + N(dx / 16) + "," + N(dy / 16 - 32) +
                                                       ") img 43", 0));
    }
    EXPECT_EQ(arrows, want_arrows);
    int32_t streaks = 0;
    for (const std::string& row : trace.At(55, {"effect"}))
      streaks += row.find("TailLine") != std::string::npos && row.find("vel(0,-32) 16/4 blend 2 colour FFFF8000") != std::string::npos;
    EXPECT_EQ(streaks, 32);
    EXPECT_EQ(stops, (std::vector<int32_t>{19, 25, 31, 37, 43, 49}));
    int32_t souls = 0;
    for (const std::string& row : trace.At(100, {"effect"}))
      souls += row.find("Character front") != std::string::npos;
    EXPECT_EQ(souls, 16);
    EXPECT_EQ(trace.At(117, {"kill"}).size(), 16u);
  }
}

// Scripts whose events follow a moving target: a target that comes right up
// to the archer after the shot is hit once, at once, and the script ends.
TEST_F(BowSkills, ArrowsFollowATargetThatComesClose) {
  struct Case {
    int32_t id, moves;  // after the arrows left, before the far target's hit
  };
  const double x = enemy_->X, y = enemy_->Y;
  for (const Case& c : {Case{39, 9}, Case{40, 25}, Case{41, 17}, Case{42, 35}, Case{43, 40}, Case{46, 100}}) {
    SCOPED_TRACE(::testing::Message() << "ActionId " << c.id);
    Fresh();
    enemy_->X = x;
    enemy_->Y = y;
    ScriptRandom(std::vector<double>(4000, 1.5));
    size_t popups = 0;
    int32_t hit_frame = 0;
    const int32_t last = PlayByHand(
        c.id, kMember,
        [&](CBattleAction& a) {
          if (a.Frame + 1 == c.moves) {
            enemy_->X = member_->X;
            enemy_->Y = member_->Y;
          }
          popups = PopUps().size();
        },
        [&](CBattleAction& a) {
          if (PopUps().size() != popups && hit_frame == 0) hit_frame = a.Frame;
        });
    EXPECT_GT(last, 0) << "still waiting for its arrow after 600 frames";
    EXPECT_EQ(hit_frame, c.moves) << "hit on the frame the target came close";
  }
}

}  // namespace
