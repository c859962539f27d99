#pragma once
// Writes the game's pictures as BMP files: 24-bit or 8-bit with a palette, any
// size, rows bottom-up and padded to 4 bytes, as the game's image reader
// expects. Tests build odd files from these bytes (a missing leading "B", a
// broken header) by editing the result.

#include <cstdint>
#include <string_view>
#include <vector>

namespace datagen {

// Most sprite sheets treat this colour as transparent.
inline constexpr uint32_t kColourKey = 0xFF008080;

// Pixels in ARGB, top row first; alpha is not stored.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;

  Picture() = default;
  Picture(int w, int h, uint32_t fill = 0xFF000000u)
      : width(w), height(h), argb(static_cast<size_t>(w) * h, fill) {}
  uint32_t& At(int x, int y) { return argb[static_cast<size_t>(y) * width + x]; }
  uint32_t At(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
};

enum class BmpHeader { Info, Core };  // 40-byte info header or 12-byte core header

std::vector<uint8_t> EncodeBmp24(const Picture& picture, BmpHeader header = BmpHeader::Info);

// `indices` are width x height palette indices, top row first; `palette` holds
// up to 256 ARGB colours (the file's palette has that many entries).
std::vector<uint8_t> EncodeBmp8(int width, int height, const std::vector<uint8_t>& indices,
                                const std::vector<uint32_t>& palette,
                                BmpHeader header = BmpHeader::Info);

// A picture of the given size: a checker of two colours in 8-pixel squares
// with a one-pixel border in the colour key, so that keyed edges show.
Picture PlaceholderPicture(int width, int height, uint32_t a, uint32_t b);

// Writes the bytes to the game file name (folders must exist).
bool WriteBmpFile(std::string_view game_name, const std::vector<uint8_t>& bytes);

}  // namespace datagen
