// The support skills played through the factory and the runner, face to
// face: what each heals or gives and when, the release and the end, the
// provocation's rule, the radiance's rounds, and what the player sees of
// the orb, the pendulum, the heart and the sigil.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/battle_character.h"
#include "battle/battle_scene.h"
#include "battle/status_rules.h"
#include "database/status_data.h"
#include "platform/random.h"
#include "action_rows.h"

namespace {

using namespace action_rows;
using SupportSkills = ActionTraceTest;

bool Has(const Trace& t, const std::string& row) {
  return std::find(t.rows.begin(), t.rows.end(), row) != t.rows.end();
}

// What each skill heals or gives, on its frame, its release and its end.
TEST_F(SupportSkills, ResultsReleasesAndEnds) {
  struct Case {
    int32_t id, target;
    std::vector<std::string> results;  // without the frame, the serial put in for {s}
    int32_t frame, end;
  };
  const Case cases[] = {
      {92, kMember, {"RecoverHP(0,0,80000,{s},0)"}, 20, 50},
      {93, kMember, {"RecoverHP(0,0,50000,{s},0)"}, 96, 128},
      {103, kEnemy, {"InflictStatus(100,0,4,1,-1,1)"}, 70, 110},
      {104, kEnemy, {"InflictStatus(100,0,4,2,-1,1)"}, 60, 80},
      {105, kEnemy, {"InflictStatus(100,0,4,3,-1,1)"}, 32, 55},
      {106, kEnemy, {"InflictStatus(100,0,4,4,-1,1)"}, 36, 62},
      {107, kEnemy, {"InflictStatus(100,0,4,5,-1,1)"}, 4, 35},
      {111, kMember, {"RecoverHP(0,0,100000,{s},0)", "CureStatuses(0)"}, 40, 50},
      {114, kMember, {"InflictStatus(100,0,0,15,-1,1)"}, 10, 30},
      {116, kMember, {"InflictStatus(100,0,0,8,-1,1)"}, 30, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ActionId " << c.id);
    Fresh();
    member_->Target = c.target;
    ScriptRandom(std::vector<double>(20000, 1.5));
    const Trace trace = Play(c.id, kMember);
    Rows want = {R(c.frame, "release"), R(c.end, "end")};
    for (std::string r : c.results) {
      const size_t at = r.find("{s}");
      if (at != std::string::npos) r.replace(at, 3, N(trace.serial));
      want.push_back(R(c.frame, r));
    }
    ExpectRows(trace.Of({"RecoverHP", "InflictStatus", "CureStatuses", "release", "end"}), want);
  }
}

// First aid on an ally whose LP damage reached its max heals the rule's
// minimum: (int)(1 x 0.8) asked for.
TEST_F(SupportSkills, FirstAidOnAnAllyWithNoLPLeft) {
  Fresh();
  member_->Target = kMember;
  member_->Data->Damage = member_->Data->MaxLP;
  ScriptRandom(std::vector<double>(20000, 1.5));
  const Trace trace = Play(92, kMember);
  EXPECT_EQ(trace.Of({"RecoverHP"}), Rows{R(20, "RecoverHP(0,0,0," + N(trace.serial) + ",0)")});
}

// The radiance of life, on a fallen ally: round 0 restores its LP, round 1
// heals it by its max LP with revival, round 2 cures it; a flash closes
// each round. Every entry is cured even after one with nothing to cure.
TEST_F(SupportSkills, TheRadianceRestoresRevivesAndCuresEveryEntry) {
  Fresh();
  Stand(1, 5, 1);
  Plain(At(1));
  member_->Target = 1;
  At(1)->HP = 0;
  At(1)->Data->Damage = 50;
  At(1)->AddStatus(StatusId::Poison, 3);
  ScriptRandom(std::vector<double>(20000, 1.5));
  const Trace trace = Play(112, kMember);
  Rows results = trace.Of({"RecoverLP", "RecoverHP", "CureStatuses", "release", "end"});
  for (const std::string& row : {R(160, "RecoverLP(1," + N(At(1)->Data->MaxLP) + ")"),
                                 R(176, "RecoverHP(0,1," + N(At(1)->Data->MaxLP) + "," + N(trace.serial) + ",1)"),
                                 R(192, "CureStatuses(1)"), R(192, "release"), R(224, "end")})
    EXPECT_TRUE(std::find(results.begin(), results.end(), row) != results.end()) << row;
  EXPECT_GT(At(1)->HP, 0) << "revived";
  EXPECT_EQ(At(1)->Data->Damage, 0);
  int32_t flashes = 0;
  for (const std::string& row : trace.Of({"effect"})) flashes += row.find("Flash front (0,0) frames 16") != std::string::npos;
  EXPECT_EQ(flashes, 3);
  EXPECT_EQ(trace.At(160, {"kill"}).size(), 4u);
}

// With a list of two (ability 402 widens the block to the whole side), the
// first with nothing to cure: both are cured and the flash follows.
TEST_F(SupportSkills, TheRadianceCuresAMixedList) {
  Fresh();
  Stand(1, 5, 1);
  Plain(At(1));
  member_->Target = kMember;
  GiveCharacterAbility(kMember, 402);
  At(1)->AddStatus(StatusId::Poison, 3);
  ScriptRandom(std::vector<double>(20000, 1.5));
  const Trace trace = Play(112, kMember);
  const Rows cured = trace.Of({"CureStatuses"});
  ASSERT_EQ(cured.size(), 2u) << "both entries";
  EXPECT_EQ(cured[0], R(192, "CureStatuses(0)")) << "the clean one first";
  EXPECT_FALSE(StatusLasts(At(1), StatusId::Poison));
  int32_t flash = 0;
  for (const std::string& row : trace.At(192, {"effect"})) flash += row.find("Flash front") != std::string::npos;
  EXPECT_EQ(flash, 1);
}

// Provoke: only an opponent that can act and whose queued action aims at
// the caster's side takes "!!!", for turns naming the caster.
TEST_F(SupportSkills, ProvokeTakesOnlyThoseAimingAtTheCastersSide) {
  struct Case {
    const char* what;
    int32_t queued;  // the enemy's queued action
    bool provoked;
  };
  const Case cases[] = {{"an attack on the party", 0, true},
                        {"a heal for its own side", 92, false},
                        {"nothing queued", -1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    enemy_->QueuedAction = c.queued;
    ScriptRandom(std::vector<double>(20000, 1.5));
    const Trace trace = Play(115, kMember);
    EXPECT_EQ(Has(trace, R(60, "InflictStatus(100,0,4,21,1,1)")), c.provoked);
    EXPECT_EQ(trace.released, 60);
  }
  // The taunts: a random pose of 36, 40, 44, 48, 52 on frames 1 and 41, and
  // the rest pose on 20 and 60, with their sounds.
  Fresh();
  ScriptRandom(std::vector<double>(20000, 1.999));  // Random (5) gives 4
  const Trace trace = Play(115, kMember);
  ExpectRows(trace.Of({"pose 0", "se"}), {Se(1, 32), Pose(1, 0, 52, 32), Se(20, 33), Pose(20, 0, 0, 32), Se(41, 32),
                                           Pose(41, 0, 52, 32), Se(60, 33), Pose(60, 0, 0, 32)});
}

// The pendulum ticks on frames 6, 38 and 70, swings 40 degrees either way
// and is transparent again on frame 101; it goes on 102.
TEST_F(SupportSkills, ThePendulumSwingsAndFades) {
  Fresh();
  ScriptRandom(std::vector<double>(20000, 1.5));
  const Trace trace = Play(103, kMember);
  std::vector<int32_t> ticks;
  for (const std::string& row : trace.Of({"se"}))
    if (row.substr(row.find(' ') + 1) == "se 24") ticks.push_back(Trace::FrameOf(row));
  EXPECT_EQ(ticks, (std::vector<int32_t>{6, 38, 70}));
  EXPECT_TRUE(Has(trace, R(101, "colour#1 00FFFFFF")));
  EXPECT_EQ(trace.At(102, {"kill"}), Rows{R(102, "kill#1")});
  const int32_t swing = static_cast<int32_t>(std::sin(37 * 3.141592 * 0.03125) * 40);
  EXPECT_TRUE(Has(trace, R(42, "steer#1 I(" + N(swing) + ",0)")));
}

// The heart: its width follows cos (0.6 x frame), so it mirrors twice in
// about 10.5 frames, and it fades in by 6 a frame.
TEST_F(SupportSkills, TheHeartBeatsLikeATurningCoin) {
  Fresh();
  ScriptRandom(std::vector<double>(20000, 1.5));
  const Trace trace = Play(104, kMember);
  for (const int32_t frame : {1, 5, 10}) {
    const int32_t w = static_cast<int32_t>(std::cos(frame * 0.6) * 128);
    EXPECT_TRUE(Has(trace, R(frame, "steer#1 size " + N(w) + "x128"))) << frame;
    EXPECT_TRUE(Has(trace, R(frame, "colour#1 " + Hex(WhiteAlpha(6 * frame))))) << frame;
  }
  EXPECT_TRUE(Has(trace, R(80, "kill#1")));
}

// Guard and charge give the caster its own status with an orange flash.
TEST_F(SupportSkills, GuardAndChargeMarkTheCaster) {
  for (const int32_t id : {114, 116}) {
    SCOPED_TRACE(::testing::Message() << "ActionId " << id);
    Fresh();
    ScriptRandom(std::vector<double>(20000, 1.5));
    const Trace trace = Play(id, kMember);
    const int32_t glint = id == 114 ? 10 : 30;
    EXPECT_TRUE(Has(trace, Made(10, 1, "FlashCharacter front (0,0) of 0 frames 0", 5, 0xFFFF8000)));
    EXPECT_TRUE(Has(trace, Made(glint, 2, "Standard front @c0 img 18 flip 0", 2, 0xFFFF8000)));
    EXPECT_TRUE(Has(trace, Pose(10, 0, id == 114 ? 52 : 24, 20)));
  }
}

// The temptation's caster poses every 20 frames; the shock flinches its
// targets on frame 24 before the roll; the seal's sigil starts with a chime.
TEST_F(SupportSkills, PosesFlinchesAndChimes) {
  Fresh();
  ScriptRandom(std::vector<double>(20000, 1.5));
  const Trace tempt = Play(104, kMember);
  EXPECT_EQ(tempt.Of({"pose 0"}), (Rows{Pose(1, 0, 4, 1), Pose(20, 0, 52, 12)}))
      << "the base's start, then the same pose again changes nothing shown";
  Fresh();
  ScriptRandom(std::vector<double>(20000, 1.5));
  const std::vector<int32_t> flinches = FlinchFrames(105, kMember, enemy_);
  ASSERT_FALSE(flinches.empty());
  EXPECT_EQ(flinches.front(), 24);
  Fresh();
  ScriptRandom(std::vector<double>(20000, 1.5));
  const Trace seal = Play(106, kMember);
  EXPECT_EQ(seal.At(1, {"se"}), Rows{Se(1, 5)});
}
}  // namespace
