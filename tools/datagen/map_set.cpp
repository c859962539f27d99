#include "map_set.h"

#include <cstdio>
#include <system_error>

#include "event_assembler.h"
#include "wav_writer.h"

namespace datagen {

const char* const kFirstMapEvents = R"(title "はじまりの広場"
trigger LoadMap 0 0 arrive
arrive:
MapTitle
End
)";

MapBuilder FirstMap() {
  MapBuilder map(16, 16, 0);
  for (int x = 1; x < map.sizeX; ++x) {
    for (int y = 1; y < map.sizeY; ++y) {
      // Three levels of ground, so that one stands on level 3.
      map.Column(x, y, 0, 2, kGroundChip + (x + y) % 2);
    }
  }
  for (int x = 9; x <= 14; ++x)
    for (int y = 2; y <= 7; ++y) map.Column(x, y, 3, 3, kLedgeChip);
  for (int x = 2; x <= 14; ++x) map.Column(x, 12, 3, 6, kWallChip);
  return map;
}

bool WriteMapSet(const std::filesystem::path& root) {
  const std::filesystem::path folder = root / "data" / "mapdata";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  char name[32];
  std::snprintf(name, sizeof name, "mapdata%04d", kFirstMapNumber);
  if (!WriteFileBytes(folder / name, EncodeMap(FirstMap(), MapLayout::RunLength))) return false;

  std::vector<uint8_t> events;
  std::string error;
  if (!AssembleEvent(kFirstMapEvents, &events, &error)) return false;
  std::filesystem::create_directories(root / "data" / "event", ec);
  std::snprintf(name, sizeof name, "event%04d", kFirstMapNumber);
  return WriteFileBytes(root / "data" / "event" / name, events);
}

}  // namespace datagen
