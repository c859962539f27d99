// Fuzz target of the Ogg Vorbis reader: open, decode a stretch in pieces,
// seek, close.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "scratch_file.h"
#include "sound/ogg_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = WriteScratchFile(data, size);
  CTOggFile ogg;
  if (!ogg.Open(path.c_str())) return 0;
  ogg.GetFormat();
  ogg.GetLengthMs();
  std::vector<uint8_t> buffer(4096);
  for (int pass = 0; pass < 16; ++pass) {
    uint32_t count = static_cast<uint32_t>(buffer.size());
    if (!ogg.Read(kReadOn, buffer.data(), count) || count == 0) break;
  }
  uint32_t count = static_cast<uint32_t>(buffer.size());
  ogg.Read(20, buffer.data(), count);
  ogg.Close();
  return 0;
}
