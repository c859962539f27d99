/*
 * Applies healing, draining, stat changes and statuses to a combatant looked up by index, then
 * shows the outcome as a pop-up. Passive skills and ability bonuses of the source and target
 * adjust the values before they reach the combatant's own methods. The rule functions report their
 * arguments through NoteRuleCall before any check, so a call that changes nothing is still
 * reported. A status that lands acts on the turn at once: it may clear, re-aim or end the action
 * in hand. BattleScene is the shared state, and its CharacterTable supplies the combatants.
 */
#include "battle/status_rules.h"

#include <algorithm>
#include <cstdio>

#include "battle/battle_character.h"
#include "battle/battle_observer.h"
#include "battle/battle_message.h"
#include "battle/battle_scene.h"
#include "battle/battle_scheduler.h"
#include "battle/battle_targeting.h"
#include "database/action_data.h"
#include "database/character_data.h"
#include "database/status_data.h"
#include "game/sound_helpers.h"
#include "platform/random.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kCyan = 0xFF00FFFF;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kLowered = 0xFF8080FF;
constexpr uint32_t kFailureGrey = 0xFFB0B0B0;
constexpr uint32_t kDispelGrey = 0xFF808080;
constexpr int32_t kRecoverySound = 21, kRaiseSound = 23, kLowerSound = 25, kDispelSound = 31,
                  kCureSound = 39;
constexpr int32_t kMaxRecovery = 99999;

// Ability kinds read through AbilityBonus: the first is a percentage added to the source's
// healing, the second a percentage taken off the chance of a negative status, the third a set of
// bits with one bit per status id.
constexpr int32_t kHealingBonusKind = 0x82;
constexpr int32_t kStatusAvoidanceKind = 0x1A;
constexpr int32_t kStatusGuardKind = 0x15;

// Passive skills looked up with HasPassiveSkill. 336 and 362 protect the target and are tested on
// it; the other four are tested on the source.
constexpr int32_t kSkillLifeRecovery = 308;
constexpr int32_t kSkillStatDropGuard = 336;
constexpr int32_t kSkillPoetWhisper = 425;
constexpr int32_t kSkillConjurer = 378;
constexpr int32_t kSkillIgnoreStatusGuard = 400;
constexpr int32_t kSkillCancelGuard = 362;

void Show(int32_t target, const char* text, uint32_t colour) {
  ShowBattleMessage(target, text, colour, colour);
}

void EndTurn(int32_t target) { FinishActorAction(target, &BattleScene); }

}  // namespace

CBattleCharacter* BattleCharacterAt(int32_t i) {
  return i >= 0 && i < kCombatants ? BattleScene.CharacterTable[i] : nullptr;
}

int32_t AbilityBonus(CBattleCharacter* c, int32_t kind, bool sum) {
  return c != nullptr && c->Data != nullptr ? c->Data->GetAbilityBonus(kind, sum) : 0;
}

// A status with 1 turn left goes with this call, one with 3 keeps 2. Returning after the first
// match also keeps the scan from running on over slots that RemoveStatus has just changed.
void SpendStatusTurn(CBattleCharacter* c, int32_t status) {
  for (int32_t i = 0; i < CBattleCharacter::kStatusSlots; ++i) {
    if (c->StatusIds[i] != status) continue;
    if (--c->StatusTurns[i] <= 0) RemoveStatus(c, status);
    return;
  }
}

// Storing 0 does not lift the status; it stays in its slot until SpendStatusTurn counts it below 0
// and removes it.
void SetStatusTurns(CBattleCharacter* c, int32_t status, int32_t turns) {
  for (int32_t i = 0; i < CBattleCharacter::kStatusSlots; ++i)
    if (c->StatusIds[i] == status) c->StatusTurns[i] = turns;
}

int32_t RecoverHP(int32_t source, int32_t target, int32_t amount, int32_t serial, bool revive) {
  NoteRuleCall("RecoverHP", {source, target, amount, serial, revive});
  CBattleCharacter* t = BattleCharacterAt(target);
  if (t == nullptr || !t->Present) return 0;
  // The floor of 1 is applied before the source's bonus, so a bonus of 100 turns it into 2.
  if (amount <= 0) amount = 1;
  if (t->HP <= 0) {
    if (!revive) return 0;
    SetForcedPose(t, 8, CBattleCharacter::kPoseWeak, true);  // getting up
  }
  CBattleCharacter* s = BattleCharacterAt(source);
  if (s != nullptr) {
    // Whole-number percentage, rounded down: 150 with a bonus of 25 becomes 187.
    amount = amount * (100 + AbilityBonus(s, kHealingBonusKind, true)) / 100;
    // The LP goes to the healed target although the skill is the source's. It is 3 % of the
    // boosted amount, taken before the cap and before AddHP, so HP that is nearly full does not
    // lessen it: 187 gives 5, and anything below 34 gives 0.
    if (HasPassiveSkill(s, kSkillLifeRecovery))
      RecoverLP(target, static_cast<int32_t>(amount * 0.03));
  }
  // Capped after the bonus, so no bonus can lift a single recovery above 99999.
  amount = std::min(amount, kMaxRecovery);
  const int32_t r = t->AddHP(amount);
  char text[16];
  std::snprintf(text, sizeof text, "%d", r);
  ShowBattleNumber(target, r, CNumberMessage::kGreen, text, 0, serial);
  PlaySE(kRecoverySound);
  return r;
}

int32_t RecoverLP(int32_t target, int32_t amount) {
  NoteRuleCall("RecoverLP", {target, amount});
  CBattleCharacter* t = BattleCharacterAt(target);
  // Unlike RecoverHP, there is no test for a fallen or absent-from-battle target here, and no
  // floor of 1.
  if (t == nullptr) return 0;
  const int32_t r = t->AddLP(std::min(amount, kMaxRecovery));
  char text[16];
  std::snprintf(text, sizeof text, "%d", r);
  Show(target, text, kCyan);
  PlaySE(kRecoverySound);
  return r;
}

int32_t InflictLPDamage(int32_t target, int32_t amount, int32_t serial) {
  NoteRuleCall("InflictLPDamage", {target, amount, serial});
  CBattleCharacter* t = BattleCharacterAt(target);
  if (t == nullptr) return 0;
  const int32_t r = t->AddLPDamage(amount);
  char text[16];
  std::snprintf(text, sizeof text, "%d", r);
  ShowBattleNumber(target, amount, CNumberMessage::kRed, text, 0, serial);
  return r;
}

int32_t RecoverSP(int32_t pool, int32_t amount, int32_t target) {
  NoteRuleCall("RecoverSP", {pool, amount, target});
  CBattleCharacter* t = BattleCharacterAt(target);
  if (t == nullptr) return 0;
  t->AddSP(pool, amount);
  char text[32];
  // Pools count from 0 in code and from 1 on screen: pool 0 with amount 2 reads "SP1 +2".
  std::snprintf(text, sizeof text, "SP%d +%d", pool + 1, amount);
  Show(target, text, kCyan);
  PlaySE(kRecoverySound);
  return amount;
}

int32_t DrainSP(int32_t pool, int32_t target, int32_t amount) {
  NoteRuleCall("DrainSP", {pool, target, amount});
  CBattleCharacter* t = BattleCharacterAt(target);
  if (t == nullptr) return 0;
  t->UseSP(pool, amount);
  char text[32];
  std::snprintf(text, sizeof text, "SP%d -%d", pool + 1, amount);
  Show(target, text, kRed);
  return amount;
}

int32_t ChangeStat(int32_t amount, int32_t source, int32_t target, int32_t stat) {
  NoteRuleCall("ChangeStat", {amount, source, target, stat});
  CBattleCharacter* t = BattleCharacterAt(target);
  if (t == nullptr || !IsStanding(t)) return 0;
  // A guarded drop becomes 0 instead of returning early, so the target still gets a pop-up, in
  // white and without a sound.
  if (amount < 0 && HasPassiveSkill(t, kSkillStatDropGuard)) amount = 0;
  CBattleCharacter* s = BattleCharacterAt(source);
  // Only raises are doubled; the source's skill leaves drops as they are.
  if (amount > 0 && s != nullptr && HasPassiveSkill(s, kSkillPoetWhisper)) amount *= 2;

  static constexpr struct {
    int32_t bit, buff;
    const char* name;
  } kStats[] = {{StatBit::Attack, CBattleCharacter::kBuffAttack, "AT"},
                {StatBit::Defence, CBattleCharacter::kBuffDefence, "DF"},
                {StatBit::MagicAttack, CBattleCharacter::kBuffMagicAttack, "MA"},
                {StatBit::MagicDefence, CBattleCharacter::kBuffMagicDefence, "MD"},
                {StatBit::Speed, CBattleCharacter::kBuffSpeed, "SPD"}};
  const char* name = "?";
  int32_t change = 0;
  // The match is on the whole value, not bit by bit, so two StatBits combined find no row: no buff
  // changes and the name stays "?".
  for (const auto& row : kStats) {
    if (row.bit != stat) continue;
    name = row.name;
    change = t->AddBuff(&t->Buff[row.buff], amount);
  }
  char text[32];
  std::snprintf(text, sizeof text, "%s%+d", name, change);
  // Colour and sound follow the sign of the amount asked, while the text carries what AddBuff
  // returned.
  if (amount > 0) {
    Show(target, text, kGreen);
    PlaySE(kRaiseSound);
  } else if (amount < 0) {
    Show(target, text, kLowered);
    PlaySE(kLowerSound);
  } else {
    Show(target, text, kWhite);
  }
  return change;
}

int32_t InflictStatus(int32_t chance, int32_t source, int32_t target, int32_t status,
                      int32_t turns, bool show_failure) {
  NoteRuleCall("InflictStatus", {chance, source, target, status, turns, show_failure});
  CBattleCharacter* t = BattleCharacterAt(target);
  if (t == nullptr || !IsStanding(t) || status < 0 || status >= StatusId::Count) return 0;
  const CStatusData& row = StatusTable[status];
  if (turns == -1) turns = row.DefaultTurns;

  // The chance is worked in per mille. With chance 40, avoidance 25 and the source's skill 378, v
  // goes 400, 300, 450, which is 45 %. Avoidance touches only negative statuses.
  int32_t v = chance * 10;
  if (row.Negative) v = (100 - AbilityBonus(t, kStatusAvoidanceKind, false)) * v / 100;
  bool guard_counts = true;
  CBattleCharacter* s = BattleCharacterAt(source);
  if (s != nullptr) {
    if (HasPassiveSkill(s, kSkillConjurer)) v += v / 2;
    if (HasPassiveSkill(s, kSkillIgnoreStatusGuard)) guard_counts = false;
  }
  // The status id is the bit position, so it has to stay below 32 for the shift. A chance brought
  // down to 0 or less also counts as guarded, and skill 400 bypasses both tests and goes straight
  // to the roll.
  if (guard_counts && (((AbilityBonus(t, kStatusGuardKind, true) >> status) & 1) != 0 || v <= 0)) {
    if (show_failure) Show(target, "GUARD", kFailureGrey);
    return 0;
  }
  if (Random(1000) >= v) {
    if (show_failure) Show(target, "MISS!", kFailureGrey);
    return 0;
  }
  if (!t->AddStatus(status, turns)) return 0;  // every slot taken
  Show(target, row.EnglishName, row.Colour);

  // Runs after AddStatus has succeeded, so the status is already in place when the queued action
  // is examined or the turn is ended.
  switch (status) {
    case StatusId::Sleep:
    case StatusId::Stun:
      t->QueuedAction = -1;
      t->OnActionChosen(-1);
      break;
    case StatusId::Charm:
    case StatusId::Berserk: {
      // Nothing queued (or unable to act): there is no action to re-aim.
      const int32_t action = GetEffectiveAction(t, false);
      if (action >= 0) ChooseRandomTarget(action, target);
      break;
    }
    case StatusId::Paralyse:
    case StatusId::Seal: {
      const int32_t action = GetEffectiveAction(t, false);
      // 0x1F covers plain hits, sword, spear, axe and bow actions, 0x20 covers magic. An action
      // outside the blocked group goes ahead, so a sealed combatant keeps its sword skill.
      const CComSkillData* skill = FindActionRow(action);
      // The category bits of ActionFlags, not the icon's category number.
      const uint32_t blocked = status == StatusId::Paralyse ? 0x1F : 0x20;
      if (skill != nullptr && (skill->ActionFlags & blocked) != 0) EndTurn(target);
      break;
    }
    case StatusId::Mole:
      t->ActionsThisRound = 1000;
      EndTurn(target);
      break;
    // Gravity and SkyWalk exclude each other and the newer one wins. The old one is removed only
    // after the new one has been added, so it does not free its slot for it.
    case StatusId::Gravity:
      RemoveStatus(t, StatusId::SkyWalk);
      break;
    case StatusId::SkyWalk:
      RemoveStatus(t, StatusId::Gravity);
      break;
    default:
      break;
  }
  if (row.Sound >= 0) PlaySE(row.Sound);
  return turns;
}

bool CureStatuses(int32_t target) {
  NoteRuleCall("CureStatuses", {target});
  CBattleCharacter* t = BattleCharacterAt(target);
  if (t == nullptr || !IsStanding(t)) return false;
  // One end of the turn even when both CHARM and BERSERK last.
  if (StatusLasts(t, StatusId::Charm) || StatusLasts(t, StatusId::Berserk)) EndTurn(target);
  if (!ClearNegativeStatuses(t)) return false;
  Show(target, "CURE!", kGreen);
  PlaySE(kCureSound);
  return true;
}

// The pop-up and sound come even when nothing is lifted; only the return value tells the
// difference.
bool DispelStatuses(int32_t target) {
  NoteRuleCall("DispelStatuses", {target});
  Show(target, "DISPEL!", kDispelGrey);
  PlaySE(kDispelSound);
  CBattleCharacter* t = BattleCharacterAt(target);
  return t != nullptr && ClearPositiveStatuses(t);
}

bool TryCancelAction(int32_t target, int32_t source, int32_t chance) {
  NoteRuleCall("TryCancelAction", {target, source, chance});
  CBattleCharacter* t = BattleCharacterAt(target);
  if (target == source || t == nullptr || !IsStanding(t) || HasPassiveSkill(t, kSkillCancelGuard))
    return false;
  CBattleCharacter* s = BattleCharacterAt(source);
  if (s != nullptr) {
    const int32_t sb = s->Data != nullptr ? s->Data->SPBase : 0;
    const int32_t tb = t->Data != nullptr ? t->Data->SPBase : 0;
    // A source without any SP base counts as the weakest mind: half the chance.
    const double x = sb > 0 ? std::max(static_cast<double>(sb - tb) / sb, -1.0) : -1.0;
    chance = static_cast<int32_t>(chance + x * chance * 0.5);
  }
  if (Random(100) >= chance) return false;
  Show(target, "CANCEL!", kWhite);
  EndTurn(target);
  return true;
}
