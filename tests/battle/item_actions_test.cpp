// The battle items played through the factory and the runner, face to face,
// with the item in the member's hand: what each restores, deals or gives and
// when, the release and the end; the enemies' fixed-value ids; the item used
// up once, also when its action fails.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_character.h"
#include "battle/battle_scene.h"
#include "battle/battle_state.h"
#include "battle/combatant_kinds.h"
#include "database/action_data.h"
#include "database/item_data.h"
#include "platform/random.h"
#include "action_rows.h"

namespace {

using namespace action_rows;

class ItemActions : public ActionTraceTest {
 protected:
  // Puts the first battle item that plays `action` in the member's last
  // row (three of it) and selects it; its effect value, -1 when none.
  int32_t HoldItemFor(int32_t action) {
    CPlayerCharacter& member = BattleScene.PartyPool[0];
    row_ = member.Member->ListSize - 1;
    for (int32_t id = ItemId::FirstProduce; id < ItemId::FirstSeed; ++id) {
      if (!ItemId::IsUseItem(id)) continue;
      member.Member->SetItemEntryCount(row_, id, 3);
      if (member.SelectItemForUse(row_) && member.QueuedAction == action) {
        member.QueuedAction = -1;
        return UseItemTable[id - ItemId::FirstProduce].EffectValue;
      }
    }
    return -1;
  }
  int32_t HeldCount() { return BattleScene.PartyPool[0].Member->GetItemEntry(row_).Count; }

  int32_t row_ = 0;
};

// Each item's result on its frame with the value of the item in hand, its
// release and its end.
TEST_F(ItemActions, ResultsWithTheItemInHand) {
  struct Case {
    int32_t id, target;
  };
  for (const Case& c : {Case{128, kMember}, Case{129, kMember}, Case{130, kEnemy}, Case{131, kEnemy},
                        Case{132, kMember}, Case{136, kMember}, Case{137, kMember}, Case{140, kEnemy}}) {
    SCOPED_TRACE(::testing::Message() << "ActionId " << c.id);
    Fresh();
    member_->Target = c.target;
    const int32_t a = HoldItemFor(c.id);
    if (a < 0) GTEST_SKIP() << "no item of the table plays " << c.id;
    ScriptRandom(std::vector<double>(20000, 1.5));
    const Trace trace = Play(c.id, kMember);
    Rows want;
    switch (c.id) {
      case 128:
        want = {R(1, "RecoverLP(0," + N(a) + ")"),
                R(1, "RecoverHP(0,0," + N(CurrentLP(member_)) + "," + N(trace.serial) + ",0)"),
                R(1, "release"), R(40, "end")};
        break;
      case 129: {
        int32_t value = 0, pool = 0;
        BattleScene.PartyPool[0].GetSelectedItemParams(&value, &pool);
        want = {R(1, "RecoverSP(" + N(pool) + "," + N(value) + ",0)"), R(1, "release"), R(40, "end")};
        break;
      }
      case 130:
      case 131:
        want = {Hit(1, "4", 0, a, 0, "0x10A", 1, 0, 22), R(1, "release"), R(30, "end")};
        break;
      case 132:
        want = {R(20, "RecoverHP(0,0," + N(a) + "," + N(trace.serial) + ",0)"), R(20, "release"), R(60, "end")};
        break;
      case 136:
        want = {R(1, "InflictStatus(100,0,0,17," + N(a) + ",1)"), R(1, "release"), R(48, "end")};
        break;
      case 137:
        want = {R(1, "InflictStatus(100,0,0,19," + N(a) + ",1)"), R(1, "release"), R(48, "end")};
        break;
      case 140:
        want = {R(1, "ChangeStat(" + N(-a) + ",0,4,4)"), R(1, "ChangeStat(" + N(-a) + ",0,4,16)"), R(1, "release"),
                R(40, "end")};
        break;
    }
    ExpectRows(trace.Of({"hit", "RecoverLP", "RecoverHP", "RecoverSP", "InflictStatus", "ChangeStat", "release", "end"}),
               want);
    EXPECT_EQ(HeldCount(), 2) << "used up once";
  }
}

// The life recovery: a member of max LP 200 with 120 LP lost and an item of
// 50 gets its LP damage down to 70, then HP up to its new current LP.
TEST_F(ItemActions, TheLifeRecoveryFillsHPToTheNewLP) {
  Fresh();
  member_->Target = kMember;
  member_->Data->MaxLP = 200;
  member_->Data->Damage = 120;
  member_->HP = 10;
  ASSERT_GE(HoldItemFor(128), 0);
  int32_t value = 0;
  BattleScene.PartyPool[0].GetSelectedItemParams(&value, nullptr);
  ScriptRandom(std::vector<double>(20000, 1.5));
  Play(128, kMember);
  EXPECT_EQ(member_->Data->Damage, std::max(120 - value, 0));
  EXPECT_EQ(member_->HP, CurrentLP(member_));
}

// The enemies' ids play the same classes with fixed values.
TEST_F(ItemActions, EnemyIdsUseFixedValues) {
  struct Case {
    int32_t id;
    const char* result;
    int32_t frame, end;
  };
  const Case cases[] = {
      {189, "RecoverHP(4,4,5000,7,0)", 20, 60},       {190, "hit([0],4,300,0,0x10A,1,0,22)", 1, 30},
      {191, "InflictStatus(100,4,4,19,3,1)", 1, 48},  {192, "hit([0],4,500,0,0x10A,1,0,22)", 1, 30},
      {193, "InflictStatus(100,4,4,17,5,1)", 1, 48},  {205, "hit([0],4,1000,0,0x10A,1,0,22)", 1, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ActionId " << c.id);
    Fresh();
    const bool own = c.id == 189 || c.id == 191 || c.id == 193;
    enemy_->Target = own ? kEnemy : kMember;
    ScriptRandom(std::vector<double>(20000, 1.5));
    const Trace trace = Play(c.id, kEnemy);
    ExpectRows(trace.Of({"hit", "RecoverHP", "InflictStatus", "end"}), {R(c.frame, c.result), R(c.end, "end")});
  }
}

// The large bomb's blast grows 40 pixels a frame, opaque through frame 6,
// then fades from 239 and is gone after frame 17.
TEST_F(ItemActions, TheLargeBombsBlastGrowsAndFades) {
  Fresh();
  ScriptRandom(std::vector<double>(20000, 1.5));
  const Trace trace = Play(205, kEnemy);
  Rows want = {R(18, "kill#1")};
  for (int32_t frame = 1; frame <= 17; ++frame) {
    const int32_t b = frame - 1;
    want.push_back(R(frame, "steer#1 size " + N(b * 640 / 16) + "x" + N(b * 640 / 16)));
    if (frame >= 7) want.push_back(R(frame, "colour#1 " + Hex(WhiteAlpha((16 - b) * 6120 / 256))));
  }
  ExpectRows(trace.Of({"steer", "colour", "kill"}), want);
}

// The needle opens to 128, fades out over frames 16-31 and goes on 32, flipped
// toward the party's half.
TEST_F(ItemActions, TheNeedleOpensFadesAndGoes) {
  Fresh();
  enemy_->Target = kEnemy;
  ScriptRandom(std::vector<double>(20000, 1.5));
  const Trace trace = Play(193, kEnemy);
  EXPECT_EQ(trace.At(1, {"effect"}).front(), Made(1, 1, "Stretch front @c4 img 47 flip 0 size 0x0", 0, 0xB0FFFFFF));
  Rows want = {R(32, "kill#1")};
  for (int32_t frame = 1; frame <= 8; ++frame)
    want.push_back(R(frame, "steer#1 size " + N(16 * frame) + "x" + N(16 * frame)));
  for (int32_t frame = 17; frame <= 31; ++frame)  // 176 on frame 16 is the colour it was made with
    want.push_back(R(frame, "colour#1 " + Hex(WhiteAlpha(352 - 11 * frame))));
  ExpectRows(trace.Of({"steer", "colour", "kill"}), want);
}

// The escape item ends on its first frame, makes the escape sure and starts
// the escape state.
TEST_F(ItemActions, TheEscapeEndsAtOnceAndEscapes) {
  Fresh();
  BattleScene.Flags = 0;
  member_->Target = kMember;
  ScriptRandom(std::vector<double>(20000, 1.5));
  const Trace trace = Play(139, kMember);
  EXPECT_EQ(trace.end, 1);
  EXPECT_NE(BattleScene.Flags & 0x4, 0);
  EXPECT_EQ(BattleScene.State, BattleStateId::Escape);
  EXPECT_EQ(trace.At(1, {"effect", "se"}), (Rows{Made(1, 1, "Flash front (0,0) frames 32"), Se(1, 46)}));
}

// An item is used up once also when its action fails for want of SP: the
// item ids have skill level 0, so an action made to fail still ends once.
TEST_F(ItemActions, AnItemIsUsedUpOnceWhenItsActionFails) {
  Fresh();
  member_->Target = kEnemy;
  ASSERT_GE(HoldItemFor(130), 0);
  CBattleAction action;
  action.Failed = true;
  action.Setup(130, kMember, 0);
  action.End();
  EXPECT_EQ(HeldCount(), 2);
}

// The small bomb: sixteen sparks on the target, each from its two draws;
// the healing rain's first leaf starts above the top edge or on the right.
TEST_F(ItemActions, SparksAndLeavesComeFromTheirDraws) {
  Fresh();
  ScriptRandom(std::vector<double>(20000, 1.5));  // (450 - 450) / 100 and (250 - 600) / 100
  const Trace bomb = Play(192, kEnemy);
  int32_t sparks = 0;
  for (const std::string& row : bomb.At(1, {"effect"}))
    sparks += row.find("FallParticle front @c0 vel(0,-3) img 10 life 32") != std::string::npos;
  EXPECT_EQ(sparks, 16);
  Fresh();
  enemy_->Target = kEnemy;
  ScriptRandom(std::vector<double>(20000, 1.5));  // p = 640: above the top edge at x 640
  const Trace rain = Play(189, kEnemy);
  ASSERT_FALSE(rain.At(1, {"effect"}).empty());
  EXPECT_NE(rain.At(1, {"effect"}).front().find("Particle front (640,-32)"), std::string::npos)
      << rain.At(1, {"effect"}).front();
}
}  // namespace
