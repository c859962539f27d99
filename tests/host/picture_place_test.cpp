#include "host/render_device.h"

#include <gtest/gtest.h>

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
      {"its own size", 640, 480, {0, 0, 640, 480}},
      {"twice as large", 1280, 960, {0, 0, 1280, 960}},
      {"a wide screen: bars left and right", 1920, 1080, {240, 0, 1440, 1080}},
      {"an odd wide screen", 1366, 768, {171, 0, 1024, 768}},
      {"a tall window: bars above and below", 1280, 1024, {0, 32, 1280, 960}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const host::PicturePlace p = host::PictureInDrawable(c.width, c.height);
    EXPECT_EQ(p.x, c.place.x);
    EXPECT_EQ(p.y, c.place.y);
    EXPECT_EQ(p.w, c.place.w);
    EXPECT_EQ(p.h, c.place.h);
  }
}

}  // namespace
