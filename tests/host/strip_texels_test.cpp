#include "host/strip_texels.h"

#include <gtest/gtest.h>

namespace {

using host::Vertex;

// Corners in strip order: top left, top right, bottom left, bottom right.
struct Strip {
  Vertex v[4];
};

Strip UprightStrip() {
  Strip s;
  const float xs[2] = {10, 50}, ys[2] = {20, 60};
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
  for (Vertex& p : thin.v) p.x = 10;
  for (Vertex& p : low.v) p.y = 20;
  EXPECT_FALSE(host::Upright(thin.v)) << "no width";
  EXPECT_FALSE(host::Upright(low.v)) << "no height";
}

}  // namespace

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
