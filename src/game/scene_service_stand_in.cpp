/*
 * Stands in for the title, village, ending and battle requests in the shell's tests, where most
 * calls only leave a line in the log. The field itself runs for real and reaches the log through
 * FieldSceneTrace, which ResetSceneStandIn installs, so a test resets first and sets its hooks
 * afterwards.
 */
#include <cstdio>
#include <string>

#include "field/field_scene.h"
#include "game/battle_service.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/sound_helpers.h"
#include "game/scene_service.h"
#include "game/shell_stand_in_log.h"

BattleRequestRecord BattleRequest;
bool TitleListActive = false;

namespace {
SceneStandInHooks hooks;

// The field scene is real now; the shell's tests still see its calls in the
// stand-in log through the field's trace, and can run code inside its update.
void TraceFieldScene(const char* call) {
  StandInLog(call);
  if (std::string(call) == "UpdateField" && hooks.on_update_field) hooks.on_update_field();
  // Matches any trace name that begins with LoadMap, whereas the update hook above needs the exact
  // name.
  if (std::string(call).rfind("LoadMap", 0) == 0 && hooks.on_load_map) hooks.on_load_map();
}
}

SceneStandInHooks& SceneStandIn() { return hooks; }
void ResetSceneStandIn() {
  hooks = {};
  FieldSceneTrace = TraceFieldScene;
  EventSkipState = 0;
  TitleListActive = false;
}


void BeginBattle(int32_t first_strike) {
  StandInLog("BeginBattle");
  BattleInFade.Active = true;
  BattleInFade.Counter = 0;
  constexpr int32_t kFieldMusicKept = 0x8000000;
  // Field music 8 or 16, or the kept flag in the request, plays on into the battle.
  if (GameState.FieldBGM != 8 && GameState.FieldBGM != 16 && !(BattleRequest.Flags & kFieldMusicKept)) {
    PlayBGM(0, false);
  }
  PlaySE(23);
  // Set before the battlefield loads, and added to the request's other flags.
  if (first_strike == 1) BattleRequest.Flags |= 0x8;
  LoadBattleField();
}

void EndBattle(bool escaped) {
  StandInLog(escaped ? "EndBattle escaped" : "EndBattle");
  BattleOutFade.Active = true;
  BattleOutFade.Counter = 0;
  BattleOutFade.Escaped = escaped;
  PlayBGM(GameState.FieldBGM, false);
}

void InitTitle() { StandInLog("InitTitle"); }
void UpdateTitle() { StandInLog("UpdateTitle"); }
void DrawTitle() { StandInLog("DrawTitle"); }
void InitVillage() { StandInLog("InitVillage"); }
void UpdateVillage() { StandInLog("UpdateVillage"); }
void DrawVillage() { StandInLog("DrawVillage"); }
void DrawEnding() { StandInLog("DrawEnding"); }

