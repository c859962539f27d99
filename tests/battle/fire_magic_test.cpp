// The fire spells played through the factory and the runner, face to face:
// what each deals or gives and when, the release and the end, and what the
// player sees: the balls and their curves, the sparks, the rings, the
// phoenix's cross-fade and the pentagram.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/battle_character.h"
#include "battle/battle_grid.h"
#include "battle/battle_scene.h"
#include "platform/random.h"
#include "action_rows.h"

namespace {

using namespace action_rows;
using FireMagic = ActionTraceTest;

std::string Place(int32_t x, int32_t y) { return "(" + N(x) + "," + N(y) + ")"; }

// What each spell deals or gives, on which frame, its release and its end.
TEST_F(FireMagic, ResultsReleasesAndEnds) {
  Fresh();
  int32_t sx = 0, sy = 0;
  const int32_t n = static_cast<int32_t>(ComputeStepToward(kEnemy, kMember, 24.0, &sx, &sy));
  struct Case {
    int32_t id, target;
    Rows results;
  };
  const Case cases[] = {
      {54, kEnemy, {Hit(n + 24, "4", 0, 120, 50, "0x245", 2, 0, 22), R(n + 24, "release"), R(n + 55, "end")}},
      {55, kEnemy, {R(10, "TryCancelAction(4,0,40)"), R(10, "release"), R(45, "end")}},
      {57, kEnemy, {Hit(60, "4", 0, 180, 150, "0x245", 2, 0, 22), R(60, "release"), R(100, "end")}},
      {58, kMember, {R(100, "InflictStatus(100,0,0,10,-1,1)"), R(100, "release"), R(120, "end")}},
      {59, kEnemy, {Hit(100, "4", 0, 300, 200, "0x245", 2, 0, 36), R(100, "release"), R(150, "end")}},
      {60, kMember, {R(74, "InflictStatus(100,0,0,22,-1,1)"), R(74, "release"), R(100, "end")}},
      {61, kEnemy, {Hit(120, "4", 0, 620, 400, "0x245", 2, 0x800, 36), R(120, "release"), R(150, "end")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ActionId " << c.id);
    Fresh();
    member_->Target = c.target;
    ScriptRandom(std::vector<double>(20000, 1.5));
    ExpectRows(Play(c.id, kMember).Of({"hit", "InflictStatus", "TryCancelAction", "release", "end"}), c.results);
  }
}

// The fireball rises 8 a frame, stops on frame 12 and is thrown on 24 with
// the step toward the target bent down by 100 over the flight; on arrival
// sixteen sparks burst on the target and the ball goes.
TEST_F(FireMagic, TheFireballRisesStopsAndIsThrown) {
  Fresh();
  int32_t sx = 0, sy = 0;
  const double time = ComputeStepToward(kEnemy, kMember, 24.0, &sx, &sy);
  const int32_t n = static_cast<int32_t>(time);
  sy += static_cast<int32_t>(100 / time);
  ScriptRandom(std::vector<double>(20000, 1.5));  // the sparks fly (0, -3)
  const Trace trace = Play(54, kMember);
  Rows expected = {Made(1, 1, "SmallShot front @c0 vel(0,-8) img 9", 0), R(12, "steer#1 I(0,0)"),
                   R(24, "steer#1 F(" + N(sx) + "," + N(sy) + ")"), R(n + 24, "kill#1")};
  for (int32_t k = 0; k < 16; ++k)
    expected.push_back(Made(n + 24, 2 + k, "FallParticle front @c4 vel(0,-3) img 10 life 32"));
  ExpectRows(trace.Of({"effect", "steer", "kill"}), expected);
}

// A target right by the caster: the flight is under a frame, so the sparks
// and the hit come on frame 24 and the script ends on 55.
TEST_F(FireMagic, TheFireballAtCloseRange) {
  Fresh();
  enemy_->X = member_->X;
  enemy_->Y = member_->Y;
  ScriptRandom(std::vector<double>(20000, 1.5));
  const Trace trace = Play(54, kMember);
  EXPECT_EQ(trace.Frames("hit"), std::vector<int32_t>{24});
  EXPECT_EQ(trace.end, 55);
}

// The flash stops the action of every target whose roll of 40 lands, and
// those flinch; a roll that fails leaves the target as it was.
TEST_F(FireMagic, TheFlashStopsActionsWithChance40) {
  for (const bool lands : {true, false}) {
    SCOPED_TRACE(lands ? "the roll lands" : "the roll fails");
    Fresh();
    enemy_->QueuedAction = 0;
    ScriptRandom(std::vector<double>(20000, lands ? 1.0 : 1.995));  // Random (100): 0 or 99
    const Trace trace = Play(55, kMember);
    ExpectRows(trace.At(10, {"effect", "se"}),
               {Made(10, 1, "Flash front (0,0) frames 32", 2, 0xFFFFB0B0), Se(10, 46)});
    EXPECT_EQ(enemy_->QueuedAction, lands ? -1 : 0);
    EXPECT_EQ(!trace.At(10, {"flinch 4"}).empty(), lands) << "a cancelled target flinches";
  }
}

// The fire wall: two balls away from the opponents that curl back, then
// the wall of two balls 36 pixels before the target, one rising from below
// and one falling from above, both shedding sparks.
TEST_F(FireMagic, TheFireWallCurlsThenSweepsTheColumn) {
  for (int32_t a : {kMember, kEnemy}) {
    SCOPED_TRACE(::testing::Message() << "by " << a);
    Fresh();
    const int32_t t = a == kMember ? kEnemy : kMember, e = a == kMember ? -1 : 1;
    ScriptRandom(std::vector<double>(20000, 1.5));
    const Trace trace = Play(57, a);
    const int32_t x = GetScreenCenterX(At(t)) - 36 * e;
    Rows made;
    for (const std::string& row : trace.Of({"effect"}))
      if (row.find("SmallShot") != std::string::npos) made.push_back(row);
    ExpectRows(made, {Made(1, 1, "SmallShot front @c" + N(a) + " vel(" + N(-24 * e) + ",24) img 9", 0),
                      Made(9, 2, "SmallShot front @c" + N(a) + " vel(" + N(-24 * e) + ",-24) img 9", 0),
                      Made(48, 3, "SmallShot front " + Place(x, 540) + " vel(" + N(3 * e) + ",-24) img 9", 0),
                      Made(48, 4, "SmallShot front " + Place(x, -60) + " vel(" + N(3 * e) + ",24) img 9", 0)});
    // The first ball: x speed grows 3e a frame for 10 frames, y falls 2.
    Rows steer;
    for (const std::string& row : trace.Of({"steer"}))
      if (row.find("steer#1 ") != std::string::npos) steer.push_back(row);
    ASSERT_GE(steer.size(), 3u);
    EXPECT_EQ(steer[0], R(1, "steer#1 F(" + N(-24 * e + 3 * e) + ",22)"));
    EXPECT_EQ(steer[1], R(2, "steer#1 F(" + N(-24 * e + 6 * e) + ",20)"));
    // Eight sparks per wall ball a frame, sound every fourth frame.
    int32_t sparks = 0;
    for (const std::string& row : trace.At(50, {"effect"})) sparks += row.find("Particle front") != std::string::npos;
    EXPECT_EQ(sparks, 16);
    std::vector<int32_t> wall_sounds;
    for (int32_t f : trace.Frames("se"))
      if (f >= 49 && f <= 71 && f != 60) wall_sounds.push_back(f);
    EXPECT_EQ(wall_sounds, (std::vector<int32_t>{52, 56, 64, 68}));
  }
}

// The booster: heat drawn into each ally on odd frames, then sparks, a red
// flash in the flat blend and BOOST! for each.
TEST_F(FireMagic, TheBoosterGathersHeatThenBoosts) {
  Fresh();
  member_->Target = kMember;
  ScriptRandom(std::vector<double>(20000, 1.5));  // angle 180
  const Trace trace = Play(58, kMember);
  EXPECT_EQ(trace.At(1, {"effect"}),
            Rows{Made(1, 1, "Concentrate front @c0 from 180deg 128 img 10 frames 32", 2, 0xFFFF8000)});
  EXPECT_TRUE(trace.At(2, {"effect"}).empty());
  std::vector<int32_t> heat_sounds;
  for (int32_t f : trace.Frames("se"))
    if (f < 100) heat_sounds.push_back(f);
  EXPECT_EQ(heat_sounds, (std::vector<int32_t>{1, 17, 33, 49}));
  const Rows burst = trace.At(100, {"effect"});
  ASSERT_EQ(burst.size(), 17u);
  EXPECT_EQ(burst[16], Made(100, 47, "FlashCharacter front (0,0) of 0 frames 0", 4, 0xFFFF0000));
}

// The explosion: two sparks a frame ever closer, then eight rings of 0 to
// 1120 pixels in 16 frames under the target.
TEST_F(FireMagic, TheExplosionGathersThenRings) {
  Fresh();
  ScriptRandom(std::vector<double>(20000, 1.5));
  const Trace trace = Play(59, kMember);
  EXPECT_EQ(trace.At(1, {"effect"}),
            (Rows{Made(1, 1, "Concentrate front @c4 from 180deg 472 img 10 frames 59"),
                  Made(1, 2, "Concentrate front @c4 from 180deg 472 img 10 frames 59")}));
  Rows rings;
  const std::string at = Place(GetScreenCenterX(enemy_), GetScreenGroundY(enemy_) + 32);
  for (int32_t k = 0; k < 8; ++k)
    rings.push_back(Made(100, 119 + k, "LargeSpread front " + at + " img 50 flip 0 to " + N(160 * k) + " in 16", 0));
  ExpectRows(trace.At(100, {"effect"}), rings);
}

// The phoenix: four cells rising a pixel every second frame, each fading in
// and out 16 frames after the one before.
TEST_F(FireMagic, ThePhoenixCrossFadesFourCells) {
  Fresh();
  member_->Target = kMember;
  ScriptRandom(std::vector<double>(20000, 1.5));
  const Trace trace = Play(60, kMember);
  Rows cells;
  for (const std::string& row : trace.Of({"steer"}))
    if (Trace::FrameOf(row) == 10) cells.push_back(row);
  EXPECT_EQ(cells, (Rows{R(10, "steer#1 cell 0"), R(10, "steer#2 cell 1"), R(10, "steer#3 cell 4"),
                         R(10, "steer#4 cell 5")}));
  // Cell 2 (slot 1, #2): alpha t * 255 / 16 for t = frame - 16 in 0-15,
  // then (32 - t) * 255 / 16, then 0.
  Rows fade;
  for (const std::string& row : trace.Of({"colour"}))
    if (row.find("colour#2 ") != std::string::npos) fade.push_back(row);
  Rows want;
  uint32_t last = 0x00FFFFFF;
  for (int32_t frame = 10; frame < 100; ++frame) {
    const int32_t t = frame - 16;
    const int32_t alpha = t >= 0 && t < 16 ? t * 255 / 16 : t >= 16 && t < 32 ? (32 - t) * 255 / 16 : 0;
    if (WhiteAlpha(alpha) != last) want.push_back(R(frame, "colour#2 " + Hex(WhiteAlpha(alpha))));
    last = WhiteAlpha(alpha);
  }
  EXPECT_EQ(fade, want);
  const int32_t y = GetScreenGroundY(member_) - 16 + 32;
  EXPECT_NE(std::find(trace.rows.begin(), trace.rows.end(),
                      R(12, "at#1 " + N(GetScreenCenterX(member_)) + "," + N(y - 2))),
            trace.rows.end())
      << "up a pixel on each of frames 10 and 12";
  EXPECT_EQ(trace.At(100, {"kill"}).size(), 4u);
}

// The pentagram: five lines from corner i to corner i + 2 of a turning
// ellipse that shrinks to 160 by 106 from frame 80, fading in by 16 a frame
// in orange; then the burst and the fountain of 48 sparks a frame.
TEST_F(FireMagic, ThePentagramShrinksTurnsAndBursts) {
  Fresh();
  ScriptRandom(std::vector<double>(40000, 1.5));
  const Trace trace = Play(61, kMember);
  const double cx = GetScreenCenterX(enemy_), cy = GetScreenGroundY(enemy_) + 64;
  const int32_t frame = 90, rx = 160, ry = 106;
  const double phase = frame * frame * 0.001;
  const auto x_at = [&](int32_t j) { return std::cos(j * 1.2566368 + phase) * rx + cx; };
  const auto y_at = [&](int32_t j) { return std::sin(j * 1.2566368 + phase) * ry + cy; };
  Rows ends;
  for (const std::string& row : trace.At(frame, {"steer"}))
    if (row.find("end(") != std::string::npos) ends.push_back(row);
  ASSERT_EQ(ends.size(), 5u);
  for (int32_t i = 0; i < 5; ++i)
    EXPECT_EQ(ends[i], R(frame, "steer#" + N(i + 1) + " end(" + Num(x_at(i + 2)) + "," + Num(y_at(i + 2)) + ")"));
  for (const std::string& row : trace.At(frame, {"at"}))
    if (row.find("at#1 ") != std::string::npos) { EXPECT_EQ(row, R(frame, "at#1 " + Num(x_at(0)) + "," + Num(y_at(0)))); }
  EXPECT_NE(std::find(trace.rows.begin(), trace.rows.end(), R(5, "colour#1 50FF4000")), trace.rows.end());
  EXPECT_TRUE(trace.At(20, {"colour"}).empty()) << "at its full 255 from frame 16";
  int32_t fountain = 0;
  for (const std::string& row : trace.At(130, {"effect"})) fountain += row.find("life 64") != std::string::npos;
  EXPECT_EQ(fountain, 48);
  EXPECT_EQ(trace.At(120, {"kill"}).size(), 5u);
}

// The booster's sparks fly from 32 pixels behind each ally toward the
// opposing side of the spell: a member's own side heads for the party's half.
TEST_F(FireMagic, TheBoostersSparksFlyTowardTheSpellsSide) {
  Fresh();
  member_->Target = kMember;
  ScriptRandom(std::vector<double>(20000, 1.999));  // Random (1000) 999, Random (300) 299
  const Trace trace = Play(58, kMember);
  const int32_t s = 1;  // IsOpposingSide of a party member's own side
  const std::string spark = "FallParticle front (" + N(GetScreenCenterX(member_) - 32 * s) + "," +
                            N(GetScreenGroundY(member_)) + ") vel(" + N(999 * s / 100) + "," + N((299 - 500) / 100) +
                            ") img 10 life 32";
  int32_t sparks = 0;
  for (const std::string& row : trace.At(100, {"effect"})) sparks += row.find(spark) != std::string::npos;
  EXPECT_EQ(sparks, 16);
}

// On the burst frame the pentagram is gone: only the fountain's 48 sparks,
// none of the star's own.
TEST_F(FireMagic, ThePentagramsSparksStopAtTheBurst) {
  Fresh();
  ScriptRandom(std::vector<double>(40000, 1.5));
  const Trace trace = Play(61, kMember);
  int32_t star = 0, fountain = 0;
  for (const std::string& row : trace.At(120, {"effect"})) {
    star += row.find("life 16 ") != std::string::npos;
    fountain += row.find("life 64 ") != std::string::npos;
  }
  EXPECT_EQ(star, 0);
  EXPECT_EQ(fountain, 48);
}
}  // namespace
