// Fuzz target of the image reader: pads the bytes to a texture square and
// decodes it with and without a colour key; the rows decoded straight from
// the bytes, as the texture cache decodes them, must be those pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/bmp_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  PaddedBmp padded;
  // A smaller largest side keeps each run fast; the checks are the same.
  const bool readable = PadBmpImage(file, padded, 512);
  int side = 0;
  if (CheckBmpFile(file, &side, 512) != readable) std::abort();
  if (!readable) return 0;
  if (side != padded.side) std::abort();
  std::vector<uint32_t> argb, rows(static_cast<size_t>(side) * side);
  for (uint32_t key : {0u, 0xFF008080u}) {
    DecodeBmpImage(padded, key, argb);
    const int band = side / 4 + 1;  // uneven bands
    for (int r = 0; r < side; r += band) {
      const int n = side - r < band ? side - r : band;
      if (!DecodeBmpRows(file, side, key, r, n, rows.data() + static_cast<size_t>(r) * side)) {
        std::abort();
      }
    }
    if (rows != argb) std::abort();
  }
  return 0;
}
