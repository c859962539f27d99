// The spear techniques played through the factory and the runner, face to
// face: frame by frame the actor's poses, turns and moves, each effect made
// and steered, each hit with its numbers, the sounds, the release and the
// end. The trace's combatants do not walk between frames, so moves are
// measured from where the actor stood when the script began, except the
// spin dances, which warp.

#include <gtest/gtest.h>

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
using SpearSkills = ActionTraceTest;

constexpr double kPi = 3.141592;

std::string AtRow(int32_t frame, int32_t id, int32_t x, int32_t y) {
  return R(frame, "at#" + N(id) + " " + N(x) + "," + N(y));
}
std::string Size(int32_t frame, int32_t id, int32_t w, int32_t h) {
  return R(frame, "steer#" + N(id) + " size " + N(w) + "x" + N(h));
}
std::string Colour(int32_t frame, int32_t id, uint32_t colour) {
  return R(frame, "colour#" + N(id) + " " + Hex(colour));
}
std::string Place(int32_t x, int32_t y) { return "(" + N(x) + "," + N(y) + ")"; }

// The pixel place of a character's own cell.
int32_t CellX(CBattleCharacter* c) {
  int32_t x = c->Column, y = c->Row;
  CellToPixel(c, &x, &y, c->GetCellSize());
  return x;
}
int32_t CellY(CBattleCharacter* c) {
  int32_t x = c->Column, y = c->Row;
  CellToPixel(c, &x, &y, c->GetCellSize());
  return y;
}

// The slash kept in slot 0: 128 wide, 150 higher a frame of its own life,
// fading from its ninth frame, gone at its sixteenth.
void SlotSlash(Rows& rows, int32_t made, int32_t id) {
  for (int32_t c = 0; c < 16; ++c) {
    rows.push_back(Size(made + c, id, 128, c * 2400 / 16));
    if (c >= 9) rows.push_back(Colour(made + c, id, WhiteAlpha((16 - c) * 255 / 8)));
  }
  rows.push_back(R(made + 16, "kill#" + N(id)));
}

TEST_F(SpearSkills, ScriptsFrameByFrame) {
  for (int32_t id : {19, 20, 21, 24}) {
    for (int32_t a : {kMember, kEnemy}) {
      SCOPED_TRACE(::testing::Message() << "ActionId " << id << " by " << a);
      Fresh();
      const int32_t t = a == kMember ? kEnemy : kMember;
      const bool party = a == kMember;
      const int32_t f = party ? 0 : 2, e = party ? -1 : 1;
      const std::string ts = N(t);
      CBattleCharacter* target = At(t);
      const int32_t x0 = static_cast<int32_t>(At(a)->X), y0 = static_cast<int32_t>(At(a)->Y);
      const int32_t cx = GetScreenCenterX(target), cy = GetScreenCenterY(target);
      Rows expected;
      switch (id) {
        case 19: {
          // A hop down, a dash up the column, and a beam rising 48 a frame.
          expected = {Pose(1, a, 4, 1), Move(1, a, x0, y0 + 60), Pose(16, a, 41, 16),
                      Move(24, a, x0, y0 - 120), Pose(24, a, 45, 12),
                      Made(24, 1, "Stretch front " + Place(cx, cy + 240) + " img 17 flip 0 size 64x0"),
                      Hit(24, ts, a, 120, 50, "0xB0", 1, 0, 19), Se(24, 19), R(24, "release"),
                      Pose(27, a, 37, 18), R(30, "kill#1"), R(50, "end")};
          for (int32_t frame = 24; frame <= 29; ++frame) {
            expected.push_back(Size(frame, 1, 64, 96 * (frame - 24)));
            expected.push_back(AtRow(frame, 1, cx, cy + 240 + 32 - 48 * (frame - 23)));
          }
          break;
        }
        case 20: {
          if (party) {
            expected = {Pose(1, a, 38, 64)};  // the member swings its weapon instead
          } else {
            expected = {Pose(1, a, 41, 64), Pose(10, a, 45, 64), Pose(13, a, 37, 64), Pose(20, a, 38, 64)};
          }
          const Rows rest = {Se(10, 18), Pose(30, a, 50, 24),
                             Made(30, 1, "StretchRotate front @c" + ts + " img 17 turn 90 size 128x0"),
                             Hit(30, ts, a, 120, 50, "0xB0", 1, 0x20, 19), Se(30, 19),
                             Move(30, a, party ? -40 : 600, y0), R(30, "release"), R(60, "end")};
          expected.insert(expected.end(), rest.begin(), rest.end());
          SlotSlash(expected, 30, 1);
          break;
        }
        case 21:
          expected = {Pose(1, a, 24, 16), Pose(10, a, 44, 12), Flash(10, 1, t, 24, f),
                      Hit(10, ts, a, 140, 50, "0xB0", 1, 0x10, 17), Se(10, 17),
                      R(10, "TryCancelAction(" + ts + "," + N(a) + ",100)"), R(10, "release"),
                      Pose(13, a, 40, 16), R(35, "end")};
          break;
        case 24: {
          // MoveToCell of the target onto the actor's cell.
          int32_t px = At(a)->Column, py = At(a)->Row;
          CellToPixel(target, &px, &py, At(a)->GetCellSize());
          expected = {Made(1, 1, "FieldColor back (0,0) fade 48 to 80000000", 0, 0), Se(1, 12),
                      Pose(1, a, 38, 64), Pose(1, t, 0, 64), Move(1, t, px, py),
                      ScreenFlash(60, 2, 8), Pose(60, a, 49, 64), Move(60, a, x0 + 40 * e, y0),
                      Hit(60, ts, a, 420, 150, "0xB0", 1, 0, 36), Se(60, 36), Pose(60, t, 34, 70),
                      R(100, "steer#1 fade 7 to 80000000"), Pose(100, a, 46, 30),
                      Move(100, a, x0 + 160 * e, y0), Turn(100, t, true),
                      Move(100, t, CellX(target), CellY(target)), R(100, "release"),
                      Turn(130, t, false), R(130, "end")};
          break;
        }
      }
      ScriptRandom(std::vector<double>(2000, 1.5));
      const Trace trace = Play(id, a);
      Rows shown = Shown(trace, a);
      if (id == 24) {
        // The pulled target's pose, turns and moves are the script's too.
        const Rows pulled = trace.Of({("pose " + ts).c_str(), ("turn " + ts).c_str(), ("move " + ts).c_str()});
        shown.insert(shown.end(), pulled.begin(), pulled.end());
      }
      ExpectRows(shown, expected);
    }
  }
}

// The wind blade hits when it arrives: 14 frames after it is thrown plus
// the flight at 32 pixels a frame, and the script ends 21 frames later; a
// target closer than 32 pixels is hit on frame 14.
TEST_F(SpearSkills, TheWindBladeHitsWhenItArrives) {
  for (const bool near : {false, true}) {
    SCOPED_TRACE(near ? "a target where the actor stands" : "the target across the field");
    Fresh();
    if (near) {
      At(kEnemy)->X = At(kMember)->X;
      At(kEnemy)->Y = At(kMember)->Y;
    }
    int32_t dx = 0, dy = 0;
    const int32_t n = static_cast<int32_t>(ComputeStepToward(kEnemy, kMember, 32.0, &dx, &dy));
    if (near) { EXPECT_EQ(n, 0); }
    const std::string vel = "vel(" + N(dx) + "," + N(dy) + ")";
    ScriptRandom(std::vector<double>(2000, 1.5));
    ExpectRows(Shown(Play(22, kMember), kMember),
               {Pose(1, kMember, 41, 16), Se(14, 18),
                Made(14, 1, "Move front @c0 " + vel + " img 14 flip 0"), Pose(14, kMember, 45, 16),
                Pose(17, kMember, 37, 16), Hit(n + 14, "4", kMember, 160, 80, "0xF0", 8, 0, 16),
                Se(n + 14, 16), R(n + 14, "release"), R(n + 35, "end")});
  }
}

// A target that comes closer while the blade flies is hit on the first
// frame past its new arrival, once, and the script still ends.
TEST_F(SpearSkills, TheWindBladeFollowsATargetThatMoves) {
  Fresh();
  ScriptRandom(std::vector<double>(2000, 1.5));
  const int32_t hp = enemy_->HP;
  int32_t hits = 0, before = 0;
  const int32_t last = PlayByHand(
      22, kMember,
      [&](CBattleAction& a) {
        if (a.Frame == 20) {
          enemy_->X = member_->X;  // now where the actor stands: due on frame 14
          enemy_->Y = member_->Y;
        }
        before = enemy_->HP;
      },
      [&](CBattleAction&) { hits += enemy_->HP != before; });
  EXPECT_EQ(last, 35) << "the end follows the new flight as well";
  EXPECT_EQ(hits, 1);
  EXPECT_LT(enemy_->HP, hp);
}

// The great wheel: a wind-up of poses, then a dance of 19 frames over the
// targets, each frame a spark round the actor and one step of its ellipse.
TEST_F(SpearSkills, TheGreatWheelWindsUpAndDances) {
  for (int32_t a : {kMember, kEnemy}) {
    SCOPED_TRACE(::testing::Message() << "by " << a);
    Fresh();
    const bool party = a == kMember;
    const int32_t t = party ? kEnemy : kMember, e = party ? -1 : 1, f = party ? 0 : 2;
    Rows expected = {Se(1, 28), Pose(1, a, 36, 20), Pose(3, a, 44, 12), Pose(5, a, 40, 16),
                     Turn(7, a, true), Pose(7, a, 41, 12), Pose(9, a, 45, 12), Pose(11, a, 37, 16),
                     Turn(13, a, false), Pose(13, a, 36, 18), Pose(15, a, 44, 12), Pose(17, a, 40, 16),
                     Pose(20, a, 41, 16), Pose(33, a, 45, 12), Pose(35, a, 37, 18),  // 31's 41/16 is held
                     Hit(35, N(t), a, 170, 100, "0xB0", 1, 0, 19), Se(35, 19), R(35, "release"),
                     Turn(37, a, true), Pose(37, a, 36, 16), Pose(39, a, 44, 12), Pose(41, a, 40, 12),
                     Turn(43, a, false), Pose(43, a, 41, 16), Pose(45, a, 45, 12), Pose(47, a, 37, 20),
                     R(81, "end")};
    int32_t x = static_cast<int32_t>(At(a)->X) + 100 * e, y = static_cast<int32_t>(At(a)->Y);
    for (int32_t frame = 31; frame <= 49; ++frame) {
      // Random (2) of a 1.5 draw is 1: the spark's flip is f xor 2, or 1;
      // the offsets of 70 and 100 put it on the actor's centre.
      expected.push_back(Made(frame, frame - 30, "Large front @c" + N(a) + " img 16 flip " + N((f ^ 2) | 1)));
      const double angle = frame * kPi / 10;
      x = static_cast<int32_t>(std::sin(angle) * 100 * e / 3 + x);
      y = static_cast<int32_t>(y - std::cos(angle) * 70 * e / 3);
      expected.push_back(Move(frame, a, x, y));
    }
    ScriptRandom(std::vector<double>(2000, 1.5));
    ExpectRows(Shown(Play(23, a), a), expected);
  }
}

// The quake: a leap toward the middle of the field, a hit that misses
// floating targets with a spreading ground wave and a shake that dies away,
// then an aerial spin whose hit is sure to crit them.
TEST_F(SpearSkills, TheQuakeLeapsShakesAndSpins) {
  for (int32_t a : {kMember, kEnemy}) {
    SCOPED_TRACE(::testing::Message() << "by " << a);
    Fresh();
    const int32_t t = a == kMember ? kEnemy : kMember;
    CBattleCharacter* target = At(t);
    const bool at_enemies = target->IsEnemySide();
    const int32_t b = at_enemies ? 240 : 400, flip = at_enemies ? 0 : 2;
    ScriptRandom(std::vector<double>(2000, 1.5));
    const Trace trace = Play(25, a);
    ExpectRows(trace.Of({"hit", "release", "end"}),
               {Hit(41, N(t), a, 110, 200, "0xB0", 1, 0x10, 36), Hit(65, N(t), a, 110, 200, "0xB0", 1, 8, 19),
                R(65, "release"), R(121, "end")});
    EXPECT_EQ(trace.Of({("move " + N(a)).c_str()}).front(), Move(1, a, b - 64, 200 - 64));
    Rows poses = trace.Of({("pose " + N(a)).c_str()});
    for (int32_t frame = 1; frame <= 37; ++frame)
      EXPECT_EQ(poses[frame - 1], Pose(frame, a, frame % 2 == 1 ? 12 : 8, 2));
    EXPECT_EQ(trace.At(38, {("pose " + N(a)).c_str()}), Rows{Pose(38, a, 44, 10)});
    EXPECT_EQ(trace.At(50, {("pose " + N(a)).c_str()}), Rows{Pose(50, a, 41, 20)});
    Rows effects;
    for (const std::string& row : trace.Of({"effect"}))
      if (row.find("LargeSpread") != std::string::npos || Trace::FrameOf(row) == 61) effects.push_back(row);
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0], Made(41, 1, "LargeSpread back " + Place(GetScreenCenterX(target), GetScreenGroundY(target) + 32) +
                                          " img 22 flip 0 to 1280 in 20"));
    EXPECT_NE(effects[1].find("Standard front"), std::string::npos);
    EXPECT_NE(effects[1].find("img 28 flip " + N(flip)), std::string::npos);
    std::vector<int32_t> spin_sounds;
    for (int32_t frame : trace.Frames("se"))
      if (frame >= 61 && frame <= 79 && frame % 4 == 0) spin_sounds.push_back(frame);
    EXPECT_EQ(spin_sounds, (std::vector<int32_t>{64, 68, 72, 76}));
  }
  // The shake, stepped by hand: cos (frame x 5.23) times a half of what is
  // left to frame 60, 0 from then on.
  Fresh();
  ScriptRandom(std::vector<double>(2000, 1.5));
  CreateBattleAction(25, kMember);
  CBattleAction* action = BattleScene.ActiveActionList.front();
  BattleScene.ActiveActionList.clear();
  for (int32_t run = 0; run < 20 + 60; ++run) {
    action->Update();
    if (action->Frame >= 41) {
      EXPECT_EQ(BattleScene.ShakeX, static_cast<int32_t>(std::cos(action->Frame * 5.23) * ((60 - action->Frame) / 2)))
          << "frame " << action->Frame;
    }
  }
  EXPECT_EQ(BattleScene.ShakeX, 0);
  action->End();
  delete action;
}

// The kamikaze charge costs half the actor's HP when it lands on anybody,
// however many; a charge that misses costs nothing.
TEST_F(SpearSkills, TheKamikazeChargeCostsHalfTheHP) {
  struct Case {
    const char* what;
    double draw;
    int32_t hp, left;
  };
  const Case cases[] = {{"1 HP stays 1", 1.5, 1, 1}, {"7 HP become 4", 1.5, 7, 4},
                        {"a miss keeps the HP", 1.0, 7, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    member_->HP = c.hp;
    ScriptRandom(std::vector<double>(2000, c.draw));
    int32_t cell_x = enemy_->Column, cell_y = enemy_->Row;
    CellToPixel(member_, &cell_x, &cell_y, enemy_->GetCellSize());
    const Trace trace = Play(26, kMember);
    EXPECT_EQ(member_->HP, c.left);
    EXPECT_EQ(trace.At(1, {"move 0"}), Rows{Move(1, 0, cell_x, cell_y)}) << "the slow advance begins";
    EXPECT_EQ(trace.Frames("hit"), std::vector<int32_t>{64});
    std::vector<int32_t> dust_sounds;
    for (int32_t frame : trace.Frames("se"))
      if (frame < 64) dust_sounds.push_back(frame);
    EXPECT_EQ(dust_sounds, (std::vector<int32_t>{6, 12, 18, 24, 30, 36, 42, 48, 54, 60}));
  }
}

// Each dust puff of the charge grows 12 pixels a frame, drifts against the
// actor's facing and up, fades out over 12 frames and goes; it lies behind
// the actor's feet when it starts 40 pixels below them or less.
TEST_F(SpearSkills, TheKamikazeDustPuffsGrowDriftAndFade) {
  for (const double draw : {1.5, 1.9}) {
    SCOPED_TRACE(::testing::Message() << "draws " << draw);
    Fresh();
    ScriptRandom(std::vector<double>(2000, draw));
    const int32_t rx = static_cast<int32_t>((draw - 1) * 96), ry = static_cast<int32_t>((draw - 1) * 32);
    const int32_t x = GetScreenCenterX(member_) - 48 + rx, y = GetScreenGroundY(member_) + 24 + ry;
    const Trace trace = Play(26, kMember);
    Rows puff, last;
    for (const std::string& row : trace.rows) {
      if (row.find("#1 ") != std::string::npos || row.substr(row.find(' ') + 1) == "kill#1") puff.push_back(row);
      if (row.find("steer#6 ") != std::string::npos) last.push_back(row);
    }
    // The puff of frame 12 lies in slot 7, the last: it grows like the rest.
    EXPECT_EQ(last.size(), 12u);
    Rows expected = {Made(2, 1, std::string("Stretch ") + (24 + ry <= 40 ? "back " : "front ") +
                                    Place(x, y) + " img 61 flip 0 size 0x0"),
                     R(14, "kill#1")};
    for (int32_t c = 0; c < 12; ++c) {
      expected.push_back(Size(2 + c, 1, 12 * c, 12 * c));
      expected.push_back(AtRow(2 + c, 1, x + 4 * (c + 1), y + 32 - 5 * (c + 1)));
      if (c > 0) expected.push_back(Colour(2 + c, 1, WhiteAlpha((12 - c) * 255 / 12)));
    }
    ExpectRows(puff, expected);
  }
}

// The endless spiral: 24 small strikes from around the target, each slash
// at its own angle, then a finisher from the side after two full turns.
TEST_F(SpearSkills, TheEndlessSpiralStrikesTwentyFourTimesThenFinishes) {
  Fresh();
  ScriptRandom(std::vector<double>(4000, 1.5));
  const Trace trace = Play(27, kMember);
  Rows hits, slashes;
  int32_t id = 2;
  for (int32_t frame = 17; frame <= 109; frame += 4) {
    hits.push_back(Hit(frame, "4", 0, 20, 400, "0xB0", 1, 0, 19));
    const int32_t g = static_cast<int32_t>(std::sin(frame * 0.25) * 10 + 90);
    slashes.push_back(Made(frame, id++, "TurnSpreadSlash front @c4 img 17 turn " + N(g) + " to 3000 in 32"));
  }
  hits.push_back(Hit(144, "4", 0, 250, 400, "0xB0", 1, 0, 31));
  slashes.push_back(Made(144, id++, "TurnSpreadSlash front @c4 img 17 turn 90 to 3000 in 32"));
  ExpectRows(trace.Of({"hit", "release", "end"}), [&] {
    Rows r = hits;
    r.push_back(R(144, "release"));
    r.push_back(R(167, "end"));
    return r;
  }());
  Rows made;
  for (const std::string& row : trace.Of({"effect"}))
    if (row.find("TurnSpreadSlash") != std::string::npos) made.push_back(row);
  ExpectRows(made, slashes);
  ExpectRows(trace.At(1, {"effect", "se"}), {Made(1, 1, "FieldColor back (0,0) fade 16 to B0000000", 0, 0), Se(1, 28)});
  CBattleCharacter* target = enemy_;
  int32_t cell_x = target->Column, cell_y = target->Row;
  CellToPixel(member_, &cell_x, &cell_y, target->GetCellSize());
  EXPECT_EQ(trace.At(16, {"move 0"}), Rows{Move(16, 0, cell_x, cell_y)}) << "onto the target's cell";
  EXPECT_EQ(trace.At(144, {"move 0"}),
            Rows{Move(144, 0, GetScreenCenterX(target) - 164, GetScreenGroundY(target) - 64)});
}

}  // namespace
