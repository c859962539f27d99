/*
 * Runs combat actions as frame counters. Setup starts the count below zero, the runner steps each
 * active action once a frame, and Start pays the cost when the count reaches 0. A return above 0
 * from Update leads to End, then to the scheduler being told, then to deletion. Actions, name
 * boards and scheduler meet in BattleScene: an action raises the countdowns there when it lets its
 * participants go and again when it ends. Target lists are built around the actor's Target at the
 * time of the call.
 */
#include "battle/battle_action.h"

#include <algorithm>

#include "battle/actions/action_factory.h"
#include "battle/battle_effect.h"
#include "battle/battle_grid.h"
#include "battle/battle_scheduler.h"
#include "database/action_data.h"
#include "database/character_data.h"
#include "game/sound_helpers.h"

namespace {

constexpr int32_t kSkillVanish = 306;
constexpr int32_t kSkillLonelyDream = 403;
constexpr int32_t kWholeFieldArea = 220;  // a row without a name, AreaType 256
constexpr int32_t kWholeSideArea = 221;   // AreaType 128
constexpr int32_t kFailSound = 25;
constexpr int32_t kTintFadeFrames = 20;

// Both countdowns are only ever raised, so a longer wait already running in the scene is kept.
void RaiseSchedulerCountdowns(int32_t step_pending) {
  BattleScene.NextActorDelay = std::max(BattleScene.NextActorDelay, 4);
  BattleScene.ActorStepPending = std::max(BattleScene.ActorStepPending, step_pending);
}

TargetList TargetsInArea(int32_t area_action, int32_t actor) {
  CBattleCharacter* acting = CombatantAt(actor);
  if (acting == nullptr) return {};
  BattleGrid area;
  BuildAttackArea(acting->Target, area_action, actor, area);
  return CollectTargetsInArea(actor, area, acting->Target, false);
}

}  // namespace

CBattleAction::CBattleAction() = default;

CBattleAction::~CBattleAction() {
  if (TintEffect != nullptr) {
    TintEffect->SetParamI(kTintFadeFrames, 0);
    TintEffect = nullptr;
  }
}

CBattleCharacter* CBattleAction::ActorCharacter() const { return CombatantAt(Actor); }

void CBattleAction::Setup(int32_t action_id, int32_t actor, int32_t serial) {
  Actor = actor;
  Busy = true;
  // The first Update makes this -19 and the twentieth makes it 0, the frame on which Start runs.
  Frame = -kPreparationFrames;
  ActionId = action_id;
  Serial = serial;
  if (auto* enemy = dynamic_cast<CEnemyCharacter*>(ActorCharacter())) enemy->LastAction = action_id;
  const CComSkillData* row = FindActionRow(action_id);
  if (row == nullptr) return;
  // The list of images ends at the first negative id; ids behind it are not loaded.
  for (int32_t k = 0; k < kImages && row->EffectImages[k] >= 0; ++k)
    LoadBattleEffectImage(Images[k], row->EffectImages[k]);
}

void CBattleAction::Start() {
  CBattleCharacter* actor = ActorCharacter();
  if (actor == nullptr) return;
  actor->TurnAround = false;
  const CComSkillData* row = FindActionRow(ActionId);
  const int32_t level = row != nullptr ? row->SkillLevel : 0;
  if (level < 1) return;
  // The pool index is one below the level: a level 3 action takes 1 from pool 2. An actor without
  // Data cannot pay and fails, while level 0 or a missing row costs nothing.
  if (actor->Data != nullptr && actor->Data->UseSP(level - 1, 1)) return;
  Failed = true;
  ActionId = ActionId::NotEnoughSP;
  if (Busy) {
    Busy = false;
    RaiseSchedulerCountdowns(0);
  }
}

int32_t CBattleAction::Update() {
  Frame += 1;
  // Frame 0 still returns -1, so a failure found by Start begins its script at frame 1.
  if (Frame == 0) Start();
  if (Frame <= 0) return -1;
  if (Failed) return UpdateFailed();
  if (CBattleCharacter* actor = ActorCharacter()) {
    int32_t column = 0, row = 0;
    bool mirror = false;
    actor->GetAnimCell(&column, &row, &mirror);
    // Pose codes 0 to 3 give cell 0, 0. The ready pose replaces that cell without force, so a
    // timed pose still running stays.
    if (column == 0 && row == 0) SetForcedPose(actor, 1, CBattleCharacter::kPoseReady, false);
  }
  return 0;
}

int32_t CBattleAction::UpdateFailed() {
  CBattleCharacter* actor = ActorCharacter();
  switch (Frame) {
    case 1:
      if (actor != nullptr) HitReaction(actor, false);
      PlaySE(kFailSound);
      break;
    case 17:
      if (actor != nullptr) SetForcedPose(actor, 16, CBattleCharacter::kPoseFallen, true);
      break;
    case 36:
      return 1;
    default:
      break;
  }
  return -1;
}

int32_t CBattleAction::End() {
  CBattleCharacter* actor = ActorCharacter();
  const CComSkillData* row = FindActionRow(ActionId);
  if (actor != nullptr) {
    // ActionId is read as it stands now: an action that failed is judged by the row of its changed
    // id, not by the one it began with.
    if (row != nullptr && (row->ActionFlags & ActionFlags::ItemUse)) actor->ConsumeSelectedItem();
    actor->TurnAround = false;
    actor->PoseCode = 0;
    // At -1 GetAnimCell works the pose out from the actor's state again; at 0 it would still show
    // PoseCode.
    actor->PoseFrames = -1;
    actor->FlinchFrames = 0;
    actor->SetWeaponAngle(0);
    if (ActionId >= 0) actor->ReturnToCell(16, true, false);
  }
  for (TextureHandle& image : Images) {
    image.WaitUntilLoaded();
    image.Release();
  }
  if (actor != nullptr && HasPassiveSkill(actor, kSkillVanish)) actor->Present = false;
  ShowDamageTotals(Serial);
  RaiseSchedulerCountdowns(1);
  return 1;
}

void CBattleAction::ReleaseParticipants() {
  if (!Busy) return;
  Busy = false;
  RaiseSchedulerCountdowns(0);
}

void CBattleAction::ChangeActionId(int32_t action_id) {
  ActionId = action_id;
  Failed = true;
  ReleaseParticipants();
}

TargetList CBattleAction::GetTargets() { return TargetsInArea(ActionId, Actor); }

void CBattleAction::SetFieldTint(int32_t frames, uint32_t colour) {
  if (TintEffect == nullptr) {
    if (colour != 0) {
      TintEffect = CreateBattleEffect(&BattleScene.BackEffectList, kEffectFieldColor, 0, 0, frames,
                                      static_cast<int32_t>(colour), 0, 0);
    }
    return;
  }
  TintEffect->SetParamI(frames, static_cast<int32_t>(colour));
  // Once the fade is ordered the pointer is dropped, so the next call with a colour makes a new
  // effect instead of steering the fading one.
  if (colour == 0) TintEffect = nullptr;
}

TargetList GetActionTargets(int32_t action_id, int32_t actor) {
  const CComSkillData* row = FindActionRow(action_id);
  const uint32_t flags = row != nullptr ? row->ActionFlags : 0;
  int32_t area_action = action_id;
  // The order matters: an action flagged as involving everyone gets the whole field even if it
  // also reaches a whole side. A missing row ends here too, so the table lookup below has a valid
  // index.
  if (row == nullptr || row->AreaType == AreaType::None || (flags & ActionFlags::InvolvesAll)) {
    area_action = kWholeFieldArea;
  } else if (flags & (ActionFlags::ReachesWholeSide | ActionFlags::AimsAtFallen)) {
    area_action = kWholeSideArea;
  }
  TargetList list = TargetsInArea(area_action, actor);
  if (ActionTable[area_action].AreaType < AreaType::WholeSide) {
    for (int32_t entry : list) {
      if (!HasPassiveSkill(CombatantAt(TargetIndex(entry)), kSkillLonelyDream)) continue;
      list = TargetsInArea(kWholeFieldArea, actor);
      // The loop has to stop here, since the list it walks has just been replaced.
      break;
    }
  }
  return list;
}

void RunBattleActions() {
  auto& actions = BattleScene.ActiveActionList;
  for (auto it = actions.begin(); it != actions.end();) {
    CBattleAction* action = *it;
    if (action->Update() <= 0) {
      ++it;
      continue;
    }
    // End comes before the scheduler call and the delete, because it still needs the actor, the
    // images and the Serial.
    action->End();
    FinishActorAction(action->Actor, &BattleScene);
    for (CBattleActionNameWindow& board : BattleScene.ActionNameWindowList) {
      if (board.Action != action) continue;
      board.Close();
      // A later action may be made at the same address: the closing board
      // must not take it for its own and keep it from getting a board.
      board.Action = nullptr;
    }
    delete action;
    it = actions.erase(it);
  }
}

void UpdateActionNameWindows() {
  auto& actions = BattleScene.ActiveActionList;
  auto& boards = BattleScene.ActionNameWindowList;
  CBattleAction* newest = actions.empty() ? nullptr : actions.front();
  CBattleActionNameWindow* board = boards.empty() ? nullptr : &boards.front();
  // Nothing opens or closes here while the front board belongs to the newest action, or when a
  // board is left and no action runs.
  if (board == nullptr || (newest != nullptr && board->Action != newest)) {
    if (board != nullptr && board->Action != newest) board->Close();
    if (newest != nullptr && newest->NamePending) {
      // Cleared so that an action gets one board at most, even if it becomes the front action
      // again after a newer one ends.
      newest->NamePending = false;
      CBattleActionNameWindow& made = boards.emplace_front();
      made.Action = newest;
      made.ActionId = newest->ActionId;
      made.Open(CBattleActionNameWindow::kX, CBattleActionNameWindow::kY,
                CBattleActionNameWindow::kWidth, CBattleActionNameWindow::kHeight);
    }
  }
  for (CBattleActionNameWindow& b : boards) b.Update();
  boards.remove_if([](const CBattleActionNameWindow& b) { return !b.Visible; });
}
