/*
 * Advances the field by one frame per UpdateField call. Stop modes are applied before the objects
 * update and the leader's keys are read after, so a goal set from the keys first reaches the
 * objects' Update in the next frame. Key holds live between frames in file-level counters that
 * ResetFieldScene clears. UpdateField does not call TickBGMRestart or TrapDamage; they run on
 * their own.
 */
#include "field/field_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "field/battle_request.h"
#include "field/field_event_service.h"
#include "field/field_map.h"
#include "field/field_trunc.h"
#include "field/object_kinds_service.h"
#include "field/player_object.h"
#include "game/game_state.h"
#include "game/party_helpers.h"
#include "game/scene_service.h"
#include "game/sound_helpers.h"
#include "platform/input.h"
#include "sound/sound_calls.h"
#include "ui/menu_service.h"

int32_t FieldFrameCounter = 0;
bool MapZoomOut = false;
int32_t BGMRestartCountdown = -1;
void (*FieldSceneTrace)(const char* call) = nullptr;

namespace {

bool examining = false;
int32_t decideHold = 0;
int32_t cancelHold = 0;

constexpr int kSkillEndure = 287;
constexpr int kSkillForesight = 286;
constexpr int kSkillThrow = 288;
constexpr int kSkillHawkEye = 274;

int Key(int key) { return GameSystem.VirtualKeyCounters[key]; }
bool PartyHas(int skill) { return HasPartyAbility(GameState, skill, false); }

// Makes the present tile and nearest level the goal, so no walking is left to do. Adding 8 rounds
// z: 39 gives 47 / 16 = 2, 40 gives 48 / 16 = 3.
void Freeze(CMapObject& o) {
  o.stopped = true;
  o.goalX = o.GetTileX();
  o.goalY = o.GetTileY();
  o.goalZ = Trunc(o.z + 8) / 16;
}

// Mode 2 holds what stands on the tile in front of the leader and releases every other object, so
// it follows the leader's turns. Modes 3 and 4 only set the stop; nothing here lifts it.
void ApplyStopMode(CMapObject* leader) {
  if (StopMode == 2 && leader) {
    int dx, dy;
    DirToDelta(leader->GetDirection(), dx, dy);
    const int fx = leader->GetTileX() + dx, fy = leader->GetTileY() + dy;
    for (CMapObject* o : MapObjectTable) {
      if (!o) continue;
      o->stopped = o->GetTileX() == fx && o->GetTileY() == fy;
      if (o->stopped) Freeze(*o);
    }
  } else if (StopMode == 3) {
    for (CMapObject* o : MapObjectTable) {
      if (o) Freeze(*o);
    }
  } else if (StopMode == 4) {
    for (CMapObject* o : MapObjectTable) {
      if (o && o->GetKind() == 2) Freeze(*o);
    }
  }
}

void LeaderMovement(CPlayerObject& leader) {
  if (!leader.IsAtGoal()) return;
  // The key held for the fewest frames wins; on equal counts the higher number.
  int key = -1;
  for (int k = KeyLeft; k <= KeyDown; ++k) {
    if (Key(k) > 0 && (key < 0 || Key(k) <= Key(key))) key = k;
  }
  if (key < 0) return;
  if (MoveLockCountdown > 0) {
    const int before = leader.GetDirection();
    leader.SetDirection(key);
    if (leader.GetDirection() != before) PlaySE(17);
    return;
  }
  int dir = key;
  if (GameState.MapAngleLeft) dir += 3;
  if (ReverseControls) dir += 2;
  leader.SetGoalByDirection(dir, 1);
}

// A press asks every object from entry 1 up, even after one has answered. If none answers, the
// outcome waits: release talks to nobody, while a hold reaching count 30 flips the view and clears
// examining, so the later release does nothing more.
void LeaderDecide(CPlayerObject& leader) {
  const int decide = Key(KeyDecide);
  if (decide == 1) {
    examining = true;
    bool answered = false;
    for (int i = 1; i < kMapObjectCount; ++i) {
      if (MapObjectTable[i] && MapObjectTable[i]->Examine(leader)) answered = true;
    }
    if (answered) examining = false;
    if (examining && decideHold <= 0) decideHold = 1;
  } else if (decide > 1) {
    if (decideHold > 0 && ++decideHold == 30 && examining) {
      examining = false;
      MapZoomOut = !MapZoomOut;
    }
  } else {
    if (examining) {
      StartTalkToNobody();
      examining = false;
    }
    decideHold = 0;
  }
}

void LeaderInput(CPlayerObject& leader) {
  LeaderMovement(leader);
  LeaderDecide(leader);
  if (Key(KeyMenu) == 1) OpenMenu(MenuType::StartMenu, MenuRoot, 0);
  bool dash = Key(KeyCancel) > 0;
  if (GameState.DashByDefault) dash = !dash;
  leader.SetDash(dash);
  if (Key(KeyCancel) > 0) {
    ++cancelHold;
  } else {
    // The throw waits for the release, because only then is a tap of 1 to 15 frames told from a
    // dash. UpdateField creates the stone when it reads blink 2.
    if (cancelHold > 0 && cancelHold < 16 && leader.IsAtGoal() && PartyHas(kSkillThrow)) {
      leader.StartHitBlink(2);
    }
    cancelHold = 0;
  }
}

void MoveCamera() {
  FieldMapRecord& map = FieldMap;
  if (EventSkipState >= 0x8000001Fu) {
    map.cameraX = map.cameraTargetX;
    map.cameraY = map.cameraTargetY;
    return;
  }
  const double dx = map.cameraX - map.cameraTargetX, dy = map.cameraY - map.cameraTargetY;
  const double dist = std::hypot(dx, dy);
  // A speed of 0 or below would divide 0 by 0 or move away; it jumps instead.
  if (map.cameraSpeed > dist || map.cameraSpeed <= 0) {
    map.cameraX = map.cameraTargetX;
    map.cameraY = map.cameraTargetY;
  } else {
    // Moves cameraSpeed units straight toward the target: offsets of 30 and 40 at speed 5 give
    // distance 50 and steps of 3 and 4.
    map.cameraX -= dx * map.cameraSpeed / dist;
    map.cameraY -= dy * map.cameraSpeed / dist;
  }
}

// State 0 is idle; any other value climbs by one per call through unsigned limits. Below
// 0x7F000000 the menu key can open the skip menu, from there on the music is kept stopped, and
// from 0x80000020 objects are put at their goals unless a choice is showing.
void RunSkipState() {
  if (EventSkipState == 0) return;
  ++EventSkipState;
  if (EventSkipState < 0x7F000000u) {
    if (Key(KeyMenu) == 1 && !ChoiceWindowVisible()) {
      OpenMenu(MenuType::EventSkipMenu, MenuRoot, 0);
    }
  } else {
    VeskSound_Stop(0);
    GameState.CurrentBGM = 0;
  }
  if (EventSkipState >= 0x80000020u) {
    MapTitleTimer = 1000;
    if (!ChoiceWindowVisible()) {
      ClearEventWaits();
      for (CMapObject* o : MapObjectTable) {
        if (!o) continue;
        o->x = 32.0 * o->goalX;
        o->y = 32.0 * o->goalY;
        o->z = 16.0 * o->goalZ;
        o->steps = 0;
      }
    }
  }
}

}  // namespace

void ResetFieldScene() {
  FieldFrameCounter = 0;
  MapZoomOut = false;
  examining = false;
  decideHold = 0;
  cancelHold = 0;
  MoveLockCountdown = 0;
  ReverseControls = false;
  AddEnemyLevel = 0;  // the level addition holds for one map
  FieldZoom = 64.0;
}

void UpdateField() {
  if (FieldSceneTrace) FieldSceneTrace("UpdateField");
  ++FieldFrameCounter;
  --MoveLockCountdown;

  StartFirstTrigger(TriggerTimeFrame);
  if (FieldFrameCounter % 60 == 0) StartFirstTrigger(TriggerTimeSec);

  // A stop holds the automatic map title back.
  if (MapTitleTimer >= 4 || StopMode == 0) ++MapTitleTimer;
  if (MonthTitleTimer > 0) ++MonthTitleTimer;
  UpdateNextIndicator();

  // Without a leader (a script deleted it) everything that needs one is left out.
  CPlayerObject* leader = FieldLeader();
  ApplyStopMode(leader);

  // Read before the objects update, so that one value decides both the stone here and whether keys
  // are taken below, even if an update changes the blink.
  const int blink = leader ? leader->GetHitBlink() : 0;
  if (leader && blink == 2) {
    PlaySE(18);
    CreateStoneObject(leader->GetTileX(), leader->GetTileY(), Trunc(leader->z + 8) / 16,
                      leader->GetDirection());
  }

  for (int i = 0; i < kMapObjectCount; ++i) {
    if (MapObjectTable[i]) {
      MapObjectTable[i]->Update(FieldMap.sizeX, FieldMap.sizeY, FieldMap, MapObjectTable);
    }
  }

  leader = FieldLeader();
  if (leader) {
    if (StopMode <= 0 && !ChoiceWindowVisible() && blink == 0) {
      LeaderInput(*leader);
    } else {
      leader->SetDash(false);
    }
  }

  // Zooming out from 64 to 32 takes 16 frames, zooming in 11, the last step cut from 65 to 64.
  // Without the ability MapZoomOut has no effect.
  if (MapZoomOut && PartyHas(kSkillHawkEye)) {
    if (FieldZoom > 32) FieldZoom = std::max(FieldZoom - 2, 32.0);
  } else if (FieldZoom < 64) {
    FieldZoom = std::min(FieldZoom + 3, 64.0);
  }

  UpdateChoiceWindow();
  if (!ChoiceWindowTakesKeys() && (Key(KeyDecide) == 1 || Key(KeyCancel) == 1)) {
    if (ReleaseKeyWaits()) CloseNextIndicator();
  }
  UpdateMapMessages();
  MoveCamera();
  RunSkipState();
  RunEvents();
}

// True only in the call that brings the countdown to 0. It then rests at 0, which fails the first
// test just as -1 does, so the music starts once.
bool TickBGMRestart() {
  if (FieldSceneTrace) FieldSceneTrace("TickBGMRestart");
  if (BGMRestartCountdown > 0 && --BGMRestartCountdown == 0) {
    PlayBGM(GameState.FieldBGM, false);
    return true;
  }
  return false;
}

// Knocks back only the leader but damages every filled party slot, even without a leader. Halving
// drops the remainder: 5 becomes 2.
void TrapDamage(int amount, CMapObject& trap) {
  CPlayerObject* leader = FieldLeader();
  if (leader && !PartyHas(kSkillEndure)) leader->KnockBack(&trap);
  if (PartyHas(kSkillForesight)) amount /= 2;
  for (int slot = 0; slot < GameStateRecord::kActiveSlotCount; ++slot) {
    const int c = GameState.PartySlots[slot];
    if (c < 0 || c >= GameStateRecord::kCharacterCount) continue;
    auto& member = GameState.Characters[c];
    const int old = member.Damage;
    int d = old + amount;
    // Damage counts up toward MaxLP. With MaxLP 100, damage 95 and amount 10, 105 is held at 99; a
    // member already at 100 stays there, as the trap must not heal.
    if (d >= member.MaxLP) d = std::max(member.MaxLP - 1, old);
    member.Damage = d;
  }
  if (leader) {
    char text[32];
    std::snprintf(text, sizeof text, "LP -%d", amount);
    AddMapPopup(text, Trunc(leader->x), Trunc(leader->y), Trunc(leader->z), 0xFFFF0000);
  }
  PlaySE(17);
}
