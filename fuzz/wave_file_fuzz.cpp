// Fuzz target of the WAVE reader: open, read the data through in pieces,
// rewind and seek, close.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "scratch_file.h"
#include "sound/wave_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = WriteScratchFile(data, size);
  CTWaveFile wave;
  if (!wave.Open(path.c_str())) return 0;
  wave.GetFormat();
  wave.GetLengthMs();
  std::vector<uint8_t> buffer(4096);
  for (int pass = 0; pass < 64; ++pass) {
    uint32_t count = static_cast<uint32_t>(buffer.size());
    if (!wave.Read(kReadOn, buffer.data(), count) || count == 0) break;
  }
  uint32_t count = static_cast<uint32_t>(buffer.size());
  wave.Read(kReadFromStart, buffer.data(), count);
  count = static_cast<uint32_t>(buffer.size());
  wave.Read(10, buffer.data(), count);
  wave.Close();
  return 0;
}
