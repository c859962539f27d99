/*
 * Drives the shop menu and the flea market menu with simulated keys, one frame at a time, and
 * checks the goods list, the receiver grid, the preview windows, the sounds and the global
 * GameState. A purchase runs from the goods list to the grid of receivers and back, except for
 * birthstones, which go straight into the storehouse. GameState.Month decides which goods a shop
 * shows, and the party slots decide the grid, so both are set before the menu is opened. A refusal
 * must leave money and goods as they were, and the tests check this for lack of money, full
 * stacks, full lists and goods with no place. The flea market uses the same list and grid but
 * sells from eight places that empty one by one.
 */
#include "menus/shop_menus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "database/item_data.h"
#include "game/game_state.h"
#include "platform/input.h"
#include "platform/texture_cache.h"
#include "support/help_files.h"
#include "support/menu_recorder.h"
#include "support/scratch_folder.h"
#include "support/sound_effect_log.h"
#include "trade_menus_fixture.h"
#include "ui/golden_draws.h"
#include "ui/pointer_cursor.h"

namespace {

using Sounds = std::vector<int32_t>;

// These are numbers of goods lists, passed as the parameter when the shop opens; they are not item
// ids.
constexpr int32_t kWeaponShop = 3;
constexpr int32_t kGeneralStore = 6;
constexpr int32_t kJewelShop = 2;
// A grid entry, not an item. kHerb has the same number in the item table.
constexpr int32_t kStorehouse = 256;

// Prices of the built-in table the cases use.
constexpr int32_t kIronSword = 0;  // 300 M
constexpr int32_t kIronSpear = 18;  // 340 M
constexpr int32_t kGarnet = 288;    // a birthstone, 300 M
constexpr int32_t kHerb = 256;      // produce, 10 M
constexpr int32_t kWoodShield = 122;  // 250 M

// Gives 10000 M and month 1. Tests that buy inside a loop call it again for each case, since a
// purchase changes money and the members' rows.
void ResetShopState() {
  ResetTradeState(10000);
  GameState.Month = 1;
}

std::vector<int32_t> GoodsIds(const CShopMenu& menu) { return RowIds(menu.GoodsList); }

class ShopMenus : public TradeMenuTest {
 protected:
  void SetUp() override {
    TradeMenuTest::SetUp();
    ResetShopState();
  }

  // The list number and the option bits share one parameter, so a list number must stay clear of
  // the bits; the tests go up to 255.
  static CShopMenu* OpenShop(int32_t list, int32_t bits = 0) {
    return static_cast<CShopMenu*>(OpenMenu(MenuType::ShopMenu, MenuRoot, list | bits));
  }
  // A CFleaMarketMenu can be handed to the helpers for CShopMenu, so GoodsIds reads both kinds of
  // list.
  static CFleaMarketMenu* OpenFlea(int32_t bits = 0) {
    return static_cast<CFleaMarketMenu*>(OpenMenu(MenuType::FleaMarketMenu, MenuRoot, bits));
  }
  // Finds the goods by id, so a case does not depend on the row the item has in that month. If an
  // id is listed twice the first row is taken. A failed ASSERT leaves this helper only, and the
  // test goes on.
  static void PutCursorOn(CShopMenu& menu, int32_t item) {
    const std::vector<int32_t> ids = GoodsIds(menu);
    const auto at = std::find(ids.begin(), ids.end(), item);
    ASSERT_NE(at, ids.end()) << item;
    menu.GoodsList.SetCursor(static_cast<int32_t>(at - ids.begin()));
  }
  // The grid cursor onto the entry (a character or the storehouse).
  static void PutGridOn(CShopMenu& menu, int32_t entry) {
    // Writes both the cursor and Target, as a key move would set them. The preview windows are not
    // touched here, so a test that looks at them has to press a key as well.
    for (int32_t i = 0; i < menu.Grid.Count; ++i) {
      if (menu.Grid.Entries[i] == entry) {
        menu.Grid.Cursor = i;
        menu.Target = entry;
        return;
      }
    }
    FAIL() << "no entry " << entry;
  }
};

TEST_F(ShopMenus, TheGoodsAreTheMonthsRowFirstThenTheEarlierRowsSortedById) {
  // N marks goods of the current month, P goods from earlier months; both show the buying price.
  const int32_t N = ItemRowFlags::BuyPrice | ItemRowFlags::NewMark, P = ItemRowFlags::BuyPrice;
  // In the general store of month 5 the seven new ids 186 to 192 come first and the seventeen
  // older ones follow from 122 upwards. Ids are sorted within the older part only: the new part of
  // list 0 keeps the order of its row, with 290 before 21. Doubles are kept in both parts.
  struct Case {
    int32_t list, month;
    std::vector<int32_t> ids, values;
  } cases[] = {
      {kWeaponShop, 1, {0, 18, 36, 54, 72}, {N, N, N, N, N}},
      // Month 3 adds nothing to the weapons: every row is an old one.
      {kWeaponShop, 3, {0, 1, 18, 19, 36, 37, 54, 55, 72, 73}, std::vector<int32_t>(10, P)},
      {kGeneralStore, 5,
       {186, 187, 188, 189, 190, 191, 192, 122, 123, 126, 138, 139, 142, 154, 155, 160, 170, 172,
        173, 197, 198, 199, 200, 201},
       {N, N, N, N, N, N, N, P, P, P, P, P, P, P, P, P, P, P, P, P, P, P, P, P}},
      // The market's list: twice the same stone in a row stays twice.
      {0, 3, {290, 290, 21, 39, 192, 159, 172, 186, 289, 289}, {N, N, N, N, N, P, P, P, P, P}},
      {kJewelShop, 1, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "list " << c.list << " month " << c.month);
    ResetMenusForTest();
    GameState.Month = c.month;
    CShopMenu* menu = OpenShop(c.list);
    // An empty list still has one row, which holds no item, so the cursor has a row to stand on
    // and SelectedItem gives ItemId::None.
    if (c.ids.empty()) {
      EXPECT_EQ(menu->GoodsList.Count, 1) << "a list with no goods";
      EXPECT_EQ(menu->SelectedItem(), ItemId::None);
      continue;
    }
    EXPECT_EQ(GoodsIds(*menu), c.ids);
    EXPECT_EQ(menu->GoodsList.RowValues, c.values);
    EXPECT_EQ(menu->GoodsList.VisibleRows, 8);
    EXPECT_EQ(menu->GoodsList.X, 40);
    EXPECT_EQ(menu->GoodsList.Y, 80);
    EXPECT_TRUE(menu->GoodsList.Paging);
  }
}

// A shop number from a script past the 18 lists, and a month from a save
// past the table's rows, read no row outside the table.
TEST_F(ShopMenus, ListsAndMonthsOutsideTheTableShowNoGoods) {
  // The lists are numbered 0 to 17, so 18 is the first number outside. The menu keeps the number
  // it was given but shows one row without an item, and decide on it is refused.
  for (int32_t list : {18, 200, 255}) {
    SCOPED_TRACE(list);
    ResetMenusForTest();
    CShopMenu* menu = OpenShop(list);
    EXPECT_EQ(menu->ShopList, list);
    EXPECT_EQ(menu->SelectedItem(), ItemId::None);
    SoundEffectLog sounds;
    const int32_t money = GameState.Money;
    Frame(KeyDecide);
    EXPECT_EQ(sounds.Take(), Sounds{4}) << "nothing to buy";
    EXPECT_EQ(GameState.Money, money);
    EXPECT_EQ(menu->Phase, CShopMenu::kChoosingGoods);
  }
  ResetMenusForTest();
  // Month 18 has no row of its own, so no goods are new: all 35 ids count as older ones, come
  // sorted and carry the price flag alone.
  GameState.Month = 18;  // a save may hold 1-18
  CShopMenu* menu = OpenShop(kWeaponShop);
  const std::vector<int32_t> all = {0,  1,  2,  6,  10, 14, 18, 19, 20, 24, 28, 32, 36, 37, 38,
                                    42, 43, 46, 50, 54, 55, 56, 60, 61, 64, 65, 68, 72, 73, 74,
                                    75, 78, 82, 83, 86};
  EXPECT_EQ(GoodsIds(*menu), all);
  EXPECT_EQ(menu->GoodsList.RowValues, std::vector<int32_t>(all.size(), ItemRowFlags::BuyPrice));
}

// Where decide and cancel lead, what they cost and what they sound like.
TEST_F(ShopMenus, DecideBuysForTheChosenReceiver) {
  // Sound 1 opens the grid, 15 is a purchase and 4 a refusal. Lack of money is refused on the
  // goods list already, and so is a birthstone with 99 in stock. A storehouse with 99 spears can
  // refuse only on the second decide, when the receiver is known. The pair 299 and 300 tests the
  // limit: the exact price is enough and leaves 0.
  struct Case {
    const char* name;
    int32_t list, item, money, stock, target;  // target -1: no grid
    Sounds first, second;
    int32_t money_after, stock_after;
    bool in_row0;  // the member's first row holds the item
  } cases[] = {
      {"a weapon for the first member", kWeaponShop, kIronSword, 1000, 0, 0, {1}, {15}, 700, 0, true},
      {"a weapon into the storehouse", kWeaponShop, kIronSpear, 1000, 4, kStorehouse, {1}, {15}, 660, 5, false},
      {"the storehouse full of it", kWeaponShop, kIronSpear, 1000, 99, kStorehouse, {1}, {4}, 1000, 99, false},
      {"a birthstone at once", 9, kGarnet, 1000, 3, -1, {15}, {}, 700, 4, false},
      {"a full stack of stones", 9, kGarnet, 1000, 99, -1, {4}, {}, 1000, 99, false},
      {"not enough money", kWeaponShop, kIronSword, 299, 0, -1, {4}, {}, 299, 0, false},
      {"just enough money", kWeaponShop, kIronSword, 300, 0, 0, {1}, {15}, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetShopState();
    GameState.Money = c.money;
    GameState.ItemStock[c.item] = c.stock;
    CShopMenu* menu = OpenShop(c.list);
    PutCursorOn(*menu, c.item);
    const int32_t member = GameState.PartySlots[0];
    // A copy taken before the purchase, to compare with the rows afterwards.
    const ItemEntry row0 = GameState.Characters[member].Items[0];
    SoundEffectLog sounds;
    Frame(KeyDecide);
    EXPECT_EQ(sounds.Take(), c.first);
    if (c.target >= 0) {
      ASSERT_EQ(menu->Phase, CShopMenu::kChoosingTarget);
      PutGridOn(*menu, c.target);
      Frame(KeyDecide);
      EXPECT_EQ(sounds.Take(), c.second);
      // A refused purchase keeps the grid open.
      EXPECT_EQ(menu->Phase, c.second == Sounds{15} ? CShopMenu::kChoosingGoods
                                                     : CShopMenu::kChoosingTarget);
    } else {
      EXPECT_EQ(menu->Phase, CShopMenu::kChoosingGoods) << "no grid";
    }
    EXPECT_EQ(GameState.Money, c.money_after);
    EXPECT_EQ(GameState.ItemStock[c.item], c.stock_after);
    const CPlayerData& record = GameState.Characters[member];
    // A weapon bought for a member is put in at row 0, pushes the old first weapon to row 1 and is
    // worn. In the other cases row 0 must be unchanged, which shows that a refused or stored
    // purchase leaves the member alone.
    if (c.in_row0) {
      EXPECT_EQ(record.Items[0].Item, c.item);
      EXPECT_EQ(record.Items[1].Item, row0.Item) << "the weapons move down a row";
      EXPECT_EQ(record.MainWeaponRow, 0) << "worn at once";
    } else {
      EXPECT_EQ(record.Items[0].Item, row0.Item);
    }
    EXPECT_EQ(menu->State, 0);
  }
}

TEST_F(ShopMenus, CancelLeavesTheGridThenTheShop) {
  CShopMenu* menu = OpenShop(kWeaponShop);
  PutCursorOn(*menu, kIronSword);
  SoundEffectLog sounds;
  Frame(KeyDecide);
  ASSERT_EQ(menu->Phase, CShopMenu::kChoosingTarget);
  Frame(KeyCancel);
  // The 1 is the grid opening and the 2 the cancel. Nothing is charged, since money changes only
  // with a receiver chosen.
  EXPECT_EQ(sounds.Take(), (Sounds{1, 2}));
  EXPECT_EQ(menu->Phase, CShopMenu::kChoosingGoods);
  EXPECT_EQ(menu->State, 0);
  EXPECT_EQ(GameState.Money, 10000);
  Frame(KeyCancel);
  EXPECT_EQ(sounds.Take(), Sounds{2});
  EXPECT_EQ(menu->State, 1);
  const CPlaneWindow* windows[] = {&menu->GoodsList,   &menu->HelpWindow,    &menu->InfoWindow,
                                   &menu->Grid.Window, &menu->EquippedList, &menu->CompareWindow};
  for (const CPlaneWindow* w : windows) {
    // A window counts as fully open at 12, so a value above that means it is on its way to closed.
    EXPECT_GT(w->OpenState, 12) << "every window closes with the shop";
  }
}

// Up and down move the goods cursor with the cursor sound and bring the new
// row's help text; the grid does not move meanwhile.
TEST_F(ShopMenus, TheGoodsCursorBringsItsHelpText) {
  ScratchFolder folder;
  WriteItemHelpEntry(kIronSword, "剣の話");
  WriteItemHelpEntry(kIronSpear, "槍の話");
  // Item 72 is the fifth and last row of the weapon shop in month 1, which the two Up keys below
  // reach by wrapping from row 0.
  WriteItemHelpEntry(72, "杖の話");
  CShopMenu* menu = OpenShop(kWeaponShop);
  ASSERT_NE(menu->HelpText, nullptr) << "the first row's help at once";
  EXPECT_STREQ(menu->HelpText.get(), "剣の話");
  SoundEffectLog sounds;
  Frame(KeyDown);
  EXPECT_EQ(menu->GoodsList.Cursor, 1);
  EXPECT_EQ(sounds.Take(), Sounds{0});
  EXPECT_STREQ(menu->HelpText.get(), "槍の話");
  EXPECT_EQ(menu->Grid.Cursor, 0);
  Frame(KeyUp);
  // From row 1 the first Up goes to row 0 and the second wraps to row 4.
  Frame(KeyUp);
  EXPECT_EQ(menu->GoodsList.Cursor, 4) << "wraps to the last row";
  EXPECT_STREQ(menu->HelpText.get(), "杖の話");
}

// A member who cannot take the item: the grid stays open, nothing is charged.
TEST_F(ShopMenus, AFullListRefusesAndCostsNothing) {
  CShopMenu* menu = OpenShop(kGeneralStore);
  PutCursorOn(*menu, kWoodShield);
  CPlayerData& member = GameState.Characters[GameState.PartySlots[0]];
  // Taken away after the shop is open but before the choice. The shield is an accessory and has
  // then no row it could go to, so the second decide is refused although the money would do.
  member.AccessorySlots = 0;  // nowhere to put an accessory
  SoundEffectLog sounds;
  Frame(KeyDecide);
  Frame(KeyDecide);
  EXPECT_EQ(sounds.Take(), (Sounds{1, 4}));
  EXPECT_EQ(menu->Phase, CShopMenu::kChoosingTarget);
  EXPECT_EQ(GameState.Money, 10000);
}

// A member and a piece of equipment: the member's values with it slide in
// at x 30, and over them the rows it would compete with; the storehouse
// sends both away, and the end of the choice parks them.
TEST_F(ShopMenus, TheReceiverPreviewFollowsTheGrid) {
  // The rows shown are those of the same kind as the goods: weapons use rows 0 to 2, armour row 3,
  // and accessories start at row 4 with as many rows as the member has slots.
  struct Case {
    int32_t list, item;
    int32_t first_row, rows;  // rows -1: the member's accessory slots
  } cases[] = {
      {kWeaponShop, kIronSword, 0, 3},
      {4, 94, 3, 1},
      {kGeneralStore, kWoodShield, 4, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    ResetShopState();
    CShopMenu* menu = OpenShop(c.list);
    PutCursorOn(*menu, c.item);
    const int32_t character = GameState.PartySlots[0];
    const CPlayerData& member = GameState.Characters[character];
    const int32_t rows = c.rows < 0 ? member.AccessorySlots : c.rows;
    // A value other than 0, so that the 0 checked after the decide on the grid must come from a
    // restart.
    PointerCursor::Counter = 9;
    Frame(KeyDecide);
    ASSERT_EQ(menu->Target, character);
    EXPECT_EQ(menu->EquippedList.X, 30) << "it rises from below the screen";
    EXPECT_EQ(menu->EquippedList.Y, 660);
    // The decide sets the starting places and the targets in one frame, so the positions here are
    // those from before any sliding.
    EXPECT_EQ(menu->CompareWindow.X, -400) << "and the values slide in from the left";
    EXPECT_EQ(menu->CompareWindow.TargetX, 30);
    EXPECT_EQ(menu->CompareWindow.TargetY, 260);
    EXPECT_EQ(menu->CompareWindow.OpenState, 12) << "open at once";
    EXPECT_EQ(menu->CompareWindow.Member, &member);
    EXPECT_EQ(menu->CompareWindow.Previewed, c.item);
    ASSERT_EQ(menu->EquippedList.Count, rows);
    for (int32_t i = 0; i < rows; ++i) {
      const int32_t row = c.first_row + i;
      // A member's list may be shorter than the accessory slots reach; rows past its end are
      // expected to show no item.
      EXPECT_EQ(menu->EquippedList.Rows[i]->Value,
                row < member.ListSize ? member.Items[row].Item : ItemId::None);
    }
    EXPECT_EQ(menu->EquippedList.TargetX, 30);
    // The list ends above the values at y 260, needing 26 for each row and 31 more: three weapon
    // rows give 260 - 78 - 31 = 151, one armour row gives 203.
    EXPECT_EQ(menu->EquippedList.TargetY, 260 - 26 * rows - 31);
    EXPECT_FALSE(menu->EquippedList.Highlight);

    PutGridOn(*menu, GameState.PartySlots[1]);
    // The cursor goes back to the first entry so that the Down key itself makes the move to the
    // second, which is what refreshes the preview.
    menu->Grid.Cursor = 0;
    Frame(KeyDown);
    EXPECT_EQ(menu->Target, GameState.PartySlots[1]);
    EXPECT_EQ(menu->CompareWindow.Member, &GameState.Characters[GameState.PartySlots[1]]);

    // One before the last entry, so Down lands on the storehouse. It has no values to compare, and
    // both windows are sent off the screen, the values to the left and the list downwards.
    menu->Grid.Cursor = menu->Grid.Count - 2;
    Frame(KeyDown);
    ASSERT_EQ(menu->Target, kStorehouse);
    EXPECT_EQ(menu->CompareWindow.TargetX, -480);
    EXPECT_EQ(menu->EquippedList.TargetX, 30);
    EXPECT_EQ(menu->EquippedList.TargetY, 660);

    // Up returns to a member, so there is a preview again that the end of the choice has to send
    // away.
    Frame(KeyUp);
    Frame(KeyDecide);
    EXPECT_EQ(PointerCursor::Counter, 0) << "decide on the grid restarts the pointer";
    Frame(KeyCancel);
    EXPECT_EQ(menu->CompareWindow.TargetX, -480);
    EXPECT_EQ(menu->EquippedList.TargetY, 660);
  }
}

TEST_F(ShopMenus, TheGridListsTheMembersAndTheStorehouse) {
  // Leaves a gap at slot 1 and puts characters 7 and 9 into slots 4 and 6. Entries and slots then
  // differ, so a mix-up of the two would show.
  GameState.PartySlots[1] = -1;
  GameState.PartySlots[4] = 7;
  GameState.PartySlots[6] = 9;
  // Entries holds character numbers without gaps, and Slots the party slot each came from, with -1
  // for the storehouse. kNoReserve leaves out slots 4 and up, so 7 and 9 disappear; kNoStorehouse
  // drops the last entry.
  struct Case {
    int32_t bits;
    std::vector<int32_t> entries, slots;
  } cases[] = {
      {0, {0, 2, 3, 7, 9, kStorehouse}, {0, 2, 3, 4, 6, -1}},
      {CShopMenu::kNoReserve, {0, 2, 3, kStorehouse}, {0, 2, 3, -1}},
      {CShopMenu::kNoStorehouse, {0, 2, 3, 7, 9}, {0, 2, 3, 4, 6}},
      {CShopMenu::kNoReserve | CShopMenu::kNoStorehouse, {0, 2, 3}, {0, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    ResetMenusForTest();
    CShopMenu* menu = OpenShop(kWeaponShop, c.bits);
    const TargetGrid& grid = menu->Grid;
    // Entries past Count are not compared, as only the first Count of the array belong to the
    // grid.
    EXPECT_EQ(std::vector<int32_t>(grid.Entries, grid.Entries + grid.Count), c.entries);
    EXPECT_EQ(std::vector<int32_t>(grid.Slots, grid.Slots + grid.Count), c.slots);
    EXPECT_EQ(menu->Target, 0) << "the first entry";
    EXPECT_EQ(grid.Window.X, 360);
    EXPECT_EQ(grid.Window.Width, 240);
    EXPECT_EQ(grid.Window.Height, 370);
  }
}

TEST_F(ShopMenus, TheGridStopsAtFifteenMembers) {
  // Fills slots 0 to 14 and empties the rest. With the storehouse this makes sixteen entries, two
  // full columns of eight.
  for (int32_t slot = 0; slot < 19; ++slot) GameState.PartySlots[slot] = slot < 15 ? slot : -1;
  CShopMenu* menu = OpenShop(kWeaponShop);
  EXPECT_EQ(menu->Grid.Count, 16) << "fifteen members and the storehouse";
  EXPECT_EQ(menu->Grid.Entries[15], kStorehouse);
}

// Up and down wrap within a column (past the last entry: the column's first
// going down, the last entry going up); left and right switch columns once
// there are more than eight entries.
TEST_F(ShopMenus, TheGridCursorMovesWithinAndAcrossColumns) {
  // Twelve entries stand as 0 to 7 and 8 to 11. Down from 7 gives 0 and from 11 gives 8, and Up
  // from 8 gives 11. Left and Right both change the column by eight, so 3 goes to 11 and 9 goes to
  // 1. With five entries there is one column, and Left does nothing.
  struct Case {
    int32_t count, from;
    int key;
    int32_t to;
  } cases[] = {
      {5, 0, KeyDown, 1},  {5, 4, KeyDown, 0},   {5, 0, KeyUp, 4},    {5, 2, KeyLeft, 2},
      {12, 7, KeyDown, 0}, {12, 11, KeyDown, 8}, {12, 8, KeyUp, 11},  {12, 3, KeyRight, 11},
      {12, 2, KeyLeft, 10}, {12, 9, KeyRight, 1}, {12, 10, KeyUp, 9}, {16, 15, KeyDown, 8},
      {16, 5, KeyLeft, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.count << " entries, from " << c.from << " key " << c.key);
    ResetMenusForTest();
    // One member fewer than the wanted count, because the storehouse adds the last entry.
    for (int32_t slot = 0; slot < 19; ++slot) GameState.PartySlots[slot] = slot < c.count - 1 ? slot : -1;
    CShopMenu* menu = OpenShop(kWeaponShop);
    ASSERT_EQ(menu->Grid.Count, c.count);
    PutCursorOn(*menu, kIronSword);
    Frame(KeyDecide);
    // Only the cursor is moved by hand; Target stays at the first entry. A key that moves nothing
    // must leave it there, which is why the check below expects entry 0 in that case.
    menu->Grid.Cursor = c.from;
    SoundEffectLog sounds;
    Frame(c.key);
    EXPECT_EQ(menu->Grid.Cursor, c.to);
    EXPECT_EQ(sounds.Take(), c.count <= 8 && (c.key == KeyLeft || c.key == KeyRight) ? Sounds{}
                                                                                    : Sounds{0});
    EXPECT_EQ(menu->Target, menu->Grid.Entries[c.to == c.from ? 0 : c.to]) << "set by a move";
    // The pointer's target is worked out before the key moves the cursor. From entry 11, column 1
    // and row 3, it is 360 + 96 + 14 = 470 across and 80 + 132 + 34 = 246 down.
    EXPECT_EQ(PointerCursor::TargetX, 360 + c.from / 8 * 96 + 14) << "where the cursor stood";
    EXPECT_EQ(PointerCursor::TargetY, 80 + c.from % 8 * 44 + 34);
  }
}

// The help key on a member shows the status page of that member's party
// slot (the grid leaves empty slots out); on the storehouse it does nothing.
TEST_F(ShopMenus, TheHelpKeyOnTheGridShowsThatSlotsMember) {
  GameState.PartySlots[1] = -1;
  GameState.PartySlots[5] = 8;
  CShopMenu* menu = OpenShop(kWeaponShop);
  PutCursorOn(*menu, kIronSword);
  Frame(KeyDecide);
  // The parameter is 64 plus the party slot, not the grid position: the entries come from slots 0,
  // 2, 3 and 5, so the third entry gives 67.
  struct Case {
    int32_t cursor, parameter;
  } cases[] = {{0, 64}, {1, 66}, {2, 67}, {3, 69}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cursor);
    menu->Grid.Cursor = c.cursor;
    const size_t before = OpenMenuCalls().size();
    Frame(KeyMenu);
    ASSERT_EQ(OpenMenuCalls().size(), before + 1);
    EXPECT_EQ(OpenMenuCalls().back().type, MenuType::StatusMenu);
    EXPECT_EQ(OpenMenuCalls().back().parent, MenuRoot);
    EXPECT_EQ(OpenMenuCalls().back().parameter, c.parameter);
    // The status page was opened with MenuRoot as its parent but hangs below the shop. It has to
    // be closed, and fourteen frames pass, before the shop takes the help key for the next entry.
    menu->Child->Close();
    for (int i = 0; i < 14; ++i) Frame();
    ASSERT_EQ(menu->Child, nullptr);
  }
  menu->Grid.Cursor = 4;
  ASSERT_EQ(menu->Grid.Entries[4], kStorehouse);
  const size_t before = OpenMenuCalls().size();
  Frame(KeyMenu);
  EXPECT_EQ(OpenMenuCalls().size(), before);
}

TEST_F(ShopMenus, TheFleaMarketSellsEachGoodOnce) {
  // Eight places, where 416 means that nothing is on sale there.
  const int32_t goods[8] = {kIronSpear, kGarnet, 416, kWoodShield, 416, 416, 416, 416};
  std::copy(goods, goods + 8, GameState.FleaMarketGoods);
  std::fill(std::begin(GameState.FleaMarketNew), std::end(GameState.FleaMarketNew), 0);
  // The mark on a row comes from the place's own flag, set here for place 1 only. The flags by
  // item in MarketNew are a separate thing and are cleared when the menu opens.
  GameState.FleaMarketNew[1] = 1;
  GameState.MarketStock[kGarnet] = 2;
  GameState.MarketStock[kIronSpear] = 1;
  GameState.MarketNew[kGarnet] = 1;
  GameState.MarketNew[kIronSpear] = 1;
  GameState.ItemStock[kGarnet] = 0;
  CFleaMarketMenu* menu = OpenFlea();
  EXPECT_EQ(GoodsIds(*menu), std::vector<int32_t>(goods, goods + 8));
  const int32_t P = ItemRowFlags::BuyPrice;
  EXPECT_EQ(menu->GoodsList.RowValues, (std::vector<int32_t>{P, P | ItemRowFlags::NewMark, P, P, P, P, P, P}));
  EXPECT_EQ(GameState.MarketNew[kGarnet], 0) << "seen";
  EXPECT_EQ(GameState.MarketNew[kIronSpear], 0);

  SoundEffectLog sounds;
  menu->GoodsList.SetCursor(1);
  // A birthstone needs no receiver, so one decide buys it. The market still has one left of two,
  // yet the place is emptied, and a second decide there is refused.
  Frame(KeyDecide);
  EXPECT_EQ(sounds.Take(), Sounds{15});
  EXPECT_EQ(GameState.Money, 10000 - 300);
  EXPECT_EQ(GameState.ItemStock[kGarnet], 1);
  EXPECT_EQ(GameState.MarketStock[kGarnet], 1);
  EXPECT_EQ(GameState.FleaMarketGoods[1], 416);
  EXPECT_EQ(menu->GoodsList.Rows[1]->Value, 416) << "the row shows no item";
  Frame(KeyDecide);
  EXPECT_EQ(sounds.Take(), Sounds{4}) << "sold out";
  EXPECT_EQ(GameState.Money, 10000 - 300);

  menu->GoodsList.SetCursor(0);
  // The spear needs a receiver: the first decide opens the grid, the second gives it to the first
  // member. Each purchase takes one from the market's stock and empties its own place.
  Frame(KeyDecide);
  Frame(KeyDecide);
  EXPECT_EQ(sounds.Take(), (Sounds{1, 15}));
  EXPECT_EQ(GameState.Characters[GameState.PartySlots[0]].Items[0].Item, kIronSpear);
  EXPECT_EQ(GameState.MarketStock[kIronSpear], 0);
  EXPECT_EQ(GameState.FleaMarketGoods[0], 416);
  EXPECT_EQ(GameState.Money, 10000 - 300 - 340);
}

// Produce has no place in the storehouse, whoever it is bought for: refused
// and not charged (the market keeps it).
TEST_F(ShopMenus, TheFleaMarketRefusesProduce) {
  // All places are emptied first so that the herb in place 0 is the one thing on sale.
  std::fill(std::begin(GameState.FleaMarketGoods), std::end(GameState.FleaMarketGoods), 416);
  GameState.FleaMarketGoods[0] = kHerb;
  GameState.MarketStock[kHerb] = 1;
  CFleaMarketMenu* menu = OpenFlea();
  SoundEffectLog sounds;
  Frame(KeyDecide);
  Frame(KeyDecide);
  // The refusal for the member leaves the grid open, so the storehouse can be tried next without
  // choosing the herb again.
  menu->Grid.Cursor = menu->Grid.Count - 1;
  menu->Target = kStorehouse;
  Frame(KeyDecide);
  // One sound 1 for the grid, then a refusal for the member and one for the storehouse.
  EXPECT_EQ(sounds.Take(), (Sounds{1, 4, 4}));
  EXPECT_EQ(GameState.Money, 10000);
  EXPECT_EQ(GameState.MarketStock[kHerb], 1);
  EXPECT_EQ(GameState.FleaMarketGoods[0], kHerb);
}

// A price below 0 is charged as nothing, and nothing is given back.
TEST_F(ShopMenus, ANegativePriceCostsNothing) {
  constexpr int32_t kPowerGlove = 156;  // priced -1
  std::fill(std::begin(GameState.FleaMarketGoods), std::end(GameState.FleaMarketGoods), 416);
  GameState.FleaMarketGoods[0] = kPowerGlove;
  GameState.MarketStock[kPowerGlove] = 1;
  // With no money at all the purchase still goes through, as the charge is 0. Taking off the price
  // of -1 as it stands would leave 1 M instead.
  GameState.Money = 0;
  CFleaMarketMenu* menu = OpenFlea();
  SoundEffectLog sounds;
  Frame(KeyDecide);
  menu->Grid.Cursor = menu->Grid.Count - 1;
  menu->Target = kStorehouse;
  Frame(KeyDecide);
  EXPECT_EQ(sounds.Take(), (Sounds{1, 15}));
  EXPECT_EQ(GameState.Money, 0);
  EXPECT_EQ(GameState.ItemStock[kPowerGlove], 1);
}

// Goods from a bad record are no items, never an index past the tables.
TEST_F(ShopMenus, FleaGoodsOutsideTheItemsAreNoItems) {
  std::fill(std::begin(GameState.FleaMarketGoods), std::end(GameState.FleaMarketGoods), 416);
  // One number past the items and one below 0. Both rows are expected to read 416 like the empty
  // places, and decide on the first is refused.
  GameState.FleaMarketGoods[0] = 5000;
  GameState.FleaMarketGoods[1] = -3;
  CFleaMarketMenu* menu = OpenFlea();
  EXPECT_EQ(GoodsIds(*menu), std::vector<int32_t>(8, 416));
  SoundEffectLog sounds;
  Frame(KeyDecide);
  EXPECT_EQ(sounds.Take(), Sounds{4});
}

}  // namespace
