/*
 * Turns pixels in memory into complete BMP files, built as byte vectors and stored only by a
 * separate call, so a caller can alter the bytes in between. Both encoders work out the padded row
 * length first, because the headers go out before the pixels yet state the total size. Palette
 * entries, if there are any, sit between the headers and the rows.
 */
#include "bmp_writer.h"

#include "host/file_system.h"
#include "platform/binary_io.h"

namespace datagen {

namespace {

void WriteHeaders(BinaryWriter& w, BmpHeader header, int width, int height, int bits,
                  int palette_entries, size_t pixel_bytes) {
  const int header_size = header == BmpHeader::Info ? 40 : 12;
  const int entry_size = header == BmpHeader::Info ? 4 : 3;
  // The palette counts toward the offset: 256 entries give 14 + 40 + 1024 = 1078 with the info
  // header, 14 + 12 + 768 = 794 with the core header.
  const int32_t data_offset = 14 + header_size + palette_entries * entry_size;
  w.WriteByte('B');
  w.WriteByte('M');
  w.WriteInt32(static_cast<int32_t>(data_offset + pixel_bytes));
  w.WriteInt32(0);
  w.WriteInt32(data_offset);
  w.WriteInt32(header_size);
  if (header == BmpHeader::Info) {
    w.WriteInt32(width);
    // A positive height marks the rows as bottom-up, so the encoders must write the last row
    // first.
    w.WriteInt32(height);
    w.WriteInt16(1);
    w.WriteInt16(static_cast<int16_t>(bits));
    w.WriteInt32(0);  // uncompressed
    w.WriteInt32(static_cast<int32_t>(pixel_bytes));
    w.WriteInt32(2835);  // 72 dpi
    w.WriteInt32(2835);
    w.WriteInt32(palette_entries);
    w.WriteInt32(0);
  } else {
    // The core header's size fields are 16 bits wide, so larger dimensions do not fit.
    w.WriteInt16(static_cast<int16_t>(width));
    w.WriteInt16(static_cast<int16_t>(height));
    w.WriteInt16(1);
    w.WriteInt16(static_cast<int16_t>(bits));
  }
}

size_t RowLength(int width, int bytes_per_pixel) {
  // Rounds up to a multiple of 4: 5 pixels of 3 bytes make 15, stored as 16; 4 pixels make 12 and
  // need no padding.
  return (static_cast<size_t>(width) * bytes_per_pixel + 3) / 4 * 4;
}

}  // namespace

std::vector<uint8_t> EncodeBmp24(const Picture& picture, BmpHeader header) {
  const size_t row = RowLength(picture.width, 3);
  BinaryWriter w;
  WriteHeaders(w, header, picture.width, picture.height, 24, 0, row * picture.height);
  for (int y = picture.height - 1; y >= 0; --y) {
    for (int x = 0; x < picture.width; ++x) {
      const uint32_t c = picture.At(x, y);
      // Low byte first gives the file's order of blue, green, red.
      w.WriteByte(static_cast<uint8_t>(c));
      w.WriteByte(static_cast<uint8_t>(c >> 8));
      w.WriteByte(static_cast<uint8_t>(c >> 16));
    }
    for (size_t p = static_cast<size_t>(picture.width) * 3; p < row; ++p) w.WriteByte(0);
  }
  return w.Take();
}

std::vector<uint8_t> EncodeBmp8(int width, int height, const std::vector<uint8_t>& indices,
                                const std::vector<uint32_t>& palette, BmpHeader header) {
  const size_t row = RowLength(width, 1);
  const int entries = static_cast<int>(palette.size());
  BinaryWriter w;
  WriteHeaders(w, header, width, height, 8, entries, row * height);
  for (uint32_t c : palette) {
    w.WriteByte(static_cast<uint8_t>(c));
    w.WriteByte(static_cast<uint8_t>(c >> 8));
    w.WriteByte(static_cast<uint8_t>(c >> 16));
    // Must agree with the entry size in WriteHeaders, or the pixel offset would be wrong.
    if (header == BmpHeader::Info) w.WriteByte(0);
  }
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) w.WriteByte(indices[static_cast<size_t>(y) * width + x]);
    for (size_t p = static_cast<size_t>(width); p < row; ++p) w.WriteByte(0);
  }
  return w.Take();
}

Picture PlaceholderPicture(int width, int height, uint32_t a, uint32_t b) {
  Picture p(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
      // Squares alternate by parity: (8, 3) gives 1 ^ 0 = 1, so b; (8, 8) gives 0, so a.
      p.At(x, y) = edge ? kColourKey : (((x / 8) ^ (y / 8)) & 1 ? b : a);
    }
  }
  return p;
}

bool WriteBmpFile(std::string_view game_name, const std::vector<uint8_t>& bytes) {
  return host::WriteWholeFileAtomic(game_name, bytes.data(), bytes.size());
}

}  // namespace datagen
