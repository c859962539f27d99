/*
 * Packs texels 64 to a word into two bit planes and answers questions about boxes by testing whole
 * words under a column mask. Reset sizes both planes and has to run before Set, which writes
 * without bounds checks. Set and Fill keep the planes in step: a texel with alpha 1 to 254 has its
 * bit unset in both. The queries only read, and each has its own answer for a box that leaves the
 * texture.
 */
#include "host/texel_alpha.h"

#include <algorithm>
#include <bit>

namespace host {

namespace {

// The bits of word `w` that stand for columns x0..x1 of a row.
uint64_t ColumnsOfWord(int w, int x0, int x1) {
  // Columns 60 to 70 give bits 60-63 of word 0 and bits 0-6 of word 1. A word strictly between the
  // two ends keeps all 64 bits.
  uint64_t bits = ~uint64_t{0};
  if (w == x0 >> 6) bits &= ~uint64_t{0} << (x0 & 63);
  // A last column at bit 63 needs no trimming, and the shift by 64 it would ask for is undefined.
  if (w == x1 >> 6 && (x1 & 63) != 63) bits &= (uint64_t{1} << ((x1 & 63) + 1)) - 1;
  return bits;
}

}  // namespace

void TexelAlpha::Reset(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  // Rounded up so that each row starts on a new word: a width of 65 takes two.
  words_ = (width_ + 63) / 64;
  opaque_.assign(static_cast<size_t>(words_) * height_, 0);
  clear_.assign(opaque_.size(), 0);
}

void TexelAlpha::Set(int x, int y, int w, int h, const uint32_t* argb, int stride) {
  for (int row = 0; row < h; ++row) {
    const uint32_t* src = argb + static_cast<size_t>(row) * stride;
    const size_t at = static_cast<size_t>(y + row) * words_;
    uint64_t* opaque = opaque_.data() + at;
    uint64_t* clear = clear_.data() + at;
    for (int col = 0; col < w; ++col) {
      const int tx = x + col;
      const uint64_t bit = uint64_t{1} << (tx & 63);
      const uint32_t alpha = src[col] >> 24;
      // Both planes are written for each texel, since an upload may replace an opaque or clear
      // one.
      opaque[tx >> 6] = alpha == 0xFF ? opaque[tx >> 6] | bit : opaque[tx >> 6] & ~bit;
      clear[tx >> 6] = alpha == 0 ? clear[tx >> 6] | bit : clear[tx >> 6] & ~bit;
    }
  }
}

void TexelAlpha::Fill(uint32_t argb) {
  // Emptying both planes first means a half-transparent colour can stop at the return below.
  std::fill(opaque_.begin(), opaque_.end(), 0);
  std::fill(clear_.begin(), clear_.end(), 0);
  const uint32_t alpha = argb >> 24;
  if (alpha != 0xFF && alpha != 0) return;
  std::vector<uint64_t>& plane = alpha == 0xFF ? opaque_ : clear_;
  for (int row = 0; row < height_; ++row) {
    uint64_t* bits = plane.data() + static_cast<size_t>(row) * words_;
    for (int tx = 0; tx < width_; ++tx) bits[tx >> 6] |= uint64_t{1} << (tx & 63);
  }
}

bool TexelAlpha::AllOpaque(TexelBox box) const {
  // Without this, the fallback box of an empty texture would hold no words and the loops would
  // report it opaque.
  if (width_ == 0 || height_ == 0) return false;
  if (box.x0 < 0 || box.y0 < 0 || box.x1 >= width_ || box.y1 >= height_ || box.x1 < box.x0 ||
      box.y1 < box.y0) {
    box = TexelBox{0, 0, width_ - 1, height_ - 1};
  }
  const int w0 = box.x0 >> 6, w1 = box.x1 >> 6;
  for (int row = box.y0; row <= box.y1; ++row) {
    const uint64_t* bits = opaque_.data() + static_cast<size_t>(row) * words_;
    for (int w = w0; w <= w1; ++w) {
      const uint64_t need = ColumnsOfWord(w, box.x0, box.x1);
      if ((bits[w] & need) != need) return false;
    }
  }
  return true;
}

bool TexelAlpha::NotClearWithin(const TexelBox& range, TexelBox* box) const {
  if (range.x0 < 0 || range.y0 < 0 || range.x1 >= width_ || range.y1 >= height_ ||
      range.x1 < range.x0 || range.y1 < range.y0) {
    *box = range;
    return true;
  }
  // Starts inside out, so the first hit sets every edge; x1 still at -1 afterwards means nothing
  // was found.
  TexelBox found{width_, height_, -1, -1};
  const int w0 = range.x0 >> 6, w1 = range.x1 >> 6;
  for (int row = range.y0; row <= range.y1; ++row) {
    const uint64_t* bits = clear_.data() + static_cast<size_t>(row) * words_;
    for (int w = w0; w <= w1; ++w) {
      const uint64_t seen = ~bits[w] & ColumnsOfWord(w, range.x0, range.x1);
      if (seen == 0) continue;
      // With bits 3 and 10 seen in word 1, x0 becomes 64 + 3 = 67 and x1 becomes 64 + 63 - 53 =
      // 74.
      found.x0 = std::min(found.x0, w * 64 + std::countr_zero(seen));
      found.x1 = std::max(found.x1, w * 64 + 63 - std::countl_zero(seen));
      found.y0 = std::min(found.y0, row);
      found.y1 = row;
    }
  }
  if (found.x1 < 0) return false;
  *box = found;
  return true;
}

bool TexelAlpha::AllClear(const TexelBox& box) const {
  if (box.x0 < 0 || box.y0 < 0 || box.x1 >= width_ || box.y1 >= height_ || box.x1 < box.x0 ||
      box.y1 < box.y0) {
    return false;
  }
  TexelBox seen;
  return !NotClearWithin(box, &seen);
}

bool TexelAlpha::AnyClear(const TexelBox& box) const {
  // An inverted box within the bounds passes this test, but its loops or masks come out empty and
  // the answer is false.
  if (box.x0 < 0 || box.y0 < 0 || box.x1 >= width_ || box.y1 >= height_) return true;
  const int w0 = box.x0 >> 6, w1 = box.x1 >> 6;
  for (int row = box.y0; row <= box.y1; ++row) {
    const uint64_t* bits = clear_.data() + static_cast<size_t>(row) * words_;
    for (int w = w0; w <= w1; ++w) {
      if (bits[w] & ColumnsOfWord(w, box.x0, box.x1)) return true;
    }
  }
  return false;
}

}  // namespace host
