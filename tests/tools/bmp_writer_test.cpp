/*
 * Encodes pictures at 24 and 8 bits, reads the headers back with Parse and checks them against
 * sizes worked out by hand. Each case runs both encoders with the same header kind, so the two
 * header layouts and several row paddings are covered.
 */
#include "datagen/bmp_writer.h"

#include <gtest/gtest.h>

#include "platform/binary_io.h"

namespace {

struct Header {
  int32_t file_size, data_offset, header_size, width, height, bits, colours;
};

// Reads the fields in file order, so every Skip must match the width of what it passes over. The
// header size picks the layout: 40 bytes store width and height as 32-bit values, the short header
// as 16-bit ones. The short header has no colour count, and colours stays 0 for it.
Header Parse(const std::vector<uint8_t>& f) {
  BinaryReader r(f);
  Header h{};
  r.Skip(2);
  h.file_size = r.ReadInt32();
  r.Skip(4);
  h.data_offset = r.ReadInt32();
  h.header_size = r.ReadInt32();
  if (h.header_size == 40) {
    h.width = r.ReadInt32();
    h.height = r.ReadInt32();
    r.Skip(2);
    h.bits = r.ReadInt16();
    // Passes over compression, image size and the two resolutions, four bytes each, to reach the
    // colour count.
    r.Skip(16);
    h.colours = r.ReadInt32();
  } else {
    h.width = r.ReadInt16();
    h.height = r.ReadInt16();
    r.Skip(2);
    h.bits = r.ReadInt16();
  }
  return h;
}

TEST(BmpWriter, HeadersAndRowPaddingMatchTheFileSize) {
  struct Case {
    int w, h;
    datagen::BmpHeader header;
  } cases[] = {{1, 1, datagen::BmpHeader::Info}, {3, 2, datagen::BmpHeader::Info},
               {5, 7, datagen::BmpHeader::Core}, {640, 480, datagen::BmpHeader::Info}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const auto bmp24 = datagen::EncodeBmp24(datagen::Picture(c.w, c.h), c.header);
    const Header h24 = Parse(bmp24);
    const int hs = c.header == datagen::BmpHeader::Info ? 40 : 12;
    EXPECT_EQ(bmp24[0], 'B');
    EXPECT_EQ(bmp24[1], 'M');
    EXPECT_EQ(h24.file_size, static_cast<int32_t>(bmp24.size()));
    EXPECT_EQ(h24.header_size, hs);
    EXPECT_EQ(h24.data_offset, 14 + hs);
    EXPECT_EQ(h24.width, c.w);
    EXPECT_EQ(h24.height, c.h);
    EXPECT_EQ(h24.bits, 24);
    // Rows are padded to a multiple of four bytes: 3 pixels take 9 bytes, stored as 12, so the 3 x
    // 2 picture makes 14 + 40 + 24 = 78 bytes.
    EXPECT_EQ(bmp24.size(), size_t(14 + hs) + size_t((c.w * 3 + 3) / 4 * 4) * c.h);

    const std::vector<uint8_t> indices(static_cast<size_t>(c.w) * c.h, 2);
    const auto bmp8 = datagen::EncodeBmp8(c.w, c.h, indices,
                                          {0xFF000000u, 0xFFFFFFFFu, datagen::kColourKey}, c.header);
    const Header h8 = Parse(bmp8);
    // Palette entries have a fourth byte only with the 40-byte header, so three colours put the
    // pixels at 66 there and at 35 with the short one.
    const int entry = c.header == datagen::BmpHeader::Info ? 4 : 3;
    EXPECT_EQ(h8.bits, 8);
    EXPECT_EQ(h8.data_offset, 14 + hs + 3 * entry);
    if (c.header == datagen::BmpHeader::Info) {
      EXPECT_EQ(h8.colours, 3);
    }
    EXPECT_EQ(h8.file_size, static_cast<int32_t>(bmp8.size()));
    EXPECT_EQ(bmp8.size(), size_t(h8.data_offset) + size_t((c.w + 3) / 4 * 4) * c.h);
    // The key's palette entry: blue, green, red.
    EXPECT_EQ(bmp8[14 + hs + 2 * entry + 0], 0x80);
    EXPECT_EQ(bmp8[14 + hs + 2 * entry + 1], 0x80);
    EXPECT_EQ(bmp8[14 + hs + 2 * entry + 2], 0x00);
  }
}

}  // namespace
