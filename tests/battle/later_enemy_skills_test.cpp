// The later enemies' attacks played through the factory and the runner,
// face to face, the enemy acting: what each deals or lays and when, the
// release and the end, and what the player sees: the burning circle, the
// blades, the silhouettes, the dark wave and its shake, the ball and chain,
// the bird's glow and the laser's gathering light.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/battle_character.h"
#include "battle/battle_grid.h"
#include "battle/battle_scene.h"
#include "battle/status_rules.h"
#include "database/status_data.h"
#include "platform/random.h"
#include "action_rows.h"

namespace {

using namespace action_rows;
using LaterEnemySkills = ActionTraceTest;

constexpr int32_t kStatusAvoidance = 0x1A;  // the ability kind that lowers a status chance

std::string Place(int32_t x, int32_t y) { return "(" + N(x) + "," + N(y) + ")"; }

// The ball's flight, worked out as the script does.
int32_t BallFlight(int32_t* dx = nullptr, int32_t* dy = nullptr) {
  int32_t x = 0, y = 0;
  const int32_t n = static_cast<int32_t>(ComputeStepToward(0, 4, 24.0, &x, &y));
  if (dx != nullptr) *dx = x;
  if (dy != nullptr) *dy = y;
  return n;
}

Rows Only(const Rows& rows, const std::string& part) {
  Rows out;
  for (const std::string& row : rows)
    if (row.find(part) != std::string::npos) out.push_back(row);
  return out;
}

// What each attack deals or lays, on which frame, its release and its end.
TEST_F(LaterEnemySkills, ResultsReleasesAndEnds) {
  Fresh();
  const int32_t n = BallFlight();
  struct Case {
    int32_t id;
    Rows results;
  };
  Rows wave, laser, blades;
  for (int32_t f = 64; f <= 108; f += 4) wave.push_back(Hit(f, "0", 4, 30, 0, "0x245", 1, 0, 36));
  wave.push_back(R(150, "end"));
  for (int32_t f = 97; f <= 133; f += 4) laser.push_back(Hit(f, "0", 4, 10000, 0, "0x10A", 1, 0, 19));
  laser.push_back(R(137, "release"));
  laser.push_back(R(168, "end"));
  for (int32_t f = 40; f <= 80; f += 8) blades.push_back(Hit(f, "0", 4, 60, 0, "0xB0", 1, 0, 16));
  blades.push_back(R(80, "release"));
  blades.push_back(R(108, "end"));
  const Case cases[] = {
      {168, {R(48, "ApplyAttack(4,0,99999,0,266,1,0,23,100)"), R(48, "release"), R(60, "end")}},
      {170, blades},
      {228,
       {R(60, "InflictStatus(200,4,0,1,-1,1)"), R(60, "InflictStatus(200,4,0,3,-1,1)"),
        R(60, "InflictStatus(200,4,0,4,-1,1)"), R(60, "release"), R(92, "end")}},
      {172, wave},
      {173, {Hit(8 + n, "0", 4, 300, 0, "0xF0", 1, 4, 17), R(8 + n, "release"), R(76, "end")}},
      {226, {R(74, "InflictStatus(250,4,0,7,-1,1)"), R(74, "release"), R(100, "end")}},
      {198, laser},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ActionId " << c.id);
    Fresh();
    member_->HP = 100000;
    ScriptRandom(std::vector<double>(40000, 1.5));
    const Trace trace = Play(c.id, kEnemy);
    Rows got = trace.Of({"hit", "InflictStatus", "release", "end"});
    if (c.id == 168) {
      for (const std::string& row : trace.Of({"ApplyAttack"})) got.push_back(row);
    }
    ExpectRows(got, c.results);
  }
}

// The death circle: a dark tint, the pen drawing the ellipse, the star and
// the ellipse again under the target, a tick every fourth frame to 29, then
// everyone listed cut to 1 HP (fixed damage of its HP - 1, 0 at 1 HP) and 64
// sparks around the ring, the lower half in front.
TEST_F(LaterEnemySkills, TheDeathCircleCutsToOneHP) {
  for (const int32_t hp : {5000, 1}) {
    SCOPED_TRACE(::testing::Message() << "HP " << hp);
    Fresh();
    member_->HP = hp;
    ScriptRandom(std::vector<double>(40000, 1.5));
    const Trace trace = Play(168, kEnemy);
    EXPECT_EQ(trace.Of({"ApplyAttack"}), Rows{R(48, "ApplyAttack(4,0," + N(hp - 1) + ",0,266,1,0,23,100)")});
    EXPECT_EQ(member_->HP, 1);
  }
  Fresh();
  ScriptRandom(std::vector<double>(40000, 1.5));
  const Trace trace = Play(168, kEnemy);
  const int32_t cx = GetScreenCenterX(member_), cy = GetScreenCenterY(member_) + 56;
  const Rows made = trace.Of({"effect"});
  ASSERT_EQ(made.size(), 66u);
  EXPECT_EQ(made[0], Made(1, 1, "FieldColor back (0,0) fade 8 to B0000000", 0, 0));
  EXPECT_EQ(made[1], Made(1, 2, "TailLine back " + Place(cx, cy) + " vel(0,0) 64/4", 2, 0xFFFF8000));
  for (int32_t i = 0; i < 64; ++i) {
    const double a = i * 2 * 3.141592 / 64;
    EXPECT_EQ(made[2 + i], Made(48, 3 + i,
                                std::string("TailLine ") + (i < 32 ? "front " : "back ") +
                                    Place(static_cast<int32_t>(cx + std::cos(a) * 80),
                                          static_cast<int32_t>(cy + std::sin(a) * 40)) +
                                    " vel(0,-32) 16/4",
                                2, 0xFFFF8000))
        << "spark " << i;
  }
  Rows ticks;
  for (const std::string& row : trace.Of({"se"}))
    if (Trace::FrameOf(row) < 48) ticks.push_back(row);
  EXPECT_EQ(ticks, (Rows{Se(1, 0), Se(5, 0), Se(9, 0), Se(13, 0), Se(17, 0), Se(21, 0), Se(25, 0), Se(29, 0)}));
  // Four steps a frame: steps -1 to 2 on frame 1 (the ellipse from its
  // top), then from step 144 on (frame 38) the pen rests on the top point.
  const Rows steps = Only(trace.Of({"steer"}), "steer#2 ");
  ASSERT_EQ(steps.size(), 4u * 59);
  for (int32_t k = 0; k < 4; ++k) {
    const double a = (k - 1) * 2 * 3.141592 / 32 - 1.570796;
    EXPECT_EQ(steps[k], R(1, "steer#2 I(" + N(static_cast<int32_t>(cx + std::cos(a) * 80)) + "," +
                                 N(static_cast<int32_t>(cy + std::sin(a) * 40)) + ")"));
  }
  for (size_t k = 4 * 37; k < steps.size(); ++k)
    EXPECT_EQ(steps[k].substr(steps[k].find(' ')), " steer#2 I(" + N(cx) + "," + N(cy - 40) + ")");
  EXPECT_EQ(Only(trace.Of({"kill"}), "#2"), Rows{R(60, "kill#2")});
}

// The blades: each rises at 8 a frame from near the actor, stops on its
// twelfth frame and is thrown on frame 40 - T at the target it drew, with
// the step toward it bent down by 100 / T.
TEST_F(LaterEnemySkills, TheBladesRiseStopAndShoot) {
  struct Case {
    double draw;
    int32_t offset;  // Random (61) - 30
  };
  for (const Case& c : {Case{1.5, 0}, Case{1.0, -30}}) {
    SCOPED_TRACE(::testing::Message() << "draw " << c.draw);
    Fresh();
    ScriptRandom(std::vector<double>(40000, c.draw));
    const Trace trace = Play(170, kEnemy);
    const int32_t x = GetScreenCenterX(enemy_) + c.offset, y = GetScreenCenterY(enemy_) + c.offset;
    int32_t sx = 0, sy = 0;
    const double flight = ComputeStep(GetScreenCenterX(member_), GetScreenCenterY(member_), x, y, 48.0, &sx, &sy);
    const int32_t t = static_cast<int32_t>(flight);
    const std::string where = c.offset == 0 ? "@c4" : Place(x, y);
    const Rows made = trace.Of({"effect"});
    ASSERT_EQ(made.size(), 12u);
    const std::string shot =
        "SmallShot front (0,0) vel(" + N(sx) + "," + N(sy + static_cast<int32_t>(100 / flight)) + ") img 68";
    for (int32_t i = 0; i < 6; ++i) {
      SCOPED_TRACE(::testing::Message() << "blade " << i);
      const std::string blade = Made(1 + 8 * i, 0, "SmallMoveSpin front " + where + " vel(0,-8) img 68 spin 52", 0);
      const auto same = [](const std::string& a, const std::string& b) {
        return a.substr(0, a.find('#')) == b.substr(0, b.find('#')) && a.substr(a.find(' ', a.find('#'))) ==
                                                                            b.substr(b.find(' ', b.find('#')));
      };
      EXPECT_TRUE(std::any_of(made.begin(), made.end(), [&](const std::string& r) { return same(r, blade); }))
          << blade;
      const std::string thrown = Made(40 - t + 8 * i, 0, shot, 0);
      EXPECT_TRUE(std::any_of(made.begin(), made.end(), [&](const std::string& r) { return same(r, thrown); }))
          << thrown;
    }
    EXPECT_EQ(trace.Of({"pose 4"}).front(), Pose(1, 4, 52, 16));
    // Each blade stops on its twelfth frame and is replaced by its shot where
    // it stopped, 88 above where it rose.
    Rows stops;
    for (const std::string& row : trace.Of({"steer"})) stops.push_back(row.substr(0, row.find(' ')));
    EXPECT_EQ(stops, (Rows{"12", "20", "28", "36", "44", "52"}));
    EXPECT_EQ(trace.Of({"kill"}).size(), 6u);
    for (const std::string& row : trace.Of({"at"}))
      EXPECT_EQ(row.substr(row.find(' ', row.find('#'))), " " + N(x) + "," + N(y + 32 - 88));
  }
}

// A target right by the actor: the flight is under a frame and every blade
// is thrown on its fortieth frame, with the hit.
TEST_F(LaterEnemySkills, TheBladesAtCloseRange) {
  Fresh();
  member_->X = enemy_->X;
  member_->Y = enemy_->Y;
  ScriptRandom(std::vector<double>(40000, 1.5));
  const Trace trace = Play(170, kEnemy);
  std::vector<int32_t> shots;
  for (const std::string& row : Only(trace.Of({"effect"}), "SmallShot")) shots.push_back(Trace::FrameOf(row));
  EXPECT_EQ(shots, (std::vector<int32_t>{40, 48, 56, 64, 72, 80}));
  EXPECT_EQ(trace.Frames("hit"), (std::vector<int32_t>{40, 48, 56, 64, 72, 80}));
}

// The silent world: a white tint of 4 frames, a black silhouette over each
// listed character and a flash; on frame 60 the tint clears over 32 frames
// and the silhouettes fade out by 8 of alpha a frame until they go on 92.
TEST_F(LaterEnemySkills, TheSilentWorldShowsBlackSilhouettes) {
  Fresh();
  ScriptRandom(std::vector<double>(40000, 1.5));
  const Trace trace = Play(228, kEnemy);
  Rows expected = {Made(1, 1, "FieldColor back (0,0) fade 4 to FFFFFFFF", 0, 0),
                   Made(1, 2, "Character front (0,0) of 0 in place", 0, 0xFF000000),
                   Made(1, 3, "Flash front (0,0) frames 16"), R(60, "steer#1 fade 32 to 00FFFFFF"),
                   R(92, "kill#2")};
  for (int32_t f = 61; f <= 91; ++f) expected.push_back(R(f, "colour#2 " + Hex(static_cast<uint32_t>(92 - f) << 27)));
  ExpectRows(trace.Of({"effect", "steer", "colour", "kill"}), expected);
}

// SLEEP, PARALYSE and SEAL at 200 each, rolled on their own: sure up to an
// avoidance of 50; with 51 each roll of 999 fails and one of 0 lands; an
// entry that took any of the three flinches, one that took none does not.
TEST_F(LaterEnemySkills, TheSilentWorldRollsEachStatus) {
  struct Case {
    int32_t avoidance;
    std::vector<double> draws;
    bool sleep, paralyse, seal;
  };
  const Case cases[] = {
      {50, {1.999, 1.999, 1.999}, true, true, true},
      {51, {1.999, 1.999, 1.999}, false, false, false},
      {51, {1.999, 1.0, 1.999}, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "avoidance " << c.avoidance << " paralyse " << c.paralyse);
    Fresh();
    GiveKind(kMember, kStatusAvoidance, c.avoidance);
    ScriptRandom(c.draws);
    const Trace trace = Play(228, kEnemy);
    EXPECT_EQ(StatusLasts(member_, StatusId::Sleep), c.sleep);
    EXPECT_EQ(StatusLasts(member_, StatusId::Paralyse), c.paralyse);
    EXPECT_EQ(StatusLasts(member_, StatusId::Seal), c.seal);
    const bool took = c.sleep || c.paralyse || c.seal;
    EXPECT_EQ(trace.Of({"flinch 0"}), took ? Rows{R(60, "flinch 0")} : Rows{});
  }
}

// The dark wave: three dark shapes a frame over frames 1-63, always from the
// left edge moving right; a rumble every fourth frame; the field shakes by
// cos (frame x 5.23) times at most 16 and comes to rest on frame 150.
TEST_F(LaterEnemySkills, TheDarkWaveRollsFromTheLeftAndShakes) {
  struct Case {
    int32_t actor;
    double draw;
    int32_t x, y;
    double speed;
  };
  // Random (800) 0 or 400, Random (480) 0 or 240.
  for (const Case& c : {Case{kEnemy, 1.0, -70, 40, 4}, Case{kMember, 1.5, -190, 280, 8}}) {
    SCOPED_TRACE(::testing::Message() << "by " << c.actor);
    Fresh();
    ScriptRandom(std::vector<double>(40000, c.draw));
    const Trace trace = Play(172, c.actor);
    const Rows made = trace.Of({"effect"});
    ASSERT_EQ(made.size(), 189u);
    EXPECT_EQ(made.front(), Made(1, 1, "Move front " + Place(c.x, c.y) + " vel(" + Num(c.speed) + ",0) img 20 flip 0",
                                 6, 0xFFFFFF80));
    EXPECT_EQ(Trace::FrameOf(made.back()), 63);
    std::vector<int32_t> rumbles;
    for (const std::string& row : trace.Of({"se"}))
      if (row.find("se 12") != std::string::npos) rumbles.push_back(Trace::FrameOf(row));
    std::vector<int32_t> want;
    for (int32_t f = 1; f < 150; f += 4) want.push_back(f);
    EXPECT_EQ(rumbles, want);
  }
  Fresh();
  ScriptRandom(std::vector<double>(40000, 1.5));
  CreateBattleAction(172, kEnemy);
  CBattleAction* action = BattleScene.ActiveActionList.front();
  BattleScene.ActiveActionList.clear();
  for (int32_t r = 0; r <= 0;) {
    r = action->Update();
    if (action->Frame < 1) continue;
    const int32_t f = action->Frame;
    const int32_t m = (f > 74 ? 150 - f : f) / 2;
    EXPECT_EQ(BattleScene.ShakeX, static_cast<int32_t>(std::cos(f * 5.23) * std::min(16, m))) << "frame " << f;
    UpdateEffectList(&BattleScene.FrontEffectList);
    UpdateEffectList(&BattleScene.BackEffectList);
  }
  EXPECT_EQ(action->Frame, 150);
  EXPECT_EQ(BattleScene.ShakeX, 0);
  action->End();
  delete action;
}

// The iron ball: the ball and fifteen links spread along its path are
// thrown on frame 8, hit on arrival, turn back on frame 36 and go on 60.
TEST_F(LaterEnemySkills, TheIronBallFliesAndComesBack) {
  Fresh();
  int32_t dx = 0, dy = 0;
  BallFlight(&dx, &dy);
  ScriptRandom(std::vector<double>(40000, 1.5));
  const Trace trace = Play(173, kEnemy);
  Rows expected = {Pose(1, 4, 36, 16), Pose(8, 4, 44, 30), Pose(12, 4, 40, 49), Pose(56, 4, 44, 30),
                   Pose(60, 4, 36, 8), Se(8, 28), Se(60, 20),
                   Made(8, 1, "SmallShot front @c4 vel(" + N(dx) + "," + N(dy) + ") img 69", 0),
                   R(36, "steer#1 F(" + N(-dx) + "," + N(-dy) + ")"), R(60, "kill#1")};
  for (int32_t i = 1; i < 16; ++i) {
    expected.push_back(
        Made(8, 1 + i, "SmallShot front @c4 vel(" + N(i * dx / 16) + "," + N(i * dy / 16) + ") img 70", 0));
    expected.push_back(R(36, "steer#" + N(1 + i) + " F(" + N(-i * dx / 16) + "," + N(-i * dy / 16) + ")"));
    expected.push_back(R(60, "kill#" + N(1 + i)));
  }
  Rows got = trace.Of({"pose 4", "effect", "steer", "kill"});
  for (const std::string& row : trace.Of({"se"}))
    if (row == Se(8, 28) || row == Se(60, 20)) got.push_back(row);
  ExpectRows(got, expected);
}

// A target 240 pixels away is hit on frame 18 (a flight of 10), one right
// by the actor as the ball is thrown; one that comes up to the actor while
// the ball flies is hit on that frame; the ball turns back on 36 whatever
// the distance.
TEST_F(LaterEnemySkills, TheIronBallFollowsItsTarget) {
  Fresh();
  const double x = member_->X, y = member_->Y;
  member_->X = enemy_->X;
  member_->Y = enemy_->Y;
  ScriptRandom(std::vector<double>(40000, 1.5));
  EXPECT_EQ(Play(173, kEnemy).Frames("hit"), std::vector<int32_t>{8});

  Fresh();
  member_->X = enemy_->X + 240;
  member_->Y = enemy_->Y;
  ScriptRandom(std::vector<double>(40000, 1.5));
  const Trace near = Play(173, kEnemy);
  EXPECT_EQ(near.Frames("hit"), std::vector<int32_t>{18});
  EXPECT_EQ(near.Frames("steer").front(), 36);

  Fresh();
  member_->X = x;
  member_->Y = y;
  ScriptRandom(std::vector<double>(40000, 1.5));
  CreateBattleAction(173, kEnemy);
  CBattleAction* action = BattleScene.ActiveActionList.front();
  BattleScene.ActiveActionList.clear();
  int32_t hit = 0;
  for (int32_t r = 0; r <= 0;) {
    if (action->Frame + 1 == 12) {
      member_->X = enemy_->X;
      member_->Y = enemy_->Y;
    }
    const size_t popups = PopUps().size();
    r = action->Update();
    if (hit == 0 && PopUps().size() != popups) hit = action->Frame;
    UpdateEffectList(&BattleScene.FrontEffectList);
    UpdateEffectList(&BattleScene.BackEffectList);
  }
  EXPECT_EQ(hit, 12);
  EXPECT_EQ(action->Frame, 76);
  action->End();
  delete action;
}

// The bird: four darkening cells over the target on frame 10 with sound
// 40, sinking a pixel every even frame, each lighting up and fading in turn
// 16 frames apart; they go on frame 100.
TEST_F(LaterEnemySkills, TheDeathBirdGlowsInTurn) {
  Fresh();
  ScriptRandom(std::vector<double>(40000, 1.5));
  const Trace trace = Play(226, kEnemy);
  const std::string where = Place(GetScreenCenterX(member_), GetScreenGroundY(member_) - 48);
  const int32_t cells[4] = {5, 4, 1, 0};
  Rows made;
  for (int32_t k = 0; k < 4; ++k) {
    made.push_back(Made(10, 1 + k, "Animation front " + where + " img 57 flip 0", 6, 0xFF000000));
    made.push_back(R(10, "steer#" + N(1 + k) + " cell " + N(cells[k])));
  }
  ExpectRows(trace.Of({"effect", "steer"}), made);
  EXPECT_NE(std::find(trace.rows.begin(), trace.rows.end(), Se(10, 40)), trace.rows.end());
  const auto grey = [](int32_t a) { return Hex(0xFF000000u + 0x010101u * static_cast<uint32_t>(a)); };
  const Rows first = Only(trace.Of({"colour"}), "#1 ");
  // t = frame: up by 255 / 16 a step to frame 16, down to 0 at 32.
  EXPECT_EQ(first.front(), R(10, "colour#1 " + grey(10 * 255 / 16)));
  EXPECT_NE(std::find(first.begin(), first.end(), R(16, "colour#1 " + grey(255))), first.end());
  EXPECT_EQ(first.back(), R(32, "colour#1 " + grey(0)));
  const Rows last = Only(trace.Of({"colour"}), "#4 ");
  EXPECT_EQ(last.front(), R(49, "colour#4 " + grey(255 / 16)));
  EXPECT_EQ(last.back(), R(80, "colour#4 " + grey(0)));
  const Rows sinks = Only(trace.Of({"at"}), "#1 ");
  EXPECT_EQ(sinks.size(), 46u);  // frames 10, 12, ..., 100, the last before they go
  EXPECT_EQ(Trace::FrameOf(sinks.front()), 10);
  EXPECT_EQ(Trace::FrameOf(sinks.back()), 100);
  EXPECT_EQ(trace.At(100, {"kill"}).size(), 4u);
}

// DEATH at 250 is sure up to an avoidance of 60 and fails on a roll of 999
// at 61; the target flinches either way.
TEST_F(LaterEnemySkills, TheDeathBirdsDeathChance) {
  for (const int32_t avoidance : {60, 61}) {
    SCOPED_TRACE(::testing::Message() << "avoidance " << avoidance);
    Fresh();
    GiveKind(kMember, kStatusAvoidance, avoidance);
    ScriptRandom(std::vector<double>(40000, 1.999));
    const Trace trace = Play(226, kEnemy);
    EXPECT_EQ(trace.Of({"flinch 0"}), Rows{R(74, "flinch 0")});
    EXPECT_EQ(StatusLasts(member_, StatusId::Death) || !IsStanding(member_), avoidance == 60);
  }
}

// The laser: 95 frames of light gathering on the actor, two sparks a frame
// from a drawn angle closing in over k frames from 8k away, a hum every 16
// frames; then the beam at the target with a flash and a sound every frame
// to 136.
TEST_F(LaterEnemySkills, TheLaserGathersThenFires) {
  Fresh();
  ScriptRandom(std::vector<double>(40000, 1.5));  // Random (360) 180
  const Trace trace = Play(198, kEnemy);
  const Rows gather = Only(trace.Of({"effect"}), "Concentrate");
  ASSERT_EQ(gather.size(), 190u);
  for (int32_t f : {1, 50, 94, 95}) {
    const int32_t k = std::max((96 - f) / 2, 1);
    const std::string spark = "Concentrate front @c4 from 180deg " + N(8 * k) + " img 54 frames " + N(k) +
                              " blend 2 colour FF80B0FF";
    EXPECT_EQ(gather[2 * (f - 1)].substr(0, gather[2 * (f - 1)].find(' ')), N(f));
    EXPECT_EQ(gather[2 * (f - 1)].substr(gather[2 * (f - 1)].find(' ', gather[2 * (f - 1)].find('#'))), " " + spark);
    EXPECT_EQ(gather[2 * f - 1].substr(gather[2 * f - 1].find(' ', gather[2 * f - 1].find('#'))), " " + spark);
  }
  const std::string to = "to(" + N(GetScreenCenterX(member_)) + "," + N(GetScreenCenterY(member_)) + ")";
  Rows beam;
  for (const std::string& row : trace.At(96, {"effect"})) beam.push_back(row);
  EXPECT_EQ(beam, (Rows{Made(96, 191, "LaserCanon front @c4 img 79 life 64 " + to), ScreenFlash(96, 192, 8)}));
  EXPECT_EQ(trace.At(1, {"pose 4"}), Rows{Pose(1, 4, 36, 96)});
  EXPECT_EQ(trace.At(96, {"pose 4"}), Rows{Pose(96, 4, 52, 64)});
  std::vector<int32_t> hums, beams;
  for (const std::string& row : trace.Of({"se"})) {
    if (row.find("se 23") != std::string::npos) hums.push_back(Trace::FrameOf(row));
    if (row.find("se 30") != std::string::npos) beams.push_back(Trace::FrameOf(row));
  }
  EXPECT_EQ(hums, (std::vector<int32_t>{1, 17, 33, 49, 65, 81}));
  std::vector<int32_t> want;
  for (int32_t f = 97; f <= 136; ++f) want.push_back(f);
  EXPECT_EQ(beams, want);
}

}  // namespace
