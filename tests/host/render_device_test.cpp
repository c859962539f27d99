#include "host/render_device.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// A window of another shape than 640x480 (a wide screen in full-screen
// mode) shows the picture as large as fits, centred between bars.
TEST(PictureInDrawable, ThePictureFillsTheLargestCentredPlaceOfItsShape) {
  struct Case {
    const char* name;
    int width, height;
    host::PicturePlace place;
  };
  const Case cases[] = {
      {"its own size", 640, 480, {0, 0, 640, 480, false}},
      {"twice as large", 1280, 960, {0, 0, 1280, 960, false}},
      {"a wide screen: bars left and right", 1920, 1080, {240, 0, 1440, 1080, true}},
      {"an odd wide screen", 1366, 768, {171, 0, 1024, 768, true}},
      {"a tall window: bars above and below", 1280, 1024, {0, 32, 1280, 960, true}},
      {"a pixel too low for its shape", 640, 479, {1, 0, 638, 479, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const host::PicturePlace p = host::PictureInDrawable(c.width, c.height);
    EXPECT_EQ(p.x, c.place.x);
    EXPECT_EQ(p.y, c.place.y);
    EXPECT_EQ(p.w, c.place.w);
    EXPECT_EQ(p.h, c.place.h);
    EXPECT_EQ(p.bars, c.place.bars);
  }
}

// Uploads and read-backs take only rectangles inside their texture: a
// negative side or corner, or one reaching past an edge, is refused, even
// where the sum would overflow.
TEST(RectInside, OnlyRectanglesWithinTheTextureAreInside) {
  struct Case {
    const char* name;
    int x, y, w, h;
    bool inside;
  };
  const Case cases[] = {
      {"the whole texture", 0, 0, 64, 32, true},
      {"a part", 10, 5, 20, 7, true},
      {"touching the far corner", 63, 31, 1, 1, true},
      {"empty, on the far edge", 64, 32, 0, 0, true},
      {"a column too wide", 1, 0, 64, 32, false},
      {"a row too high", 0, 1, 64, 32, false},
      {"a negative width", 10, 5, -1, 7, false},
      {"a negative height", 10, 5, 20, -1, false},
      {"left of the texture", -1, 0, 4, 4, false},
      {"above the texture", 0, -1, 4, 4, false},
      {"a width that overflows", 10, 0, INT_MAX, 4, false},
      {"a height that overflows", 0, 10, 4, INT_MAX, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host::RectInside(c.x, c.y, c.w, c.h, 64, 32), c.inside) << c.name;
  }
}

}  // namespace
