/*
 * Replaces the current field map with another. LoadMap first clears what the old map left behind,
 * then reads the map data, then the event file, whose title, enemies and script it installs. Only
 * after that can the load trigger be looked up and started. A closing UpdateField gives the new
 * map its first frame before LoadMap returns.
 */
#include "field/map_loading.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "field/event_file.h"
#include "field/event_interpreter.h"
#include "field/field_event_service.h"
#include "field/field_map.h"
#include "field/field_scene.h"
#include "field/map_message.h"
#include "field/map_object.h"
#include "field/player_object.h"
#include "field/script_expression.h"
#include "game/game_state.h"
#include "game/scene_service.h"
#include "host/file_system.h"
#include "platform/font.h"

int32_t MapEnemyList[kMapEnemyListCapacity] = {};
int32_t MapEnemyCount = 0;
int32_t AddEnemyLevel = 0;

namespace {

// An event file larger than this is no event file.
constexpr size_t kMaxEventFileBytes = size_t{16} << 20;

// Map 7 reads data\event\event0007. False means the file could not be read within the size limit
// or was not accepted by ReadEventFile; LoadMap then installs no script.
bool ReadMapEventFile(int32_t map, EventFileContents& contents) {
  char name[64];
  std::snprintf(name, sizeof name, "data\\event\\event%04d", map);
  std::vector<uint8_t> bytes;
  if (!host::ReadWholeFile(name, bytes, kMaxEventFileBytes)) return false;
  return ReadEventFile(bytes, contents);
}

}  // namespace

void LoadMap(int32_t map, int32_t x, int32_t y, int32_t z, int32_t dir) {
  if (FieldSceneTrace) {
    char line[96];
    std::snprintf(line, sizeof line, "LoadMap %d %d %d %d %d", map, x, y, z, dir);
    FieldSceneTrace(line);
  }
  FieldZoom = 64.0;
  FieldMap.sizeX = FieldMap.sizeY = 6;
  FieldMap.background.WaitUntilLoaded();
  FieldMap.background.Release();
  FieldMap.number = map;

  CreatePlayerObject(x, y, z, dir);
  DeleteMapObjects(1);
  HideMapWindows();

  for (int32_t& flag : FieldMap.flags) flag = 0;
  ClearMapGrid(FieldMap);
  StopMode = 0;
  AddEnemyLevel = 0;
  NextIndicatorWindow.Visible = false;
  NextIndicatorWindow.OpenState = 0;

  LoadMapDataFile(FieldMap, map);

  FieldMap.cameraX = FieldMap.cameraY = 0;
  FieldMap.cameraSpeed = 1.0;
  FieldMap.cameraTargetX = FieldMap.cameraTargetY = 0;
  EventIdCounter = 0;
  // The frame counter, hold counters, zoom, move lock and reversed keys.
  ResetFieldScene();

  ClearEventScript();
  EventFileContents contents;
  if (ReadMapEventFile(map, contents)) {
    MapTitle = contents.Title;
    MapEnemyCount = contents.EnemyCount;
    // Copies the full capacity, not just EnemyCount entries, so MapEnemyCount must be used to tell
    // which are in use.
    std::memcpy(MapEnemyList, contents.Enemies, sizeof MapEnemyList);
    // Comes last because the move gives contents away; title and enemies have to be taken out
    // before it.
    InstallEventScript(std::move(contents));
  }

  MapTitleTimer = 0;
  MonthTitleTimer = 0;
  int32_t width = 0, height = 0;
  // Measured once per load, after the title is set; a failed measurement counts as width 0.
  MapTitleWidth = MeasureFontText(0, &width, &height, MapTitle.c_str()) ? width : 0;

  FieldMap.tint = 0;
  GameState.StorehouseReachable = 0;
  SetEventImageShown(false);
  EventImage.WaitUntilLoaded();
  EventImage.Release();

  // Only the first load trigger runs, and only one without parameters.
  for (const EventTrigger& trigger : EventTriggers) {
    if (trigger.Type == kTriggerLoadMap && trigger.ParamA <= 0 && trigger.ParamB <= 0) {
      StartEvent(kTriggerLoadMap, 0, 0, trigger.Start, true);
      break;
    }
  }
  // Runs after ResetFieldScene, so this is frame 1 of the map, and its RunEvents call comes after
  // the load event was started.
  UpdateField();
}
