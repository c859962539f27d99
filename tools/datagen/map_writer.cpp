/*
 * Serialises a map built in memory and saves it under the game's data folder. WriteMapFile passes
 * the builder through EncodeMap and gives the finished buffer to the file layer. EncodeMapRuns
 * bypasses the builder and copies its runs as given, so they need not add up to the grid's size.
 */
#include "map_writer.h"

#include <cstdio>
#include <filesystem>

#include "host/file_system.h"
#include "platform/binary_io.h"

namespace datagen {

MapBuilder& MapBuilder::Floor(int32_t chip) {
  for (int x = 1; x < sizeX; ++x) {
    for (int y = 1; y < sizeY; ++y) At(x, y, 0) = chip;
  }
  return *this;
}

MapBuilder& MapBuilder::Column(int x, int y, int from, int to, int32_t chip) {
  for (int z = from; z <= to; ++z) At(x, y, z) = chip;
  return *this;
}

std::vector<uint8_t> EncodeMap(const MapBuilder& map, MapLayout layout, int32_t marker) {
  BinaryWriter out;
  if (layout == MapLayout::Raw) {
    out.WriteInt32(map.sizeX);
    out.WriteInt32(map.sizeY);
    out.WriteInt32(map.bgColor);
    for (int x = 1; x < map.sizeX; ++x) {
      for (int y = 1; y < map.sizeY; ++y) {
        for (int z = 0; z < 31; ++z) out.WriteInt32(map.At(x, y, z));
      }
    }
    return out.Take();
  }
  // The negative first word tells this layout from the raw one, which opens with sizeX. A marker
  // of zero or more becomes -1 to keep that so.
  out.WriteInt32(marker < 0 ? marker : -1);
  out.WriteInt32(map.sizeX);
  out.WriteInt32(map.sizeY);
  out.WriteInt32(map.bgColor);
  int16_t count = 0;
  int16_t value = 0;
  auto flush = [&] {
    if (count > 0) {
      out.WriteInt16(count);
      out.WriteInt16(value);
    }
    count = 0;
  };
  for (int z = 0; z < 31; ++z) {
    for (int y = 1; y < map.sizeY; ++y) {
      for (int x = 1; x < map.sizeX; ++x) {
        const auto v = static_cast<int16_t>(map.At(x, y, z));
        // A run carries on across row and level ends and is split at 32767, the most an int16
        // count holds. A 6 x 6 map with just a floor has 25 chip cells, then 750 zeros: two runs,
        // 8 bytes after the 16-byte header.
        if (count > 0 && (v != value || count == 32767)) flush();
        value = v;
        ++count;
      }
    }
  }
  // No change of value follows the last run, so it is written here.
  flush();
  return out.Take();
}

std::vector<uint8_t> EncodeMapRuns(int32_t sizeX, int32_t sizeY, int32_t bgColor,
                                   const std::vector<MapRun>& runs, int32_t marker) {
  BinaryWriter out;
  out.WriteInt32(marker);
  out.WriteInt32(sizeX);
  out.WriteInt32(sizeY);
  out.WriteInt32(bgColor);
  for (const MapRun& run : runs) {
    out.WriteInt16(run.count);
    out.WriteInt16(run.value);
  }
  return out.Take();
}

bool WriteMapFile(int32_t number, const MapBuilder& map, MapLayout layout) {
  char name[64];
  std::snprintf(name, sizeof name, "data\\mapdata\\mapdata%04d", number);
  std::error_code error;
  std::filesystem::create_directories(host::GamePath(name).parent_path(), error);
  const std::vector<uint8_t> bytes = EncodeMap(map, layout);
  return host::WriteWholeFileAtomic(name, bytes.data(), bytes.size());
}

}  // namespace datagen
