/*
 * Runs the field menus for items: a member's item list with the storehouse beside it, the commands
 * on one row, the exchange between members, the choice of a target, the list of precious items and
 * the question before an item is dropped. Each Update advances its windows even while another menu
 * lies on top, but acts on keys only when its own menu is the top one. Menus opened on a row
 * receive it packed in one integer, the row in the low byte and the slot or character above it.
 * Changes go straight into GameState; only the storehouse preview works on a copy.
 */
#include "menus/item_menus.h"

#include <algorithm>
#include <cstdio>

#include "database/item_data.h"
#include "game/game_state.h"
#include "game/inventory.h"
#include "game/sound_helpers.h"
#include "menus/item_use.h"
#include "menus/menu_helpers.h"
#include "platform/font.h"
#include "platform/input.h"
#include "ui/item_help_text.h"
#include "ui/list_rows.h"
#include "ui/pointer_cursor.h"
#include "ui/window_sources.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kLineColour = 0xFF808040;
constexpr int32_t kSelectorX = 300;
constexpr int32_t kSelectorY = 30;

// Only a count of exactly 1 passes, so a higher count does not fire the action again.
bool Pressed(int key) { return GameSystem.VirtualKeyCounters[key] == 1; }
bool Repeated(int key) { return KeyRepeat(key) == 1; }

bool ValidSlot(int32_t slot) { return slot >= 0 && slot < GameStateRecord::kPartySlotCount; }

// The member in a party slot; null for an empty slot.
CPlayerData* MemberInSlot(int32_t slot) {
  if (!ValidSlot(slot)) return nullptr;
  const int32_t character = GameState.PartySlots[slot];
  if (character < 0 || character >= GameStateRecord::kCharacterCount) return nullptr;
  return &GameState.Characters[character];
}

// Ids outside the table give the shared empty item, so callers can read flags or draw a row
// without checking the id first. The reference is to shared data, not to a copy.
CItemData& ItemRecord(int32_t item) {
  return ItemTable.Contains(item) ? *ItemTable[item] : EmptyItem();
}

uint32_t FlagsOf(int32_t item) { return ItemRecord(item).Flags; }

// Both bounds are exclusive: FirstProduce itself and None are refused before the flag is looked
// at.
bool IsStackable(int32_t item) {
  return item > ItemId::FirstProduce && item < ItemId::None &&
         (FlagsOf(item) & ItemFlags::Stackable) != 0;
}

// For ItemId::None the help text becomes null, as GetItemHelpText returns no text for it.
void ShowItem(CItemHelpWindow& window, int32_t item) {
  window.ItemId = item;
  window.HelpText = GetItemHelpText(item, true);
}

// The member's rows into the list, as it is set up at (x, y) with every row
// visible and paging on; the cursor kept on its row where it can be.
void SetupMemberList(CItemListWindow& list, CPlayerData& member, int32_t x, int32_t y) {
  int32_t items[kMemberItemRows];
  int32_t flags[kMemberItemRows];
  const int32_t size = std::clamp(GetCharacterItems(member, items, flags), 0, kMemberItemRows);
  CElement* rows[kMemberItemRows];
  for (int32_t row = 0; row < size; ++row) rows[row] = &ItemRecord(items[row]);
  // The cursor is read before the list is set up again and put back afterwards, so a refill does
  // not lose the player's row.
  const int32_t cursor = list.Cursor;
  list.Member = &member;
  list.SetupFromPointers(x, y, 320, rows, nullptr, size, size, flags, true);
  list.SetCursor(cursor);
}

// The index comes from pointer subtraction, so the member must lie inside GameState.Characters. A
// copy such as CItemMenu's Preview must not be passed.
int32_t CharacterIndexOf(const CPlayerData* member) {
  if (member == nullptr) return -1;
  return static_cast<int32_t>(member - GameState.Characters);
}

}  // namespace

// ---------------------------------------------------------------------------

CItemMenu::CItemMenu(int32_t slot) {
  CItemMenu::SetMember(slot);
  Selector.Init(Slot, true, kSelectorX, kSelectorY);
  const int32_t item = Member != nullptr ? Member->GetItemEntry(ItemList.Cursor).Item : ItemId::None;
  HelpWindow.Setup(item, 300, 128);
  // The compare window starts left of x 0 by its full width, and the storehouse list and category
  // selector wait at x 650. EnterStorehouse moves them into place and LeaveStorehouse sends them
  // back.
  CompareWindow.Open(-320, 20, 320, 214);
  CompareWindow.Member = &Preview;
  CompareWindow.Shown = &CompareWindow.Copy;
  FillStorehouseCategory(0, StoreList, 650, true);
  CategorySelector.Setup(650, 8, 320, ElementArray(ItemCategoryTable), nullptr,
                         ItemCategoryTable.Count);
}

CItemMenu::~CItemMenu() = default;

// Rows 0 to 3 come before the accessory rows, and the rows for carried items follow those. With 2
// accessory slots the first use row is 6. Without a member the answer is 4.
int32_t CItemMenu::FirstUseRow() const {
  return Member != nullptr ? Member->AccessorySlots + 4 : 4;
}

// An empty slot leaves Member null and the list untouched, which is why the code that uses Member
// tests it first.
void CItemMenu::SetMember(int32_t slot) {
  Slot = slot;
  Member = MemberInSlot(slot);
  if (Member == nullptr) return;
  SetupMemberList(ItemList, *Member, 10, 10);
  GreyReserveUseRows();
}

// A reserve member's use rows are greyed and the cursor is pulled back to the last accessory row,
// or to row 3 if there are no accessory slots. This has to be repeated after each refill of the
// list, because the refill writes new row values.
void CItemMenu::GreyReserveUseRows() {
  if (!ReserveMember()) return;
  const int32_t first_use = FirstUseRow();
  for (int32_t row = first_use; row < static_cast<int32_t>(ItemList.RowValues.size()); ++row) {
    ItemList.RowValues[row] |= ItemRowFlags::Grey;
  }
  if (ItemList.Cursor >= first_use) ItemList.SetCursor(first_use - 1);
}

void CItemMenu::ReloadHelp() {
  int32_t item = ItemId::None;
  if (Focus == 0) {
    if (Member != nullptr) item = Member->GetItemEntry(ItemList.Cursor).Item;
  } else if (const CElement* row = StoreList.GetSelected()) {
    item = row->Value;
    CompareWindow.PreviewEquip(ItemList.Cursor, item);
  }
  ShowItem(HelpWindow, item);
}

// Category 0 stands for everything the current row may hold, so it uses the whole mask. Another
// category narrows the list to its one bit: category 3 gives mask 8.
void CItemMenu::RefillStoreList() {
  FillStorehouseByMask(StoreList, Category == 0 ? CategoryMask : 1 << Category, true);
}

void CItemMenu::OnResume() {
  if (Member != nullptr) FillMemberItemList(CharacterIndexOf(Member), ItemList);
  GreyReserveUseRows();
  ReloadHelp();
  RefillStoreList();
  // CUIMenuSelectCharacter sends the member panels home when it closes, so the panel of the shown
  // member has to be moved back beside the list.
  if (ValidSlot(Selector.Slot)) MemberPanels[Selector.Slot].MoveTo(kSelectorX, kSelectorY);
}

// Opens the storehouse for one row of the member's list. The row decides which categories are
// offered: 0 to 2 weapons, 3 armour, higher rows accessories. CItemSubMenu calls this too, for its
// change command and for an empty weapon row.
void CItemMenu::EnterStorehouse(int32_t row) {
  if (Member == nullptr) return;
  PlaySE(1);
  StoreList.MoveTo(320, 45);
  StoreList.SetCursor(0);
  HelpWindow.MoveTo(5, 235);
  CompareWindow.MoveTo(5, 20);

  // The comparison tries items on this copy, so looking through the storehouse does not alter the
  // real member. For a weapon row the copy also makes that row its main weapon and is
  // recalculated, so the values shown belong to the row being filled.
  Preview = *Member;
  CompareWindow.Member = &Preview;
  if (row <= 2) {
    CategoryMask = kWeaponCategories;
    Preview.MainWeaponRow = row;
    Preview.Recalc();
  } else if (row == 3) {
    CategoryMask = kArmourCategories;
  } else {
    // An accessory kind already worn in another slot is not offered twice.
    auto category_bit = [](int32_t item) {
      // Multiplying by 64 shifts flag bits 1 to 5 up to category bits 7 to 11. Flag 0x02, for
      // example, becomes 0x80, which is category 7.
      return static_cast<int32_t>((FlagsOf(item) & 0x3E) * 64);
    };
    CategoryMask = kAccessoryCategories;
    for (int32_t slot = 0; slot < std::min(Member->AccessorySlots, 4); ++slot) {
      const int32_t worn = Member->FindEquipSlot(CPlayerData::kAccessoryGroup + slot);
      const int32_t item = Member->GetItemEntry(worn).Item;
      if (worn >= 0 && ItemId::IsEquipment(item)) CategoryMask &= ~category_bit(item);
    }
    // The kind worn in this very row is put back after the loop has removed it, since the new item
    // replaces the old one and would not be a second of its kind.
    const int32_t own = Member->GetItemEntry(row).Item;
    if (ItemId::IsEquipment(own)) CategoryMask |= category_bit(own);
  }

  int32_t indices[ItemCategoryTable.Count];
  int32_t count = 0;
  // Entry 0, the choice for the whole mask, is offered first whatever the mask holds. A mask of
  // 0x06 gives the entries 0, 1 and 2.
  indices[count++] = 0;
  for (int32_t k = 1; k < ItemCategoryTable.Count; ++k) {
    if ((CategoryMask >> k & 1) != 0) indices[count++] = k;
  }
  CategorySelector.Setup(650, 8, 320, ElementArray(ItemCategoryTable), indices, count);
  CategorySelector.FinishOpening();
  CategorySelector.MoveTo(320, 8);

  FillStorehouseByMask(StoreList, CategoryMask, true);
  Category = 0;
  // Focus must be switched before ReloadHelp, which would otherwise show the member's item instead
  // of the first storehouse row.
  Focus = 1;
  ReloadHelp();
}

void CItemMenu::LeaveStorehouse() {
  StoreList.ReturnHome();
  CategorySelector.ReturnHome();
  HelpWindow.ReturnHome();
  CompareWindow.ReturnHome();
  // Focus goes back to 0 before OnResume, because the help reloaded there follows the focused
  // list.
  Focus = 0;
  OnResume();
}

bool CItemMenu::Update() {
  const bool top = CMenuData::Update();
  // The lists and selectors are updated on every call so that they keep moving, and the argument
  // tells each whether it may take input. Only the side that has the focus gets true.
  const int32_t moved = ItemList.UpdateCursor(top && Focus == 0);
  HelpWindow.Update();
  CompareWindow.Update();
  const int32_t new_slot = Selector.Update(top && Focus == 0);
  const int32_t new_category = CategorySelector.UpdateSelection(top && Focus == 1);
  const int32_t store_moved = StoreList.UpdateCursor(top && Focus == 1);
  if (!top) return false;
  if (Focus == 0) {
    if (new_slot >= 0) {
      SetMember(new_slot);
      ReloadHelp();
    }
    if (moved >= 0) UpdateMemberList();
    if (Focus == 0 && State == 0) {
      if (Pressed(KeyCancel)) {
        PlaySE(2);
        Close();
      } else if (Pressed(KeyDecide) && Member != nullptr) {
        const int32_t r = ItemList.Cursor;
        // Rows 1 and 2 and the use rows have several commands and open the sub-menu. Row 0, the
        // armour row and the accessory rows go straight to the storehouse.
        if ((r >= 1 && r <= 2) || r >= FirstUseRow()) {
          int32_t y = 0;
          ItemList.GetCursorPos(nullptr, &y);
          // Row 1 of slot 2 at y 100 is packed as 1 + 2 * 256 + 99 * 65536. CItemSubMenu takes the
          // parts out again and adds the 1 back to y.
          OpenMenu(MenuType::ItemSubMenu, this, r + Slot * 256 + (y - 1) * 65536);
        } else {
          EnterStorehouse(r);
        }
      }
    }
  } else {
    // A new category is handled before a cursor move, as it refills the list and reloads the help
    // in any case.
    if (new_category >= 0) {
      if (const CElement* chosen = CategorySelector.GetSelected()) Category = chosen->Value;
      RefillStoreList();
      ReloadHelp();
    } else if (store_moved >= 0) {
      ReloadHelp();
    }
    UpdateStorehouse();
  }
  return true;
}

// Keeps a reserve member's cursor off the use rows. With the first use row at 6, stepping down
// from 5 lands on 6 and goes to 0, while wrapping up from 0 to a row past 6 goes to 5. The pointer
// target is set again because the cursor may have been changed after the list moved it.
void CItemMenu::UpdateMemberList() {
  if (ReserveMember()) {
    const int32_t first_use = FirstUseRow();
    if (ItemList.Cursor >= first_use + 1) ItemList.SetCursor(first_use - 1);
    if (ItemList.Cursor == first_use) ItemList.SetCursor(0);
    ItemList.GetCursorPos(&PointerCursor::TargetX, &PointerCursor::TargetY);
  }
  ReloadHelp();
}

void CItemMenu::UpdateStorehouse() {
  if (Pressed(KeyCancel)) {
    PlaySE(2);
    LeaveStorehouse();
  } else if (Pressed(KeyDecide)) {
    TakeFromStorehouse();
  }
}

void CItemMenu::TakeFromStorehouse() {
  const CElement* chosen = StoreList.GetSelected();
  if (chosen == nullptr || Member == nullptr) return;
  const int32_t item = chosen->Value;
  // The new item is taken out before anything else changes, so a failed take leaves the member and
  // the storehouse as they were.
  if (TakeItem(GameState, item, true) == 0) return;  // none left: nothing happens
  const int32_t r = ItemList.Cursor;
  // The old entry is copied first, since SetItemEntry overwrites the row. It goes back to the
  // storehouse with its full count, and the row is unequipped before the new item is written.
  const ItemEntry old = Member->GetItemEntry(r);
  AddItem(GameState, old.Item, old.Count);
  Member->UnequipRow(r);
  Member->SetItemEntry(r, item);
  // Weapon rows 1 and 2 are filled but not equipped, so a recalculation is enough. Equipping such
  // a weapon is a separate command in CItemSubMenu.
  if (r == 1 || r == 2) {
    Member->Recalc();
  } else {
    Member->EquipRow(r, false);
  }
  PlaySE(item == ItemId::None ? 2 : 3);
  LeaveStorehouse();
}

void CItemMenu::Draw() {
  ItemList.Draw(kWhite);
  Selector.Draw();
  CategorySelector.Draw(kWhite);
  StoreList.Draw(kWhite);
  CompareWindow.Draw(kWhite);
  HelpWindow.Draw(kWhite);
}

void CItemMenu::Close() {
  ItemList.Close();
  // Clearing Active makes a second Close skip the panel, so it is sent home only once.
  if (Selector.Active) {
    if (ValidSlot(Selector.Slot)) MemberPanels[Selector.Slot].ReturnHome();
    Selector.Active = false;
  }
  HelpWindow.Close();
  CategorySelector.Close();
  StoreList.Close();
  CompareWindow.Close();
  CMenuData::Close();
}

// ---------------------------------------------------------------------------

namespace {

constexpr int32_t kSubCommandCount = 4;

CItem* SubCommandRows() {
  static CItem rows[kSubCommandCount];
  static bool built = false;
  if (!built) {
    const struct {
      const char* name;
      int32_t id;
    } table[kSubCommandCount] = {
        {"装備する", CItemSubMenu::kEquip},
        {"変更", CItemSubMenu::kChange},
        {"使う", CItemSubMenu::kUse},
        {"交換", CItemSubMenu::kExchange},
    };
    for (int32_t i = 0; i < kSubCommandCount; ++i) {
      rows[i].Name = table[i].name;
      rows[i].Value = table[i].id;
    }
    built = true;
  }
  return rows;
}

// These are positions in the table of SubCommandRows and must follow its order. The ids that
// Update switches on are stored in each row's Value.
constexpr int32_t kEquipRow = 0, kChangeRow = 1, kUseRow = 2, kExchangeRow = 3;

CItemMenu* FirstItemMenu() { return static_cast<CItemMenu*>(FindOpenMenu(MenuType::ItemMenu)); }

}  // namespace

CItemSubMenu::CItemSubMenu(int32_t parameter) {
  Row = parameter & 0xFF;
  Slot = parameter >> 8 & 0xFF;
  const int32_t y = (parameter >> 16) + 1;
  const int32_t item = RowItem();

  int32_t commands[kSubCommandCount];
  int32_t n = 0;
  if (Row <= 2) {
    if (item == ItemId::None) {
      // An empty weapon row has nothing to equip or exchange, so the item menu goes directly to
      // the storehouse and this menu closes before it opens a window.
      if (CItemMenu* menu = FirstItemMenu()) menu->EnterStorehouse(menu->ItemList.Cursor);
      Close();
      return;
    }
    commands[n++] = kChangeRow;
    commands[n++] = kEquipRow;
  } else {
    if (item != ItemId::None && (FlagsOf(item) & ItemFlags::FieldUsable) != 0) {
      commands[n++] = kUseRow;
    }
    commands[n++] = kExchangeRow;
  }

  RowWindow.Open(10, y - 27, 320, 58);
  RowWindow.FinishOpening();
  // The list starts level with the row but is kept from reaching below y 448. Two commands of 22
  // each can start at 404 at the lowest.
  CommandList.SetupFromArray(330, std::min(y - 27, 448 - 22 * n), 150,
                             ElementArray(SubCommandRows(), kSubCommandCount), commands, n, n,
                             nullptr, true);
  if ((FlagsOf(item) & ItemFlags::KindMask) == ItemFlags::Equipment) {
    // The comparison goes where there is room for its height of 214. For y 300 the row window is
    // at 73 above the limit's 200, that is 273, so it opens above at 59; for y 100 it opens below
    // at 131.
    CompareWindow.Open(10, y - 27 > 208 ? y - 27 - 214 : y - 27 + 58, 320, 214);
    CompareWindow.Member = MemberRecord();
    CompareWindow.Shown = &CompareWindow.Copy;
    CompareWindow.PreviewUnequip(Row);
  }
}

CItemSubMenu::~CItemSubMenu() = default;

CPlayerData* CItemSubMenu::MemberRecord() const { return MemberInSlot(Slot); }

int32_t CItemSubMenu::RowItem() const {
  const CPlayerData* member = MemberRecord();
  return member != nullptr ? member->GetItemEntry(Row).Item : ItemId::None;
}

// When a menu opened from here closes, its item may have been used or moved, so the commands built
// for the row are not shown again.
void CItemSubMenu::OnResume() { Close(); }

bool CItemSubMenu::Update() {
  const bool top = CMenuData::Update();
  // Counts down on every update, even under another menu. Draw shows the accessory limit message
  // while the value is above 0, and a refused equip sets it.
  --MessageTimer;
  CommandList.UpdateCursor(top);
  RowWindow.Update();
  CompareWindow.Update();
  if (!top) return false;
  if (Pressed(KeyCancel)) {
    PlaySE(2);
    Close();
    return true;
  }
  const CElement* command = CommandList.GetSelected();
  if (!Pressed(KeyDecide) || command == nullptr) return true;
  CPlayerData* member = MemberRecord();
  switch (command->Value) {
    case kEquip:
      if (member != nullptr && member->EquipRow(Row, false)) {
        PlaySE(3);
        member->ArrangeItemList();
        Close();
      } else {
        PlaySE(4);
        MessageTimer = kMessageFrames;
      }
      break;
    case kChange:
      if (CItemMenu* menu = FirstItemMenu()) menu->EnterStorehouse(menu->ItemList.Cursor);
      Close();
      break;
    case kUse:
      // The menu stays open when UseItem returns false. If UseItem opened another menu over this
      // one, OnResume does the closing later.
      if (UseItem(Slot, kNoTarget, Row, this)) Close();
      break;
    case kExchange:
      OpenMenu(MenuType::ExchangeItem, this,
               Row + Slot * 256 +
                   (static_cast<int32_t>(CommandList.Y) + 22 * CommandList.Cursor) * 65536);
      break;
    default:
      break;
  }
  return true;
}

void CItemSubMenu::Draw() {
  RowWindow.Draw(kWhite);
  if (RowWindow.Visible) {
    if (MessageTimer <= 0) {
      FillWindowRect(&RowWindow, 0, 14, 288, 8, CListWindow::kHighlightColour);
      ItemRecord(RowItem()).DrawInList(&RowWindow, 20, 1, 0, kWhite);
    } else {
      const CPlayerData* member = MemberRecord();
      char text[64];
      std::snprintf(text, sizeof text, "アクセサリーは %d 個までです！",
                    member != nullptr ? member->AccessorySlots : 0);
      DrawWindowText(&RowWindow, text, 0, 0, 8, 0, TextLeft);
    }
  }
  CompareWindow.Draw(kWhite);
  CommandList.Draw(kWhite);
}

void CItemSubMenu::Close() {
  CommandList.Close();
  CompareWindow.Close();
  RowWindow.Visible = false;
  CMenuData::Close();
}

// ---------------------------------------------------------------------------

CExchangeItem::CExchangeItem(int32_t parameter) : CItemMenu(parameter >> 8 & 0xFF) {
  // The source must be noted while Member is still the one the base constructor set. Afterwards
  // SetMember points Member at whichever member the exchange is aimed at.
  SourceCharacter = CharacterIndexOf(Member);
  SourceRow = parameter & 0xFF;
  Selector.Init(Slot, false, kSelectorX, kSelectorY);
  SetMember(Selector.Slot);
  // SetupList has put the cursor on the first use row, so the source row is set after it.
  ItemList.SetCursor(SourceRow);
  SourceWindow.Open(320, 140, 320, 88);
}

// The base constructor sets the member up as the item menu does; from then
// on every member is shown for the exchange.
void CExchangeItem::SetMember(int32_t slot) {
  Slot = slot;
  Member = MemberInSlot(slot);
  SetupList();
}

void CExchangeItem::SetupList() {
  if (Member == nullptr) return;
  SetupMemberList(ItemList, *Member, 10, 10);
  ItemList.SetPosition(5, 15);
  GreyEquipmentRows();
  ItemList.SetCursor(FirstUseRow());
}

void CExchangeItem::GreyEquipmentRows() {
  const int32_t first_use = FirstUseRow();
  for (int32_t row = 0; row < first_use && row < static_cast<int32_t>(ItemList.RowValues.size());
       ++row) {
    ItemList.RowValues[row] |= ItemRowFlags::Grey;
  }
}

// The refill after a help pop-up would show the equipment rows bright,
// though the cursor never stops on them.
void CExchangeItem::OnResume() {
  CItemMenu::OnResume();
  GreyEquipmentRows();
}

bool CExchangeItem::Update() {
  const bool top = CMenuData::Update();
  const int32_t moved = ItemList.UpdateCursor(top);
  SourceWindow.Update();
  CompareWindow.Update();
  const int32_t new_slot = Selector.Update(top);
  if (!top) return false;
  if (new_slot >= 0) SetMember(new_slot);
  if (moved >= 0) {
    const int32_t first_use = FirstUseRow();
    // Keeps the cursor on the use rows. With the first one at 6, wrapping down past the end gives
    // 0 and goes to 6, and stepping up from 6 gives 5 and goes to the last row.
    if (ItemList.Cursor == 0) {
      ItemList.SetCursor(first_use);
    } else if (ItemList.Cursor < first_use) {
      ItemList.SetCursor(ItemList.Count - 1);
    }
    ItemList.GetCursorPos(&PointerCursor::TargetX, &PointerCursor::TargetY);
  }
  if (Pressed(KeyCancel)) {
    PlaySE(2);
    Close();
  } else if (Pressed(KeyDecide)) {
    PlaySE(1);
    Exchange();
    Close();
  }
  return true;
}

void CExchangeItem::Exchange() {
  if (Member == nullptr || SourceCharacter < 0 ||
      SourceCharacter >= GameStateRecord::kCharacterCount) {
    return;
  }
  CPlayerData& source = GameState.Characters[SourceCharacter];
  CPlayerData& other = *Member;
  const int32_t target_row = ItemList.Cursor;
  // The row taken with itself would be merged into itself and then emptied:
  // the stack would be lost. Nothing is to change.
  if (&source == &other && target_row == SourceRow) return;
  // Both entries are copied before either row is written, as the first write would destroy what
  // the second needs. This holds within one member too, when two of that member's rows are
  // swapped.
  const ItemEntry held = source.GetItemEntry(SourceRow);
  const ItemEntry aimed = other.GetItemEntry(target_row);
  if (held.Item == aimed.Item && IsStackable(held.Item)) {
    // Equal stacks are merged into the source row and the target row is emptied. A count of 0 is
    // taken as one item, so 0 and 3 make 4.
    source.SetItemEntryCount(SourceRow, held.Item,
                             std::max(held.Count, 1) + std::max(aimed.Count, 1));
    other.SetItemEntryCount(target_row, ItemId::None, 0);
  } else {
    source.SetItemEntryCount(SourceRow, aimed.Item, aimed.Count);
    other.SetItemEntryCount(target_row, held.Item, held.Count);
  }
  // Both rows may now hold other items than before, so neither may keep its equipped state.
  source.UnequipRow(SourceRow);
  other.UnequipRow(target_row);
}

void CExchangeItem::Draw() {
  ItemList.Draw(kWhite);
  Selector.Draw();
  CompareWindow.Draw(kWhite);
  SourceWindow.Draw(kWhite);
  if (!SourceWindow.Visible || SourceCharacter < 0 ||
      SourceCharacter >= GameStateRecord::kCharacterCount) {
    return;
  }
  if (CElement* base = GetWindowSources().CharacterBase(SourceCharacter)) {
    DrawWindowText(&SourceWindow, base->GetName(), 0, 0, 0, 0, TextLeft);
  }
  FillWindowRect(&SourceWindow, 0, 20, 288, 2, kLineColour);
  const int32_t item = GameState.Characters[SourceCharacter].GetItemEntry(SourceRow).Item;
  ItemRecord(item).DrawInList(&SourceWindow, 20, 25, 0, kWhite);
}

void CExchangeItem::Close() {
  CItemMenu::Close();
  SourceWindow.Close();
  CompareWindow.Close();
}

// ---------------------------------------------------------------------------

namespace {

constexpr int32_t kTargetPanels[4][2] = {{300, 40}, {250, 140}, {200, 240}, {150, 340}};

}  // namespace

CUIMenuSelectCharacter::CUIMenuSelectCharacter(int32_t parameter) {
  // A negative parameter means a bag row minus 256: -256 is row 0 and -1 is row 255. Otherwise 513
  // means slot 2, row 1.
  if (parameter < 0) {
    UserSlot = kFromBag;
    Row = parameter + 256;
  } else {
    UserSlot = parameter / 256;
    Row = parameter % 256;
  }
  TargetCursor = 0;
  ItemWindow.Open(20, 20, 280, 58);
  for (int32_t i = 0; i < 4; ++i) MemberPanels[i].MoveTo(kTargetPanels[i][0], kTargetPanels[i][1]);
}

bool CUIMenuSelectCharacter::Update() {
  const bool top = CMenuData::Update();
  ItemWindow.Update();
  if (!top) return false;
  // The panels are sent to their places on each update as the top menu, so they come back even if
  // a menu opened over this one has moved them.
  for (int32_t i = 0; i < 4; ++i) MemberPanels[i].MoveTo(kTargetPanels[i][0], kTargetPanels[i][1]);
  const CCharaDataWindowMenu& chosen = MemberPanels[TargetCursor];
  SetPointerCursorTarget(static_cast<int32_t>(chosen.X), static_cast<int32_t>(chosen.Y) + 60);
  // A successful use starts the timer at 1. Until it passes kCloseAfter the keys are ignored, so
  // the item cannot be used a second time while the result is still on display.
  if (CloseTimer >= 1) {
    if (++CloseTimer > kCloseAfter) Close();
    return true;
  }
  if (Pressed(KeyCancel)) {
    PlaySE(2);
    Close();
  } else if (Repeated(KeyUp)) {
    PlaySE(0);
    TargetCursor = TargetCursor == 0 ? 3 : TargetCursor - 1;
  } else if (Repeated(KeyDown)) {
    PlaySE(0);
    TargetCursor = TargetCursor == 3 ? 0 : TargetCursor + 1;
  } else if (Pressed(KeyDecide)) {
    PointerCursor::Counter = 0;
    if (UseItem(UserSlot, TargetCursor, Row, this)) CloseTimer = 1;
  } else if (Pressed(KeyMenu)) {
    OpenMenu(MenuType::StatusMenu, this, TargetCursor + 64);
  }
  return true;
}

void CUIMenuSelectCharacter::Draw() {
  ItemWindow.Draw(kWhite);
  ItemEntry entry;
  if (UserSlot == kFromBag) {
    if (Row >= 0 && Row < GameStateRecord::kBagSize) {
      entry = ItemEntry{GameState.ItemBag[Row].Item, GameState.ItemBag[Row].Count};
    }
  } else if (const CPlayerData* member = MemberInSlot(UserSlot)) {
    entry = member->GetItemEntry(Row);
  }
  // The count sits in the upper 16 bits and the flag that asks for it in the lower ones. An
  // invalid bag row or an empty slot leaves the entry at its default.
  ItemRecord(entry.Item)
      .DrawInList(&ItemWindow, 0, 0, entry.Count * 65536 + ItemRowFlags::Count, kWhite);
  for (int32_t i = 0; i < CCharaDataWindowMenu::kPanelCount; ++i) {
    MemberPanels[i].DrawStatus(i == TargetCursor);
  }
}

void CUIMenuSelectCharacter::Close() {
  ItemWindow.Close();
  for (CCharaDataWindowMenu& panel : MemberPanels) panel.ReturnHome();
  CMenuData::Close();
}

// ---------------------------------------------------------------------------

CPreciousItemMenu::CPreciousItemMenu(int32_t) {
  FillStorehouseCategory(0, StoreList, 320, false);
  // The first fill sets the list up at x 320, and this one then narrows it to the precious
  // categories.
  FillStorehouseByMask(StoreList, kPreciousCategories, false);
  const int32_t categories[] = {0, 12, 13};
  CategorySelector.Setup(320, 8, 320, ElementArray(ItemCategoryTable), categories, 3);
  const CElement* first = StoreList.GetSelected();
  HelpWindow.Setup(first != nullptr ? first->Value : ItemId::None, 0, 120);
}

CPreciousItemMenu::~CPreciousItemMenu() = default;

void CPreciousItemMenu::ReloadHelp() {
  const CElement* row = StoreList.GetSelected();
  ShowItem(HelpWindow, row != nullptr ? row->Value : ItemId::None);
}

bool CPreciousItemMenu::Update() {
  const bool top = CMenuData::Update();
  HelpWindow.Update();
  const int32_t new_category = CategorySelector.UpdateSelection(top);
  const int32_t moved = StoreList.UpdateCursor(top);
  if (!top) return false;
  if (new_category >= 0) {
    const CElement* chosen = CategorySelector.GetSelected();
    Category = chosen != nullptr ? chosen->Value : 0;
    // As in the item menu, category 0 selects the whole mask and another category its single bit,
    // so 12 gives 1 << 12.
    FillStorehouseByMask(StoreList, Category == 0 ? kPreciousCategories : 1 << Category, false);
    ReloadHelp();
  } else if (moved >= 0) {
    ReloadHelp();
  }
  if (Pressed(KeyCancel)) {
    PlaySE(2);
    Close();
  } else if (Pressed(KeyDecide)) {
    if (CElement* row = StoreList.GetSelected()) {
      row->ShowHelp(StoreList.RowValues[static_cast<size_t>(StoreList.Cursor)]);
    }
  }
  return true;
}

void CPreciousItemMenu::Draw() {
  CategorySelector.Draw(kWhite);
  StoreList.Draw(kWhite);
  HelpWindow.Draw(kWhite);
}

void CPreciousItemMenu::Close() {
  HelpWindow.Close();
  CategorySelector.Close();
  StoreList.Close();
  CMenuData::Close();
}

// ---------------------------------------------------------------------------

CDumpItem::CDumpItem(int32_t parameter) {
  // This byte is a character index, not a party slot. Being masked to 0 to 255 it cannot be
  // negative, so later code tests only the upper bound.
  Character = parameter >> 8 & 0xFF;
  Row = parameter & 0xFF;
  YesNo.SetupYesNo(270, 250, 100);
  QuestionWindow.Open(170, 150, 300, 100);
}

CDumpItem::~CDumpItem() = default;

bool CDumpItem::Update() {
  const bool top = CMenuData::Update();
  YesNo.UpdateCursor(top);
  QuestionWindow.Update();
  if (!top) return false;
  // Row 1 of the list is "no", and choosing it does the same as cancel.
  const bool no = YesNo.Cursor == 1;
  if (Pressed(KeyCancel) || (Pressed(KeyDecide) && no)) {
    PlaySE(2);
    Close();
  } else if (Pressed(KeyDecide)) {
    if (Character < GameStateRecord::kCharacterCount) {
      CPlayerData& member = GameState.Characters[Character];
      // The entry is copied before the row is cleared, because AddItem still needs the item and
      // its count afterwards.
      const ItemEntry old = member.GetItemEntry(Row);
      member.SetItemEntryCount(Row, ItemId::None, 0);
      member.UnequipRow(Row);
      AddItem(GameState, old.Item, old.Count);
    }
    Close();
  }
  return true;
}

void CDumpItem::Draw() {
  QuestionWindow.Draw(kWhite);
  if (QuestionWindow.Visible && Character < GameStateRecord::kCharacterCount) {
    const int32_t item = GameState.Characters[Character].GetItemEntry(Row).Item;
    ItemRecord(item).DrawInList(&QuestionWindow, 0, 0, 0, kWhite);
    const bool produce = ItemId::IsProduce(item);
    DrawWindowText(&QuestionWindow, produce ? "を捨てますか？" : "を倉庫に送りますか？", 0, 0, 56,
                   0, TextRight);
  }
  YesNo.Draw(kWhite);
}

void CDumpItem::Close() {
  YesNo.Close();
  QuestionWindow.Close();
  CMenuData::Close();
}
