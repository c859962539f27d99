// What the trade menus draw, on the recorder: the item window's lines and
// bars, the grid, the help line, the caption of the worn rows and the sale's
// question with its quantity and arrows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "database/item_data.h"
#include "game/game_state.h"
#include "menus/sell_menus.h"
#include "menus/shop_menus.h"
#include "platform/font.h"
#include "platform/input.h"
#include "support/menu_recorder.h"
#include "ui/golden_draws.h"

namespace {

constexpr int32_t kSword = 0;
constexpr int32_t kGarnet = 288;

// A text at client (x, y) of a window that is open: the box runs to the
// client area's far edges; right-aligned texts start at the client origin.
Expected ClientText(const CPlaneWindow& w, int x, int y, int slot, std::string text,
                    uint32_t colour = 0, int format = 0) {
  const int ox = static_cast<int>(w.X) + 16, oy = static_cast<int>(w.Y) + 16;
  return TextAt(ox + (format == TextRight ? 0 : x), oy + y, w.Width - 24 - x, w.Height - 24 - y,
                slot, std::move(text), colour, format);
}
Expected ClientFill(const CPlaneWindow& w, int x, int y, int width, int height, uint32_t colour) {
  return FillAt(static_cast<int>(w.X) + 16 + x, static_cast<int>(w.Y) + 16 + y, width, height,
                colour);
}
Expected ClientSprite(const CPlaneWindow& w, int sx, int sy, int size_x, int size_y, int x, int y,
                      int mirror = 0, TextureHandle* texture = nullptr) {
  return SpriteAt(sx, sy, size_x, size_y, static_cast<int>(w.X) + 16 + x,
                  static_cast<int>(w.Y) + 16 + y, size_x, size_y, 0xFFFFFFFF, mirror, texture);
}

// The item window's right column: the count held (none for no item) and the
// money, right-aligned to client x 286.
std::vector<Expected> HeldAndMoney(const CPlaneWindow& w, const char* held, const char* money) {
  std::vector<Expected> lines;
  if (held != nullptr) {
    lines.push_back(ClientText(w, 160, 0, 0, "所持総数:"));
    lines.push_back(ClientText(w, 320 - 24 - 286, 10, 0, held, 0, TextRight));
  }
  lines.push_back(ClientText(w, 160, 70, 0, "所持金:"));
  lines.push_back(ClientText(w, 320 - 24 - 286, 90, 0, money, 0, TextRight));
  return lines;
}

std::vector<Expected> Joined(std::vector<Expected> a, const std::vector<Expected>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class TradeMenuDrawing : public GoldenDrawFixture {
 protected:
  void SetUp() override {
    GoldenDrawFixture::SetUp();
    ResetMenusForTest();
    ResetInput();
    GameState = {};
    NewGame(GameState);
    GameState.Money = 4321;
    saved_ = EquipmentRows()[kSword];
  }
  void TearDown() override {
    EquipmentRows()[kSword] = saved_;
    ResetMenusForTest();
    GameState = {};
    GoldenDrawFixture::TearDown();
  }

  // Only the item window of an opened shop is drawn.
  CShopMenu* ShopShowingTheInfoWindow(int32_t list = 3) {
    auto* menu = static_cast<CShopMenu*>(OpenMenu(MenuType::ShopMenu, MenuRoot, list));
    menu->GoodsList.Visible = false;
    menu->HelpWindow.Visible = false;
    menu->Grid.Active = false;
    menu->EquippedList.Visible = false;
    menu->CompareWindow.Visible = false;
    menu->InfoWindow.FinishOpening();
    return menu;
  }

  CEquipmentData saved_;
};

// Every place of the sword is emptied, then it is held twice by members and
// seven times in the storehouse.
void HoldSwords() {
  for (CPlayerData& member : GameState.Characters) {
    for (ItemEntry& entry : member.Items) {
      if (entry.Item == kSword) entry = ItemEntry{};
    }
  }
  GameState.Characters[GameState.PartySlots[0]].Items[1] = {kSword, 0};
  GameState.Characters[GameState.PartySlots[1]].Items[2] = {kSword, 0};
  GameState.ItemStock[kSword] = 7;
}

TEST_F(TradeMenuDrawing, TheItemWindowListsTheBonusesWithTheirBars) {
  CEquipmentData& sword = EquipmentRows()[kSword];
  sword.BonusLP = 100;
  sword.BonusAttack = 0;
  sword.BonusDefence = -3;
  sword.BonusMagicAttack = 5;
  sword.BonusMagicDefence = 0;
  sword.BonusSpeed = 0;
  sword.GrantedCount = 2;
  HoldSwords();
  CShopMenu* menu = ShopShowingTheInfoWindow();
  ASSERT_EQ(menu->SelectedItem(), kSword);
  const CPlaneWindow& w = menu->InfoWindow;
  TakeDraws();
  menu->Draw();
  ExpectDrawn(Joined({
      FrameAt(40, 320, 320, 130, 0xFFFFFFFF),
      ClientText(w, 0, -4, 0, GetItemKindLabel(sword)),
      // LP +100: 1 + trunc(100^0.7 x 0.15) = 4 pixels to the right.
      ClientText(w, 20, 16, 2, "LP"),
      ClientText(w, 80, 16, 2, "+100", 0xFFB00000),
      ClientFill(w, 80, 24, 4, 6, 0xFFFFB0B0),
      // Defence -3: 1 + trunc(3^0.7) = 3 pixels to the left.
      ClientText(w, 20, 32, 2, "防御力"),
      ClientText(w, 80, 32, 2, "-3", 0xFF0000B0),
      ClientFill(w, 77, 40, 3, 6, 0xFFB0B0FF),
      ClientText(w, 20, 48, 2, "魔法攻撃"),
      ClientText(w, 80, 48, 2, "+5", 0xFFB00000),
      ClientFill(w, 80, 56, 4, 6, 0xFFFFB0B0),
      ClientText(w, 10, 80, 2, "特殊効果： 2 種"),
      ClientSprite(w, 16, 48, 16, 16, 30, 90),
      ClientSprite(w, 16, 48, 16, 16, 40, 90),
  }, HeldAndMoney(w, "9 コ", "4321 M")));
}

// A fifth bonus has no line: the window notes that there is more.
TEST_F(TradeMenuDrawing, AFifthBonusShowsEtc) {
  CEquipmentData& sword = EquipmentRows()[kSword];
  sword.BonusLP = -10;
  sword.BonusAttack = 1;
  sword.BonusDefence = 1;
  sword.BonusMagicAttack = 1;
  sword.BonusMagicDefence = 1;
  sword.BonusSpeed = 4;
  sword.GrantedCount = 0;
  HoldSwords();
  CShopMenu* menu = ShopShowingTheInfoWindow();
  const CPlaneWindow& w = menu->InfoWindow;
  TakeDraws();
  menu->Draw();
  ExpectDrawn(Joined({
      FrameAt(40, 320, 320, 130, 0xFFFFFFFF),
      ClientText(w, 0, -4, 0, GetItemKindLabel(sword)),
      // -10 LP: 1 + trunc(10^0.7 x 0.15) = 1.
      ClientText(w, 20, 16, 2, "LP"),
      ClientText(w, 80, 16, 2, "-10", 0xFF0000B0),
      ClientFill(w, 79, 24, 1, 6, 0xFFB0B0FF),
      ClientText(w, 20, 32, 2, "攻撃力"),
      ClientText(w, 80, 32, 2, "+1", 0xFFB00000),
      ClientFill(w, 80, 40, 2, 6, 0xFFFFB0B0),
      ClientText(w, 20, 48, 2, "防御力"),
      ClientText(w, 80, 48, 2, "+1", 0xFFB00000),
      ClientFill(w, 80, 56, 2, 6, 0xFFFFB0B0),
      ClientText(w, 20, 64, 2, "魔法攻撃"),
      ClientText(w, 80, 64, 2, "+1", 0xFFB00000),
      ClientFill(w, 80, 72, 2, 6, 0xFFFFB0B0),
      ClientFill(w, 20, 64, 320 - 24 - 20, 130 - 24 - 64, 0xFFFFFFB0),
      ClientText(w, 70, 64, 2, "...etc"),
  }, HeldAndMoney(w, "9 コ", "4321 M")));
}

// A row that is no item (a shop without goods) shows its kind and the money
// only.
TEST_F(TradeMenuDrawing, NoItemShowsNoCount) {
  CShopMenu* menu = ShopShowingTheInfoWindow(200);
  const CPlaneWindow& w = menu->InfoWindow;
  TakeDraws();
  menu->Draw();
  ExpectDrawn(Joined({
      FrameAt(40, 320, 320, 130, 0xFFFFFFFF),
      ClientText(w, 0, -4, 0, GetItemKindLabel(EmptyItem())),
  }, HeldAndMoney(w, nullptr, "4321 M")));
}

// The grid: its window, the bar under the cursor entry, the members' faces
// poking 16 pixels above their rows, the storehouse's icon and word. The
// goods list and the help line come first, the worn rows and their caption
// after.
TEST_F(TradeMenuDrawing, TheScreenDrawsInItsOrder) {
  GameState.PartySlots[2] = -1;
  GameState.PartySlots[3] = -1;
  // Face sheets of the two members, so that their sprites are drawn: the
  // sheets' colour key around a face of another colour.
  std::filesystem::create_directories("data/mapobject");
  datagen::Picture sheet(64, 64, datagen::kColourKey);
  for (int y = 16; y < 48; ++y)
    for (int x = 16; x < 48; ++x) sheet.argb[static_cast<size_t>(y) * 64 + x] = 0xFFC08040;
  for (int32_t slot : {0, 1}) {
    char path[40];
    std::snprintf(path, sizeof path, "data\\mapobject\\mapobject%03d", GameState.PartySlots[slot]);
    ASSERT_TRUE(datagen::WriteBmpFile(path, datagen::EncodeBmp24(sheet)));
  }
  auto* menu = static_cast<CShopMenu*>(OpenMenu(MenuType::ShopMenu, MenuRoot, 3));
  for (int32_t i : {0, 1}) {
    const host::TextureId face = menu->Grid.Faces[i].GetTexture();
    ASSERT_NE(face, host::kNoTexture);
    uint32_t corner = 0, middle = 0;
    ASSERT_TRUE(rec->ReadPixels(face, 0, 0, 1, 1, &corner));
    ASSERT_TRUE(rec->ReadPixels(face, 30, 30, 1, 1, &middle));
    EXPECT_EQ(corner >> 24, 0u) << "the key colour is see-through";
    EXPECT_EQ(middle, 0xFFC08040u);
  }
  menu->InfoWindow.Visible = false;
  menu->CompareWindow.Visible = false;
  for (CPlaneWindow* w : {static_cast<CPlaneWindow*>(&menu->GoodsList), &menu->HelpWindow,
                          &menu->Grid.Window, static_cast<CPlaneWindow*>(&menu->EquippedList)}) {
    w->FinishOpening();
  }
  menu->Grid.Cursor = 1;
  const CPlaneWindow& g = menu->Grid.Window;
  const CPlaneWindow& h = menu->HelpWindow;
  ASSERT_NE(menu->HelpText, nullptr);
  const std::string help = menu->HelpText.get();
  TakeDraws();
  menu->Draw();
  ExpectDrawn({
      PartBy([menu] { menu->GoodsList.Draw(0xFFFFFFFF); }),
      FrameAt(40, 30, 560, 50, 0xFFFFFFFF),
      ClientText(h, 0, 0, 0, help),
      FrameAt(360, 80, 240, 370, 0xFFFFFFFF),
      ClientFill(g, 16, 44 + 16, 96, 16, 0x8080FFB0),
      ClientSprite(g, 0, 0, 64, 64, 0, -16, 0, &menu->Grid.Faces[0]),
      ClientSprite(g, 0, 0, 64, 64, 0, 44 - 16, 0, &menu->Grid.Faces[1]),
      ClientSprite(g, 224, 192, 32, 32, 16, 88),
      ClientText(g, 50, 88 + 14, 0, "倉庫"),
      PartBy([menu] { menu->EquippedList.Draw(0xFFFFFFFF); }),
      ClientText(menu->EquippedList, 0, -8, 2, "現在の装備", 0xFF800000),
  });
}

// The goods rows show their price, grey where the money falls short, and
// the month's new goods blink.
TEST_F(TradeMenuDrawing, GoodsRowsShowTheirPriceGreyWhenTooDear) {
  // The sword (300) is affordable, the spear (340) is not; the rows read the
  // money through the record sources, the game state in the game.
  GameState.Money = 320;
  FakeRecordSources().Gold = 320;
  auto* menu = static_cast<CShopMenu*>(OpenMenu(MenuType::ShopMenu, MenuRoot, 3));
  menu->GoodsList.FinishOpening();
  std::vector<DrawnText> texts;
  static std::vector<DrawnText>* sink = nullptr;
  static std::vector<std::string> words;
  sink = &texts;
  words.clear();
  DrawnTextObserver = [](const DrawnText& t) {
    sink->push_back(t);
    words.emplace_back(t.Text);
  };
  menu->GoodsList.Draw(0xFFFFFFFF);
  DrawnTextObserver = nullptr;
  auto colour_of = [&](const std::string& word) -> uint32_t {
    for (size_t i = 0; i < words.size(); ++i) {
      if (words[i] == word) return texts[i].Colour;
    }
    ADD_FAILURE() << word << " not drawn";
    return 0;
  };
  EXPECT_EQ(colour_of("300 M"), DefaultTextColour[0]);
  EXPECT_EQ(colour_of("340 M"), 0xFFB0B0B0u) << "grey";
  EXPECT_EQ(colour_of(ItemTable[18]->Name), 0xFFB0B0B0u) << "the name too";
}

// The question: the text, the item's own row with its sell price, the held
// and sold quantities right-aligned, the arrows (the left one mirrored) in
// the cell of the frame count or lit after a press, then the yes/no list.
TEST_F(TradeMenuDrawing, TheQuestionShowsTheQuantityAndItsArrows) {
  CPlayerData& member = GameState.Characters[GameState.PartySlots[0]];
  const int32_t row = member.ListSize - 1;
  member.SetItemEntryCount(row, kGarnet, 6);
  auto* question = static_cast<CSellYesNoMenu*>(
      OpenMenu(MenuType::SellYesNoMenu, MenuRoot, (GameState.PartySlots[0] << 16) | row));
  question->QuestionWindow.FinishOpening();
  question->YesNoList.FinishOpening();
  question->Quantity = 2;
  const CPlaneWindow& w = question->QuestionWindow;
  ASSERT_EQ(w.Width, 340);
  ASSERT_EQ(w.Height, 160);
  struct Case {
    int32_t frame, flash;
    int left_cell, right_cell;
  } cases[] = {
      {0, 0, 64, 64},      {20, 0, 96, 96},    {40, 0, 64, 64},   {79, 0, 128, 128},
      {80, 0, 64, 64},     {20, 0x104, 160, 96}, {20, 0x204, 96, 160},
      {20, 0x103, 160, 96}, {20, 0x201, 96, 160},
      {20, 0x100, 96, 96},  // the bit without frames left shows no light
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "frame " << c.frame << " flash " << c.flash);
    question->FrameCounter = c.frame;
    question->ArrowFlash = c.flash;
    TakeDraws();
    question->Draw();
    ExpectDrawn({
        FrameAt(140, 120, 340, 160, 0xFFFFFFFF),
        ClientText(w, 0, 0, 0, "このアイテムを売りますか？"),
        PartBy([question] {
          ItemTable[kGarnet]->DrawInList(&question->QuestionWindow, 30, 35, ItemRowFlags::SellPrice,
                                         0xFFFFFFFF);
        }),
        ClientText(w, 130, 80, 0, "所持:"),
        ClientText(w, 340 - 24 - 271, 80, 0, "6 コ", 0, TextRight),
        ClientText(w, 130, 110, 0, "売却:"),
        ClientText(w, 340 - 24 - 271, 110, 0, "2 コ", 0, TextRight),
        ClientSprite(w, c.left_cell, 32, 32, 16, 180, 110, 2),
        ClientSprite(w, c.right_cell, 32, 32, 16, 300, 110),
        PartBy([question] { question->YesNoList.Draw(0xFFFFFFFF); }),
    });
  }

  // From the storehouse the held count is the storehouse's.
  ResetMenusForTest();
  GameState.ItemStock[kGarnet] = 12;
  question = static_cast<CSellYesNoMenu*>(
      OpenMenu(MenuType::SellYesNoMenu, MenuRoot, (15 << 16) | kGarnet));
  question->QuestionWindow.FinishOpening();
  std::vector<std::string> seen;
  static std::vector<std::string>* out = nullptr;
  out = &seen;
  DrawnTextObserver = [](const DrawnText& t) { out->emplace_back(t.Text); };
  question->Draw();
  DrawnTextObserver = nullptr;
  EXPECT_NE(std::find(seen.begin(), seen.end(), std::string("倉庫:")), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), std::string("12 コ")), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), std::string("1 コ")), seen.end());
}

// Without a quantity: the question window is 100 high and shows the text and
// the item only.
TEST_F(TradeMenuDrawing, ASingleItemShowsNoQuantity) {
  CPlayerData& member = GameState.Characters[GameState.PartySlots[0]];
  auto* question = static_cast<CSellYesNoMenu*>(OpenMenu(
      MenuType::SellYesNoMenu, MenuRoot, (GameState.PartySlots[0] << 16) | member.ArmourRow));
  question->QuestionWindow.FinishOpening();
  question->YesNoList.FinishOpening();
  const CPlaneWindow& w = question->QuestionWindow;
  const int32_t item = member.Items[member.ArmourRow].Item;
  TakeDraws();
  question->Draw();
  ExpectDrawn({
      FrameAt(140, 180, 340, 100, 0xFFFFFFFF),
      ClientText(w, 0, 0, 0, "このアイテムを売りますか？"),
      PartBy([question, item] {
        ItemTable[item]->DrawInList(&question->QuestionWindow, 30, 35, ItemRowFlags::SellPrice,
                                    0xFFFFFFFF);
      }),
      PartBy([question] { question->YesNoList.Draw(0xFFFFFFFF); }),
  });
}

}  // namespace
