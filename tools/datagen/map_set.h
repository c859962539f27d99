#pragma once
// The map grids of the generated data set. For now one map: the first
// chapter's start map, a walking area with a ledge one level up and a wall,
// so that walking, climbing and refusals can be tried.

#include <filesystem>

#include "map_writer.h"

namespace datagen {

inline constexpr int kFirstMapNumber = 2;  // the first chapter starts here at (4, 5, 3)

// Chips: the ground of sheet 1, the ledge of sheet 4, the wall of sheet 5.
inline constexpr int32_t kGroundChip = 20;
inline constexpr int32_t kLedgeChip = 80;
inline constexpr int32_t kWallChip = 100;

MapBuilder FirstMap();

// Writes "root/data/mapdata/mapdata0002" (the folders are made).
bool WriteMapSet(const std::filesystem::path& root);

}  // namespace datagen
