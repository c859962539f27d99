// What the item menus' pop-ups, the found items and the storehouse's grid
// draw: frames, bars and texts at their places, on the recorder.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "item_menu_fixture.h"
#include "menus/item_menus.h"
#include "menus/over_item_menu.h"
#include "menus/target_grid.h"
#include "datagen/picture_drawing.h"
#include "ui/golden_draws.h"

namespace {

using namespace test_items;

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBar = 0x8080FFB0;

class ItemMenuDrawing : public GoldenDrawFixture {
 protected:
  void SetUp() override {
    GoldenDrawFixture::SetUp();
    ResetMenusForTest();
    ResetInput();
    GameState = {};
    NewGame(GameState);
    for (int32_t slot = 4; slot < GameStateRecord::kPartySlotCount; ++slot) GameState.PartySlots[slot] = -1;
    for (ItemBagEntry& entry : GameState.ItemBag) entry = ItemBagEntry{};
    FakeWindowSources().SetCharacter(0, "カリス", "");
  }
  void TearDown() override {
    ResetMenusForTest();
    ForgetMemberPanels();
    GameState = {};
    GoldenDrawFixture::TearDown();
  }
  static CPlayerData& Member() { return GameState.Characters[0]; }
  static int32_t UseRow() { return Member().AccessorySlots + 4; }
};

// The pop-up repeats the row over the list with the highlight bar; after a
// refused equip it says how many accessories the member may wear instead.
TEST_F(ItemMenuDrawing, ThePopUpRepeatsTheRow) {
  const int32_t row = UseRow();
  Member().SetItemEntryCount(row, kGarnet, 2);
  const int32_t y = 200;
  auto* popup = static_cast<CItemSubMenu*>(
      OpenMenu(MenuType::ItemSubMenu, MenuRoot, row + 0 * 256 + (y - 1) * 65536));
  popup->CommandList.FinishOpening();
  CElement* garnet = ItemTable[kGarnet];
  TakeDraws();
  popup->Draw();
  ExpectDrawn({
      FrameAt(10, y - 27, 320, 58, kWhite),
      FillAt(10 + 16, y - 27 + 16 + 14, 288, 8, kBar),
      PartBy([popup, garnet] { garnet->DrawInList(&popup->RowWindow, 20, 1, 0, kWhite); }),
      PartBy([popup] { popup->CommandList.Draw(kWhite); }),
  });
  EXPECT_EQ(popup->CommandList.Y, y - 27);
  EXPECT_EQ(popup->CommandList.Width, 150);

  popup->MessageTimer = 5;
  char text[64];
  std::snprintf(text, sizeof text, "アクセサリーは %d 個までです！", Member().AccessorySlots);
  const std::string message = text;
  TakeDraws();
  popup->Draw();
  ExpectDrawn({
      FrameAt(10, y - 27, 320, 58, kWhite),
      PartBy([popup, message] { DrawWindowText(&popup->RowWindow, message.c_str(), 0, 0, 8, 0, 0); }),
      PartBy([popup] { popup->CommandList.Draw(kWhite); }),
  });
}

// A weapon's pop-up near the bottom puts the comparison above the row, near
// the top below it; the command list stays on the screen.
TEST_F(ItemMenuDrawing, TheComparisonStandsAboveOrBelowTheRow) {
  for (int32_t y : {400, 100}) {
    SCOPED_TRACE(y);
    ResetMenusForTest();
    auto* popup = static_cast<CItemSubMenu*>(OpenMenu(MenuType::ItemSubMenu, MenuRoot, 1 + (y - 1) * 65536));
    EXPECT_TRUE(popup->CompareWindow.Visible);
    EXPECT_EQ(popup->CompareWindow.Y, y > 235 ? y - 27 - 214 : y - 27 + 58);
    EXPECT_EQ(popup->CompareWindow.Height, 214);
    EXPECT_EQ(popup->CommandList.Y, std::min(y - 27, 448 - 44));
  }
  const int32_t row = UseRow();
  Member().SetItemEntryCount(row, kGarnet, 2);
  auto* popup = static_cast<CItemSubMenu*>(OpenMenu(MenuType::ItemSubMenu, MenuRoot, row + 199 * 65536));
  EXPECT_FALSE(popup->CompareWindow.Visible) << "no comparison for a use item";
}

// The source window of an exchange: the member's name, a line and the item.
TEST_F(ItemMenuDrawing, TheExchangeShowsWhatMoves) {
  const int32_t row = UseRow();
  Member().SetItemEntryCount(row, kGarnet, 2);
  auto* exchange = static_cast<CExchangeItem*>(OpenMenu(MenuType::ExchangeItem, MenuRoot, row));
  exchange->SourceWindow.FinishOpening();
  exchange->ItemList.Visible = false;
  exchange->CompareWindow.Visible = false;
  exchange->Selector.Active = false;
  CElement* garnet = ItemTable[kGarnet];
  TakeDraws();
  exchange->Draw();
  ExpectDrawn({
      FrameAt(320, 140, 320, 88, kWhite),
      PartBy([exchange] { DrawWindowText(&exchange->SourceWindow, "カリス", 0, 0, 0, 0, 0); }),
      FillAt(320 + 16, 140 + 16 + 20, 288, 2, 0xFF808040),
      PartBy([exchange, garnet] { garnet->DrawInList(&exchange->SourceWindow, 20, 25, 0, kWhite); }),
  });
}

// The member choice shows the item with its count, then every panel, the
// chosen one selected.
TEST_F(ItemMenuDrawing, TheMemberChoiceShowsTheItemAndThePanels) {
  const int32_t row = UseRow();
  Member().SetItemEntryCount(row, kHerb, 3);
  auto* choice = static_cast<CUIMenuSelectCharacter*>(
      OpenMenu(MenuType::UIMenuSelectCharacter, MenuRoot, row + 0 * 256));
  choice->ItemWindow.FinishOpening();
  choice->TargetCursor = 2;
  CElement* herb = ItemTable[kHerb];
  std::vector<Expected> golden = {
      FrameAt(20, 20, 280, 58, kWhite),
      PartBy([choice, herb] { herb->DrawInList(&choice->ItemWindow, 0, 0, 3 * 65536 + 0x400, kWhite); }),
  };
  for (int32_t i = 0; i < 19; ++i) golden.push_back(PartBy([i] { MemberPanels[i].DrawStatus(i == 2); }));
  TakeDraws();
  choice->Draw();
  ExpectDrawn(golden);
}

// The found items' question: the title, the two choices and the bar under
// the current one.
TEST_F(ItemMenuDrawing, TheFoundItemsQuestion) {
  auto* menu = static_cast<COverItemMenu*>(OpenMenu(MenuType::OverItemMenu, MenuRoot, 0));
  OverItemPanel& panel = menu->Panel;
  panel.QuestionWindow.FinishOpening();
  panel.BagList.Visible = false;
  panel.HelpWindow.Visible = false;
  for (CCharaDataWindowMenu& p : MemberPanels) p.Visible = false;
  for (int32_t choice : {0, 1}) {
    SCOPED_TRACE(choice);
    panel.Choice = choice;
    TakeDraws();
    menu->Draw();
    ExpectDrawn({
        FrameAt(10, 60, 320, 60, kWhite),
        FillAt(10 + 16 + (choice == 0 ? 160 : 230), 60 + 16 + 20, 50, 10, kBar),
        PartBy([&panel] { DrawWindowText(&panel.QuestionWindow, "アイテム入手！", 0, 0, 0, 0, 0); }),
        PartBy([&panel] { DrawWindowText(&panel.QuestionWindow, "確認", 0, 160, 10, 0, 0); }),
        PartBy([&panel] { DrawWindowText(&panel.QuestionWindow, "入手", 0, 230, 10, 0, 0); }),
    });
  }
}

// The grid: the bar under the chosen entry, a face per member in columns of
// eight, the storehouse's picture and word.
TEST_F(ItemMenuDrawing, TheGridOfFaces) {
  std::filesystem::create_directories("data/mapobject");
  for (int32_t slot = 4; slot < 9; ++slot) GameState.PartySlots[slot] = slot;
  for (int32_t c = 0; c < 9; ++c) {
    char path[40];
    std::snprintf(path, sizeof path, "data\\mapobject\\mapobject%03d", c);
    ASSERT_TRUE(datagen::WriteBmpFile(path, datagen::EncodeBmp24(datagen::PlaceholderPicture(
                                                64, 64, 0xFFE0C0A0, 0xFFA08060))));
  }
  TargetGrid grid;
  grid.Setup(20, 10, true, true);
  ASSERT_EQ(grid.Count, 10);
  for (int32_t i = 0; i < 9; ++i) ASSERT_NE(grid.Faces[i].GetTexture(), host::kNoTexture) << i;
  EXPECT_EQ(grid.Entries[9], TargetGrid::kStorehouse);
  grid.Window.FinishOpening();
  grid.Cursor = 9;
  std::vector<Expected> golden = {
      FrameAt(20, 10, 240, 370, kWhite),
      FillAt(20 + 16 + 96 + 16, 10 + 16 + 44 + 16, 96, 16, kBar),
  };
  for (int32_t i = 0; i < 9; ++i) {
    golden.push_back(PartBy([&grid, i] {
      DrawWindowSprite(&grid.Window, grid.Faces[i], 0, 0, 0, 64, 64, i / 8 * 96, i % 8 * 44 - 16, 64, 64, kWhite);
    }));
  }
  golden.push_back(SpriteAt(224, 192, 32, 32, 20 + 16 + 96 + 16, 10 + 16 + 44, 32, 32, kWhite));
  golden.push_back(PartBy([&grid] { DrawWindowText(&grid.Window, "倉庫", 0, 96 + 50, 44 + 14, 0, 0); }));
  TakeDraws();
  grid.Draw();
  ExpectDrawn(golden);
}

}  // namespace
