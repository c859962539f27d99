/*
 * Feeds BMP files built in memory to the reader and compares the decoded pixels with the picture
 * they were built from. There are two paths: PadBmpImage enlarges a file to a square that
 * DecodeBmpImage turns into ARGB, while CheckBmpFile and DecodeBmpRows work on the file itself, a
 * band of rows at a time. The padded path is checked against known pictures first and then serves
 * as the reference for the direct one. Both must accept a file that lacks its first byte, and both
 * must refuse malformed headers without leaving partial output.
 */
#include "platform/bmp_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <span>
#include <string>

#include "datagen/bmp_writer.h"

namespace {

using datagen::BmpHeader;
using datagen::Picture;

// A picture whose every pixel differs, so a misplaced row or column shows.
Picture Gradient(int w, int h) {
  Picture p(w, h);
  // Red advances by 7 per column and green by 5 per row, both modulo 256, so neighbours differ:
  // (1,0) is 0xFF070001 and (0,1) is 0xFF000501.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.At(x, y) = 0xFF000000u | (x * 7 & 0xFF) << 16 | (y * 5 & 0xFF) << 8 | ((x + y) & 0xFF);
  return p;
}

// Compares the picture's own area only; the padding to its right and below is not looked at. A
// failing ASSERT here leaves this helper, not the test that called it.
void ExpectPictureInCorner(const Picture& p, const std::vector<uint32_t>& argb, int side) {
  ASSERT_EQ(argb.size(), static_cast<size_t>(side) * side);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      ASSERT_EQ(argb[static_cast<size_t>(y) * side + x], p.At(x, y)) << "at " << x << "," << y;
}

TEST(BmpReader, PadsToSquarePowersOfTwoWithThePictureTopLeft) {
  struct Case {
    // The side is the longer edge rounded up to a power of two, so 1 x 300 gives 512 and 257 x 3
    // gives 512 too. The smallest case, 2 x 2, still becomes 4.
    int w, h, side;
    BmpHeader header;
  } cases[] = {
      {64, 64, 64, BmpHeader::Info},  {100, 60, 128, BmpHeader::Info},
      {2, 2, 4, BmpHeader::Info},     {1, 300, 512, BmpHeader::Info},
      {257, 3, 512, BmpHeader::Info}, {33, 17, 64, BmpHeader::Core},
      {4, 4, 4, BmpHeader::Core},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const Picture p = Gradient(c.w, c.h);
    const std::vector<uint8_t> file = datagen::EncodeBmp24(p, c.header);
    PaddedBmp padded;
    ASSERT_TRUE(PadBmpImage(file, padded));
    EXPECT_EQ(padded.side, c.side);
    // A picture that already fills its square must come through byte for byte, header included.
    if (c.w == c.side && c.h == c.side) {
      EXPECT_EQ(padded.bytes, file);
    }
    std::vector<uint32_t> argb;
    ASSERT_TRUE(DecodeBmpImage(padded, 0, argb));
    ExpectPictureInCorner(p, argb, c.side);
  }
}

TEST(BmpReader, FileWithoutLeadingBReadsLikeTheWholeFile) {
  // 100 x 60 has to be padded and 64 x 64 does not, so both routes must put the dropped byte back
  // to give equal bytes.
  for (const auto& [w, h] : {std::pair{100, 60}, std::pair{64, 64}}) {
    const std::vector<uint8_t> whole = datagen::EncodeBmp24(Gradient(w, h));
    const std::vector<uint8_t> cut(whole.begin() + 1, whole.end());
    PaddedBmp a, b;
    ASSERT_TRUE(PadBmpImage(whole, a));
    ASSERT_TRUE(PadBmpImage(cut, b));
    EXPECT_EQ(a.side, b.side);
    EXPECT_EQ(a.bytes, b.bytes);
  }
}

TEST(BmpReader, ColourKeyMakesExactlyThatColourTransparentBlack) {
  Picture p(5, 3, 0xFF123456u);
  p.At(1, 1) = datagen::kColourKey;
  p.At(2, 1) = 0xFF008081u;  // one step off the key stays
  PaddedBmp padded;
  ASSERT_TRUE(PadBmpImage(datagen::EncodeBmp24(p), padded));
  std::vector<uint32_t> keyed, unkeyed;
  ASSERT_TRUE(DecodeBmpImage(padded, datagen::kColourKey, keyed));
  ASSERT_TRUE(DecodeBmpImage(padded, 0, unkeyed));
  const int side = padded.side;
  EXPECT_EQ(keyed[1 * side + 1], 0u);
  EXPECT_EQ(keyed[1 * side + 2], 0xFF008081u);
  EXPECT_EQ(keyed[0], 0xFF123456u);
  // With key 0 nothing is keyed out, so the pixel keeps the key colour itself.
  EXPECT_EQ(unkeyed[1 * side + 1], datagen::kColourKey);
}

TEST(BmpReader, PaletteImagesInBothHeaders) {
  const std::vector<uint32_t> palette = {0xFF000000u, datagen::kColourKey, 0xFFFF0000u, 0xFF00FF00u};
  const int w = 7, h = 5;
  std::vector<uint8_t> indices(w * h);
  // The indices run on across row ends: row 1 starts at 7 % 4 = 3. A width of 7 also gives every
  // stored row one byte of end padding, which must not be taken for a pixel.
  for (int i = 0; i < w * h; ++i) indices[i] = static_cast<uint8_t>(i % 4);
  for (BmpHeader header : {BmpHeader::Info, BmpHeader::Core}) {
    PaddedBmp padded;
    ASSERT_TRUE(PadBmpImage(datagen::EncodeBmp8(w, h, indices, palette, header), padded));
    EXPECT_EQ(padded.side, 8);
    std::vector<uint32_t> argb;
    ASSERT_TRUE(DecodeBmpImage(padded, datagen::kColourKey, argb));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint32_t want = palette[indices[y * w + x]];
        EXPECT_EQ(argb[y * 8 + x], want == datagen::kColourKey ? 0u : want);
      }
  }
}

TEST(BmpReader, ThirtyTwoBitPixelsAreOpaque) {
  std::vector<uint8_t> file = datagen::EncodeBmp24(Picture(4, 4));
  // Rebuild as 32 bits: 4 pixels of 4 bytes per row, alpha byte 0.
  file.resize(54);
  // Byte 28 is the bit count. The cut to 54 bytes above keeps both headers and drops the 24-bit
  // rows, and the pixels appended below start where the unchanged data offset points.
  file[28] = 32;
  for (int i = 0; i < 16; ++i) {
    file.insert(file.end(), {0x30, 0x20, 0x10, 0x00});
  }
  PaddedBmp padded;
  ASSERT_TRUE(PadBmpImage(file, padded));
  std::vector<uint32_t> argb;
  ASSERT_TRUE(DecodeBmpImage(padded, 0, argb));
  // The stored order is blue, green, red, so 0x30, 0x20, 0x10 reads as 0x102030; the fourth byte
  // is 0, yet alpha comes out as 0xFF.
  EXPECT_EQ(argb[5], 0xFF102030u);
}

// Overwrites four bytes in little-endian order, so 5000 (0x1388) is stored as 88 13 00 00. There
// is no bounds check: at + 3 must lie inside the file.
void Put32(std::vector<uint8_t>& f, size_t at, uint32_t v) {
  for (int b = 0; b < 4; ++b) f[at + b] = static_cast<uint8_t>(v >> (8 * b));
}

// The rows decoded straight from the file, in bands, are the padded image's
// pixels: also where a row's end padding holds stray bytes that the padded
// image carries into its picture.
TEST(BmpReader, RowsDecodedFromTheFileMatchThePaddedImage) {
  const std::vector<uint32_t> palette = {0xFF000000u, datagen::kColourKey, 0xFFFF0000u};
  std::vector<uint8_t> indices(7 * 5);
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>(i % 3);
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
  } cases[] = {
      {"24 bits, odd width", datagen::EncodeBmp24(Gradient(101, 37))},
      {"24 bits, square", datagen::EncodeBmp24(Gradient(64, 64))},
      {"24 bits, core header", datagen::EncodeBmp24(Gradient(33, 17), BmpHeader::Core)},
      {"8 bits", datagen::EncodeBmp8(7, 5, indices, palette)},
      {"8 bits, core header", datagen::EncodeBmp8(7, 5, indices, palette, BmpHeader::Core)},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stray bytes in every row's end padding (none in the square).
    const uint32_t offset = c.file[10] | c.file[11] << 8 | c.file[12] << 16;
    // The header size at byte 14 tells the layouts apart: 12 is the core header, with its bit
    // count at byte 24 instead of 28. The low 16 bits of the width sit at byte 18 in both.
    const bool core = c.file[14] == 12;
    const int w = c.file[18] | c.file[19] << 8;
    // Holds bytes per pixel once divided by 8: 3 for 24 bits, 1 for 8 bits.
    const int bpp = (core ? c.file[24] : c.file[28]) / 8;
    // Rows are stored in multiples of 4 bytes: 101 pixels take 303 bytes and are padded to 304,
    // leaving one stray byte, while 64 pixels take exactly 192.
    const size_t row = (static_cast<size_t>(w) * bpp + 3) / 4 * 4;
    for (size_t at = offset; at + row <= c.file.size(); at += row) {
      for (size_t b = static_cast<size_t>(w) * bpp; b < row; ++b) c.file[at + b] = 0x5A;
    }
    // Opaque black is palette entry 0, so as a key it hits many pixels of the 8-bit cases; 0
    // stands for no key.
    for (uint32_t key : {0u, datagen::kColourKey, 0xFF000000u}) {
      PaddedBmp padded;
      ASSERT_TRUE(PadBmpImage(c.file, padded));
      std::vector<uint32_t> want;
      ASSERT_TRUE(DecodeBmpImage(padded, key, want));
      for (size_t drop : {0, 1}) {  // with and without the leading "B"
        const std::span<const uint8_t> file(c.file.data() + drop, c.file.size() - drop);
        int side = 0;
        ASSERT_TRUE(CheckBmpFile(file, &side));
        ASSERT_EQ(side, padded.side);
        // The filler makes a row that DecodeBmpRows never wrote show up in the comparison.
        std::vector<uint32_t> got(want.size(), 0xDEADBEEFu);
        const int band = 3;  // bands that do not divide the side
        for (int r = 0; r < side; r += band) {
          // For a side of 128 the bands start at 0, 3 and so on up to 126, and the last is cut to
          // 2 rows.
          const int rows = std::min(band, side - r);
          ASSERT_TRUE(DecodeBmpRows(file, side, key, r, rows, got.data() + static_cast<size_t>(r) * side));
        }
        EXPECT_EQ(got, want);
      }
    }
  }
}

TEST(BmpReader, RowsOutsideTheSquareOrOfAnotherSideAreRefused) {
  const std::vector<uint8_t> file = datagen::EncodeBmp24(Gradient(100, 60));  // side 128
  std::vector<uint32_t> out(128 * 128);
  // Row 127 is the last of the square, so one row from there is accepted and two are not. The side
  // passed in must be exactly the one CheckBmpFile reports, neither half nor double.
  EXPECT_TRUE(DecodeBmpRows(file, 128, 0, 127, 1, out.data()));
  EXPECT_FALSE(DecodeBmpRows(file, 64, 0, 0, 1, out.data()));
  EXPECT_FALSE(DecodeBmpRows(file, 256, 0, 0, 1, out.data()));
  EXPECT_FALSE(DecodeBmpRows(file, 128, 0, 127, 2, out.data()));
  EXPECT_FALSE(DecodeBmpRows(file, 128, 0, -1, 1, out.data()));
  int side = 0;
  EXPECT_FALSE(CheckBmpFile(file, &side, 64));  // beyond the caller's limit
}

// Each case breaks one header value of a good file; the reader must refuse it
// (the sanitizers catch any read or write outside the buffers).
TEST(BmpReader, MalformedFilesAreUnreadable) {
  const std::vector<uint8_t> good24 = datagen::EncodeBmp24(Gradient(100, 60));
  const std::vector<uint8_t> good8 =
      datagen::EncodeBmp8(6, 6, std::vector<uint8_t>(36, 1), {0xFF000000u, 0xFFFFFFFFu});
  struct Case {
    const char* name;
    // Points at one of the two good files, which stay unchanged: each case edits its own copy.
    const std::vector<uint8_t>* base;
    std::function<void(std::vector<uint8_t>&)> edit;
  } cases[] = {
      {"empty", &good24, [](auto& f) { f.clear(); }},
      {"only the signature", &good24, [](auto& f) { f.resize(2); }},
      {"header cut short", &good24, [](auto& f) { f.resize(30); }},
      {"unknown header size", &good24, [](auto& f) { Put32(f, 14, 56); }},
      {"zero width", &good24, [](auto& f) { Put32(f, 18, 0); }},
      {"negative height", &good24, [](auto& f) { Put32(f, 22, static_cast<uint32_t>(-60)); }},
      {"wider than the texture limit", &good24, [](auto& f) { Put32(f, 18, 5000); }},
      {"width that overflows", &good24, [](auto& f) { Put32(f, 18, 0x7FFFFFFF); }},
      {"taller than the texture limit", &good24, [](auto& f) { Put32(f, 22, 4097); }},
      {"16 bits", &good24, [](auto& f) { f[28] = 16; }},
      {"4 bits", &good24, [](auto& f) { f[28] = 4; }},
      {"compressed", &good24, [](auto& f) { Put32(f, 30, 1); }},
      {"data offset 0", &good24, [](auto& f) { Put32(f, 10, 0); }},
      {"data offset past the end", &good24, [](auto& f) { Put32(f, 10, 0x7FFFFFF0); }},
      {"data offset inside the header", &good24, [](auto& f) { Put32(f, 10, 20); }},
      {"one byte short of the rows", &good24, [](auto& f) { f.pop_back(); }},
      {"too many palette entries", &good8, [](auto& f) { Put32(f, 46, 300); }},
      {"palette overlapping the pixels", &good8, [](auto& f) { Put32(f, 46, 200); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> file = *c.base;
    c.edit(file);
    PaddedBmp padded;
    EXPECT_FALSE(PadBmpImage(file, padded));
    EXPECT_TRUE(padded.bytes.empty());
    EXPECT_FALSE(CheckBmpFile(file, nullptr));
    if (!file.empty()) {  // the same without the leading "B"
      std::vector<uint8_t> cut(file.begin() + 1, file.end());
      EXPECT_FALSE(PadBmpImage(cut, padded));
      EXPECT_FALSE(CheckBmpFile(cut, nullptr));
    }
  }
  // The unedited files must still read, which shows that the refusals above come from the edits.
  PaddedBmp padded;
  EXPECT_TRUE(PadBmpImage(good24, padded));
  EXPECT_TRUE(PadBmpImage(good8, padded));
}

TEST(BmpReader, MissingFileIsUnreadable) {
  PaddedBmp padded;
  EXPECT_FALSE(ReadBmpPadded("data\\no such picture", padded));
}

}  // namespace
