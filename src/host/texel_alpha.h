#pragma once
// Which texels of a texture are wholly opaque (alpha 255) and which are
// wholly clear (alpha 0), kept on the game's side from what was uploaded:
// strips drawn in normal blending from opaque texels can be drawn without
// blending, and the clear margins of a picture drawn in a blend that a clear
// texel leaves untouched need not be drawn at all. The same pixels either
// way, without the renderer shading or reading back the ones it is spared.

#include <cstdint>
#include <vector>

namespace host {

// Texels (x0, y0) to (x1, y1), both inclusive.
struct TexelBox {
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
};

class TexelAlpha {
 public:
  // A texture of this size whose texels are all unknown (neither opaque nor
  // clear).
  void Reset(int width, int height);
  // Texels (x, y, w, h) now hold `argb` (rows `stride` apart); the rectangle
  // lies inside the texture.
  void Set(int x, int y, int w, int h, const uint32_t* argb, int stride);
  // Every texel now holds one colour.
  void Fill(uint32_t argb);
  // Whether every texel of `box` is opaque; a box reaching outside the
  // texture (or an empty one) asks about all of it.
  bool AllOpaque(TexelBox box) const;
  // The smallest box holding every texel of `range` that is not known to be
  // clear; false when there is none. A range reaching outside the texture
  // (or an empty one) gives itself back whole.
  bool NotClearWithin(const TexelBox& range, TexelBox* box) const;
  // Whether every texel of `box` is known to be clear; false for a box
  // reaching outside the texture or an empty one.
  bool AllClear(const TexelBox& box) const;
  // Whether any texel of `box` is known to be clear; true for a box
  // reaching outside the texture.
  bool AnyClear(const TexelBox& box) const;

 private:
  int width_ = 0, height_ = 0, words_ = 0;  // words_ a row
  std::vector<uint64_t> opaque_;            // a set bit: opaque
  std::vector<uint64_t> clear_;             // a set bit: clear
};

}  // namespace host
