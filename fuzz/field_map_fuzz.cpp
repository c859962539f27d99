// Fuzz target of the map grid reader, both layouts, on a cleared map.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "field/field_map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The record holds 1.2 MB of cells: one for the whole run.
  static auto* map = new FieldMapRecord();
  ClearMapGrid(*map);
  LoadMapData(*map, std::span<const uint8_t>(data, size));
  return 0;
}
