// Fuzz target of the image reader: pads the bytes to a texture square, then
// decodes it with and without a colour key.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/bmp_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PaddedBmp padded;
  // A smaller largest side keeps each run fast; the checks are the same.
  if (!PadBmpImage(std::span<const uint8_t>(data, size), padded, 512)) return 0;
  std::vector<uint32_t> argb;
  DecodeBmpImage(padded, 0, argb);
  DecodeBmpImage(padded, 0xFF008080, argb);
  return 0;
}
