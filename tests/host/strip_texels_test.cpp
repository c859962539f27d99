#include "host/strip_texels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using host::Vertex;

// Corners in strip order: top left, top right, bottom left, bottom right.
struct Strip {
  Vertex v[4];
};

// Its sides lie between pixel centres.
Strip UprightStrip() {
  Strip s;
  const float xs[2] = {10.5f, 50.5f}, ys[2] = {20.5f, 60.5f};
  for (int i = 0; i < 4; ++i) {
    s.v[i].x = xs[i % 2];
    s.v[i].y = ys[i / 2];
    s.v[i].u = static_cast<float>(i % 2);
    s.v[i].v = static_cast<float>(i / 2);
  }
  return s;
}

// Only an upright strip may be narrowed, copied or judged by the texels its
// pixels sample; a strip skewed in any one coordinate is not one.
TEST(StripTexels, AStripIsUprightOnlyWhenEveryCornerKeepsToItsRowAndColumn) {
  EXPECT_TRUE(host::Upright(UprightStrip().v));

  Strip mirrored = UprightStrip();
  for (Vertex& p : mirrored.v) p.u = 1 - p.u;
  EXPECT_TRUE(host::Upright(mirrored.v)) << "mirrored";

  for (int corner = 0; corner < 4; ++corner) {
    for (float Vertex::*field : {&Vertex::x, &Vertex::y, &Vertex::u, &Vertex::v}) {
      Strip skewed = UprightStrip();
      skewed.v[corner].*field += 0.25f;
      const char* name = field == &Vertex::x   ? "x"
                         : field == &Vertex::y ? "y"
                         : field == &Vertex::u ? "u"
                                               : "v";
      EXPECT_FALSE(host::Upright(skewed.v)) << "corner " << corner << " moved in " << name;
    }
  }

  // Texture coordinates turned a quarter: u runs down the strip.
  Strip turned = UprightStrip();
  for (int i = 0; i < 4; ++i) {
    turned.v[i].u = static_cast<float>(i / 2);
    turned.v[i].v = static_cast<float>(i % 2);
  }
  EXPECT_FALSE(host::Upright(turned.v)) << "coordinates turned";

  Strip thin = UprightStrip(), low = UprightStrip();
  for (Vertex& p : thin.v) p.x = 10.5f;
  for (Vertex& p : low.v) p.y = 20.5f;
  EXPECT_FALSE(host::Upright(thin.v)) << "no width";
  EXPECT_FALSE(host::Upright(low.v)) << "no height";
}

// One axis of a render target drawn as a copy: each covered pixel (centres
// on integers) must take its own texel, the next pixel the next texel,
// inside the source and clear of any texel edge the renderer could round
// across; a centre on the side's left or top end (or, down the screen, its
// bottom end) inside the target could be covered either way.
TEST(StripTexels, ACopyIsTakenOnlyWhereEachPixelSurelyTakesItsOwnTexel) {
  // The ends of a side over pixels 0..63 whose pixel p takes coordinate
  // at0 + s * p.
  const auto from = [](double at0, double s) { return at0 - 0.5 * s; };
  const auto to = [](double at0, double s) { return at0 + 63.5 * s; };
  const double shrunk = 0.995, grown = 62.70001 / 63;
  struct Case {
    const char* name;
    double a, b, ta, tb;
    int size;
    bool across;
    bool copy;
    host::TexelRun run;
  };
  const Case cases[] = {
      {"one to one", -0.5, 63.5, 0, 64, 64, true, true, {0, 63, 0}},
      {"past the top left", -6.5, 57.5, 0, 64, 64, true, true, {0, 57, 6}},
      {"off the target", 699.5, 763.5, 0, 64, 64, true, true, {700, 639, 0}},
      {"right end on a pixel centre", -0.5, 64, 0, 64.5, 64, true, true, {0, 63, 0}},
      {"bottom end on a pixel centre", -0.5, 64, 0, 64.5, 64, false, false, {}},
      {"left end on a pixel centre", 0, 64, 0.5, 64.5, 65, true, false, {}},
      {"two texels a pixel", -0.5, 63.5, 0, 128, 128, true, false, {}},
      {"a texel past the texture's end", -0.5, 63.5, 1, 65, 64, true, false, {}},
      {"first pixel a hair below a texel edge", -0.5, 63.5, from(0.99999, shrunk),
       to(0.99999, shrunk), 128, true, false, {}},
      {"last pixel a hair above a texel edge", -0.5, 63.5, from(0.3, grown), to(0.3, grown), 128,
       true, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::TexelRun run;
    ASSERT_EQ(host::OneTexelAPixel(c.a, c.b, c.ta, c.tb, c.size, 640, c.across, &run), c.copy);
    if (!c.copy) continue;
    EXPECT_EQ(run.first, c.run.first);
    EXPECT_EQ(run.last, c.run.last);
    if (run.first <= run.last) {
      EXPECT_EQ(run.texel, c.run.texel);
    }
  }
}

// A pixel centre on the strip's own end that samples a texel edge may take
// either texel; the pixels inside still bound the texels sampled, so a
// picture's one seen texel at the far end keeps its pixel.
TEST(StripTexels, AnEndPixelOnATexelEdgeLeavesTheOtherEndsTexelSeen) {
  constexpr uint32_t kClear = 0x00000000, kOpaque = 0xFF336699;
  struct Case {
    const char* name;
    bool across;  // the texture lies along x, else along y
    double a, b;  // the strip's side on that axis
    uint32_t texels[4];
    double narrowed_a, narrowed_b;
  };
  // Pixel centres a..b sample 0 .. 4 over a side 4.5 pixels long, so only
  // the end on a pixel centre falls on a texel edge.
  const Case cases[] = {
      {"first pixel on an edge, across", true, 10, 14.5, {kClear, kClear, kClear, kOpaque}, 13.5,
       14.5},
      {"last pixel on an edge, down", false, 20.5, 25, {kOpaque, kClear, kClear, kClear}, 20.5,
       21.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int w = c.across ? 4 : 1, h = c.across ? 1 : 4;
    host::TexelAlpha alpha;
    alpha.Reset(w, h);
    const std::vector<uint32_t> texels(std::begin(c.texels), std::end(c.texels));
    alpha.Set(0, 0, w, h, texels.data(), w);
    Strip s = UprightStrip();
    for (int i = 0; i < 4; ++i) {
      const bool far = (c.across ? i % 2 : i / 2) == 1;
      float& along = c.across ? s.v[i].x : s.v[i].y;
      along = static_cast<float>(far ? c.b : c.a);
    }
    ASSERT_TRUE(host::NarrowToSeenTexels(alpha, w, h, host::AddressMode::Clamp, 640, 480, s.v));
    EXPECT_EQ(c.across ? s.v[0].x : s.v[0].y, c.narrowed_a);
    EXPECT_EQ(c.across ? s.v[3].x : s.v[3].y, c.narrowed_b);
  }
}

}  // namespace
