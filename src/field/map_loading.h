#pragma once
// Entering a field map: LoadMap clears every piece of per-map state, reads
// the map grid and the map's event file ("data\event\event%04d"), builds the
// triggers and commands the interpreter runs, starts the map's load event
// and runs one field update, so the first frame already shows its effect.

#include <cstdint>

inline constexpr int32_t kMapEnemyListCapacity = 16;

// The current map's enemy types (from its event file) and their count; the
// encounter set-up and the enemy-calling action draw from it.
extern int32_t MapEnemyList[kMapEnemyListCapacity];
extern int32_t MapEnemyCount;
// The sum of the map's AddEnemyLv commands.
extern int32_t AddEnemyLevel;

// LoadMap (map, tileX, tileY, tileZ, dir) is declared with the shell's scene
// calls in game/scene_service.h. A missing event file, or one no map can use,
// leaves the map without triggers (not even the built-in encounter and box
// triggers) and keeps the previous title and enemy list.
