/*
 * Checks the storehouse menu by opening it through the menu chain and feeding it at most one key
 * per frame, then reading its windows, the party data and the stock. The choice runs in three
 * stages, a member in the grid, a row of that member's list, then a stored item, and SelectedChar
 * and SelectedRow tell which stage has the keys. The tests share the global GameState, so party
 * slots and stock are filled in before the menu opens. StorehousePut adds a table of trades
 * between a row and the stock.
 */
#include "menus/closet_menu.h"

#include <gtest/gtest.h>

#include <vector>

#include "item_menu_fixture.h"
#include "support/sound_effect_log.h"

namespace {

using namespace test_items;

constexpr int32_t kSpear = 18;
// Id 0 is a real item, so an empty row cannot be told by zero; it holds ItemId::None instead.
constexpr int32_t kSword = 0;
constexpr int32_t kArmour = 94;

class Storehouse : public ItemMenuState {
 protected:
  static CClosetMenu* Open() {
    return static_cast<CClosetMenu*>(OpenMenu(MenuType::ClosetMenu, MenuRoot, 0));
  }
  static std::vector<int32_t> Ids(const CListWindow& list) {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < list.Count; ++i) ids.push_back(list.Rows[i]->Value);
    return ids;
  }
  // Member c chosen in the grid, then row r of its list: the storehouse list
  // has the keys.
  static CClosetMenu* ChooseRow(int32_t grid_entry, int32_t row) {
    CClosetMenu* menu = Open();
    // The cursors are set directly, so no step key is spent. Each decide takes the entry under the
    // cursor of the stage that has the keys, so the row has to be set between the two presses.
    menu->Grid.Cursor = grid_entry;
    Frame(KeyDecide);
    menu->MemberList.SetCursor(row);
    Frame(KeyDecide);
    return menu;
  }
};

TEST_F(Storehouse, TheWindowsWaitOffTheScreen) {
  // Slot 4 is the first of the reserve. Its member is 9, and the grid entry must show that number,
  // not the slot's.
  GameState.PartySlots[4] = 9;
  CClosetMenu* menu = Open();
  EXPECT_EQ(menu->SelectedChar, -1);
  EXPECT_EQ(menu->SelectedRow, -1);
  EXPECT_EQ(menu->Grid.Window.X, 20);
  EXPECT_EQ(menu->Grid.Window.Y, 10);
  EXPECT_EQ(menu->Grid.Window.Width, 240);
  EXPECT_EQ(menu->Grid.Window.Height, 370);
  EXPECT_EQ(menu->Grid.Count, 5) << "the four active members and the reserve, no storehouse";
  EXPECT_EQ(menu->Grid.Entries[4], 9);
  EXPECT_EQ(menu->MemberList.X, 300);
  EXPECT_EQ(menu->MemberList.Member, &InSlot(0));
  EXPECT_EQ(menu->StoreList.X, 630);
  EXPECT_EQ(menu->StoreList.Y, 45);
  EXPECT_EQ(menu->StoreList.VisibleRows, 15);
  EXPECT_EQ(menu->CategorySelector.X, 630);
  EXPECT_EQ(menu->CategorySelector.Y, 8);
  EXPECT_EQ(menu->CategorySelector.Count, 14);
  EXPECT_EQ(menu->HelpWindow.X, -330);
  EXPECT_EQ(menu->HelpWindow.ItemId, ItemId::None);
  EXPECT_EQ(menu->CompareWindow.X, -330);
  EXPECT_EQ(menu->CompareWindow.Y, 20) << "it slides in level, to y 20";
}

// Once a member is chosen, the grid keeps its cursor while the keys move
// through the member's rows and the storehouse's.
TEST_F(Storehouse, OnlyTheChoiceAtHandMovesWithTheKeys) {
  GameState.ItemStock[kSword] = 1;
  CClosetMenu* menu = Open();
  Frame(KeyDown);
  ASSERT_EQ(menu->Grid.Cursor, 1);
  Frame(KeyDecide);
  // SelectedChar holds the member number from the party slot, not the grid position.
  ASSERT_EQ(menu->SelectedChar, GameState.PartySlots[1]);
  for (int key : {KeyDown, KeyDown, KeyUp, KeyLeft, KeyRight}) Frame(key);
  EXPECT_EQ(menu->Grid.Cursor, 1) << "choosing a row";
  Frame(KeyDecide);
  for (int key : {KeyDown, KeyUp, KeyDown}) Frame(key);
  EXPECT_EQ(menu->Grid.Cursor, 1) << "choosing a stored item";
}

// The grid, the row and the stored item are chosen one after the other;
// cancel steps back one choice, and from the grid closes the menu.
TEST_F(Storehouse, DecideAndCancelStepThroughTheChoices) {
  GameState.ItemStock[kSword] = 1;
  CClosetMenu* menu = Open();
  SoundEffectLog sounds;
  Frame(KeyDown);
  EXPECT_EQ(menu->Grid.Cursor, 1);
  EXPECT_EQ(menu->MemberList.Member, &InSlot(1)) << "the list follows the grid";
  EXPECT_EQ(menu->MemberList.TargetX, 310);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{0});
  // From entry 1, the first press reaches 0 and the second wraps to 3, the last of the four active
  // members.
  Frame(KeyUp);
  Frame(KeyUp);
  EXPECT_EQ(menu->Grid.Cursor, 3) << "up from the first wraps to the last entry";
  Frame(KeyDown);
  EXPECT_EQ(menu->Grid.Cursor, 0) << "down past the last entry: the column's first";
  sounds.Take();
  EXPECT_EQ(menu->HelpWindow.ItemId, ItemId::None) << "nothing described before a member is chosen";
  // The state expected after each key. SelectedChar 0 with row -1 is the row choice, both at 0 is
  // the stored item choice, and both at -1 is the grid, so the six keys go down two levels, back
  // up two, then down and up one.
  struct Step {
    int key;
    int32_t selected_char;
    int32_t selected_row;
    std::vector<int32_t> sounds;
  } steps[] = {
      {KeyDecide, 0, -1, {1}},
      {KeyDecide, 0, 0, {1}},
      {KeyCancel, 0, -1, {2}},
      {KeyCancel, -1, -1, {2}},
      {KeyDecide, 0, -1, {1}},
      {KeyCancel, -1, -1, {2}},
  };
  for (const Step& s : steps) {
    Frame(s.key);
    if (s.selected_char == 0 && s.selected_row == -1) {
      EXPECT_EQ(menu->HelpWindow.ItemId, kSpear) << "the help describes the row under the cursor";
    }
    EXPECT_EQ(menu->SelectedChar, s.selected_char);
    EXPECT_EQ(menu->SelectedRow, s.selected_row);
    EXPECT_EQ(sounds.Take(), s.sounds);
    EXPECT_EQ(menu->State, 0);
  }
  Frame(KeyCancel);
  EXPECT_EQ(menu->State, 1);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{2});
}

// The list follows the grid back to the first member; with one column,
// left and right do nothing.
TEST_F(Storehouse, TheGridMovesWithinItsColumn) {
  CClosetMenu* menu = Open();
  Frame(KeyDown);
  Frame(KeyUp);
  EXPECT_EQ(menu->Grid.Cursor, 0);
  EXPECT_EQ(menu->MemberList.Member, &InSlot(0));
  SoundEffectLog sounds;
  Frame(KeyLeft);
  Frame(KeyRight);
  EXPECT_EQ(menu->Grid.Cursor, 0);
  EXPECT_TRUE(sounds.Take().empty());
  // Two columns: left and right cross over, held to the last entry.
  ResetMenusForTest();
  // Slots 4 to 9 each get their own number as member, which makes ten entries: 0 to 7 in the first
  // column, 8 and 9 in the second.
  for (int32_t slot = 4; slot < 10; ++slot) GameState.PartySlots[slot] = slot;
  menu = Open();
  sounds.Take();
  ASSERT_EQ(menu->Grid.Count, 10);
  // Right adds 8 and is held to the last entry: 6 would give 14 and lands on 9. Left takes 8 off
  // again, so 9 leads to 1, not back to 6.
  menu->Grid.Cursor = 6;
  Frame(KeyRight);
  EXPECT_EQ(menu->Grid.Cursor, 9);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{0});
  Frame(KeyLeft);
  EXPECT_EQ(menu->Grid.Cursor, 1);
  Frame(KeyUp);
  Frame(KeyUp);
  EXPECT_EQ(menu->Grid.Cursor, 7) << "up wraps within the column";
  Frame(KeyRight);
  EXPECT_EQ(menu->Grid.Cursor, 9);
  Frame(KeyUp);
  EXPECT_EQ(menu->Grid.Cursor, 8);
  // Wrapping up from 8 would reach 15, the foot of a full second column, so it is held to 9.
  Frame(KeyUp);
  EXPECT_EQ(menu->Grid.Cursor, 9) << "up past the column's first: the last entry";
  Frame(KeyDown);
  EXPECT_EQ(menu->Grid.Cursor, 8) << "down past the last entry: the column's first";
  // The menu key shows the status page of the member under the cursor.
  Frame(KeyMenu);
  ASSERT_EQ(OpenMenuCalls().back().type, MenuType::StatusMenu);
  EXPECT_EQ(OpenMenuCalls().back().parameter, 64 + 8);
  EXPECT_EQ(OpenMenuCalls().back().parent, MenuRoot);
}

// A party of one still shows where the pointer stands.
TEST_F(Storehouse, AGridOfOneEntryHoldsThePointer) {
  for (int32_t slot = 1; slot < 4; ++slot) GameState.PartySlots[slot] = -1;
  CClosetMenu* menu = Open();
  ASSERT_EQ(menu->Grid.Count, 1);
  // Puts the pointer target far from the entry first, so the checks pass only if this frame moves
  // it.
  PointerCursor::TargetX = 640;
  Frame();
  EXPECT_EQ(PointerCursor::TargetX, 20 + 14);
  EXPECT_EQ(PointerCursor::TargetY, 10 + 34);
}

// The windows slide to their places for each choice; the help stands on the
// side away from the pointer.
TEST_F(Storehouse, TheWindowsMoveWithTheChoice) {
  GameState.ItemStock[kSword] = 1;
  CClosetMenu* menu = ChooseRow(0, 0);
  ASSERT_EQ(menu->SelectedRow, 0);
  Frame();
  EXPECT_EQ(menu->MemberList.TargetX, 10);
  EXPECT_EQ(menu->StoreList.TargetX, 310);
  EXPECT_EQ(menu->StoreList.TargetY, 45);
  EXPECT_EQ(menu->CategorySelector.TargetX, 310);
  EXPECT_EQ(menu->CategorySelector.TargetY, 8);
  EXPECT_EQ(menu->CompareWindow.TargetX, -330) << "the none row is no equipment";
  Frame(KeyDown);
  Frame();
  EXPECT_EQ(menu->CompareWindow.TargetX, 0) << "a sword is";
  EXPECT_EQ(menu->CompareWindow.TargetY, 20);
  EXPECT_EQ(menu->HelpWindow.ItemId, kSword);
  // The pointer follows the stored item's row: the list put far left, then
  // far right of the middle.
  for (int32_t x : {0, 500}) {
    SCOPED_TRACE(x);
    menu->StoreList.SetPosition(x, 45);
    Frame();
    // Makes sure the list's move really brought the pointer to the side under test: left of 240
    // sends the help to 320, otherwise it goes to 0.
    ASSERT_EQ(PointerCursor::TargetX < 240, x < 240);
    EXPECT_EQ(menu->HelpWindow.TargetX, x < 240 ? 320 : 0);
    EXPECT_EQ(menu->HelpWindow.TargetY, 235);
  }
  // Two cancels go from the stored item through the row back to the grid, and the windows head for
  // the places they opened at.
  Frame(KeyCancel);
  Frame(KeyCancel);
  Frame();
  EXPECT_EQ(menu->HelpWindow.TargetX, -330) << "no member chosen";
  EXPECT_EQ(menu->StoreList.TargetX, 630);
  EXPECT_EQ(menu->MemberList.TargetX, 300);
}

// One trade: a row's content, the stored item chosen for it and its stock, then what both sides
// hold afterwards. A sound of -1 also marks the case where the stock is emptied after the list was
// built, so the trade must not happen.
struct PutCase {
  const char* what;
  ItemEntry row_before;
  int32_t item;  // the stored item chosen (416 the none row)
  int32_t stored;
  ItemEntry row_after;
  int32_t stock_after;      // of the chosen item
  int32_t old_stock_after;  // of the row's old item
  int32_t sound;            // -1 none
};

class StorehousePut : public Storehouse, public ::testing::WithParamInterface<PutCase> {};

TEST_P(StorehousePut, TheRowAndTheStorehouseTrade) {
  const PutCase& c = GetParam();
  CPlayerData& member = InSlot(0);
  const int32_t row = c.row_before.Item == kSpear ? 0 : FirstUseRow(member);
  member.SetItemEntryCount(row, c.row_before.Item, c.row_before.Count);
  // Must come before ChooseRow, because the list shows what was in stock when it was built. The
  // none row has no stock to fill.
  if (c.item != ItemId::None) GameState.ItemStock[c.item] = c.stored;
  CClosetMenu* menu = ChooseRow(0, row);
  // Looks the item up by id, since its position depends on what else is in stock.
  int32_t listed = 0;
  const std::vector<int32_t> ids = Ids(menu->StoreList);
  for (size_t i = 0; i < ids.size(); ++i) {
    if (ids[i] == c.item) listed = static_cast<int32_t>(i);
  }
  menu->StoreList.SetCursor(listed);
  if (c.sound < 0) GameState.ItemStock[c.item] = 0;  // run out since the list was built
  SoundEffectLog sounds;
  Frame(KeyDecide);
  EXPECT_EQ(sounds.Take(), c.sound < 0 ? std::vector<int32_t>{} : std::vector<int32_t>{c.sound});
  EXPECT_EQ(member.Items[row].Item, c.row_after.Item);
  EXPECT_EQ(member.Items[row].Count, c.row_after.Count);
  if (c.item != ItemId::None) {
    EXPECT_EQ(GameState.ItemStock[c.item], c.stock_after);
  }
  if (c.row_before.Item != ItemId::None && c.row_before.Item != c.item) {
    EXPECT_EQ(GameState.ItemStock[c.row_before.Item], c.old_stock_after);
  }
  EXPECT_EQ(menu->SelectedRow, c.sound < 0 ? row : -1) << "back to the row choice";
  if (c.sound >= 0) {
    // Even a sword put in the spear's place only lies in the row: the member does not take it as
    // main weapon.
    EXPECT_NE(member.MainWeaponRow, row) << "the row is not worn";
  }
  EXPECT_EQ(menu->MemberList.Rows[static_cast<size_t>(row)]->Value, c.row_after.Item);
}

// Equipment moves one piece at a time, so two swords leave 1 in stock and the row's count stays 0.
// Gems move as a whole stack: five onto three make 8 and empty the stock, and two amethysts
// replaced by garnets return as 2. The three herbs do not return, so their stock stays 0.
INSTANTIATE_TEST_SUITE_P(
    Storehouse, StorehousePut,
    ::testing::Values(
        PutCase{"the none row for the spear", {kSpear, 0}, ItemId::None, 0, {ItemId::None, 0}, 0, 1, 1},
        PutCase{"a sword for the spear", {kSpear, 0}, kSword, 2, {kSword, 0}, 1, 1, 1},
        PutCase{"five gems onto three", {kGarnet, 3}, kGarnet, 5, {kGarnet, 8}, 0, 0, 1},
        PutCase{"gems onto other gems", {kAmethyst, 2}, kGarnet, 5, {kGarnet, 5}, 0, 2, 1},
        PutCase{"a herb swapped out is lost", {kHerb, 3}, kGarnet, 4, {kGarnet, 4}, 0, 0, 1},
        PutCase{"run out", {kSpear, 0}, kSword, 1, {kSpear, 0}, 0, 0, -1}),
    [](const ::testing::TestParamInfo<PutCase>& info) {
      // GoogleTest names may not contain spaces, so "run out" becomes run_out.
      std::string name = info.param.what;
      for (char& ch : name) if (ch == ' ') ch = '_';
      return name;
    });

// "すべて" lists every stored item after the none row; another category only
// its own range.
TEST_F(Storehouse, TheCategoryNarrowsTheList) {
  GameState.ItemStock[kSword] = 1;
  GameState.ItemStock[kArmour] = 2;
  GameState.ItemStock[kGarnet] = 3;
  GameState.ItemStock[kFirstKey] = 1;
  CClosetMenu* menu = ChooseRow(0, 4);
  EXPECT_EQ(Ids(menu->StoreList), (std::vector<int32_t>{ItemId::None, kSword, kArmour, kGarnet, kFirstKey}));
  EXPECT_EQ(menu->StoreList.RowValues[1], ItemRowFlags::StoreCount);
  SoundEffectLog sounds;
  Frame(KeyRight);
  EXPECT_EQ(menu->Category, 1);
  EXPECT_EQ(Ids(menu->StoreList), (std::vector<int32_t>{ItemId::None, kSword}));
  // From 1 to 0, then past the first category to 13, the last of the fourteen.
  Frame(KeyLeft);
  Frame(KeyLeft);
  EXPECT_EQ(menu->Category, 13);
  EXPECT_EQ(Ids(menu->StoreList), (std::vector<int32_t>{ItemId::None, kFirstKey}));
  Frame(KeyLeft);
  EXPECT_EQ(Ids(menu->StoreList), (std::vector<int32_t>{ItemId::None, kGarnet}));
  EXPECT_EQ(menu->HelpWindow.ItemId, ItemId::None) << "the help follows the refilled list";
  // A taken item keeps the category.
  menu->StoreList.SetCursor(1);
  // The first press puts all three garnets into row 4 and returns to the row choice; the second
  // opens the storehouse list again, still on category 12, now with only the none row.
  Frame(KeyDecide);
  Frame(KeyDecide);
  EXPECT_EQ(Ids(menu->StoreList), std::vector<int32_t>{ItemId::None});
}

}  // namespace
