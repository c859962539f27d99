#pragma once
// A recorder device with the system sheet and the game's fonts for slots 0,
// 2 and 6, for tests that look at what windows and rows draw.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "datagen/system_sheet.h"
#include "host/input_device.h"
#include "host/render_device.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/framework.h"
#include "platform/texture_cache.h"
#include "support/fake_links.h"
#include "support/scratch_folder.h"
#include "ui/window_sources.h"

// Each test runs in a folder of its own (its portraits carry the game's fixed
// names) and starts from fresh fake sources.
class WindowDrawFixture : public ScratchFolderTest {
 protected:
  using Call = host::RecordingDevice::Call;

  void SetUp() override {
    ScratchFolderTest::SetUp();
    FakeWindowSources().ResetValues();
    Framework.Release(true);
    auto device = std::make_unique<host::RecordingDevice>();
    rec = device.get();
    ASSERT_TRUE(Framework.InitWithDevice(std::move(device), std::make_unique<host::ScriptedInput>()));
    SetTextureLoaderMode(TextureLoaderMode::Synchronous);
    ResetFontSlots();
    ASSERT_TRUE(CreateFontSlot(0, 15, 1000, false, "ＭＳ Ｐゴシック"));
    ASSERT_TRUE(CreateFontSlot(2, 12, 1000, false, "ＭＳ Ｐゴシック"));
    ASSERT_TRUE(CreateFontSlot(6, 22, 1000, false, "ＭＳ Ｐゴシック"));
    ASSERT_NE(GetFontSlot(0).Font, nullptr) << "the Japanese fonts are not installed";

    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    std::filesystem::create_directories("data/uitest");
    sheet_path = "data\\uitest\\" + name;
    ASSERT_TRUE(datagen::WriteBmpFile(sheet_path, datagen::EncodeBmp24(datagen::SystemSheetPicture())));
    LoadTextureAsync(FakeWindowSources().SystemSheet(), sheet_path.c_str(), datagen::kColourKey);
    ASSERT_NE(FakeWindowSources().SystemSheet().GetTexture(), host::kNoTexture);
    InstallWindowSources(&FakeWindowSources());
    rec->ClearCalls();
  }

  void TearDown() override {
    FakeWindowSources().SystemSheet().Release();
    ResetFontSlots();
    Framework.Release(true);
    SetTextureLoaderMode(TextureLoaderMode::Threads);
    std::error_code ignored;
    std::filesystem::remove(host_path(), ignored);
    FakeWindowSources().ResetValues();
    ScratchFolderTest::TearDown();
  }

  std::filesystem::path host_path() const {
    std::string p = sheet_path;
    for (char& c : p) {
      if (c == '\\') c = '/';
    }
    return p;
  }

  // The draws since the last call, which are then forgotten.
  std::vector<Call> TakeDraws() {
    std::vector<Call> draws = rec->Draws();
    rec->ClearCalls();
    return draws;
  }

  host::TextureId SheetTexture() { return FakeWindowSources().SystemSheet().GetTexture(); }

  // Untextured strips are fills, strips on the sheet are sprites and frame
  // pieces, and the rest are glyphs.
  bool IsGlyph(const Call& c) { return c.state.texture != host::kNoTexture && c.state.texture != SheetTexture(); }

  host::RecordingDevice* rec = nullptr;
  std::string sheet_path;
};

// The pixels a strip covers: x0 .. x1-1 by y0 .. y1-1 (vertices sit half a
// pixel up and left of the pixels they start at).
struct PixelBox {
  int x0, y0, x1, y1;
};

inline PixelBox Pixels(const host::RecordingDevice::Call& c) {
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
