/*
 * Drives the item menu and the menus it leads to, one frame and one key at a time, and checks
 * where each key leads. A test changes GameState first, opens a menu under MenuRoot, then sends
 * keys with Frame; a pop-up hangs below its opener as Child. Results are read back from three
 * places: the menus' own fields, the characters and ItemStock in GameState, and the records of
 * opened menus and played sounds. ResetMenusForTest drops the menus but leaves GameState as it is,
 * so tests that loop over cases set up again whatever an earlier case changed.
 */
#include "menus/item_menus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/inventory.h"
#include "item_menu_fixture.h"
#include "support/sound_effect_log.h"

namespace {

using namespace test_items;

constexpr int32_t kSpear = 18;   // character 0's main weapon in a new game
constexpr int32_t kAxe = 36;     // and the weapon it carries in row 1
// Id 0 is a real item, so an empty row has to be told by ItemId::None and not by zero.
constexpr int32_t kSword = 0;
constexpr int32_t kArmour = 94;
constexpr int32_t kShield = 122;
constexpr int32_t kHelm = 138;
constexpr int32_t kGlove = 154;

class ItemMenus : public ItemMenuState {
 protected:
  // The parameter is a party slot, not a character number; the menu finds the character through
  // GameState.PartySlots.
  static CItemMenu* OpenItemMenu(int32_t slot = 0) {
    return static_cast<CItemMenu*>(OpenMenu(MenuType::ItemMenu, MenuRoot, slot));
  }
  static std::vector<std::string> Names(const CListWindow& list) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < list.Count; ++i) names.push_back(list.Rows[i]->GetName());
    return names;
  }
  // Keeps the list's order, so a comparison also checks that the none row comes first.
  static std::vector<int32_t> Ids(const CListWindow& list) {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < list.Count; ++i) ids.push_back(list.Rows[i]->Value);
    return ids;
  }
  // Decide on a row of the item menu's list.
  static void DecideOnRow(CItemMenu* menu, int32_t row) {
    // Places the cursor directly, so a test doesn't depend on how the arrow keys move or on greyed
    // rows being skipped.
    menu->ItemList.SetCursor(row);
    Frame(KeyDecide);
  }
};

TEST_F(ItemMenus, TheNewGameListOfTheFirstMember) {
  const CPlayerData& member = InSlot(0);
  // The checks below count on this layout: row 0 the main weapon, rows 1 and 2 for carried
  // weapons, row 3 the armour, and accessories from row 4. ASSERT stops the test here if the data
  // differs.
  ASSERT_EQ(member.Items[0].Item, kSpear);
  ASSERT_EQ(member.Items[1].Item, kAxe);
  ASSERT_EQ(member.Items[2].Item, ItemId::None);
  ASSERT_EQ(member.Items[3].Item, kArmour);
  ASSERT_EQ(member.Items[4].Item, kShield);
  ASSERT_GE(member.AccessorySlots, 1);
  CItemMenu* menu = OpenItemMenu();
  EXPECT_EQ(menu->ItemList.Count, member.ListSize);
  EXPECT_EQ(menu->ItemList.X, 10);
  EXPECT_EQ(menu->ItemList.VisibleRows, member.ListSize) << "all rows visible";
  EXPECT_EQ(menu->HelpWindow.X, 300);
  EXPECT_EQ(menu->HelpWindow.Y, 128);
  EXPECT_EQ(menu->HelpWindow.ItemId, kSpear) << "the help of the row under the cursor";
  EXPECT_EQ(menu->CompareWindow.X, -320) << "off the screen";
  // The storehouse's list and category selector wait at x 650, past the right edge, and get the
  // target 320 once a row sends the player to the storehouse.
  EXPECT_EQ(menu->StoreList.X, 650);
  EXPECT_EQ(menu->CategorySelector.X, 650);
  // The panel slides into place, so its target is checked and not where it is on this frame.
  EXPECT_EQ(MemberPanels[0].TargetX, 300);
  EXPECT_EQ(MemberPanels[0].TargetY, 30);
  // The worn rows carry the kind band, the rest their counts.
  EXPECT_EQ(menu->ItemList.RowValues[0], ItemRowFlags::KindBand);
  EXPECT_EQ(menu->ItemList.RowValues[1], ItemRowFlags::Count);
  EXPECT_EQ(menu->ItemList.RowValues[3], ItemRowFlags::KindBand);
}

// Decide on row 0 and the armour and accessory rows goes to the storehouse;
// on a carried weapon or a use item it opens the pop-up; on an empty row 1
// or 2 the pop-up goes to the storehouse at once.
TEST_F(ItemMenus, DecideOnEachRowLeadsWhereItsKindGoes) {
  // The use items begin after the accessory rows, so their place depends on the member and is
  // asked for, not written as a number.
  const int32_t use = FirstUseRow(InSlot(0));
  InSlot(0).SetItemEntryCount(use, kHerb, 3);
  enum Leads { Storehouse, PopUp, PopUpToStorehouse };
  struct Case {
    int32_t row;
    Leads leads;
    // One bit for each category offered: 62 is bits 1 to 5, the weapon kinds; 64 is bit 6, armour;
    // 0xF80 is bits 7 to 11, the accessory kinds. It is not compared for the pop-up cases, which
    // leave it 0.
    int32_t mask;
    // Compared only for the pop-up cases. An empty use row has nothing to use, so it offers the
    // exchange alone.
    std::vector<std::string> commands;
  } cases[] = {
      {0, Storehouse, 62, {}},
      {1, PopUp, 0, {"変更", "装備する"}},
      {2, PopUpToStorehouse, 62, {}},
      {3, Storehouse, 64, {}},
      {4, Storehouse, 0xF80, {}},
      {use, PopUp, 0, {"使う", "交換"}},
      {use + 1, PopUp, 0, {"交換"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // Each case needs an empty record of OpenMenu calls, as the sizes 1 and 2 below count from the
    // item menu's own opening.
    ResetMenusForTest();
    CItemMenu* menu = OpenItemMenu();
    Frames(12);
    // The log is made after the menu is open, so it holds only what the key causes. Take hands
    // over the sounds and empties the log, so a later Take sees only newer ones.
    SoundEffectLog sounds;
    DecideOnRow(menu, c.row);
    if (c.leads == PopUp) {
      // The item menu is the first call and the pop-up the second.
      ASSERT_EQ(OpenMenuCalls().size(), 2u);
      EXPECT_EQ(OpenMenuCalls()[1].type, MenuType::ItemSubMenu);
      // The row sits in the low 16 bits of the parameter; the mask drops whatever is above them.
      EXPECT_EQ(OpenMenuCalls()[1].parameter & 0xFFFF, c.row);
      auto* popup = dynamic_cast<CItemSubMenu*>(menu->Child);
      ASSERT_NE(popup, nullptr);
      EXPECT_EQ(Names(popup->CommandList), c.commands);
      // The pop-up repeats the row over the list, at the row's screen y.
      int32_t y = 0;
      menu->ItemList.GetCursorPos(nullptr, &y);
      EXPECT_EQ(popup->RowWindow.Y, y - 27);
      EXPECT_EQ(popup->RowWindow.OpenState, 12) << "open at once";
      EXPECT_EQ(popup->CommandList.X, 330);
      // Focus 0 means the keys belong to the member's list, 1 that they belong to the storehouse's
      // list.
      EXPECT_EQ(menu->Focus, 0);
      EXPECT_EQ(sounds.Take(), std::vector<int32_t>{1});
    } else {
      EXPECT_EQ(menu->Focus, 1);
      EXPECT_EQ(menu->CategoryMask, c.mask);
      EXPECT_EQ(menu->StoreList.TargetX, 320);
      EXPECT_EQ(menu->HelpWindow.TargetX, 5);
      EXPECT_EQ(menu->HelpWindow.TargetY, 235);
      EXPECT_EQ(menu->CompareWindow.TargetX, 5);
      EXPECT_EQ(menu->CategorySelector.TargetX, 320);
      EXPECT_EQ(menu->CategorySelector.Elements[0]->GetName(), std::string("すべて"));
      if (c.leads == PopUpToStorehouse) {
        ASSERT_EQ(OpenMenuCalls().size(), 2u);
        ASSERT_NE(menu->Child, nullptr);
        // State 0 is a running menu and 1 a closing one; a closing menu stays linked as Child for
        // some frames, which is why it can still be looked at here.
        EXPECT_EQ(menu->Child->State, 1) << "the pop-up closes at once";
        // One decide sound for opening the pop-up and one more for going on to the storehouse; the
        // direct way makes just one.
        EXPECT_EQ(sounds.Take(), (std::vector<int32_t>{1, 1}));
      } else {
        EXPECT_EQ(OpenMenuCalls().size(), 1u);
        EXPECT_EQ(sounds.Take(), std::vector<int32_t>{1});
      }
    }
  }
}

// The storehouse's rows are the none row, then what it holds of the row's
// categories; decide puts the item into the row, the old one back.
TEST_F(ItemMenus, TheStorehouseFillsTheRow) {
  struct Case {
    const char* what;
    int32_t row;
    int32_t choose;  // a store list row
    // Other categories must stay out: with a sword, an armour and a helm all in stock, each row
    // lists only the none row and its own kind.
    std::vector<int32_t> listed;
    int32_t row_after;
    // Sound 3 goes with putting an item on, sound 2 with emptying the row.
    int32_t sound;
  } cases[] = {
      {"a sword for the spear", 0, 1, {ItemId::None, kSword}, kSword, 3},
      {"the none row for the spear", 0, 0, {ItemId::None, kSword}, ItemId::None, 2},
      {"armour", 3, 1, {ItemId::None, kArmour + 1}, kArmour + 1, 3},
      {"a helm for the shield", 4, 1, {ItemId::None, kHelm}, kHelm, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetMenusForTest();
    // Without this the spear handed back by the first case would turn up in the second case's
    // list.
    std::fill(std::begin(GameState.ItemStock), std::end(GameState.ItemStock), 0);
    GameState.ItemStock[kSword] = 2;
    GameState.ItemStock[kArmour + 1] = 1;
    GameState.ItemStock[kHelm] = 1;
    // Puts the starting equipment back, since the case before has replaced or emptied a row.
    GameState.Characters[0].InitFromBase(0);
    GameState.Characters[0].RestoreAll();
    const int32_t old = InSlot(0).Items[c.row].Item;
    // Must be at least as long as GameState.ItemStock, because the whole array is copied into it.
    int32_t stock[416];
    // The counts before the swap, to compare against: for the first case the spear's goes up by
    // one and the sword's falls from 2 to 1.
    std::copy(std::begin(GameState.ItemStock), std::end(GameState.ItemStock), stock);
    CItemMenu* menu = OpenItemMenu();
    menu->ItemList.SetCursor(c.row);
    // Entered by a direct call and not by the decide key, so the sound log below holds only the
    // choice itself.
    menu->EnterStorehouse(c.row);
    EXPECT_EQ(Ids(menu->StoreList), c.listed);
    menu->StoreList.SetCursor(c.choose);
    SoundEffectLog sounds;
    Frame(KeyDecide);
    EXPECT_EQ(sounds.Take(), std::vector<int32_t>{c.sound});
    EXPECT_EQ(menu->Focus, 0) << "back to the member's list";
    const CPlayerData& member = InSlot(0);
    EXPECT_EQ(member.Items[c.row].Item, c.row_after);
    EXPECT_EQ(GameState.ItemStock[old], stock[old] + 1) << "the old item went back";
    // The none row takes nothing out of the storehouse, so there is no count to compare.
    if (c.row_after != ItemId::None) {
      EXPECT_EQ(GameState.ItemStock[c.row_after], stock[c.row_after] - 1);
    }
    if (c.row == 0) {
      // MainWeaponRow is a row number, with -1 for no weapon worn; emptying row 0 must not leave
      // it pointing at an empty row.
      EXPECT_EQ(member.MainWeaponRow, c.row_after == ItemId::None ? -1 : 0);
    } else if (c.row == 3) {
      EXPECT_EQ(member.ArmourRow, 3);
    } else if (c.row == 4) {
      // AccessoryRows goes from accessory slot to item row: slot 0 is worn from row 4.
      EXPECT_EQ(member.AccessoryRows[0], 4);
    }
    EXPECT_EQ(menu->ItemList.Rows[static_cast<size_t>(c.row)]->Value, c.row_after) << "the list is rebuilt";
    EXPECT_EQ(menu->StoreList.TargetX, 650) << "the storehouse slides home";
  }
}

// The count is looked at again when the key is pressed, so a stale list can't hand out an item
// that is no longer there. Cancel then steps back one level at a time: first out of the
// storehouse, then out of the menu.
TEST_F(ItemMenus, AnItemRunOutDoesNothingAndCancelLeaves) {
  GameState.ItemStock[kSword] = 1;
  CItemMenu* menu = OpenItemMenu();
  menu->EnterStorehouse(0);
  menu->StoreList.SetCursor(1);
  GameState.ItemStock[kSword] = 0;  // gone since the list was built
  SoundEffectLog sounds;
  Frame(KeyDecide);
  EXPECT_TRUE(sounds.Take().empty());
  EXPECT_EQ(menu->Focus, 1) << "still choosing";
  EXPECT_EQ(InSlot(0).Items[0].Item, kSpear);
  Frame(KeyCancel);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{2});
  EXPECT_EQ(menu->Focus, 0);
  EXPECT_EQ(menu->State, 0) << "cancel leaves the storehouse, not the menu";
  Frame(KeyCancel);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{2});
  EXPECT_EQ(menu->State, 1);
  EXPECT_EQ(MemberPanels[0].TargetX, MemberPanels[0].HomeX) << "the member's panel goes home";
}

// In the storehouse the help shows the stored item under the cursor and the
// comparison previews the row wearing it; a category narrows the list.
TEST_F(ItemMenus, TheHelpAndTheComparisonFollowTheStorehouseCursor) {
  GameState.ItemStock[kSword] = 1;
  GameState.ItemStock[kAxe + 1] = 1;
  CItemMenu* menu = OpenItemMenu();
  menu->ItemList.SetCursor(0);
  menu->EnterStorehouse(0);
  EXPECT_EQ(Ids(menu->StoreList), (std::vector<int32_t>{ItemId::None, kSword, kAxe + 1}));
  // The cursor starts on the none row, so there is no item to describe yet.
  EXPECT_EQ(menu->HelpWindow.ItemId, ItemId::None);
  Frame(KeyDown);
  EXPECT_EQ(menu->HelpWindow.ItemId, kSword);
  // The comparison works on its own copy of the member with the chosen item put into the row,
  // which lets it show the outcome before anything is decided.
  EXPECT_EQ(menu->CompareWindow.Copy.Items[0].Item, kSword);
  EXPECT_EQ(menu->CompareWindow.Copy.MainWeaponRow, 0);
  EXPECT_EQ(InSlot(0).Items[0].Item, kSpear) << "only the copy changes";
  // The categories: all, then the five weapon kinds.
  ASSERT_EQ(menu->CategorySelector.Count, 6);
  Frame(KeyRight);  // swords
  EXPECT_EQ(menu->Category, 1);
  EXPECT_EQ(Ids(menu->StoreList), (std::vector<int32_t>{ItemId::None, kSword}));
  // Two more steps from category 1 reach category 3. The none row stays at the top whatever the
  // category.
  Frame(KeyRight);
  Frame(KeyRight);  // axes
  EXPECT_EQ(Ids(menu->StoreList), (std::vector<int32_t>{ItemId::None, kAxe + 1}));
}

// An accessory row does not offer a kind worn in another accessory slot,
// unless the row itself holds it.
TEST_F(ItemMenus, AnAccessoryRowLeavesOutTheKindsWornElsewhere) {
  CPlayerData& member = InSlot(0);
  // With two accessory slots, rows 4 and 5 are both accessory rows; with one, row 5 would be a
  // use-item row and the test would lose its meaning.
  if (member.AccessorySlots < 2) member.AccessorySlots = 2;
  member.SetItemEntryCount(4, kHelm, 0);
  member.SetItemEntryCount(5, ItemId::None, 0);
  // The helm is worn in slot 0 from row 4, and slot 1 wears nothing. The mask is built from these
  // rows, so they must agree with the entries set above.
  member.AccessoryRows[0] = 4;
  member.AccessoryRows[1] = -1;
  CItemMenu* menu = OpenItemMenu();
  menu->EnterStorehouse(5);
  EXPECT_EQ(menu->CategoryMask, 0xF80 & ~0x100) << "no helm for the second row";
  // The entry for all categories plus the four kinds left when the helm's bit 0x100 is taken out
  // of 0xF80.
  EXPECT_EQ(menu->CategorySelector.Count, 5);
  // The mask belongs to the row the storehouse was entered for, so the test leaves and enters
  // again after each change.
  menu->LeaveStorehouse();
  menu->EnterStorehouse(4);
  EXPECT_EQ(menu->CategoryMask, 0xF80) << "the helm's own row keeps the helm";
  member.SetItemEntryCount(5, kGlove, 0);
  member.AccessoryRows[1] = 5;
  menu->LeaveStorehouse();
  menu->EnterStorehouse(4);
  // Now the glove in row 5 blocks its own kind, bit 0x200, while the helm's bit stays because row
  // 4 itself holds the helm.
  EXPECT_EQ(menu->CategoryMask, 0xF80 & ~0x200);
}

// A reserve member's use items are greyed and the cursor never stops there.
TEST_F(ItemMenus, AReserveMembersUseItemsAreGreyedAndOutOfReach) {
  // Slots 0 to 3 are the active party and slot 4 is in the reserve.
  GameState.PartySlots[4] = 5;
  CPlayerData& member = GameState.Characters[5];
  const int32_t use = FirstUseRow(member);
  // At least one use row must exist, or the loop below would never see a grey one.
  ASSERT_GT(member.ListSize, use);
  member.SetItemEntryCount(use, kHerb, 3);
  CItemMenu* menu = OpenItemMenu(4);
  for (int32_t row = 0; row < member.ListSize; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ((menu->ItemList.RowValues[static_cast<size_t>(row)] & ItemRowFlags::Grey) != 0, row >= use);
  }
  menu->ItemList.SetCursor(0);
  // A plain wrap would land on the last row, which is grey; the cursor goes on up to the last
  // equipment row.
  Frame(KeyUp);
  EXPECT_EQ(menu->ItemList.Cursor, use - 1) << "up from the first row";
  Frame(KeyDown);
  EXPECT_EQ(menu->ItemList.Cursor, 0) << "down from the last equipment row";
  // An active member's use items are bright.
  ResetMenusForTest();
  // The pointer has to be taken anew, as the reset has ended the menu it pointed to.
  menu = OpenItemMenu(0);
  EXPECT_EQ(menu->ItemList.RowValues[static_cast<size_t>(FirstUseRow(InSlot(0)))] & ItemRowFlags::Grey, 0);
}

TEST_F(ItemMenus, LeftAndRightShowTheNextMember) {
  GameState.PartySlots[4] = 6;
  CItemMenu* menu = OpenItemMenu(3);
  SoundEffectLog sounds;
  Frame(KeyRight);
  EXPECT_EQ(menu->Slot, 4) << "over the reserve too";
  // The menu points at the live character and not at a copy, so changes made elsewhere show up in
  // it.
  EXPECT_EQ(menu->Member, &GameState.Characters[6]);
  EXPECT_EQ(MemberPanels[4].TargetX, 300);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{0});
  Frame(KeyRight);
  // Slot 4 is the last one filled here, so the next step wraps to the first member.
  EXPECT_EQ(menu->Slot, 0);
  EXPECT_EQ(menu->ItemList.Rows[0]->Value, kSpear);
}

// "装備する" makes a carried weapon the main weapon and puts the worn
// weapons first; "変更" goes to the storehouse for the row.
TEST_F(ItemMenus, ACarriedWeaponIsEquippedFromThePopUp) {
  CItemMenu* menu = OpenItemMenu();
  DecideOnRow(menu, 1);
  auto* popup = dynamic_cast<CItemSubMenu*>(menu->Child);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->CompareWindow.Visible, true) << "equipment shows the comparison";
  EXPECT_EQ(popup->CompareWindow.Copy.MainWeaponRow, 1) << "the row put on";
  SoundEffectLog sounds;
  // Moves from the first command to the second, which equips the row.
  Frame(KeyDown);
  Frame(KeyDecide);
  EXPECT_EQ(sounds.Take(), (std::vector<int32_t>{0, 3}));
  EXPECT_EQ(popup->State, 1);
  const CPlayerData& member = InSlot(0);
  EXPECT_EQ(member.Items[member.MainWeaponRow].Item, kAxe);
  EXPECT_EQ(member.Items[0].Item, kAxe) << "the worn weapon first";
  // The item menu rebuilds its list only once it sees the pop-up closing, one frame after the
  // decision.
  Frame();
  EXPECT_EQ(menu->ItemList.Rows[0]->Value, kAxe) << "the list rebuilt as the pop-up closes";

  // The menus go but the axe stays equipped in GameState, so row 1 is decided on again under the
  // new order.
  ResetMenusForTest();
  menu = OpenItemMenu();
  DecideOnRow(menu, 1);
  Frame(KeyDecide);  // "変更"
  EXPECT_EQ(menu->Focus, 1);
  EXPECT_EQ(menu->CategoryMask, 62);
  EXPECT_EQ(menu->Child->State, 1);
}

TEST_F(ItemMenus, ThePopUpClosesOnCancelAndWhenItsMenuCloses) {
  const int32_t use = FirstUseRow(InSlot(0));
  InSlot(0).SetItemEntryCount(use, kGarnet, 2);
  CItemMenu* menu = OpenItemMenu();
  DecideOnRow(menu, use);
  auto* popup = menu->Child;
  SoundEffectLog sounds;
  Frame(KeyCancel);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{2});
  // Only the pop-up may take the cancel key; if the item menu read it on the same frame, both
  // would close.
  EXPECT_EQ(popup->State, 1);
  EXPECT_EQ(menu->State, 0);
  // Enough frames for the pop-up to finish closing and be unlinked from its menu.
  Frames(13);
  EXPECT_EQ(menu->Child, nullptr);
}

// One exchange: the source is the first use row of slot 0, and the aimed row is the one after it,
// or the first use row of another slot. With aim_at_source set, the aimed entries are not used.
struct ExchangeCase {
  const char* what;
  ItemEntry source;
  ItemEntry aimed;  // the aimed row's entry before
  int32_t aimed_slot;
  bool aim_at_source;  // the cursor stays on the source row
  ItemEntry source_after;
  ItemEntry aimed_after;
};

class Exchange : public ItemMenus, public ::testing::WithParamInterface<ExchangeCase> {};

// Two stacks of one stackable item merge into the source row (each count at
// least 1); other pairs swap; a row taken with itself stays as it was.
TEST_P(Exchange, RowsSwapOrMerge) {
  const ExchangeCase& c = GetParam();
  CPlayerData& source = InSlot(0);
  CPlayerData& other = InSlot(c.aimed_slot);
  const int32_t use = FirstUseRow(source);
  const int32_t other_use = FirstUseRow(other);
  source.SetItemEntryCount(use, c.source.Item, c.source.Count);
  const int32_t aimed_row = c.aimed_slot == 0 ? use + 1 : other_use;
  if (!c.aim_at_source) other.SetItemEntryCount(aimed_row, c.aimed.Item, c.aimed.Count);
  CItemMenu* menu = OpenItemMenu();
  DecideOnRow(menu, use);
  auto* popup = dynamic_cast<CItemSubMenu*>(menu->Child);
  ASSERT_NE(popup, nullptr);
  // The exchange is the last command whether or not the row also offers to use its item, so it is
  // picked from the end.
  popup->CommandList.SetCursor(popup->CommandList.Count - 1);  // "交換"
  Frame(KeyDecide);
  auto* exchange = dynamic_cast<CExchangeItem*>(popup->Child);
  ASSERT_NE(exchange, nullptr);
  EXPECT_EQ(exchange->ItemList.Cursor, use) << "on the source row";
  EXPECT_EQ(exchange->ItemList.X, 5);
  EXPECT_EQ(exchange->ItemList.Y, 15);
  EXPECT_EQ(exchange->SourceWindow.X, 320);
  EXPECT_EQ(exchange->SourceWindow.Y, 140);
  // Equipment can't be exchanged here, so the rows before the first use row are grey.
  for (int32_t row = 0; row < use; ++row) {
    EXPECT_NE(exchange->ItemList.RowValues[static_cast<size_t>(row)] & ItemRowFlags::Grey, 0) << row;
  }
  // One step to the right for each slot between the source and the aimed member.
  for (int32_t i = 0; i < c.aimed_slot; ++i) Frame(KeyRight);
  if (!c.aim_at_source) exchange->ItemList.SetCursor(aimed_row);
  SoundEffectLog sounds;
  Frame(KeyDecide);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{1});
  EXPECT_EQ(exchange->State, 1);
  const ItemEntry s = source.GetItemEntry(use);
  const ItemEntry a = other.GetItemEntry(c.aim_at_source ? use : aimed_row);
  EXPECT_EQ(s.Item, c.source_after.Item);
  EXPECT_EQ(s.Count, c.source_after.Count);
  if (!c.aim_at_source) {
    EXPECT_EQ(a.Item, c.aimed_after.Item);
    EXPECT_EQ(a.Count, c.aimed_after.Count);
  }
  // The exchange closes first, and the pop-up follows when it notices.
  Frames(2);
  EXPECT_EQ(popup->State > 0, true) << "the pop-up ends as the exchange closes";
  EXPECT_EQ(menu->State, 0);
}

constexpr ItemEntry kNone{ItemId::None, 0};

// When merging, 3 and 5 give 8 in the source row and the aimed row is emptied, even if it belongs
// to another member. Two counts of 0 give 1 + 1 = 2. Any other pair trades whole entries, so an
// empty row simply takes the source's place.
INSTANTIATE_TEST_SUITE_P(
    ItemMenus, Exchange,
    ::testing::Values(
        ExchangeCase{"same stackable", {kGarnet, 3}, {kGarnet, 5}, 0, false, {kGarnet, 8}, kNone},
        ExchangeCase{"counts of 0 count as 1", {kGarnet, 0}, {kGarnet, 0}, 0, false, {kGarnet, 2}, kNone},
        ExchangeCase{"different items", {kGarnet, 3}, {kHerb, 2}, 0, false, {kHerb, 2}, {kGarnet, 3}},
        ExchangeCase{"into an empty row", {kGarnet, 3}, kNone, 0, false, kNone, {kGarnet, 3}},
        ExchangeCase{"a stack with itself", {kGarnet, 3}, kNone, 0, true, {kGarnet, 3}, kNone},
        ExchangeCase{"to the next member", {kGarnet, 3}, {kAmethyst, 1}, 1, false, {kAmethyst, 1}, {kGarnet, 3}},
        ExchangeCase{"merged at the next member", {kGarnet, 3}, {kGarnet, 4}, 1, false, {kGarnet, 7}, kNone}),
    [](const ::testing::TestParamInfo<ExchangeCase>& info) {
      // GoogleTest allows only letters, digits and underscores in these names, so a case's text
      // may hold nothing but those and spaces, and no two cases may share it.
      std::string name = info.param.what;
      for (char& ch : name) if (ch == ' ') ch = '_';
      return name;
    });

// The exchange cursor stays on the use items: up from the first use row
// wraps to the last row, and row 0 leads to the first use row.
TEST_F(ItemMenus, TheExchangeCursorStaysOnTheUseItems) {
  CPlayerData& member = InSlot(0);
  const int32_t use = FirstUseRow(member);
  member.SetItemEntryCount(use, kGarnet, 1);
  CItemMenu* menu = OpenItemMenu();
  DecideOnRow(menu, use);
  auto* popup = dynamic_cast<CItemSubMenu*>(menu->Child);
  popup->CommandList.SetCursor(1);
  Frame(KeyDecide);
  auto* exchange = dynamic_cast<CExchangeItem*>(popup->Child);
  ASSERT_NE(exchange, nullptr);
  // The row above the first use row is equipment and is skipped, which leads round to the last
  // row.
  Frame(KeyUp);
  EXPECT_EQ(exchange->ItemList.Cursor, member.ListSize - 1);
  Frame(KeyDown);
  EXPECT_EQ(exchange->ItemList.Cursor, use) << "down from the last row wraps to row 0, then on";
  SoundEffectLog sounds;
  Frame(KeyCancel);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{2});
  EXPECT_EQ(member.Items[use].Item, kGarnet);
}

// The exchange pop-up cycles over the active party only: opened for a reserve
// member's row it starts at the first active member.
TEST_F(ItemMenus, TheExchangeChoosesAmongTheActiveParty) {
  GameState.PartySlots[4] = 7;
  // The parameter packs the row in the low byte and the party slot above it: 6 + 4 * 256 is row 6
  // of slot 4.
  auto* exchange = static_cast<CExchangeItem*>(OpenMenu(MenuType::ExchangeItem, MenuRoot, 6 + 4 * 256));
  EXPECT_EQ(exchange->SourceCharacter, 7);
  EXPECT_EQ(exchange->SourceRow, 6);
  EXPECT_EQ(exchange->Selector.Slot, 0);
  EXPECT_EQ(exchange->Member, &InSlot(0));
  // Left from slot 0 wraps to slot 3, passing over the reserve member in slot 4.
  Frame(KeyLeft);
  EXPECT_EQ(exchange->Selector.Slot, 3);
}

// The precious things: gems, keys and the rest of the storehouse's last two
// categories; decide shows an item's help.
TEST_F(ItemMenus, ThePreciousItemsListTheGemsAndKeys) {
  GameState.ItemStock[kGarnet] = 2;
  GameState.ItemStock[kFirstKey] = 1;
  // Stocked only to show that equipment is left out of this list.
  GameState.ItemStock[kSword] = 1;
  auto* menu = static_cast<CPreciousItemMenu*>(OpenMenu(MenuType::PreciousItemMenu, MenuRoot, 0));
  EXPECT_EQ(Ids(menu->StoreList), (std::vector<int32_t>{kGarnet, kFirstKey}));
  EXPECT_EQ(menu->StoreList.X, 320);
  EXPECT_EQ(menu->HelpWindow.ItemId, kGarnet);
  EXPECT_EQ(menu->HelpWindow.Y, 120);
  EXPECT_EQ(Names(menu->StoreList).size(), 2u);
  ASSERT_EQ(menu->CategorySelector.Count, 3);
  EXPECT_EQ(menu->CategorySelector.Elements[1]->GetName(), std::string("誕生石"));
  EXPECT_EQ(menu->CategorySelector.Elements[2]->GetName(), std::string("カギ・その他"));
  // Each key moves on from the category the step before left, so the order matters: gems, then
  // keys, then round to everything again.
  struct Step {
    int key;
    std::vector<int32_t> ids;
  } steps[] = {
      {KeyRight, {kGarnet}},
      {KeyRight, {kFirstKey}},
      {KeyRight, {kGarnet, kFirstKey}},
  };
  for (const Step& s : steps) {
    Frame(s.key);
    EXPECT_EQ(Ids(menu->StoreList), s.ids);
  }
  menu->StoreList.SetCursor(1);
  Frame(KeyDown);  // wraps to the first row
  EXPECT_EQ(menu->HelpWindow.ItemId, kGarnet);
  Frame(KeyDecide);
  ASSERT_EQ(OpenMenuCalls().size(), 2u);
  EXPECT_EQ(OpenMenuCalls()[1].type, MenuType::ItemHelp);
  EXPECT_EQ(OpenMenuCalls()[1].parameter, kGarnet);
}

// With nothing to list there is still one none row, so the cursor has a row to stand on. The test
// adds no stock and counts on the fixture leaving both categories empty.
TEST_F(ItemMenus, AnEmptyStorehouseShowsOneEmptyRow) {
  auto* menu = static_cast<CPreciousItemMenu*>(OpenMenu(MenuType::PreciousItemMenu, MenuRoot, 0));
  EXPECT_EQ(Ids(menu->StoreList), std::vector<int32_t>{ItemId::None});
  Frame(KeyDecide);
  EXPECT_EQ(OpenMenuCalls().size(), 1u) << "the empty row has no help";
  SoundEffectLog sounds;
  Frame(KeyCancel);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{2});
  EXPECT_EQ(menu->State, 1);
}

// The discard question: yes empties the row into the storehouse (produce
// is not kept there); no or cancel leave it.
TEST_F(ItemMenus, TheDumpQuestionSendsTheRowToTheStorehouse) {
  const int32_t use = FirstUseRow(GameState.Characters[0]);
  struct Case {
    const char* what;
    int32_t row;
    ItemEntry entry;
    int key;
    int32_t cursor;
    bool emptied;
    // How many the storehouse holds afterwards: a spear with count 0 is stored as 1, four gems as
    // 4, and a herb as 0 because it isn't kept.
    int32_t stored;
  } cases[] = {
      {"yes on the spear", 0, {kSpear, 0}, KeyDecide, 0, true, 1},
      {"yes on a herb", use, {kHerb, 3}, KeyDecide, 0, true, 0},
      {"yes on gems", use, {kGarnet, 4}, KeyDecide, 0, true, 4},
      {"no", 0, {kSpear, 0}, KeyDecide, 1, false, 0},
      {"cancel", 0, {kSpear, 0}, KeyCancel, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetMenusForTest();
    std::fill(std::begin(GameState.ItemStock), std::end(GameState.ItemStock), 0);
    CPlayerData& member = GameState.Characters[0];
    // The yes cases empty rows, so the starting equipment is put back before the case's own entry
    // is written.
    member.InitFromBase(0);
    member.SetItemEntryCount(c.row, c.entry.Item, c.entry.Count);
    auto* menu = static_cast<CDumpItem*>(OpenMenu(MenuType::DumpItem, MenuRoot, 0 * 256 + c.row));
    EXPECT_EQ(menu->YesNo.X, 270);
    EXPECT_EQ(menu->QuestionWindow.X, 170);
    // Cursor 0 is yes and 1 is no.
    menu->YesNo.SetCursor(c.cursor);
    SoundEffectLog sounds;
    Frame(c.key);
    EXPECT_EQ(menu->State, 1);
    EXPECT_EQ(member.Items[c.row].Item, c.emptied ? ItemId::None : c.entry.Item);
    EXPECT_EQ(GameState.ItemStock[c.entry.Item], c.stored);
    if (c.emptied && c.row == 0) {
      // Discarding the worn weapon must also clear the member's reference to its row.
      EXPECT_EQ(member.MainWeaponRow, -1);
    }
    // Yes is silent here, while no and cancel both play sound 2.
    EXPECT_EQ(sounds.Take(), c.emptied ? std::vector<int32_t>{} : std::vector<int32_t>{2});
  }
}

}  // namespace
