#include <cstdio>
#include <string>

#include "field/field_scene.h"
#include "game/battle_service.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/sound_helpers.h"
#include "game/scene_service.h"
#include "game/shell_stand_in_log.h"
#include "ui/pointer_cursor.h"

void (*SceneCallObserver)(const char* call) = nullptr;

namespace {
SceneStandInHooks hooks;

// The field scene is real now; the shell's tests still see its calls in the
// stand-in log through the field's trace, and can run code inside its update.
void TraceFieldScene(const char* call) {
  StandInLog(call);
  if (std::string(call) == "UpdateField" && hooks.on_update_field) hooks.on_update_field();
  if (std::string(call).rfind("LoadMap", 0) == 0 && hooks.on_load_map) hooks.on_load_map();
}
}

SceneStandInHooks& SceneStandIn() { return hooks; }
void ResetSceneStandIn() {
  hooks = {};
  FieldSceneTrace = TraceFieldScene;
  SceneCallObserver = [](const char* call) { StandInLog(call); };
  EventSkipState = 0;
  TitleListActive = false;
}



// The pointer cursor is built; these forward to it.
void UpdateScenePointer() {
  NoteSceneCall("UpdatePointerCursor");
  UpdatePointerCursor();
}
void DrawScenePointer() {
  NoteSceneCall("DrawPointerCursor");
  DrawPointerCursor();
}
