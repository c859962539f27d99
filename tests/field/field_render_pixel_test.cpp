// The field's chips on the software renderer: leaving out what later solid
// blocks paint over changes no pixel, at every zoom the view passes through.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "datagen/field_pictures.h"
#include "datagen/map_writer.h"
#include "field/field_map.h"
#include "field/field_render.h"
#include "field/field_scene.h"
#include "field/map_object.h"
#include "platform/draw.h"
#include "platform/framework.h"
#include "platform/texture_cache.h"
#include "support/gl_test_device.h"
#include "support/scratch_folder.h"

namespace {

// Hills of solid blocks with see-through chips, chips with no picture,
// overhangs, holes, shaded and outline-less sheets, and chips up to the top
// level, from a fixed stream.
datagen::MapBuilder MixedMap() {
  datagen::MapBuilder map(30, 28, 3);
  uint32_t r = 12345;
  auto next = [&] {
    r = r * 1103515245u + 12345u;
    return static_cast<int>((r >> 16) & 0x7FFF);
  };
  for (int x = 1; x < 30; ++x) {
    for (int y = 1; y < 28; ++y) {
      const int height = 1 + (x / 5 + y / 7) % 5 + (next() % 7 == 0 ? 6 : 0);
      for (int z = 0; z < height; ++z) {
        const int sheet = next() % 3 == 0 ? 1 + next() % 6 : 1 + next() % 32;
        map.At(x, y, z) = sheet * 20 + next() % 20;
      }
      if (next() % 9 == 0) map.At(x, y, height + 1 + next() % 3) = (1 + next() % 31) * 20;
      if (next() % 13 == 0) map.At(x, y, 29 + next() % 2) = (1 + next() % 31) * 20;
      if (next() % 11 == 0) map.At(x, y, height) = 0;
    }
  }
  return map;
}

class FieldRenderPixelTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    gl = std::make_unique<testing_support::GLTestDevice>();
    if (!gl->Ok()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << gl->Error();
    SetTextureLoaderMode(TextureLoaderMode::Synchronous);
    ASSERT_TRUE(datagen::WriteFieldPictures());
    LoadChipSheets(FieldMap);
    ClearMapGrid(FieldMap);
    ASSERT_TRUE(LoadMapData(FieldMap, datagen::EncodeMap(MixedMap(), datagen::MapLayout::RunLength)));
    for (int n = 1; n <= 6; ++n) {
      const int x = 8 + n * 3, y = 6 + n * 2;
      CreateMapObject(n, x, y, GetGroundHeight(x, y, 30, FieldMap) + 1, n % 4, 16, 0, n % 4,
                      true, 1, 0);
    }
  }
  void TearDown() override {
    FieldLeavesOutCoveredParts = true;
    FieldZoom = 64.0;
    DeleteMapObjects(0);
    ClearMapGrid(FieldMap);
    for (TextureHandle& h : FieldMap.chipSheets) h.Release();
    gl.reset();
    SetTextureLoaderMode(TextureLoaderMode::Threads);
    ScratchFolderTest::TearDown();
  }

  std::vector<uint32_t> Picture(bool leave_out, int scroll_x, int scroll_y) {
    FieldLeavesOutCoveredParts = leave_out;
    gl->Device()->Clear(0x00000000);
    RenderFieldMap(scroll_x, scroll_y);
    std::vector<uint32_t> pixels(640 * 480);
    EXPECT_TRUE(gl->Device()->ReadPixels(host::kNoTexture, 0, 0, 640, 480, pixels.data()));
    return pixels;
  }

  std::unique_ptr<testing_support::GLTestDevice> gl;
};

TEST_F(FieldRenderPixelTest, LeavingOutCoveredPartsChangesNoPixel) {
  // Odd zooms put half the boxes on half pixels; the view meets every zoom
  // from 32 to 64.
  for (int zoom = 32; zoom <= 64; ++zoom) {
    FieldZoom = zoom;
    const int scroll_x = -320 + zoom % 7, scroll_y = zoom * 8 - 200 + zoom % 3;
    const auto whole = Picture(false, scroll_x, scroll_y);
    const auto left_out = Picture(true, scroll_x, scroll_y);
    int differing = 0;
    for (size_t i = 0; i < whole.size(); ++i) differing += whole[i] != left_out[i];
    EXPECT_EQ(differing, 0) << "zoom " << zoom;
  }
}

}  // namespace
