/*
 * Drives the action phase from one countdown: SchedulerTick lowers NextActorDelay and, when it
 * runs out, calls NextActor to start at most one action. NextActor first lets FinishActionUpkeep
 * settle revivals and the end of the battle, then picks an actor and sends it off through
 * Approach. FinishActorAction afterwards either queues the actor's next action or closes its turn.
 * The functions meet in the BattleScene record, above all in ActiveActionList and in each
 * combatant's QueuedAction and Target. Helpers read the global BattleScene even where a caller
 * passes a scene pointer, so both must be the same record.
 */
#include "battle/battle_scheduler.h"

#include <algorithm>
#include <cstdio>

#include "battle/actions/action_factory.h"
#include "battle/battle_action.h"
#include "battle/battle_effect.h"
#include "battle/battle_grid.h"
#include "battle/battle_message.h"
#include "battle/battle_targeting.h"
#include "battle/damage_rules.h"
#include "battle/status_rules.h"
#include "database/action_data.h"
#include "database/character_data.h"
#include "database/status_data.h"
#include "game/game_state.h"
#include "game/sound_helpers.h"

const uint32_t ElementStartColour[5] = {0xFF00FFFF, 0xFFFF0000, 0xFF0000FF, 0xFF00FF00,
                                        0xFFFFFF00};

namespace {

constexpr int32_t kSkillVanish = 306;
// This action does not end its actor's turn.
constexpr int32_t kTurnKeepingAction = 204;
constexpr int32_t kIllusionKind = 0x8C;  // ability kind 0x8C0000
// A bit of BattleSceneRecord::Flags: when set, only EnemyPool[0] can hold off victory.
constexpr int32_t kVictoryOnLeader = 0x40;

// Fallen or absent: not standing.
bool Down(const CBattleCharacter* c) { return !IsStanding(c); }

// An id without a row gives 0, so every flag test on it fails and Approach falls through to the
// plain ready pose.
uint32_t Flags(int32_t action) {
  const CComSkillData* row = FindActionRow(action);
  return row != nullptr ? row->ActionFlags : 0;
}

// Busy: the actor of every running action and everyone in its target list.
void BuildBusySet(bool* busy) {
  std::fill(busy, busy + kCombatants, false);
  for (CBattleAction* a : BattleScene.ActiveActionList) {
    if (a->Actor >= 0 && a->Actor < kCombatants) busy[a->Actor] = true;
    for (int32_t entry : GetActionTargets(a->ActionId, a->Actor)) busy[TargetIndex(entry)] = true;
  }
}

void DropQueuedAction(CBattleCharacter* c) {
  c->QueuedAction = -1;
  c->OnActionChosen(-1);
}

// Present with HP above 0, or kept for a revival by PHOENIX!.
bool StandsForTheEnd(CBattleCharacter* c) {
  return IsStanding(c) || StatusLasts(c, StatusId::Phoenix);
}

// True when the action of combatant c on these targets has to wait. NextActor then starts nothing
// and tries again at a later call, with the action still queued.
bool Blocked(int32_t c, const TargetList& list) {
  for (int32_t entry : list) {
    // A fallen target with PHOENIX! is revived by FinishActionUpkeep once no running action holds
    // it, so the action waits for that.
    CBattleCharacter* t = CombatantAt(TargetIndex(entry));
    if (t != nullptr && Down(t) && StatusLasts(t, StatusId::Phoenix)) return true;
  }
  for (CBattleAction* a : BattleScene.ActiveActionList) {
    if (a->Actor == c) return true;
    const TargetList held = GetActionTargets(a->ActionId, a->Actor);
    if (held.Holds(c)) return true;
    for (int32_t entry : list) {
      const int32_t i = TargetIndex(entry);
      if (i == a->Actor) return true;
      // A target shared with a running action blocks only while that action is Busy; after that
      // the two may overlap on it. The actor of a running action blocks in either case.
      if (a->Busy && held.Holds(i)) return true;
    }
  }
  return false;
}

// Starts the actor's visible lead-in. The first matching flag wins, in the order Contact, ItemUse,
// Magic. It reads c->Target, so NextActor must store the final target before calling it.
void Approach(CBattleCharacter* c, int32_t index, int32_t action) {
  const uint32_t flags = Flags(action);
  CBattleCharacter* t = CombatantAt(c->Target);
  const int32_t s = c->GetCellSize();
  if (flags & ActionFlags::Contact) {
    if (t == nullptr || t == c || (flags & ActionFlags::NoApproach)) {
      SetForcedPose(c, 20, CBattleCharacter::kPoseReady, true);
    } else {
      SetForcedPose(c, 0, -1, false);
      c->MoveToCell(t->Column, t->Row, 20, t->GetCellSize(), false, false);
    }
  } else if (flags & ActionFlags::ItemUse) {
    SetForcedPose(c, 20, 42, true);
    if (t != nullptr) {
      const int32_t ts = t->GetCellSize();
      // Centre of the target in pixels, with cells 64 wide. Size 0 at column 3 gives (0 + 6 + 1) *
      // 32 = 224; size 1 at column 1 gives 128, the middle of columns 1 and 2.
      const int32_t tx = (ts + 2 * t->Column + 1) * 32;
      const int32_t ty = (ts + 2 * t->Row + 1) * 32 - static_cast<int32_t>(t->Z);
      // A fixed item is taken from bits 12-19 of the flags with 0x100 added: 0x05 there gives item
      // 0x105. The magic branch reads its element from bits 12-15, so the meaning of these bits
      // depends on the branch.
      const int32_t item = (flags & ActionFlags::FixedItem)
                               ? static_cast<int32_t>(((flags >> 12) & 0xFF) | 0x100)
                               : c->GetSelectedItem();
      // The destination travels in one argument, y in the upper 16 bits and x in the lower: (224,
      // 160) becomes (160 << 16) + 224.
      CreateBattleEffect(&BattleScene.FrontEffectList, kEffectItem,
                         static_cast<int32_t>(c->X) + (s + 1) * 32,
                         (s + 1) * 32 + static_cast<int32_t>(c->Y - c->Z), (ty << 16) + tx, item,
                         0, 0xFFFFFFFF);
      if (index < kPartyCount && t->Column > c->Column) c->TurnAround = true;
    }
  } else if (flags & ActionFlags::Magic) {
    SetForcedPose(c, 32, 52, true);
    PlaySE(5);
    const uint32_t colour = ElementStartColour[((flags >> 12) & 15) % 5];
    CreateBattleEffect(&BattleScene.FrontEffectList, kEffectMagicStart,
                       static_cast<int32_t>(c->X) + (s + 1) * 32,
                       (s + 1) * 32 + static_cast<int32_t>(c->Y - c->Z),
                       static_cast<int32_t>(colour), 0, 0, 0xFFFFFFFF);
  } else {
    SetForcedPose(c, 20, CBattleCharacter::kPoseReady, true);
  }
}

}  // namespace

void FadeOutUnlessFieldMusic(BattleSceneRecord* scene) {
  // The field's tune decides, not the battle's: the town themes (8, 16) play
  // on through the battle and after it.
  const int32_t field = GameState.FieldBGM;
  if (field == 8 || field == 16 || (scene->Flags & BattleFlag::KeepFieldMusic)) return;
  FadeOutBGM(40);
}

// NextActor and others run this repeatedly on the same combatant, so it also meets its own result.
// The id stays put only if each runaway attack's row has its own level: 162 needs SkillLevel 2.
void ApplyBerserkRule(CBattleCharacter* c) {
  if (c->QueuedAction < 0 || !StatusLasts(c, StatusId::Berserk)) return;
  // An id outside the table has no skill level to read; it is left as it is.
  if (const CComSkillData* row = FindActionRow(c->QueuedAction))
    c->QueuedAction = ActionId::FirstBerserk + row->SkillLevel;
}

void SchedulerTick(BattleSceneRecord* scene) {
  if (scene->FramesInState == 20) {
    for (int32_t m = 0; m < kPartyCount; ++m) {
      if (!scene->MoveReserved[m]) continue;
      scene->CharacterTable[m]->SetCell(scene->ReservedColumn[m], scene->ReservedRow[m], 10,
                                        true);
      scene->MoveReserved[m] = false;
    }
    // From 4 the countdown passes below 0 on the fifth tick, this one included. The pending step
    // is raised too, because without it NextActor returns at once when BriskBattle is 0. std::max
    // keeps a longer delay already set.
    scene->NextActorDelay = std::max(scene->NextActorDelay, 4);
    scene->ActorStepPending = std::max(scene->ActorStepPending, 1);
  }
  if (scene->NextActorDelay >= 0) {
    scene->NextActorDelay -= 1;
    if (scene->NextActorDelay < 0) {
      NextActor();
      scene->ActorStepPending = 0;
      // The next call comes 21 ticks later unless a longer delay was set. With BriskBattle 0 that
      // call does nothing unless ActorStepPending has been raised meanwhile.
      scene->NextActorDelay = std::max(scene->NextActorDelay, 20);
    }
  }
  RunBattleActions();
}

void NextActor() {
  BattleSceneRecord* scene = &BattleScene;
  if (GameState.BriskBattle == 0 && scene->ActorStepPending == 0) return;
  scene->TintTarget = FieldTintTable[std::clamp(scene->FieldMagic, 0, 6)];
  scene->TintFrames = 16;
  if (FinishActionUpkeep(scene)) return;

  // Enemies aim anew before every pick, as the field may have changed since the last one. This
  // precedes the turn order keys, which depend on the target.
  for (CEnemyCharacter& e : scene->EnemyPool) {
    if (!CanAct(&e)) continue;
    ApplyBerserkRule(&e);
    if (e.QueuedAction >= 0) e.ChooseTarget();
  }

  int32_t candidate = -1;
  uint32_t best = 0;
  for (int32_t i = 0; i < kCombatants; ++i) {
    CBattleCharacter* c = scene->CharacterTable[i];
    // Only those taking part: an absent pool object keeps what an earlier
    // battle left in it.
    if (!c->Present) continue;
    // For PROVOKE the turns value holds the provoker's CharacterIndex plus 1: 5 forces Target 4,
    // the first enemy. It comes after ChooseTarget so that it overrides an enemy's own choice.
    const int32_t provoked = GetStatusTurns(c, StatusId::Provoke);
    if (provoked > 0) c->Target = provoked - 1;
    if (!CanAct(c)) continue;
    ApplyBerserkRule(c);
    if (c->QueuedAction < 0 || c->Target < 0 || c->Target >= kCombatants) continue;
    const uint32_t key = GetTurnOrderKey(scene->CharacterTable[c->Target], c);
    // The strict comparison gives a tie to the lower CharacterIndex: with keys 12, 9 and 9 at
    // places 0, 5 and 7, place 5 acts.
    if (candidate < 0 || key < best) {
      candidate = i;
      best = key;
    }
  }
  if (candidate < 0) {
    // While an action still runs, the round stays open, since its outcome may yet change who can
    // act.
    if (scene->ActiveActionList.empty()) SetBattleState(scene, 259);
    return;
  }

  for (int32_t i = 0; i < kCombatants; ++i) {
    CBattleCharacter* c = scene->CharacterTable[i];
    if (!c->Present) continue;
    bool acting = false;
    for (CBattleAction* a : scene->ActiveActionList) acting = acting || a->Actor == i;
    if (acting || (CanAct(c) && c->QueuedAction >= 0)) continue;
    if (HasPassiveSkill(c, kSkillVanish)) c->Present = false;
  }

  CBattleCharacter* c = scene->CharacterTable[candidate];
  if (!CanAct(c)) return;
  ApplyBerserkRule(c);
  const int32_t a = c->QueuedAction;
  if (a < 0) return;
  CBattleCharacter* aimed = CombatantAt(c->Target);
  // The target may have fallen since it was chosen. Actions that aim at the fallen keep it.
  if ((aimed == nullptr || Down(aimed)) && !(Flags(a) & ActionFlags::AimsAtFallen))
    ChooseRandomTarget(a, candidate);
  int32_t t = c->Target;
  if (Flags(a) & ActionFlags::Contact) t = ResolveLineOfFire(a, candidate, c->Target, nullptr);
  const TargetList list = GetActionTargets(a, candidate);

  bool busy[kCombatants];
  BuildBusySet(busy);
  const bool blocked = Blocked(candidate, list);
  // Everyone outside the running actions goes back to their cell, even when the candidate is
  // blocked. This must precede Approach, which may send the actor out of its cell again.
  for (int32_t i = 0; i < kCombatants; ++i)
    if (!busy[i]) scene->CharacterTable[i]->ReturnToCell(10, false, true);
  if (blocked) return;

  c->Target = t;
  CreateBattleAction(a, candidate);
  Approach(c, candidate, a);
  BuildAttackArea(c->Target, a, candidate, scene->AreaGrid);
}

void FinishActorAction(int32_t i, BattleSceneRecord*) {
  CBattleCharacter* c = CombatantAt(i);
  if (c == nullptr) return;
  if (CanAct(c)) {
    ApplyBerserkRule(c);
    if (c->QueuedAction == kTurnKeepingAction) return;
  }
  c->ActionsThisRound += 1;
  // With two actions per turn, the first ending counts 1 < 2 and chooses again; the second counts
  // 2 and ends the turn.
  if (c->ActionsThisRound < GetActionsPerTurn(c)) {
    c->ChooseAction();
  } else {
    DropQueuedAction(c);
    RemoveStatus(c, StatusId::Rapid);
  }
  if (HasPassiveSkill(c, kSkillVanish)) c->Present = false;
}

bool FinishActionUpkeep(BattleSceneRecord* scene) {
  bool busy[kCombatants];
  BuildBusySet(busy);
  for (int32_t i = 0; i < kCombatants; ++i) {
    if (busy[i]) continue;
    CBattleCharacter* c = scene->CharacterTable[i];
    // Zero turns left still revives. The status is removed before the recovery, so one PHOENIX!
    // revives once.
    if (Down(c) && GetStatusTurns(c, StatusId::Phoenix) >= 0) {
      RemoveStatus(c, StatusId::Phoenix);
      RecoverHP(-1, i, CurrentLP(c), scene->ActionSerial, true);
    }
    // A flag still set after its status has run out marks the wearing off. It goes through
    // FinishActorAction, so it counts as one action of the turn.
    if (c->Charmed && !StatusLasts(c, StatusId::Charm)) FinishActorAction(i, scene);
    if (c->Berserk && !StatusLasts(c, StatusId::Berserk)) FinishActorAction(i, scene);
    if (i >= kPetFirst && Down(c)) c->Present = false;
  }
  // The test for 0 keeps a fade already under way from starting over.
  for (CEnemyCharacter& e : scene->EnemyPool)
    if (Down(&e) && e.GetDeathFade() <= 0) e.SetDeathFade(1);
  if (CheckBattleEnd(scene)) {
    FadeOutUnlessFieldMusic(scene);
    return true;
  }
  return false;
}

// Defeat is tested first, so when both sides have fallen the battle is lost. The fallen lose their
// queued actions on the way, which is why the enemy loop does not stop at the first one standing.
bool CheckBattleEnd(BattleSceneRecord* scene) {
  bool party_stands = false;
  for (CPlayerCharacter& m : scene->PartyPool) {
    if (StandsForTheEnd(&m)) {
      party_stands = true;
    } else {
      DropQueuedAction(&m);
    }
  }
  if (!party_stands) {
    SetBattleState(scene, 2048);
    return true;
  }
  bool blocked = false;
  for (int32_t j = 0; j < kEnemyCount; ++j) {
    CEnemyCharacter& e = scene->EnemyPool[j];
    if (!StandsForTheEnd(&e)) {
      DropQueuedAction(&e);
      continue;
    }
    // Illusions do not hold off victory: if only they are left standing, the battle is won.
    const bool illusion = e.Data != nullptr && e.Data->GetAbilityBonus(kIllusionKind, true) > 0;
    if (illusion || (j > 0 && (scene->Flags & kVictoryOnLeader))) continue;
    blocked = true;
  }
  if (!blocked) {
    SetBattleState(scene, 1024);
    return true;
  }
  return false;
}

// Two passes over the pop-ups: the first counts them per combatant and kind, the second adds up
// groups of two or more and starts fading their single numbers. Hits of 120 and 80 give a total of
// 200; a lone number stays as it is.
void ShowDamageTotals(int32_t serial) {
  int32_t count[kCombatants][3] = {}, sum[kCombatants][3] = {};
  int32_t colour[kCombatants][3];
  std::fill(&colour[0][0], &colour[0][0] + kCombatants * 3, -1);
  auto numbers = [&](auto&& visit) {
    for (CBattleMessage* m = BattleScene.BattleMessageList.Next; m != nullptr; m = m->Next) {
      auto* n = dynamic_cast<CNumberMessage*>(m);
      if (n == nullptr || n->ActionSerial != serial) continue;
      if (n->CharacterIndex < 0 || n->CharacterIndex >= kCombatants || n->Kind < 0 ||
          n->Kind > 2)
        continue;
      visit(n);
    }
  };
  numbers([&](CNumberMessage* n) { ++count[n->CharacterIndex][n->Kind]; });
  numbers([&](CNumberMessage* n) {
    const int32_t i = n->CharacterIndex, k = n->Kind;
    if (count[i][k] < 2) return;
    sum[i][k] += n->Value;
    // -1 means no colour seen yet. Numbers of differing colours fall back to colour 0, and the
    // group then stays at 0.
    if (colour[i][k] < 0) {
      colour[i][k] = n->ColourIndex;
    } else if (colour[i][k] != n->ColourIndex) {
      colour[i][k] = 0;
    }
    if (n->Fade <= 0) n->Fade = 1;
  });
  char text[24];
  for (int32_t i = 0; i < kCombatants; ++i) {
    for (int32_t k = 0; k < 3; ++k) {
      if (count[i][k] < 2) continue;
      std::snprintf(text, sizeof text, "{|%d", sum[i][k]);
      uint32_t top = 0xFF00FF00, bottom = 0xFF00FF00;
      if (k == 0) {
        const int32_t c = std::clamp(colour[i][0], 0, 9);
        // The top colour is the first of the entry's group of five: index 7 gives entry 5 on top
        // and 7 below, index 3 gives 0 and 3.
        top = ElementColourTable[c / 5 * 5];
        bottom = ElementColourTable[c];
      } else if (k == 1) {
        top = bottom = 0xFFFF0000;
      }
      ShowBattleMessage(i, text, top, bottom);
    }
  }
}

bool ReserveMoveCell(int32_t column, int32_t member, int32_t row) {
  BattleSceneRecord& scene = BattleScene;
  for (int32_t m = 0; m < kPartyCount; ++m) {
    CPlayerCharacter& other = scene.PartyPool[m];
    // Present positions count, not planned ones: a cell stays taken even if the member standing
    // there has reserved a move away.
    if (m != member && other.Present && other.Column == column && other.Row == row) return false;
    // The member's own reservation counts too, so asking twice for the same cell fails, while
    // asking for another free cell replaces the earlier one.
    if (scene.MoveReserved[m] && scene.ReservedColumn[m] == column && scene.ReservedRow[m] == row)
      return false;
  }
  if (member < 0 || member >= kPartyCount) return false;
  scene.MoveReserved[member] = true;
  scene.ReservedColumn[member] = column;
  scene.ReservedRow[member] = row;
  return true;
}

int32_t GetQueuedActionTargets(CBattleCharacter* c, BattleSceneRecord*, int32_t* candidates,
                               int32_t* count) {
  int32_t a = -1;
  if (CanAct(c)) {
    ApplyBerserkRule(c);
    a = c->QueuedAction;
  }
  const CComSkillData* row = FindActionRow(a);
  if (row == nullptr) {
    *count = 0;
    return 0;
  }
  if (row->AreaType != AreaType::None && row->AreaType != AreaType::Self) {
    int32_t reachable = 0;
    const TargetList list = ListActionTargets(c->Value, a, &reachable);
    for (int32_t i = 0; i < list.Count; ++i) candidates[i] = list[i];
    *count = list.Count;
    return reachable;
  }
  // Without an area to list, the first place of the targeted side stands for the whole side: a
  // party member gets 0 for TargetSide 0 and 4 otherwise, an enemy the reverse.
  bool side = c->IsEnemySide();
  if (row->TargetSide != 0) side = !side;
  candidates[0] = side ? kEnemyFirst : kPartyFirst;
  *count = 1;
  return 1;
}
