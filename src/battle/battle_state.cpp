/*
 * Drives a battle as a numbered state machine held in the scene record. UpdateBattle advances the
 * counters, characters, effects and tint once per frame, then lets the current state decide from
 * its elapsed frames when to move on. SetBattleState resets that frame count and runs the new
 * state's entry action, which may itself change state again before returning. A normal round
 * passes from TurnStart through the member menus to ActionPhase and RoundEnd, where EndRound
 * applies upkeep and opens the next TurnStart. Escape, victory and defeat branch off into their
 * own timed states.
 */
#include "battle/battle_state.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_action.h"
#include "battle/battle_effect.h"
#include "battle/battle_grid.h"
#include "battle/battle_message.h"
#include "battle/battle_scene.h"
#include "battle/battle_scheduler.h"
#include "battle/battle_targeting.h"
#include "battle/damage_rules.h"
#include "battle/status_rules.h"
#include "database/character_data.h"
#include "database/status_data.h"
#include "game/battle_service.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/scene_service.h"
#include "game/sound_helpers.h"
#include "platform/entry.h"
#include "platform/random.h"
#include "ui/menu_service.h"
#include "ui/pointer_cursor.h"

// Called after State and FramesInState are set but before the entry action, so nested changes are
// reported in the order they happen. EscapeFailed is entered without it, because EscapeRoll writes
// State directly.
void (*BattleStateObserver)(int32_t, int32_t) = nullptr;

namespace {

using namespace BattleStateId;

// These are bits of scene->Flags. This one makes a finished Defeat end the battle normally instead
// of leading to GameOver.
constexpr int32_t kDefeatAllowed = 0x1;
// Raises the failure chance to 1000, which no Random(100) draw can reach, and overrides
// EscapeSucceeds.
constexpr int32_t kEscapeFails = 0x2;
constexpr int32_t kOneRound = 0x20;
constexpr int32_t kNoResultScreen = 0x100;
// Skips the first command phase: Opening goes straight to ActionPhase while Round is still 0 or
// less.
constexpr int32_t kEnemiesFirst = 0x2000;
constexpr int32_t kFieldMusicStops = 0x4000000;

constexpr int32_t kRevealAbility = 291;
constexpr int32_t kEscapeAbility = 272;
constexpr int32_t kCureAbility = 316;
constexpr int32_t kAutoHealAbility = 251;
constexpr int32_t kUndeadAbility = 393;
constexpr int32_t kResistKind = 0x1A;  // ability kind 0x1A0000: resistance to STUN!
constexpr int32_t kImmuneKind = 0x15;  // ability kind 0x150000: a mask of statuses

constexpr uint32_t kGrey = 0xFFB0B0B0;

// Decodes a member-menu state and opens the menu for the first member, from there on, who can take
// a command. State 81 is 64 + 8 * 2 + 1, so m is 2 and k is 1; state 208 is 192 + 8 * 2, so the
// walk goes backwards and begins at member 1.
void MemberWalk(BattleSceneRecord* scene, int32_t state) {
  const int32_t low = state & 0xFF;
  const bool backwards = low >= 192;
  const int32_t m = ((low & 0x3F) >> 3) & 7;
  const int32_t k = low & 7;
  int32_t j = backwards ? m - 1 : m;
  const int32_t step = backwards ? -1 : 1;
  for (;;) {
    // Walking back from member 0 gives j = -1, which returns to the turn-start menu.
    if (j < 0) {
      SetBattleState(scene, TurnStart);
      return;
    }
    // Everyone has been dealt with, so the orders are final and the action phase begins.
    if (j >= kPartyCount) {
      PlaySE(1);
      SetBattleState(scene, ActionPhase);
      return;
    }
    CBattleCharacter* c = scene->CharacterTable[j];
    if (CanAct(c)) {
      // A charmed or berserk member takes no orders: an action is drawn here and the walk goes on.
      // This happens in both directions, so stepping back past such a member draws again.
      if (StatusLasts(c, StatusId::Charm) || StatusLasts(c, StatusId::Berserk)) {
        AutoSelectAction(j);
        j += step;
        continue;
      }
      CBattleMenu* root = &scene->BattleMenuRoot;
      switch (k) {
        case 0:
          // Starts from the root's child rather than the root, so that first menu stays open while
          // deeper ones close.
          if (root->Child != nullptr) CloseMenusAfter(root->Child);
          OpenSubmenu(root, 1, j);
          break;
        // The argument packs member and menu kind as in the state number: member 2 with kind 1
        // gives 17.
        case 1: case 2: case 3: OpenSubmenu(root, 2, 8 * j + k); break;
        case 4: OpenSubmenu(root, 3, j); break;
        case 6: OpenSubmenu(root, 4, j); break;
        case 7: OpenSubmenu(root, 5, j); break;
        default: break;
      }
      return;
    }
    j += step;
  }
}

// First-strike opening: each standing enemy gets one roll against STUN!. A stunned enemy skips the
// jump at the end of the loop; all other present ones fall through to it, whether they guarded,
// were missed, refused the status or have no HP.
void StunRolls(BattleSceneRecord* scene) {
  ClearEffectList(&scene->FrontEffectList);
  const CStatusData& stun = StatusTable[StatusId::Stun];
  for (int32_t i = kEnemyFirst; i < kEnemyFirst + kEnemyCount; ++i) {
    CBattleCharacter* c = scene->CharacterTable[i];
    if (!c->Present) continue;
    if (c->HP > 0) {
      int32_t chance = 1000;
      bool immune = false;
      if (c->Data != nullptr) {
        // STUN! is harmful: the enemy's resistance lowers the chance.
        const int32_t r = c->Data->GetAbilityBonus(kResistKind, false);
        // Chance in thousandths: a resistance of 30 gives 700, 100 gives 0 and shows GUARD, and a
        // negative resistance exceeds 1000 and cannot miss.
        chance = (100 - r) * 1000 / 100;
        immune = (c->Data->GetAbilityBonus(kImmuneKind, true) & (1 << StatusId::Stun)) != 0;
      }
      if (immune || chance <= 0) {
        ShowBattleMessage(i, "GUARD", kGrey, kGrey);
      } else if (Random(1000) >= chance) {
        ShowBattleMessage(i, "MISS!", kGrey, kGrey);
      } else if (c->AddStatus(StatusId::Stun, stun.DefaultTurns)) {
        ShowBattleMessage(i, stun.EnglishName, stun.Colour, stun.Colour);
        // Drops any action already queued, and tells the character so with the same -1.
        c->QueuedAction = -1;
        c->OnActionChosen(-1);
        PlaySE(stun.Sound);
        if (stun.DefaultTurns != 0) {
          CreateBattleEffect(&scene->FrontEffectList, kEffectStandard,
                             static_cast<int32_t>(c->X) + (c->GetCellSize() + 1) * 32,
                             GetScreenCenterY(c), 1, 0, 2, 0xFFFFFFFF);
          HitReaction(c, false);
        }
        continue;
      }
    }
    c->FlinchFrames = 0;
    c->KnockbackFrames = 8;
    SetForcedPose(c, 8, CBattleCharacter::kPoseJump, true);
    PlaySE(18);
  }
}

// Starts the run and rolls its outcome in the same frame. On success the state stays Escape and
// UpdateBattle ends the battle after 30 frames; on failure EscapeFailed deals with the members
// already running.
void EscapeRoll(BattleSceneRecord* scene) {
  for (CPlayerCharacter& m : scene->PartyPool) {
    if (!CanAct(&m)) continue;
    m.MoveToCell(m.Column + 5, m.Row, 30, m.GetCellSize(), false, false);
  }
  const int32_t failure = RollEscapeChance(scene);
  // Random(100) gives 0 to 99, so a failure of 0 or less always gets away and 1000 never does.
  if (Random(100) < failure) {
    scene->State = EscapeFailed;  // no entry: the 40 frames count from the attempt
    return;
  }
  FadeOutUnlessFieldMusic(scene);
}

// Settles the music first, then either ends the battle at once or opens the result menu. The
// background image is released last, after waiting for a load that may still be running.
void ShowResult(BattleSceneRecord* scene) {
  if (scene->Flags & kFieldMusicStops) {
    GameState.FieldBGM = 0;
    FadeOutBGM(20);
  } else {
    PlayBGM(GameState.FieldBGM, false);
  }
  if (scene->Flags & kNoResultScreen) {
    EndBattle(false);
  } else {
    OpenSubmenu(&scene->BattleMenuRoot, 6, 0);
  }
  scene->FieldBackgroundImage.WaitUntilLoaded();
  scene->FieldBackgroundImage.Release();
}

// Looks at Present and not at HP, so an enemy that has fallen but is still placed counts.
bool NoEnemyPlaced(const BattleSceneRecord* scene) {
  for (const CEnemyCharacter& e : scene->EnemyPool)
    if (e.Present) return false;
  return true;
}

void CloseAllMenus(BattleSceneRecord* scene) { CloseMenusAfter(&scene->BattleMenuRoot); }

// Each of the four bytes moves by its share of the frames left.
uint32_t TintStep(uint32_t current, uint32_t target, int32_t frames) {
  // The caller must pass at least 1 frame, since the difference is divided by it. From 100 to 200
  // in 4 frames the byte goes 125, 150, 175, 200: the last step divides by 1 and lands exactly. A
  // result stays between current and target, so no byte spills into its neighbour.
  uint32_t out = 0;
  for (int32_t shift = 0; shift < 32; shift += 8) {
    const int32_t c = static_cast<int32_t>((current >> shift) & 0xFF);
    const int32_t t = static_cast<int32_t>((target >> shift) & 0xFF);
    out |= static_cast<uint32_t>(c + (t - c) / frames) << shift;
  }
  return out;
}

// Upkeep of one combatant, in an order that matters: the cure comes before poison can hurt, damage
// before healing, and the one-round statuses go after the counted ones.
void RoundEndFor(BattleSceneRecord* scene, int32_t i) {
  CBattleCharacter* c = scene->CharacterTable[i];
  c->ReturnToCell(10, false, true);
  if (HasPassiveSkill(c, kCureAbility) && Random(100) < 50) CureStatuses(i);
  if (StatusLasts(c, StatusId::Poison)) {
    const int32_t max_lp = c->Data != nullptr ? c->Data->MaxLP : 0;
    // An attacker index of -1 means that no combatant is behind the damage.
    ApplyAttack(-1, i, max_lp / 5, 0, 10, 1, 0, 25, 100, nullptr);
  }
  // Cells are numbered down each column. The range test matters because a character's column or
  // row may lie off the grid.
  const int32_t cell = c->Column * kGridRows + c->Row;
  if (cell >= 0 && cell < kGridCells && scene->TerrainGrid[cell] != 0 && !IsFloating(c))
    ApplyAttack(-1, i, scene->TerrainGrid[cell] & 0xFFFF, 0, 0x246, 2, 0, 22, 100, nullptr);
  // Taken from the LP left after poison and terrain, so Rot alone costs a tenth of what remains.
  if (StatusLasts(c, StatusId::Rot)) InflictLPDamage(i, CurrentLP(c) / 10, scene->ActionSerial);
  if (HasPassiveSkill(c, kAutoHealAbility) || StatusLasts(c, StatusId::AutoHeal))
    RecoverHP(-1, i, static_cast<int32_t>(CurrentLP(c) * 0.2), scene->ActionSerial, false);
  for (int32_t s = StatusId::Sleep; s <= StatusId::Berserk; ++s) {
    const int32_t t = GetStatusTurns(c, s);
    if (t <= 0) continue;
    // A longer status is less likely to end; a 2 x 2 one counts down twice.
    if (Random(t) == 0) {
      // With 4 turns left the chance is one in four; with 1 left Random(1) is 0 and the status
      // surely ends.
      RemoveStatus(c, s);
    } else {
      c->AddStatus(s, t - c->GetCellSize());
    }
  }
  // These last for the current round at most, whatever their turn count says.
  for (int32_t s : {StatusId::Boost, StatusId::Rapid, StatusId::Guard, StatusId::Provoke,
                    StatusId::Critical, StatusId::Stun})
    RemoveStatus(c, s);
  if (StatusLasts(c, StatusId::Mole)) {
    RemoveStatus(c, StatusId::Mole);
    c->Z = 7.2;
  }
  if (const int32_t t = GetStatusTurns(c, StatusId::Gravity); t > 0) {
    c->AddStatus(StatusId::Gravity, t - 1);
    // t is the count before the decrement: a Gravity of 3 drops to 2 without a roll, and from then
    // on each round has an even chance of ending it early.
    if (t < 3 && Random(2) == 0) RemoveStatus(c, StatusId::Gravity);
  }
  // Charge is not counted down here; it is merely removed once fewer than 2 turns are left.
  if (GetStatusTurns(c, StatusId::Charge) < 2) RemoveStatus(c, StatusId::Charge);
  for (int32_t s : {StatusId::Double, StatusId::AutoHeal, StatusId::Target}) {
    const int32_t t = GetStatusTurns(c, s);
    if (t > 0) c->AddStatus(s, t - 1);
  }
  if (StatusLasts(c, StatusId::Undead) && c->Data != nullptr && c->Data->MaxLP > 0) {
    // The share of LP in percent, times 0.3, truncated at both steps: half the LP gives 50 and
    // then 15, or 45 with the ability. MaxLP was tested above because it is the divisor.
    int32_t chance =
        static_cast<int32_t>(static_cast<int32_t>(CurrentLP(c) * 100 / c->Data->MaxLP) * 0.3);
    if (HasPassiveSkill(c, kUndeadAbility)) chance *= 3;
    if (Random(100) < chance) RecoverHP(-1, i, CurrentLP(c), scene->ActionSerial, true);
  }
}

}  // namespace

// State is written before the entry action runs, and that action can call back in here, as
// MemberWalk and EndRound do. After the call, scene->State may therefore differ from the state
// asked for.
void SetBattleState(BattleSceneRecord* scene, int32_t state) {
  scene->State = state;
  scene->FramesInState = 0;
  if (BattleStateObserver != nullptr) BattleStateObserver(state, scene->FrameCounter);
  switch (state) {
    case TurnStart:
      CloseAllMenus(scene);
      OpenSubmenu(&scene->BattleMenuRoot, 0, scene->Flags);
      return;
    case Check:
      OpenSubmenu(&scene->BattleMenuRoot, 7, 0);
      return;
    case ActionPhase: StartTurn(scene); return;
    case RoundEnd: BeginRoundEnd(scene); return;
    case Escape: EscapeRoll(scene); return;
    case Result: ShowResult(scene); return;
    default: break;
  }
  // Bit 0x40 of the low byte is set in 64-127 and 192-255, the forward and backward member menus;
  // none of the named states other than FirstMemberMenu has it.
  if ((state & 0xFF) & 0x40) MemberWalk(scene, state);
}

// Cleared and worked out anew at each call, so the reveal lasts only as long as some member with
// the ability can act.
void CheckOpeningPassive(BattleSceneRecord* scene) {
  GameState.EnemyInfoRevealed = 0;
  for (CPlayerCharacter& member : scene->PartyPool) {
    if (!CanAct(&member) || member.Data == nullptr) continue;
    if (HasPassiveSkill(&member, kRevealAbility)) GameState.EnemyInfoRevealed = 1;
  }
}

// Members have their orders by now. The status flags are refreshed after the enemies choose and
// before the pets do; absent pets need no test here because AutoSelectAction turns them away.
void StartTurn(BattleSceneRecord* scene) {
  CloseAllMenus(scene);
  for (CEnemyCharacter& e : scene->EnemyPool) e.ChooseAction();
  for (CBattleCharacter* c : scene->CharacterTable) RefreshStatusFlags(c);
  for (int32_t i = kPetFirst; i < kPetFirst + kPetCount; ++i) AutoSelectAction(i);
}

// OnRoundEnd returns false for a combatant whose upkeep needs time. The loop does not stop at the
// first one, since each must be started; UpdateBattle then calls EndRound after 24 frames.
void BeginRoundEnd(BattleSceneRecord* scene) {
  bool upkeep = false;
  for (CBattleCharacter* c : scene->CharacterTable)
    if (!OnRoundEnd(c, scene)) upkeep = true;
  if (!upkeep) EndRound(scene);
}

void EndRound(BattleSceneRecord* scene) {
  for (int32_t i = 0; i < kCombatants; ++i)
    if (scene->CharacterTable[i]->Present) RoundEndFor(scene, i);
  // Runs after the combatants' upkeep, so terrain still hurts in its last round.
  for (int32_t& cell : scene->TerrainGrid) {
    if (cell == 0) continue;
    // The top four bits hold the rounds left: 0x30000050 becomes 0x20000050, and 0x10000050
    // becomes 0. The unsigned shift keeps a count of 8 or more from turning negative.
    const int32_t rounds = (static_cast<uint32_t>(cell) >> 28) - 1;
    cell = rounds <= 0 ? 0 : static_cast<int32_t>((static_cast<uint32_t>(cell) & 0x0FFFFFFFu) |
                                                 static_cast<uint32_t>(rounds) << 28);
  }
  // A true result means the round must not go on, so no command phase is opened and the counters
  // stay as they are.
  if (FinishActionUpkeep(scene)) return;
  scene->FieldMagic = 0;
  scene->TintTarget = FieldTintTable[0];
  scene->TintFrames = 16;
  CheckOpeningPassive(scene);
  if ((scene->Flags & kOneRound) && scene->Round >= 1) {
    EndBattle(true);
    return;
  }
  SetBattleState(scene, TurnStart);
  // Raised after the TurnStart entry has run, so that entry and the one-round test above still see
  // the old number.
  scene->Round += 1;
  scene->ActionSerial += 1;
}

// Weighs average level and head count of both sides, then applies the modifiers in a fixed order.
// Fallen members still count for the party, while fallen enemies do not count.
int32_t RollEscapeChance(BattleSceneRecord* scene) {
  int32_t failure = 0;
  if (!(scene->Flags & BattleFlag::EscapeSucceeds)) {
    int32_t n = 0, party_levels = 0, party_max = 0;
    bool marked = false;
    for (CPlayerCharacter& m : scene->PartyPool) {
      if (!m.Present || m.Data == nullptr) continue;
      ++n;
      party_levels += m.Data->Level;
      party_max = std::max(party_max, m.Data->Level);
      if (HasPassiveSkill(&m, kEscapeAbility)) marked = true;
    }
    int32_t units = 0, enemy_levels = 0, enemy_max = 0;
    for (CEnemyCharacter& e : scene->EnemyPool) {
      if (!e.Present || e.Data == nullptr || e.HP <= 0) continue;
      // Weight in cells: size 1 gives 1 and size 2 gives 4, so a large enemy counts as four.
      const int32_t w = 3 * e.GetCellSize() - 2;
      units += w;
      enemy_levels += w * e.Data->Level;
      enemy_max = std::max(enemy_max, e.Data->Level);
    }
    // An empty side counts as level 0 rather than dividing by nothing.
    const double p = n > 0 ? static_cast<double>(party_levels) / n : 0.0;
    const double e = units > 0 ? static_cast<double>(enemy_levels) / units : 0.0;
    // Four members and three small enemies, all at level 10, give 30 - 40 + 37.8, which truncates
    // to 27.
    failure = static_cast<int32_t>(30 - 0.4 * p * (n + 6) + 0.42 * e * (units + 6));
    failure = std::min(failure, 100);
    // Subtracted after the cap at 100, so each earlier attempt is worth its full 20 points even
    // against a hopeless lead.
    failure -= 20 * scene->EscapeAttempts;
    failure = std::max(failure, 0);
    // Halves the chance of success: a failure of 27 becomes 100 - 36 = 64.
    if (GameState.Difficulty > 0) failure = 100 - (100 - failure) / 2;
    // Comes after the clamp to 0, so a party 15 levels above the strongest enemy can push the
    // result below zero.
    if (party_max - 15 >= enemy_max) failure -= 25;
    if (marked) failure /= 2;
  }
  scene->EscapeAttempts += 1;
  if (scene->Flags & kEscapeFails) failure = 1000;
  return failure;
}

void UpdateBattle() {
  NoteSceneCall("UpdateBattle");
  BattleSceneRecord* scene = &BattleScene;
  // Counted before the switch, so a state sees 1 on its first update after being entered.
  scene->FrameCounter += 1;
  scene->FramesInState += 1;
  scene->PartyStatusWindow.Update();
  for (CBattleCharacter* c : scene->CharacterTable) c->Update();
  UpdateBattleMessages(&scene->BattleMessageList);
  UpdateEffectList(&scene->FrontEffectList);
  UpdateEffectList(&scene->BackEffectList);
  // A count of 0 sets the target outright, a positive one moves toward it, and the decrement below
  // stops at -1, where the colour is left alone.
  if (scene->TintFrames == 0) scene->TintColour = scene->TintTarget;
  if (scene->TintFrames > 0)
    scene->TintColour = TintStep(scene->TintColour, scene->TintTarget, scene->TintFrames);
  if (scene->TintFrames >= 0) scene->TintFrames -= 1;

  const int32_t f = scene->FramesInState;
  switch (scene->State) {
    case Opening:
      if (f == 1 && NoEnemyPlaced(scene)) {
        // A request that placed nobody (a party row or kinds the tables lack)
        // would wait in a target menu with nothing to aim at: it is won at
        // once, with nothing to show for it.
        scene->Flags |= kNoResultScreen;
        SetBattleState(scene, Result);
        break;
      }
      if (f > ((scene->Flags & BattleFlag::FirstStrike) ? 20 : 10)) {
        if (scene->Flags & BattleFlag::FirstStrike) StunRolls(scene);
        SetBattleState(scene, (scene->Flags & kEnemiesFirst) && scene->Round <= 0 ? ActionPhase
                                                                                   : TurnStart);
      }
      break;
    case ActionPhase: SchedulerTick(scene); break;
    case RoundEnd:
      if (f > 24) EndRound(scene);
      break;
    case Escape:
      if (f > 30) EndBattle(true);
      break;
    case EscapeFailed:
      for (CPlayerCharacter& m : scene->PartyPool) {
        // Tested each frame, so a runner is caught whenever X is past 576; members short of that
        // are left alone.
        if (!m.Present || static_cast<int32_t>(m.X) <= 576) continue;
        SetForcedPose(&m, 20, CBattleCharacter::kPoseHit, true);
        m.MoveToCell(m.Column, m.Row, 20, m.GetCellSize(), true, false);
        PlaySE(17);
      }
      // Goes to ActionPhase rather than TurnStart: a failed escape costs the party its commands
      // for the round.
      if (f > 40) SetBattleState(scene, ActionPhase);
      break;
    case Victory:
      RunBattleActions();
      // Actions still running hold the count at 1, so the wait of 40 frames starts when the last
      // one is done.
      if (!scene->ActiveActionList.empty()) {
        scene->FramesInState = 1;
      } else if (f > 40) {
        SetBattleState(scene, VictoryDisplay);
      }
      break;
    case VictoryDisplay:
      if (f == 16) SetBattleState(scene, Result);
      break;
    case Defeat:
      RunBattleActions();
      if (!scene->ActiveActionList.empty()) {
        scene->FramesInState = 1;
      } else if (f == 40) {
        if (scene->Flags & kDefeatAllowed) {
          EndBattle(true);
        } else {
          SetBattleState(scene, GameOver);
        }
      }
      break;
    case GameOver:
      if (f == 32) PlaySE(47);
      if (f >= 320 && MenuRoot->Child == nullptr) {
        RequestMapChange(SceneChangeFade, -2, 0, 0, 0, 0);
        FixedStepFlag = false;
      }
      break;
    default: break;
  }

  // Updated after the switch, so a menu opened by a state change this frame gets its first update
  // in the same frame.
  const bool no_menu = scene->BattleMenuRoot.Update();
  // Relies on the numbering: the states below 256 are the opening and the command menus, for which
  // the status window sits higher.
  if (scene->State >= ActionPhase) {
    scene->PartyStatusWindow.MoveTo(205, 415);
  } else {
    scene->PartyStatusWindow.MoveTo(205, 328);
  }
  if (no_menu) SetPointerCursorTarget(640, 480);
  UpdateActionNameWindows();
}
