/*
 * Checks a record of which texels of a texture are fully opaque, asked by rectangles whose two
 * corners both belong to the range. One test moves a single see-through texel around the edges of
 * ranges and of 64-bit words; the other takes one small texture through fills, partial uploads and
 * resets, each step building on the state the last one left.
 */
#include "host/opaque_texels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// The see-through alpha is FE, one below full, so even the slightest transparency has to count.
constexpr uint32_t kOpaque = 0xFF123456, kSeeThrough = 0xFE123456, kClear = 0x00000000;

// A 130x4 texture (three words a row) wholly opaque but for one texel.
host::OpaqueTexels OpaqueButOne(int x, int y) {
  host::OpaqueTexels t;
  t.Reset(130, 4);
  std::vector<uint32_t> texels(130 * 4, kOpaque);
  texels[static_cast<size_t>(y) * 130 + x] = kSeeThrough;
  t.Set(0, 0, 130, 4, texels.data(), 130);
  return t;
}

TEST(OpaqueTexels, ARangeIsOpaqueOnlyWithoutASeeThroughTexel) {
  struct Case {
    const char* name;
    int hole_x, hole_y;
    int x0, y0, x1, y1;
    bool opaque;
  };
  const Case cases[] = {
      {"the hole inside", 70, 2, 60, 0, 80, 3, false},
      {"the hole just left of the range", 59, 2, 60, 0, 80, 3, true},
      {"the hole just right of the range", 81, 2, 60, 0, 80, 3, true},
      {"the hole on the range's last column", 80, 2, 60, 0, 80, 3, false},
      {"the hole on its first column", 60, 2, 60, 0, 80, 3, false},
      {"the hole in a row outside", 70, 3, 60, 0, 80, 2, true},
      {"the hole at a word's last bit", 63, 0, 0, 0, 63, 0, false},
      {"the range ends at that word's last bit", 64, 0, 0, 0, 63, 0, true},
      {"the hole in the last, partial word", 129, 1, 100, 1, 129, 1, false},
      {"a range past the edge asks about the whole", 0, 0, 10, 1, 130, 2, false},
      {"a range before the edge too", 129, 3, -1, 0, 5, 0, false},
      {"an empty range too", 5, 3, 10, 0, 9, 0, false},
  };
  // A range that is empty or leaves the texture is answered for the whole texture. With the hole
  // at 0,0 the range 10..130 doesn't touch it, but column 130 is past the last one, 129, so the
  // answer is false.
  for (const Case& c : cases) {
    EXPECT_EQ(OpaqueButOne(c.hole_x, c.hole_y).AllOpaque(c.x0, c.y0, c.x1, c.y1), c.opaque)
        << c.name;
  }
}

TEST(OpaqueTexels, UploadsAndFillsChangeWhatIsKnown) {
  host::OpaqueTexels t;
  t.Reset(8, 8);
  EXPECT_FALSE(t.AllOpaque(0, 0, 0, 0)) << "nothing uploaded yet";
  t.Fill(kOpaque);
  EXPECT_TRUE(t.AllOpaque(0, 0, 7, 7));
  // A band of rows a stride apart replaces only its own texels.
  const uint32_t band[2 * 5] = {kOpaque, kClear, kOpaque, 0, 0, kOpaque, kOpaque, kOpaque, 0, 0};
  // Three texels a row are taken and the two zeros after them skipped. The clear one lands at 3,3,
  // so the ranges from row 4 down and from column 4 on stay opaque.
  t.Set(2, 3, 3, 2, band, 5);
  EXPECT_FALSE(t.AllOpaque(3, 3, 3, 3));
  EXPECT_TRUE(t.AllOpaque(2, 4, 7, 7));
  EXPECT_TRUE(t.AllOpaque(4, 0, 7, 7));
  const uint32_t mend = kOpaque;
  t.Set(3, 3, 1, 1, &mend, 1);
  EXPECT_TRUE(t.AllOpaque(0, 0, 7, 7));
  t.Fill(kSeeThrough);
  EXPECT_FALSE(t.AllOpaque(1, 1, 1, 1));
  t.Reset(0, 0);
  EXPECT_FALSE(t.AllOpaque(0, 0, 0, 0));
}

}  // namespace
