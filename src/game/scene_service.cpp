/*
 * Announces each pointer cursor call to the scene observer just before the real call runs.
 */
#include "game/scene_service.h"

#include "ui/pointer_cursor.h"

void (*SceneCallObserver)(const char* call) = nullptr;

void UpdateScenePointer() {
  NoteSceneCall("UpdatePointerCursor");
  UpdatePointerCursor();
}

void DrawScenePointer() {
  NoteSceneCall("DrawPointerCursor");
  DrawPointerCursor();
}
