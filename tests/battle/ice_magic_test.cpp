// The ice spells played through the factory and the runner, face to face:
// what each deals or gives and when, the release and the end, and what the
// player sees: needles, overlays, swords, veils, icicles and snowmen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/battle_character.h"
#include "battle/battle_grid.h"
#include "battle/battle_scene.h"
#include "battle/damage_rules.h"
#include "platform/random.h"
#include "action_rows.h"

namespace {

using namespace action_rows;
using IceMagic = ActionTraceTest;

bool Has(const Trace& t, const std::string& row) {
  return std::find(t.rows.begin(), t.rows.end(), row) != t.rows.end();
}

TEST_F(IceMagic, ResultsReleasesAndEnds) {
  Fresh();
  const int32_t n = static_cast<int32_t>(ComputeStepToward(kEnemy, kMember, 24.0, nullptr, nullptr));
  struct Case {
    int32_t id, target;
    Rows results;
  };
  const Case cases[] = {
      {62, kEnemy,
       {Hit(n + 1, "4", 0, 60, 50, "0x245", 4, 0, 3), Hit(n + 13, "4", 0, 60, 50, "0x245", 4, 0, 3),
        Hit(n + 25, "4", 0, 60, 50, "0x245", 4, 0, 3), R(n + 25, "release"), R(n + 55, "end")}},
      {66, kEnemy, {R(90, "InflictStatus(150,0,4,1,8,1)"), R(90, "release"), R(100, "end")}},
      {67, kEnemy,
       {Hit(24, "4", 0, 80, 200, "0x245", 4, 0, 37), Hit(32, "4", 0, 80, 200, "0x245", 4, 0, 37),
        Hit(40, "4", 0, 80, 200, "0x245", 4, 0, 37), Hit(48, "4", 0, 80, 200, "0x245", 4, 0, 37),
        Hit(56, "4", 0, 80, 200, "0x245", 4, 0, 37), Hit(64, "4", 0, 80, 200, "0x245", 4, 0, 37),
        R(64, "release"), R(98, "end")}},
      {68, kMember, {R(90, "InflictStatus(100,0,0,12,-1,1)"), R(90, "release"), R(100, "end")}},
      {69, kEnemy,
       {Hit(56, "4", 0, 150, 400, "0x245", 4, 0, 37), Hit(66, "4", 0, 150, 400, "0x245", 4, 0, 37),
        Hit(76, "4", 0, 150, 400, "0x245", 4, 0, 22), Hit(120, "4", 0, 300, 400, "0x245", 4, 0, 36),
        R(120, "release"), R(140, "end")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ActionId " << c.id);
    Fresh();
    member_->Target = c.target;
    ScriptRandom(std::vector<double>(40000, 1.5));
    ExpectRows(Play(c.id, kMember).Of({"hit", "InflictStatus", "release", "end"}), c.results);
  }
}

// The needles: three, 12 frames apart, each from a point up to 7 pixels
// off the caster's centre, each killed on its hit; at close range each is
// made and killed on the same frame.
TEST_F(IceMagic, NeedlesFlyOneEveryTwelveFrames) {
  for (const bool close : {false, true}) {
    SCOPED_TRACE(close ? "at close range" : "across the field");
    Fresh();
    if (close) {
      enemy_->X = member_->X;
      enemy_->Y = member_->Y;
    }
    int32_t sx = 0, sy = 0;
    const int32_t n = static_cast<int32_t>(ComputeStepToward(kEnemy, kMember, 24.0, &sx, &sy));
    if (close) { EXPECT_EQ(n, 0); }
    // The two offsets of each needle: Random (15) of 1.0 and 1.999 give -7
    // and +7.
    std::vector<double> stream;
    for (int32_t k = 0; k < 3; ++k) {
      stream.push_back(1.0);
      stream.push_back(1.999);
    }
    stream.resize(40000, 1.5);
    ScriptRandom(stream);
    const Trace trace = Play(62, kMember);
    Rows needles;
    for (const std::string& row : trace.Of({"effect", "kill"}))
      if (row.find("SmallShot") != std::string::npos || row.find("kill") != std::string::npos) needles.push_back(row);
    const std::string at = "(" + N(GetScreenCenterX(member_) - 7) + "," + N(GetScreenCenterY(member_) + 7) + ")";
    const std::string vel = " vel(" + N(sx) + "," + N(sy) + ") img 11";
    if (close) {
      // Hits and sparks land before the next needle is made, so the ids
      // skip the sparks and the first draws feed the first needle only.
      EXPECT_EQ(needles.front(), Made(1, 1, "SmallShot front " + at + vel, 0));
      EXPECT_EQ(trace.Frames("hit"), (std::vector<int32_t>{1, 13, 25}));
      EXPECT_EQ(trace.end, 55);
    } else {
      ExpectRows(needles, {Made(1, 1, "SmallShot front " + at + vel, 0), Made(13, 2, "SmallShot front " + at + vel, 0),
                           Made(25, 3, "SmallShot front " + at + vel, 0), R(n + 1, "kill#1"), R(n + 13, "kill#2"),
                           R(n + 25, "kill#3")});
    }
  }
}

// The frostbite's DEATH roll takes the target's ice damage percentage as its
// chance; the overlays fade in by 4 a frame to 188, hold at 192 and go.
TEST_F(IceMagic, FrostbiteRollsDeathWithTheIceRate) {
  Fresh();
  int32_t element = 0;
  const int32_t rate = GetElementRate(kMember, kEnemy, 4, 4, 0, &element);
  ScriptRandom(std::vector<double>(40000, 1.5));
  const Trace trace = Play(63, kMember);
  EXPECT_EQ(trace.Of({"InflictStatus"}), Rows{R(64, "InflictStatus(" + N(rate) + ",0,4,7,-1,1)")});
  const Rows first = trace.At(1, {"effect"});
  ASSERT_GE(first.size(), 2u);
  EXPECT_EQ(Rows(first.begin(), first.begin() + 2),
            (Rows{Made(1, 1, "Character front (0,0) of 4 in place", 4, 0x000000FF),
                  Made(1, 2, "Character front (0,0) of 4 in place", 5, 0x00FFFFFF)}));
  EXPECT_TRUE(Has(trace, R(47, "colour#1 BC0000FF")));
  EXPECT_TRUE(Has(trace, R(48, "colour#2 C0FFFFFF")));
  for (int32_t frame = 49; frame <= 63; ++frame) EXPECT_TRUE(trace.At(frame, {"colour"}).empty()) << "held at 192";
  EXPECT_TRUE(Has(trace, R(64, "colour#1 C00000FF")) == false);
  EXPECT_TRUE(Has(trace, R(69, "colour#2 20FFFFFF")));
  EXPECT_TRUE(Has(trace, R(70, "kill#1")));
  EXPECT_TRUE(Has(trace, R(70, "kill#2")));
  std::vector<int32_t> sounds = trace.Frames("se");
  sounds.erase(std::remove_if(sounds.begin(), sounds.end(), [](int32_t f) { return f > 63; }), sounds.end());
  EXPECT_EQ(sounds, (std::vector<int32_t>{8, 16, 24, 32, 40, 48, 56}));
}

// The frozen swords strike each target four times as they pass its column:
// an enemy in column 3 on volleys 1, 3, 5 and 7, in column 0 on 4, 6, 8, 10;
// the spell never releases.
TEST_F(IceMagic, FrozenSwordsStrikeAsTheyPassEachColumn) {
  struct Case {
    int32_t column;
    std::vector<int32_t> frames;
  };
  for (const Case& c : {Case{3, {66, 70, 74, 78}}, Case{0, {72, 76, 80, 84}}}) {
    SCOPED_TRACE(::testing::Message() << "an enemy in column " << c.column);
    Fresh();
    enemy_->Column = c.column;
    ScriptRandom(std::vector<double>(40000, 1.5));
    const Trace trace = Play(65, kMember);
    std::vector<int32_t> struck;
    for (const std::string& row : trace.Of({"popup"})) struck.push_back(Trace::FrameOf(row));
    EXPECT_EQ(struck, c.frames);
    EXPECT_EQ(trace.released, 0) << "never released";
    EXPECT_EQ(trace.end, 96);
    // Four swords over the caster, each with a flash in the flat blend.
    Rows swords;
    for (const std::string& row : trace.Of({"effect"}))
      if (row.find("Rotate front") != std::string::npos) swords.push_back(row);
    EXPECT_EQ(swords.size(), 8u);
    for (size_t k = 0; k < swords.size(); ++k)
      EXPECT_NE(swords[k].find(k % 2 == 0 ? "blend 0" : "blend 4"), std::string::npos) << swords[k];
  }
}

// The cold sleep puts everybody listed to SLEEP for 8 turns but the caster;
// the veil of blue fades in by 2 a frame, holds and fades out after 90.
TEST_F(IceMagic, TheColdSleepSparesTheCaster) {
  Fresh();
  Stand(1, 5, 1);
  Plain(At(1));
  ScriptRandom(std::vector<double>(40000, 1.5));
  const Trace trace = Play(66, kMember);
  ExpectRows(trace.Of({"InflictStatus"}), {R(90, "InflictStatus(150,0,1,1,8,1)"), R(90, "InflictStatus(150,0,4,1,8,1)")});
  EXPECT_EQ(trace.At(1, {"effect"}).front(), Made(1, 1, "GradationV front (0,0) to y 500 bottom 000000FF", 0, 0x000000FF));
  EXPECT_TRUE(Has(trace, R(59, "colour#1 760000FF")));
  EXPECT_TRUE(trace.At(75, {"colour"}).empty()) << "held";
  EXPECT_TRUE(Has(trace, R(91, "colour#1 630000FF")));
  EXPECT_TRUE(Has(trace, R(100, "kill#1")));
}

// The healing rain gives HEAL! to the caster's side; the snowmen's storm
// has its giant stopped 96 pixels above the target.
TEST_F(IceMagic, TheSnowmenStopWhereTheyStrike) {
  Fresh();
  ScriptRandom(std::vector<double>(40000, 1.5));
  const Trace trace = Play(69, kMember);
  // The giant comes from 160 pixels behind the target and 608 above, 10 and
  // 32 pixels a frame, mirrored when it heads left: a member's spell heads
  // away from the party's half.
  const int32_t s = -1;
  std::string giant;
  for (const std::string& row : trace.At(60, {"effect"}))
    if (row.find("MoveNoSpin") != std::string::npos) giant = row;
  EXPECT_NE(giant.find("(" + N(GetScreenCenterX(enemy_) - 160 * s) + "," + N(GetScreenCenterY(enemy_) - 608) +
                       ") vel(" + N(10 * s) + ",32) img 73 flip 2"),
            std::string::npos)
      << giant;
  int32_t stops = 0;
  for (const std::string& row : trace.Of({"steer"})) stops += row.find("F(0,0)") != std::string::npos;
  EXPECT_EQ(stops, 3) << "two small snowmen and the giant";
}

// Each icicle in the air trails eight motes a frame.
TEST_F(IceMagic, IciclesTrailEightMotesAFrame) {
  Fresh();
  ScriptRandom(std::vector<double>(40000, 1.5));
  const Trace trace = Play(67, kMember);
  // Frame 12: the first icicle flies alone, after the mist's two motes.
  int32_t motes = 0;
  for (const std::string& row : trace.At(12, {"effect"}))
    motes += row.find("FadeInParticle") != std::string::npos && row.find("img 54 life 32") != std::string::npos;
  EXPECT_EQ(motes, 2 + 8);
}
// The healing rain: eight drops a frame, and a glint with its chime on the
// frames whose Random (4) gives 0.
TEST_F(IceMagic, TheHealingRainFallsAndGlints) {
  for (const bool glints : {true, false}) {
    SCOPED_TRACE(glints ? "Random (4) gives 0" : "Random (4) gives 2");
    Fresh();
    member_->Target = kMember;
    ScriptRandom(std::vector<double>(40000, glints ? 1.0 : 1.5));
    const Trace trace = Play(68, kMember);
    int32_t drops = 0, glint = 0;
    for (const std::string& row : trace.At(10, {"effect"})) {
      drops += row.find("FadeInParticle") != std::string::npos && row.find("vel(6,12) img 51") != std::string::npos;
      glint += row.find("Standard front") != std::string::npos && row.find("colour FF0000FF") != std::string::npos;
    }
    EXPECT_EQ(drops, 8);
    EXPECT_EQ(glint, glints ? 1 : 0);
    EXPECT_EQ(trace.At(10, {"se"}), glints ? Rows{Se(10, 21)} : Rows{});
  }
}

}  // namespace
