#pragma once
// Which texels of a texture are known to be wholly opaque (alpha 255), kept
// on the game's side from what was uploaded, so that strips drawn in normal
// blending from opaque texels can be drawn without blending: the same
// pixels, without the renderer reading back each one it covers.

#include <cstdint>
#include <vector>

namespace host {

class OpaqueTexels {
 public:
  // A texture of this size whose texels are all unknown (not opaque).
  void Reset(int width, int height);
  // Texels (x, y, w, h) now hold `argb` (rows `stride` apart); the rectangle
  // lies inside the texture.
  void Set(int x, int y, int w, int h, const uint32_t* argb, int stride);
  // Every texel now holds one colour.
  void Fill(uint32_t argb);
  // Whether the texels from (x0, y0) to (x1, y1), both inclusive, are all
  // opaque; a range reaching outside the texture asks about all of it.
  bool AllOpaque(int x0, int y0, int x1, int y1) const;

 private:
  int width_ = 0, height_ = 0, words_ = 0;  // words_ a row
  std::vector<uint64_t> bits_;              // a set bit: opaque
};

}  // namespace host
