#pragma once
// What the event script reads of the map and its objects before those exist
// here: the map's extents and a view of map object n. STAND-IN: until the
// field map and CMapObject are merged, field_seams_stand_in.cpp answers from
// a small table tests can fill; it keeps the contracts below.

#include <cstdint>

struct ScriptObjectState {
  double X = 0.0, Y = 0.0, Z = 0.0;  // world units: 32 per tile, 16 per level
  int32_t TileX = 0, TileY = 0;      // CMapObject::GetTileX/GetTileY (a running step counts)
  int32_t Direction = 0;
  bool AtGoal = false;
};

// False, *out untouched, when n is outside 0-99 or entry n is empty.
bool GetScriptObject(int32_t n, ScriptObjectState* out);
int32_t ScriptMapExtentX();
int32_t ScriptMapExtentY();
// FieldZoom: pixels per tile edge on screen (64 after a map load).
double ScriptFieldZoom();

// Stand-in only: the objects and extents the seam reports.
struct FieldSeamStandIn {
  bool Present[100] = {};
  ScriptObjectState Objects[100];
  int32_t ExtentX = 6, ExtentY = 6;
  double Zoom = 64.0;
};
FieldSeamStandIn& FieldSeams();
