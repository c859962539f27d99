// The wind spells played through the factory and the runner, face to face:
// the sweeps that strike each column as they pass, the gust that blows the
// targets back, the statuses for the caster's side, the tornado's hits.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_character.h"
#include "battle/battle_grid.h"
#include "battle/battle_scene.h"
#include "platform/random.h"
#include "action_rows.h"

namespace {

using namespace action_rows;
using WindMagic = ActionTraceTest;

std::vector<int32_t> PopUpFrames(const Trace& t) {
  std::vector<int32_t> out;
  for (const std::string& row : t.Of({"popup"})) out.push_back(Trace::FrameOf(row));
  return out;
}

// 74 is the sky walker and 76 the rapid rabbits, each played by the other
// number's class; the slash and the tornado hit on their frames.
TEST_F(WindMagic, ResultsReleasesAndEnds) {
  struct Case {
    int32_t id, target;
    Rows results;
  };
  const Case cases[] = {
      {73, kEnemy, {Hit(38, "4", 0, 120, 100, "0x245", 8, 0, 16), R(38, "release"), R(80, "end")}},
      {74, kMember, {R(80, "InflictStatus(100,0,0,13,-1,1)"), R(120, "end")}},
      {76, kMember, {R(64, "InflictStatus(100,0,0,11,-1,1)"), R(64, "release"), R(80, "end")}},
      {77, kEnemy,
       {Hit(56, "4", 0, 90, 400, "0x245", 8, 0x2008, 16), Hit(64, "4", 0, 90, 400, "0x245", 8, 0x2008, 16),
        Hit(72, "4", 0, 90, 400, "0x245", 8, 0x2008, 16), Hit(80, "4", 0, 90, 400, "0x245", 8, 0x2008, 16),
        R(80, "release"), R(112, "end")}},
      {71, kEnemy, {R(61, "end")}},
      {75, kEnemy, {R(110, "end")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ActionId " << c.id);
    Fresh();
    member_->Target = c.target;
    ScriptRandom(std::vector<double>(40000, 1.5));
    ExpectRows(Play(c.id, kMember).Of({"hit", "InflictStatus", "release", "end"}), c.results);
  }
}

// The wind cutter's blade leaves the middle column on frame 64 and strikes
// one column further every second frame: an enemy in column 2 on frame 68,
// in column 0 on 72; it releases on 74.
TEST_F(WindMagic, TheWindCutterStrikesEachColumnAsItPasses) {
  for (const int32_t column : {2, 0, 3}) {
    SCOPED_TRACE(::testing::Message() << "an enemy in column " << column);
    Fresh();
    enemy_->Column = column;
    ScriptRandom(std::vector<double>(40000, 1.5));
    const Trace trace = Play(70, kMember);
    EXPECT_EQ(PopUpFrames(trace), std::vector<int32_t>{64 + 2 * (4 - column)});
    EXPECT_EQ(trace.released, 74);
    EXPECT_EQ(trace.end, 80);
    // The blade grows from frame 33 and flies off from 64, mirrored when it
    // heads right.
    EXPECT_EQ(trace.At(32, {"effect"}).front(), Made(32, 1, "Stretch front (" + N(GetScreenCenterX(member_)) + "," +
                                                                 N(GetScreenCenterY(member_) + 16) +
                                                                 ") img 13 flip 0 size 128x0"));
    EXPECT_EQ(trace.At(40, {"steer"}), Rows{R(40, "steer#1 size 128x64")});
    EXPECT_EQ(trace.At(64, {"kill"}), Rows{R(64, "kill#1")});
  }
}

// The gust blows each target back as it reaches its column: the enemy in
// column 2 lands on the outermost column of its half and flies there.
TEST_F(WindMagic, TheGustBlowsTargetsToTheBack) {
  Fresh();
  enemy_->Column = 2;
  ScriptRandom(std::vector<double>(40000, 1.5));
  const Trace trace = Play(71, kMember);
  int32_t x = -4, y = enemy_->Row;
  CellToPixel(enemy_, &x, &y, enemy_->GetCellSize());
  EXPECT_EQ(trace.Of({"move 4"}), Rows{Move(14, kEnemy, x, y)}) << "reached on step 2, frame 14";
  EXPECT_EQ(enemy_->Column, 0);
  EXPECT_TRUE(enemy_->Jumping);
  EXPECT_EQ(trace.released, 0) << "never released";
  int32_t leaves = 0;
  for (const std::string& row : trace.Of({"effect"})) leaves += row.find("SmallMoveSpin") != std::string::npos;
  EXPECT_EQ(leaves, 38);
}

// The cutting storm's rows are drawn at random; a target in a drawn row is
// struck as the blade reaches its column, once for each row that falls on
// it.
TEST_F(WindMagic, TheCuttingStormStrikesTheRowsItDraws) {
  Fresh();
  enemy_->Row = 1;
  enemy_->Column = 2;
  // Every draw 1.3: Random (4) gives 1, the enemy's row, for all twenty.
  ScriptRandom(std::vector<double>(40000, 1.3));
  const Trace trace = Play(75, kMember);
  // Row j starts on frame 4j + 1; at ages 11, 13, ... the blade is over
  // column 4 - (d - 11) / 2: column 2 at age 15.
  std::vector<int32_t> want;
  for (int32_t j = 0; j < 20; ++j)
    if (4 * j + 15 < 110) want.push_back(4 * j + 15);
  EXPECT_EQ(PopUpFrames(trace), want);
}

// The rapid rabbits race across from the caster's side and flash their
// allies in RAPID!'s colour.
TEST_F(WindMagic, TheRabbitsRaceAcrossAndQuickenTheSide) {
  Fresh();
  member_->Target = kMember;
  ScriptRandom(std::vector<double>(40000, 1.5));
  const Trace trace = Play(76, kMember);
  std::vector<int32_t> hares;
  for (const std::string& row : trace.Of({"effect"}))
    if (row.find("Move front") != std::string::npos) hares.push_back(Trace::FrameOf(row));
  EXPECT_EQ(hares, (std::vector<int32_t>{2, 6, 10, 14, 18, 22, 26, 30, 34, 38, 42, 46, 50, 54, 58, 62}));
  // A member's own side heads for the party's half: from the right, leftward.
  EXPECT_NE(trace.At(2, {"effect"}).front().find("(" + N(320 + 360) + ",200) vel(-16,0) img 39 flip 0"),
            std::string::npos)
      << trace.At(2, {"effect"}).front();
}

// Cast by an enemy the streams head right, mirrored: the air slash's slashes
// come on every second frame from 2 to 30 with flip 2.
TEST_F(WindMagic, AnEnemysSlashesHeadRightMirrored) {
  Fresh();
  ScriptRandom(std::vector<double>(40000, 1.5));
  const Trace trace = Play(73, kEnemy);
  std::vector<int32_t> made;
  for (const std::string& row : trace.Of({"effect"})) {
    if (row.find("Stretch front") == std::string::npos) continue;
    made.push_back(Trace::FrameOf(row));
    EXPECT_NE(row.find("img 31 flip 2 size 256x256"), std::string::npos) << row;
  }
  EXPECT_EQ(made, (std::vector<int32_t>{2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30}));
  const Rows cutter = Play(70, kEnemy).Of({"effect"});
  ASSERT_FALSE(cutter.empty());
  EXPECT_NE(cutter.front().find("img 13 flip 2"), std::string::npos) << cutter.front();
}

// The storm's blades: a head and a trail of three fading after it, 255,
// 127, 85 and 63 of alpha.
TEST_F(WindMagic, TheStormsBladesFadeBehindTheirHead) {
  Fresh();
  ScriptRandom(std::vector<double>(40000, 1.5));
  const Trace trace = Play(75, kMember);
  Rows blades;
  for (const std::string& row : trace.At(1, {"effect"}))
    if (row.find("Move front") != std::string::npos) blades.push_back(row);
  ASSERT_EQ(blades.size(), 4u);
  const uint32_t alphas[4] = {0xFFFFFFFF, 0x7FFFFFFF, 0x55FFFFFF, 0x3FFFFFFF};
  for (int32_t i = 0; i < 4; ++i) EXPECT_NE(blades[i].find("colour " + Hex(alphas[i])), std::string::npos) << blades[i];
}

// The tornado: one sound and one darkening on frame 1, its spirals every
// sixth frame to 90.
TEST_F(WindMagic, TheTornadoMarchesEverySixthFrame) {
  Fresh();
  ScriptRandom(std::vector<double>(40000, 1.5));
  const Trace trace = Play(77, kMember);
  std::vector<int32_t> roars, spirals;
  for (const std::string& row : trace.Of({"se"}))
    if (row.substr(row.find(' ') + 1) == "se 40") roars.push_back(Trace::FrameOf(row));
  EXPECT_EQ(roars, std::vector<int32_t>{1});
  int32_t tints = 0;
  for (const std::string& row : trace.Of({"effect"})) {
    tints += row.find("FieldColor") != std::string::npos;
    if (row.find("TornadeSpin") != std::string::npos &&
        (spirals.empty() || spirals.back() != Trace::FrameOf(row)))
      spirals.push_back(Trace::FrameOf(row));
  }
  EXPECT_EQ(tints, 1);
  EXPECT_EQ(spirals, (std::vector<int32_t>{6, 12, 18, 24, 30, 36, 42, 48, 54, 60, 66, 72, 78, 84, 90}));
}
}  // namespace
