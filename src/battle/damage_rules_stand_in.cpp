/*
 * Looks a target up by index and returns early when there is none, then hands the HP, LP or status
 * change to the combatant helpers. Attacks, recovery and LP damage also pop up the resulting
 * number.
 */
#include "battle/damage_rules_stand_in.h"

#include <cstdio>

#include "battle/battle_grid.h"
#include "battle/battle_message.h"
#include "game/sound_helpers.h"

namespace {

void ShowNumber(int32_t target, int32_t value, int32_t kind, int32_t serial) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  ShowBattleNumber(target, value, kind, text, 0, serial);
}

}  // namespace

int32_t ApplyAttack(int32_t, int32_t target, int32_t power, int32_t, int32_t, int32_t, int32_t,
                    int32_t sound, int32_t percent, CBattleAction*) {
  CBattleCharacter* c = CombatantAt(target);
  if (c == nullptr || !c->Present) return -1;
  // Multiplies before dividing and drops the fraction: power 15 at 50 percent gives 7. The product
  // itself must fit in 32 bits.
  const int32_t damage = power * percent / 100;
  TakeDamage(c, true, damage, 0);
  if (sound >= 0) PlaySE(sound);
  ShowNumber(target, damage, CNumberMessage::kElement, BattleScene.ActionSerial);
  return damage;
}

int32_t RecoverHP(int32_t, int32_t target, int32_t amount, int32_t serial, bool revive) {
  CBattleCharacter* c = CombatantAt(target);
  if (c == nullptr) return 0;
  // Raised before the fallen check, so a revival with amount 0 still asks for 1 HP.
  if (amount <= 0) amount = 1;
  if (c->HP <= 0 && !revive) return 0;
  // The number shown is what AddHP returns, not the amount requested.
  const int32_t given = c->AddHP(amount);
  ShowNumber(target, given, CNumberMessage::kGreen, serial);
  PlaySE(21);
  return given;
}

int32_t InflictLPDamage(int32_t target, int32_t amount, int32_t serial) {
  CBattleCharacter* c = CombatantAt(target);
  if (c == nullptr) return 0;
  const int32_t dealt = c->AddLPDamage(amount);
  ShowNumber(target, dealt, CNumberMessage::kRed, serial);
  return dealt;
}

bool CureStatuses(int32_t target) {
  CBattleCharacter* c = CombatantAt(target);
  return c != nullptr && ClearNegativeStatuses(c);
}
