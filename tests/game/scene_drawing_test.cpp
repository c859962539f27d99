// What the title and the ending put on the screen, through a recording device.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "game/ending_scene.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/global_settings.h"
#include "game/scene_service.h"
#include "game/title_scene.h"
#include "host/input_device.h"
#include "host/render_device.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/framework.h"
#include "platform/texture_cache.h"
#include "support/menu_recorder.h"
#include "support/scratch_folder.h"
#include "support/shell_log.h"
#include "ui/menu_service.h"

namespace {

using Call = host::RecordingDevice::Call;

// The pixels a strip covers, x0 .. x1-1 by y0 .. y1-1 (vertices sit half a
// pixel up and left of their pixels).
struct PixelBox {
  int x0, y0, x1, y1;
};

PixelBox Pixels(const Call& c) {
  float min_x = c.v[0].x, max_x = c.v[0].x, min_y = c.v[0].y, max_y = c.v[0].y;
  for (const auto& v : c.v) {
    min_x = std::min(min_x, v.x);
    max_x = std::max(max_x, v.x);
    min_y = std::min(min_y, v.y);
    max_y = std::max(max_y, v.y);
  }
  return {static_cast<int>(std::lround(min_x + 0.5f)), static_cast<int>(std::lround(min_y + 0.5f)),
          static_cast<int>(std::lround(max_x)), static_cast<int>(std::lround(max_y))};
}

class SceneDrawing : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    Framework.Release(true);
    auto device = std::make_unique<host::RecordingDevice>();
    rec = device.get();
    ASSERT_TRUE(Framework.InitWithDevice(std::move(device), std::make_unique<host::ScriptedInput>()));
    SetTextureLoaderMode(TextureLoaderMode::Synchronous);
    ResetFontSlots();
    ASSERT_TRUE(CreateFontSlot(4, 24, 1000, false, "ＭＳ Ｐゴシック"));
    ResetSceneTrace();
    ResetGameFrame();
    ResetMenusForTest();
    InitGlobalSettings();  // an unlocked sound test adds a title choice
    GameState = {};
  }
  void TearDown() override {
    ResetFontSlots();
    Framework.Release(true);
    SetTextureLoaderMode(TextureLoaderMode::Threads);
    ResetMenusForTest();
    ScratchFolderTest::TearDown();
  }

  std::vector<Call> Fills() {
    std::vector<Call> fills;
    for (const Call& c : rec->Draws()) {
      if (c.state.texture == host::kNoTexture) fills.push_back(c);
    }
    rec->ClearCalls();
    return fills;
  }

  host::RecordingDevice* rec = nullptr;
};

TEST_F(SceneDrawing, TitleFadesFromWhiteAndMarksTheChoice) {
  InitTitle();
  TitleScene.TitleFrame = 5;
  DrawTitle();
  EXPECT_TRUE(Fills().empty());  // black

  TitleScene.TitleFrame = 16;
  DrawTitle();
  std::vector<Call> fills = Fills();
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].v[0].color, 0x7FFFFFFFu);

  TitleScene.TitleFrame = 60;
  TitleScene.TitleCursor = 1;
  TitleListActive = false;
  DrawTitle();
  fills = Fills();
  ASSERT_EQ(fills.size(), 2u);  // the bar, then the white overlay
  const PixelBox bar = Pixels(fills[0]);
  EXPECT_EQ(bar.x0, 465);
  EXPECT_EQ(bar.y0, 376 + 40 - 60);
  EXPECT_EQ(bar.x1, 615);
  EXPECT_EQ(fills[0].v[0].color, 0x8080FFB0u);
  EXPECT_EQ(fills[1].v[0].color, static_cast<uint32_t>((104 - 60) * 255 / 64) << 24 | 0xFFFFFFu);
}

TEST_F(SceneDrawing, StaffRollWindowsThePictureAndFadesEachSection) {
  BeginEnding(kStaffRollStage);
  EndingFrameCounter = 384 + 24;  // section 1, frame 24
  DrawEnding();
  std::vector<Call> fills = Fills();
  ASSERT_EQ(fills.size(), 3u);  // black above and below the window, the fade
  const PixelBox above = Pixels(fills[0]);
  const PixelBox below = Pixels(fills[1]);
  EXPECT_EQ(above.x0, 384);
  EXPECT_EQ(above.x1, 640);
  EXPECT_EQ(above.y1, 160);
  EXPECT_EQ(below.y0, 480);  // the window reaches the bottom: nothing below
  EXPECT_EQ(fills[2].v[0].color, static_cast<uint32_t>((48 - 24) * 255 / 48) << 24);

  EndingFrameCounter = 384 * 8 + 330;  // section 8, frame 330: black
  DrawEnding();
  fills = Fills();
  ASSERT_FALSE(fills.empty());
  EXPECT_EQ(fills.back().v[0].color, 0xFF000000u);
  // Section 8 takes layout row 0 again: the window at (0, 0), so the black
  // below it starts at 320 (row 2, also at x 0, would put it at 480).
  EXPECT_EQ(Pixels(fills[0]).x0, 0);
  EXPECT_EQ(Pixels(fills[1]).y0, 320);
}

}  // namespace
