/*
 * Packs one opacity bit per texel into 64-bit words, each row starting on a new word. Reset sizes
 * the map and must come before Set, which does no bounds checks; AllOpaque then tests whole words
 * at a time.
 */
#include "host/opaque_texels.h"

#include <algorithm>

namespace host {

void OpaqueTexels::Reset(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  // Rounds up: a width of 65 gives (65 + 63) / 64 = 2 words.
  words_ = (width_ + 63) / 64;
  bits_.assign(static_cast<size_t>(words_) * height_, 0);
}

void OpaqueTexels::Set(int x, int y, int w, int h, const uint32_t* argb, int stride) {
  for (int row = 0; row < h; ++row) {
    const uint32_t* src = argb + static_cast<size_t>(row) * stride;
    uint64_t* bits = bits_.data() + static_cast<size_t>(y + row) * words_;
    for (int col = 0; col < w; ++col) {
      const int tx = x + col;
      const uint64_t bit = uint64_t{1} << (tx & 63);
      if ((src[col] >> 24) == 0xFF) {
        bits[tx >> 6] |= bit;
      } else {
        bits[tx >> 6] &= ~bit;
      }
    }
  }
}

void OpaqueTexels::Fill(uint32_t argb) {
  std::fill(bits_.begin(), bits_.end(), 0);
  if ((argb >> 24) != 0xFF) return;
  for (int row = 0; row < height_; ++row) {
    uint64_t* bits = bits_.data() + static_cast<size_t>(row) * words_;
    // Stops at width_, so the padding bits of a row's last word stay clear.
    for (int tx = 0; tx < width_; ++tx) bits[tx >> 6] |= uint64_t{1} << (tx & 63);
  }
}

bool OpaqueTexels::AllOpaque(int x0, int y0, int x1, int y1) const {
  if (width_ == 0 || height_ == 0) return false;
  if (x0 < 0 || y0 < 0 || x1 >= width_ || y1 >= height_ || x1 < x0 || y1 < y0) {
    x0 = 0;
    y0 = 0;
    x1 = width_ - 1;
    y1 = height_ - 1;
  }
  const int w0 = x0 >> 6, w1 = x1 >> 6;
  for (int row = y0; row <= y1; ++row) {
    const uint64_t* bits = bits_.data() + static_cast<size_t>(row) * words_;
    for (int w = w0; w <= w1; ++w) {
      uint64_t need = ~uint64_t{0};
      if (w == w0) need &= ~uint64_t{0} << (x0 & 63);
      // Keeps the bits up to x1: for x1 = 69, (1 << 6) - 1 = 0x3F covers bits 0 to 5. At bit 63
      // the shift would be by 64, which is undefined, so the full mask stands.
      if (w == w1 && (x1 & 63) != 63) need &= (uint64_t{1} << ((x1 & 63) + 1)) - 1;
      if ((bits[w] & need) != need) return false;
    }
  }
  return true;
}

}  // namespace host
