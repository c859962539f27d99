// The axe techniques played through the factory and the runner, face to
// face: frame by frame the actor's poses, turns and moves, each effect made
// and steered, each hit with its numbers and extra results, the sounds, the
// release and the end.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/battle_character.h"
#include "battle/battle_grid.h"
#include "battle/battle_scene.h"
#include "battle/battle_state.h"
#include "platform/random.h"
#include "action_rows.h"

namespace {

using namespace action_rows;
using AxeSkills = ActionTraceTest;

std::string Place(int32_t x, int32_t y) { return "(" + N(x) + "," + N(y) + ")"; }

TEST_F(AxeSkills, ScriptsFrameByFrame) {
  for (int32_t id : {29, 30, 31, 32}) {
    for (int32_t a : {kMember, kEnemy}) {
      SCOPED_TRACE(::testing::Message() << "ActionId " << id << " by " << a);
      Fresh();
      const int32_t t = a == kMember ? kEnemy : kMember;
      const bool party = a == kMember;
      const int32_t f = party ? 0 : 2;
      const std::string ts = N(t);
      CBattleCharacter* target = At(t);
      const int32_t x0 = static_cast<int32_t>(At(a)->X), y0 = static_cast<int32_t>(At(a)->Y);
      Rows expected;
      switch (id) {
        case 29:
          // The hop in place leaves the actor's destination where it stands.
          expected = {Pose(1, a, 4, 1), Pose(6, a, 36, 8), Move(6, a, x0, y0), Pose(17, a, 44, 12),
                      Flash(17, 1, t, 3, f), Hit(17, ts, a, 160, 30, "0xB0", 1, 2, 19), Se(17, 19),
                      R(17, "release"), Pose(20, a, 40, 18), R(40, "end")};
          break;
        case 30:
          expected = {Pose(1, a, 36, 40), Pose(10, a, 44, 12), Pose(13, a, 40, 16),
                      Made(13, 1, "LargeSpread back " +
                                      Place(GetScreenCenterX(target), GetScreenGroundY(target) + 32) +
                                      " img 22 flip 0 to 480 in 12"),
                      Hit(13, ts, a, 90, 50, "0xB0", 1, 0, -1), R(13, "release"), Se(13, 17),
                      R(35, "end")};
          break;
        case 31:
          expected = {Pose(1, a, 40, 16), Pose(10, a, 44, 12), Flash(10, 1, t, 1, party ? 2 : 0),
                      Hit(10, ts, a, 160, 50, "0xB0", 1, 0, 17), Se(10, 17), R(10, "release"),
                      Pose(13, a, 36, 22), R(40, "end")};
          break;
        case 32:
          expected = {Pose(1, a, 24, 12), Se(12, 18), Pose(12, a, 36, 8), Move(12, a, x0, y0),
                      Pose(14, a, 44, 16)};
          for (int32_t turn = 0; turn < 2; ++turn) {
            const int32_t o = 12 * turn;
            const Rows steps = {Pose(16 + o, a, 40, 12), Se(18 + o, 18), Turn(18 + o, a, true),
                                Pose(18 + o, a, 41, 16), Pose(20 + o, a, 45, 12), Pose(22 + o, a, 37, 12)};
            expected.insert(expected.end(), steps.begin(), steps.end());
          }
          {
            const Rows rest = {Se(24, 18), Turn(24, a, false), Pose(24, a, 36, 16), Pose(26, a, 44, 16),
                               Turn(36, a, false), Pose(36, a, 36, 16), Pose(38, a, 44, 12),
                               Flash(38, 1, t, 3, f), Hit(38, ts, a, 250, 50, "0xB0", 1, 2, 19),
                               Se(38, 19), R(38, "release"), Pose(40, a, 40, 25), R(70, "end")};
            expected.insert(expected.end(), rest.begin(), rest.end());
          }
          break;
      }
      ScriptRandom(std::vector<double>(2000, 1.5));
      ExpectRows(Shown(Play(id, a), a), expected);
    }
  }
}

// The blow that hurls: a target it reached lands on the outermost column of
// its side that the grid has, while its sprite is thrown in a 25-frame arc
// to where the column past the edge would stand.
TEST_F(AxeSkills, TheHurlingBlowThrowsTargetsPastTheEdge) {
  for (int32_t a : {kMember, kEnemy}) {
    SCOPED_TRACE(::testing::Message() << "by " << a);
    Fresh();
    const int32_t t = a == kMember ? kEnemy : kMember;
    CBattleCharacter* target = At(t);
    const int32_t far = a == kMember ? -1 : 9;
    int32_t x = far, y = target->Row;
    CellToPixel(target, &x, &y, target->GetCellSize());
    ScriptRandom(std::vector<double>(2000, 1.5));
    const Trace trace = Play(31, a);
    EXPECT_EQ(trace.Of({("move " + N(t)).c_str()}), Rows{Move(10, t, x, y)});
    EXPECT_EQ(target->Column, a == kMember ? 0 : 8) << "on the grid's outermost column";
    EXPECT_EQ(target->MoveFrames, 25);
    EXPECT_TRUE(target->Jumping);
  }
}

// The breakers: an emblem rises and shows over 31 frames, the blow shatters
// it into sixteen fragments and lowers the stat by 30 percent of the
// record's attack or half its defence.
TEST_F(AxeSkills, TheBreakersShatterTheEmblemAndLowerTheStat) {
  struct Case {
    int32_t id, stat, image, record, loss;
  };
  const Case cases[] = {{33, 2, 44, 100, 30}, {34, 4, 45, 75, 37}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ActionId " << c.id);
    Fresh();
    if (c.stat == 2) enemy_->Data->Attack = c.record;
    else enemy_->Data->Defence = c.record;
    const int32_t cx = GetScreenCenterX(enemy_), cy = GetScreenCenterY(enemy_);
    ScriptRandom(std::vector<double>(2000, 1.5));
    const Trace trace = Play(c.id, kMember);
    Rows expected = {Made(1, 1, "Animation front " + Place(cx, cy - 16) + " img " + N(c.image) + " flip 0", 0,
                          0x00FFFFFF),
                     Hit(44, "4", 0, 250, 100, "0xB0", 1, 0, 31),
                     R(44, "ChangeStat(" + N(-c.loss) + ",0,4," + N(c.stat) + ")"), R(44, "kill#1")};
    for (int32_t frame = 1; frame < 32; ++frame) {
      expected.push_back(R(frame, "at#1 " + N(cx) + "," + N(cy - 16 + 32 - frame)));
      expected.push_back(R(frame, "colour#1 " + Hex(static_cast<uint32_t>(frame) * 0x06000000u + 0x00FFFFFF)));
    }
    for (int32_t i = 0; i < 16; ++i) {
      expected.push_back(Made(44, 3 + i, "Break front " + Place(cx, cy - 48) + " vel(" + N((i % 4) * 2 - 4) +
                                             "," + N(i / 4 - 3) + ") " + N(c.image) + "/" + N(i),
                              0, 0xB0FFFFFF));
    }
    Rows got;
    for (const std::string& row : trace.Of({"effect", "at", "colour", "kill", "hit", "ChangeStat"}))
      if (row.find("Standard") == std::string::npos) got.push_back(row);
    ExpectRows(got, expected);
  }
}

// The dive leaves an after-image each frame from 16 to 95, each fading from
// alpha 120 by 8 a frame and gone after 15 frames: never more than 15 at
// once, none left after frame 110.
TEST_F(AxeSkills, TheDiveTrailsFadingAfterImages) {
  Fresh();
  ScriptRandom(std::vector<double>(2000, 1.5));
  const Trace trace = Play(35, kMember);
  ExpectRows(trace.Of({"hit", "release", "end"}),
             {Hit(96, "4", 0, 380, 100, "0xB0", 1, 10, 31), R(96, "release"), R(126, "end")});
  std::vector<int32_t> images;
  for (const std::string& row : trace.Of({"effect"}))
    if (row.find("Character back") != std::string::npos) images.push_back(Trace::FrameOf(row));
  ASSERT_EQ(images.size(), 80u);
  EXPECT_EQ(images.front(), 16);
  EXPECT_EQ(images.back(), 95);
  // Counted at the end of each frame: one made and one removed a frame.
  int32_t live = 0, most = 0, last_kill = 0, frame = 0;
  for (const std::string& row : trace.rows) {
    if (Trace::FrameOf(row) != frame) {
      most = std::max(most, live);
      frame = Trace::FrameOf(row);
    }
    if (row.find("Character back") != std::string::npos) ++live;
    if (row.find("kill#") != std::string::npos) {
      --live;
      last_kill = Trace::FrameOf(row);
    }
  }
  EXPECT_LE(most, 15);
  EXPECT_EQ(live, 0);
  EXPECT_LE(last_kill, 110);
  // An after-image made on frame 40 (#25): alpha 8 x (16 - age).
  Rows one;
  for (const std::string& row : trace.Of({"colour"}))
    if (row.find("colour#25 ") != std::string::npos) one.push_back(row);
  Rows want;
  for (int32_t age = 0; age <= 14; ++age)
    want.push_back(R(40 + age, "colour#25 " + Hex(static_cast<uint32_t>(age == 0 ? 0 : 16 - age) * 0x08000000u +
                                                  0x00FFFFFF)));
  EXPECT_EQ(one, want);
}

// The life break's emblem ticks ever slower: every second frame, then every
// third, fourth, fifth and sixth, as the frame count passes 24, 48, 72, 96.
TEST_F(AxeSkills, TheLifeBreakTicksEverSlower) {
  Fresh();
  ScriptRandom(std::vector<double>(4000, 1.5));
  const Trace trace = Play(36, kMember);
  std::vector<int32_t> ticks;
  for (const std::string& row : trace.Of({"se"}))
    if (row.substr(row.find(' ') + 1) == "se 0") ticks.push_back(Trace::FrameOf(row));
  std::vector<int32_t> want;
  for (int32_t f = 2; f <= 24; f += 2) want.push_back(f);
  for (int32_t f = 27; f <= 48; f += 3) want.push_back(f);
  for (int32_t f = 52; f <= 68; f += 4) want.push_back(f);
  for (int32_t f = 75; f <= 95; f += 5) want.push_back(f);
  for (int32_t f : {96, 102, 108, 114}) want.push_back(f);
  EXPECT_EQ(ticks, want);
  ExpectRows(trace.Of({"hit", "release", "end", "kill"}),
             {Hit(120, "4", 0, 450, 300, "0xB0", 1, 0x400, 31), R(120, "kill#1"), R(120, "release"),
              R(150, "end")});
  // The emblem over the target, then the sparks: red 3 x frame, then
  // 0xFEFF0000 from frame 60 on.
  const Rows first = trace.At(1, {"effect"});
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0], Made(1, 1, "Stretch front (" + N(GetScreenCenterX(enemy_)) + "," + N(GetScreenCenterY(enemy_) + 32) +
                                     ") img 34 flip 0 size 128x128", 0));
  EXPECT_NE(first[1].find("FallParticle front"), std::string::npos);
  EXPECT_NE(first[1].find("colour FF030000"), std::string::npos);
  const Rows later = trace.At(60, {"effect"});
  ASSERT_EQ(later.size(), 1u);
  EXPECT_NE(later[0].find("colour FEFF0000"), std::string::npos);
}

// The charge on the great object: against a target 320 pixels away the
// approach takes 30 frames, so the ride runs from frame 64 to 94, the first
// hit falls on 94, the second on 142 and the action ends on 175; the
// object goes on frame 128 whatever the approach.
TEST_F(AxeSkills, TheGreatChargeTimesItsRideByTheDistance) {
  Fresh();
  const int32_t gap = GetScreenCenterX(member_) - GetScreenCenterX(enemy_) - 320;
  enemy_->X += gap;
  enemy_->Y = member_->Y;
  ASSERT_EQ(GetScreenCenterY(member_), GetScreenCenterY(enemy_));
  ScriptRandom(std::vector<double>(4000, 1.5));
  const Trace trace = Play(37, kMember);
  ExpectRows(trace.Of({"hit", "release", "end"}),
             {Hit(94, "4", 0, 200, 400, "0xB0", 1, 2, 22), Hit(142, "4", 0, 400, 400, "0xB0", 1, 2, 36),
              R(142, "release"), R(175, "end")});
  EXPECT_EQ(trace.At(128, {"kill"}), Rows{R(128, "kill#1")});
  // The ride's poses alternate 8 and 12 on the frames between.
  for (int32_t frame = 65; frame <= 93; ++frame)
    EXPECT_EQ(trace.At(frame, {"pose 0"}), Rows{Pose(frame, 0, frame % 2 == 0 ? 8 : 12, 2)});
  // The object comes from 640 pixels behind the actor, on the line through
  // both, with flip 0 when it heads left.
  const Rows made = trace.At(1, {"effect"});
  ASSERT_FALSE(made.empty());
  const double g = std::atan2(0.0, -320.0);
  const int32_t ox = static_cast<int32_t>(GetScreenCenterX(member_) - std::cos(g) * 640);
  const int32_t oy = static_cast<int32_t>(GetScreenCenterY(member_) - std::sin(g) * 640);
  EXPECT_NE(made[0].find("MoveNoSpin front (" + N(ox) + "," + N(oy) + ")"),
            std::string::npos)
      << made[0] << " " << GetScreenCenterX(member_) << "," << GetScreenCenterY(member_);
  EXPECT_NE(made[0].find("img 60 flip 0"), std::string::npos);
}

}  // namespace
