// The special skills played through the factory and the runner, face to
// face: the mark and its fade, the revenge strike's damage, the roots that
// drain and heal, the ink blobs that land or fly on, the barrier's sparkles
// and its 100 turns, and the item steal's rounds.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "battle/battle_character.h"
#include "battle/battle_effect.h"
#include "battle/battle_grid.h"
#include "battle/battle_scene.h"
#include "battle/combatant_kinds.h"
#include "database/character_data.h"
#include "database/item_data.h"
#include "database/status_data.h"
#include "platform/random.h"
#include "action_rows.h"

namespace {

using namespace action_rows;
using SpecialSkills = ActionTraceTest;

constexpr int32_t kAvoidanceKind = 0x1A;  // the ability that lowers the chance of bad statuses, in percent

// The frame an ink blob thrown at `to` on frame 1 arrives.
int32_t InkArrival(int32_t to, int32_t from) {
  int32_t dx = 0, dy = 0;
  return static_cast<int32_t>(ComputeStepToward(to, from, 20, &dx, &dy)) + 1;
}

TEST_F(SpecialSkills, ResultsReleasesAndEnds) {
  const int32_t ink = InkArrival(kMember, kEnemy);
  struct Case {
    int32_t id, actor, target;
    Rows results;
  };
  const Case cases[] = {
      {184, kEnemy, kMember, {R(36, "InflictStatus(1000,4,0,25,-1,1)"), R(36, "release"), R(52, "end")}},
      {49, kEnemy, kMember, {Hit(34, "0", 4, 0, 0, "0x18A", 1, 0, 36), R(34, "release"), R(60, "end")}},
      {186, kEnemy, kMember, {Hit(40, "0", 4, 30, 0, "0xB0", 16, 0x10, 25), Hit(70, "0", 4, 30, 0, "0xB0", 16, 0x10, 25),
                             Hit(100, "0", 4, 30, 0, "0xB0", 16, 0x10, 25), R(101, "release"), R(124, "end")}},
      {187, kEnemy, kMember, {R(ink, "InflictStatus(100,4,0,18,-1,1)"), R(ink, "release"), R(ink + 30, "end")}},
      {188, kMember, kMember, {R(101, "InflictStatus(100,0,0,16,100,1)"), R(101, "release"), R(120, "end")}},
      {188, kEnemy, kEnemy, {R(101, "InflictStatus(100,4,4,16,100,1)"), R(101, "release"), R(120, "end")}},
      {199, kEnemy, kMember, {R(17, "release"), R(17, "end")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ActionId " << c.id << " by " << c.actor);
    Fresh();
    At(c.actor)->Target = c.target;
    for (int32_t row = 0; row < CPlayerData::kItemRows; ++row)
      BattleScene.PartyPool[0].Member->SetItemEntryCount(row, ItemId::None, 0);
    ScriptRandom(std::vector<double>(40000, 1.5));
    ExpectRows(Play(c.id, c.actor).Of({"hit", "InflictStatus", "release", "end"}), c.results);
  }
}

// The mark closes in from 1504 to 64 pixels over the target while it fades
// in, holds, fades out from frame 37 and is gone on frame 52.
TEST_F(SpecialSkills, TheMarkClosesInAndFades) {
  Fresh();
  ScriptRandom(std::vector<double>(40000, 1.5));
  const Trace trace = Play(184, kEnemy);
  Rows expected = {Pose(1, kEnemy, 52, 36), Se(1, 5),
                   Made(1, 1, "Stretch front @c0 img 76 flip 0 size 160x160", 0, 0x00FFFFFF), R(52, "kill#1")};
  for (int32_t f = 1; f <= 16; ++f) {
    expected.push_back(R(f, "steer#1 size " + N(1600 - 96 * f) + "x" + N(1600 - 96 * f)));
    expected.push_back(R(f, "colour#1 " + Hex(WhiteAlpha(f * 255 / 16))));
  }
  for (int32_t f = 37; f <= 51; ++f) expected.push_back(R(f, "colour#1 " + Hex(WhiteAlpha((52 - f) * 255 / 16))));
  ExpectRows(trace.Of({"pose 4", "se", "effect", "steer", "colour", "kill"}), expected);
}

// The revenge strike deals the HP its user has lost of its current LP, as
// fixed damage, with 32 dark sparks from two draws each.
TEST_F(SpecialSkills, TheRevengeStrikeDealsTheHPLost) {
  struct Case {
    int32_t max_lp, lp_damage, hp, power;
  };
  for (const Case& c : {Case{100000, 0, 100000, 0}, Case{500, 0, 1, 499}, Case{600, 100, 200, 300}}) {
    SCOPED_TRACE(::testing::Message() << "HP " << c.hp << " of " << c.max_lp << " - " << c.lp_damage);
    Fresh();
    enemy_->Data->MaxLP = c.max_lp;
    enemy_->Data->Damage = c.lp_damage;
    enemy_->HP = c.hp;
    ScriptRandom(std::vector<double>(40000, 1.5));
    EXPECT_EQ(Play(49, kEnemy).Of({"hit"}), Rows{Hit(34, "0", 4, c.power, 0, "0x18A", 1, 0, 36)});
  }
  struct Sparks {
    double draw;
    int32_t vx, vy;
  };
  // 1.9445 draws 850 of 900 and 472 of 500: a speed of 400 hundredths.
  for (const Sparks& s : {Sparks{1.5, 0, -3}, Sparks{1.0, -4, -6}, Sparks{1.999, 4, -1}, Sparks{1.9445, 4, -1}}) {
    SCOPED_TRACE(::testing::Message() << "draw " << s.draw);
    Fresh();
    ScriptRandom(std::vector<double>(40000, s.draw));
    const Trace trace = Play(49, kEnemy);
    ExpectRows(trace.At(1, {"effect", "se", "pose 4"}),
               {Se(1, 23), Made(1, 1, "FlashCharacter front (0,0) of 4 frames 0", 0, 0xFF000000), Pose(1, 4, 36, 32)});
    const Rows at34 = MadeOn(trace, 34);
    EXPECT_EQ(CountOf(at34, Unnumbered(34, "FallParticle front @c0 " + Vel(s.vx, s.vy) + " img 10 life 32", 6)), 32u);
    EXPECT_EQ(CountOf(at34, Unnumbered(34, "FlashCharacter front (0,0) of 0 frames 0", 0, 0xFF000000)), 1u);
    EXPECT_EQ(at34.size(), 33u);
    ExpectRows(trace.Of({"pose 4"}), {Pose(1, 4, 36, 32), Pose(31, 4, 36, 8), Pose(34, 4, 44, 12), Pose(37, 4, 40, 8)});
  }
}

// Roots rise under each listed character four frames apart, open, bite on
// frames 40, 70 and 100 and sink; the user heals what the bites dealt.
TEST_F(SpecialSkills, TheRootsDrainThreeTimes) {
  Fresh();
  CBattleCharacter* second = Plain(Stand(5, 1, 0));
  CBattleCharacter* third = Plain(Stand(6, 0, 2));
  member_->Data->Attack = 1000;  // so that the bites deal something
  ScriptRandom(std::vector<double>(40000, 1.5));
  const Trace trace = Play(186, kMember);
  EXPECT_EQ(trace.end, 132);
  Rows expected;
  const int32_t who[] = {kEnemy, 5, 6};
  for (int32_t i = 0; i < 3; ++i) {
    const std::string k = "#" + N(i + 1);
    const int32_t s = 1 + 4 * i;
    // The trace names a ground point that is also the centre by the centre.
    CBattleCharacter* c = At(who[i]);
    const std::string mark = GetScreenGroundY(c) == GetScreenCenterY(c) ? "@c" : "@g";
    expected.push_back(Made(s, i + 1, "Animation front " + mark + N(who[i]) + " img 33 flip 0", 0));
    expected.push_back(R(s + 4, "steer" + k + " cell 1"));
    expected.push_back(R(s + 8, "steer" + k + " cell 4"));
    for (int32_t f : {40, 70, 100}) expected.push_back(R(f, "steer" + k + " cell 5"));
    for (int32_t f : {50, 80, 110}) expected.push_back(R(f, "steer" + k + " cell 4"));
    expected.push_back(R(s + 111, "steer" + k + " cell 1"));
    expected.push_back(R(s + 115, "steer" + k + " cell 0"));
    expected.push_back(R(s + 119, "kill" + k));
    expected.push_back(Se(s, 12));
  }
  Rows got = trace.Of({"steer", "kill"});
  for (const std::string& row : trace.Of({"effect"}))
    if (row.find("Animation") != std::string::npos) got.push_back(row);
  for (const std::string& row : trace.Of({"se"}))
    if (row.substr(row.find(' ')) == " se 12") got.push_back(row);
  ExpectRows(got, expected);
  EXPECT_EQ(trace.At(1, {"pose 0"}), Rows{Pose(1, kMember, 24, 100)});
  // Every bite heals the user by what it dealt.
  int32_t healed = 0;
  const Rows heals = trace.Of({"RecoverHP"});
  ASSERT_EQ(heals.size(), 3u);
  for (const std::string& row : heals) {
    std::smatch m;
    ASSERT_TRUE(std::regex_search(row, m, std::regex("RecoverHP\\(0,0,([0-9]+)," + N(trace.serial) + ",0\\)")));
    healed += std::stoi(m[1]);
    EXPECT_EQ(CountOf(MadeOn(trace, Trace::FrameOf(row)),
                      Unnumbered(Trace::FrameOf(row), "FlashCharacter front (0,0) of 0 frames 0", 5, 0xFF00FF00)),
              1u);
  }
  EXPECT_EQ(healed, 3 * 100000 - enemy_->HP - second->HP - third->HP);
  EXPECT_GT(healed, 0);
}

// Bites that all miss heal nothing and flash nothing.
TEST_F(SpecialSkills, RootsThatAllMissHealNothing) {
  Fresh();
  ScriptRandom(std::vector<double>(40000, 1.0));
  const Trace trace = Play(186, kMember);
  ASSERT_EQ(trace.Of({"hit"}).size(), 3u);
  EXPECT_EQ(enemy_->HP, 100000) << "missed";
  EXPECT_TRUE(trace.Of({"RecoverHP"}).empty());
  for (const std::string& row : trace.Of({"effect"})) EXPECT_EQ(row.find("FlashCharacter"), std::string::npos) << row;
}

// A blob that lands is stopped and splashes; one that is guarded against
// makes its target hop aside, flies on, and the last target's failure
// leaves the action holding its participants to its end.
TEST_F(SpecialSkills, InkLandsOrFliesOn) {
  for (bool guarded : {false, true}) {
    SCOPED_TRACE(guarded ? "guarded" : "lands");
    Fresh();
    if (guarded) GiveKind(kMember, kAvoidanceKind, 100);
    ScriptRandom(std::vector<double>(40000, 1.999));
    const Trace trace = Play(187, kEnemy);
    const int32_t t = InkArrival(kMember, kEnemy);
    int32_t dx = 0, dy = 0;
    ComputeStepToward(kMember, kEnemy, 20, &dx, &dy);
    ExpectRows(trace.At(1, {"effect", "se", "pose 4"}),
               {Se(1, 25), Made(1, 1, "TailMove front @c4 " + Vel(dx, dy) + " img 46 flip 0", 0), Pose(1, 4, 55, 10)});
    EXPECT_EQ(trace.end, t + 30);
    if (!guarded) {
      EXPECT_EQ(trace.At(t, {"kill"}), Rows{R(t, "kill#1")});
      const Rows drops = MadeOn(trace, t);
      EXPECT_EQ(CountOf(drops, Unnumbered(t, "FallParticle front @c0 " + Vel(5, 3) + " img 21 life 16", 0, 0x80000000)), 16u);
      EXPECT_EQ(drops.size(), 16u);
      EXPECT_EQ(trace.released, t);
      EXPECT_EQ(trace.At(t, {"se"}), Rows{Se(t, 25)}) << "the flinch's own";
      EXPECT_EQ(trace.At(t, {"flinch 0"}), Rows{R(t, "flinch 0")});
    } else {
      EXPECT_TRUE(trace.Of({"kill"}).empty()) << "the blob flies on";
      EXPECT_TRUE(MadeOn(trace, t).empty());
      EXPECT_EQ(trace.At(t, {"se"}), Rows{Se(t, 18)});
      EXPECT_EQ(trace.released, 0) << "held to its end";
      EXPECT_TRUE(trace.At(t, {"flinch 0"}).empty());
    }
  }
}

// The splash's draws: across first, then down.
TEST_F(SpecialSkills, InkDropsDrawAcrossThenDown) {
  Fresh();
  std::vector<double> stream;
  for (int32_t i = 0; i < 20000; ++i) {
    stream.push_back(1.0);
    stream.push_back(1.999);
  }
  ScriptRandom(stream);
  const Trace trace = Play(187, kEnemy);
  const int32_t t = InkArrival(kMember, kEnemy);
  const Rows drops = MadeOn(trace, t);
  ASSERT_EQ(drops.size(), 16u);
  // The status roll takes one draw first, so the drops begin on the second number.
  EXPECT_EQ(CountOf(drops, Unnumbered(t, "FallParticle front @c0 " + Vel(5, -3) + " img 21 life 16", 0, 0x80000000)), 16u);
}

// A drop's fall speed is a whole number of pixels: 449 of 700 gives 0 and
// 450 gives 1.
TEST_F(SpecialSkills, InkDropsFallInWholePixels) {
  Fresh();
  ScriptRandom(std::vector<double>(40000, 1.5));
  const Trace probe = Play(187, kEnemy);
  const int32_t t = InkArrival(kMember, kEnemy);
  size_t before = 1;  // the status roll
  for (const std::string& row : probe.Of({"draws"}))
    if (Trace::FrameOf(row) < t) before += static_cast<size_t>(std::stoi(row.substr(row.rfind(' ') + 1)));
  struct Case {
    double draw;
    int32_t vy;
  };
  for (const Case& c : {Case{1.6425, 0}, Case{1.643, 1}}) {
    SCOPED_TRACE(::testing::Message() << "draw " << c.draw);
    Fresh();
    std::vector<double> stream(before, 1.5);
    for (int32_t i = 0; i < 16; ++i) {
      stream.push_back(1.5);  // vx 0
      stream.push_back(c.draw);
    }
    stream.resize(40000, 1.5);
    ScriptRandom(stream);
    const Trace trace = Play(187, kEnemy);
    EXPECT_EQ(CountOf(MadeOn(trace, t), Unnumbered(t, "FallParticle front @c0 " + Vel(0, c.vy) + " img 21 life 16", 0, 0x80000000)),
              16u);
  }
}

// A target that comes close while the blob flies is inked on the frame the
// blob reaches it, worked out again each frame.
TEST_F(SpecialSkills, InkFollowsATargetThatComesClose) {
  Fresh();
  ScriptRandom(std::vector<double>(40000, 1.5));
  CreateBattleAction(187, kEnemy);
  CBattleAction* action = BattleScene.ActiveActionList.front();
  BattleScene.ActiveActionList.clear();
  const double far_x = member_->X;
  int32_t r = 0, inked = 0;
  for (int32_t runs = 0; r <= 0 && runs < 200; ++runs) {
    if (action->Frame + 1 == 3) member_->X = enemy_->X + 64;
    r = action->Update();
    if (inked == 0 && StatusLasts(member_, StatusId::Ink)) inked = action->Frame;
    UpdateEffectList(&BattleScene.FrontEffectList);
    UpdateEffectList(&BattleScene.BackEffectList);
  }
  EXPECT_EQ(inked, std::max(3, InkArrival(kMember, kEnemy)));
  member_->X = far_x;
  action->End();
  delete action;
}

// No listed target: the ink is done on its first frame.
TEST_F(SpecialSkills, InkWithNobodyListedEndsAtOnce) {
  Fresh();
  member_->Present = false;
  ScriptRandom(std::vector<double>(40000, 1.5));
  const Trace trace = Play(187, kEnemy);
  EXPECT_EQ(trace.end, 1);
  member_->Present = true;
}

// Sparkles over the target every frame 1-100, down drawn before across and
// mirrored for an enemy; then a flash and 100 turns of BARRIER!.
TEST_F(SpecialSkills, TheBarrierSparklesThenGuards) {
  for (int32_t a : {kMember, kEnemy}) {
    SCOPED_TRACE(::testing::Message() << "by " << a);
    Fresh();
    At(a)->Target = a;
    std::vector<double> stream;
    for (int32_t i = 0; i < 20000; ++i) {
      stream.push_back(1.0);    // dy -50
      stream.push_back(1.999);  // dx +49
    }
    ScriptRandom(stream);
    const Trace trace = Play(188, a);
    CBattleCharacter* c = At(a);
    const std::string sparkle = Unnumbered(0, "Standard front (" + N(GetScreenCenterX(c) + 49) + "," +
                                                  N(GetScreenCenterY(c) - 50) + ") img 40 flip " +
                                                  N(a == kEnemy ? 2 : 0), 0)
                                    .substr(2);
    for (int32_t f = 1; f <= 100; ++f) {
      ASSERT_EQ(MadeOn(trace, f), Rows{R(f, sparkle)}) << "frame " << f;
      ASSERT_EQ(trace.At(f, {"se"}), Rows{Se(f, 17)}) << "frame " << f;
    }
    EXPECT_EQ(MadeOn(trace, 101), Rows{Unnumbered(101, "Flash front (0,0) frames 8", 0)});
    EXPECT_EQ(trace.At(101, {("pose " + N(a)).c_str()}), Rows{Pose(101, a, 52, 16)});
    EXPECT_EQ(GetStatusTurns(c, StatusId::Barrier), 100);
  }
}

class ItemSteal : public SpecialSkills {
 protected:
  void SetUp() override {
    SpecialSkills::SetUp();
    const uint32_t battle = ItemFlags::UseItem | ItemFlags::BattleUsable;
    for (int32_t item = ItemId::FirstProduce; item < ItemId::FirstSeed && items_.size() < 3; ++item) {
      const uint32_t flags = ItemTable[item]->Flags;
      if ((flags & battle) == battle && (flags & ItemFlags::Charges)) items_.push_back(item);
    }
    ASSERT_EQ(items_.size(), 3u);
    // The last is made without charges: it is shown but stays.
    plain_flags_ = ItemTable[items_[2]]->Flags;
    ItemTable[items_[2]]->Flags &= ~ItemFlags::Charges;
    data_ = BattleScene.PartyPool[0].Member;
    for (int32_t row = 0; row < CPlayerData::kItemRows; ++row) data_->SetItemEntryCount(row, ItemId::None, 0);
    for (int32_t i = 0; i < 3; ++i) data_->SetItemEntryCount(i, items_[i], 2);
  }
  void TearDown() override {
    if (items_.size() == 3) ItemTable[items_[2]]->Flags = plain_flags_;
    SpecialSkills::TearDown();
  }
  std::vector<int32_t> items_;
  uint32_t plain_flags_ = 0;
  CPlayerData* data_ = nullptr;
};

// Items 0, 1 and 2 fly to the thief's home point on frames 1, 17 and 33;
// the round of frame 49 finds none, and on frame 65 the consumable ones are
// gone, the other stays.
TEST_F(ItemSteal, ItemsFlyOneARoundThenTheConsumableOnesGo) {
  Fresh();
  ScriptRandom(std::vector<double>(40000, 1.5));
  const Trace trace = Play(199, kEnemy);
  const std::string home = "to(" + N(64 * 2 + 64) + "," + N(64 * 1 + 64) + ")";
  Rows expected = {R(65, "release"), R(65, "end")};
  for (int32_t k = 0; k < 3; ++k) {
    const int32_t f = 1 + 16 * k;
    expected.push_back(Made(f, k + 1, "Item front @c0 " + home + " item " + N(items_[k]), 0));
    expected.push_back(Se(f, 25));
  }
  ExpectRows(trace.Of({"effect", "se", "release", "end"}), expected);
  EXPECT_EQ(data_->GetItemEntry(0).Item, ItemId::None);
  EXPECT_EQ(data_->GetItemEntry(1).Item, ItemId::None);
  EXPECT_EQ(data_->GetItemEntry(2).Item, items_[2]) << "not consumable";
}

// The items stay until the last frame; the member flinches and the thief
// reaches out as each item goes.
TEST_F(ItemSteal, NothingIsTakenBeforeTheEnd) {
  Fresh();
  ScriptRandom(std::vector<double>(40000, 1.5));
  CreateBattleAction(199, kEnemy);
  CBattleAction* action = BattleScene.ActiveActionList.front();
  BattleScene.ActiveActionList.clear();
  int32_t r = 0;
  while (r <= 0 && action->Frame < 64) {
    member_->FlinchFrames = 0;
    enemy_->PoseCode = 0;
    r = action->Update();
    const int32_t f = action->Frame;
    EXPECT_EQ(data_->GetItemEntry(0).Item, items_[0]) << "frame " << f;
    const bool shown = f == 1 || f == 17 || f == 33;
    EXPECT_EQ(member_->FlinchFrames > 0, shown) << "frame " << f;
    EXPECT_EQ(enemy_->PoseCode, shown ? 52 : 0) << "frame " << f;
  }
  EXPECT_TRUE(action->Busy) << "held until its end";
  action->End();
  delete action;
}

}  // namespace
