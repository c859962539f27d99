#include <cstdio>
#include <string>

#include "field/field_scene.h"
#include "game/battle_service.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/sound_helpers.h"
#include "game/scene_service.h"
#include "game/shell_stand_in_log.h"

bool TitleListActive = false;

namespace {
SceneStandInHooks hooks;

// The field scene is real now; the shell's tests still see its calls in the
// stand-in log through the field's trace, and can run code inside its update.
void TraceFieldScene(const char* call) {
  StandInLog(call);
  if (std::string(call) == "UpdateField" && hooks.on_update_field) hooks.on_update_field();
}
}

SceneStandInHooks& SceneStandIn() { return hooks; }
void ResetSceneStandIn() {
  hooks = {};
  FieldSceneTrace = TraceFieldScene;
  EventSkipState = 0;
  TitleListActive = false;
}


void LoadMap(int32_t map, int32_t x, int32_t y, int32_t z, int32_t dir) {
  char line[96];
  std::snprintf(line, sizeof line, "LoadMap %d %d %d %d %d", map, x, y, z, dir);
  StandInLog(line);
  if (hooks.on_load_map) hooks.on_load_map();
}


void InitTitle() { StandInLog("InitTitle"); }
void UpdateTitle() { StandInLog("UpdateTitle"); }
void DrawTitle() { StandInLog("DrawTitle"); }
void InitVillage() { StandInLog("InitVillage"); }
void UpdateVillage() { StandInLog("UpdateVillage"); }
void DrawVillage() { StandInLog("DrawVillage"); }
void DrawEnding() { StandInLog("DrawEnding"); }

