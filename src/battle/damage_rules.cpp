/*
 * Works out what an attack does to its targets, from the first check to the side effects of
 * contact. ApplyAttackToTargets runs ApplyAttack on each target in turn; ApplyAttack gathers
 * attack value, power, defence, critical chance and element rate, consults GetElementRate and
 * RollHit, and passes the amount to TakeDamage or RecoverHP. It calls itself for extra strikes,
 * reflected magic and needle hit-backs, and the flags or the attacker index handed down keep those
 * calls from going on without end. Field magic, round and battle flags are read from BattleScene,
 * while a CBattleAction carries damage totals from strike to strike. Steps spend status turns and
 * roll dice as they go, so their order is part of the rules.
 */
#include "battle/damage_rules.h"

#include <algorithm>
#include <cstdio>

#include "battle/battle_action.h"
#include "battle/battle_character.h"
#include "battle/battle_effect.h"
#include "battle/battle_observer.h"
#include "battle/battle_message.h"
#include "battle/battle_scene.h"
#include "battle/status_rules.h"
#include "database/character_data.h"
#include "database/skill_data.h"
#include "database/status_data.h"
#include "game/sound_helpers.h"
#include "platform/random.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr int32_t kMissSound = 18;
constexpr int32_t kHitBackSound = 30;
constexpr int32_t kMaxDamage = 99999;

// Ability kinds.
constexpr int32_t kWeaponElementKind = 0x10;
constexpr int32_t kElementBoostKind = 0x11;
constexpr int32_t kAbsorbKind = 0xF;
constexpr int32_t kContactStatusKind = 0x17;
constexpr int32_t kContactStatDropKind = 0x19;
constexpr int32_t kCritChanceKind = 0x1E;
constexpr int32_t kEvasionKind = 0x21;
constexpr int32_t kPierceDefenceKind = 0x2D;
constexpr int32_t kPierceMagicDefenceKind = 0x2E;
constexpr int32_t kPierceResistanceKind = 0x2F;
constexpr int32_t kNeedleKind = 0x99;

// Abilities.
constexpr int32_t kSkillAbsorbIgnored = 249, kSkillAbsorbBlocked = 248;
constexpr int32_t kSkillPrecision = 250;
constexpr int32_t kSkillDamageBooster = 255;
constexpr int32_t kSkillStopper = 292;
constexpr int32_t kSkillDoubleHit = 304;
constexpr int32_t kSkillDamageReducer = 307;
constexpr int32_t kSkillAntiAir = 337;
constexpr int32_t kSkillStartDash = 342;
constexpr int32_t kSkillThunderArt = 344, kSkillTreeArt = 345;
constexpr int32_t kSkillNoAntiAir = 347;
constexpr int32_t kSkillMagicCritical = 348;
constexpr int32_t kSkillElementChange = 349;
constexpr int32_t kSkillMagicReflect = 350;
constexpr int32_t kSkillChipping = 351;
constexpr int32_t kSkillSureCritical = 353;
constexpr int32_t kSkillSwapKinds = 354;
constexpr int32_t kSkillCriticalGuard = 361;
constexpr int32_t kSkillAntiGiant = 363;
constexpr int32_t kSkillUndead = 365;
constexpr int32_t kSkillAntiUndead = 368;
constexpr int32_t kSkillGlassBody = 391;
constexpr int32_t kSkillLonelyDream = 403;

// Bits of BattleScene.Flags. Under this one, hits on enemies get power 0, while hits on the party
// ignore defence and have ten times the power.
constexpr int32_t kScriptedBattle = 0x80;
constexpr int32_t kPartyOnlyDamage = 0x2000000;

constexpr int32_t kElements[5] = {Element::None, Element::Fire, Element::Ice, Element::Wind,
                                  Element::Earth};
// Runs in step with kElements: the ability kind at index i holds the resistance to the element at
// index i, so both lists must keep one order.
constexpr int32_t kResistanceKind[5] = {0xE, 0xA, 0xB, 0xC, 0xD};

int32_t Trunc(double v) { return static_cast<int32_t>(v); }

// Amounts above 0x7FFF stand for negative ones. Each ability is decoded on
// its own before they are added: two weaknesses of one element stay a
// weakness rather than wrapping round into a resistance.
int32_t SignedAbilitySum(CBattleCharacter* c, int32_t kind) {
  CCharacterData* data = c->Data;
  if (data == nullptr) return 0;
  int32_t total = 0;
  for (int32_t i = 0; i < CCharacterData::kListCapacity; ++i) {
    const int32_t skill = data->Abilities[i];
    if (!SkillTable.Contains(skill)) continue;
    const int32_t value = SkillTable[skill].Value;
    if (AbilityKind::Of(value) != kind) continue;
    // Asking for a sum also reports each matching ability as applied, so this is not a pure query;
    // GetElementRate triggers it once for each element it weighs.
    data->OnAbilityApplied(i);
    const int32_t amount = AbilityKind::AmountOf(value);
    // 0xFFCD is 65485, which gives 65485 - 65535 = -50, a weakness of 50. Two such abilities add
    // up to -100.
    total += amount > 0x7FFF ? amount - 0xFFFF : amount;
  }
  return total;
}

// FieldMagic on f of element bit e: the raised element x 1.5, the opposed
// one halved (fire and ice, wind and earth).
int32_t FieldScaled(int32_t e, int32_t f) {
  const int32_t field = BattleScene.FieldMagic;
  int32_t up = 0, down = 0;
  switch (e) {
    case Element::Fire: up = 1, down = 2; break;
    case Element::Ice: up = 2, down = 1; break;
    case Element::Wind: up = 3, down = 4; break;
    case Element::Earth: up = 4, down = 3; break;
    default: return f;
  }
  // Field values 1 to 4 act here, turning a rate of 100 into 150 or 50. Values 5 and 6 match
  // neither side and act on the power in ApplyAttack instead.
  if (field == up) return f + f / 2;
  if (field == down) return f / 2;
  return f;
}

void ShowStandardEffect(CBattleCharacter* target, int32_t size, uint32_t colour) {
  CreateBattleEffect(&BattleScene.FrontEffectList, 0, GetScreenCenterX(target),
                     GetScreenCenterY(target), size, target->IsEnemySide() ? 2 : 0, 2, colour);
}

}  // namespace

// The returned array is static: entry i belongs to targets[i], only the first Count entries are
// from this call, and the next call overwrites them. Callers must be ready for null, which is the
// answer to an empty target list.
const int32_t* ApplyAttackToTargets(const TargetList& targets, int32_t attacker, int32_t power,
                                    int32_t base, int32_t type, int32_t element, int32_t flags,
                                    int32_t sound, CBattleAction* action) {
  NoteRuleCall("ApplyAttackToTargets", {attacker, power, base, type, element, flags, sound}, &targets);
  static int32_t results[TargetList::kCapacity];
  CBattleCharacter* a = BattleCharacterAt(attacker);
  // The charge still doubles this action and runs out at the next count-down.
  if (a != nullptr && StatusLasts(a, StatusId::Charge)) SetStatusTurns(a, StatusId::Charge, 1);
  if (targets.Count == 0) {
    // With nobody to hit, an evadable attack sounds like a miss and other attacks play their own
    // sound; a negative sound stays silent.
    const int32_t se = (type & AttackType::Evadable) != 0 ? kMissSound : sound;
    if (se >= 0) PlaySE(se);
    return nullptr;
  }
  for (int32_t i = 0; i < targets.Count; ++i) {
    results[i] = ApplyAttack(attacker, TargetIndex(targets[i]), power, base, type, element, flags,
                             sound, TargetPercent(targets[i]), action);
  }
  return results;
}

// Returns the damage worked out for this strike, 0 when it was reflected, and -1 when it dealt
// nothing because it missed, was absorbed or could not apply. Damage of the extra strikes made on
// the way is not added to the result.
int32_t ApplyAttack(int32_t attacker, int32_t target, int32_t power, int32_t base, int32_t type,
                    int32_t element, int32_t flags, int32_t sound, int32_t percent,
                    CBattleAction* action) {
  NoteRuleCall("ApplyAttack", {attacker, target, power, base, type, element, flags, sound, percent});
  CBattleCharacter* t = BattleCharacterAt(target);
  if (t == nullptr) return -1;
  const bool with_attacker = attacker != -1;
  CBattleCharacter* a = BattleCharacterAt(attacker);
  // Kept as received, because power, type and flags are all changed below and a reflected attack
  // has to start again from these.
  const int32_t given_power = power, given_type = type, given_flags = flags;
  int32_t P = power;

  if (a != nullptr && IsStanding(a)) {
    // The extra strike lands before the main one, at 30 percent when percent is 100. It gets the
    // power and type as given, since the nested call applies the charge and the kind swap itself,
    // and the DoubleHit flag stops it from doubling again.
    if (StatusLasts(a, StatusId::Double) && (flags & AttackFlag::DoubleHit) == 0) {
      ApplyAttack(attacker, target, power, base, type, element, flags | AttackFlag::DoubleHit,
                  sound, Trunc(percent * 0.3), action);
    }
    // The two branches undo each other's bits, and the else keeps an attack that has just been
    // turned from being turned straight back. A SecondHit strike arrives already swapped, so a
    // further swap would restore the old kind.
    if ((flags & AttackFlag::SecondHit) == 0 && HasPassiveSkill(a, kSkillSwapKinds)) {
      if ((type & AttackType::Physical) != 0) {
        type = (type & ~0xB0) | 0x204;
      } else if ((type & AttackType::Magic) != 0) {
        type = (type & ~0x204) | 0xB0;
      }
    }
    // A SecondHit strike is handed P after this doubling, so it is left out here: power 100
    // becomes 200 for both strikes, not 400 for the second.
    if (StatusLasts(a, StatusId::Charge) && (flags & AttackFlag::SecondHit) == 0) P *= 2;
    if ((type & AttackType::Physical) != 0) {
      if (HasPassiveSkill(a, kSkillAntiAir)) flags |= AttackFlag::AntiAir;
      if (HasPassiveSkill(a, kSkillAntiUndead)) flags |= AttackFlag::AntiUndead;
    }
    if ((type & AttackType::Magic) != 0 && HasPassiveSkill(a, kSkillMagicCritical))
      type |= AttackType::CanCrit;
    // This strike repeats at full percent with the swapped type and doubled power. Together with
    // the Double status an attack can reach five strikes, at 30, 30, 30, 100 and 100 percent,
    // because the SecondHit strike still gets its own Double strike and the Double strike its own
    // second hit.
    if ((type & AttackType::Physical) != 0 && (flags & AttackFlag::SecondHit) == 0 &&
        HasPassiveSkill(a, kSkillDoubleHit)) {
      ApplyAttack(attacker, target, P, base, type, element, flags | AttackFlag::SecondHit, sound,
                  percent, action);
    }
  }

  // These checks come after the extra strikes, because a needle's hit-back during one of them can
  // fell the attacker before the main strike is due.
  if (IsFloating(t) && (flags & AttackFlag::Ground) != 0) return -1;
  // Whatever its index: a fallen or absent attacker deals nothing.
  if (with_attacker && (a == nullptr || !IsStanding(a))) return -1;
  // A hit that cannot kill has nothing to deal to the fallen; its 0 would
  // still set off a needle's hit-back and an absorber's healing.
  if ((flags & AttackFlag::CannotKill) != 0 && t->HP <= 0) return -1;

  if ((type & AttackType::Magic) != 0 && (flags & AttackFlag::Reflected) == 0 && IsStanding(t) &&
      a != nullptr) {
    bool reflected = false;
    // The status is tried before the passive skill and pays one turn for each attack it turns
    // back. The Reflected flag on the returning attack lets it bounce only once, even between two
    // reflecting characters.
    if (StatusLasts(t, StatusId::Reflect)) {
      SpendStatusTurn(t, StatusId::Reflect);
      reflected = true;
    } else {
      reflected = HasPassiveSkill(t, kSkillMagicReflect);
    }
    if (reflected) {
      ShowStandardEffect(t, 55, 0x80FFFFFF);
      ShowBattleMessage(target, "REFLECT!", kWhite, kWhite);
      // The attack as it was given: the charge and the kind swap apply once more
      // on the way back, not twice.
      ApplyAttack(attacker, attacker, given_power, base, given_type, element,
                  given_flags | AttackFlag::Reflected, sound, percent, action);
      return 0;
    }
  }

  const int32_t field = BattleScene.FieldMagic;
  // A is the attack value and P the percentage applied to it. Without an attacker there are no
  // stats to read, so the given power itself becomes the value at 100 percent.
  int32_t A = 0;
  if (a == nullptr) {
    A = P;
    P = 100;
  } else {
    switch (type & AttackType::ValueMask) {
      case 0:
        A = GetAT(a);
        // Field 5 favours attacks based on GetAT and field 6 those based on GetMA: power 100
        // becomes 150 on the favoured side and 75 would need two steps, so the other side simply
        // drops to 50.
        if (field == 5) P = P + P / 2;
        if (field == 6) P = P / 2;
        break;
      case 1:
        A = GetMA(a);
        if (field == 6) P = P + P / 2;
        if (field == 5) P = P / 2;
        break;
      case 2:
        A = P;
        P = 100;
        break;
      default:
        A = 0;
        break;
    }
    // Weak party members hit as if they had at least the base.
    if (!a->IsEnemySide()) {
      // With base 100, an attack value of 40 becomes 100, 80 becomes 100 + 30 / 2 = 115, and from
      // 150 on it stays as it is. The three ranges join without a jump, so a higher value never
      // hits for less.
      if (A < base / 2) {
        A = base;
      } else if (A < 3 * base / 2) {
        A = base + (A - base / 2) / 2;
      }
    }
  }

  // A defence selector that is neither 0 nor 4 leaves D at 0, so the attack meets no defence.
  int32_t D = 0;
  if ((type & AttackType::DefenceMask) == 0) D = GetDF(t);
  if ((type & AttackType::DefenceMask) == 4) D = GetMD(t);

  if ((BattleScene.Flags & kScriptedBattle) != 0) {
    if (target >= kEnemyFirst) {
      P = 0;
    } else {
      D = 0;
      P *= 10;
    }
  }
  // Leaves at least half of the attack value standing against party members at this point: with A
  // at 200, D is at most 100.
  if ((BattleScene.Flags & kPartyOnlyDamage) != 0 && target < kEnemyFirst) D = std::min(D, A / 2);
  // A sleeper cannot dodge, so RollHit is skipped below. The sure critical also asks for an
  // evadable attack and therefore does not apply to a sleeper.
  if (StatusLasts(t, StatusId::Sleep)) type &= ~AttackType::Evadable;

  if (a != nullptr) {
    int32_t r = 0;
    if ((type & AttackType::DefenceMask) == 0) r = AbilityBonus(a, kPierceDefenceKind, false);
    if ((type & AttackType::DefenceMask) == 4) r = AbilityBonus(a, kPierceMagicDefenceKind, false);
    // r is the percentage of defence pierced: 25 against a defence of 80 leaves 60, and
    // HalfDefence then makes it 30.
    D = (100 - r) * D / 100;
  }
  if ((flags & AttackFlag::HalfDefence) != 0) D /= 2;
  if ((flags & AttackFlag::IgnoreDefence) != 0) D = 0;

  // c is the critical chance in percent. Steps that set it to 100 come before the bonus and the
  // multipliers, and the guard comes after them.
  int32_t c = (type & AttackType::CanCrit) != 0 ? 2 : 0;
  if (IsFloating(t) && (flags & AttackFlag::AntiAir) != 0) c = 100;
  if ((flags & AttackFlag::AntiUndead) != 0 && HasPassiveSkill(t, kSkillUndead)) {
    c = 100;
    flags |= AttackFlag::HalfToLP;
  }
  if (a != nullptr) {
    if (t->GetCellSize() >= 2 && (type & AttackType::Physical) != 0 &&
        HasPassiveSkill(a, kSkillAntiGiant))
      c = 100;
    if (StatusLasts(a, StatusId::Critical)) c = 100;
    // An attack with no chance so far gains nothing from chance bonuses. The sure critical is paid
    // for with the HalfHitChance flag, which RollHit reads later.
    if (c > 0) {
      if ((type & AttackType::Evadable) != 0 && HasPassiveSkill(a, kSkillSureCritical)) {
        c = 100;
        flags |= AttackFlag::HalfHitChance;
      }
      c += AbilityBonus(a, kCritChanceKind, true);
    }
  }
  if ((flags & AttackFlag::CritTimes4) != 0) c *= 4;
  // Clearing the chance after all bonuses makes the guard beat even a certain critical; the
  // doubling that follows leaves 0 at 0.
  if (HasPassiveSkill(t, kSkillCriticalGuard)) c = 0;
  if (HasPassiveSkill(t, kSkillGlassBody)) c *= 2;

  int32_t mask = element;
  if (a != nullptr) {
    if ((type & AttackType::Physical) != 0) mask |= AbilityBonus(a, kWeaponElementKind, true);
    // Holding either bit of the pair brings in the other, so GetElementRate can pick whichever of
    // the two the target resists less.
    if ((mask & 0xA) != 0 && HasPassiveSkill(a, kSkillThunderArt)) mask |= 0xA;
    if ((mask & 0x14) != 0 && HasPassiveSkill(a, kSkillTreeArt)) mask |= 0x14;
  }
  // Stays 1 when no element has a rate above 0, since GetElementRate writes it only on finding a
  // better one.
  int32_t e = 1;
  int32_t R = GetElementRate(attacker, target, mask, element, flags, &e);

  // The factors are added, not multiplied: a first-round 2.0 with the booster and Boost makes 3.5,
  // and booster and reducer cancel out. A skill or status held by both sides counts once.
  double w = 1.0;
  if (a != nullptr && BattleScene.Round == 0 && HasPassiveSkill(a, kSkillStartDash)) w = 2.0;
  if ((a != nullptr && HasPassiveSkill(a, kSkillDamageBooster)) ||
      HasPassiveSkill(t, kSkillDamageBooster))
    w += 0.5;
  if ((a != nullptr && HasPassiveSkill(a, kSkillDamageReducer)) ||
      HasPassiveSkill(t, kSkillDamageReducer))
    w -= 0.5;
  if ((a != nullptr && StatusLasts(a, StatusId::Boost)) || StatusLasts(t, StatusId::Boost))
    w += 1.0;

  // Rolled before any damage step, so a miss spends no Barrier turn and sets off no contact
  // effect. Each extra strike makes its own roll.
  if ((type & AttackType::Evadable) != 0 && !RollHit(attacker, target, type, flags)) {
    ShowMiss(target);
    return -1;
  }

  const bool critical = Random(100) < c;
  double times = 1.0;
  if (critical) {
    // Picks the better of two criticals, which are equal at D = A / 3. With A at 90, a defence of
    // 60 is ignored for 90 instead of 45, while a defence of 10 gives 80 * 1.5 = 120 instead of
    // 90.
    if (D > A * 0.33333333333333337) {
      D = 0;
    } else {
      times = 1.5;
    }
  }
  double d = std::max(0, A - D) * times * P / 100 * percent / 100;
  if (BattleScene.Round < 3 && HasPassiveSkill(t, kSkillLonelyDream)) R = 0;
  d = d * R / 100 * w;
  if (StatusLasts(t, StatusId::Guard)) d *= 0.5;
  if (StatusLasts(t, StatusId::Barrier)) {
    ShowStandardEffect(t, 40, 0x40FFFFFF);
    SpendStatusTurn(t, StatusId::Barrier);
    d /= 10;
  }
  if ((type & AttackType::NoVariance) == 0) d = d * (950 + Random(100)) / 1000;
  // Comes after the variance so that nothing can raise the damage again; a target with 1 HP takes
  // 0.
  if ((flags & AttackFlag::CannotKill) != 0) d = std::min(d, t->HP - 1.0);

  // The cap covers all strikes of one action on one target. With 99000 already counted, a hit of
  // 2000 makes 101000, so d drops by 1001 to 999 and the total stops at 99999. Truncating first
  // keeps the total equal to the whole points dealt.
  if (action != nullptr && IsStanding(t)) {
    d = Trunc(d);
    int32_t& total = action->DamageTotals[target];
    total += static_cast<int32_t>(d);
    if (total > kMaxDamage) {
      d = std::max(0.0, d - (total - kMaxDamage));
      total = kMaxDamage;
    }
  } else {
    d = std::min(d, static_cast<double>(kMaxDamage));
  }

  const int32_t serial = action != nullptr ? action->Serial : BattleScene.ActionSerial;
  const int32_t absorbed = AbilityBonus(t, kAbsorbKind, true);
  // All elements of the attack must be among the absorbed ones: mask 6 against an absorbed 2 still
  // hits normally. An absorbed hit heals by the full computed damage and ends here, without hit
  // sound or contact effects.
  if ((mask & absorbed) == mask) {
    if (a != nullptr && HasPassiveSkill(a, kSkillAbsorbIgnored)) {
      // hits normally
    } else if (a != nullptr && HasPassiveSkill(a, kSkillAbsorbBlocked)) {
      d = 0;
    } else {
      RecoverHP(attacker, target, Trunc(d), serial, false);
      return -1;
    }
  }

  // Read before TakeDamage, so a needle ability still answers the blow that fells its owner.
  const bool was_standing = IsStanding(t);
  const int32_t n = Trunc(d);
  int32_t r = 0;
  // Enemies only react here: TakeDamage is not called for them, r stays 0, and the number shown is
  // the damage worked out.
  if ((BattleScene.Flags & kPartyOnlyDamage) != 0 && target >= kEnemyFirst) {
    if (n > 0) HitReaction(t, critical);
  } else {
    r = TakeDamage(t, critical, n, flags);
  }

  char text[24];
  std::snprintf(text, sizeof text, critical ? "%d!" : "%d", r > 0 ? r : n);
  // The result of TakeDamage picks the display: a positive r is shown in red in place of n,
  // otherwise n appears in the element's style. A negative r adds a second red number, so -3 shows
  // 3.
  if (r > 0) {
    ShowBattleNumber(target, r, CNumberMessage::kRed, text, 0, serial);
  } else {
    // Turns the element bit into its index, so 4 gives 2, and adds 5 for a resisted hit. The limit
    // is 99 rather than 100 because GetElementRate takes 1 off an element the attack did not bring
    // itself, and that alone is no resistance.
    int32_t k = 0;
    while (k < 4 && (1 << k) != e) ++k;
    ShowBattleNumber(target, n, CNumberMessage::kElement, text, k + (R < 99 ? 5 : 0), serial);
  }
  if (r < 0 && (target < kEnemyFirst || (flags & AttackFlag::HalfToLP) != 0)) {
    char lp[16];
    std::snprintf(lp, sizeof lp, "%d", -r);
    ShowBattleNumber(target, -r, CNumberMessage::kRed, lp, 0, serial);
  }
  if (sound >= 0) PlaySE(sound);

  if (n > 0) {
    // A hit wakes (or brings round) with chance 2 / (turns + 2).
    for (int32_t status : {StatusId::Sleep, StatusId::Charm}) {
      const int32_t turns = GetStatusTurns(t, status);
      const double x = RandomDouble() - 1.0;
      if (Trunc((turns + 2) * x) < 2) RemoveStatus(t, status);
    }
  }
  if ((flags & AttackFlag::AntiUndead) != 0) RemoveStatus(t, StatusId::Undead);
  if (a != nullptr && HasPassiveSkill(a, kSkillStopper)) TryCancelAction(target, attacker, 20);

  // A needle's hit-back arrives with attacker -1 and so never enters this block; otherwise two
  // needle bearers would answer each other endlessly.
  if (a != nullptr && (type & AttackType::Physical) != 0) {
    if (critical && HasPassiveSkill(a, kSkillChipping))
      ChangeStat(-GetAT(a) / 3, attacker, attacker, StatBit::Attack);

    // A set of status ids, one bit each: 0x5 tries statuses 0 and 2.
    const int32_t statuses = AbilityBonus(a, kContactStatusKind, true);
    for (int32_t x = 0; x < 32; ++x)
      if (((statuses >> x) & 1) != 0) InflictStatus(30, attacker, target, x, -1, false);

    if ((type & AttackType::ReachesFlyers) == 0) {
      const int32_t needle = GetStatusTurns(t, StatusId::Needle);
      const int32_t harm = AbilityBonus(t, kNeedleKind, true);
      int32_t hit_back = 0;  // the hit-back's element, 0 for none
      // The Needle status goes before the ability and uses up a turn, ending on its last turn or
      // when its bearer has fallen. The ability's amount serves directly as the element mask of
      // the hit-back.
      if (needle > 0) {
        if (needle == 1 || !IsStanding(t)) {
          RemoveStatus(t, StatusId::Needle);
        } else {
          SpendStatusTurn(t, StatusId::Needle);
        }
        hit_back = Element::None;
      } else if (harm != 0 && was_standing) {
        hit_back = harm;
      }
      if (hit_back != 0 && n >= 0) {
        // The damage just dealt goes back as the power, which without an attacker is taken as the
        // attack value. Passing action on counts it towards the attacker's own total.
        ApplyAttack(-1, attacker, n, 0, AttackType::Fixed, hit_back, AttackFlag::NoFlinch,
                    kHitBackSound, 100, action);
      }
    }

    const int32_t drops = AbilityBonus(a, kContactStatDropKind, true);
    for (int32_t bit : {1, StatBit::Attack, StatBit::Defence, StatBit::MagicAttack,
                        StatBit::MagicDefence, StatBit::Speed}) {
      if ((drops & bit) == 0) continue;
      // Each stat named in drops gets its own roll, with a 30 percent chance.
      if (Trunc((RandomDouble() - 1.0) * 100) >= 30 || bit == 1 || t->Data == nullptr) continue;
      const CCharacterData* data = t->Data;
      int32_t amount = 0;
      switch (bit) {
        // The drops are taken from the record's fields: an Attack of 45 loses 13, as -13.5 is cut
        // towards zero, and a Defence of 45 loses 22.
        case StatBit::Attack: amount = Trunc(-3.0 * data->Attack / 10); break;
        case StatBit::Defence: amount = -(data->Defence / 2); break;
        case StatBit::MagicAttack: amount = Trunc(-3.0 * data->MagicAttack / 10); break;
        case StatBit::MagicDefence: amount = -(data->MagicDefence / 2); break;
        default: amount = Trunc(-3.0 * data->Speed / 10); break;
      }
      ChangeStat(amount, attacker, target, bit);
    }
  }
  return n;
}

// Returns the best rate in percent among the elements in mask, 100 being neutral, and 0 when there
// is no target or nothing gets through. The attacker may be absent; its boosts and piercing are
// then left out.
int32_t GetElementRate(int32_t attacker, int32_t target, int32_t mask, int32_t given_mask,
                       int32_t flags, int32_t* element) {
  CBattleCharacter* t = BattleCharacterAt(target);
  CBattleCharacter* a = BattleCharacterAt(attacker);
  if (t == nullptr) return 0;
  int32_t best = 0;
  for (int32_t i = 0; i < 5; ++i) {
    const int32_t e = kElements[i];
    if ((mask & e) == 0) continue;
    // The cap of 90 holds for abilities alone. The round's strong element can lift it to 140, and
    // the resulting rate of -40 never beats the starting best of 0.
    int32_t n = std::min(SignedAbilitySum(t, kResistanceKind[i]), 90);
    if (HasPassiveSkill(t, kSkillElementChange)) {
      static constexpr int32_t kWeak[4] = {Element::Wind, Element::Earth, Element::Fire,
                                           Element::Ice};
      static constexpr int32_t kStrong[4] = {Element::Earth, Element::Wind, Element::Ice,
                                             Element::Fire};
      // The weak and strong elements change every round and repeat after four: round 5 is phase 1,
      // weak to Earth and strong against Wind.
      const int32_t phase = BattleScene.Round & 3;
      if (e == kWeak[phase]) n -= 100;
      if (e == kStrong[phase]) n += 50;
    }
    if (a != nullptr) {
      n = n * (100 + AbilityBonus(a, kElementBoostKind, true)) / 100;
      // Only a real resistance is pierced or dropped, so a weakness is never reduced: 40 with a
      // pierce of 50 becomes 20.
      if (n > 0) {
        n = (100 - AbilityBonus(a, kPierceResistanceKind, false)) * n / 100;
        if ((flags & AttackFlag::FlyersResistNothing) != 0 && IsFloating(t)) n = 0;
      }
    }
    int32_t f = FieldScaled(e, 100 - n);
    if ((given_mask & e) == 0) f -= 1;  // the attack's own element wins ties
    if (f > best) {
      best = f;
      if (element != nullptr) *element = e;
    }
  }
  return best;
}

// Builds a hit chance in percent and rolls against it. A missing or fallen target counts as hit,
// since it cannot dodge.
bool RollHit(int32_t attacker, int32_t target, int32_t type, int32_t flags) {
  CBattleCharacter* t = BattleCharacterAt(target);
  if (t == nullptr || !IsStanding(t)) return true;
  CBattleCharacter* a = BattleCharacterAt(attacker);
  // Speeds are raised to at least 1 because each may be the divisor below.
  const int32_t ts = std::max(GetSPD(t), 1);
  const int32_t as = a != nullptr ? std::max(GetSPD(a), 1) : 1;
  // Equal speeds give 95. An attacker twice as fast gets 120 - 12 = 108, one half as fast 12 + 70
  // = 82; the speed part stays between 70 and 120.
  int32_t c = ts < as ? 120 - ts * 25 / as : as * 25 / ts + 70;
  c -= AbilityBonus(t, kEvasionKind, true);
  if (IsFloating(t)) {
    if ((type & AttackType::ReachesFlyers) == 0) c -= 30;
    if ((flags & AttackFlag::AntiAir) != 0) c += 50;
    // Leaves at once, so neither the bonuses nor the floor of 20 can rescue this attack.
    if (a != nullptr && HasPassiveSkill(a, kSkillNoAntiAir)) return false;
  }
  if (a != nullptr) {
    if (t->GetCellSize() >= 2 && (type & AttackType::Physical) != 0 &&
        HasPassiveSkill(a, kSkillAntiGiant))
      c += 50;
    if (HasPassiveSkill(a, kSkillPrecision)) c += 50;
  }
  // The halvings follow all additions and stack: 95 goes to 47, 23 and then 11, which the floor
  // raises to 20.
  if ((flags & AttackFlag::HalfHitChance) != 0) c /= 2;
  if (a != nullptr) {
    if (StatusLasts(a, StatusId::Ink)) c /= 2;
    if (StatusLasts(a, StatusId::Berserk)) c /= 2;
  }
  c = std::max(c, 20);
  // The roll runs from 0 to 99, so a chance of 95 hits on 5 and above, and 100 or more hits on
  // every roll.
  return Trunc((RandomDouble() - 1.0) * 100) >= 100 - c;
}

void ShowMiss(int32_t target) {
  ShowBattleMessage(target, "MISS!", kWhite, kWhite);
  CBattleCharacter* t = BattleCharacterAt(target);
  if (t != nullptr) {
    // Clears a flinch left from an earlier hit, so the dodge shows as a jump back; knockback and
    // pose are given the same 8 frames.
    t->FlinchFrames = 0;
    t->KnockbackFrames = 8;
    SetForcedPose(t, 8, CBattleCharacter::kPoseJump, true);
  }
  PlaySE(kMissSound);
}
