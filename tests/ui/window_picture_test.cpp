// Windows on the OpenGL device (Mesa's software renderer under SDL's
// offscreen driver): three windows opening, open and closing, and an open
// window with list rows and texts cut at its client edges. Writes
// windows.bmp into the test folder, to be looked at. Skips when no offscreen
// OpenGL context can be made.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "datagen/system_sheet.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/framework.h"
#include "platform/texture_cache.h"
#include "support/fake_links.h"
#include "support/gl_test_device.h"
#include "support/golden_picture.h"
#include "ui/list_rows.h"
#include "ui/plane_window.h"
#include "ui/window_sources.h"

namespace {

class WindowPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFontSlots();
    gl = std::make_unique<testing_support::GLTestDevice>();
    if (!gl->Ok()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << gl->Error();
    SetTextureLoaderMode(TextureLoaderMode::Synchronous);
    ASSERT_TRUE(CreateFontSlot(0, 15, 1000, false, "ＭＳ Ｐゴシック"));
    ASSERT_TRUE(CreateFontSlot(2, 12, 1000, false, "ＭＳ Ｐゴシック"));
    std::filesystem::create_directories("data/uitest");
    ASSERT_TRUE(datagen::WriteBmpFile("data\\uitest\\picture_sheet",
                                      datagen::EncodeBmp24(datagen::SystemSheetPicture())));
    LoadTextureAsync(FakeWindowSources().SystemSheet(), "data\\uitest\\picture_sheet",
                     datagen::kColourKey);
    InstallWindowSources(&FakeWindowSources());
  }
  void TearDown() override {
    FakeWindowSources().SystemSheet().Release();
    Framework.JoinLoaderThreads();
    gl.reset();
    ResetFontSlots();
    SetTextureLoaderMode(TextureLoaderMode::Threads);
  }

  datagen::Picture Screen() {
    datagen::Picture p(640, 480);
    EXPECT_TRUE(gl->Device()->ReadPixels(host::kNoTexture, 0, 0, 640, 480, p.argb.data()));
    return p;
  }

  std::unique_ptr<testing_support::GLTestDevice> gl;
};

bool Dark(uint32_t c) { return ((c >> 16) & 0xFF) < 0x80 && ((c >> 8) & 0xFF) < 0x80; }

// A window driven to a state the way its owner drives it: opened, updated,
// closed once open.
void DriveTo(CPlaneWindow& w, int32_t state) {
  for (int i = 0; i < std::min(state, 12); ++i) w.Update();
  if (state >= 13) {
    w.Close();
    for (int i = 13; i < state; ++i) w.Update();
  }
}

void DrawSmallWindow(CPlaneWindow& w) {
  w.Draw(0xFFFFFFFF);
  FillWindowRect(&w, -8, 40, 999, 16, 0x6080A0FF);
  DrawWindowText(&w, "ウィンドウの文字", 0, 0, 0, 0, 0);
  DrawWindowText(&w, "右端で切れる長い文章ですよ", 0, 20, 22, 0xFFB00000, 0);
  DrawWindowSpriteClipped(&w, FakeWindowSources().SystemSheet(), 0, 112, 144, 16, 16, 140, 44,
                          0xFFFFFFFF);
  DrawWindowTextLines(&w, "一行目\n二行目", 0, 64);
}

TEST_F(WindowPicture, OpeningOpenAndClosingWindows) {
  SetBlendMode(BlendNormal);
  FillGradientRect(0, 0, 640, 480, 0xFF304060, 0xFF304060, 0xFF102030, 0xFF102030);

  const int32_t states[3] = {6, 12, 16};
  const char* labels[3] = {"開く途中 (6)", "開いた (12)", "閉じる途中 (16)"};
  CPlaneWindow small[3];
  for (int i = 0; i < 3; ++i) {
    small[i].Open(20 + 205 * i, 30, 190, 150);
    DriveTo(small[i], states[i]);
    SetSpriteBatch(0);
    DrawFontText(20 + 205 * i, 8, 190, 20, 0, labels[i], 0xFFFFFFFF, TextLeft);
    DrawSmallWindow(small[i]);
  }

  CPlaneWindow list;
  list.Open(20, 200, 600, 270);
  list.FinishOpening();
  list.Draw(0xFFFFFFFF);
  FakeWindowSources().Playtime = 0;
  CSaveDataItem slots[2];
  slots[0].Value = 0;
  slots[0].Month = 5;
  slots[0].Difficulty = 1;
  slots[0].PlaySeconds = 3725;
  slots[0].ProgressFlags = 1;
  slots[1].Value = 1;
  for (int i = 0; i < 2; ++i) slots[i].DrawInList(&list, 20, 48 * i, 0, 0xFFFFFFFF);
  CVillageItem village;
  village.Name = "村の広場へ戻る";
  village.Icon = 27;
  village.DrawInList(&list, 20, 110, 1, 0xFFFFFFFF);
  CKeyConfigItem key;
  key.Name = "決定";
  key.Value = 4;
  key.DrawInList(&list, 20, 150, 0, 0xFFFFFFFF);
  DrawWindowText(&list, "上にはみ出した行は下半分だけ", 0, 20, -16, 0xFF0000B0, 0);
  DrawWindowText(&list, "この行はクライアント領域の右端でちょうど切れてしまう、とても長い長い日本語の文章です", 0,
                 20, 200, 0, 0);
  SetSpriteBatch(-1);

  const datagen::Picture shot = Screen();
  ASSERT_TRUE(datagen::WriteBmpFile("windows.bmp", datagen::EncodeBmp24(shot)));
  std::printf("picture: %s\n", std::filesystem::absolute("windows.bmp").c_str());

  // The open small window shows text; the opening and closing ones show none
  // (their frames are light and the strip is blue, so dark pixels are ink).
  auto ink = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += Dark(shot.At(x, y));
    return n;
  };
  // Inside each frame, away from its border (the border itself is dark).
  const int window_x[3] = {20, 225, 430};
  int sizes_w[3], sizes_h[3];
  for (int i = 0; i < 3; ++i) GetAnimatedWindowSize(&small[i], &sizes_w[i], &sizes_h[i]);
  EXPECT_EQ(ink(window_x[0] + 8, 38, window_x[0] + sizes_w[0] - 8, 30 + sizes_h[0] - 8), 0);
  EXPECT_GT(ink(window_x[1] + 8, 38, window_x[1] + 182, 172), 200);
  EXPECT_EQ(ink(window_x[2] + 8, 38, window_x[2] + sizes_w[2] - 8, 30 + sizes_h[2] - 8), 0);

  // The long line of the big window stops at the client area's right edge
  // (screen x 20 + 600 - 8): nothing dark between there and the border.
  EXPECT_GT(ink(560, 416, 612, 436), 20);
  EXPECT_EQ(ink(612, 416, 617, 436), 0);
  // The line above the client area keeps only what lies below client y -8.
  EXPECT_EQ(ink(60, 204, 400, 208), 0);
  EXPECT_GT(ink(60, 208, 400, 216), 10);
}

// An open window with text and list rows, pinned pixel for pixel: the frame,
// the client origin, the rows' layout and the cuts at the client edges.
TEST_F(WindowPicture, GoldenOpenWindowWithTextAndListRows) {
  SetBlendMode(BlendNormal);
  FillGradientRect(0, 0, 400, 240, 0xFF304060, 0xFF304060, 0xFF304060, 0xFF304060);
  CPlaneWindow w;
  w.Open(8, 8, 384, 224);
  w.FinishOpening();
  w.Draw(0xFFFFFFFF);
  FakeWindowSources().Playtime = 0;
  CSaveDataItem slot;
  slot.Value = 3;
  slot.Month = 7;
  slot.Difficulty = 1;
  slot.PlaySeconds = 45296;
  slot.ProgressFlags = 3;
  slot.DrawInList(&w, 0, 0, 0, 0xFFFFFFFF);
  CVillageItem village;
  village.Name = "村の広場へ戻る";
  village.Icon = 27;
  village.DrawInList(&w, 0, 56, 1, 0xFFFFFFFF);
  CKeyConfigItem key;
  key.Name = "決定";
  key.Value = 4;
  key.DrawInList(&w, 0, 88, 0, 0xFFFFFFFF);
  FillWindowRect(&w, -8, 120, 999, 16, 0x6080A0FF);
  DrawWindowText(&w, "上にはみ出した行", 0, 200, -10, 0xFF0000B0, 0);
  DrawWindowText(&w, "クライアント領域の右端で切れる長い文章です", 0, 120, 120, 0xFFB00000, 0);
  DrawWindowTextLines(&w, "一行目\n二行目", 0, 150);
  SetSpriteBatch(-1);
  EXPECT_TRUE(testing_support::MatchesGolden("window_text_and_rows",
                                             testing_support::Crop(Screen(), 0, 0, 400, 240)));
}

}  // namespace
