#pragma once
// The field map: a grid of 100 x 100 columns of 32 levels of chip numbers, the
// map grid file in its two layouts, the chip sheets and their attribute bits,
// and the three grid queries every field part looks through.
//
// Coordinates: tiles x, y 0-99, levels z 0-31 upward. World units are 32 per
// tile in x and y and 16 per level in z. Directions 0-3 point toward x - 1,
// y - 1, x + 1 and y + 1. A chip number is sheet x 20 + picture; chips 0-19
// are empty and never drawn, chip 1 is in addition an invisible wall.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/texture_cache.h"

constexpr int kMapTiles = 100;
constexpr int kMapLevels = 32;
constexpr int kChipSheetCount = 31;   // sheets 1-31 carry pictures
constexpr int kChipAttributeCount = 33;
constexpr int kMapFlagCount = 32;
constexpr uint32_t kChipSheetColourKey = 0xFF008080;

enum ChipAttribute : int32_t {
  ChipGround = 0x0001,
  ChipSolid = 0x0002,
  ChipAnimated = 0x0004,
  ChipWater = 0x0008,
  ChipNoWalk = 0x0010,
  ChipNoEntry = 0x0020,
  ChipNoOutline = 0x0040,
  ChipSeeThrough = 0x0080,
  ChipFence = 0x0100,
  ChipLetsLight = 0x0200,
  ChipShadowPasses = 0x0400,
  ChipConveyor = 0x0800,
  ChipAnimatedFast = 0x1000,
  ChipShaded = 0x2000,
};

extern const int32_t ChipAttributeTable[kChipAttributeCount];
// (top, bottom) ARGB of the background gradients 0-7.
extern const uint32_t BGColorGradientTable[8][2];

// The cells as one flat block indexed ((x x 100 + y) x 32 + z).
struct MapCellGrid {
  int32_t cell[kMapTiles][kMapTiles][kMapLevels];
};

struct FieldMapRecord {
  int32_t number = 0;     // -1 before the first map is loaded
  int32_t bgColor = 0;    // 0-7 a gradient, 8 and above the scrolling picture
  TextureHandle background;
  MapCellGrid cells{};
  int32_t sizeX = 6;
  int32_t sizeY = 6;
  double cameraX = 0;
  double cameraY = 0;
  double cameraSpeed = 1.0;
  int32_t cameraTargetX = 0;
  int32_t cameraTargetY = 0;
  uint32_t tint = 0;
  int32_t flags[kMapFlagCount] = {};
  TextureHandle chipSheets[kChipSheetCount];  // sheet s at index s - 1

  int32_t& At(int x, int y, int z) { return cells.cell[x][y][z]; }
  int32_t At(int x, int y, int z) const { return cells.cell[x][y][z]; }
};
// The one map of the running game (static; chip sheets loaded at start-up).
extern FieldMapRecord FieldMap;

// Screen width in pixels of one step along x - y: 64 after every map load,
// lowered toward 32 by the zoomed-out view. All field drawing scales with it.
extern double FieldZoom;

inline bool InMapGrid(int x, int y, int z) {
  return x >= 0 && x < kMapTiles && y >= 0 && y < kMapTiles && z >= 0 && z < kMapLevels;
}

// Chip number of the cell; 0 outside the grid.
int GetMapCell(int x, int y, int z, const FieldMapRecord& map);
// 0 outside the grid; otherwise the attribute of the chip's sheet, a sheet
// below 0 or above 32 reading entry 0.
int GetChipAttribute(int x, int y, int z, const FieldMapRecord& map);
// Attribute word of a chip number, by the same rule.
int ChipAttributeOf(int32_t chip);
// The highest level from z down to 0 whose cell is ground or solid; 0 when
// none is or the cell lies outside the grid.
int GetGroundHeight(int x, int y, int z, const FieldMapRecord& map);

// Reads one map grid file in either layout into sizeX, sizeY, bgColor and the
// cells (x 1 .. sizeX - 1, y 1 .. sizeY - 1, z 0-30). The caller has cleared
// the cells and set the sizes to 6. A bad file (a short header, sizes outside
// 0-100) is refused: false, the map untouched. A raw grid that ends early
// keeps the sizes, the background and the cells read so far (the rest stay
// 0); a run-length grid that ends early gives every remaining cell chip 20,
// as the format has it.
bool LoadMapData(FieldMapRecord& map, std::span<const uint8_t> file);
// The largest map file: a 100 x 100 map stores 99 x 99 x 31 cells of 4 bytes
// each (a raw int32 or a run of one), after a header of at most 16 bytes.
inline constexpr size_t kMaxMapFileBytes = 16 + size_t{4} * 99 * 99 * 31;
// The file "data\mapdata\mapdata%04d"; false (map untouched) when it is
// missing, bad, or larger than kMaxMapFileBytes.
bool LoadMapDataFile(FieldMapRecord& map, int32_t number);

// Starts loading the 31 chip sheets "data\mapchip\mapchip%02d" into the map's
// chipSheets (a sheet that cannot be read stays without texture).
void LoadChipSheets(FieldMapRecord& map);
// Start-up: the chip sheets of FieldMap, number -1, then LoadMap (-1, 5, 15, 2, 1).
void LoadMapChips();

// Empties the grid and sets the sizes to 6 (what the map loader does first).
void ClearMapGrid(FieldMapRecord& map);
