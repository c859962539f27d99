/*
 * Drives the selling menu and its yes/no question one frame at a time with simulated keys, then
 * checks the menu fields, the sounds played and the global GameState. A test puts goods into a
 * member's list or the storehouse, opens the sale, picks a seller in the grid, picks a row and
 * answers the question. The answer moves money, the seller's goods and the market's stock
 * together, so the sale tests look at all three. The goods must be in place before the sale is
 * opened or the seller is chosen, since the item list is filled at those moments. The last test
 * also buys through the shop menu first, so that both directions of a trade are covered on one
 * state.
 */
#include "menus/sell_menus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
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
#include "ui/pointer_cursor.h"

namespace {

using Sounds = std::vector<int32_t>;

// The grid entry that stands for the storehouse, beside the character numbers of the members.
// kHerb has the same number, but as an item id, so the two must not be mixed up in a call.
constexpr int32_t kStorehouse = 256;
constexpr int32_t kIronSword = 0;    // 300 M: sells for 150
constexpr int32_t kIronSpear = 18;   // 340 M: 170
constexpr int32_t kGarnet = 288;     // a stackable birthstone, 300 M: 150
constexpr int32_t kHerb = 256;       // produce: sells for nothing
constexpr int32_t kPowerGlove = 156; // priced -1: nothing
constexpr int32_t kOrange = 326;     // fruit, one to an entry, 10 M: 5

// Starts each test with 1000 M, an empty storehouse and an empty market, and works on the member
// in party slot 0.
class SellMenus : public TradeMenuTest {
 protected:
  void SetUp() override {
    TradeMenuTest::SetUp();
    Reset();
  }
  // Also called inside the loops over cases, because a sale leaves money, market stock and changed
  // rows behind. The stock arrays are cleared here so that a case can compare them with exact
  // counts.
  void Reset() {
    ResetTradeState(1000);
    std::fill(std::begin(GameState.ItemStock), std::end(GameState.ItemStock), 0);
    std::fill(std::begin(GameState.MarketStock), std::end(GameState.MarketStock), 0);
    member_ = GameState.PartySlots[0];
  }
  CPlayerData& Member() { return GameState.Characters[member_]; }
  // A free row after the equipment rows of the first member.
  int32_t FreeRow() {
    // Rows 0 to 2 are weapons, row 3 is the armour and the accessories start at row 4, so with two
    // accessory slots the search begins at row 6. Goods put there are not worn.
    for (int32_t row = 4 + Member().AccessorySlots; row < Member().ListSize; ++row) {
      if (Member().Items[row].Item == ItemId::None) return row;
    }
    // ADD_FAILURE does not leave the test, so a row must still be returned; the test is already
    // marked as failed by then.
    ADD_FAILURE() << "no free row";
    return 0;
  }

  // The cast is unchecked and relies on MenuType::SellMenu creating a CSellMenu.
  static CSellMenu* OpenSale(int32_t bits = 0) {
    return static_cast<CSellMenu*>(OpenMenu(MenuType::SellMenu, MenuRoot, bits));
  }
  // Gives null when no question is open, which the tests use as the sign of a refusal in the list
  // or of a finished closing.
  static CSellYesNoMenu* Question() {
    return dynamic_cast<CSellYesNoMenu*>(FindOpenMenu(MenuType::SellYesNoMenu));
  }
  // Into the item list of the grid's entry, the cursor on `row`.
  static void ChooseSeller(CSellMenu& menu, int32_t entry, int32_t row) {
    // Sets the cursor and Target by hand instead of walking the grid with keys, so ChangeSource
    // has to be called to refill the list for the new seller. The decide key then enters the item
    // list and plays sound 1, which callers must expect or take from their log. The menu has to be
    // in the seller phase on entry. A failed ASSERT here leaves this helper but not the calling
    // test.
    for (int32_t i = 0; i < menu.Grid.Count; ++i) {
      if (menu.Grid.Entries[i] != entry) continue;
      menu.Grid.Cursor = i;
      menu.Target = entry;
      menu.ChangeSource();
      Frame(KeyDecide);
      ASSERT_EQ(menu.Phase, CSellMenu::kChoosingItem);
      menu.GoodsList.SetCursor(row);
      return;
    }
    FAIL() << "no entry " << entry;
  }

  int32_t member_ = 0;
};

TEST_F(SellMenus, TheListsShowTheSellPriceAndKeepTheEquippedMark) {
  const int32_t row = FreeRow();
  // A stack of five in an unworn row, to show below that its count adds no bits to the row's
  // value.
  Member().SetItemEntryCount(row, kGarnet, 5);
  CSellMenu* menu = OpenSale();
  EXPECT_EQ(menu->GoodsList.X, 40);
  EXPECT_EQ(menu->GoodsList.Y, 80);
  EXPECT_EQ(menu->GoodsList.Width, 320);
  EXPECT_EQ(menu->GoodsList.VisibleRows, 8);
  EXPECT_EQ(menu->Phase, CSellMenu::kChoosingSeller);
  EXPECT_EQ(menu->Target, member_);
  EXPECT_EQ(menu->HelpText, nullptr) << "no help before an item is chosen";
  ASSERT_EQ(menu->GoodsList.Count, Member().ListSize) << "every row, empty ones too";
  for (int32_t i = 0; i < menu->GoodsList.Count; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(menu->GoodsList.Rows[i]->Value, Member().Items[i].Item);
    // The worn weapon and armour keep their band in the sale list, in addition to the sell price
    // flag.
    const bool worn = i == Member().MainWeaponRow || i == Member().ArmourRow;
    if (worn) {
      EXPECT_EQ(menu->GoodsList.RowValues[i], ItemRowFlags::SellPrice | ItemRowFlags::KindBand);
    }
    if (i == row) {
      EXPECT_EQ(menu->GoodsList.RowValues[i], ItemRowFlags::SellPrice) << "no count bits";
    }
  }

  // Three ids with stock, given in rising order; the list is expected to hold exactly these,
  // without rows for ids that have a count of 0.
  GameState.ItemStock[kIronSpear] = 2;
  GameState.ItemStock[kGarnet] = 7;
  GameState.ItemStock[400] = 1;
  // The storehouse is the last entry, so the cursor is put one before it and the Down key makes
  // the move. The goods cursor is first set to 3, otherwise the later check for 0 would prove
  // nothing.
  menu->Grid.Cursor = menu->Grid.Count - 2;
  menu->GoodsList.SetCursor(3);
  Frame(KeyDown);
  ASSERT_EQ(menu->Target, kStorehouse);
  EXPECT_EQ(RowIds(menu->GoodsList), (std::vector<int32_t>{kIronSpear, kGarnet, 400}));
  EXPECT_EQ(menu->GoodsList.RowValues, std::vector<int32_t>(3, ItemRowFlags::SellPrice));
  EXPECT_EQ(menu->GoodsList.Cursor, 0) << "a new seller starts at the top";
}

// Where decide leads in the item list, by what the row holds.
TEST_F(SellMenus, DecideAsksOnlyForWhatSellsForSomething) {
  // A quantity of 0 means the question asks no number: this holds for a stack of one and for goods
  // without a count. A stack of five starts at 1 with a maximum of 5. The maximum is compared only
  // where a quantity is asked, so its value in the other cases has no effect.
  struct Case {
    const char* name;
    int32_t item, count;
    bool opens;
    int32_t quantity, max;
  } cases[] = {
      {"a stack of five", kGarnet, 5, true, 1, 5},
      {"a stack of one", kGarnet, 1, true, 0, 1},
      {"a stone counted 0", kGarnet, 0, true, 0, 0},
      {"one orange", kOrange, 0, true, 0, 0},
      {"a sword", kIronSword, 0, true, 0, 0},
      {"a herb", kHerb, 3, false, 0, 0},
      {"a glove priced below 0", kPowerGlove, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    const int32_t row = FreeRow();
    Member().SetItemEntryCount(row, c.item, c.count);
    CSellMenu* menu = OpenSale();
    // In these tests sound 1 goes with entering or opening, 0 with a cursor move, 2 with cancel or
    // no, 4 with a refusal and 15 with a completed sale. Take hands over what was played since the
    // last call, so each step is checked apart.
    SoundEffectLog sounds;
    ChooseSeller(*menu, member_, row);
    EXPECT_EQ(sounds.Take(), Sounds{1});
    EXPECT_NE(menu->HelpText, nullptr);
    Frame(KeyDecide);
    if (!c.opens) {
      EXPECT_EQ(sounds.Take(), Sounds{4});
      EXPECT_EQ(Question(), nullptr);
      continue;
    }
    EXPECT_EQ(sounds.Take(), Sounds{1}) << "the question opens";
    ASSERT_EQ(OpenMenuCalls().back().type, MenuType::SellYesNoMenu);
    // The seller sits above bit 16 and the row below it: member 2 with row 7 would give 2 * 65536
    // + 7 = 131079.
    EXPECT_EQ(OpenMenuCalls().back().parameter, (member_ << 16) | row);
    EXPECT_EQ(OpenMenuCalls().back().parent, menu);
    CSellYesNoMenu* question = Question();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->Item, c.item);
    EXPECT_EQ(question->Quantity, c.quantity);
    if (c.quantity > 0) {
      EXPECT_EQ(question->MaxQuantity, c.max);
    }
    EXPECT_EQ(question->QuestionWindow.Height, c.quantity > 0 ? 160 : 100);
    // The bottom edge stays at 280, right where the yes/no list begins: a height of 160 starts at
    // 120, a height of 100 at 180.
    EXPECT_EQ(question->QuestionWindow.Y, 280 - question->QuestionWindow.Height);
    EXPECT_EQ(question->QuestionWindow.X, 140);
    EXPECT_EQ(question->YesNoList.X, 270);
    EXPECT_EQ(question->YesNoList.Y, 280);
  }
}

// An empty row of a member opens the question, which refuses at once; the
// empty storehouse's one row is refused in the list, before any count is
// read for it.
TEST_F(SellMenus, EmptyRowsAreRefused) {
  const int32_t row = FreeRow();
  CSellMenu* menu = OpenSale();
  SoundEffectLog sounds;
  ChooseSeller(*menu, member_, row);
  sounds.Take();
  Frame(KeyDecide);
  // Sound 1 comes from the question opening and 4 from its refusal, both within the same frame.
  EXPECT_EQ(sounds.Take(), (Sounds{1, 4}));
  ASSERT_NE(Question(), nullptr);
  EXPECT_EQ(Question()->State, 1) << "closed at once";
  // A closing menu stays in the tree for some frames with State 1; after fourteen idle frames it
  // is gone and the list takes keys again. The other loops of fourteen wait for the same thing.
  for (int i = 0; i < 14; ++i) Frame();
  EXPECT_EQ(Question(), nullptr);

  // Back from the item list to the grid, because ChooseSeller needs its decide key to act on the
  // grid.
  Frame(KeyCancel);
  ChooseSeller(*menu, kStorehouse, 0);
  ASSERT_EQ(menu->GoodsList.Count, 1);
  EXPECT_EQ(menu->GoodsList.Rows[0]->Value, ItemId::None);
  sounds.Take();
  // The number of opened menus is kept, since a question that opened and refused at once would
  // play sound 4 as well.
  const size_t opened = OpenMenuCalls().size();
  Frame(KeyDecide);
  EXPECT_EQ(sounds.Take(), Sounds{4});
  EXPECT_EQ(OpenMenuCalls().size(), opened) << "no question";
  EXPECT_EQ(GameState.Money, 1000);
}

// A question for what the storehouse does not hold (or for an id past the
// items) refuses at once and reads no count.
TEST_F(SellMenus, AQuestionForNothingStoredRefuses) {
  // Id 5 is a real item with a stock of 0. 40000 is above 32767 but below 65536, so it sets the
  // top bit of the low half without spilling into the source half.
  for (int32_t index : {5, 416, 40000}) {
    SCOPED_TRACE(index);
    ResetMenusForTest();
    SoundEffectLog sounds;
    auto* question = static_cast<CSellYesNoMenu*>(
        OpenMenu(MenuType::SellYesNoMenu, MenuRoot, (CSellMenu::kStorehouseSource << 16) | index));
    EXPECT_EQ(sounds.Take(), (Sounds{1, 4}));
    EXPECT_EQ(question->State, 1);
    EXPECT_EQ(question->Item, ItemId::None);
  }
}

// The help line follows the item cursor and comes back refreshed when the
// question closes.
TEST_F(SellMenus, TheHelpLineFollowsTheItemCursor) {
  ScratchFolder folder;
  WriteItemHelpEntry(kGarnet, "一月の石");
  WriteItemHelpEntry(kOrange, "甘い実");
  const int32_t row = FreeRow();
  Member().SetItemEntryCount(row, kGarnet, 2);
  Member().SetItemEntryCount(row + 1, kOrange, 0);
  CSellMenu* menu = OpenSale();
  // Starts one row above the stone, so that the Down key moves onto it and the move brings the
  // help text.
  ChooseSeller(*menu, member_, row - 1);
  Frame(KeyDown);
  EXPECT_STREQ(menu->HelpText.get(), "一月の石");
  Frame(KeyDown);
  EXPECT_STREQ(menu->HelpText.get(), "甘い実");
  Frame(KeyDecide);
  ASSERT_NE(Question(), nullptr);
  Frame();
  // The entry is rewritten while the question is open. The new words can then only appear if the
  // menu reads the entry again when it resumes; a kept text would still show the old ones.
  WriteItemHelpEntry(kOrange, "売れた実");
  Question()->Close();
  Frame();
  EXPECT_STREQ(menu->HelpText.get(), "売れた実") << "read again on resuming";
}

TEST_F(SellMenus, CancelGoesBackToTheGridThenCloses) {
  CSellMenu* menu = OpenSale();
  SoundEffectLog sounds;
  ChooseSeller(*menu, member_, 0);
  Frame(KeyCancel);
  // Sound 1 is the decide inside ChooseSeller, 2 the cancel. The first cancel drops the help text
  // and leaves the menu open; the second sets State to 1.
  EXPECT_EQ(sounds.Take(), (Sounds{1, 2}));
  EXPECT_EQ(menu->Phase, CSellMenu::kChoosingSeller);
  EXPECT_EQ(menu->HelpText, nullptr);
  EXPECT_EQ(menu->State, 0);
  Frame(KeyCancel);
  EXPECT_EQ(sounds.Take(), Sounds{2});
  EXPECT_EQ(menu->State, 1);
}

// The sale itself: money by half the price times the quantity, the market
// gains what is sold, the source loses it.
TEST_F(SellMenus, YesSellsTheQuantity) {
  // The keys start from a quantity of 1: two Rights give 3, and 3 * 150 adds 450, while one Left
  // wraps to all five for 750. For the stored stone the range is 1 to 1, so Left and Right both
  // stay at 1. `left` describes the member's row after the sale and is not read for the storehouse
  // cases, which compare the stock count instead.
  struct Case {
    const char* name;
    int32_t item, count;
    bool equipped, storehouse;
    std::vector<int> keys;  // before the decide on "はい"
    int32_t sold;
    ItemEntry left;
    int32_t money;
  } cases[] = {
      {"three of five", kGarnet, 5, false, false, {KeyRight, KeyRight}, 3, {kGarnet, 2}, 1000 + 450},
      {"all five", kGarnet, 5, false, false, {KeyLeft}, 5, {ItemId::None, 0}, 1000 + 750},
      {"a stack of one", kGarnet, 1, false, false, {}, 1, {ItemId::None, 0}, 1150},
      {"a single orange", kOrange, 0, false, false, {KeyRight}, 1, {ItemId::None, 0}, 1005},
      {"the worn sword", kIronSword, 0, true, false, {}, 1, {ItemId::None, 0}, 1150},
      {"two spears of four stored", kIronSpear, 4, false, true, {KeyRight}, 2, {}, 1000 + 340},
      {"a stored stone", kGarnet, 1, false, true, {KeyLeft, KeyRight}, 1, {}, 1150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    int32_t row = 0;
    if (c.storehouse) {
      GameState.ItemStock[c.item] = c.count;
    } else if (c.equipped) {
      row = Member().MainWeaponRow;
      // The sword replaces whatever is worn in this row, and Recalc runs before the sale opens so
      // that the member's values match the new weapon.
      Member().SetItemEntryCount(row, c.item, 0);
      Member().Recalc();
    } else {
      row = FreeRow();
      Member().SetItemEntryCount(row, c.item, c.count);
    }
    CSellMenu* menu = OpenSale();
    ChooseSeller(*menu, c.storehouse ? kStorehouse : member_, row);
    if (c.storehouse) {
      // Storehouse rows are not numbered by item id, so the row is looked up by its value.
      for (int32_t i = 0; i < menu->GoodsList.Count; ++i) {
        if (menu->GoodsList.Rows[i]->Value == c.item) menu->GoodsList.SetCursor(i);
      }
    }
    Frame(KeyDecide);
    CSellYesNoMenu* question = Question();
    ASSERT_NE(question, nullptr);
    if (c.storehouse) {
      EXPECT_EQ(question->Source, CSellMenu::kStorehouseSource);
      // For the storehouse the low half of the parameter is an item id, where for a member it is a
      // row.
      EXPECT_EQ(question->Index, c.item);
      EXPECT_EQ(question->Quantity, 1) << "the storehouse always asks how many";
      EXPECT_EQ(question->MaxQuantity, c.count);
    }
    // An idle frame runs between opening the question and its first key, here and wherever else
    // the tests answer it.
    Frame();
    for (int key : c.keys) Frame(key);
    // A question without a quantity leaves it at 0 and sells one piece.
    EXPECT_EQ(question->Quantity > 0 ? question->Quantity : 1, c.sold);
    SoundEffectLog sounds;
    Frame(KeyDecide);
    EXPECT_EQ(sounds.Take(), Sounds{15});
    EXPECT_EQ(question->State, 1);
    EXPECT_EQ(GameState.Money, c.money);
    EXPECT_EQ(GameState.MarketStock[c.item], c.sold);
    if (c.storehouse) {
      EXPECT_EQ(GameState.ItemStock[c.item], c.count - c.sold);
    } else {
      EXPECT_EQ(Member().Items[row].Item, c.left.Item);
      EXPECT_EQ(Member().Items[row].Count, c.left.Count);
    }
    if (c.equipped) {
      EXPECT_EQ(Member().MainWeaponRow, -1) << "taken off";
    }

    // The list shows the sale as soon as the question closes.
    Frame();
    EXPECT_EQ(menu->Phase, CSellMenu::kChoosingItem);
    if (!c.storehouse) {
      EXPECT_EQ(menu->GoodsList.Rows[row]->Value, c.left.Item);
    }
    // Once the last piece is sold the id must leave the storehouse list; the member's row stays
    // and shows no item.
    if (c.storehouse && c.sold == c.count) {
      for (int32_t i = 0; i < menu->GoodsList.Count; ++i) EXPECT_NE(menu->GoodsList.Rows[i]->Value, c.item);
    }
  }
}

TEST_F(SellMenus, TheQuantityWrapsAndNoOrCancelSellNothing) {
  const int32_t row = FreeRow();
  Member().SetItemEntryCount(row, kGarnet, 4);
  CSellMenu* menu = OpenSale();
  ChooseSeller(*menu, member_, row);
  Frame(KeyDecide);
  CSellYesNoMenu* question = Question();
  ASSERT_NE(question, nullptr);
  Frame();
  // With a stack of four the quantity runs 1, 4, 3, 4, 1, 2, so it wraps at both ends. The upper
  // part of the flash tells the arrow, 0x100 for left and 0x200 for right, and the low part starts
  // at 4 and falls by one in an idle frame.
  struct Step {
    int key;
    int32_t quantity;
    int32_t flash;
  } steps[] = {
      {KeyLeft, 4, 0x104}, {KeyLeft, 3, 0x104}, {KeyRight, 4, 0x204}, {KeyRight, 1, 0x204}, {KeyRight, 2, 0x204},
  };
  SoundEffectLog sounds;
  for (const Step& s : steps) {
    Frame(s.key);
    EXPECT_EQ(question->Quantity, s.quantity);
    EXPECT_EQ(question->ArrowFlash, s.flash);
    EXPECT_EQ(sounds.Take(), Sounds{0});
  }
  Frame();
  EXPECT_EQ(question->ArrowFlash, 0x203) << "the lit arrow fades";
  // Moves from yes to no in the answer list; the decide after it closes the question with sound 2
  // and sells nothing.
  Frame(KeyDown);
  EXPECT_EQ(sounds.Take(), Sounds{0});
  Frame(KeyDecide);
  EXPECT_EQ(sounds.Take(), Sounds{2}) << "いいえ";
  EXPECT_EQ(question->State, 1);
  EXPECT_EQ(GameState.Money, 1000);
  EXPECT_EQ(Member().Items[row].Count, 4);
  for (int i = 0; i < 14; ++i) Frame();

  Frame(KeyDecide);
  question = Question();
  ASSERT_NE(question, nullptr);
  Frame();
  Frame(KeyCancel);
  EXPECT_EQ(sounds.Take(), (Sounds{1, 2}));
  EXPECT_EQ(question->State, 1);
  EXPECT_EQ(GameState.MarketStock[kGarnet], 0);

  // Without a quantity the arrows still flash, silently.
  for (int i = 0; i < 14; ++i) Frame();
  menu->GoodsList.SetCursor(Member().MainWeaponRow);
  Frame(KeyDecide);
  question = Question();
  ASSERT_NE(question, nullptr);
  Frame();
  sounds.Take();
  Frame(KeyLeft);
  EXPECT_EQ(question->Quantity, 0);
  EXPECT_EQ(question->ArrowFlash, 0x104);
  // Sounds{} is an empty list, while Sounds{0} is a list with one entry, sound 0. The difference
  // separates silence from the cursor sound.
  EXPECT_EQ(sounds.Take(), Sounds{});
}

// Bought and sold back: the member's list and the money go round by half.
TEST_F(SellMenus, ABuyAndSellRoundTrip) {
  GameState.Money = 2000;
  auto* shop = static_cast<CShopMenu*>(OpenMenu(MenuType::ShopMenu, MenuRoot, 3));
  shop->GoodsList.SetCursor(1);  // 鉄の槍, 340 M
  ASSERT_EQ(shop->SelectedItem(), kIronSpear);
  Frame(KeyDecide);
  Frame(KeyDecide);
  ASSERT_EQ(Member().Items[0].Item, kIronSpear);
  shop->GoodsList.SetCursor(4);  // 72
  const int32_t staff = shop->SelectedItem();
  const int32_t staff_price = ItemTable[staff]->Price;
  Frame(KeyDecide);
  // The last entry is the storehouse. Target is set along with the cursor, because no key moves
  // the grid here.
  shop->Grid.Cursor = shop->Grid.Count - 1;
  shop->Target = kStorehouse;
  Frame(KeyDecide);
  EXPECT_EQ(GameState.ItemStock[staff], 1);
  EXPECT_EQ(GameState.Money, 2000 - 340 - staff_price);
  Frame(KeyCancel);
  // The shop has to be gone from the tree before the sale is opened under MenuRoot.
  for (int i = 0; i < 14; ++i) Frame();
  ASSERT_EQ(MenuRoot->Child, nullptr);

  CSellMenu* sale = OpenSale();
  ChooseSeller(*sale, member_, 0);
  Frame(KeyDecide);
  Frame();
  Frame(KeyDecide);
  // Gives the question time to hand control back to the item list, so that the cancel reaches the
  // list and returns to the grid.
  for (int i = 0; i < 2; ++i) Frame();
  Frame(KeyCancel);
  ChooseSeller(*sale, kStorehouse, 0);
  Frame(KeyDecide);
  Frame();
  Frame(KeyDecide);
  // The spear costs 340 and brings back 170; the staff brings back half its price in whole
  // numbers. The staff's price is read from the table, so this sum holds whatever it is.
  EXPECT_EQ(GameState.Money, 2000 - 340 - staff_price + 170 + staff_price / 2);
  EXPECT_EQ(GameState.ItemStock[staff], 0);
  EXPECT_EQ(GameState.MarketStock[kIronSpear], 1);
  EXPECT_EQ(GameState.MarketStock[staff], 1);
  EXPECT_NE(Member().Items[0].Item, kIronSpear);
}

}  // namespace
