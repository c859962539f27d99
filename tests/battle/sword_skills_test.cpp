// The sword techniques played through the factory and the runner, face to
// face: frame by frame the actor's poses, turns and moves, each effect made
// and steered, each hit with its numbers, the sounds, the release and the end.
// The trace's combatants do not walk between frames, so a lunge is measured
// from where the actor stood when the script began.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/battle_character.h"
#include "battle/battle_scene.h"
#include "platform/random.h"
#include "action_rows.h"

namespace {

using namespace action_rows;
using SwordSkills = ActionTraceTest;

constexpr double kPi = 3.141592;

TEST_F(SwordSkills, ScriptsFrameByFrame) {
  for (int32_t id : {8, 9, 10, 12, 13, 14}) {
    for (int32_t a : {kMember, kEnemy}) {
      SCOPED_TRACE(::testing::Message() << "ActionId " << id << " by " << a);
      Fresh();
      const int32_t t = a == kMember ? kEnemy : kMember;
      const bool party = a == kMember;
      const int32_t f = party ? 0 : 2;
      const std::string ts = N(t);
      const int32_t x0 = static_cast<int32_t>(At(a)->X), y0 = static_cast<int32_t>(At(a)->Y);
      Rows expected;
      switch (id) {
        case 8:
          expected = {Pose(1, a, 41, 16), Pose(10, a, 45, 12), Flash(10, 1, t, 0, party ? 3 : 1),
                      Hit(10, ts, a, 160, 30, "0xB0", 1, 0, 16), Se(10, 16), R(10, "release"),
                      Pose(13, a, 37, 18), R(35, "end")};
          break;
        case 9:
          expected = {Pose(1, a, 36, 18),
                      Pose(4, a, 44, 12), Flash(4, 1, t, 0, f),
                      Hit(4, ts, a, 90, 50, "0xB0", 1, 0, 16), Se(4, 16),
                      Pose(7, a, 40, 8), Pose(13, a, 41, 8),
                      Pose(16, a, 45, 12), Flash(16, 2, t, 0, party ? 3 : 1),
                      Hit(16, ts, a, 90, 50, "0xB0", 1, 0, 16), Se(16, 16),
                      R(19, "release"), Pose(19, a, 37, 18), R(40, "end")};
          break;
        case 10:
          expected = {Pose(1, a, 36, 8),
                      Pose(5, a, 44, 12), Flash(5, 1, t, 0, f),
                      Hit(5, ts, a, 150, 50, "0xB0", 1, 0, 16), Se(5, 16),
                      Move(5, a, x0 + (party ? -100 : 100), y0), R(5, "release"),
                      Pose(7, a, 40, 8), R(15, "end")};
          break;
        case 12: {
          // Lunges of 80 times the target's cell size, the second back.
          const int32_t back = f ^ 2;
          expected = {Pose(1, a, 38, 16),
                      Pose(4, a, 49, 16), Flash(4, 1, t, 7, f), Move(4, a, x0 + (f == 2 ? 80 : -80), y0),
                      Hit(4, ts, a, 100, 100, "0xB0", 1, 0, 16), Se(4, 16),
                      Pose(7, a, 46, 20),
                      Turn(10, a, true), Pose(10, a, 38, 16),
                      Turn(14, a, false), Pose(14, a, 49, 16), Flash(14, 2, t, 7, back),
                      Move(14, a, x0 + (back == 2 ? 80 : -80), y0),
                      Hit(14, ts, a, 100, 100, "0xB0", 1, 0, 16), Se(14, 16),
                      Turn(17, a, true), Pose(17, a, 46, 20),
                      Turn(20, a, false), Pose(20, a, 36, 8),
                      Pose(24, a, 44, 12), Flash(24, 3, t, 0, f), R(24, "release"),
                      Hit(24, ts, a, 100, 100, "0xB0", 1, 0, 16), Se(24, 16),
                      Pose(27, a, 40, 16), R(50, "end")};
          break;
        }
        case 13:
          expected = {Pose(1, a, 41, 32), Pose(15, a, 45, 32), Pose(30, a, 37, 64),
                      Pose(60, a, 40, 32),
                      Made(60, 1, "Stretch front @c" + ts + " img 32 flip " + N(f) + " size 128x128", 0),
                      ScreenFlash(60, 2, 8),
                      Hit(60, ts, a, 240, 150, "0xA0", 1, 0, 31), Se(60, 31),
                      R(60, "InflictStatus(150," + N(a) + "," + ts + ",7,-1,1)"),
                      Move(60, a, x0 + (party ? -100 : 100), y0), R(60, "release"),
                      R(92, "kill#1"), R(95, "end")};
          // The cut's light fades by 8 of alpha a frame and goes at 32.
          for (int32_t k = 1; k < 32; ++k)
            expected.push_back(R(60 + k, "colour#1 " + Hex(0xFFFFFFFFu - k * 0x08000000u)));
          break;
        case 14: {
          const int32_t toward = party ? -80 : 80;
          expected = {Pose(1, a, 41, 16),
                      Pose(4, a, 45, 16), Flash(4, 1, t, 0, party ? 3 : 1), Move(4, a, x0 + toward, y0),
                      Hit(4, ts, a, 120, 200, "0xB0", 1, 0, 16), Se(4, 16),
                      Pose(7, a, 37, 20),
                      Pose(20, a, 36, 16), Move(20, a, x0 - toward, y0),
                      Pose(22, a, 44, 12), Flash(22, 2, t, 0, party ? 2 : 0),
                      Hit(22, ts, a, 120, 200, "0xB0", 1, 0, 16), Se(22, 16),
                      Pose(24, a, 40, 16), Turn(26, a, true),
                      Turn(28, a, false), Pose(28, a, 36, 16), Move(28, a, x0 + toward, y0),
                      Pose(30, a, 44, 12), Flash(30, 3, t, 0, f),
                      Hit(30, ts, a, 120, 200, "0xB0", 1, 0, 16), Se(30, 16),
                      Pose(32, a, 40, 16),
                      Turn(40, a, true), Pose(40, a, 41, 32),
                      Turn(54, a, false), Pose(54, a, 45, 16), ScreenFlash(54, 4, 8),
                      Move(54, a, x0 - toward, y0),
                      Hit(54, ts, a, 120, 200, "0xB0", 1, 0, 31), Se(54, 31), R(54, "release"),
                      Turn(56, a, true), Pose(56, a, 37, 24), Turn(81, a, false), R(90, "end")};
          break;
        }
      }
      ScriptRandom(std::vector<double>(2000, 1.5));
      ExpectRows(Shown(Play(id, a), a), expected);
    }
  }
}

// The dance: each cycle of eight frames picks a target of the whole side
// and an angle, appears 120 pixels out on that angle and dashes 80 past
// the target; each slash opens over 13 frames and fades from its ninth.
TEST_F(SwordSkills, TheSwordDanceCyclesThroughItsTargets) {
  Fresh();
  ScriptRandom(std::vector<double>(2000, 1.5));  // Random (628) gives 314
  const int32_t a = kMember, t = kEnemy;
  const double u = 314 * 0.01;
  const int32_t m = static_cast<int32_t>(At(t)->X), n = static_cast<int32_t>(At(t)->Y);
  Rows expected = {Pose(1, a, 4, 1),
                   Move(1, a, static_cast<int32_t>(m - std::cos(u) * 80),
                        static_cast<int32_t>(n - std::sin(u) * 80)),
                   Turn(5, a, (std::cos(u) > 0) == false),
                   R(64, "release"), R(100, "end")};
  static constexpr int32_t kTriples[3][3] = {{38, 49, 46}, {41, 45, 37}, {36, 44, 40}};
  for (int32_t cycle = 0; cycle < 8; ++cycle) {
    const int32_t* p = kTriples[cycle % 3];
    const int32_t base = 8 * cycle, id = cycle + 1;
    expected.push_back(Pose(base + 2, a, p[0], 8));
    expected.push_back(Pose(base + 3, a, p[1], 8));
    expected.push_back(Hit(base + 3, N(t), a, 60, 170, "0xB0", 1, 0, 16));
    expected.push_back(Se(base + 3, 16));
    expected.push_back(Made(base + 3, id, "StretchRotate front @c4 img 17 turn " +
                                              N(90 + (314 * 360 / 628) / 2) + " size 128x0"));
    expected.push_back(Pose(base + 4, a, p[2], 26));
    for (int32_t c = 3; c <= 15; ++c) {
      const int32_t frame = base + c;
      expected.push_back(R(frame, "steer#" + N(id) + " size 128x" + N(100 * c)));
      if (c >= 9) expected.push_back(R(frame, "colour#" + N(id) + " " + Hex(WhiteAlpha((16 - c) * 255 / 8))));
    }
    expected.push_back(R(base + 16, "kill#" + N(id)));
  }
  ExpectRows(Shown(Play(15, a), a), expected);
}

// The finishers blink around the target ever faster, out of sight between
// blinks, then land their burst: seven unavoidable hits in one frame with
// seven slashes spread around the circle, or twelve evadable hits one a
// frame with the slash turning 30 degrees each.
TEST_F(SwordSkills, TheFinishersBlinkThenBurst) {
  struct Case {
    int32_t id, power, base, count, flags, image, per_frame, sound;
    int32_t heard;  // each hit's own sound: the halved chance misses a 50 roll
  };
  const Case cases[] = {{16, 100, 600, 7, 0, 17, 7, 31, 31}, {17, 75, 0, 12, 4, 66, 1, 16, 18}};
  for (const Case& c : cases) {
   for (const int32_t a : {kMember, kEnemy}) {
    SCOPED_TRACE(::testing::Message() << "ActionId " << c.id << " by " << a);
    Fresh();
    ScriptRandom(std::vector<double>(4000, 1.5));
    const int32_t t = a == kMember ? kEnemy : kMember;
    const bool enemy = a == kEnemy;
    CBattleCharacter* target = At(t);
    const int32_t o = c.count / 2;  // Random (N) of a 1.5 draw
    const double u = o * 2 * kPi / c.count;
    const int32_t bx = static_cast<int32_t>(std::cos(u) * 80 + GetScreenCenterX(target)) - 64;
    const int32_t by = static_cast<int32_t>(std::sin(u) * 80 + GetScreenCenterY(target)) - 64;
    Rows expected = {Made(1, 1, "FieldColor back (0,0) fade 180 to 80000000", 0, 0),
                     Pose(1, a, 4, 2)};
    // Facing the target: turned when an enemy, the other way in the left
    // half of the circle; the trace shows only a change.
    const bool turned = enemy != (u > 1.57 && u < 4.71);
    if (turned) expected.push_back(Turn(1, a, true));
    bool seen = false;
    for (int32_t frame = 1; frame <= 179; ++frame) {
      const int32_t d = frame < 41 ? 16 : frame < 61 ? 12 : frame < 81 ? 8 : frame < 101 ? 6
                        : frame < 121 ? 4 : frame < 141 ? 2 : 1;
      const bool blink = frame == 1 || frame % d == 0;
      if (blink) expected.push_back(Se(frame, 11));
      if (blink != seen) expected.push_back(Move(frame, a, blink ? bx : 9999, blink ? by : 9999));
      seen = blink;
    }
    const int32_t m = static_cast<int32_t>(target->X), n = static_cast<int32_t>(target->Y);
    expected.push_back(R(180, "steer#1 fade 1 to 00000000"));
    if (turned) expected.push_back(Turn(180, a, false));
    expected.push_back(Pose(180, a, 40, 32));
    expected.push_back(Move(180, a, enemy ? m + 120 : m - 120, n));
    expected.push_back(ScreenFlash(180, 2, 16));
    int32_t id = 3;
    for (int32_t frame = 180; frame < 180 + c.count / c.per_frame; ++frame) {
      for (int32_t i = 0; i < c.per_frame; ++i) {
        expected.push_back(Hit(frame, N(t), a, c.power, c.base, c.flags != 0 ? "0xB0" : "0xA0", 1,
                               c.flags, c.sound));
        expected.push_back(Se(frame, c.heard));
        const int32_t h = ((frame - 180) * c.per_frame + i) * 360 / c.count;
        expected.push_back(Made(frame, id++, "TurnSpreadSlash front @c" + N(t) + " img " + N(c.image) + " turn " +
                                                 N(h) + " to 1600 in 16"));
      }
      expected.push_back(Se(frame, c.sound));
    }
    expected.push_back(R(180 + c.count / c.per_frame, "release"));
    expected.push_back(R(220, "end"));
    ExpectRows(Shown(Play(c.id, a), a), expected);
   }
  }
}

}  // namespace
