/*
 * Pins down what host::TexelAlpha answers about the alpha of a box of texels: whether it is wholly
 * opaque, wholly clear or partly clear, and which smaller box holds the texels that are not clear.
 * A test sizes the map with Reset, feeds it through Set or Fill and then queries it. Boxes include
 * both corners, and a box that leaves the texture gets the cautious answer.
 */
#include "host/texel_alpha.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Alpha is the top byte. 0xFE is one step below opaque, so a kSeeThrough texel must fail AllOpaque
// and AllClear alike.
constexpr uint32_t kOpaque = 0xFF123456, kSeeThrough = 0xFE123456, kClear = 0x00000000;

// A 130x4 texture (three words a row) wholly opaque but for one texel.
host::TexelAlpha OpaqueButOne(int x, int y) {
  host::TexelAlpha t;
  t.Reset(130, 4);
  std::vector<uint32_t> texels(130 * 4, kOpaque);
  texels[static_cast<size_t>(y) * 130 + x] = kSeeThrough;
  t.Set(0, 0, 130, 4, texels.data(), 130);
  return t;
}

TEST(TexelAlpha, ARangeIsOpaqueOnlyWithoutASeeThroughTexel) {
  struct Case {
    const char* name;
    int hole_x, hole_y;
    int x0, y0, x1, y1;
    bool opaque;
  };
  // Columns 0 to 63 share a row's first word, 64 to 127 the second, and 128 and 129 the third. In
  // the last three cases the hole lies in a row outside the range, so false can only come from the
  // box itself.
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
  for (const Case& c : cases) {
    EXPECT_EQ(OpaqueButOne(c.hole_x, c.hole_y).AllOpaque({c.x0, c.y0, c.x1, c.y1}), c.opaque)
        << c.name;
  }
}

TEST(TexelAlpha, UploadsAndFillsChangeWhatIsKnown) {
  host::TexelAlpha t;
  t.Reset(8, 8);
  EXPECT_FALSE(t.AllOpaque({0, 0, 0, 0})) << "nothing uploaded yet";
  t.Fill(kOpaque);
  EXPECT_TRUE(t.AllOpaque({0, 0, 7, 7}));
  // A band of rows a stride apart replaces only its own texels.
  const uint32_t band[2 * 5] = {kOpaque, kClear, kOpaque, 0, 0, kOpaque, kOpaque, kOpaque, 0, 0};
  // The stride of 5 skips two zero texels after each row of three. Read without it, row 4 would
  // start with those zeros and the check from (2, 4) would fail.
  t.Set(2, 3, 3, 2, band, 5);
  EXPECT_FALSE(t.AllOpaque({3, 3, 3, 3}));
  EXPECT_TRUE(t.AllOpaque({2, 4, 7, 7}));
  EXPECT_TRUE(t.AllOpaque({4, 0, 7, 7}));
  const uint32_t mend = kOpaque;
  t.Set(3, 3, 1, 1, &mend, 1);
  EXPECT_TRUE(t.AllOpaque({0, 0, 7, 7}));
  t.Fill(kSeeThrough);
  EXPECT_FALSE(t.AllOpaque({1, 1, 1, 1}));
  // With no texels at all, even (0, 0) is outside the texture.
  t.Reset(0, 0);
  EXPECT_FALSE(t.AllOpaque({0, 0, 0, 0}));
}

// A 130x4 texture, clear but for two texels (one in the last, partial word).
TEST(TexelAlpha, TheBoxOfTexelsNotClearHoldsEveryOneInTheRange) {
  host::TexelAlpha t;
  t.Reset(130, 4);
  std::vector<uint32_t> texels(130 * 4, kClear);
  texels[1 * 130 + 70] = kSeeThrough;
  // Alpha 1 is the least that is not clear, and column 128 is the first bit of the third word.
  texels[3 * 130 + 128] = 0x01000000;
  t.Set(0, 0, 130, 4, texels.data(), 130);
  struct Case {
    const char* name;
    host::TexelBox range;
    bool found;
    host::TexelBox box;
  };
  const Case cases[] = {
      {"both", {0, 0, 129, 3}, true, {70, 1, 128, 3}},
      {"the first alone", {60, 0, 127, 3}, true, {70, 1, 70, 1}},
      {"the one of alpha 1 alone", {71, 2, 129, 3}, true, {128, 3, 128, 3}},
      {"a range between them", {71, 0, 127, 3}, false, {}},
      {"a range of rows without them", {0, 0, 129, 0}, false, {}},
      {"a range past the edge gives itself back", {0, 0, 130, 3}, true, {0, 0, 130, 3}},
  };
  for (const Case& c : cases) {
    host::TexelBox box;
    ASSERT_EQ(t.NotClearWithin(c.range, &box), c.found) << c.name;
    if (!c.found) continue;
    EXPECT_EQ(box.x0, c.box.x0) << c.name;
    EXPECT_EQ(box.y0, c.box.y0) << c.name;
    EXPECT_EQ(box.x1, c.box.x1) << c.name;
    EXPECT_EQ(box.y1, c.box.y1) << c.name;
  }
  EXPECT_TRUE(t.AllClear({71, 0, 127, 3}));
  EXPECT_FALSE(t.AllClear({70, 1, 70, 1}));
  // Row 0 is wholly clear, so only the column 130 makes this false. AnyClear answers true for the
  // same box.
  EXPECT_FALSE(t.AllClear({0, 0, 130, 0})) << "past the edge";
  EXPECT_FALSE(t.AllClear({5, 0, 4, 0})) << "an empty box";
  EXPECT_TRUE(t.AnyClear({70, 1, 71, 1}));
  EXPECT_FALSE(t.AnyClear({70, 1, 70, 1}));
  EXPECT_TRUE(t.AnyClear({0, 0, 130, 0})) << "past the edge";
  // A texel in the first column and row alone.
  const uint32_t seen = kSeeThrough;
  t.Set(0, 0, 1, 1, &seen, 1);
  host::TexelBox corner;
  // Columns 0 to 69 span two words, and the texel found is the very first bit of the first one.
  ASSERT_TRUE(t.NotClearWithin({0, 0, 69, 0}, &corner));
  EXPECT_EQ(corner.x0, 0);
  EXPECT_EQ(corner.x1, 0);
  EXPECT_EQ(corner.y1, 0);
  // Unknown texels are not clear; a fill makes every texel one or the other.
  t.Reset(8, 8);
  EXPECT_FALSE(t.AllClear({0, 0, 7, 7}));
  t.Fill(kClear);
  EXPECT_TRUE(t.AllClear({0, 0, 7, 7}));
  t.Fill(kSeeThrough);
  EXPECT_FALSE(t.AllClear({3, 3, 3, 3}));
  EXPECT_FALSE(t.AnyClear({0, 0, 7, 7}));
  const uint32_t clear = kClear;
  t.Set(3, 3, 1, 1, &clear, 1);
  EXPECT_TRUE(t.AllClear({3, 3, 3, 3}));
}

}  // namespace
