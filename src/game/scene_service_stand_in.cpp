#include <cstdio>
#include <string>

#include "game/battle_service.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/sound_helpers.h"
#include "game/scene_service.h"
#include "game/shell_stand_in_log.h"

uint32_t EventSkipState = 0;
bool TitleListActive = false;

namespace {
SceneStandInHooks hooks;
}

SceneStandInHooks& SceneStandIn() { return hooks; }
void ResetSceneStandIn() {
  hooks = {};
  EventSkipState = 0;
  TitleListActive = false;
}

bool EventsBeingSkipped() { return EventSkipState >= 0x80000020u; }

void UpdateField() {
  StandInLog("UpdateField");
  if (hooks.on_update_field) hooks.on_update_field();
}
void DrawField() { StandInLog("DrawField"); }
void TickBGMRestart() { StandInLog("TickBGMRestart"); }

void LoadMap(int32_t map, int32_t x, int32_t y, int32_t z, int32_t dir) {
  char line[96];
  std::snprintf(line, sizeof line, "LoadMap %d %d %d %d %d", map, x, y, z, dir);
  StandInLog(line);
  if (hooks.on_load_map) hooks.on_load_map();
}

void EndEventSkip() {
  StandInLog("EndEventSkip");
  EventSkipState = 0;
}

void LoadMapChips() { StandInLog("LoadMapChips"); }

void InitTitle() { StandInLog("InitTitle"); }
void UpdateTitle() { StandInLog("UpdateTitle"); }
void DrawTitle() { StandInLog("DrawTitle"); }
void InitVillage() { StandInLog("InitVillage"); }
void UpdateVillage() { StandInLog("UpdateVillage"); }
void DrawVillage() { StandInLog("DrawVillage"); }
void DrawEnding() { StandInLog("DrawEnding"); }

