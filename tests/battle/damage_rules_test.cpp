// One attack from attacker to target: damage, critical hits, elements,
// reflection, barriers, caps, absorption, hit rolls and the draws they take.

#include <gtest/gtest.h>

#include "battle/battle_action.h"
#include "battle/battle_effect.h"
#include "battle/effect_classes.h"
#include "battle/damage_rules.h"
#include "battle/status_rules.h"
#include "database/status_data.h"
#include "rules_fixture.h"
#include "support/sound_effect_log.h"

namespace {

// Attack value, no defence, no variance: d = A x P / 100 x p / 100.
constexpr int32_t kPlain = 0x108;
// Attack against defence, can be critical, no variance.
constexpr int32_t kCritable = 0x120;
// A blow in contact, against defence, no variance.
constexpr int32_t kContact = 0x180;

// Scripted draws are used up in a fixed order: the hit roll of an evadable attack, the critical
// roll, the variance if the type has one, the wake rolls for SLEEP and CHARM, then what follows a
// hit. Scripts and draw counts below depend on it. Tests with many cases call SetUp() again so
// that statuses, abilities and HP from one case do not leak into the next.
class AttackRules : public RulesTest {
 protected:
  // The one standard flash a reflection or a barrier shows on `target`.
  static void ExpectFlashOn(CBattleCharacter* target, uint32_t colour) {
    CBattleEffect* e = BattleScene.FrontEffectList.next;
    ASSERT_NE(e, nullptr);
    // Exactly one effect may be in the list, so a test that shows several flashes has to clear it
    // between them.
    EXPECT_EQ(e->next, nullptr);
    EXPECT_NE(dynamic_cast<CStandardEffect*>(e), nullptr);
    // The cast above also accepts classes derived from CStandardEffect, so the large kind is ruled
    // out separately.
    EXPECT_EQ(dynamic_cast<CLargeEffect*>(e), nullptr);
    EXPECT_EQ(e->blend, 2);
    EXPECT_EQ(e->colour, colour);
    EXPECT_EQ(e->x, GetScreenCenterX(target));
    EXPECT_EQ(e->y, GetScreenCenterY(target) + 32);
  }
  void TearDown() override {
    // The effects hang on the global BattleScene and not on the fixture, so they are removed here
    // before the base class takes its own state down.
    ClearEffectList(&BattleScene.FrontEffectList);
    RulesTest::TearDown();
  }
};

// The softened range joins its neighbours without a step. With a base of 100, an attack of 50
// gives 100 + 0 = 100, and one of 150 gives 100 + (150 - 50) / 2 = 150, the same as the unsoftened
// value.
TEST_F(AttackRules, WeakPartyMembersHitAsIfTheyHadTheBase) {
  struct Case {
    int32_t attacker, attack, base, damage;
  };
  const Case cases[] = {
      {kMember, 10, 100, 100},   // below half the base: the base
      {kMember, 120, 100, 135},  // 100 + (120 - 50) / 2
      {kMember, 160, 100, 160},  // from 3/2 of the base up: as it is
      {kMember, 40, 100, 100},
      {kMember, 49, 100, 100},
      {kMember, 50, 100, 100},   // 100 + 0 / 2
      {kEnemy, 10, 100, 10},     // enemies are never softened
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.attacker << " with " << c.attack);
    SetUp();
    // The target is on the other side from the attacker, so the enemy case runs the same call with
    // the roles swapped.
    CBattleCharacter* target = c.attacker == kMember ? enemy_ : member_;
    At(c.attacker)->Data->Attack = c.attack;
    const int64_t before = RandomDraws();
    // The arguments after the target are power in percent, the base, the type bits, the element
    // mask, the attack flags, the sound (-1 for silence), the share of the damage in percent and
    // the action that keeps the totals. A null action means a blow counted alone.
    EXPECT_EQ(ApplyAttack(c.attacker, target->Value, 100, c.base, kPlain, 1, 0, -1, 100, nullptr),
              c.damage);
    EXPECT_EQ(RandomDraws() - before, 3) << "critical roll and two wake rolls";
  }
}

// Field 5 gives attack-value blows half again and halves magic-attack ones, and field 6 does the
// reverse. Field 1 acts on elements, so this blow without an element passes through it unchanged.
TEST_F(AttackRules, PowerFieldsRaiseOneKindAndHalveTheOther) {
  constexpr int32_t kMagicValue = kPlain | 1;  // magic attack value
  struct Case {
    int32_t field, type, damage;
  };
  const Case cases[] = {
      {5, kPlain, 150}, {5, kMagicValue, 50}, {6, kPlain, 50}, {6, kMagicValue, 150},
      {1, kPlain, 100}, {0, kMagicValue, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "field " << c.field << " type " << c.type);
    SetUp();
    BattleScene.FieldMagic = c.field;
    // Bit 1 of the type makes the blow read MagicAttack instead of Attack. Setting it to 100 gives
    // both kinds the same starting damage, so the field alone makes the difference.
    member_->Data->MagicAttack = 100;
    EXPECT_EQ(ApplyAttack(kMember, kEnemy, 100, 0, c.type, 1, 0, -1, 100, nullptr), c.damage);
  }
}

// What is left of a defence of 50 against an attack of 100: flag 0x1 halves
// it, 0x2 drops it, kind 0x2D (0x2E against magic defence) pierces a share,
// and the halving comes after the piercing.
TEST_F(AttackRules, DefenceFlagsAndPiercing) {
  // Each kind works against one defence only: 0x2D on Defence and 0x2E on MagicDefence. The last
  // case gives the wrong kind and keeps the full defence of 50.
  constexpr int32_t kPierce = 0x2D, kPierceMagic = 0x2E;
  // The extra bit 0x4 makes the blow meet MagicDefence instead of Defence.
  constexpr int32_t kAgainstDefence = 0x100, kAgainstMagicDefence = 0x104;
  struct Case {
    const char* what;
    int32_t type, flags, kind, pierce;
    int32_t damage;
  };
  const Case cases[] = {
      {"plain", kAgainstDefence, 0, 0, 0, 50},
      {"0x1 halves", kAgainstDefence, 0x1, 0, 0, 75},
      {"0x2 ignores", kAgainstDefence, 0x2, 0, 0, 100},
      {"40% pierced", kAgainstDefence, 0, kPierce, 40, 70},
      {"40% pierced, then halved", kAgainstDefence, 0x1, kPierce, 40, 85},
      {"magic defence: its own kind", kAgainstMagicDefence, 0, kPierceMagic, 40, 70},
      {"magic defence: not the other", kAgainstMagicDefence, 0, kPierce, 40, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // Both defences are equal, so a wrong choice between them can show only through the piercing
    // kinds. For 40% pierced and halved: 50 - 20 = 30, then 15, and 100 - 15 = 85.
    enemy_->Data->Defence = enemy_->Data->MagicDefence = 50;
    if (c.kind) GiveKind(kMember, c.kind, c.pierce);
    EXPECT_EQ(ApplyAttack(kMember, kEnemy, 100, 0, c.type, 1, c.flags, -1, 100, nullptr),
              c.damage);
  }
}

// The two rewards meet where defence is a third of the attack: above it, dropping the defence is
// worth more, below it the half again is. At 40, dropping gives 100 where 60 x 1.5 would give 90.
// At 30, 70 x 1.5 gives 105 where dropping would give 100.
TEST_F(AttackRules, CriticalDropsAStrongDefenceOrIsWorthHalfAgain) {
  struct Case {
    const char* what;
    int32_t defence;
    bool critical_lasts;
    int32_t roll;  // Random(100) of the critical roll
    int32_t damage;
    const char* text;
  };
  const Case cases[] = {
      {"defence above a third: dropped", 40, true, 99, 100, "100!"},
      {"a third or less: x 1.5", 30, true, 99, 105, "105!"},
      {"type 0x20 alone: 2 percent, roll 1", 30, false, 1, 105, "105!"},
      {"type 0x20 alone: roll 2 misses", 30, false, 2, 70, "70"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    enemy_->Data->Defence = c.defence;
    // The status makes the critical sure: the roll of 99 in these cases would fail against the 2
    // percent that the type bit alone gives.
    if (c.critical_lasts) member_->AddStatus(StatusId::Critical, 1);
    ScriptRandom({Draw(c.roll, 100)});
    EXPECT_EQ(ApplyAttack(kMember, kEnemy, 100, 0, kCritable, 1, 0, -1, 100, nullptr), c.damage);
    ASSERT_FALSE(Texts().empty());
    EXPECT_EQ(Texts()[0], c.text);
    // The flash and the exclamation mark go together: the target flashes exactly when the number
    // shown is a critical one.
    EXPECT_EQ(enemy_->Flash, c.text[std::string(c.text).size() - 1] == '!');
  }
}

// A roll is critical when it is below the chance, so the cases come in pairs around the limit:
// with 8 percent, 7 is the last roll that succeeds and 8 the first that fails. The guard is tried
// with roll 0, which would pass for a chance of even 1 percent.
TEST_F(AttackRules, CriticalChanceModifiers) {
  constexpr int32_t kCritChance = 0x1E;
  struct Case {
    const char* what;
    int32_t flags, target_skill, crit_bonus;
    bool target_floats;
    int32_t roll;
    bool critical;
  };
  const Case cases[] = {
      {"x 4 with flag 0x20: 8 percent", 0x20, -1, 0, false, 7, true},
      {"x 4 with flag 0x20: not at 8", 0x20, -1, 0, false, 8, false},
      {"glass body doubles: 4 percent", 0, 391, 0, false, 3, true},
      {"glass body doubles: not at 4", 0, 391, 0, false, 4, false},
      {"critical guard: never", 0x20, 361, 0, false, 0, false},
      {"kind 0x1E adds its amount: 2 + 5", 0, -1, 5, false, 6, true},
      {"kind 0x1E adds its amount: not at 7", 0, -1, 5, false, 7, false},
      {"anti-air on a flyer: always", 0x8, -1, 0, true, 99, true},
      {"anti-air on the ground: 2 percent", 0x8, -1, 0, false, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.target_skill >= 0) GiveCharacterAbility(kEnemy, c.target_skill);
    if (c.crit_bonus) GiveKind(kMember, kCritChance, c.crit_bonus);
    if (c.target_floats) enemy_->AddStatus(StatusId::SkyWalk, 5);
    ScriptRandom({Draw(c.roll, 100)});
    // Ignoring the defence leaves 100 for a normal hit. A defence of 0 is not above a third of the
    // attack, so a critical takes the half-again branch and gives 150.
    const int32_t n = ApplyAttack(kMember, kEnemy, 100, 0, kCritable, 1,
                                c.flags | AttackFlag::IgnoreDefence, -1, 100, nullptr);
    EXPECT_EQ(n, c.critical ? 150 : 100);
  }
}

// Ability 353 makes any critical chance sure, at half the hit chance.
TEST_F(AttackRules, TheSureCriticalHalvesTheHitChance) {
  // The Evadable bit puts a hit roll in front of the critical roll, which is why the script below
  // starts with one more draw.
  constexpr int32_t kEvadableCritable = kCritable | AttackType::Evadable;
  struct Case {
    int32_t hit_roll;  // trunc(x x 100): even speeds give 95, halved 47
    int32_t result;
  };
  // A hit needs a roll of at least 100 minus the chance. 95 halved is 47, so 53 hits and 52
  // misses. Without the halving both would hit, since 5 would be enough.
  for (const Case& c : {Case{53, 150}, Case{52, -1}}) {
    SCOPED_TRACE(c.hit_roll);
    SetUp();
    GiveCharacterAbility(kMember, 353);
    // The critical roll of 99 is the worst there is, so the 150 can come only from the ability. On
    // the miss this second draw is left unused.
    ScriptRandom({Percent(c.hit_roll), Draw(99, 100)});
    EXPECT_EQ(ApplyAttack(kMember, kEnemy, 100, 0, kEvadableCritable, 1, AttackFlag::IgnoreDefence,
                          -1, 100, nullptr),
              c.result);
  }
}

// DOUBLE puts weak hits of 30 percent in front of the full ones, and with ability 304 the blow
// comes to three weak and two full hits.
TEST_F(AttackRules, FiveHitsUnderDoubleWithTheSecondHitAbility) {
  GiveCharacterAbility(kMember, 304);
  member_->AddStatus(StatusId::Double, 1);
  // The call returns 100, the number of a full hit, and not the sum. The whole loss is 3 x 30 + 2
  // x 100 = 290, which only the HP shows.
  EXPECT_EQ(ApplyAttack(kMember, kEnemy, 100, 0, kContact, 1, AttackFlag::IgnoreDefence, -1, 100,
                        nullptr),
            100);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"30", "30", "30", "100", "100"}));
  EXPECT_EQ(enemy_->HP, 100000 - 290);
}

TEST_F(AttackRules, DoubleAloneAddsOneHitAtThirtyPercentFirst) {
  member_->AddStatus(StatusId::Double, 1);
  const int64_t before = RandomDraws();
  // A share of 50 percent makes the full hit 50, and the weak one is 30 percent of that, 15. Each
  // hit takes its own critical roll and two wake rolls, hence six draws.
  EXPECT_EQ(ApplyAttack(kMember, kEnemy, 100, 0, kPlain, 1, 0, -1, 50, nullptr), 50);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"15", "50"}));
  EXPECT_EQ(RandomDraws() - before, 6);
}

// The factors multiply: GUARD leaves a half and BARRIER! a tenth, so 1000 becomes 500, 100, or
// 1000 / 2 / 10 = 50 with both.
TEST_F(AttackRules, GuardAndBarrierTogetherLeaveOneTwentieth) {
  struct Case {
    bool guard, barrier;
    int32_t damage;
  };
  const Case cases[] = {{false, false, 1000}, {true, false, 500}, {false, true, 100}, {true, true, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.guard << c.barrier);
    SetUp();
    // With 1000 as the attack, the half, the tenth and the twentieth come out as whole numbers and
    // cannot be confused by rounding.
    member_->Data->Attack = 1000;
    if (c.guard) enemy_->AddStatus(StatusId::Guard, 1);
    if (c.barrier) enemy_->AddStatus(StatusId::Barrier, 2);
    EXPECT_EQ(ApplyAttack(kMember, kEnemy, 100, 0, kPlain, 1, 0, -1, 100, nullptr), c.damage);
    if (c.barrier) {
      // The turns of the barrier serve as charges: a hit takes one off at once, without waiting
      // for the round to end.
      EXPECT_EQ(GetStatusTurns(enemy_, StatusId::Barrier), 1) << "one charge a hit";
      ExpectFlashOn(enemy_, 0x40FFFFFF);
    } else {
      // GUARD lowers the damage without showing an effect.
      EXPECT_EQ(BattleScene.FrontEffectList.next, nullptr);
    }
    // The list has to be empty before the next case, because both branches above judge it by its
    // whole contents.
    ClearEffectList(&BattleScene.FrontEffectList);
  }
}

TEST_F(AttackRules, ReflectionTurnsMagicOnTheAttackerOnce) {
  constexpr int32_t kSpell = 0x345;  // magic attack against magic defence, no variance
  enemy_->AddStatus(StatusId::Reflect, 1);
  member_->AddStatus(StatusId::Reflect, 1);  // never reflected back again
  // A reflected attack returns 0, not the -1 of a miss, since the target was reached but lost
  // nothing. The 100 goes to the attacker, whose own REFLECT! neither stops it nor is used up.
  EXPECT_EQ(ApplyAttack(kMember, kEnemy, 100, 0, kSpell, 1, AttackFlag::IgnoreDefence, -1, 100, nullptr),
            0);
  EXPECT_FALSE(StatusLasts(enemy_, StatusId::Reflect)) << "the one charge is used";
  EXPECT_TRUE(StatusLasts(member_, StatusId::Reflect));
  EXPECT_EQ(enemy_->HP, 100000);
  EXPECT_EQ(member_->HP, 100000 - 100);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"REFLECT!", "100"}));
  // The word comes first in the message list and the attacker's number after it. The word is white
  // from top to bottom.
  EXPECT_EQ(PopUps()[0].top, 0xFFFFFFFFu);
  EXPECT_EQ(PopUps()[0].bottom, 0xFFFFFFFFu);
  ExpectFlashOn(enemy_, 0x80FFFFFF);
  ClearEffectList(&BattleScene.FrontEffectList);

  // The reflecting ability uses nothing up.
  SetUp();
  // The reflecting ability needs no status on the target, so there is no charge to count here.
  GiveCharacterAbility(kEnemy, 350);
  EXPECT_EQ(ApplyAttack(kMember, kEnemy, 100, 0, kSpell, 1, AttackFlag::IgnoreDefence, -1, 100, nullptr),
            0);
  EXPECT_EQ(member_->HP, 100000 - 100);
}

// Ability 354 turns blows into magic (which can be reflected) and magic into
// blows (which cannot).
TEST_F(AttackRules, TheKindSwapDecidesWhatCanBeReflected) {
  constexpr int32_t kSpell = 0x345;
  struct Case {
    const char* what;
    int32_t type;
    bool reflected;
  };
  const Case cases[] = {
      {"a blow becomes magic", kContact, true},
      {"magic becomes a blow", kSpell, false},
  };
  // The swap is applied before reflection is decided, so the kind after the swap counts and not
  // the one in the type bits.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    GiveCharacterAbility(kMember, 354);
    enemy_->AddStatus(StatusId::Reflect, 1);
    const int32_t n =
        ApplyAttack(kMember, kEnemy, 100, 0, c.type, 1, AttackFlag::IgnoreDefence, -1, 100, nullptr);
    EXPECT_EQ(n, c.reflected ? 0 : 100);
    // The charge is spent only when something is actually reflected: magic turned into a blow goes
    // through and leaves the status standing.
    EXPECT_EQ(StatusLasts(enemy_, StatusId::Reflect), !c.reflected);
    EXPECT_EQ(enemy_->HP, c.reflected ? 100000 : 100000 - 100);
  }
}

// The action keeps a running total for each target slot, and a hit is cut to what is left below
// 99999. With 99000 already dealt, a hit of 5000 is cut to 999.
TEST_F(AttackRules, OneActionNeverDealsMoreThanTheCapToOneTarget) {
  CBattleAction action;
  action.Serial = 3;
  member_->Data->Attack = 5000;
  action.DamageTotals[kEnemy] = 99000;
  EXPECT_EQ(ApplyAttack(kMember, kEnemy, 100, 0, kPlain, 1, 0, -1, 100, &action), 999);
  EXPECT_EQ(action.DamageTotals[kEnemy], 99999);
  // Once the cap is reached the hit still lands and returns 0, so it can be told from a miss,
  // which returns -1.
  EXPECT_EQ(ApplyAttack(kMember, kEnemy, 100, 0, kPlain, 1, 0, -1, 100, &action), 0);
  EXPECT_EQ(action.DamageTotals[kEnemy], 99999);
  // Without an action one hit is capped alone.
  member_->Data->Attack = 9999;
  // The uncut damage would be 9999 x 2000 / 100 = 199980, about twice the cap.
  EXPECT_EQ(ApplyAttack(kMember, kEnemy, 2000, 0, kPlain, 1, 0, -1, 100, nullptr), 99999);
}

// Healing returns -1, the same value as a miss, so the change in HP is checked too. One element
// that is not absorbed is enough to make the whole hit count as damage.
TEST_F(AttackRules, AbsorbedElementsHealUnlessTheAttackerOvercomesThem) {
  struct Case {
    const char* what;
    int32_t attacker_skill, element, result, hp_change;
  };
  const Case cases[] = {
      {"fire on fire absorption heals", -1, Element::Fire, -1, +100},
      {"ability 249 hits normally", 249, Element::Fire, 100, -100},
      {"ability 248 deals 0", 248, Element::Fire, 0, 0},
      {"fire and ice: ice is not absorbed", -1, Element::Fire | Element::Ice, 100, -100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // The amount given with kind 0xF is a mask of the elements that the holder absorbs.
    GiveKind(kEnemy, 0xF, Element::Fire);
    if (c.attacker_skill >= 0) GiveCharacterAbility(kMember, c.attacker_skill);
    // HP is put at 50000, below the usual 100000, to leave room for a heal to show as a rise.
    enemy_->HP = 50000;
    EXPECT_EQ(ApplyAttack(kMember, kEnemy, 100, 0, kPlain, c.element, 0, -1, 100, nullptr),
              c.result);
    EXPECT_EQ(enemy_->HP, 50000 + c.hp_change);
  }
}

// Rounds count from 0, so the protection covers rounds 0, 1 and 2, and round 3 is the first in
// which damage lands. A protected hit returns 0, not -1.
TEST_F(AttackRules, ThePhaseBossTakesNothingInTheFirstThreeRounds) {
  GiveCharacterAbility(kEnemy, 403);
  for (int32_t round : {0, 1, 2, 3}) {
    SCOPED_TRACE(round);
    BattleScene.Round = round;
    // Power 10 on an attack of 100 gives 100 x 10 / 100 = 10. The same characters serve for the
    // four rounds, as only the last one costs HP.
    EXPECT_EQ(ApplyAttack(kMember, kEnemy, 10, 0, kPlain, 1, 0, -1, 100, nullptr),
              round < 3 ? 0 : 10);
  }
}

TEST_F(AttackRules, AHitWakesASleeperWithChanceTwoInTurnsPlusTwo) {
  struct Case {
    int32_t status;
    double wake_draw;
    bool ends;
  };
  // Four turns: trunc(6 x) < 2, so x below 1/3 wakes. SLEEP draws first,
  // then CHARM, each whether it lasts or not.
  const Case cases[] = {{StatusId::Sleep, 1.33, true},
                        {StatusId::Sleep, 1.34, false},
                        {StatusId::Charm, 1.33, true},
                        {StatusId::Charm, 1.34, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.status << " " << c.wake_draw);
    SetUp();
    enemy_->AddStatus(c.status, 4);
    const bool sleep = c.status == StatusId::Sleep;
    // Raw draws run from 1 up to 2 and the part after the point is x: 1.33 gives trunc(6 x 0.33) =
    // 1, which wakes, and 1.34 gives 2, which does not. 1.99 gives 5 and keeps the other status
    // from being woken by its roll.
    ScriptRandom({Draw(99, 100), sleep ? c.wake_draw : 1.99, sleep ? 1.99 : c.wake_draw});
    ApplyAttack(kMember, kEnemy, 100, 0, kPlain, 1, 0, -1, 100, nullptr);
    EXPECT_EQ(StatusLasts(enemy_, c.status), !c.ends);
  }
}

// Ability 292 tries to cancel the target's action after every hit, at 20%
// between equal minds.
TEST_F(AttackRules, TheStopperCancelsWithChanceTwenty) {
  // 19 is the last roll below the chance of 20 and 20 the first that fails.
  for (const int32_t roll : {19, 20}) {
    SCOPED_TRACE(roll);
    SetUp();
    GiveCharacterAbility(kMember, 292);
    member_->Data->SPBase = enemy_->Data->SPBase = 50;
    // The cancel roll comes last, after the critical roll and both wake rolls. The values before
    // it are chosen to fail, so that nothing else happens to the target.
    ScriptRandom({Draw(99, 100), 1.99, 1.99, Draw(roll, 100)});
    ApplyAttack(kMember, kEnemy, 100, 0, kPlain, 1, 0, -1, 100, nullptr);
    // The cancel shows as one action already counted for the round. Without it the counter stays
    // at 0 and the last text is the damage number.
    EXPECT_EQ(enemy_->ActionsThisRound, roll < 20 ? 1 : 0);
    EXPECT_EQ(Texts().back(), roll < 20 ? "CANCEL!" : "100");
  }
}

// NEEDLE! answers blows in contact. Its turns are charges, one for each blow, and the last charge
// still sends its blow back before the status ends.
TEST_F(AttackRules, ANeedleWithOneTurnSendsTheBlowBackAndEnds) {
  SoundEffectLog sounds;
  enemy_->AddStatus(StatusId::Needle, 1);
  // The result is what the target took. The hit back costs the attacker HP but is not part of the
  // return value.
  EXPECT_EQ(ApplyAttack(kMember, kEnemy, 100, 0, kContact, 1, AttackFlag::IgnoreDefence, 5, 100,
                        nullptr),
            100);
  EXPECT_FALSE(StatusLasts(enemy_, StatusId::Needle));
  // The hit back is fixed damage without variance: exactly the blow dealt.
  EXPECT_EQ(member_->HP, 100000 - 100);
  EXPECT_EQ(sounds.Take(), (std::vector<int>{5, 30})) << "the blow's sound, then the hit back's";

  // Two turns: one is used and the blow still comes back.
  SetUp();
  enemy_->AddStatus(StatusId::Needle, 2);
  ApplyAttack(kMember, kEnemy, 100, 0, kContact, 1, AttackFlag::IgnoreDefence, -1, 100, nullptr);
  EXPECT_EQ(GetStatusTurns(enemy_, StatusId::Needle), 1);
  EXPECT_EQ(member_->HP, 100000 - 100);

  // A slot counted down to 0 holds NEEDLE! but it no longer lasts.
  SetUp();
  enemy_->AddStatus(StatusId::Needle, 1);
  // NEEDLE! is the first status given after SetUp, so it sits in slot 0. The turns are set to 0 by
  // hand to keep the status in its slot without letting it last.
  enemy_->StatusTurns[0] = 0;
  ApplyAttack(kMember, kEnemy, 100, 0, kContact, 1, AttackFlag::IgnoreDefence, -1, 100, nullptr);
  EXPECT_EQ(member_->HP, 100000);

  // A blow that reaches flyers does not set it off.
  SetUp();
  enemy_->AddStatus(StatusId::Needle, 2);
  ApplyAttack(kMember, kEnemy, 100, 0, kContact | AttackType::ReachesFlyers, 1,
              AttackFlag::IgnoreDefence, -1, 100, nullptr);
  // Both turns are still there, so the status is not even used by such a blow, let alone answered.
  EXPECT_EQ(GetStatusTurns(enemy_, StatusId::Needle), 2);
  EXPECT_EQ(member_->HP, 100000);
}

// A needle ability (kind 0x99) sends a blow back in its own element, but
// only from a target that was standing when the blow came.
TEST_F(AttackRules, ANeedleAbilitySendsTheBlowBackInItsElement) {
  constexpr int32_t kNeedleKind = 0x99;
  struct Case {
    const char* what;
    int32_t hp, hit_back;
  };
  for (const Case& c : {Case{"standing", 100000, 100}, Case{"already down", 0, 0}}) {
    SCOPED_TRACE(c.what);
    SetUp();
    // For kind 0x99 the amount is the element of the hit back. The blow itself has no element, so
    // the fire seen below can come only from the ability.
    GiveKind(kEnemy, kNeedleKind, Element::Fire);
    enemy_->HP = c.hp;
    ApplyAttack(kMember, kEnemy, 100, 0, kContact, 1, AttackFlag::IgnoreDefence, -1, 100, nullptr);
    EXPECT_EQ(member_->HP, 100000 - c.hit_back);
    CNumberMessage* back = nullptr;
    // The list holds the numbers of both sides, so the search picks the one on the attacker. It
    // stays null when nothing was sent back.
    for (CBattleMessage* m = BattleScene.BattleMessageList.Next; m != nullptr; m = m->Next)
      if (auto* n = dynamic_cast<CNumberMessage*>(m); n != nullptr && n->CharacterIndex == kMember)
        back = n;
    ASSERT_EQ(back != nullptr, c.hit_back > 0);
    if (back != nullptr) {
      EXPECT_EQ(back->Value, c.hit_back);
      EXPECT_EQ(back->ColourIndex, 1) << "fire";
    }
  }
}

// These conditions are settled before the hit roll. They return -1 without a MISS! text, so an
// attack that cannot apply is silent where a failed roll is not.
TEST_F(AttackRules, AttacksThatCannotApplyDoNothingAndDrawNothing) {
  struct Case {
    const char* what;
    int32_t attacker, type, flags;
    bool attacker_fallen, attacker_absent, target_floats;
  };
  // Slot 0 is a real attacker and must pass the same checks as other slots. No attacker at all is
  // written as -1, as in the round-end damage further down.
  const Case cases[] = {
      {"fallen attacker in slot 0", kMember, kPlain, 0, true, false, false},
      {"absent attacker in slot 0", kMember, kPlain, 0, false, true, false},
      {"ground attack on a flyer", kMember, kPlain, 0x10, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.attacker_fallen) member_->HP = 0;
    if (c.attacker_absent) member_->Present = false;
    if (c.target_floats) enemy_->AddStatus(StatusId::SkyWalk, 5);
    const int64_t before = RandomDraws();
    EXPECT_EQ(ApplyAttack(c.attacker, kEnemy, 100, 0, c.type, 1, c.flags, -1, 100, nullptr), -1);
    // Attacks that do not apply must leave the random sequence where it was, or later rolls would
    // change with them.
    EXPECT_EQ(RandomDraws(), before);
    EXPECT_EQ(enemy_->HP, 100000);
    EXPECT_TRUE(Texts().empty());
  }
  // A target of -1 names nobody and gives the same -1.
  EXPECT_EQ(ApplyAttack(kMember, -1, 100, 0, kPlain, 1, 0, -1, 100, nullptr), -1);
}

// Unlike a ground attack, which does nothing, this one is treated as a miss: MISS! is shown and
// the target jumps back for 8 frames. The type 0xB0 is evadable, yet no hit roll is drawn, because
// the outcome is already fixed.
TEST_F(AttackRules, AnAttackerWithAbility347NeverHitsAFlyer) {
  GiveCharacterAbility(kMember, 347);
  enemy_->AddStatus(StatusId::SkyWalk, 5);
  const int64_t before = RandomDraws();
  EXPECT_EQ(ApplyAttack(kMember, kEnemy, 100, 0, 0xB0, 1, 0, -1, 100, nullptr), -1);
  EXPECT_EQ(RandomDraws(), before);
  EXPECT_EQ(Texts(), std::vector<std::string>{"MISS!"});
  EXPECT_EQ(enemy_->KnockbackFrames, 8);
}

// A hit that cannot kill does nothing at all to the fallen: no damage, no
// number, no sound, no draw, and no needle hit-back (which an attacker that
// absorbs it would take as healing). A standing target is left at 1 HP.
TEST_F(AttackRules, ACannotKillHitDoesNothingToTheFallen) {
  SoundEffectLog sounds;
  // An attack of 500 is far above the 40 HP used at the end, so there the limit decides the result
  // and not the damage.
  member_->Data->Attack = 500;
  enemy_->AddStatus(StatusId::Needle, 2);
  enemy_->HP = 0;
  GiveKind(kMember, 0xF, Element::None);  // the attacker absorbs the hit-back's element
  // The attacker is put below full HP so that a hit back would show either way, as a loss or as
  // healing.
  member_->HP = 50000;
  const int32_t lp_damage = enemy_->Data->Damage;
  const int64_t before = RandomDraws();
  EXPECT_EQ(ApplyAttack(kMember, kEnemy, 100, 0, kContact, 1, AttackFlag::CannotKill, 5, 100,
                        nullptr),
            -1);
  EXPECT_EQ(RandomDraws(), before);
  EXPECT_EQ(enemy_->HP, 0);
  EXPECT_EQ(enemy_->Data->Damage, lp_damage);
  EXPECT_EQ(GetStatusTurns(enemy_, StatusId::Needle), 2);
  EXPECT_EQ(member_->HP, 50000);
  EXPECT_TRUE(Texts().empty());
  EXPECT_EQ(sounds.Take(), std::vector<int>{});

  // The standing target goes from 40 to 1, and the call returns the 39 really taken, not the 500
  // the blow was worth. This blow is not in contact, so the NEEDLE! still on the target stays out
  // of it.
  enemy_->HP = 40;
  EXPECT_EQ(ApplyAttack(kMember, kEnemy, 100, 0, kPlain, 1, AttackFlag::CannotKill, -1, 100,
                        nullptr),
            39);
  EXPECT_EQ(enemy_->HP, 1);
}

// With several elements the one with the highest rate decides: fire at 50 and ice at 100 give 100
// and ice. Resistances are added up first, then limited to 90, then the field is applied, so 90 +
// 90 counts as 90, leaves 10, and field 2 halves that to 5.
TEST_F(AttackRules, ElementRates) {
  constexpr int32_t kFireKind = 0xA, kIceKind = 0xB;
  struct Case {
    const char* what;
    std::vector<std::pair<int32_t, int32_t>> abilities;  // kind, amount
    // The mask holds the elements of the blow, and given those that are its own. An element in the
    // mask but not in given was imbued, and on equal rates it gives way to the blow's own.
    int32_t mask, given, field;
    int32_t rate, element;
  };
  // A weakness is stored as 0xFFFF minus its size. 0xFFFF - 100 therefore stands for a resistance
  // of -100, and the rate becomes 100 + 100 = 200. Two of them give 300, since the limit of 90
  // holds only for resistances.
  const Case cases[] = {
      {"no resistance", {}, Element::Fire, Element::Fire, 0, 100, Element::Fire},
      {"fire resistance 50", {{kFireKind, 50}}, Element::Fire, Element::Fire, 0, 50, Element::Fire},
      {"resistance above 90 counts 90", {{kFireKind, 120}}, Element::Fire, Element::Fire, 0, 10,
       Element::Fire},
      {"one weakness (+100%)", {{kFireKind, 0xFFFF - 100}}, Element::Fire, Element::Fire, 0, 200,
       Element::Fire},
      {"two weaknesses add up", {{kFireKind, 0xFFFF - 100}, {kFireKind, 0xFFFF - 100}},
       Element::Fire, Element::Fire, 0, 300, Element::Fire},
      {"the worse of two elements", {{kFireKind, 50}}, Element::Fire | Element::Ice,
       Element::Fire | Element::Ice, 0, 100, Element::Ice},
      {"an imbued element loses ties", {}, Element::Fire | Element::Ice, Element::Ice, 0, 100,
       Element::Ice},
      {"a fire field raises fire", {}, Element::Fire, Element::Fire, 1, 150, Element::Fire},
      {"a fire field halves ice", {{kIceKind, 0}}, Element::Ice, Element::Ice, 1, 50, Element::Ice},
      {"non-elemental is never scaled", {}, Element::None, Element::None, 1, 100, Element::None},
      {"two resistances still count 90", {{kFireKind, 90}, {kFireKind, 90}}, Element::Fire,
       Element::Fire, 2, 5, Element::Fire},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // Abilities of one kind stack: giving the same kind twice adds a second entry and does not
    // replace the first.
    for (auto [kind, amount] : c.abilities) GiveKind(kEnemy, kind, amount);
    BattleScene.FieldMagic = c.field;
    // The call writes the deciding element here, and the value it starts with is not fire or ice,
    // so those results must come from the call.
    int32_t e = 1;
    EXPECT_EQ(GetElementRate(kMember, kEnemy, c.mask, c.given, 0, &e), c.rate);
    EXPECT_EQ(e, c.element);
  }
}

// Ability 337 makes a physical attack anti-air: always critical against a
// flyer; nothing changes against a grounded target or without the ability.
TEST_F(AttackRules, AntiAirBlowsAreCriticalOnFlyers) {
  struct Case {
    const char* what;
    bool anti_air, floats;
    int32_t damage;
  };
  const Case cases[] = {
      {"anti-air on a flyer: critical", true, true, 150},
      {"anti-air on the ground", true, false, 100},
      {"a flyer without it", false, true, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.anti_air) GiveCharacterAbility(kMember, 337);
    if (c.floats) enemy_->AddStatus(StatusId::SkyWalk, 5);
    EXPECT_EQ(ApplyAttack(kMember, kEnemy, 100, 0, kContact, 1, AttackFlag::IgnoreDefence, -1, 100,
                          nullptr),
              c.damage);
  }
}

// Ability 349 turns with the round: weak (twice the damage) to wind, earth,
// fire, ice and strong (half) to earth, wind, ice, fire in rounds 0-3.
TEST_F(AttackRules, ElementChangeTurnsWithTheRound) {
  GiveCharacterAbility(kEnemy, 349);
  // The tables are read with round % 4, so round 4 is weak to wind again.
  const int32_t weak[4] = {Element::Wind, Element::Earth, Element::Fire, Element::Ice};
  const int32_t strong[4] = {Element::Earth, Element::Wind, Element::Ice, Element::Fire};
  // Eight rounds go through the cycle twice, which shows that it repeats and does not stop at its
  // last entry.
  for (int32_t round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    BattleScene.Round = round;
    // A rate can be asked for without an attacker (-1), and a null pointer is accepted by a caller
    // that does not need the deciding element.
    EXPECT_EQ(GetElementRate(-1, kEnemy, weak[round % 4], weak[round % 4], 0, nullptr), 200);
    EXPECT_EQ(GetElementRate(-1, kEnemy, strong[round % 4], strong[round % 4], 0, nullptr), 50);
    EXPECT_EQ(GetElementRate(-1, kEnemy, Element::None, Element::None, 0, nullptr), 100);
  }
}

// A roll hits when it is at least 100 minus the chance, and divisions drop the remainder. A speed
// ratio of 90 gives 120 - 22 = 98, so 2 is the lowest roll that hits. For a faster target, 12 + 70
// = 82 gives 18. At even speeds both formulas give 95.
TEST_F(AttackRules, HitRolls) {
  struct Case {
    const char* what;
    int32_t target_speed, attacker_speed;
    int32_t status;  // on the attacker, -1 none
    int32_t flags;
    int32_t threshold;  // the lowest trunc(x x 100) that hits
  };
  const Case cases[] = {
      {"even speeds: 95", 100, 100, -1, 0, 5},
      {"a faster attacker: 120 - 50 x 25 / 100", 50, 100, -1, 0, 0},
      {"a slightly faster attacker: 120 - 90 x 25 / 100", 90, 100, -1, 0, 2},
      {"a faster target: 50 x 25 / 100 + 70", 100, 50, -1, 0, 18},
      {"INK halves", 100, 100, StatusId::Ink, 0, 53},
      {"flag 0x4 and BERSERK: at least 20", 200, 50, StatusId::Berserk, 0x4, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    enemy_->Data->Speed = c.target_speed;
    member_->Data->Speed = c.attacker_speed;
    if (c.status >= 0) member_->AddStatus(c.status, 3);
    // The roll just under the limit has to miss and the limit itself has to hit, which pins the
    // chance to a single percent.
    for (int k : {c.threshold - 1, c.threshold}) {
      // A chance of 100 or more has the threshold 0, and there is no lower roll to try.
      if (k < 0) continue;
      ScriptRandom({Percent(k)});
      const int64_t before = RandomDraws();
      EXPECT_EQ(RollHit(kMember, kEnemy, 0xB0, c.flags), k >= c.threshold) << k;
      EXPECT_EQ(RandomDraws() - before, 1);
    }
  }
  // A fallen target is hit without a roll.
  enemy_->HP = 0;
  const int64_t before = RandomDraws();
  EXPECT_TRUE(RollHit(kMember, kEnemy, 0xB0, 0));
  EXPECT_EQ(RandomDraws(), before);
}

// What raises and lowers the hit chance of even speeds (95), halved by flag
// 0x4 where the raise would pass 100.
TEST_F(AttackRules, HitChanceModifiers) {
  constexpr int32_t kEvasion = 0x21;
  struct Case {
    const char* what;
    int32_t type, flags, evasion;
    bool target_floats;
    int32_t attacker_skill, target_size;
    int32_t threshold;
  };
  // The raises are not cut to 100 before flag 0x4 halves the chance. Precision gives 95 + 50 - 12
  // = 133, halved 66, so 34 is the lowest roll that hits; cutting first would give 50. Anti-air on
  // a flyer gives 95 - 30 + 50 - 12 = 103, halved 51, so 49.
  const Case cases[] = {
      {"evasion 10", 0xB0, 0, 10, false, -1, 1, 15},
      {"a flyer: - 30", 0xB0, 0, 0, true, -1, 1, 35},
      {"a flyer, reached: no loss", 0xF0, 0, 0, true, -1, 1, 5},
      {"a flyer, anti-air: - 30 + 50", 0xB0, 0xC, 12, true, -1, 1, 49},
      {"precision: + 50", 0xB0, 0x4, 12, false, 250, 1, 34},
      {"anti-giant on a large target: + 50", 0xB0, 0x4, 12, false, 363, 2, 34},
      {"anti-giant on a small one: nothing", 0xB0, 0x4, 12, false, 363, 1, 59},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.evasion) GiveKind(kEnemy, kEvasion, c.evasion);
    if (c.target_floats) enemy_->AddStatus(StatusId::SkyWalk, 5);
    if (c.attacker_skill >= 0) GiveCharacterAbility(kMember, c.attacker_skill);
    // The anti-giant ability looks at the size of the target: 2 earns the 50 points, and 1 leaves
    // (95 - 12) / 2 = 41.
    enemy_->Data->CellSize = c.target_size;
    for (int k : {c.threshold - 1, c.threshold}) {
      ScriptRandom({Percent(k)});
      EXPECT_EQ(RollHit(kMember, kEnemy, c.type, c.flags), k >= c.threshold) << k;
    }
  }
}

TEST_F(AttackRules, AMissShowsMissAndReturnsMinusOne) {
  SoundEffectLog sounds;
  enemy_->Data->Speed = 100;
  // At even speeds a hit needs 5 or more, so 4 is the closest possible miss.
  ScriptRandom({Percent(4)});
  const int64_t before = RandomDraws();
  EXPECT_EQ(ApplyAttack(kMember, kEnemy, 100, 0, 0xB0, 1, 0, 5, 100, nullptr), -1);
  // A miss ends the attack at once: the critical and wake rolls are not drawn, which keeps scripts
  // for misses one draw long.
  EXPECT_EQ(RandomDraws() - before, 1) << "the hit roll only";
  EXPECT_EQ(Texts(), std::vector<std::string>{"MISS!"});
  EXPECT_EQ(PopUps()[0].top, 0xFFFFFFFFu);
  EXPECT_EQ(PopUps()[0].bottom, 0xFFFFFFFFu);
  EXPECT_EQ(enemy_->HP, 100000);
  EXPECT_EQ(sounds.Take(), std::vector<int>{18}) << "the miss sound, not the hit's";
  EXPECT_EQ(enemy_->KnockbackFrames, 8);
  // The target steps back in the jump pose for as many frames as the knockback lasts.
  EXPECT_EQ(enemy_->PoseCode, CBattleCharacter::kPoseJump);
  EXPECT_EQ(enemy_->PoseFrames, 8);
}

TEST_F(AttackRules, NoTargetsPlaysASoundAndGivesNoResults) {
  SoundEffectLog sounds;
  TargetList none;
  // An empty list still gives the player a sound, but returns null instead of an array, so the
  // result has to be checked before it is read.
  EXPECT_EQ(ApplyAttackToTargets(none, kMember, 100, 0, 0xB0, 1, 0, 5, nullptr), nullptr);
  EXPECT_EQ(sounds.Take(), std::vector<int>{18}) << "an evadable attack: the miss sound";
  EXPECT_EQ(ApplyAttackToTargets(none, kMember, 100, 0, 0xA0, 1, 0, 5, nullptr), nullptr);
  EXPECT_EQ(sounds.Take(), std::vector<int>{5}) << "any other: its own sound";
  // The sound number -1 keeps an attack that does not play the miss sound silent.
  EXPECT_EQ(ApplyAttackToTargets(none, kMember, 100, 0, 0xA0, 1, 0, -1, nullptr), nullptr);
  EXPECT_TRUE(sounds.Take().empty());
  TargetList two;
  // An entry packs the slot in the low 16 bits and the share of the damage in percent above them.
  two.Add(kEnemy | 100 << 16);
  two.Add(kMember | 50 << 16);
  member_->AddStatus(StatusId::Charge, 2);
  const int32_t* r = ApplyAttackToTargets(two, kMember, 100, 0, kPlain, 1, 0, -1, nullptr);
  ASSERT_NE(r, nullptr);
  // The results stand in the order of the list. CHARGE! doubles both targets, 100 to 200 in full
  // and to 100 at the half share, and costs one turn for the call, not one for each target.
  EXPECT_EQ(r[0], 200) << "CHARGE! doubles";
  EXPECT_EQ(r[1], 100);
  EXPECT_EQ(GetStatusTurns(member_, StatusId::Charge), 1) << "and runs out at the next count-down";
  // Emptying the log keeps the count below to the sounds of the next call.
  sounds.Take();
  ApplyAttackToTargets(two, kMember, 100, 0, kPlain, 1, 0, 7, nullptr);
  EXPECT_EQ(sounds.Take(), (std::vector<int>{7, 7})) << "the sound of every hit";
}

// The numbers a hit shows: the element's colour (+5 when resisted), red for
// the LP damage of a party member or of a 0x400 hit, red alone on the fallen,
// and the serial of the action (the scene's without one).
TEST_F(AttackRules, NumberPopUps) {
  constexpr int32_t kFireKind = 0xA;
  struct Number {
    int32_t kind, colour, value;
  };
  struct Case {
    const char* what;
    int32_t target, element, flags, resistance, hp;
    std::vector<Number> numbers;
  };
  // The value shown is the full blow, not what the target had left: the enemy with 50 HP still
  // shows 100. Resisted fire has colour 1 + 5 = 6. When LP is hurt too, the element number comes
  // first and the red one second.
  const Case cases[] = {
      {"non-elemental", kEnemy, Element::None, 0, 0, 100000, {{0, 0, 100}}},
      {"fire", kEnemy, Element::Fire, 0, 0, 100000, {{0, 1, 100}}},
      {"ice", kEnemy, Element::Ice, 0, 0, 100000, {{0, 2, 100}}},
      {"wind", kEnemy, Element::Wind, 0, 0, 100000, {{0, 3, 100}}},
      {"earth", kEnemy, Element::Earth, 0, 0, 100000, {{0, 4, 100}}},
      {"resisted fire", kEnemy, Element::Fire, 0, 50, 100000, {{0, 6, 50}}},
      {"half to LP on an enemy", kEnemy, Element::None, 0x400, 0, 100000, {{0, 0, 100}, {1, 0, 50}}},
      {"a party member's LP", kMember, Element::None, 0x400, 0, 100000, {{0, 0, 100}, {1, 0, 50}}},
      {"a felled enemy: no LP number", kEnemy, Element::None, 0, 0, 50, {{0, 0, 100}}},
      {"the fallen: red only", kEnemy, Element::None, 0, 0, 0, {{1, 0, 20}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.resistance) GiveKind(c.target, kFireKind, c.resistance);
    At(c.target)->HP = c.hp;
    // The attacker comes from the other side, so the party member's case is a blow by the enemy.
    const int32_t attacker = c.target == kMember ? kEnemy : kMember;
    ApplyAttack(attacker, c.target, 100, 0, kPlain, c.element, c.flags, -1, 100, nullptr);
    std::vector<CNumberMessage*> shown;
    for (CBattleMessage* m = BattleScene.BattleMessageList.Next; m != nullptr; m = m->Next)
      if (auto* n = dynamic_cast<CNumberMessage*>(m)) shown.push_back(n);
    // The sizes have to match before the loop, which indexes both vectors with the same counter.
    // An extra number is caught here too.
    ASSERT_EQ(shown.size(), c.numbers.size());
    for (size_t i = 0; i < shown.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(shown[i]->Kind, c.numbers[i].kind);
      EXPECT_EQ(shown[i]->ColourIndex, c.numbers[i].colour);
      EXPECT_EQ(shown[i]->Value, c.numbers[i].value);
      // These calls pass no action, so the 7 is the serial of the scene. The call after the loop
      // passes an action and has to show its 12 instead.
      EXPECT_EQ(shown[i]->ActionSerial, 7);
      EXPECT_EQ(shown[i]->CharacterIndex, c.target);
    }
  }
  SetUp();
  CBattleAction action;
  action.Serial = 12;
  ApplyAttack(kMember, kEnemy, 100, 0, kPlain, 1, 0, -1, 100, &action);
  auto* n = dynamic_cast<CNumberMessage*>(BattleScene.BattleMessageList.Next);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->ActionSerial, 12);
}

// What the round end deals with no attacker.
TEST_F(AttackRules, RoundEndDamage) {
  // Fixed damage takes its power as the damage itself and reads no attack value, which is what
  // lets it work with -1 as the attacker.
  struct Case {
    const char* what;
    int32_t power, type, element, sound;
    int32_t variance;  // Random(100) of the variance draw
    int32_t damage;
  };
  // The variance moves a hit by about 5 percent either way: 200 becomes 190 at roll 0 and 209 at
  // roll 99. A roll of 50 is neutral, so the terrain case shows the defence alone: 300 - 100 =
  // 200.
  const Case cases[] = {
      // POISON: max LP / 5 of a 1000 LP member, fixed, no defence.
      {"poison, low variance", 1000 / 5, 0xA, 1, 25, 0, 190},
      {"poison, high variance", 1000 / 5, 0xA, 1, 25, 99, 209},
      // Terrain: fixed fire against magic defence (100).
      {"terrain 300", 300, 0x246, 2, 22, 50, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // The critical roll is drawn even though these types cannot be critical: the 0 here would pass
    // for a chance of 1 percent or more, and the damage still does not rise.
    ScriptRandom({Draw(0, 100), Draw(c.variance, 100), 1.99, 1.99});
    const int64_t before = RandomDraws();
    EXPECT_EQ(ApplyAttack(-1, kMember, c.power, 0, c.type, c.element, 0, c.sound, 100, nullptr),
              c.damage);
    EXPECT_EQ(RandomDraws() - before, 4) << "critical, variance, two wake rolls";
  }
}

}  // namespace

namespace {

class ContactRules : public RulesTest {};

// After a blow in contact: the contact statuses, then one draw for each
// stat-drop bit (bit 1 draws and does nothing).
TEST_F(ContactRules, ContactStatusesAndStatDrops) {
  // Both amounts are masks. The statuses use 1 << StatusId, and the drops use 2 for AT, 4 for DF,
  // 8 for MA, 0x10 for MD and 0x20 for SPD.
  constexpr int32_t kContactStatus = 0x17, kStatDrop = 0x19;
  struct Case {
    const char* what;
    int32_t statuses, drops;
    std::vector<double> after_wake;  // the draws after the two wake rolls
    int32_t drop_roll;               // trunc(x x 100) of every stat-drop draw
    std::vector<int32_t> buffs;      // AT, DF, MA, MD, SPD
    bool poisoned;
  };
  // Bases AT 100, DF 100, MA 200, MD 60, SPD 50.
  const Case cases[] = {
      {"poison on contact at 30%", 1 << StatusId::Poison, 0, {Draw(299, 1000)}, 0,
       {0, 0, 0, 0, 0}, true},
      {"poison on contact: 300 misses", 1 << StatusId::Poison, 0, {Draw(300, 1000)}, 0,
       {0, 0, 0, 0, 0}, false},
      {"bit 1 draws, AT drops 3/10", 0, 0x3, {}, 29, {-30, 0, 0, 0, 0}, false},
      {"DF and MD drop by half their base", 0, 0x14, {}, 29, {0, -50, 0, -30, 0}, false},
      {"MA and SPD drop 3/10", 0, 0x28, {}, 29, {0, 0, -60, 0, -15}, false},
      {"a draw of 30 drops nothing", 0, 0x3E, {}, 30, {0, 0, 0, 0, 0}, false},
  };
  // The statuses roll in thousandths and 299 is the last success at 30%. The drops roll in
  // hundredths and 29 is the last. Drops are stored as negative buffs taken from the base value:
  // MA loses 200 x 3 / 10 = 60, MD 60 / 2 = 30.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // MA, MD and SPD get different bases, so a drop worked out from the wrong stat gives a wrong
    // number.
    enemy_->Data->MagicAttack = 200;
    enemy_->Data->MagicDefence = 60;
    enemy_->Data->Speed = 50;
    if (c.statuses) GiveKind(kMember, kContactStatus, c.statuses);
    if (c.drops) GiveKind(kMember, kStatDrop, c.drops);
    // The critical and wake rolls come first and are set to fail, so that the draws of the case
    // line up with the contact rules.
    std::vector<double> script = {Draw(99, 100), 1.99, 1.99};
    script.insert(script.end(), c.after_wake.begin(), c.after_wake.end());
    int32_t drop_draws = 0;
    // The six bits from 1 to 32 are counted because each set bit takes a draw, bit 1 included. The
    // mask 0x3 thus needs two draws for a single drop.
    for (int32_t bit = 1; bit <= 32; bit <<= 1) drop_draws += (c.drops & bit) != 0;
    for (int32_t k = 0; k < drop_draws; ++k) script.push_back(Percent(c.drop_roll));
    ScriptRandom(script);
    const int64_t before = RandomDraws();
    EXPECT_EQ(ApplyAttack(kMember, kEnemy, 100, 0, kContact, 1, AttackFlag::IgnoreDefence, -1,
                          100, nullptr),
              100);
    // The number of draws must equal the length of the script, so a roll added or left out fails
    // even when the buffs come out right.
    EXPECT_EQ(RandomDraws() - before, static_cast<int64_t>(script.size()));
    EXPECT_EQ(std::vector<int32_t>(std::begin(enemy_->Buff), std::end(enemy_->Buff)), c.buffs);
    EXPECT_EQ(StatusLasts(enemy_, StatusId::Poison), c.poisoned);
  }
}

// Under 0x80 the party member's defence is ignored and 100 x 10 = 1000 is lost. Under 0x2000000 a
// defence of 100 against an attack of 100 counts as 50, so 50 gets through where nothing would
// otherwise.
TEST_F(ContactRules, ScriptedBattleFlags) {
  struct Case {
    const char* what;
    int32_t flags, attacker, target, damage;
  };
  // A = 100, defence 100 of the target.
  const Case cases[] = {
      {"0x80: nothing to those outside the party", 0x80, kMember, kEnemy, 0},
      {"0x80: a party member takes ten times, no defence", 0x80, kEnemy, kMember, 1000},
      {"0x2000000: a party member's defence at most A / 2", 0x2000000, kEnemy, kMember, 50},
      {"0x2000000: enemies lose nothing", 0x2000000, kMember, kEnemy, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    BattleScene.Flags = c.flags;
    const int32_t n = ApplyAttack(c.attacker, c.target, 100, 0, 0x100, 1, 0, -1, 100, nullptr);
    EXPECT_EQ(100000 - At(c.target)->HP, c.damage);
    // The result is compared only where HP is lost. An enemy under 0x2000000 keeps its HP and the
    // call can still return the number of the blow, as the last part shows.
    if (c.damage > 0) {
      EXPECT_EQ(n, c.damage);
    }
  }
  // Under 0x2000000 an enemy still flinches and shows the blow it shrugged off.
  SetUp();
  // The defence is ignored here so that there is a blow of 100 to show. With the enemy's defence
  // of 100 counted, nothing would be left of it.
  BattleScene.Flags = 0x2000000;
  EXPECT_EQ(ApplyAttack(kMember, kEnemy, 100, 0, 0x100, 1, AttackFlag::IgnoreDefence, -1, 100,
                        nullptr),
            100);
  EXPECT_EQ(enemy_->HP, 100000);
  EXPECT_EQ(enemy_->FlinchFrames, 16);
  auto* shown = dynamic_cast<CNumberMessage*>(BattleScene.BattleMessageList.Next);
  ASSERT_NE(shown, nullptr);
  // Only the element number appears: no red LP number follows it.
  EXPECT_EQ(shown->Next, nullptr);
  EXPECT_EQ(shown->Kind, CNumberMessage::kElement);
  EXPECT_STREQ(shown->Text, "100");
}

}  // namespace
