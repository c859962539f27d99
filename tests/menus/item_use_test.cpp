#include "menus/item_use.h"

#include <gtest/gtest.h>

#include <vector>

#include "item_menu_fixture.h"
#include "menus/item_menus.h"
#include "menus/over_item_menu.h"
#include "support/fake_links.h"
#include "support/sound_effect_log.h"

namespace {

using namespace test_items;

constexpr int32_t kHealSound = 21;

class ItemUse : public ItemMenuState {
 protected:
  // The first use-item row of the member in slot 0, holding the entry.
  static int32_t GiveSlot0(int32_t item, int32_t count) {
    const int32_t row = FirstUseRow(InSlot(0));
    InSlot(0).SetItemEntryCount(row, item, count);
    return row;
  }
  // Item menu for slot 0, the pop-up on the row and its command `name`.
  static CItemSubMenu* PopUpCommand(int32_t row, const char* name) {
    auto* menu = static_cast<CItemMenu*>(OpenMenu(MenuType::ItemMenu, MenuRoot, 0));
    menu->ItemList.SetCursor(row);
    Frame(KeyDecide);
    auto* popup = dynamic_cast<CItemSubMenu*>(menu->Child);
    if (popup == nullptr) return nullptr;
    for (int32_t i = 0; i < popup->CommandList.Count; ++i) {
      if (std::string(popup->CommandList.Rows[i]->GetName()) == name) popup->CommandList.SetCursor(i);
    }
    return popup;
  }
};

// Each heal raises what its record says, never past full; the botanist
// in the active party makes it half as much again.
TEST_F(ItemUse, HerbsHealTheTarget) {
  struct Case {
    const char* what;
    int32_t item;
    int32_t damage;
    int32_t sp_used[4];
    bool botanist;
    int32_t damage_after;
    int32_t sp_after[4];
  } cases[] = {
      {"薬草 heals 30 LP", kHerb, 100, {}, false, 70, {}},
      {"never below no damage", kHerb, 20, {}, false, 0, {}},
      {"with 植物学 45", kHerb, 100, {}, true, 55, {}},
      {"青のスキル草: pool 0 by 10", kBlueSkillHerb, 0, {15, 15, 0, 0}, false, 0, {5, 15, 0, 0}},
      {"緑のスキル草: pool 1 by 8", kGreenSkillHerb, 0, {0, 5, 0, 0}, false, 0, {0, 0, 0, 0}},
      {"with 植物学 12", kGreenSkillHerb, 0, {0, 20, 0, 0}, true, 0, {0, 8, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewGame(GameState);
    if (c.botanist) InSlot(3).AddAbility(kBotanyAbility);
    const int32_t row = GiveSlot0(c.item, 3);
    CPlayerData& target = InSlot(1);
    target.Damage = c.damage;
    for (int32_t k = 0; k < 4; ++k) target.SPUsed[k] = c.sp_used[k];
    SoundEffectLog sounds;
    EXPECT_FALSE(UseItem(0, 1, row, MenuRoot)) << "charges are left";
    EXPECT_EQ(target.Damage, c.damage_after);
    for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(target.SPUsed[k], c.sp_after[k]) << k;
    EXPECT_EQ(sounds.Take(), std::vector<int32_t>{kHealSound});
    EXPECT_EQ(InSlot(0).Items[row].Count, 2) << "one charge spent";
  }
}

// A herb of three charges heals three times from the member choice, which
// waits 20 frames after the last and closes.
TEST_F(ItemUse, AHerbOfThreeChargesLastsThreeUses) {
  const int32_t row = GiveSlot0(kHerb, 3);
  InSlot(2).Damage = 200;
  CItemSubMenu* popup = PopUpCommand(row, "使う");
  ASSERT_NE(popup, nullptr);
  Frame(KeyDecide);
  ASSERT_EQ(OpenMenuCalls().back().type, MenuType::UIMenuSelectCharacter);
  EXPECT_EQ(OpenMenuCalls().back().parameter, row + 0 * 256);
  auto* choice = dynamic_cast<CUIMenuSelectCharacter*>(popup->Child);
  ASSERT_NE(choice, nullptr);
  EXPECT_EQ(choice->ItemWindow.X, 20);
  const int32_t places[4][2] = {{300, 40}, {250, 140}, {200, 240}, {150, 340}};
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(MemberPanels[i].TargetX, places[i][0]);
    EXPECT_EQ(MemberPanels[i].TargetY, places[i][1]);
  }
  SoundEffectLog sounds;
  Frame(KeyUp);
  Frame(KeyUp);
  EXPECT_EQ(choice->TargetCursor, 2) << "up from the first wraps to the last";
  EXPECT_EQ(sounds.Take(), (std::vector<int32_t>{0, 0}));
  for (int32_t use = 1; use <= 3; ++use) {
    SCOPED_TRACE(use);
    Frame(KeyDecide);
    EXPECT_EQ(InSlot(2).Damage, 200 - 30 * use);
    EXPECT_EQ(InSlot(0).Items[row].Count, 3 - use);
    EXPECT_EQ(sounds.Take(), std::vector<int32_t>{kHealSound});
    EXPECT_EQ(choice->CloseTimer, use == 3 ? 1 : 0);
  }
  Frame(KeyDecide);  // the keys are not read while it waits
  EXPECT_EQ(InSlot(2).Damage, 110);
  EXPECT_TRUE(sounds.Take().empty());
  Frames(18);
  EXPECT_EQ(choice->State, 0);
  Frame();
  EXPECT_EQ(choice->State, 1) << "closes once the count passes 20";
  Frame();
  EXPECT_EQ(popup->State, 1) << "the pop-up ends with it";
}

TEST_F(ItemUse, AnEmptyRechargeableItemIsRefused) {
  const int32_t row = GiveSlot0(kHerb, 0);
  SoundEffectLog sounds;
  EXPECT_FALSE(UseItem(0, kNoTarget, row, MenuRoot));
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{4});
  EXPECT_EQ(MenuRoot->Child, nullptr) << "no member choice";
  // A target slot with nobody in it does nothing.
  InSlot(0).Items[row].Count = 3;
  GameState.PartySlots[3] = -1;
  EXPECT_FALSE(UseItem(0, 3, row, MenuRoot));
  EXPECT_EQ(InSlot(0).Items[row].Count, 3);
}

// Rows and bag entries outside their lists hold nothing to use.
TEST_F(ItemUse, ARowOutsideTheListIsNoItem) {
  GameState.ItemBag[9] = {kHerb, 3};
  for (int32_t index : {-1, 10}) EXPECT_FALSE(UseItem(kFromBag, 0, index, MenuRoot)) << index;
  EXPECT_FALSE(UseItem(0, 1, InSlot(0).ListSize, MenuRoot));
  EXPECT_FALSE(UseItem(19, 1, 0, MenuRoot));
  EXPECT_EQ(MenuRoot->Child, nullptr);
  EXPECT_EQ(GameState.ItemBag[9].Count, 3);
}

// The menu items open their menu over the caller; a birthstone is never
// spent, the diary and storehouse items spend a charge each time.
TEST_F(ItemUse, MenuItemsOpenTheirMenus) {
  struct Case {
    int32_t item;
    MenuType opens;
    int32_t count_after;
  } cases[] = {
      {kGarnet, MenuType::BirthStoneMenu, 2},
      {kMemoryLeaf, MenuType::DiaryMenu, 1},
      {kStorehouseItem, MenuType::ClosetMenu, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    ResetMenusForTest();
    const int32_t row = GiveSlot0(c.item, 2);
    CMenuData* caller = OpenMenu(MenuType::ItemMenu, MenuRoot, 0);
    EXPECT_FALSE(UseItem(0, kNoTarget, row, caller));
    ASSERT_EQ(OpenMenuCalls().size(), 2u);
    EXPECT_EQ(OpenMenuCalls()[1].type, c.opens);
    EXPECT_EQ(OpenMenuCalls()[1].parameter, 0);
    EXPECT_EQ(OpenMenuCalls()[1].parent, caller);
    EXPECT_EQ(InSlot(0).Items[row].Count, c.count_after);
  }
}

// The last charge of an item that opens a menu: the opened menu alone reads
// the keys; the pop-up under it ends when it gives them back.
TEST_F(ItemUse, AMenuOpenedByTheLastChargeAloneReadsTheKeys) {
  for (int32_t item : {kMemoryLeaf, kStorehouseItem}) {
    SCOPED_TRACE(item);
    ResetMenusForTest();
    const int32_t row = GiveSlot0(item, 1);
    CItemSubMenu* popup = PopUpCommand(row, "使う");
    ASSERT_NE(popup, nullptr);
    CMenuData* menu = MenuRoot->Child;
    Frame(KeyDecide);
    EXPECT_EQ(InSlot(0).Items[row].Count, 0) << "the last charge spent";
    CMenuData* opened = popup->Child;
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(popup->State, 0) << "the pop-up waits under the opened menu";
    Frame(KeyCancel);
    EXPECT_EQ(opened->State, 1) << "the opened menu took the key";
    EXPECT_EQ(menu->State, 0) << "and the item menu did not";
    Frame();
    EXPECT_EQ(popup->State, 1);
    Frames(2);
    EXPECT_EQ(menu->State, 0);
    Frame(KeyCancel);
    EXPECT_EQ(menu->State, 1) << "the item menu has the keys again";
  }
}

// From the found-items bag: a non-rechargeable item is spent at once, a
// rechargeable one by its charges.
TEST_F(ItemUse, ItemsOfTheBag) {
  GameState.ItemBag[2] = {kHerb, 2};
  InSlot(0).Damage = 100;
  EXPECT_FALSE(UseItem(kFromBag, kNoTarget, 2, MenuRoot));
  ASSERT_EQ(OpenMenuCalls().size(), 1u);
  EXPECT_EQ(OpenMenuCalls()[0].type, MenuType::UIMenuSelectCharacter);
  EXPECT_EQ(OpenMenuCalls()[0].parameter, 2 - 256);
  auto* choice = dynamic_cast<CUIMenuSelectCharacter*>(MenuRoot->Child);
  ASSERT_NE(choice, nullptr);
  EXPECT_EQ(choice->UserSlot, kFromBag);
  EXPECT_EQ(choice->Row, 2);
  EXPECT_FALSE(UseItem(kFromBag, 0, 2, MenuRoot));
  EXPECT_EQ(GameState.ItemBag[2].Count, 1);
  EXPECT_TRUE(UseItem(kFromBag, 0, 2, MenuRoot)) << "the last charge";
  EXPECT_EQ(InSlot(0).Damage, 40);
  EXPECT_EQ(GameState.ItemBag[2].Count, 0);

  // A gem opens the board, which holds the keys; nothing comes off the bag.
  GameState.ItemBag[3] = {kGarnet, 1};
  EXPECT_FALSE(UseItem(kFromBag, kNoTarget, 3, MenuRoot));
  EXPECT_EQ(OpenMenuCalls().back().type, MenuType::BirthStoneMenu);
  EXPECT_EQ(GameState.ItemBag[3].Item, kGarnet);
  EXPECT_EQ(GameState.ItemBag[3].Count, 1);
}

// The spent herb's row is emptied when the option to remove spent produce is on.
TEST_F(ItemUse, TheLastChargeEmptiesTheRowWithTheOption) {
  FakeRecordSources().RemoveSpent = true;
  const int32_t row = GiveSlot0(kHerb, 1);
  EXPECT_TRUE(UseItem(0, 1, row, MenuRoot));
  EXPECT_EQ(InSlot(0).Items[row].Item, ItemId::None);
  EXPECT_EQ(FakeRecordSources().SpentProduce[0], 1);
}

// ---------------------------------------------------------------------------

class FoundItems : public ItemMenuState {
 protected:
  static COverItemMenu* Open() {
    return static_cast<COverItemMenu*>(OpenMenu(MenuType::OverItemMenu, MenuRoot, 0));
  }
};

TEST_F(FoundItems, TheWindowsAndThePanelsOffTheCorners) {
  GameState.ItemBag[0] = {kGarnet, 3};
  COverItemMenu* menu = Open();
  EXPECT_FALSE(menu->PanelsShared);
  EXPECT_EQ(menu->Panel.QuestionWindow.X, 10);
  EXPECT_EQ(menu->Panel.QuestionWindow.Y, 60);
  EXPECT_EQ(menu->Panel.HelpWindow.X, 10);
  EXPECT_EQ(menu->Panel.HelpWindow.Y, 120);
  EXPECT_EQ(menu->Panel.HelpWindow.ItemId, kGarnet);
  EXPECT_EQ(menu->Panel.BagList.X, 310);
  EXPECT_EQ(menu->Panel.BagList.Y, 70);
  EXPECT_EQ(menu->Panel.BagList.Count, 10);
  EXPECT_EQ(menu->Panel.BagList.VisibleRows, 10);
  EXPECT_EQ(menu->Panel.BagList.RowValues[0], 3 * 65536 + 0x400);
  const int32_t corners[4][2] = {{-320, -100}, {640, -100}, {-320, 480}, {640, 480}};
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(MemberPanels[i].X, corners[i][0]);
    EXPECT_EQ(MemberPanels[i].Y, corners[i][1]);
  }
  EXPECT_EQ(MemberPanels[4].X, 650) << "the reserve right of the screen";
  // Opened over a menu whose panels are open, it leaves them alone.
  ResetMenusForTest();
  for (int32_t i = 0; i < 4; ++i) {
    MemberPanels[i].Setup(0, 0, i, false);
    MemberPanels[i].FinishOpening();
  }
  menu = Open();
  EXPECT_TRUE(menu->PanelsShared);
  EXPECT_EQ(MemberPanels[1].X, 0);
  // Panels still opening belong to nobody yet: the menu sets them up.
  ResetMenusForTest();
  MemberPanels[0].Setup(0, 0, 0, false);
  menu = Open();
  EXPECT_FALSE(menu->PanelsShared);
  EXPECT_EQ(MemberPanels[0].X, -320);
}

// Left and right choose between "確認" and "入手"; "確認" hands the keys to
// the bag's list, cancel there gives them back.
TEST_F(FoundItems, TheChoiceAndTheBagList) {
  GameState.ItemBag[0] = {kGarnet, 3};
  GameState.ItemBag[1] = {kFirstKey, 1};
  COverItemMenu* menu = Open();
  SoundEffectLog sounds;
  Frame(KeyLeft);
  EXPECT_EQ(menu->Panel.Choice, OverItemPanel::kTake) << "wraps";
  Frame(KeyRight);
  EXPECT_EQ(menu->Panel.Choice, OverItemPanel::kLook);
  EXPECT_EQ(sounds.Take(), (std::vector<int32_t>{0, 0}));
  Frame();
  EXPECT_EQ(PointerCursor::TargetX, 10 + 160);
  EXPECT_EQ(PointerCursor::TargetY, 60 + 35);
  Frame(KeyDecide);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{1});
  EXPECT_EQ(menu->Panel.Mode, OverItemPanel::kBrowsing);
  Frame(KeyDown);
  EXPECT_EQ(menu->Panel.HelpWindow.ItemId, kFirstKey) << "the help follows the cursor";
  Frame(KeyDecide);  // a key is no field item: its help
  ASSERT_EQ(OpenMenuCalls().back().type, MenuType::ItemHelp);
  EXPECT_EQ(OpenMenuCalls().back().parameter, kFirstKey);
  MenuRoot->Child->Child->Close();
  Frames(2);
  sounds.Take();
  Frame(KeyCancel);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{2});
  EXPECT_EQ(menu->Panel.Mode, OverItemPanel::kChoosing);
  EXPECT_EQ(menu->State, 0);
}

// "入手" moves the bag into the storehouse and closes every menu, also the
// ones that led here and also with an empty bag.
TEST_F(FoundItems, TakingStoresTheBagAndClosesEveryMenu) {
  for (bool empty : {false, true}) {
    SCOPED_TRACE(empty);
    ResetMenusForTest();
    std::fill(std::begin(GameState.ItemStock), std::end(GameState.ItemStock), 0);
    if (!empty) {
      GameState.ItemBag[0] = {kGarnet, 3};
      GameState.ItemBag[1] = {0, 0};
    }
    CMenuData* below = OpenMenu(MenuType::BoxStartMenu, MenuRoot, 0);
    COverItemMenu* menu = Open();
    Frame(KeyRight);
    SoundEffectLog sounds;
    Frame(KeyDecide);
    EXPECT_EQ(sounds.Take(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(menu->State, 1);
    EXPECT_EQ(below->State, 1);
    EXPECT_EQ(GameState.ItemStock[kGarnet], empty ? 0 : 3);
    EXPECT_EQ(GameState.ItemStock[0], empty ? 0 : 1);
    for (const ItemBagEntry& entry : GameState.ItemBag) EXPECT_EQ(entry.Item, ItemId::None);
    Frames(14);
    EXPECT_EQ(MenuRoot->Child, nullptr);
  }
}

// A herb of the bag is used on a member: the member choice slides the
// panels in, the charge comes off the bag and the list shows it.
TEST_F(FoundItems, AHerbOfTheBagIsUsedOnAMember) {
  GameState.ItemBag[0] = {kHerb, 3};
  InSlot(1).Damage = 50;
  COverItemMenu* menu = Open();
  Frame(KeyDecide);  // 確認
  Frame(KeyDecide);  // the herb
  auto* choice = dynamic_cast<CUIMenuSelectCharacter*>(menu->Child);
  ASSERT_NE(choice, nullptr);
  Frame(KeyDown);
  Frame(KeyDecide);
  EXPECT_EQ(InSlot(1).Damage, 20);
  EXPECT_EQ(GameState.ItemBag[0].Count, 2);
  Frame(KeyCancel);
  Frame();
  EXPECT_EQ(menu->Panel.BagList.RowValues[0], 2 * 65536 + 0x400) << "the bag list refilled";
  EXPECT_EQ(MemberPanels[1].TargetX, 640) << "the panels back off the corners";
}

}  // namespace
