// Healing, SP, LP, stat changes, statuses, cures, dispels and cancels: the
// amounts, the pop-ups and the draws each rule takes.

#include <gtest/gtest.h>

#include "battle/status_rules.h"
#include "battle/battle_targeting.h"
#include "database/action_data.h"
#include "database/character_data.h"
#include "database/status_data.h"
#include "rules_fixture.h"
#include "support/sound_effect_log.h"

namespace {

// Calls the battle status rules one by one on a member and an enemy from the shared fixture, then
// checks the returned amount against what the call left behind: character data, pop-ups, random
// draws and sounds. Tables of cases run through one loop, which calls SetUp() again per case so
// that HP, statuses, abilities and queued pop-ups do not carry over. Where chance matters,
// ScriptRandom fixes the roll before the rule runs, and the difference in RandomDraws() shows
// whether a roll was made. Many cases come in pairs on either side of a threshold, so a change of
// rounding or comparison shows up.
constexpr uint32_t kWhite = 0xFFFFFFFF, kGreen = 0xFF00FF00, kCyan = 0xFF00FFFF,
                   kRed = 0xFFFF0000, kGrey = 0xFFB0B0B0;

class StatusRules : public RulesTest {};

// Indexes outside the table name nobody: the rules leave them alone.
TEST_F(StatusRules, IndexesOutsideTheTableNameNobody) {
  // One past the end is refused like a negative index, while the last valid index still gives the
  // table's own entry.
  EXPECT_EQ(BattleCharacterAt(-1), nullptr);
  EXPECT_EQ(BattleCharacterAt(kCombatants), nullptr);
  EXPECT_EQ(BattleCharacterAt(kCombatants - 1), BattleScene.CharacterTable[kCombatants - 1]);
  EXPECT_EQ(RecoverHP(-1, kCombatants, 10, 7, false), 0);
  // Chance 100 and the request for failure text are both set, so 0 and an empty text list can come
  // only from the bad indexes.
  EXPECT_EQ(InflictStatus(100, -1, kCombatants, StatusId::Poison, -1, true), 0);
  EXPECT_TRUE(Texts().empty());
}

// Healing has a floor of 1 and skips a target at 0 HP unless the revive flag is set. The healer's
// bonus is applied first and the LP share is taken from the raised amount: 100 with a bonus of 50
// heals 150, and 3% of that is 4.5, cut to 4.
TEST_F(StatusRules, RecoverHP) {
  constexpr int32_t kHealingBonus = 0x82;
  struct Case {
    const char* what;
    int32_t amount, hp;
    bool revive, bonus, lp_ability;
    int32_t healed, lp_back;
  };
  const Case cases[] = {
      {"0 heals 1", 0, 1000, false, false, false, 1, 0},
      {"a plain heal", 100, 1000, false, false, false, 100, 0},
      {"the fallen are not healed", 100, 0, false, false, false, 0, 0},
      {"one at 1 HP still stands", 100, 1, false, false, false, 100, 0},
      {"unless revived", 100, 0, true, false, false, 100, 0},
      {"healing bonus 50", 100, 1000, false, true, false, 150, 0},
      {"and ability 308 gives 3% as LP", 100, 1000, false, true, true, 150, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    enemy_->HP = c.hp;
    // Damage counts LP lost, so it must start above 0 for the LP given back to be visible: the
    // last case brings it from 100 to 96.
    enemy_->Data->Damage = 100;
    if (c.bonus) GiveKind(kMember, kHealingBonus, 50);
    if (c.lp_ability) GiveCharacterAbility(kMember, 308);
    EXPECT_EQ(RecoverHP(kMember, kEnemy, c.amount, 7, c.revive), c.healed);
    EXPECT_EQ(enemy_->HP, c.hp + c.healed);
    EXPECT_EQ(enemy_->Data->Damage, 100 - c.lp_back);
    const auto popups = PopUps();
    // A refused heal leaves no pop-up at all, not even a zero, and the checks below need at least
    // one entry.
    if (c.healed == 0) {
      EXPECT_TRUE(popups.empty());
      continue;
    }
    ASSERT_FALSE(popups.empty());
    // The HP number is the last pop-up and the LP number, when there is one, the first. With a
    // plain heal both ends of the list are the same entry.
    EXPECT_EQ(popups.back().text, std::to_string(c.healed));
    EXPECT_EQ(popups.back().bottom, kGreen);
    if (c.lp_back > 0) {
      EXPECT_EQ(popups.front().text, std::to_string(c.lp_back));
    }
  }
}

// LP recovery lowers Damage and LP damage raises it: 500 to 300, then to 350. The calls run on one
// state without a reset, so the four pop-ups checked at the end stand in call order.
TEST_F(StatusRules, LPAndSPPopUps) {
  member_->Data->Damage = 500;
  EXPECT_EQ(RecoverLP(kMember, 200), 200);
  EXPECT_EQ(member_->Data->Damage, 300);
  EXPECT_EQ(InflictLPDamage(kMember, 50, 7), 50);
  EXPECT_EQ(member_->Data->Damage, 350);

  member_->Data->SPMax[1] = 10;
  member_->Data->SPUsed[1] = 6;
  // The pool is counted from 0 but shown from 1, so pool 1 reads SP2. RecoverSP takes pool,
  // amount, target, whereas DrainSP takes pool, target, amount; all are integers, so swapped
  // arguments would still compile.
  EXPECT_EQ(RecoverSP(1, 2, kMember), 2);
  EXPECT_EQ(member_->Data->SPUsed[1], 4);
  // With 4 of 10 used, 6 are left. The drain empties the pool but still returns and shows the 20
  // asked for, so the return value is not the amount really lost.
  EXPECT_EQ(DrainSP(1, kMember, 20), 20) << "more than is left";
  EXPECT_EQ(member_->Data->SPLeft(1), 0);

  const auto p = PopUps();
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[0].text, "200");
  EXPECT_EQ(p[0].top, kCyan);
  EXPECT_EQ(p[1].text, "50");
  EXPECT_EQ(p[1].top, kRed);
  EXPECT_EQ(p[2].text, "SP2 +2");
  EXPECT_EQ(p[2].bottom, kCyan);
  EXPECT_EQ(p[3].text, "SP2 -20");
  EXPECT_EQ(p[3].bottom, kRed);
}

// The LP damage number carries the amount asked; its text is what was dealt.
TEST_F(StatusRules, LPDamageShowsTheAmountAskedAndTheTextOfWhatWasDealt) {
  GiveCharacterAbility(kMember, 267);  // quarters LP damage
  EXPECT_EQ(InflictLPDamage(kMember, 100, 9), 25);
  // The list head holds no message itself; the first pop-up hangs from its Next. The cast gives
  // null for another message class, hence the assertion before the fields are read.
  auto* n = dynamic_cast<CNumberMessage*>(BattleScene.BattleMessageList.Next);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->Kind, CNumberMessage::kRed);
  EXPECT_EQ(n->Value, 100);
  EXPECT_STREQ(n->Text, "25");
  // The serial is the third argument of InflictLPDamage, carried through to the number.
  EXPECT_EQ(n->ActionSerial, 9);
}

TEST_F(StatusRules, ChangeStat) {
  struct Case {
    const char* what;
    int32_t amount, stat, target_skill, source_skill;
    int32_t buff, change;
    const char* text;
    uint32_t colour;
  };
  // A refused lowering still shows its pop-up, as +0 in white, while an unknown stat value shows
  // +0 in green under a question mark. The cap applies to the stored buff, the returned change and
  // the text alike: 20000 becomes 9999 in all three.
  const Case cases[] = {
      {"a raising", 10, StatBit::Attack, -1, -1, 0, 10, "AT+10", kGreen},
      {"a lowering", -20, StatBit::MagicDefence, -1, -1, 3, -20, "MD-20", 0xFF8080FF},
      {"ability 336 refuses lowerings", -50, StatBit::Attack, 336, -1, 0, 0, "AT+0", kWhite},
      {"ability 425 doubles raisings", 10, StatBit::Speed, -1, 425, 4, 20, "SPD+20", kGreen},
      {"another stat value", 10, 64, -1, -1, -1, 0, "?+0", kGreen},
      {"the buff is at most 9999", 20000, StatBit::Defence, -1, -1, 1, 9999, "DF+9999", kGreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.target_skill >= 0) GiveCharacterAbility(kEnemy, c.target_skill);
    if (c.source_skill >= 0) GiveCharacterAbility(kMember, c.source_skill);
    EXPECT_EQ(ChangeStat(c.amount, kMember, kEnemy, c.stat), c.change);
    // A buff of -1 marks the unknown stat, which has no slot to look at; as an index it would read
    // outside the array.
    if (c.buff >= 0) {
      EXPECT_EQ(enemy_->Buff[c.buff], c.change);
    }
    const auto p = PopUps();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].text, c.text);
    EXPECT_EQ(p[0].top, c.colour);
  }
  // A fallen target differs from a refused lowering: nothing changes and no +0 is shown either.
  SetUp();
  enemy_->HP = 0;
  EXPECT_EQ(ChangeStat(10, kMember, kEnemy, StatBit::Attack), 0);
  EXPECT_TRUE(PopUps().empty());
}

TEST_F(StatusRules, InflictStatus) {
  constexpr int32_t kAvoidance = 0x1A, kGuardKind = 0x15;
  struct Case {
    const char* what;
    int32_t chance, status, turns;
    int32_t avoidance, guard_bits, source_skill;
    int32_t roll;  // Random(1000), -1 when nothing is drawn
    int32_t laid;
    const char* text;
  };
  // The roll is out of 1000 and must be below the threshold. 30% against 50% avoidance gives 15%,
  // so 149 lands and 150 misses; ability 378 turns 20% into 30%, so 299 lands and 300 misses.
  // Chance 0 fails even on a roll of 0. Turns of -1 leave the length to the rule, here 255 for
  // POISON, 4 for SLEEP and 1 for STUN, while an explicit 3 is kept.
  const Case cases[] = {
      {"30% against 50% avoidance: below 150", 30, StatusId::Poison, -1, 50, 0, -1, 149, 255,
       "POISON"},
      {"30% against 50% avoidance: 150 misses", 30, StatusId::Poison, -1, 50, 0, -1, 150, 0,
       "MISS!"},
      {"avoidance does not touch a good status", 30, StatusId::Boost, 3, 50, 0, -1, 299, 3,
       "BOOST!"},
      {"avoidance does not touch a good status: 300 misses", 30, StatusId::Boost, 3, 50, 0, -1,
       300, 0, "MISS!"},
      {"the guard bit", 100, StatusId::Sleep, -1, 0, 1 << StatusId::Sleep, -1, -1, 0, "GUARD"},
      {"full avoidance: guard", 100, StatusId::Sleep, -1, 100, 0, -1, -1, 0, "GUARD"},
      {"ability 400 ignores the guard bit", 100, StatusId::Sleep, -1, 0, 1 << StatusId::Sleep,
       400, 999, 4, "SLEEP"},
      {"ability 400: chance 0 still fails", 0, StatusId::Sleep, -1, 0, 0, 400, 0, 0, "MISS!"},
      {"ability 378: half again", 20, StatusId::Stun, -1, 0, 0, 378, 299, 1, "STUN!"},
      {"ability 378: half again, 300 misses", 20, StatusId::Stun, -1, 0, 0, 378, 300, 0, "MISS!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.avoidance) GiveKind(kEnemy, kAvoidance, c.avoidance);
    // The guard value is a mask with one bit per status number, not a percentage like the
    // avoidance above.
    if (c.guard_bits) GiveKind(kEnemy, kGuardKind, c.guard_bits);
    if (c.source_skill >= 0) GiveCharacterAbility(kMember, c.source_skill);
    ScriptRandom({Draw(c.roll < 0 ? 0 : c.roll, 1000)});
    const int64_t before = RandomDraws();
    EXPECT_EQ(InflictStatus(c.chance, kMember, kEnemy, c.status, c.turns, true), c.laid);
    // A guarded status must be refused before the roll. An extra draw would shift the random
    // sequence for whatever draws next.
    EXPECT_EQ(RandomDraws() - before, c.roll < 0 ? 0 : 1);
    // The rule returns the turns laid, and the character must hold the same number; -1 is what
    // GetStatusTurns gives for a status that is not there.
    EXPECT_EQ(GetStatusTurns(enemy_, c.status), c.laid > 0 ? c.laid : -1);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0], c.text);
    // MISS! and GUARD share the grey; a status that lands takes its colour from its table row.
    EXPECT_EQ(PopUps()[0].top, c.laid == 0 ? kGrey : StatusTable[c.status].Colour);
  }
}

TEST_F(StatusRules, InflictStatusQuietlyAndOnAFullTable) {
  ScriptRandom({Draw(999, 1000)});
  EXPECT_EQ(InflictStatus(50, kMember, kEnemy, StatusId::Seal, -1, false), 0);
  EXPECT_TRUE(Texts().empty()) << "no failure text unless asked";
  // These eight statuses fill the table, so even a chance of 100 finds no room, and the refusal
  // stays silent although failure text is asked for.
  for (int32_t s : {8, 9, 10, 11, 12, 15, 16, 17}) enemy_->AddStatus(s, 5);
  EXPECT_EQ(InflictStatus(100, kMember, kEnemy, StatusId::Seal, -1, true), 0);
  EXPECT_TRUE(Texts().empty()) << "a full table refuses silently";
  enemy_->HP = 0;
  // Counting starts here so that the rolls made above are left out: a fallen target is refused
  // without a draw.
  const int64_t before = RandomDraws();
  EXPECT_EQ(InflictStatus(100, kMember, kEnemy, StatusId::Ink, -1, true), 0);
  EXPECT_EQ(RandomDraws(), before);
}

TEST_F(StatusRules, StatusesThatChangeTheQueuedAction) {
  // SLEEP drops the queued action.
  enemy_->QueuedAction = 9;
  EXPECT_GT(InflictStatus(100, kMember, kEnemy, StatusId::Sleep, -1, false), 0);
  EXPECT_EQ(enemy_->QueuedAction, -1);

  // CHARM on a combatant with nothing queued re-aims nothing: one draw only.
  SetUp();
  // The count is taken after SetUp() so that it covers the one call under test; the single draw is
  // the status roll itself.
  const int64_t before = RandomDraws();
  EXPECT_GT(InflictStatus(100, kMember, kEnemy, StatusId::Charm, -1, false), 0);
  EXPECT_EQ(RandomDraws() - before, 1);
  EXPECT_EQ(enemy_->QueuedAction, -1);

  // CHARM re-aims a queued action with one more draw, but not that of one
  // who cannot act.
  struct Aim {
    const char* what;
    int32_t status;  // laid beforehand, -1 none
    int64_t draws;
    int32_t target;
  };
  // The awake case costs two draws, the status roll and the choice of a new target. The sleeper
  // costs just the roll and keeps the target it was given.
  for (const Aim& c : {Aim{"awake: re-aimed at its own side", -1, 2, kEnemy},
                       Aim{"asleep: left alone", StatusId::Sleep, 1, kMember + 1}}) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.status >= 0) enemy_->AddStatus(c.status, 3);
    enemy_->QueuedAction = 9;
    enemy_->Target = kMember + 1;
    const int64_t start = RandomDraws();
    EXPECT_GT(InflictStatus(100, kMember, kEnemy, StatusId::Charm, -1, false), 0);
    EXPECT_EQ(RandomDraws() - start, c.draws);
    EXPECT_EQ(enemy_->Target, c.target);
  }

  // GRAVITY and SKYWALK! push each other out.
  SetUp();
  enemy_->AddStatus(StatusId::SkyWalk, 5);
  InflictStatus(100, kMember, kEnemy, StatusId::Gravity, -1, false);
  EXPECT_FALSE(StatusLasts(enemy_, StatusId::SkyWalk));
  // This leans on the call above having laid GRAVITY, so the two calls must stay in this order.
  InflictStatus(100, kMember, kEnemy, StatusId::SkyWalk, -1, false);
  EXPECT_FALSE(StatusLasts(enemy_, StatusId::Gravity));

  // DIVE! ends the turn for the round.
  SetUp();
  InflictStatus(100, kMember, kEnemy, StatusId::Mole, -1, false);
  // DIVE! pushes the count to at least 1000, where PARALYSE and SEAL in the next test bring it
  // just to 1.
  EXPECT_GE(enemy_->ActionsThisRound, 1000);
}

// PARALYSE ends the turn of one about to use a weapon skill or plain hit,
// SEAL that of one about to cast; neither touches the other kind.
TEST_F(StatusRules, ParalyseAndSealEndTheTurnOfTheKindTheyBlock) {
  // An action of exactly these category bits (ActionFlags bits 0-6).
  auto first_of = [](uint32_t category) {
    // Ids without a row give null and are skipped. The mask drops the higher flag bits, so a row
    // matches when its category is exactly the one asked for, not a mix.
    for (int32_t id = 0; id < 256; ++id) {
      const CComSkillData* row = FindActionRow(id);
      if (row != nullptr && (row->ActionFlags & 0x7F) == category) return id;
    }
    return -1;
  };
  const int32_t blow = first_of(0x2), spell = first_of(0x20);
  // Without a match the id would be -1, which means nothing queued, and the cases below would no
  // longer test a blocked action.
  ASSERT_GE(blow, 0);
  ASSERT_GE(spell, 0);
  struct Case {
    int32_t status, queued;
    bool asleep, turn_ends;
  };
  const Case cases[] = {
      {StatusId::Paralyse, blow, false, true},
      {StatusId::Paralyse, spell, false, false},
      {StatusId::Seal, spell, false, true},
      {StatusId::Seal, blow, false, false},
      // One who cannot act keeps its turn, to act should a hit wake it.
      {StatusId::Paralyse, blow, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "status " << c.status << " action " << c.queued
                                    << (c.asleep ? " asleep" : ""));
    SetUp();
    if (c.asleep) enemy_->AddStatus(StatusId::Sleep, 3);
    enemy_->QueuedAction = c.queued;
    // The status must really land before the count is read; otherwise a miss would pass for a turn
    // rightly kept.
    ASSERT_GT(InflictStatus(100, kMember, kEnemy, c.status, -1, false), 0);
    EXPECT_EQ(enemy_->ActionsThisRound, c.turn_ends ? 1 : 0);
  }
}

// CHARM and BERSERK are cured by the same call, yet the turn count rises by one, not by one per
// status. BOOST is a good status and stays.
TEST_F(StatusRules, CureEndsACharmedBerserkersTurnOnce) {
  enemy_->AddStatus(StatusId::Charm, 3);
  enemy_->AddStatus(StatusId::Berserk, 3);
  enemy_->AddStatus(StatusId::Boost, 3);
  enemy_->QueuedAction = 9;
  EXPECT_TRUE(CureStatuses(kEnemy));
  EXPECT_EQ(enemy_->ActionsThisRound, 1);
  EXPECT_FALSE(StatusLasts(enemy_, StatusId::Charm));
  EXPECT_TRUE(StatusLasts(enemy_, StatusId::Boost));
  ASSERT_EQ(PopUps().size(), 1u);
  EXPECT_EQ(PopUps()[0].text, "CURE!");
  EXPECT_EQ(PopUps()[0].top, kGreen);

  // The first CURE! has to be cleared away, or the check for no pop-up could not tell the two
  // calls apart. BOOST is still on the enemy here and does not count as something to cure.
  DeleteMessageList(&BattleScene.BattleMessageList);
  EXPECT_FALSE(CureStatuses(kEnemy)) << "nothing left to cure";
  EXPECT_TRUE(PopUps().empty());
}

TEST_F(StatusRules, DispelAlwaysShowsItself) {
  // With nothing to remove the result is false, but DISPEL! is shown all the same; this call
  // accounts for the first of the two texts expected below.
  EXPECT_FALSE(DispelStatuses(kEnemy));
  enemy_->AddStatus(StatusId::Barrier, 1);
  enemy_->AddStatus(StatusId::Poison, 5);
  EXPECT_TRUE(DispelStatuses(kEnemy));
  EXPECT_FALSE(StatusLasts(enemy_, StatusId::Barrier));
  // A dispel takes the good status and leaves the bad one, the reverse of a cure.
  EXPECT_TRUE(StatusLasts(enemy_, StatusId::Poison));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"DISPEL!", "DISPEL!"}));
  EXPECT_EQ(PopUps()[0].top, 0xFF808080u);
}

TEST_F(StatusRules, TryCancelAction) {
  struct Case {
    const char* what;
    int32_t source_sp, target_sp, roll;
    bool cancelled;
  };
  // The base chance is 20 and the roll, out of 100, must be below the result. A source of 10
  // against 20 halves it to 10, so 9 cancels and 10 does not. A source of 0 also gets 10, where a
  // plain ratio would give 0.
  const Case cases[] = {
      {"half the target's mind: chance 10", 10, 20, 9, true},
      {"half the target's mind: not at 10", 10, 20, 10, false},
      {"a far stronger mind: trunc(20 + 0.99 x 10) = 29", 100, 1, 28, true},
      {"a far stronger mind: not at 29", 100, 1, 29, false},
      {"no SP base at all: half the chance", 0, 20, 10, false},
      {"no SP base at all: 9 cancels", 0, 20, 9, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    member_->Data->SPBase = c.source_sp;
    enemy_->Data->SPBase = c.target_sp;
    ScriptRandom({Draw(c.roll, 100)});
    EXPECT_EQ(TryCancelAction(kEnemy, kMember, 20), c.cancelled);
    // A cancel uses up one action of the target's round; a failed one changes nothing and shows no
    // text.
    EXPECT_EQ(enemy_->ActionsThisRound, c.cancelled ? 1 : 0);
    EXPECT_EQ(Texts().size(), c.cancelled ? 1u : 0u);
  }
  SetUp();
  const int64_t before = RandomDraws();
  // Cancelling oneself, and a target with ability 362, are both refused before the roll, even at
  // chance 100.
  EXPECT_FALSE(TryCancelAction(kMember, kMember, 100));
  GiveCharacterAbility(kEnemy, 362);
  EXPECT_FALSE(TryCancelAction(kEnemy, kMember, 100));
  EXPECT_EQ(RandomDraws(), before);
}

// Each rule's sound, and the rules that play none.
TEST_F(StatusRules, Sounds) {
  struct Case {
    const char* what;
    // The call is stored rather than made while the table is built, so that it runs after SetUp()
    // and with the sound log in place.
    std::function<void()> rule;
    std::vector<int> played;
  };
  const Case cases[] = {
      {"HP recovery", [] { RecoverHP(kMember, kEnemy, 10, 7, false); }, {21}},
      {"HP recovery of the fallen: none", [this] {
         enemy_->HP = 0;
         RecoverHP(kMember, kEnemy, 10, 7, false);
       }, {}},
      {"LP recovery", [] { RecoverLP(kEnemy, 10); }, {21}},
      {"LP damage: none", [] { InflictLPDamage(kEnemy, 10, 7); }, {}},
      {"SP recovery", [] { RecoverSP(0, 1, kEnemy); }, {21}},
      {"SP drain: none", [] { DrainSP(0, kEnemy, 1); }, {}},
      {"a raising", [] { ChangeStat(5, kMember, kEnemy, StatBit::Speed); }, {23}},
      {"a lowering", [] { ChangeStat(-5, kMember, kEnemy, StatBit::Speed); }, {25}},
      {"a change of 0: none", [] { ChangeStat(0, kMember, kEnemy, StatBit::Speed); }, {}},
      {"a status: its own sound", [] { InflictStatus(100, kMember, kEnemy, StatusId::Poison, -1, false); },
       {StatusTable[StatusId::Poison].Sound}},
      {"a failed status: none", [] { InflictStatus(0, kMember, kEnemy, StatusId::Poison, -1, true); },
       {}},
      {"a cure", [this] {
         enemy_->AddStatus(StatusId::Ink, 3);
         CureStatuses(kEnemy);
       }, {39}},
      {"nothing to cure: none", [] { CureStatuses(kEnemy); }, {}},
      {"a dispel, even of nothing", [] { DispelStatuses(kEnemy); }, {31}},
  };
  // The POISON case takes its expected sound from the table, so the row must name a real one for
  // that case to mean anything.
  ASSERT_GE(StatusTable[StatusId::Poison].Sound, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // A new log per case, made after SetUp(), keeps sounds from the set-up and from earlier cases
    // out of the comparison.
    SoundEffectLog sounds;
    c.rule();
    // The whole list is compared, so a sound played twice or an extra one fails as surely as a
    // missing one.
    EXPECT_EQ(sounds.Take(), c.played);
  }
}

}  // namespace
