#pragma once
// Writes the map grid files "data\mapdata\mapdata%04d" in both layouts: raw
// int32 cells (x outermost, z innermost) and run-length int16 runs (z
// outermost, x innermost). Tests build small maps in code with MapBuilder and
// load them through the game's reader.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace datagen {

enum class MapLayout { Raw, RunLength };

// A map as the file holds it: the sizes, the background and the cells of
// x 1 .. sizeX - 1, y 1 .. sizeY - 1, z 0-30 (others are not written).
struct MapBuilder {
  int32_t sizeX = 6;
  int32_t sizeY = 6;
  int32_t bgColor = 0;
  std::vector<int32_t> cells = std::vector<int32_t>(100 * 100 * 32, 0);

  MapBuilder() = default;
  MapBuilder(int32_t sx, int32_t sy, int32_t bg = 0) : sizeX(sx), sizeY(sy), bgColor(bg) {}
  int32_t& At(int x, int y, int z) { return cells[(static_cast<size_t>(x) * 100 + y) * 32 + z]; }
  int32_t At(int x, int y, int z) const {
    return cells[(static_cast<size_t>(x) * 100 + y) * 32 + z];
  }
  // Fills the floor (level 0) of every loaded tile with the chip.
  MapBuilder& Floor(int32_t chip);
  // A column of the chip from level `from` up to `to` inclusive at (x, y).
  MapBuilder& Column(int x, int y, int from, int to, int32_t chip);
};

// The run-length layout's marker is any negative number; -1 unless given.
std::vector<uint8_t> EncodeMap(const MapBuilder& map, MapLayout layout, int32_t marker = -1);

// A run-length file from explicit runs {count, value} after the header (for
// the format's edge cases).
struct MapRun {
  int16_t count;
  int16_t value;
};
std::vector<uint8_t> EncodeMapRuns(int32_t sizeX, int32_t sizeY, int32_t bgColor,
                                   const std::vector<MapRun>& runs, int32_t marker = -1);

// Writes "data\mapdata\mapdata%04d" (the folder is made when missing).
bool WriteMapFile(int32_t number, const MapBuilder& map, MapLayout layout);

}  // namespace datagen
