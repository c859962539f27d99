// The enemies' own skills played through the factory and the runner, face
// to face, the enemy acting: what each deals or lays and when, the release
// and the end, and what the player sees: the burst, the blood, the root, the
// scattered group, the ink, the charge by column, the magma and the burning
// ground it leaves, the lightning and the spores.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/battle_character.h"
#include "battle/battle_grid.h"
#include "battle/battle_scene.h"
#include "battle/battle_state.h"
#include "battle/status_rules.h"
#include "database/status_data.h"
#include "platform/random.h"
#include "action_rows.h"

namespace {

using namespace action_rows;

// Face to face again after a skill that scattered the group or took the
// actor from the field.
class EnemySkills : public ActionTraceTest {
 protected:
  void SetUp() override {
    ActionTraceTest::SetUp();
    for (CBattleCharacter* c : {member_, enemy_}) spots_.push_back({c->X, c->Y, c->Column, c->Row});
  }
  void Ready() {
    for (int32_t i = 0; i < kEnemyCount; ++i) {
      BattleScene.CharacterTable[kEnemyFirst + i] = &BattleScene.EnemyPool[i];
      if (i > 0) BattleScene.EnemyPool[i].Present = false;
    }
    CBattleCharacter* both[] = {member_, enemy_};
    for (int32_t k = 0; k < 2; ++k) {
      both[k]->Present = true;
      both[k]->X = spots_[k].x;
      both[k]->Y = spots_[k].y;
      both[k]->Column = spots_[k].column;
      both[k]->Row = spots_[k].row;
    }
    Fresh();
  }

 private:
  struct Spot {
    double x, y;
    int32_t column, row;
  };
  std::vector<Spot> spots_;
};

constexpr int32_t kStatusAvoidance = 0x1A;  // the ability kind that lowers a status chance

std::string Place(int32_t x, int32_t y) { return "(" + N(x) + "," + N(y) + ")"; }

// The flight of the ink, worked out as the script does.
int32_t InkFlight() {
  int32_t dx = 0, dy = 0;
  return static_cast<int32_t>(ComputeStepToward(0, 4, 20.0, &dx, &dy));
}

// What each skill deals or lays, on which frame, its release and its end;
// the enemy hits hard enough that every blow deals damage.
TEST_F(EnemySkills, ResultsReleasesAndEnds) {
  Ready();
  const int32_t n = InkFlight();
  struct Case {
    int32_t id;
    Rows results;
  };
  const Case cases[] = {
      {146, {Hit(64, "0", 4, 500, 0, "0x245", 2, 0, 22), R(64, "end")}},
      {147, {Hit(30, "0", 4, 100, 0, "0xB0", 1, 0, 25), R(30, "release"), R(55, "end")}},
      {150,
       {Hit(30, "0", 4, 50, 0, "0xB0", 16, 0x10, 25), Hit(60, "0", 4, 50, 0, "0xB0", 16, 0x10, 25),
        Hit(90, "0", 4, 50, 0, "0xB0", 16, 0x10, 25), R(91, "release"), R(110, "end")}},
      {151, {R(30, "end")}},
      {152,
       {Hit(4, "0", 4, 100, 0, "0xB0", 1, 0, 19), R(4, "InflictStatus(100,4,0,0,-1,1)"),
        R(4, "InflictStatus(100,4,0,3,-1,1)"), R(4, "release"), R(35, "end")}},
      {153, {R(n + 1, "InflictStatus(100,4,0,18,-1,1)"), R(n + 1, "release"), R(n + 30, "end")}},
      {154, {R(40, "ApplyAttack(4,0,180,0,176,1,0,17,100)"), R(64, "end")}},
      {156, {R(1, "release"), R(60, "end")}},
      {157,
       {Hit(32, "0", 4, 350, 0, "0x245", 10, 0, 36), R(32, "InflictStatus(100,4,0,3,-1,1)"), R(32, "release"),
        R(70, "end")}},
      {158,
       {Hit(80, "0", 4, 150, 0, "0x245", 20, 0x400, 25), R(80, "InflictStatus(100,4,0,0,-1,1)"),
        R(80, "InflictStatus(100,4,0,6,-1,1)"), R(80, "release"), R(112, "end")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ActionId " << c.id);
    Ready();
    enemy_->Data->Attack = enemy_->Data->MagicAttack = 400;
    ScriptRandom(std::vector<double>(40000, 1.5));
    const Trace trace = Play(c.id, kEnemy);
    Rows got = trace.Of({"hit", "InflictStatus", "release", "end"});
    for (const std::string& row : trace.Of({"ApplyAttack"}))
      if (c.id == 154) got.push_back(row);  // the charge hits one entry at a time
    ExpectRows(got, c.results);
  }
}

// The statuses are tried only on those hit: a sting that misses tries none.
// The spells cannot miss; their chance of 100 halved by an avoidance of 50
// fails on Random (1000) of 500 and lands on 0.
TEST_F(EnemySkills, StatusesFailAndLand) {
  Ready();
  enemy_->Data->Attack = 400;
  ScriptRandom(std::vector<double>(40000, 1.0));  // the lowest roll evades
  const Trace missed = Play(152, kEnemy);
  EXPECT_EQ(missed.Of({"InflictStatus"}), Rows{});
  EXPECT_FALSE(StatusLasts(member_, StatusId::Poison));
  struct Case {
    int32_t id, status;
  };
  for (const Case& c : {Case{157, StatusId::Paralyse}, Case{158, StatusId::Rot}}) {
    for (const double draw : {1.5, 1.0}) {
      SCOPED_TRACE(::testing::Message() << "ActionId " << c.id << " draw " << draw);
      Ready();
      enemy_->Data->MagicAttack = 400;
      GiveKind(kMember, kStatusAvoidance, 50);
      ScriptRandom(std::vector<double>(40000, draw));
      const Trace trace = Play(c.id, kEnemy);
      EXPECT_FALSE(trace.Of({"InflictStatus"}).empty());
      EXPECT_EQ(StatusLasts(member_, c.status), draw == 1.0);
    }
  }
}

// The burst: the actor bobs with six small hops, swells, throws 120 sparks
// over frames 49-63 with three bangs, and is gone from the field on frame 64
// without falling.
TEST_F(EnemySkills, TheSelfDestructBurstsAndLeaves) {
  for (const double draw : {1.0, 1.5}) {
    SCOPED_TRACE(::testing::Message() << "draw " << draw);
    Ready();
    enemy_->Data->MagicAttack = 400;
    ScriptRandom(std::vector<double>(40000, draw));
    const Trace trace = Play(146, kEnemy);
    // Random (1700) and Random (1200) of 0 give (-8, -8); of half, (0, -2).
    const std::string vel = draw == 1.0 ? "vel(-8,-8)" : "vel(0,-2)";
    Rows expected = {Pose(1, 4, 41, 16), Pose(42, 4, 45, 16), Pose(49, 4, 37, 16), Se(50, 22), Se(55, 22),
                     Se(60, 22), Hit(64, "0", 4, 500, 0, "0x245", 2, 0, 22), R(64, "end")};
    int32_t id = 1;
    for (int32_t frame = 49; frame <= 63; ++frame)
      for (int32_t k = 0; k < 8; ++k)
        expected.push_back(Made(frame, id++, "FallParticle front @c4 " + vel + " img 10 life 32"));
    ExpectRows(SortedRows(trace.Of({"pose 4", "effect", "se", "hit", "release", "end"})),
               [&] {
                 Rows rows = expected;
                 for (const std::string& row : trace.At(64, {"se"})) rows.push_back(row);  // the blast's own
                 return rows;
               }());
    EXPECT_FALSE(enemy_->Present) << "gone from the battle";
    EXPECT_GT(enemy_->HP, 0) << "without falling";
  }
}

// The six hops: the actor is sent up at 2.7 on frames 6, 12, ..., 36.
TEST_F(EnemySkills, TheSelfDestructHopsSixTimes) {
  Ready();
  ScriptRandom(std::vector<double>(40000, 1.5));
  CreateBattleAction(146, kEnemy);
  CBattleAction* action = BattleScene.ActiveActionList.front();
  BattleScene.ActiveActionList.clear();
  std::vector<int32_t> hops;
  for (int32_t r = 0; r <= 0;) {
    enemy_->VelZ = 0;
    r = action->Update();
    if (enemy_->VelZ == 2.7) hops.push_back(action->Frame);
  }
  EXPECT_EQ(hops, (std::vector<int32_t>{6, 12, 18, 24, 30, 36}));
  action->End();
  delete action;
}

// The bite heals the biter by the damage dealt, with a green glow; with
// ability 419 it bites at 200; a missed bite heals nothing and shows no glow.
TEST_F(EnemySkills, TheBiteDrainsWhatItDeals) {
  struct Case {
    bool great;
    double draw;
    int32_t power;
    bool lands;
  };
  for (const Case& c : {Case{false, 1.5, 100, true}, Case{true, 1.5, 200, true}, Case{false, 1.0, 100, false}}) {
    SCOPED_TRACE(::testing::Message() << "ability " << c.great << " draw " << c.draw);
    Ready();
    enemy_->Data->Attack = 400;
    if (c.great) GiveCharacterAbility(kEnemy, 419);
    const int32_t hp = member_->HP;
    ScriptRandom(std::vector<double>(40000, c.draw));
    const Trace trace = Play(147, kEnemy);
    EXPECT_EQ(trace.Of({"hit"}), Rows{Hit(30, "0", 4, c.power, 0, "0xB0", 1, 0, 25)});
    EXPECT_EQ(trace.Of({"pose 4"}), (Rows{Pose(1, 4, 36, 8), Pose(4, 4, 44, 12), Pose(7, 4, 40, 40)}));
    const int32_t dealt = hp - member_->HP;
    const Rows glow = trace.Of({"effect"});
    const bool glows = std::any_of(glow.begin(), glow.end(), [](const std::string& row) {
      return row.find("FlashCharacter front (0,0) of 4 frames 0 blend 5 colour FF00FF00") != std::string::npos;
    });
    if (c.lands) {
      ASSERT_GT(dealt, 0);
      EXPECT_EQ(trace.Of({"RecoverHP"}), Rows{R(30, "RecoverHP(4,4," + N(dealt) + "," + N(trace.serial) + ",0)")});
      EXPECT_TRUE(glows);
    } else {
      EXPECT_EQ(dealt, 0);
      EXPECT_EQ(trace.Of({"RecoverHP"}), Rows{});
      EXPECT_FALSE(glows);
    }
  }
}

// Eight drops of blood on a bitten target, each placed and sent by its own
// draws and shown in one of eight opaque reds picked by the last draw.
TEST_F(EnemySkills, TheBloodDropsAreRed) {
  struct Case {
    double draw;
    int32_t offset, speed;
    uint32_t colour;
  };
  // Random (33) 16, 30 or 32, Random (700) 350, 650 or 699, Random (63) 31,
  // 58 or 62.
  for (const Case& c : {Case{1.5, 0, 0, 0xFFF00000}, Case{Draw(650, 700), 14, 3, 0xFFA00000},
                        Case{1.999, 16, 3, 0xFFE00000}}) {
    SCOPED_TRACE(::testing::Message() << "draw " << c.draw);
    Ready();
    enemy_->Data->Attack = 400;
    ScriptRandom(std::vector<double>(40000, c.draw));
    const Trace trace = Play(147, kEnemy);
    Rows drops;
    for (const std::string& row : trace.Of({"effect"}))
      if (row.find("Particle") != std::string::npos) drops.push_back(row.substr(row.find(' ', row.find('#'))));
    const std::string where =
        c.offset == 0 ? "@c0" : Place(GetScreenCenterX(member_) + c.offset, GetScreenCenterY(member_) + c.offset);
    const std::string want = " Particle front " + where +
                             " vel(" + N(c.speed) + "," + N(c.speed) + ") img 21 life 24 blend 0 colour " + Hex(c.colour);
    EXPECT_EQ(drops, Rows(8, want));
  }
}

// The root rises under the target, shows its cells on the frames named,
// drains on 30, 60 and 90, and is killed on 110.
TEST_F(EnemySkills, TheRootDrainsThreeTimes) {
  Ready();
  member_->Z = 16;  // its ground point below its centre
  enemy_->Data->Attack = 400;
  ScriptRandom(std::vector<double>(40000, 1.5));
  const Trace trace = Play(150, kEnemy);
  Rows expected = {Pose(1, 4, 24, 100), Made(1, 1, "Animation front @g0 img 33 flip 0", 0), Se(1, 12),
                   R(110, "kill#1")};
  const std::pair<int32_t, int32_t> cells[] = {{5, 1},  {9, 4},  {10, 4}, {30, 5},  {40, 4},  {60, 5},
                                               {70, 4}, {90, 5}, {100, 4}, {102, 1}, {106, 0}};
  for (const auto& [frame, cell] : cells) expected.push_back(R(frame, "steer#1 cell " + N(cell)));
  Rows got;
  for (const std::string& row : trace.Of({"pose 4", "effect", "steer", "kill"}))
    if (row.find("FlashCharacter") == std::string::npos) got.push_back(row);
  for (const std::string& row : trace.Of({"se"}))
    if (Trace::FrameOf(row) == 1) got.push_back(row);
  ExpectRows(got, expected);
  EXPECT_EQ(trace.Frames("RecoverHP"), (std::vector<int32_t>{30, 60, 90}));
}

// The illusion: on frame 30 a white flash and sound 46; the leader takes the
// cell the draws give, up to seven copies of the illusionist fill slots
// 1-7, each with a speed buff of its slot times its speed, and the enemy
// order follows the cells, higher column first, then lower row.
TEST_F(EnemySkills, TheIllusionScattersAndRefillsTheGroup) {
  Ready();
  ScriptRandom(std::vector<double>(40000, 1.5));  // Random (4) twice: row 2, column 2
  const Trace trace = Play(151, kEnemy);
  EXPECT_EQ(trace.Of({"effect", "se"}), (Rows{ScreenFlash(30, 1, 32), Se(30, 46)}));
  CEnemyCharacter& leader = BattleScene.EnemyPool[0];
  EXPECT_EQ(leader.Column, 2);
  EXPECT_EQ(leader.Row, 2);
  EXPECT_EQ(leader.X, 128);
  EXPECT_EQ(leader.Y, 128);
  int32_t copies = 0;
  for (int32_t g = 1; g < 8; ++g) {
    CEnemyCharacter& copy = BattleScene.EnemyPool[g];
    if (!copy.Present) continue;
    ++copies;
    EXPECT_EQ(copy.X, 64 * copy.Column);
    EXPECT_EQ(copy.Y, 64 * copy.Row);
    EXPECT_EQ(copy.Buff[CBattleCharacter::kBuffSpeed], g * copy.Data->Speed) << "slot " << g;
    EXPECT_FALSE(copy.Column == 2 && copy.Row == 2) << "on the leader's cell";
  }
  EXPECT_GT(copies, 0);
  std::vector<int32_t> keys;
  for (int32_t i = 4; i < 12; ++i) {
    CBattleCharacter* c = BattleScene.CharacterTable[i];
    keys.push_back(c->Present ? 4 * c->Column - c->Row : -1);
  }
  EXPECT_TRUE(std::is_sorted(keys.rbegin(), keys.rend())) << "descending keys";
  for (int32_t i = 12; i < 20; ++i) EXPECT_EQ(BattleScene.CharacterTable[i], &BattleScene.EnemyPool[i - 4]);
}

// A leader at column 2, row 3 (key 5) comes after a copy at column 3, row 0
// (key 12); a 2 x 2 leader drawn at the last column and row keeps its whole
// block on the enemy half.
TEST_F(EnemySkills, TheIllusionOrdersAndKeepsTheLeaderOnItsHalf) {
  Ready();
  // Random (4): row 3, then column 2.
  ScriptRandom({Draw(3, 4), Draw(2, 4), 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5});
  Play(151, kEnemy);
  CEnemyCharacter& leader = BattleScene.EnemyPool[0];
  EXPECT_EQ(leader.Column, 2);
  EXPECT_EQ(leader.Row, 3);
  int32_t leader_at = -1, later_key = 100;
  for (int32_t i = 4; i < 12; ++i) {
    CBattleCharacter* c = BattleScene.CharacterTable[i];
    if (c == &leader) leader_at = i;
    else if (c->Present && 4 * c->Column - c->Row > 5 && leader_at >= 0) later_key = 4 * c->Column - c->Row;
  }
  EXPECT_GE(leader_at, 4);
  EXPECT_EQ(later_key, 100) << "a higher key after the leader";

  Ready();
  BattleScene.EnemyPool[0].Data->CellSize = 2;
  ScriptRandom({Draw(3, 4), Draw(3, 4), 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5});
  Play(151, kEnemy);
  EXPECT_EQ(BattleScene.EnemyPool[0].Column, 2);
  EXPECT_EQ(BattleScene.EnemyPool[0].Row, 2);
  for (int32_t g = 1; g < 8; ++g) {
    const CEnemyCharacter& copy = BattleScene.EnemyPool[g];
    if (!copy.Present) continue;
    EXPECT_FALSE(copy.Column >= 2 && copy.Column <= 3 && copy.Row >= 2 && copy.Row <= 3)
        << "slot " << g << " inside the leader's block";
  }
  BattleScene.EnemyPool[0].Data->CellSize = 1;
}

// The sting: poses 38, 49 and 46, a hit flash of image 2 mirrored on the
// target.
TEST_F(EnemySkills, TheStingFlashesOnItsTarget) {
  Ready();
  enemy_->Data->Attack = 400;
  ScriptRandom(std::vector<double>(40000, 1.5));
  const Trace trace = Play(152, kEnemy);
  ExpectRows(trace.Of({"pose 4", "effect"}),
             {Pose(1, 4, 38, 16), Pose(4, 4, 49, 16), Pose(7, 4, 46, 20), Flash(4, 1, 0, 2, 2)});
}

// The ink flies at 20 a frame; on arrival an inked target gets sixteen
// black drops and flinches, and the shot goes; a target that avoids the ink
// hops back with sound 18 and the shot flies on.
TEST_F(EnemySkills, TheInkBlindsOrMakesTheTargetHopBack) {
  Ready();
  const int32_t n = InkFlight();
  int32_t dx = 0, dy = 0;
  ComputeStepToward(0, 4, 20.0, &dx, &dy);
  struct Case {
    bool avoided;
    double draw;
    const char* drop;
  };
  // Random (1100) and Random (700) of half: the drops fall straight; of 0,
  // they fly (-5, -3).
  for (const Case& c : {Case{false, 1.5, "vel(0,0)"}, Case{false, 1.0, "vel(-5,-3)"}, Case{true, 1.5, ""}}) {
    const bool avoided = c.avoided;
    SCOPED_TRACE(::testing::Message() << "avoided " << avoided << " draw " << c.draw);
    Ready();
    if (avoided) GiveKind(kMember, kStatusAvoidance, 50);  // Random (1000) of 500 is not below 500
    ScriptRandom(std::vector<double>(40000, c.draw));
    const Trace trace = Play(153, kEnemy);
    Rows expected = {Made(1, 1, "TailMove front @c4 vel(" + N(dx) + "," + N(dy) + ") img 46 flip 0", 0), Se(1, 25),
                     Pose(1, 4, 55, 30), R(n + 1, "InflictStatus(100,4,0,18,-1,1)")};
    if (avoided) {
      expected.push_back(Se(n + 1, 18));
      EXPECT_EQ(member_->KnockbackFrames, 8);
      EXPECT_EQ(trace.Of({"flinch 0"}), Rows{});
    } else {
      expected.push_back(R(n + 1, "kill#1"));
      for (int32_t k = 0; k < 16; ++k)
        expected.push_back(Made(n + 1, 2 + k, std::string("FallParticle front @c0 ") + c.drop + " img 21 life 16", 0,
                                0x80000000));
      EXPECT_EQ(trace.Of({"flinch 0"}), Rows{R(n + 1, "flinch 0")});
    }
    Rows got = trace.Of({"pose 4", "effect", "kill", "InflictStatus"});
    for (const std::string& row : trace.Of({"se"}))
      if (row == Se(1, 25) || row == Se(n + 1, 18)) got.push_back(row);
    ExpectRows(got, expected);
  }
}

// The ink follows its target: one that comes up to the actor while the shot
// flies is inked on that frame.
TEST_F(EnemySkills, TheInkFollowsATargetThatComesClose) {
  Ready();
  ScriptRandom(std::vector<double>(40000, 1.5));
  CreateBattleAction(153, kEnemy);
  CBattleAction* action = BattleScene.ActiveActionList.front();
  BattleScene.ActiveActionList.clear();
  int32_t r = 0, inked = 0;
  for (int32_t frames = 0; r <= 0 && frames < 600; ++frames) {
    if (action->Frame + 1 == 6) {
      member_->X = enemy_->X;
      member_->Y = enemy_->Y;
    }
    r = action->Update();
    if (inked == 0 && StatusLasts(member_, StatusId::Ink)) inked = action->Frame;
    UpdateEffectList(&BattleScene.FrontEffectList);
    UpdateEffectList(&BattleScene.BackEffectList);
  }
  EXPECT_EQ(inked, 6);
  EXPECT_EQ(action->Frame, 30) << "ends 30 frames after the flight it then had";
  for (CBattleEffect* slot : action->EffectSlots) EXPECT_EQ(slot, nullptr);
  action->End();
  delete action;
}

// The charge leaps to the middle column of the target's row, runs past the
// far edge of the opposing half and hits whoever of its row stands in the
// column it passes: 4 on frame 32, 5 on 36, ..., 8 on 48; a party member
// runs the other way.
TEST_F(EnemySkills, TheChargeHitsColumnByColumn) {
  for (const int32_t column : {5, 6, 8}) {
    SCOPED_TRACE(::testing::Message() << "target in column " << column);
    Ready();
    const int32_t dest_x = enemy_->DestX, dest_y = enemy_->DestY;
    enemy_->MoveToCell(4, member_->Row, 16, 1, true, false);  // where the leap lands
    const int32_t leap_x = enemy_->DestX, leap_y = enemy_->DestY;
    enemy_->DestX = dest_x;
    enemy_->DestY = dest_y;
    Ready();
    member_->Column = column;
    member_->AddStatus(StatusId::Charge, 3);
    enemy_->AddStatus(StatusId::Charge, 3);
    ScriptRandom(std::vector<double>(40000, 1.5));
    const Trace trace = Play(154, kEnemy);
    EXPECT_EQ(trace.Of({"ApplyAttack"}), Rows{R(32 + 4 * (column - 4), "ApplyAttack(4,0,180,0,176,1,0,17,100)")});
    const Rows moves = trace.Of({"move 4"});
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0], Move(8, 4, leap_x, leap_y));
    EXPECT_EQ(moves[1], Move(32, 4, 600, static_cast<int32_t>(enemy_->Y)));
    EXPECT_EQ(trace.Of({"pose 4"}).back(), Pose(24, 4, 40, 32));
    EXPECT_EQ(GetStatusTurns(enemy_, StatusId::Charge), 1) << "its charge spent";
  }
  Ready();
  ScriptRandom(std::vector<double>(40000, 1.5));
  EXPECT_EQ(Play(154, kMember).Of({"move 0"}).back(), Move(32, 0, -40, static_cast<int32_t>(member_->Y)));
}

// A target that steps back a column while the charge runs is hit where it
// then stands.
TEST_F(EnemySkills, TheChargeHitsATargetWhereItStepped) {
  Ready();
  enemy_->Data->Attack = 400;
  ScriptRandom(std::vector<double>(40000, 1.5));
  CreateBattleAction(154, kEnemy);
  CBattleAction* action = BattleScene.ActiveActionList.front();
  BattleScene.ActiveActionList.clear();
  std::vector<int32_t> hits;
  for (int32_t r = 0; r <= 0;) {
    if (action->Frame + 1 == 38) member_->Column = 7;
    const int32_t hp = member_->HP;
    r = action->Update();
    if (member_->HP != hp) hits.push_back(action->Frame);
  }
  EXPECT_EQ(hits, std::vector<int32_t>{44});
  action->End();
  delete action;
}

// The magma: a square on every covered cell at the back, trembling two
// pixels a frame, its cells 1, 4 and 5 on frames 15, 30 and 45, and a
// spark a frame from each; a bright one when Random (3) is 0.
TEST_F(EnemySkills, TheMagmaWellsUpUnderTheArea) {
  struct Case {
    double draw;
    int32_t a, b;
    const char* image;
    int32_t blend;
  };
  for (const Case& c : {Case{1.0, -15, -6, "10", 2}, Case{1.5, 0, -3, "49", 0}}) {
    SCOPED_TRACE(::testing::Message() << "draw " << c.draw);
    Ready();
    ScriptRandom(std::vector<double>(40000, c.draw));
    const Trace trace = Play(156, kEnemy);
    const int32_t cells[5][2] = {{5, 1}, {6, 0}, {6, 1}, {6, 2}, {7, 1}};  // the plus around (6, 1)
    Rows made;
    for (int32_t k = 0; k < 5; ++k)
      made.push_back(Made(1, k + 1,
                          "Animation back " + Place(32 + 64 * cells[k][0], 64 + 64 * cells[k][1]) + " img 59 flip 0",
                          0));
    EXPECT_EQ(trace.At(1, {"effect"}).size(), 10u);
    for (const std::string& row : made)
      EXPECT_NE(std::find(trace.rows.begin(), trace.rows.end(), row), trace.rows.end()) << row;
    // The first square, made 32 below where it was placed: right 2 on odd
    // frames, left 2 on even ones, and its spark from there.
    const int32_t x = 32 + 64 * 5, y = 64 + 64 * 1 + 32;
    EXPECT_EQ(trace.At(1, {"at#1"}), Rows{R(1, "at#1 " + N(x + 2) + "," + N(y))});
    EXPECT_EQ(trace.At(2, {"at#1"}), Rows{R(2, "at#1 " + N(x) + "," + N(y))});
    const std::string spark = Made(1, 6, "FallParticle front " + Place(x + 2 + 32 + 4 * c.a, y + 8 * c.b) + " vel(" +
                                             N(c.a / 6) + "," + N(c.b) + ") img " + c.image + " life 32",
                                   c.blend);
    EXPECT_NE(std::find(trace.rows.begin(), trace.rows.end(), spark), trace.rows.end()) << spark;
    Rows steers;
    for (const std::string& row : trace.Of({"steer"}))
      if (row.find("steer#1 ") != std::string::npos) steers.push_back(row);
    EXPECT_EQ(steers, (Rows{R(15, "steer#1 cell 1"), R(30, "steer#1 cell 4"), R(45, "steer#1 cell 5")}));
    EXPECT_EQ(trace.Frames("se"), (std::vector<int32_t>{1, 7, 13, 19, 25, 31, 37, 43, 49, 55}));
    EXPECT_EQ(trace.At(60, {"kill"}).size(), 5u);
    EXPECT_EQ(trace.At(60, {"effect"}), Rows{}) << "no spark on the last frame";
  }
}

// The burning ground: damage of the caster's magic attack times the cell's
// percent, the kinds 0x110000, 4 to 6 rounds; cast again on burning cells
// it keeps their damage and takes the larger round count; a cell that held
// other ground is replaced.
TEST_F(EnemySkills, TheMagmaLeavesTheGroundBurning) {
  const int32_t plus[] = {5 * 4 + 1, 6 * 4 + 0, 6 * 4 + 1, 6 * 4 + 2, 7 * 4 + 1};
  const auto rounds = [](int32_t cell) { return static_cast<int32_t>(static_cast<uint32_t>(cell) >> 28); };
  Ready();
  std::fill(std::begin(BattleScene.TerrainGrid), std::end(BattleScene.TerrainGrid), 0);
  BattleScene.TerrainGrid[7 * 4 + 1] = 3 << 28 | 0x220000 | 50;  // another kind of ground
  enemy_->Data->MagicAttack = 300;
  ScriptRandom(std::vector<double>(40000, 1.5));  // Random (3) of 1: 5 rounds
  Play(156, kEnemy);
  for (int32_t cell : plus) {
    EXPECT_EQ(BattleScene.TerrainGrid[cell] & 0x0FFFFFFF, 0x110000 | 300) << "cell " << cell;
    EXPECT_EQ(rounds(BattleScene.TerrainGrid[cell]), 5) << "cell " << cell;
  }
  for (int32_t cell = 0; cell < kGridCells; ++cell) {
    if (std::find(std::begin(plus), std::end(plus), cell) == std::end(plus)) {
      EXPECT_EQ(BattleScene.TerrainGrid[cell], 0) << "cell " << cell;
    }
  }

  struct Again {
    double draw;
    int32_t rounds;
  };
  for (const Again& again : {Again{1.0, 5}, Again{1.999, 6}}) {  // 4 rounds keep 5; 6 raise them
    Ready();
    enemy_->Data->MagicAttack = 900;
    ScriptRandom(std::vector<double>(40000, again.draw));
    Play(156, kEnemy);
    for (int32_t cell : plus) {
      EXPECT_EQ(BattleScene.TerrainGrid[cell] & 0x0FFFFFFF, 0x110000 | 300) << "keeps its damage";
      EXPECT_EQ(rounds(BattleScene.TerrainGrid[cell]), again.rounds);
    }
  }
}

// The round end burns whoever stands on the ground the magma left and
// counts its rounds down.
TEST_F(EnemySkills, TheBurningGroundHurtsAtTheRoundEnd) {
  Ready();
  std::fill(std::begin(BattleScene.TerrainGrid), std::end(BattleScene.TerrainGrid), 0);
  enemy_->Data->MagicAttack = 300;
  ScriptRandom(std::vector<double>(40000, 1.5));
  Play(156, kEnemy);
  const int32_t cell = member_->Column * 4 + member_->Row;
  const int32_t hp = member_->HP;
  EndRound(&BattleScene);
  EXPECT_LT(member_->HP, hp) << "burnt";
  EXPECT_EQ(BattleScene.TerrainGrid[cell], 4 << 28 | 0x110000 | 300);
}

// At most sixteen squares show, filled from slot 0; the ground is written
// on every covered cell.
TEST_F(EnemySkills, TheMagmaShowsSixteenSquaresAtMost) {
  Ready();
  std::fill(std::begin(BattleScene.TerrainGrid), std::end(BattleScene.TerrainGrid), 0);
  GiveCharacterAbility(kEnemy, 402);  // the whole half
  ScriptRandom(std::vector<double>(40000, 1.5));
  const Trace trace = Play(156, kEnemy);
  int32_t squares = 0;
  for (const std::string& row : trace.At(1, {"effect"}))
    if (row.find("Animation back") != std::string::npos) ++squares;
  EXPECT_EQ(squares, 16);
  int32_t burning = 0;
  for (int32_t v : BattleScene.TerrainGrid) burning += v != 0;
  EXPECT_EQ(burning, 20);
}

// The lightning: a dark tint of 8 frames, four bolts 50 pixels x frames apart sweeping
// toward the opposing half, then two bolts on it with a yellow flash.
TEST_F(EnemySkills, TheThunderstormSweepsThenStrikes) {
  for (const int32_t a : {kEnemy, kMember}) {
    SCOPED_TRACE(::testing::Message() << "by " << a);
    Ready();
    ScriptRandom(std::vector<double>(40000, 1.5));
    const Trace trace = Play(157, a);
    const int32_t o = a == kEnemy ? 1 : -1;
    Rows expected = {Made(1, 1, "FieldColor back (0,0) fade 8 to B0000000", 0, 0)};
    int32_t id = 2;  // the tint is the first
    for (int32_t frame : {1, 5, 9, 13}) {
      expected.push_back(Made(frame, id++, "Thunder front " + Place(320 + o * (frame - 8) * 50, -100) + " life 8", 2,
                              0xFFFFFF00));
      expected.push_back(Se(frame, 30));
    }
    for (int32_t k = 0; k < 2; ++k)
      expected.push_back(Made(32, id++, "Thunder front " + Place(o == 1 ? 480 : 160, -40) + " life 10", 2, 0xFFFFFF00));
    expected.push_back(Made(32, id++, "Flash front (0,0) frames 32", 0, 0xFFFFFF80));
    Rows got;
    for (const std::string& row : trace.Of({"effect", "se"}))
      if (Trace::FrameOf(row) != 32 || row.find(" se ") == std::string::npos) got.push_back(row);
    ExpectRows(got, expected);
  }
}

// The spores: a pink tint of 64 frames, one Random (4) a frame before six spores of
// random place and size, drifting faster the larger toward the opposing
// half; sound 25 when that draw is 0.
TEST_F(EnemySkills, TheSporesDriftTowardTheOpposingHalf) {
  struct Case {
    int32_t actor;
    double draw;
    int32_t x, y, s;
    bool sound;
  };
  for (const Case& c : {Case{kEnemy, 1.0, 0, 0, 10, true}, Case{kMember, 1.5, 300, 250, 50, false},
                        Case{kEnemy, 1.999, 599, 499, 89, false}}) {
    SCOPED_TRACE(::testing::Message() << "by " << c.actor << " draw " << c.draw);
    Ready();
    ScriptRandom(std::vector<double>(40000, c.draw));
    const Trace trace = Play(158, c.actor);
    const double v = 0.02 * c.s * (c.actor == kEnemy ? 1 : -1);
    Rows spores;
    for (const std::string& row : trace.Of({"effect"}))
      if (row.find("StretchFadeMove") != std::string::npos) spores.push_back(row);
    ASSERT_EQ(spores.size(), 474u);
    EXPECT_EQ(spores.front(), Made(1, 2, "StretchFadeMove front " + Place(c.x, c.y) + " vel(" +
                                             Num(PackedVectorX(PackEffectVector(v, 0))) + ",0) img 64 life 64",
                                   0, 0x40FF00FF));
    EXPECT_EQ(trace.At(1, {"steer"}).front(), R(1, "steer#2 size " + N(c.s) + "x" + N(c.s)));
    EXPECT_EQ(Trace::FrameOf(spores.back()), 79);
    EXPECT_EQ(trace.At(1, {"draws"}), Rows{R(1, "draws 19")});
    const Rows sounds = trace.Of({"se"});
    const bool heard = std::find(sounds.begin(), sounds.end(), Se(1, 25)) != sounds.end();
    EXPECT_EQ(heard, c.sound);
    EXPECT_EQ(trace.At(1, {"effect"}).front(), Made(1, 1, "FieldColor back (0,0) fade 64 to 80FF80FF", 0, 0));
  }
}

}  // namespace
