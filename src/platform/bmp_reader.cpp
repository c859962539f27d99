/*
 * Reads uncompressed 8-, 24- and 32-bit BMP files, with or without their first byte, as square
 * pictures whose side is a power of two. Every route goes through ParseHeader, whose checks let
 * the later code index the file without testing again. PadBmpImage builds an enlarged BMP in
 * memory, while DecodeBmpRows yields the pixels that padded image would give straight from the
 * file, a band of rows at a time. DecodeBmpImage decodes an already padded image through the same
 * row decoder.
 */
#include "platform/bmp_reader.h"

#include <algorithm>
#include <cstring>

#include "host/file_system.h"

namespace {

constexpr size_t kFileHeaderSize = 14;

// The header values the reader relies on, each checked against the file.
struct BmpInfo {
  int header_size = 0;    // 40 or 12
  int64_t width = 0;
  int64_t height = 0;
  int bytes_per_pixel = 0;
  int64_t data_offset = 0;   // in the complete file (leading "B" present)
  int64_t row_length = 0;    // bytes per source row, a multiple of 4
  int palette_entries = 0;   // 8-bit only
  int palette_entry_size = 0;
  // Smallest power of two, at least 4, that holds both width and height.
  int64_t side = 0;
};

// Reads little-endian fields at offsets of the complete file from a buffer
// that may lack its first byte.
class ShiftedBytes {
 public:
  // The shift is 1 when the first byte is absent and 0 otherwise, so callers can use the offsets
  // of the complete file throughout.
  ShiftedBytes(std::span<const uint8_t> bytes, int shift) : bytes_(bytes), shift_(shift) {}
  int64_t FullSize() const { return static_cast<int64_t>(bytes_.size()) + shift_; }
  // With a shift of 1, offset 0 is refused because that byte is not in the buffer.
  bool Has(int64_t offset, int64_t size) const {
    return offset >= shift_ && size >= 0 && offset + size <= FullSize();
  }
  // Does no check of its own: the caller must have asked Has for these bytes first.
  uint32_t U32(int64_t offset) const {
    const uint8_t* p = bytes_.data() + (offset - shift_);
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
  }
  uint16_t U16(int64_t offset) const {
    const uint8_t* p = bytes_.data() + (offset - shift_);
    return static_cast<uint16_t>(p[0] | p[1] << 8);
  }

 private:
  std::span<const uint8_t> bytes_;
  int shift_;
};

// Fills info and returns true only if the headers, palette and pixels all lie within the file.
// After a false, info may be partly filled and must not be used.
bool ParseHeader(const ShiftedBytes& file, int max_side, BmpInfo& info) {
  // Covers bytes 10 to 17, the pixel offset and the header size, which must be known before the
  // rest can be checked.
  if (!file.Has(10, 8)) return false;
  info.data_offset = file.U32(10);
  info.header_size = static_cast<int>(file.U32(14));
  if (info.header_size != 40 && info.header_size != 12) return false;
  if (!file.Has(kFileHeaderSize, info.header_size)) return false;
  int bits;
  if (info.header_size == 40) {
    // The cast through a signed type keeps a negative size negative, so the test below refuses it
    // instead of seeing a huge number.
    info.width = static_cast<int32_t>(file.U32(18));
    info.height = static_cast<int32_t>(file.U32(22));
    bits = file.U16(28);
    if (file.U32(30) != 0) return false;  // compressed or bit-field images
  } else {
    info.width = file.U16(18);
    info.height = file.U16(20);
    bits = file.U16(24);
  }
  // Top-down images (negative height) are not among the files the game reads.
  if (info.width <= 0 || info.height <= 0) return false;
  // Comes before the doubling and the multiplications below, which keeps their results bounded.
  if (info.width > max_side || info.height > max_side) return false;
  if (bits != 8 && bits != 24 && bits != 32) return false;
  info.bytes_per_pixel = bits / 8;

  // A 100 by 60 picture gets side 128, and a 3 by 2 one stays at 4.
  info.side = 4;
  while (info.side < info.width) info.side *= 2;
  while (info.side < info.height) info.side *= 2;
  // Rounding up can pass the limit even when the picture does not: with a limit of 100, a width of
  // 70 needs 128.
  if (info.side > max_side) return false;

  const int64_t headers_end = static_cast<int64_t>(kFileHeaderSize) + info.header_size;
  int64_t palette_end = headers_end;
  if (bits == 8) {
    info.palette_entry_size = info.header_size == 40 ? 4 : 3;
    int64_t used;
    if (info.header_size == 40) {
      // The 40-byte header gives the count itself, and 0 there stands for the full 256.
      used = file.U32(46);
      if (used > 256) return false;
      if (used == 0) used = 256;
    } else {
      // The core header has no count: the palette fills the gap before the pixels.
      used = std::clamp<int64_t>((info.data_offset - headers_end) / 3, 0, 256);
    }
    // With a 12-byte header the headers end at 26, so pixels at 794 give 768 / 3 = 256 entries.
    info.palette_entries = static_cast<int>(used);
    palette_end += int64_t{info.palette_entries} * info.palette_entry_size;
  }
  // The pixels follow the headers and the palette and lie wholly in the file.
  if (info.data_offset == 0 || info.data_offset < palette_end) return false;
  // Rounds up to a multiple of 4: five 24-bit pixels take 15 bytes and are stored in 16.
  info.row_length = (info.bytes_per_pixel * info.width + 3) / 4 * 4;
  if (!file.Has(info.data_offset, info.row_length * info.height)) return false;
  return true;
}

}  // namespace

// Clears the output first, so any failure leaves it empty with side 0.
bool PadBmpImage(std::span<const uint8_t> file, PaddedBmp& out, int max_side) {
  out.bytes.clear();
  out.side = 0;
  if (file.empty()) return false;
  const int shift = file[0] == 'B' ? 0 : 1;
  const ShiftedBytes in(file, shift);
  BmpInfo info;
  if (!ParseHeader(in, max_side, info)) return false;

  const size_t offset = static_cast<size_t>(info.data_offset);
  // The picture already fills its square, so the file is copied whole and at most its first byte
  // is put back.
  if (info.width == info.side && info.height == info.side) {
    out.bytes.reserve(file.size() + shift);
    if (shift) out.bytes.push_back('B');
    out.bytes.insert(out.bytes.end(), file.begin(), file.end());
    out.side = static_cast<int>(info.side);
    return true;
  }

  const size_t side = static_cast<size_t>(info.side);
  const size_t dest_row = side * info.bytes_per_pixel;
  // The zeros become the padding: palette entry 0 in an 8-bit picture, black in the others.
  out.bytes.assign(offset + side * dest_row, 0);
  out.bytes[0] = 'B';
  // Copies everything before the pixels to its place in the complete file. With a shift of 1, the
  // first byte held goes to index 1 and one byte fewer is copied.
  std::memcpy(out.bytes.data() + shift, file.data(), offset - shift);
  const size_t height = static_cast<size_t>(info.height);
  const size_t row_length = static_cast<size_t>(info.row_length);
  // Bottom-up rows: the picture's top rows are the last ones, so the source
  // rows go to the last `height` rows and the picture sits in the top-left.
  for (size_t i = 0; i < height; ++i) {
    const uint8_t* src = file.data() + (offset - shift) + i * row_length;
    // For 60 rows in a side of 128, source row 0 goes to row 68 and row 59 to row 127.
    uint8_t* dst = out.bytes.data() + offset + (side - height + i) * dest_row;
    std::memcpy(dst, src, std::min(row_length, dest_row));
  }
  auto put32 = [&](size_t at, uint32_t v) {
    for (int b = 0; b < 4; ++b) out.bytes[at + b] = static_cast<uint8_t>(v >> (8 * b));
  };
  auto put16 = [&](size_t at, uint32_t v) {
    out.bytes[at] = static_cast<uint8_t>(v);
    out.bytes[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  if (info.header_size == 40) {
    // Width and height must match the new layout, because ParseHeader works out the row length and
    // side from them.
    put32(18, static_cast<uint32_t>(side));
    put32(22, static_cast<uint32_t>(side));
  } else {
    put16(18, static_cast<uint32_t>(side));
    put16(20, static_cast<uint32_t>(side));
  }
  out.side = static_cast<int>(side);
  return true;
}

bool ReadBmpPadded(std::string_view path, PaddedBmp& out, int max_side) {
  std::vector<uint8_t> file;
  if (!host::ReadWholeFile(path, file, kMaxBmpFileBytes)) {
    // Clears the result as PadBmpImage does, so an unreadable file and a refused one look alike to
    // the caller.
    out.bytes.clear();
    out.side = 0;
    return false;
  }
  return PadBmpImage(file, out, max_side);
}

bool CheckBmpFile(std::span<const uint8_t> file, int* side, int max_side) {
  if (file.empty()) return false;
  const ShiftedBytes in(file, file[0] == 'B' ? 0 : 1);
  BmpInfo info;
  if (!ParseHeader(in, max_side, info)) return false;
  // Written only on success, and a caller that wants just the verdict may pass null.
  if (side) *side = static_cast<int>(info.side);
  return true;
}

// The caller provides room for rows * side pixels in argb, and side must be exactly the one the
// header leads to. Header and palette are read anew on each call, so bands can be decoded in any
// order.
bool DecodeBmpRows(std::span<const uint8_t> file, int side, uint32_t colour_key, int first_row,
                   int rows, uint32_t* argb) {
  if (file.empty() || side <= 0) return false;
  const int shift = file[0] == 'B' ? 0 : 1;
  const ShiftedBytes in(file, shift);
  BmpInfo info;
  if (!ParseHeader(in, side, info) || info.side != side) return false;
  // Subtracting avoids the overflow that first_row + rows could cause. Zero rows are accepted and
  // write nothing.
  if (first_row < 0 || rows < 0 || first_row > side - rows) return false;

  uint32_t palette[256] = {};
  if (info.bytes_per_pixel == 1) {
    // Entries are stored blue, green, red; a fourth byte, where there is one, is skipped by the
    // step.
    const uint8_t* p = file.data() + (kFileHeaderSize + info.header_size - shift);
    for (int i = 0; i < info.palette_entries; ++i, p += info.palette_entry_size) {
      palette[i] = 0xFF000000u | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
    }
    // Indices past the palette read as opaque black.
    for (int i = info.palette_entries; i < 256; ++i) palette[i] = 0xFF000000u;
  }
  const size_t width = static_cast<size_t>(side);
  const size_t height = static_cast<size_t>(info.height);
  const size_t row_length = static_cast<size_t>(info.row_length);
  const size_t bpp = static_cast<size_t>(info.bytes_per_pixel);
  // A padded row holds the file row's bytes, its own end padding included,
  // then zeros: those bytes are decoded like any other.
  const size_t padded_row = width * bpp;
  const size_t copied = std::min(row_length, padded_row);
  std::vector<uint8_t> row(padded_row);
  const uint8_t* pixels = file.data() + (static_cast<size_t>(info.data_offset) - shift);
  for (int r = first_row; r < first_row + rows; ++r) {
    uint32_t* dst = argb + static_cast<size_t>(r - first_row) * width;
    // Bottom-up rows: picture row r is file row height - 1 - r.
    const uint8_t* src = row.data();
    if (static_cast<size_t>(r) < height) {
      const uint8_t* file_row = pixels + (height - 1 - static_cast<size_t>(r)) * row_length;
      if (copied == padded_row) {
        // A row that needs no padding is decoded straight from the file, without a copy.
        src = file_row;
      } else {
        std::memcpy(row.data(), file_row, copied);
        std::fill(row.begin() + static_cast<ptrdiff_t>(copied), row.end(), 0);
      }
    } else {
      // Rows below the picture are decoded from zeros, so they get the same colour as
      // PadBmpImage's padding.
      std::fill(row.begin(), row.end(), 0);
    }
    switch (bpp) {
      case 1:
        for (size_t x = 0; x < width; ++x) dst[x] = palette[src[x]];
        break;
      case 3:
        for (size_t x = 0; x < width; ++x, src += 3) {
          dst[x] = 0xFF000000u | uint32_t{src[2]} << 16 | uint32_t{src[1]} << 8 | src[0];
        }
        break;
      // Only 32-bit pixels come here. Their fourth byte is ignored and the pixel is made opaque.
      default:
        for (size_t x = 0; x < width; ++x, src += 4) {
          dst[x] = 0xFF000000u | uint32_t{src[2]} << 16 | uint32_t{src[1]} << 8 | src[0];
        }
        break;
    }
    // A key of 0 turns this off. Decoded pixels have alpha 0xFF, so the key needs it too:
    // 0xFF008080 can match, 0x00008080 cannot. A match becomes fully transparent.
    if (colour_key != 0) {
      for (size_t x = 0; x < width; ++x) {
        if (dst[x] == colour_key) dst[x] = 0;
      }
    }
  }
  return true;
}

bool DecodeBmpImage(const PaddedBmp& image, uint32_t colour_key, std::vector<uint32_t>& argb) {
  argb.clear();
  if (image.bytes.empty() || image.bytes[0] != 'B') return false;
  const ShiftedBytes in(image.bytes, 0);
  BmpInfo info;
  if (!ParseHeader(in, image.side, info)) return false;
  // Takes only an image already padded to its square; a smaller picture belongs in PadBmpImage
  // first.
  if (info.width != image.side || info.height != image.side) return false;
  argb.assign(static_cast<size_t>(image.side) * image.side, 0);
  return DecodeBmpRows(image.bytes, image.side, colour_key, 0, image.side, argb.data());
}
