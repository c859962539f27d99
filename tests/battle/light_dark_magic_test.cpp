// The magic shot and the light and dark spells played through the factory
// and the runner, face to face: what each deals or gives and when, the
// release and the end, and what the player sees of the bolt, the impact,
// the rays, the black hole and the runes.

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
using LightDarkMagic = ActionTraceTest;

void SetApart(CBattleCharacter* member, CBattleCharacter* enemy, int32_t distance) {
  enemy->Y = member->Y;
  enemy->X += GetScreenCenterX(member) - GetScreenCenterX(enemy) - distance;
}

// The bolt hits when it arrives: against a target 320 pixels away (a
// flight of 10 frames) on frame 11, ending on 45.
TEST_F(LightDarkMagic, TheMagicShotHitsOnArrival) {
  Fresh();
  SetApart(member_, enemy_, 320);
  ScriptRandom(std::vector<double>(20000, 1.5));
  const Trace trace = Play(53, kMember);
  ExpectRows(trace.Of({"hit", "release", "end"}),
             {Hit(11, "4", 0, 100, 30, "0x245", 1, 0, 17), R(11, "release"), R(45, "end")});
  EXPECT_EQ(trace.At(1, {"pose 0"}), Rows{Pose(1, 0, 52, 20)});
}

// The impact: thirty-two sparks drawn in from every side, then the wave and
// a hit without a sound of its own; its two sounds play with or without a
// target.
TEST_F(LightDarkMagic, TheImpactSoundsWithOrWithoutATarget) {
  for (const bool alone : {false, true}) {
    SCOPED_TRACE(alone ? "nobody in the area" : "the enemy in the area");
    Fresh();
    if (alone) enemy_->Present = false;
    ScriptRandom(std::vector<double>(20000, 1.5));
    const Trace trace = Play(86, kMember);
    EXPECT_EQ(trace.Frames("se"), (std::vector<int32_t>{1, 24, 28}));
    EXPECT_EQ(trace.Of({"hit"}), Rows{Hit(24, alone ? "" : "4", 0, 160, 50, "0x245", 1, 0, -1)});
    int32_t sparks = 0;
    for (const std::string& row : trace.At(1, {"effect"}))
      sparks += row.find("Concentrate front") != std::string::npos && row.find("img 21 frames 22") != std::string::npos;
    EXPECT_EQ(sparks, 32);
  }
}

// Twelve rays leave five frames apart and strike on frames 17, 22, ... 72,
// each on its own target's block; the last releases.
TEST_F(LightDarkMagic, TwelveRaysStrikeFiveFramesApart) {
  for (const int32_t id : {87, 167}) {
    SCOPED_TRACE(::testing::Message() << "ActionId " << id);
    Fresh();
    ScriptRandom(std::vector<double>(20000, 1.5));
    const Trace trace = Play(id, kMember);
    Rows want = {R(72, "release"), R(95, "end")};
    for (int32_t i = 0; i < 12; ++i) want.push_back(Hit(17 + 5 * i, "4", 0, 35, 100, "0x245", 1, 0, 16));
    ExpectRows(trace.Of({"hit", "release", "end"}), want);
    std::vector<int32_t> shots;
    for (const std::string& row : trace.Of({"effect"}))
      if (row.find("TailLine front") != std::string::npos) shots.push_back(Trace::FrameOf(row));
    EXPECT_EQ(shots, (std::vector<int32_t>{2, 7, 12, 17, 22, 27, 32, 37, 42, 47, 52, 57}));
  }
}

// The black hole flinches its targets every 16 frames from frame 1, shrinks
// from 476 pixels on frame 1 to 4 on frame 119, then strikes on 120.
TEST_F(LightDarkMagic, TheBlackHolePullsShrinksAndStrikes) {
  Fresh();
  ScriptRandom(std::vector<double>(20000, 1.5));
  const Trace trace = Play(88, kMember);
  ExpectRows(trace.Of({"hit", "release", "end"}),
             {Hit(120, "4", 0, 400, 200, "0x245", 1, 0, -1), R(120, "release"), R(150, "end")});
  const auto hole = [&](int32_t frame) {
    for (const std::string& row : trace.At(frame, {"effect"}))
      if (row.find("BlackHole") != std::string::npos) return row;
    return std::string();
  };
  EXPECT_EQ(hole(1), Made(1, 1, "BlackHole front @c4 img 58 turn 2 size 476", 6, 0xFF282828));
  EXPECT_NE(hole(2).find("BlackHole back @c4 img 58 turn 4 size 472"), std::string::npos) << hole(2);
  EXPECT_NE(hole(119).find("size 4 "), std::string::npos) << hole(119);
  EXPECT_TRUE(hole(120).empty());
  // The trace's combatants do not count their flinches down: watch them by
  // hand, clearing each one seen.
  Fresh();
  ScriptRandom(std::vector<double>(20000, 1.5));
  std::vector<int32_t> flinches = FlinchFrames(88, kMember, enemy_);
  ASSERT_FALSE(flinches.empty());
  EXPECT_EQ(flinches.back(), 120) << "the hit's own";
  flinches.pop_back();
  EXPECT_EQ(flinches, (std::vector<int32_t>{1, 17, 33, 49, 65, 81, 97, 113}));
  // Pulled toward the hole on frame 1, put back on its cell on 119.
  ASSERT_FALSE(trace.At(1, {"move 4"}).empty());
  EXPECT_EQ(trace.At(1, {"move 4"}).front(),
            Move(1, 4, GetScreenCenterX(enemy_) - 64, GetScreenCenterY(enemy_) - 64));
}

// The runes: the first blessing raises four stats by half the caster's
// magic attack, then GUARD!, RAPID! and CRITICAL! 10 frames apart; the last
// releases.
TEST_F(LightDarkMagic, TheRunesGiveFourBlessings) {
  Fresh();
  member_->Target = kMember;
  member_->Data->MagicAttack = 300;
  const int32_t m = GetMA(member_) / 2;
  ScriptRandom(std::vector<double>(40000, 1.5));
  const Trace trace = Play(91, kMember);
  ExpectRows(trace.Of({"ChangeStat", "InflictStatus", "release", "end"}),
             {R(128, "ChangeStat(" + N(m) + ",0,0,2)"), R(128, "ChangeStat(" + N(m) + ",0,0,8)"),
              R(128, "ChangeStat(" + N(m) + ",0,0,16)"), R(128, "ChangeStat(" + N(m) + ",0,0,4)"),
              R(138, "InflictStatus(100,0,0,15,-1,1)"), R(148, "InflictStatus(100,0,0,11,-1,1)"),
              R(158, "InflictStatus(100,0,0,24,-1,1)"), R(158, "release"), R(188, "end")});
  EXPECT_EQ(trace.At(128, {"kill"}).size(), 2u);
  EXPECT_EQ(trace.At(158, {"kill"}).size(), 2u);
  EXPECT_NE(std::find(trace.rows.begin(), trace.rows.end(), R(1, "colour#2 0400FF00")), trace.rows.end())
      << "fading in by 4 a frame in its own colour";
}

// Each ray is pulled fourteen times, on its frames 3 to 16, by the steering
// that bends its random start onto its target.
TEST_F(LightDarkMagic, EachRayIsBentFourteenTimesOntoItsTarget) {
  Fresh();
  member_->X = 400;  // on the screen, so that the ray's trail starts there
  // The first ray's draws: the pick, then speed 1.0 (40), height 1.999 (+49),
  // then its colour; everything after lands in the middle.
  std::vector<double> stream = {1.5, 1.0, 1.999};
  stream.resize(20000, 1.5);
  ScriptRandom(stream);
  const Trace trace = Play(87, kMember);
  const double v = 40, w = 49;
  const double dx = GetScreenCenterX(enemy_) - GetScreenCenterX(member_);
  const double dy = GetScreenCenterY(enemy_) - GetScreenCenterY(member_);
  const int32_t sx = static_cast<int32_t>((dx - 15 * v) / 112 * 65536);
  const int32_t sy = static_cast<int32_t>((dy - 15 * w) / 112 * 65536);
  Rows pulls;
  for (const std::string& row : trace.Of({"steer"}))
    if (row.find("steer#1 ") != std::string::npos) pulls.push_back(row);
  ASSERT_EQ(pulls.size(), 14u);
  // The first pull: the start speed plus one step of the steering.
  const int32_t packed = PackEffectVector(v, w);
  const double vx = PackedVectorX(packed) + sx / 65536.0, vy = PackedVectorY(packed) + sy / 65536.0;
  EXPECT_EQ(pulls.front(), R(3, "steer#1 F(" + Num(vx) + "," + Num(vy) + ")"));
}

// The runes whirl on a shrinking ellipse over the caster's half and fade in
// by 4 a frame until frame 63.
TEST_F(LightDarkMagic, TheRunesWhirlOverTheCastersHalf) {
  Fresh();
  member_->Target = kMember;
  ScriptRandom(std::vector<double>(40000, 1.5));
  const Trace trace = Play(91, kMember);
  const int32_t frame = 10, k = 0;
  const double t = frame * frame * 0.0012 + k * 3.141592 * 2 * 0.125;
  const double r = (128 - frame) / 128.0;
  const int32_t x = static_cast<int32_t>(480 + static_cast<int32_t>(320 * r * std::cos(t)));
  const int32_t y = static_cast<int32_t>(240 * r * std::sin(t) - 0.01 * frame * frame + 160) + 80;
  EXPECT_NE(std::find(trace.rows.begin(), trace.rows.end(), R(frame, "at#2 " + N(x) + "," + N(y))), trace.rows.end());
  bool faded_at_64 = false, faded_at_63 = false;
  for (const std::string& row : trace.At(64, {"colour"})) faded_at_64 = faded_at_64 || row.find("colour#2 ") != std::string::npos;
  for (const std::string& row : trace.At(63, {"colour"})) faded_at_63 = faded_at_63 || row.find("colour#2 ") != std::string::npos;
  EXPECT_TRUE(faded_at_63);
  EXPECT_FALSE(faded_at_64) << "full from frame 64 on";
}
}  // namespace
