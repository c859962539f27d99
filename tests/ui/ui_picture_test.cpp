// The windows of this folder on the OpenGL device (Mesa's software renderer
// under SDL's offscreen driver). Skips when no offscreen OpenGL context can be
// made. Writes ui_windows.bmp into the test folder to be looked at: a list of
// item rows with the pointer on its selected row, a chooser, an item help
// window, the action name board, a member panel and a fighter's status box.
// (Character 13's portrait is written here; other tests only read it.)

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "database/item_data.h"
#include "database/record_sources.h"
#include "datagen/bmp_writer.h"
#include "datagen/system_sheet.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/framework.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/texture_cache.h"
#include "support/fake_links.h"
#include "support/gl_test_device.h"
#include "support/help_files.h"
#include "support/scratch_folder.h"
#include "ui/action_name_window.h"
#include "ui/chara_data_windows.h"
#include "ui/item_help_text.h"
#include "ui/item_help_window.h"
#include "ui/list_window.h"
#include "ui/pointer_cursor.h"
#include "ui/select_window.h"
#include "ui/window_sources.h"

namespace {

class UiPicture : public ::testing::Test {
 protected:
  ScratchFolder folder_;
  void SetUp() override {
    ResetFontSlots();
    ResetInput();
    gl = std::make_unique<testing_support::GLTestDevice>();
    if (!gl->Ok()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << gl->Error();
    SetTextureLoaderMode(TextureLoaderMode::Synchronous);
    ASSERT_TRUE(CreateFontSlot(0, 15, 1000, false, "ＭＳ Ｐゴシック"));
    ASSERT_TRUE(CreateFontSlot(1, 12, 0, false, "ＭＳ ゴシック"));
    ASSERT_TRUE(CreateFontSlot(2, 12, 1000, false, "ＭＳ Ｐゴシック"));
    ASSERT_TRUE(CreateFontSlot(6, 22, 1000, false, "ＭＳ Ｐゴシック"));
    std::filesystem::create_directories("data/uipicture");
    std::filesystem::create_directories("data/mapobject");
    ASSERT_TRUE(datagen::WriteBmpFile("data\\uipicture\\system",
                                      datagen::EncodeBmp24(datagen::SystemSheetPicture())));
    ASSERT_TRUE(datagen::WriteBmpFile("data\\uipicture\\icons",
                                      datagen::EncodeBmp24(datagen::PlaceholderPicture(
                                          256, 256, 0xFFE0B040, 0xFF80A0E0))));
    // A figure on the colour key, as a sprite sheet's first cell is.
    datagen::Picture figure(64, 64, datagen::kColourKey);
    for (int y = 8; y < 60; ++y) {
      for (int x = 20; x < 44; ++x) figure.At(x, y) = y < 24 ? 0xFFF0C8A0 : 0xFF4060C0;
    }
    ASSERT_TRUE(datagen::WriteBmpFile("data\\mapobject\\mapobject013", datagen::EncodeBmp24(figure)));
    LoadTextureAsync(FakeWindowSources().SystemSheet(), "data\\uipicture\\system",
                     datagen::kColourKey);
    LoadTextureAsync(FakeRecordSources().ItemIconSheet(0), "data\\uipicture\\icons",
                     datagen::kColourKey);
  }
  void TearDown() override {
    FakeWindowSources().SystemSheet().Release();
    FakeRecordSources().ItemIconSheet(0).Release();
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

class Fighter final : public PanelFighter {
 public:
  double ScreenX() const override { return 560; }
  double ScreenY() const override { return 230; }
  int32_t BattleHP() const override { return 120; }
  const CCharacterData* Data() const override { return nullptr; }
  const char* GetName() const override { return nullptr; }
  int32_t GetAT() const override { return 48; }
  int32_t GetDF() const override { return 31; }
  int32_t GetMA() const override { return 27; }
  int32_t GetMD() const override { return 22; }
  int32_t GetSPD() const override { return 19; }
};

TEST_F(UiPicture, WindowsOfTheFramework) {
  // Character 13's record with a list of its own and a few numbers.
  CPlayerData member;
  member.Level = 12;
  member.Exp = 345.0;
  member.MaxLP = 180;
  member.Damage = 35;
  const double sp_max[] = {6, 4, 2, 1};
  for (int k = 0; k < 4; ++k) member.SPMax[k] = sp_max[k];
  member.SPUsed[0] = 2;
  member.AccessorySlots = 2;
  const int32_t list_items[] = {0, 18, 416, 94, 122, 138, 256, 257, 288};
  std::vector<CElement*> items;
  for (int32_t id : list_items) items.push_back(ItemTable[id]);
  FakePanelSources().Members[13] = &member;

  CItemListWindow list;
  list.Member = &member;
  list.SetupFromPointers(16, 16, 300, items.data(), nullptr, static_cast<int32_t>(items.size()), 6,
                         nullptr, true);
  CSelectWindow select;
  const int32_t ids[] = {256, 257, 258};
  select.SetupItemSelector(ids, 3);
  WriteItemHelpEntry(8, "燃えさかる刃の剣。\n会心の一撃が出やすい。");
  CItemHelpWindow help;
  help.Setup(8, 320, 16);
  CBattleActionNameWindow board;
  board.Open(360, 430, CBattleActionNameWindow::kWidth,
             CBattleActionNameWindow::kHeight);
  board.ActionId = 1;
  FakeWindowSources().SetCharacter(13, "ミナ", "");
  CCharaDataWindowMenu panel;
  panel.Setup(0, 370, 13, false);
  Fighter fighter;
  CCharaDataWindowMini mini;
  mini.Attach(&fighter);

  InitPointerCursor();
  SeedRandom(1);
  for (int frame = 1; frame <= 40; ++frame) {
    GameSystem.VirtualKeyCounters[KeyDown] = frame <= 2 ? frame : 0;  // one step down
    list.UpdateCursor(true);
    select.UpdateSelection(true);
    help.Update();
    board.Update();
    panel.Update();
    mini.Update();
    UpdatePointerCursor();
  }
  ASSERT_EQ(list.Cursor, 1);

  Framework.BeginFrame();
  SetBlendMode(BlendNormal);
  FillGradientRect(0, 0, 640, 480, 0xFF305070, 0xFF305070, 0xFF102030, 0xFF102030);
  list.Draw(0xFFFFFFFF);
  select.Draw(0xFFFFFFFF);
  help.Draw(0xFFFFFFFF);
  board.DrawActionName();
  panel.DrawStatus(true);
  mini.Draw(0xFFFFFFFF);
  DrawPointerCursor();
  SetSpriteBatch(-1);

  const datagen::Picture shot = Screen();
  ASSERT_TRUE(datagen::WriteBmpFile("ui_windows.bmp", datagen::EncodeBmp24(shot)));
  std::printf("picture: %s\n", std::filesystem::absolute("ui_windows.bmp").c_str());

  // The highlight bar of row 1 (under the "Weapon" header) lies across the
  // list's client width.
  const int bar_y = 16 + 16 + (1 + 1) * list.RowHeight - static_cast<int>(list.Scroll) - 22 + 6 + 4;
  const uint32_t bar = shot.At(16 + 16 + 100, bar_y);
  EXPECT_GT(bar & 0xFF, (bar >> 16) & 0xFF) << std::hex << bar;
  panel.Destroy();
  FakePanelSources().Members[13] = nullptr;
}

}  // namespace
