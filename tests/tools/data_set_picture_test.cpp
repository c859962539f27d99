// The generated first map on the OpenGL device (Mesa's software renderer
// under SDL's offscreen driver), drawn by the field's own renderer with the
// generated chip sheets and a party sprite on the start tile. Skips when no
// offscreen OpenGL context can be made. Writes first_map.bmp into the test
// folder to be looked at.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>

#include "datagen/map_set.h"
#include "datagen/picture_drawing.h"
#include "datagen/picture_set.h"
#include "datagen/wav_writer.h"
#include "field/field_map.h"
#include "field/field_render.h"
#include "field/map_object.h"
#include "platform/draw.h"
#include "platform/framework.h"
#include "platform/texture_cache.h"
#include "support/gl_test_device.h"
#include "support/scratch_folder.h"

namespace {

class DataSetPicture : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    gl = std::make_unique<testing_support::GLTestDevice>();
    if (!gl->Ok()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << gl->Error();
    SetTextureLoaderMode(TextureLoaderMode::Synchronous);
    DeleteMapObjects(0);
    ClearMapGrid(FieldMap);
  }
  void TearDown() override {
    if (gl && gl->Ok()) {
      DeleteMapObjects(0);
      for (auto& sheet : FieldMap.chipSheets) sheet.Release();
      ClearMapGrid(FieldMap);
      Framework.JoinLoaderThreads();
    }
    gl.reset();
    SetTextureLoaderMode(TextureLoaderMode::Threads);
    ScratchFolderTest::TearDown();
  }
  std::unique_ptr<testing_support::GLTestDevice> gl;
};

TEST_F(DataSetPicture, TheFirstMapOnTheField) {
  ASSERT_TRUE(datagen::WritePictureSet("."));
  ASSERT_TRUE(datagen::WriteMapSet("."));
  LoadChipSheets(FieldMap);
  ASSERT_TRUE(LoadMapDataFile(FieldMap, datagen::kFirstMapNumber));
  CreateMapObject(0, 4, 5, 3, 3, 16, 0, 0, true, 1, 0);  // character 0 facing the viewer
  FieldZoom = 32.0;  // the zoomed-out view holds the whole 16 x 16 map

  Framework.BeginFrame();
  SetBlendMode(BlendNormal);
  RenderFieldMap(-320, 0);
  SetSpriteBatch(-1);
  datagen::Picture shot(640, 480);
  ASSERT_TRUE(gl->Device()->ReadPixels(host::kNoTexture, 0, 0, 640, 480, shot.argb.data()));
  ASSERT_TRUE(datagen::WriteFileBytes("first_map.bmp", datagen::EncodeBmp24(shot)));
  std::printf("picture: %s\n", std::filesystem::absolute("first_map.bmp").c_str());

  // The three chip sheets of the map each show their own block colour, and
  // the sprite's body colour shows: the sheets were cut and keyed as drawn.
  const std::set<uint32_t> seen(shot.argb.begin(), shot.argb.end());
  EXPECT_TRUE(seen.count(datagen::HueColour(1 * 37))) << "ground";
  EXPECT_TRUE(seen.count(datagen::HueColour(4 * 37))) << "ledge";
  EXPECT_TRUE(seen.count(datagen::HueColour(5 * 37))) << "wall";
  EXPECT_TRUE(seen.count(datagen::HueColour(0))) << "character 0";
  EXPECT_FALSE(seen.count(datagen::kColourKey)) << "keyed pixels drawn";
}

}  // namespace
