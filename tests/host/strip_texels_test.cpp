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
