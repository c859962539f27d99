// The earth spells played through the factory and the runner, face to face:
// what each deals or gives and when, the release and the end, the lance,
// the rock, the quake's shake, the meteors' cells, and the earth walls that
// become combatants, stand in a line of fire and break.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/battle_character.h"
#include "battle/battle_grid.h"
#include "battle/battle_scene.h"
#include "battle/combatant_kinds.h"
#include "platform/random.h"
#include "action_rows.h"

namespace {

using namespace action_rows;
using EarthMagic = ActionTraceTest;

constexpr int32_t kWall = 23;

TEST_F(EarthMagic, ResultsReleasesAndEnds) {
  struct Case {
    int32_t id, target;
    Rows results;
  };
  const Case cases[] = {
      {78, kEnemy, {Hit(8, "4", 0, 200, 50, "0x245", 16, 0x10, 17), R(8, "release"), R(56, "end")}},
      {79, kEnemy, {R(64, "InflictStatus(80,0,4,9,-1,1)"), R(64, "release"), R(80, "end")}},
      {81, kEnemy, {Hit(88, "4", 0, 300, 100, "0x245", 16, 0, 17), R(88, "release"), R(112, "end")}},
      {82, kEnemy, {R(60, "end")}},
      {83, kEnemy, {Hit(5, "4,0", 0, 400, 300, "0x245", 16, 0x10, 17), R(65, "end")}},
      {84, kMember, {R(56, "InflictStatus(100,0,0,14,-1,1)"), R(56, "end")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ActionId " << c.id);
    Fresh();
    for (CWallCharacter& wall : BattleScene.WallPool) wall.Present = false;  // those of the walls' case
    member_->Target = c.target;
    ScriptRandom(std::vector<double>(40000, 1.5));
    ExpectRows(Play(c.id, kMember).Of({"hit", "InflictStatus", "release", "end"}), c.results);
  }
}

// The lance grows 32 pixels a frame to 128 on frame 8 as it rises, shrinks
// from frame 17 as it sinks, and goes on 32.
TEST_F(EarthMagic, TheLanceRisesAndSinks) {
  Fresh();
  ScriptRandom(std::vector<double>(40000, 1.5));
  const Trace trace = Play(78, kMember);
  const int32_t x = GetScreenCenterX(enemy_), y = GetScreenGroundY(enemy_) + 70;
  Rows expected = {Made(4, 1, "Stretch back (" + N(x) + "," + N(y) + ") img 15 flip 0 size 0x0", 0), R(32, "kill#1")};
  double at = y + 32;
  for (int32_t frame = 4; frame <= 8; ++frame) {
    expected.push_back(R(frame, "steer#1 size " + N((frame - 4) * 32) + "x" + N((frame - 4) * 32)));
    at -= 16;
    expected.push_back(R(frame, "at#1 " + N(x) + "," + Num(at)));
  }
  for (int32_t frame = 17; frame <= 31; ++frame) {
    expected.push_back(R(frame, "steer#1 size " + N(256 - 8 * frame) + "x" + N(256 - 8 * frame)));
    at += 4;
    expected.push_back(R(frame, "at#1 " + N(x) + "," + Num(at)));
  }
  ExpectRows(trace.Of({"effect", "steer", "at", "kill"}), expected);
}

// The rock stands 100 pixels before the caster toward the opposing side: to
// the left of a party member, to the right of an enemy.
TEST_F(EarthMagic, TheRockGathersBeforeTheCaster) {
  for (int32_t a : {kMember, kEnemy}) {
    SCOPED_TRACE(::testing::Message() << "by " << a);
    Fresh();
    ScriptRandom(std::vector<double>(40000, 1.5));
    const Trace trace = Play(81, a);
    const int32_t o = a == kMember ? -100 : 100;
    EXPECT_EQ(trace.At(1, {"effect"}).front(),
              Made(1, 1, "Animation front (" + N(GetScreenCenterX(At(a)) + o) + "," + N(GetScreenCenterY(At(a))) +
                             ") img 37 flip 0", 0, 0x00FFFFFF));
    EXPECT_EQ(trace.At(112, {"kill"}), Rows{R(112, "kill#1")});
  }
}

// Four walls rise in the middle column and become combatants with HP of
// six times the caster's magic attack plus 200, at most 5000; casting the
// spell again removes the standing walls first.
TEST_F(EarthMagic, TheGroundWallRaisesFourWalls) {
  struct Case {
    int32_t magic, hp;
  };
  for (const Case& c : {Case{100, 800}, Case{800, 5000}, Case{900, 5000}}) {
    SCOPED_TRACE(::testing::Message() << "magic attack " << c.magic);
    Fresh();
    member_->Data->MagicAttack = c.magic;
    ScriptRandom(std::vector<double>(40000, 1.5));
    Play(82, kMember);
    for (int32_t row = 0; row < 4; ++row) {
      CBattleCharacter* wall = At(kWall + row);
      EXPECT_TRUE(wall->Present);
      EXPECT_EQ(wall->Column, 4);
      EXPECT_EQ(wall->Row, row);
      EXPECT_EQ(wall->HP, c.hp);
    }
  }
  // Cast again: on its first frame the standing walls are gone.
  Fresh();
  ScriptRandom(std::vector<double>(40000, 1.5));
  CreateBattleAction(82, kMember);
  CBattleAction* action = BattleScene.ActiveActionList.front();
  BattleScene.ActiveActionList.clear();
  for (int32_t run = 0; run < CBattleAction::kPreparationFrames + 1; ++run) action->Update();
  for (int32_t row = 0; row < 4; ++row) EXPECT_FALSE(At(kWall + row)->Present);
  for (int32_t run = 0; run < 59; ++run) action->Update();
  for (int32_t row = 0; row < 4; ++row) EXPECT_TRUE(At(kWall + row)->Present);
  action->End();
  delete action;
}

// A wall stands in the line of a blockable blow and takes it instead of the
// target behind it; a wall left at 1 HP breaks under it.
TEST_F(EarthMagic, AWallBlocksTheLineOfFireThenBreaks) {
  Fresh();
  ScriptRandom(std::vector<double>(40000, 1.5));
  Play(82, kMember);
  CBattleCharacter* wall = At(kWall + member_->Row);
  ASSERT_TRUE(wall->Present);
  const int32_t enemy_hp = enemy_->HP;
  ScriptRandom(std::vector<double>(40000, 1.5));
  const Trace blocked = Play(8, kMember);  // the horizontal cut, stopped by the first in its line
  EXPECT_EQ(blocked.Of({"hit"}), Rows{Hit(10, N(kWall + member_->Row), 0, 160, 30, "0xB0", 1, 0, 16)});
  EXPECT_EQ(enemy_->HP, enemy_hp);
  wall->HP = 1;
  ScriptRandom(std::vector<double>(40000, 1.5));
  Play(8, kMember);
  EXPECT_LE(wall->HP, 0);
  EXPECT_FALSE(IsStanding(wall)) << "broken";
}

// The quake shakes the field by cos (frame x 5.23) times what is left of 64
// halved, and leaves it still when it ends.
TEST_F(EarthMagic, TheQuakeShakesAndStops) {
  Fresh();
  ScriptRandom(std::vector<double>(40000, 1.5));
  const int32_t last = PlayByHand(83, kMember, nullptr, [](CBattleAction& a) {
    if (a.Frame >= 1 && a.Frame < 65) {
      EXPECT_EQ(BattleScene.ShakeX, static_cast<int32_t>(std::cos(a.Frame * 5.23) * ((64 - a.Frame) / 2)))
          << "frame " << a.Frame;
    }
  });
  EXPECT_EQ(last, 65);
  EXPECT_EQ(BattleScene.ShakeX, 0);
}

// The meteors fall on the chosen target's side: columns 0-3 against an
// enemy, 5-8 against a party member, sixteen impacts 8 frames apart from
// frame 34 to 154, the last of which releases.
TEST_F(EarthMagic, MeteorsFallOnTheTargetsSide) {
  for (int32_t a : {kMember, kEnemy}) {
    SCOPED_TRACE(::testing::Message() << "by " << a);
    Fresh();
    // Random (4) of 1.999 gives 3: column 4 + 4b, row 3.
    ScriptRandom(std::vector<double>(40000, 1.999));
    const Trace trace = Play(85, a);
    const int32_t b = a == kMember ? -1 : 1, c = 4 + 4 * b, row = 3;
    std::vector<int32_t> impacts;
    for (const std::string& row : trace.Of({"hit"})) impacts.push_back(Trace::FrameOf(row));
    std::vector<int32_t> want;
    for (int32_t i = 0; i < 16; ++i) want.push_back(8 * i + 34);
    EXPECT_EQ(impacts, want);
    EXPECT_EQ(trace.released, 154);
    EXPECT_EQ(trace.At(2, {"effect"}).front(),
              Made(2, 2, "Move front (" + N(64 * c - 512 * b + 48) + "," + N(64 * row - 448) + ") vel(" + N(16 * b) +
                             ",16) img 62 flip 0", 0));
  }
}

// Gravity's streaks fall on every second frame from 2 to 62; the rock's
// crash sounds on frames 88, 92 and 96.
TEST_F(EarthMagic, GravityStreaksAndTheRocksCrash) {
  Fresh();
  ScriptRandom(std::vector<double>(40000, 1.5));
  const Trace gravity = Play(79, kMember);
  std::vector<int32_t> streaks, want;
  for (const std::string& row : gravity.Of({"effect"})) {
    streaks.push_back(Trace::FrameOf(row));
    EXPECT_NE(row.find("FallParticle front"), std::string::npos) << row;
    EXPECT_NE(row.find("img 35 life 20"), std::string::npos) << row;
  }
  for (int32_t f = 2; f <= 62; f += 2) want.push_back(f);
  EXPECT_EQ(streaks, want);
  Fresh();
  ScriptRandom(std::vector<double>(40000, 1.5));
  const Trace rock = Play(81, kMember);
  std::vector<int32_t> crashes;
  for (int32_t f : rock.Frames("se"))
    if (f >= 88) crashes.push_back(f);
  EXPECT_EQ(crashes, (std::vector<int32_t>{88, 92, 96}));
  // The gathered rock waits until frame 56, then rises 40 a frame.
  std::vector<int32_t> rise;
  for (const std::string& row : rock.Of({"at"})) {
    const int32_t f = Trace::FrameOf(row);
    if (f <= 71) rise.push_back(std::stoi(row.substr(row.find(',') + 1)));
    if (f <= 71) {
      EXPECT_GE(f, 56) << row;
    }
  }
  ASSERT_GE(rise.size(), 2u);
  EXPECT_EQ(rise[1], rise[0] - 40);
}

// The rising walls: four dust puffs a frame, one under each wall, and each
// wall trembling on its own row's line.
TEST_F(EarthMagic, TheRisingWallsTrembleOnTheirRows) {
  Fresh();
  ScriptRandom(std::vector<double>(40000, 1.999));  // Random (5) gives 4: x 322
  const Trace trace = Play(82, kMember);
  int32_t dust = 0;
  for (const std::string& row : trace.At(10, {"effect"})) dust += row.find("FallParticle") != std::string::npos;
  EXPECT_EQ(dust, 4);
  for (int32_t i = 0; i < 4; ++i)
    EXPECT_NE(std::find(trace.rows.begin(), trace.rows.end(), R(1, "at#" + N(i + 1) + " 322," + N(96 + 64 * i))),
              trace.rows.end())
        << "wall " << i;
}

// The quake's rocks burst from 80 to 379 pixels down the screen; a meteor's
// impact throws its dust up from the cell.
TEST_F(EarthMagic, RocksAndImpactsBurstFromTheGround) {
  Fresh();
  ScriptRandom(std::vector<double>(40000, 1.999));  // Random (640) 639, Random (300) 299
  const Trace quake = Play(83, kMember);
  EXPECT_NE(quake.At(1, {"effect"}).front().find("Stretch back (639,379)"), std::string::npos)
      << quake.At(1, {"effect"}).front();
  Fresh();
  ScriptRandom(std::vector<double>(40000, 1.0));  // h = -7000: 70 above the cell's foot
  const Trace meteors = Play(85, kMember);
  const int32_t c = 3, y = 64;
  bool thrown_up = false;
  for (const std::string& row : meteors.At(34, {"effect"}))
    thrown_up = thrown_up || row.find("FallParticle front (" + N(64 * c + 48 - 50) + "," + N(y - 70) + ")") != std::string::npos;
  EXPECT_TRUE(thrown_up);
}
}  // namespace
