/*
 * Checks the reader of map files against maps built in code, first on bytes in memory and then on
 * numbered files, and after that the cell, attribute and ground height queries. Loading tests
 * encode a MapBuilder, read it into the test's own record and compare cells with the builder. One
 * test spells out the bytes itself, so the generator and the reader cannot share a wrong format
 * unnoticed. The others feed short, oversized and malformed input and pin what still loads and
 * what unread cells hold.
 */
#include <filesystem>
#include <memory>
#include <vector>

#include "field_fixture.h"
#include "platform/binary_io.h"
#include "support/byte_image.h"

using datagen::EncodeMap;
using datagen::EncodeMapRuns;
using datagen::MapBuilder;
using datagen::MapLayout;
using datagen::MapRun;

namespace {

struct MapDataTest : FieldFixture {
  std::unique_ptr<FieldMapRecord> map = std::make_unique<FieldMapRecord>();
};

// Every cell differs, so a reader that swaps axes anywhere reads other values.
MapBuilder AsymmetricMap() {
  // Cells start at 1, so x runs from 1 to 6 and y from 1 to 4. The digits of a value name its
  // cell: (6, 4, 30) holds 6430.
  MapBuilder map(7, 5, 3);
  for (int x = 1; x < 7; ++x) {
    for (int y = 1; y < 5; ++y) {
      for (int z = 0; z < 31; ++z) map.At(x, y, z) = x * 1000 + y * 100 + z;
    }
  }
  return map;
}

TEST_F(MapDataTest, BothLayoutsGiveTheSameCells) {
  const MapBuilder built = AsymmetricMap();
  for (MapLayout layout : {MapLayout::Raw, MapLayout::RunLength}) {
    // Without this the second layout could pass on cells the first one left behind.
    ClearMapGrid(*map);
    ASSERT_TRUE(LoadMapData(*map, EncodeMap(built, layout)));
    EXPECT_EQ(map->sizeX, 7);
    EXPECT_EQ(map->sizeY, 5);
    EXPECT_EQ(map->bgColor, 3);
    for (int x = 0; x < kMapTiles; ++x) {
      for (int y = 0; y < kMapTiles; ++y) {
        for (int z = 0; z < kMapLevels; ++z) {
          // The walk covers the whole grid, so a write outside the map is caught too: index 0 of x
          // and y and level 31 must stay 0.
          const int want = (x >= 1 && x < 7 && y >= 1 && y < 5 && z < 31) ? built.At(x, y, z) : 0;
          ASSERT_EQ(map->At(x, y, z), want) << int(layout) << " " << x << "," << y << "," << z;
        }
      }
    }
  }
}

// Both layouts written here from the file's table: the raw one with x
// outermost and z innermost, the run-length one with z outermost and x
// innermost, runs of int16 count and value (sign-extended, across rows and
// levels). The generator must write these bytes and the reader must put every
// value in its cell.
TEST_F(MapDataTest, BothLayoutsAgainstByteImages) {
  const MapBuilder built = AsymmetricMap();
  testing_support::ByteImage raw;
  for (int32_t v : {7, 5, 3}) raw.Int(v);
  for (int x = 1; x < 7; ++x) {
    for (int y = 1; y < 5; ++y) {
      for (int z = 0; z < 31; ++z) raw.Int(built.At(x, y, z));
    }
  }
  EXPECT_EQ(EncodeMap(built, MapLayout::Raw), raw.Bytes());

  // Cells in run order; one run of three crosses from level 0 into level 1.
  MapBuilder runs(4, 3, 6);
  std::vector<int32_t> order;
  for (int z = 0; z < 31; ++z) {
    for (int y = 1; y < 3; ++y) {
      for (int x = 1; x < 4; ++x) {
        // The three cells with -7 are (3, 2, 0), the last of level 0, and (1, 1, 1) and (2, 1, 1),
        // the first of level 1. Other neighbours in run order differ, since 4y + x stays below 16,
        // so each of them is a run of one.
        const int32_t value = z == 0 && y == 2 && x == 3 ? -7 : z == 1 && y == 1 && x <= 2 ? -7
                                                                  : z * 16 + y * 4 + x;
        runs.At(x, y, z) = value;
        order.push_back(value);
      }
    }
  }
  testing_support::ByteImage rle;
  for (int32_t v : {-1, 4, 3, 6}) rle.Int(v);
  for (size_t i = 0; i < order.size();) {
    size_t n = 1;
    while (i + n < order.size() && order[i + n] == order[i]) ++n;
    // The low 16 bits are stored, so -7 becomes 0xFFF9 and the run of three is the bytes 03 00 F9
    // FF.
    const auto count = static_cast<uint16_t>(n), value = static_cast<uint16_t>(order[i]);
    for (uint16_t half : {count, value}) {
      rle.Byte(static_cast<uint8_t>(half));
      rle.Byte(static_cast<uint8_t>(half >> 8));
    }
    i += n;
  }
  EXPECT_EQ(EncodeMap(runs, MapLayout::RunLength), rle.Bytes());

  struct Case {
    const char* name;
    const std::vector<uint8_t>& bytes;
    const MapBuilder& want;
    int size_x, size_y, bg;
  } cases[] = {{"raw", raw.Bytes(), built, 7, 5, 3}, {"run-length", rle.Bytes(), runs, 4, 3, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearMapGrid(*map);
    ASSERT_TRUE(LoadMapData(*map, c.bytes));
    EXPECT_EQ(map->sizeX, c.size_x);
    EXPECT_EQ(map->sizeY, c.size_y);
    EXPECT_EQ(map->bgColor, c.bg);
    int wrong = 0;
    for (int x = 1; x < c.size_x; ++x) {
      for (int y = 1; y < c.size_y; ++y) {
        for (int z = 0; z < 31; ++z) wrong += map->At(x, y, z) != c.want.At(x, y, z);
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(MapDataTest, RunLengthEdgeCases) {
  // A 3 x 3 map loads 2 x 2 cells per level: order (1,1) (2,1) (1,2) (2,2), z outermost.
  struct Case {
    const char* name;
    std::vector<MapRun> runs;
    std::vector<int> first_cells;  // level 0 in fill order, then level 1's first
  };
  // In the first case the runs of 0 and of 0x9C40, which is -25536 as an int16, are stepped over
  // without ending the load: 45 fills three cells, 46 the last of level 0 and the first of level
  // 1, and 47 follows. In the third, 30 fills level 0 and (1, 1, 1), and -3 lands in (2, 1, 1).
  const Case cases[] = {
      {"empty and negative runs fill nothing",
       {{3, 45}, {0, 99}, {2, 46}, {static_cast<int16_t>(0x9C40), 77}, {1, 47}},
       {45, 45, 45, 46, 46, 47}},
      {"no runs: every cell is chip 20", {}, {20, 20, 20, 20, 20}},
      {"runs cross levels, the rest is chip 20", {{5, 30}, {1, -3}}, {30, 30, 30, 30, 30, -3, 20}},
  };
  for (const Case& c : cases) {
    ClearMapGrid(*map);
    ASSERT_TRUE(LoadMapData(*map, EncodeMapRuns(3, 3, 0, c.runs))) << c.name;
    const int order[][3] = {{1, 1, 0}, {2, 1, 0}, {1, 2, 0}, {2, 2, 0},
                            {1, 1, 1}, {2, 1, 1}, {1, 2, 1}};
    for (size_t i = 0; i < c.first_cells.size(); ++i) {
      EXPECT_EQ(map->At(order[i][0], order[i][1], order[i][2]), c.first_cells[i])
          << c.name << " cell " << i;
    }
    EXPECT_EQ(map->At(2, 2, 30), 20) << c.name << ": the file ended, the rest is chip 20";
    EXPECT_EQ(map->At(0, 1, 0), 0) << c.name;  // row 0 is never loaded
  }
}

TEST_F(MapDataTest, SizeOneReadsNoCell) {
  for (MapLayout layout : {MapLayout::Raw, MapLayout::RunLength}) {
    // Cells run from 1 to size - 1, so an x size of 1 leaves none, whatever the y size. The load
    // still succeeds.
    MapBuilder built(1, 9);
    ClearMapGrid(*map);
    ASSERT_TRUE(LoadMapData(*map, EncodeMap(built, layout)));
    EXPECT_EQ(map->sizeX, 1);
    EXPECT_EQ(map->At(1, 1, 0), 0) << "no cell is read, not even the end's chip 20";
  }
}

TEST_F(MapDataTest, ARawFileThatEndsEarlyKeepsWhatItRead) {
  const MapBuilder built = AsymmetricMap();
  const std::vector<uint8_t> raw = EncodeMap(built, MapLayout::Raw);
  // Cells in file order: x outermost, then y, then z.
  const size_t cells = (raw.size() - 12) / 4;
  struct Case {
    const char* name;
    size_t bytes;
    size_t cells_read;
  };
  // The second case keeps 40 whole cells, the 31 levels of (1, 1) and levels 0 to 8 of (1, 2), and
  // 3 bytes of a cell that counts as unread.
  const Case cases[] = {
      {"one cell missing", raw.size() - 4, cells - 1},
      {"cut inside a cell", 12 + 4 * 40 + 3, 40},
      {"no cell", 12, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearMapGrid(*map);
    ASSERT_TRUE(LoadMapData(*map, std::vector<uint8_t>(raw.begin(), raw.begin() + c.bytes)));
    EXPECT_EQ(map->sizeX, 7);
    EXPECT_EQ(map->sizeY, 5);
    EXPECT_EQ(map->bgColor, 3);
    size_t n = 0;
    for (int x = 1; x < 7; ++x) {
      for (int y = 1; y < 5; ++y) {
        for (int z = 0; z < 31; ++z, ++n) {
          // Unread cells stay 0 here, unlike those of a run-length file, which become chip 20. The
          // loops must nest in file order for n to match.
          ASSERT_EQ(map->At(x, y, z), n < c.cells_read ? built.At(x, y, z) : 0) << x << "," << y << "," << z;
        }
      }
    }
  }
}

TEST_F(MapDataTest, BadFilesAreRefusedAndLeaveTheMapAsItWas) {
  BinaryWriter big_raw;
  big_raw.WriteInt32(101);
  big_raw.WriteInt32(5);
  big_raw.WriteInt32(0);
  const std::vector<uint8_t> good_raw = EncodeMap(AsymmetricMap(), MapLayout::Raw);
  const std::vector<uint8_t> no_runs = EncodeMapRuns(5, 5, 0, {});
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases = {
      {"empty file", {}},
      {"half a first number", {1, 0}},
      {"raw header cut", std::vector<uint8_t>(good_raw.begin(), good_raw.begin() + 10)},
      {"run-length header cut", std::vector<uint8_t>(no_runs.begin(), no_runs.begin() + 15)},
      {"size beyond the grid", big_raw.Take()},
      {"run-length size beyond the grid", EncodeMapRuns(5, 101, 0, {{4, 21}})},
      {"negative size", EncodeMapRuns(-5, 5, 0, {{4, 21}})},
      {"raw negative size", {5, 0, 0, 0, 0xFB, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    ClearMapGrid(*map);
    // The marked cell and background show whether the reader touched the record before it had
    // accepted the header.
    map->At(3, 3, 3) = 123;
    map->bgColor = 9;
    EXPECT_FALSE(LoadMapData(*map, c.bytes)) << c.name;
    EXPECT_EQ(map->At(3, 3, 3), 123) << c.name;
    EXPECT_EQ(map->sizeX, 6) << c.name;
    EXPECT_EQ(map->sizeY, 6) << c.name;
    EXPECT_EQ(map->bgColor, 9) << c.name;
  }
}

TEST_F(MapDataTest, MissingFileIsRefused) {
  EXPECT_FALSE(LoadMapDataFile(*map, 9876));
  ASSERT_TRUE(datagen::WriteMapFile(9875, AsymmetricMap(), MapLayout::RunLength));
  EXPECT_TRUE(LoadMapDataFile(*map, 9875));
  EXPECT_EQ(map->At(6, 4, 30), 6430);
}

// The largest map there can be loads, with bytes after its last cell left
// unread up to the size bound; a file past the bound is refused unread.
TEST_F(MapDataTest, FilesPastTheLargestMapAreRefused) {
  // 99 x 99 x 31 cells of 4 bytes and a 12-byte header make 1215336 bytes, and the bound is 4
  // bytes above that.
  MapBuilder largest(100, 100, 2);
  largest.At(99, 99, 30) = 77;
  ASSERT_TRUE(datagen::WriteMapFile(9874, largest, MapLayout::Raw));
  const char* path = "data/mapdata/mapdata9874";
  ASSERT_EQ(std::filesystem::file_size(path), kMaxMapFileBytes - 4);
  struct Case {
    size_t extra;
    // 4 extra bytes reach the bound exactly, 5 are one too many.
    bool loads;
  } cases[] = {{0, true}, {4, true}, {5, false}, {size_t{1} << 20, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extra);
    std::filesystem::resize_file(path, kMaxMapFileBytes - 4 + c.extra);
    map = std::make_unique<FieldMapRecord>();
    EXPECT_EQ(LoadMapDataFile(*map, 9874), c.loads);
    EXPECT_EQ(map->At(99, 99, 30), c.loads ? 77 : 0);
    std::filesystem::resize_file(path, kMaxMapFileBytes - 4);
  }
}

TEST_F(MapDataTest, Queries) {
  map->At(1, 1, 0) = 5;
  map->At(1, 1, 1) = 700;
  map->At(1, 1, 2) = -25;
  map->At(1, 1, 3) = 45;  // sheet 2
  // The sheet is the chip divided by 20. Chip 5 falls below sheet 1, 700 gives sheet 35 and -25 is
  // negative; these three share one attribute, while 45 gets that of sheet 2.
  EXPECT_EQ(GetChipAttribute(1, 1, 0, *map), 0x100006C0);
  EXPECT_EQ(GetChipAttribute(1, 1, 1, *map), 0x100006C0);
  EXPECT_EQ(GetChipAttribute(1, 1, 2, *map), 0x100006C0);
  EXPECT_EQ(GetChipAttribute(1, 1, 3, *map), 0x3B);
  EXPECT_EQ(GetChipAttribute(1, 1, 32, *map), 0);
  EXPECT_EQ(GetChipAttribute(-1, 1, 0, *map), 0);
  EXPECT_EQ(GetMapCell(1, 1, 1, *map), 700);
  EXPECT_EQ(GetMapCell(100, 1, 1, *map), 0);

  // The search goes down from the given level: from 10 it meets level 4, from 3 it meets level 2.
  // An empty column gives 0, and so does a start above the grid, even with chips below.
  map->At(4, 4, 4) = 20;
  map->At(4, 4, 2) = 20;
  EXPECT_EQ(GetGroundHeight(4, 4, 10, *map), 4);
  EXPECT_EQ(GetGroundHeight(4, 4, 3, *map), 2);
  EXPECT_EQ(GetGroundHeight(5, 5, 10, *map), 0);
  EXPECT_EQ(GetGroundHeight(4, 4, 40, *map), 0);
}

}  // namespace
