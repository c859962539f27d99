#pragma once
// The image reader: a BMP file becomes a square texture image whose side is a
// power of two, the picture in its top-left corner.
//
// Pure functions on byte buffers, so that a loader thread can run them
// without the device:
//   CheckBmpFile    file bytes -> the square's side, or unreadable
//   DecodeBmpRows   file bytes -> rows of the side x side ARGB square, the
//                   colour key applied (the texture cache keeps the file as
//                   read and decodes a band at a time when it uploads)
//   PadBmpImage     file bytes -> a BMP memory image of side x side pixels
//                   (the file itself when it is already such a square)
//   DecodeBmpImage  that memory image -> side x side ARGB pixels
// Decoding the padded image and decoding the file's rows give the same pixels.
// Files whose first byte "B" is missing are read as if it were there. Accepted:
// info header (40 bytes) or core header (12 bytes), uncompressed, 8 bits with a
// palette, 24 or 32 bits per pixel, rows bottom-up. Anything else, and any
// size, offset or count that does not fit the file, is an unreadable file.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The largest texture side the reader produces unless told otherwise.
inline constexpr int kDefaultMaxTextureSide = 4096;

// No picture the reader accepts comes near this; it bounds what a bad file
// costs whoever reads it.
inline constexpr size_t kMaxBmpFileBytes = size_t{64} << 20;

struct PaddedBmp {
  std::vector<uint8_t> bytes;  // a complete BMP file in memory, leading "B" present
  int side = 0;                // the square's side in pixels
};

// False (and `out` emptied) for an unreadable file or one whose square side
// would exceed `max_side`.
bool PadBmpImage(std::span<const uint8_t> file, PaddedBmp& out,
                 int max_side = kDefaultMaxTextureSide);

// Reads the game file `path` and pads it. False for a missing file too.
bool ReadBmpPadded(std::string_view path, PaddedBmp& out,
                   int max_side = kDefaultMaxTextureSide);

// The side of the square the file pads to; false for an unreadable file or
// one whose side would exceed `max_side`.
bool CheckBmpFile(std::span<const uint8_t> file, int* side, int max_side = kDefaultMaxTextureSide);

// Rows first_row .. first_row + rows - 1 (top row 0) of the square the file
// pads to, `side` texels each, into `argb`, exactly as DecodeBmpImage of the
// padded image gives them. False when the file is unreadable, its square is
// not `side`, or the rows lie outside it.
bool DecodeBmpRows(std::span<const uint8_t> file, int side, uint32_t colour_key, int first_row,
                   int rows, uint32_t* argb);

// Converts the padded image to side x side ARGB pixels, top row first.
// Pixels of exactly `colour_key` become 0x00000000 (transparent black); key 0
// keeps every pixel. Every pixel of the file is opaque (32-bit files carry no
// alpha in these headers). False when the image is not one PadBmpImage made.
bool DecodeBmpImage(const PaddedBmp& image, uint32_t colour_key,
                    std::vector<uint32_t>& argb);
