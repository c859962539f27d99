/*
 * Sells items in two steps. CSellMenu first lets the player choose whose goods to list, a
 * character's or the storehouse's, and then an item; Decide packs source and index into one
 * integer and opens CSellYesNoMenu with it. That menu unpacks the integer, looks the item up
 * again, asks for a quantity where one applies, and moves the sale through Money, MarketStock and
 * the source's own stock. When it closes, OnResume rebuilds the goods from the changed state.
 */
#include "menus/sell_menus.h"

#include <algorithm>
#include <cstdio>

#include "database/item_data.h"
#include "game/game_state.h"
#include "game/sound_helpers.h"
#include "menus/menu_helpers.h"
#include "platform/input.h"
#include "ui/window_sources.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr int32_t kRightAligned = 2;
constexpr int32_t kAllItemsMask = 1;  // category row 0, "すべて"

bool Pressed(int key) { return GameSystem.VirtualKeyCounters[key] == 1; }
bool Repeated(int key) { return KeyRepeat(key) == 1; }

bool IsStoredItem(int32_t item) { return item >= 0 && item < GameStateRecord::kItemCount; }

// An id outside the table gives the "no item" record, so callers can read a price or flags without
// testing first.
CItemData& RecordOf(int32_t item) {
  return *ItemTable[item >= 0 && item < ItemId::Count ? item : ItemId::None];
}

bool IsCharacter(int32_t n) { return n >= 0 && n < GameStateRecord::kCharacterCount; }

// A use item whose entry is a quantity (the game tests ids above 256).
bool SellsByQuantity(int32_t item) {
  return item > ItemId::FirstProduce && ItemId::IsUseItem(item) &&
         (RecordOf(item).Flags & ItemFlags::Stackable) != 0;
}

}  // namespace

CSellMenu::CSellMenu(int32_t parameter) : CShopMenu(parameter, CommonOnly{}) { BuildGoods(); }

void CSellMenu::BuildGoods() { FillGoods(); }

void CSellMenu::FillGoods() {
  if (Target == TargetGrid::kStorehouse) {
    FillStorehouseByMask(GoodsList, kAllItemsMask, false);
  } else {
    FillMemberItemList(Target, GoodsList);
  }
  // Has to follow the fill, which writes the rows' flags anew: the count bits are dropped, the
  // KindBand bits kept, and the selling price is shown instead.
  for (int32_t& value : GoodsList.RowValues) {
    value = (value & ItemRowFlags::KindBand) | ItemRowFlags::SellPrice;
  }
}

void CSellMenu::ChangeSource() {
  FillGoods();
  // A new source starts on its first row, whereas OnResume refills without resetting the cursor.
  GoodsList.SetCursor(0);
}

void CSellMenu::OnResume() {
  FillGoods();
  if (Phase == kChoosingItem) RefreshHelpText();
}

bool CSellMenu::Update() {
  const bool top = CMenuData::Update();
  // Taken before UpdateWindows, which may move the cursor; the comparison further down uses it to
  // reload the help only on a change.
  const int32_t before = GoodsList.Cursor;
  UpdateWindows(top && Phase == kChoosingItem);
  // The grid reads keys only while the seller is being chosen; -1 stands for no move.
  const int32_t moved_to = top && Phase == kChoosingSeller ? Grid.Update() : -1;
  if (!top) return false;

  if (Phase == kChoosingSeller) {
    if (moved_to >= 0) {
      // The goods follow the grid's cursor at once, so the list previews each source before the
      // player decides.
      Target = moved_to;
      ChangeSource();
    }
    if (Pressed(KeyDecide)) {
      PlaySE(1);
      Phase = kChoosingItem;
      RefreshHelpText();
    } else if (Pressed(KeyCancel)) {
      PlaySE(2);
      Close();
    }
    return true;
  }

  if (GoodsList.Cursor != before) RefreshHelpText();
  if (Pressed(KeyCancel)) {
    PlaySE(2);
    Phase = kChoosingSeller;
    // The help belongs to the chosen item, and none is chosen in the seller phase.
    HelpText.reset();
  } else if (Pressed(KeyDecide)) {
    Decide();
  }
  return true;
}

// The index means two things: for the storehouse it is the item's id, for a character the row in
// the list. The source tells the next menu which one it got.
void CSellMenu::Decide() {
  int32_t source = kStorehouseSource;
  int32_t index = 0;
  int32_t item = ItemId::None;
  if (Target == TargetGrid::kStorehouse) {
    item = SelectedItem();
    index = item;
    // An empty storehouse lists one "no item" row: nothing to sell, and no
    // storehouse count to read for it.
    if (!IsStoredItem(item)) {
      PlaySE(4);
      return;
    }
  } else if (IsCharacter(Target)) {
    source = Target;
    index = GoodsList.Cursor;
    item = GameState.Characters[Target].GetItemEntry(index).Item;
  } else {
    PlaySE(4);
    return;
  }
  if (RecordOf(item).GetSellPrice() > 0) {
    // The source goes above the low 16 bits: character 3, row 5 gives 196613, which the next menu
    // splits back into 3 and 5. An item without a selling price never gets this far.
    OpenMenu(MenuType::SellYesNoMenu, this, (source << 16) | index);
  } else {
    PlaySE(4);
  }
}

CSellYesNoMenu::CSellYesNoMenu(int32_t parameter) {
  Source = parameter >> 16;
  Index = parameter & 0xFFFF;
  Item = ItemId::None;
  if (FromStorehouse()) {
    // Without stock Item stays "no item", and the menu closes itself below.
    if (IsStoredItem(Index) && GameState.ItemStock[Index] > 0) {
      Item = Index;
      Quantity = 1;
      MaxQuantity = GameState.ItemStock[Item];
    }
  } else if (IsCharacter(Source)) {
    const ItemEntry entry = GameState.Characters[Source].GetItemEntry(Index);
    // ItemId::None serves as both the upper limit and the mark for "nothing to sell".
    if (entry.Item >= 0 && entry.Item < ItemId::None) Item = entry.Item;
    // Zero means that no quantity is asked for: the window is lower, the arrows aren't drawn, and
    // Sell takes one. A stack of one stays at zero as well.
    Quantity = 0;
    if (SellsByQuantity(Item)) {
      MaxQuantity = entry.Count;
      if (MaxQuantity > 1) Quantity = 1;
    }
  }
  if (Item == ItemId::None) {
    PlaySE(4);
    Close();
    return;
  }
  YesNoList.SetupYesNo(270, 280, 100);
  // The bottom edge stays at 280, where the yes/no list begins: the top is at 120 with a quantity
  // and at 180 without.
  const int32_t height = Quantity > 0 ? 160 : 100;
  QuestionWindow.Open(140, 280 - height, 340, height);
}

bool CSellYesNoMenu::Update() {
  const bool top = CMenuData::Update();
  YesNoList.UpdateCursor(top);
  QuestionWindow.Update();
  if (!top) return false;

  ++FrameCounter;
  // The low byte counts down the frames an arrow stays lit, and the bits above it say which arrow.
  // 0x104 runs down to 0x100 and stops there.
  if ((ArrowFlash & 0xFF) != 0) --ArrowFlash;

  if (Pressed(KeyCancel)) {
    PlaySE(2);
    Close();
    return true;
  }
  if (Repeated(KeyLeft)) {
    if (Quantity > 0) {
      // Wraps within 1 to MaxQuantity: with five to sell, left from 1 gives 5, and right from 5
      // gives 1.
      Quantity = Quantity <= 1 ? MaxQuantity : Quantity - 1;
      PlaySE(0);
    }
    ArrowFlash = 0x104;
  } else if (Repeated(KeyRight)) {
    if (Quantity > 0) {
      Quantity = Quantity >= MaxQuantity ? 1 : Quantity + 1;
      PlaySE(0);
    }
    ArrowFlash = 0x204;
  }
  if (Pressed(KeyDecide)) {
    if (YesNoList.Cursor == 0) {
      Sell();
    } else {
      PlaySE(2);
      Close();
    }
  }
  return true;
}

void CSellYesNoMenu::Sell() {
  // Turns the "no quantity asked" zero into a sale of one before the sums below use it.
  Quantity = std::max(Quantity, 1);
  GameState.Money += RecordOf(Item).GetSellPrice() * Quantity;
  GameState.MarketStock[Item] += Quantity;
  if (FromStorehouse()) {
    GameState.ItemStock[Index] -= Quantity;
  } else {
    CPlayerData& member = GameState.Characters[Source];
    const ItemEntry entry = member.GetItemEntry(Index);
    // An entry count of 0 is taken as one piece, so selling it leaves nothing. From a stack of
    // five, selling two leaves three.
    const int32_t remaining = std::max(entry.Count, 1) - Quantity;
    // Only a stackable item with some left keeps its row; otherwise the row becomes "no item". The
    // row is unequipped in both cases.
    if (SellsByQuantity(Item) && remaining > 0) {
      member.SetItemEntryCount(Index, Item, remaining);
    } else {
      member.SetItemEntry(Index, ItemId::None);
    }
    member.UnequipRow(Index);
  }
  PlaySE(15);
  Close();
}

void CSellYesNoMenu::DrawArrow(int32_t x, bool mirrored, int32_t lit_bit) {
  static constexpr int32_t kCells[4] = {64, 96, 64, 128};
  const bool lit = (ArrowFlash & lit_bit) != 0 && (ArrowFlash & 0xFF) != 0;
  // The cell changes every 20 counts and repeats after 80: a counter of 25 gives index 1, cell 96.
  // A lit arrow uses cell 160 instead.
  const int32_t cell = lit ? 160 : kCells[FrameCounter / 20 % 4];
  DrawWindowSprite(&QuestionWindow, GetWindowSources().SystemSheet(), mirrored ? 2 : 0, cell, 32,
                   32, 16, x, 110, 32, 16, kWhite);
}

void CSellYesNoMenu::Draw() {
  QuestionWindow.Draw(kWhite);
  DrawWindowText(&QuestionWindow, "このアイテムを売りますか？", 0, 0, 0, 0, 0);
  RecordOf(Item).DrawInList(&QuestionWindow, 30, 35, ItemRowFlags::SellPrice, kWhite);
  // The same test chose the taller window in the constructor, so these lines have room whenever
  // they are drawn.
  if (Quantity > 0) {
    char text[32];
    const int32_t right = QuestionWindow.Width - 24 - 271;
    DrawWindowText(&QuestionWindow, FromStorehouse() ? "倉庫:" : "所持:", 0, 130, 80, 0, 0);
    std::snprintf(text, sizeof text, "%d コ", MaxQuantity);
    DrawWindowText(&QuestionWindow, text, 0, right, 80, 0, kRightAligned);
    DrawWindowText(&QuestionWindow, "売却:", 0, 130, 110, 0, 0);
    std::snprintf(text, sizeof text, "%d コ", Quantity);
    DrawWindowText(&QuestionWindow, text, 0, right, 110, 0, kRightAligned);
    DrawArrow(180, true, 0x100);
    DrawArrow(300, false, 0x200);
  }
  YesNoList.Draw(kWhite);
}

void CSellYesNoMenu::Close() {
  YesNoList.Close();
  QuestionWindow.Close();
  CMenuData::Close();
}
