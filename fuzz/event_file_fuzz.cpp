// Fuzz target of the event file reader.
#include <cstddef>
#include <cstdint>
#include <span>

#include "field/event_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EventFileContents contents;
  ReadEventFile(std::span<const uint8_t>(data, size), contents);
  return 0;
}
