#include "battle/battle_scheduler.h"

#include "battle/battle_grid.h"
#include "battle/battle_targeting.h"
#include "database/action_data.h"
#include "database/status_data.h"

namespace {

constexpr int32_t kSkillVanish = 306;
// This action does not end its actor's turn.
constexpr int32_t kTurnKeepingAction = 204;

}  // namespace

void ApplyBerserkRule(CBattleCharacter* c) {
  if (c->QueuedAction < 0 || !StatusLasts(c, StatusId::Berserk)) return;
  // An id outside the table has no skill level to read; it is left as it is.
  if (const CComSkillData* row = FindActionRow(c->QueuedAction))
    c->QueuedAction = ActionId::FirstBerserk + row->SkillLevel;
}

void FinishActorAction(int32_t i, BattleSceneRecord*) {
  CBattleCharacter* c = CombatantAt(i);
  if (c == nullptr) return;
  if (CanAct(c)) {
    ApplyBerserkRule(c);
    if (c->QueuedAction == kTurnKeepingAction) return;
  }
  c->ActionsThisRound += 1;
  if (c->ActionsThisRound < GetActionsPerTurn(c)) {
    c->ChooseAction();
  } else {
    c->QueuedAction = -1;
    c->OnActionChosen(-1);
    RemoveStatus(c, StatusId::Rapid);
  }
  if (HasPassiveSkill(c, kSkillVanish)) c->Present = false;
}

// STAND-IN until the pop-up numbers exist: with no numbers in the message
// list there is nothing to total, which is what this does.
void ShowDamageTotals(int32_t) {}

bool ReserveMoveCell(int32_t column, int32_t m, int32_t row) {
  if (m < 0 || m >= kPartyCount) return false;
  for (int32_t i = 0; i < kPartyCount; ++i) {
    const CPlayerCharacter& c = BattleScene.PartyPool[i];
    if (i != m && c.Present && c.Column == column && c.Row == row) return false;
    if (BattleScene.MoveReserved[i] && BattleScene.ReservedColumn[i] == column &&
        BattleScene.ReservedRow[i] == row)
      return false;
  }
  BattleScene.MoveReserved[m] = true;
  BattleScene.ReservedColumn[m] = column;
  BattleScene.ReservedRow[m] = row;
  return true;
}
