#pragma once
// The maps of the generated data set. For now one: the first chapter's start
// map, a walking area with a ledge one level up and a wall, so that walking,
// climbing and refusals can be tried, and its event file, which names the map
// and shows its title banner when the map loads.

#include <filesystem>

#include "map_writer.h"

namespace datagen {

inline constexpr int kFirstMapNumber = 2;  // the first chapter starts here at (4, 5, 3)

// Chips: the ground of sheet 1, the ledge of sheet 4, the wall of sheet 5.
inline constexpr int32_t kGroundChip = 20;
inline constexpr int32_t kLedgeChip = 80;
inline constexpr int32_t kWallChip = 100;

MapBuilder FirstMap();
// The first map's event script, in the assembler's language.
extern const char* const kFirstMapEvents;

// Writes "root/data/mapdata/mapdata0002" and "root/data/event/event0002" (the
// folders are made).
bool WriteMapSet(const std::filesystem::path& root);

}  // namespace datagen
