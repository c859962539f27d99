/*
 * Holds the running map, fills its grid from map files and answers questions about single cells. A
 * query turns a chip number into its sheet and the sheet into attribute bits. Loading fills a
 * scratch grid and copies it into the map once the header has passed its checks. ClearMapGrid has
 * to run before LoadMapData, which starts from the present cells and does not write row 0, column
 * 0 or level 31.
 */
#include "field/field_map.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "field/field_scene.h"
#include "game/scene_service.h"
#include "host/file_system.h"
#include "platform/binary_io.h"

// Indexed by sheet, that is chip / 20: chip 45 is on sheet 2 and reads 0x3B, which is ground,
// solid, water, no walk and no entry.
const int32_t ChipAttributeTable[kChipAttributeCount] = {
    0x100006C0, 0x3,   0x3B,   0x100B, 0x3,    0x3,    0x3,   0x3B,  0x101B, 0x3,  0xC3,
    0xC0,       0x1003, 0x7C0, 0x807,  0x807,  0x3,    0x3B,  0xC3,  0x680,  0x3,  0xC1,
    0x3,        0x3B,  0x3,    0x2043, 0x100B, 0x3,    0x3,   0x7,   0,      0,    0,
};

const uint32_t BGColorGradientTable[8][2] = {
    {0xFF0080FF, 0xFF00D0FF}, {0xFF404040, 0xFF000000}, {0xFF000080, 0xFF000000},
    {0xFFFFB000, 0xFFFF4000}, {0xFF00D000, 0xFF004000}, {0xFFD00000, 0xFF400000},
    {0x00000000, 0x00000000}, {0xFF000000, 0xFF000000},
};

FieldMapRecord FieldMap;
double FieldZoom = 64.0;

namespace {

constexpr int kLoadedLevels = 31;  // level 31 is never read from a file
// This is picture 0 of sheet 1, whose attribute 0x3 is ground and solid, so filled cells become
// blocks, not empty space.
constexpr int32_t kRunLengthFill = 20;

}  // namespace

int GetMapCell(int x, int y, int z, const FieldMapRecord& map) {
  return InMapGrid(x, y, z) ? map.At(x, y, z) : 0;
}

int ChipAttributeOf(int32_t chip) {
  int32_t sheet = chip / 20;
  // Chip 660 would be sheet 33, one past the table, and -20 would be sheet -1; both read entry 0.
  if (sheet < 0 || sheet >= kChipAttributeCount) sheet = 0;
  return ChipAttributeTable[sheet];
}

int GetChipAttribute(int x, int y, int z, const FieldMapRecord& map) {
  // This 0 has no bits at all, unlike the entry of an empty chip, so a cell outside the grid does
  // not count as see-through.
  if (!InMapGrid(x, y, z)) return 0;
  return ChipAttributeOf(map.At(x, y, z));
}

int GetGroundHeight(int x, int y, int z, const FieldMapRecord& map) {
  if (!InMapGrid(x, y, z)) return 0;
  // With ground at levels 0 and 3, a start at 5 gives 3 and a start at 2 gives 0. A result of 0
  // can also mean that nothing was found.
  for (int level = z; level >= 0; --level) {
    if (ChipAttributeOf(map.At(x, y, level)) & (ChipGround | ChipSolid)) return level;
  }
  return 0;
}

void ClearMapGrid(FieldMapRecord& map) {
  map.cells = MapCellGrid{};
  map.sizeX = 6;
  map.sizeY = 6;
}

bool LoadMapData(FieldMapRecord& map, std::span<const uint8_t> file) {
  BinaryReader in(file);
  int32_t first = 0;
  if (!in.TryReadInt32(first)) return false;
  // A raw file begins with its width, which cannot be negative, so a negative first value marks
  // the run-length layout and the width follows it.
  const bool run_length = first < 0;
  int32_t size_x = first, size_y = 0, bg = 0;
  if (run_length && !in.TryReadInt32(size_x)) return false;
  if (!in.TryReadInt32(size_y) || !in.TryReadInt32(bg)) return false;
  // The grid holds 100 columns each way; larger sizes would index past it.
  if (size_x < 0 || size_x > kMapTiles || size_y < 0 || size_y > kMapTiles) return false;

  // Read into a copy so that a refused file leaves the running map as it was.
  auto grid = std::make_unique<MapCellGrid>(map.cells);
  if (!run_length) {
    // A file that ends early keeps the cells read so far; the caller has set
    // the rest to 0.
    bool ended = false;
    for (int x = 1; x < size_x && !ended; ++x) {
      for (int y = 1; y < size_y && !ended; ++y) {
        for (int z = 0; z < kLoadedLevels && !ended; ++z) {
          ended = !in.TryReadInt32(grid->cell[x][y][z]);
        }
      }
    }
  } else {
    // Runs fill z outermost and x innermost, the opposite of the raw layout.
    int16_t count = 0;
    int32_t value = 0;
    bool ended = false;
    for (int z = 0; z < kLoadedLevels; ++z) {
      for (int y = 1; y < size_y; ++y) {
        for (int x = 1; x < size_x; ++x) {
          // A run carries on across rows and levels. The loop, rather than a single test, passes
          // over runs with a count of 0 or less: (3, 40), (0, 7), (2, 25) gives 40, 40, 40, 25,
          // 25.
          while (!ended && count <= 0) {
            int16_t c = 0, v = 0;
            if (in.Remaining() < 4) {
              // The format's end: every remaining cell gets chip 20.
              ended = true;
              break;
            }
            in.TryReadInt16(c);
            in.TryReadInt16(v);
            count = c;
            value = v;
          }
          if (ended) {
            grid->cell[x][y][z] = kRunLengthFill;
            continue;
          }
          grid->cell[x][y][z] = value;
          --count;
        }
      }
    }
  }
  // Nothing in the map changes before this point, so every refusal above leaves it whole.
  map.cells = *grid;
  map.sizeX = size_x;
  map.sizeY = size_y;
  map.bgColor = bg;
  return true;
}

bool LoadMapDataFile(FieldMapRecord& map, int32_t number) {
  char name[64];
  // Number 7 gives mapdata0007.
  std::snprintf(name, sizeof name, "data\\mapdata\\mapdata%04d", number);
  std::vector<uint8_t> bytes;
  if (!host::ReadWholeFile(name, bytes, kMaxMapFileBytes)) return false;
  return LoadMapData(map, bytes);
}

void LoadChipSheets(FieldMapRecord& map) {
  for (int sheet = 1; sheet <= kChipSheetCount; ++sheet) {
    char name[64];
    std::snprintf(name, sizeof name, "data\\mapchip\\mapchip%02d", sheet);
    LoadTextureAsync(map.chipSheets[sheet - 1], name, kChipSheetColourKey);
  }
}

void LoadMapChips() {
  if (FieldSceneTrace) FieldSceneTrace("LoadMapChips");
  // This only starts the loads, so LoadMap below may run before the pictures have arrived.
  LoadChipSheets(FieldMap);
  FieldMap.number = -1;
  LoadMap(-1, 5, 15, 2, 1);
}
