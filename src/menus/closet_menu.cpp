/*
 * Drives an exchange between the storehouse and a member's items in three steps, told apart by
 * SelectedChar and SelectedRow alone: both negative for the face grid, a character without a row
 * for the row choice, a row for the stored item. Update moves the windows, gives input to those of
 * the current step and passes the cursor results to that step's handler, which places windows and
 * changes the two indices. PutIntoRow makes the exchange, then OnResume rebuilds both lists from
 * the game state. Help and preview do not follow the cursor by themselves, so the handlers refresh
 * them when the chosen item changes.
 */
#include "menus/closet_menu.h"

#include <algorithm>

#include "database/item_data.h"
#include "game/game_state.h"
#include "game/inventory.h"
#include "game/sound_helpers.h"
#include "menus/menu_helpers.h"
#include "platform/input.h"
#include "ui/item_help_text.h"
#include "ui/pointer_cursor.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
// A preview as an extra row, beyond the accessory slots.
constexpr int32_t kAsNewRow = -1;

// Passes only at a counter of exactly 1, so a key held on to 2 and beyond does not act a second
// time.
bool Pressed(int key) { return GameSystem.VirtualKeyCounters[key] == 1; }

bool ValidCharacter(int32_t character) {
  return character >= 0 && character < GameStateRecord::kCharacterCount;
}

}  // namespace

CClosetMenu::CClosetMenu(int32_t) {
  SetupMemberList(GameState.PartySlots[0], 300, 20);
  FillStorehouseCategory(0, StoreList, 630, true);
  CategorySelector.Setup(630, 8, 320, ElementArray(ItemCategoryTable), nullptr,
                         ItemCategoryTable.Count);
  Grid.Setup(20, 10, true, false);
  HelpWindow.Setup(ItemId::None, -330, 235);
  CompareWindow.Open(-330, 20, 320, 214);
  CompareWindow.Member = &GameState.Characters[0];
  // The window shows its own Copy, filled below from the first character so that there is a record
  // to draw before a preview is made.
  CompareWindow.Shown = &CompareWindow.Copy;
  CompareWindow.Copy = GameState.Characters[0];
}

void CClosetMenu::SetupMemberList(int32_t character, int32_t x, int32_t y) {
  if (!ValidCharacter(character)) return;
  CPlayerData& member = GameState.Characters[character];
  int32_t items[kMemberItemRows];
  int32_t flags[kMemberItemRows];
  // Keeps the row count within the local arrays: a negative count gives an empty list, and one
  // above kMemberItemRows is cut.
  const int32_t size = std::clamp(GetCharacterItems(member, items, flags), 0, kMemberItemRows);
  CElement* rows[kMemberItemRows];
  for (int32_t row = 0; row < size; ++row) {
    // An id the table lacks still takes up a row. MemberRowItem uses the cursor as the entry
    // index, so dropping a row would shift the ones below it.
    rows[row] = ItemTable.Contains(items[row]) ? ItemTable[items[row]] : &EmptyItem();
  }
  MemberList.Member = &member;
  MemberList.SetupFromPointers(x, y, 320, rows, nullptr, size, size, flags, true);
}

void CClosetMenu::SetHelpItem(int32_t item) {
  HelpWindow.ItemId = item;
  HelpWindow.HelpText = GetItemHelpText(item, true);
}

int32_t CClosetMenu::MemberRowItem() const {
  return MemberList.Member != nullptr ? MemberList.Member->GetItemEntry(MemberList.Cursor).Item
                                      : ItemId::None;
}

int32_t CClosetMenu::StoreRowItem() {
  const CElement* row = StoreList.GetSelected();
  return row != nullptr ? row->Value : ItemId::None;
}

bool CClosetMenu::Update() {
  const bool top = CMenuData::Update();
  const bool choosing_member = SelectedChar < 0;
  const bool choosing_row = !choosing_member && SelectedRow < 0;
  const bool choosing_item = SelectedRow >= 0;
  Grid.Window.Update();
  const int32_t grid_moved = top && choosing_member ? Grid.Update() : -1;
  const int32_t member_moved = MemberList.UpdateCursor(top && choosing_row);
  const int32_t store_moved = StoreList.UpdateCursor(top && choosing_item);
  const int32_t new_category = CategorySelector.UpdateSelection(top && choosing_item);
  CompareWindow.Update();
  HelpWindow.Update();
  // Under another menu the windows keep moving, but no step handler runs.
  if (!top) return false;

  // The help stands on the side away from the pointer.
  if (SelectedChar < 0) {
    HelpWindow.MoveTo(-330, 235);
  } else {
    // With the pointer heading for x 200 the help goes to 320; from 240 on it goes to 0.
    HelpWindow.MoveTo(PointerCursor::TargetX < 240 ? 320 : 0, 235);
  }
  if (choosing_member) {
    UpdateChoosingMember(grid_moved);
  } else if (choosing_row) {
    UpdateChoosingRow(member_moved);
  } else {
    UpdateChoosingItem(store_moved, new_category);
  }
  return true;
}

void CClosetMenu::UpdateChoosingMember(int32_t grid_moved) {
  StoreList.ReturnHome();
  MemberList.ReturnHome();
  CategorySelector.ReturnHome();
  if (grid_moved >= 0) SetupMemberList(grid_moved, 310, 20);
  if (Pressed(KeyCancel)) {
    PlaySE(2);
    Close();
  } else if (Pressed(KeyDecide)) {
    PlaySE(1);
    SelectedChar = Grid.Selected();
    SetHelpItem(MemberRowItem());
  }
}

void CClosetMenu::UpdateChoosingRow(int32_t member_moved) {
  CompareWindow.ReturnHome();
  if (member_moved >= 0) SetHelpItem(MemberRowItem());
  if (Pressed(KeyCancel)) {
    PlaySE(2);
    SelectedChar = -1;
  } else if (Pressed(KeyDecide) && ValidCharacter(SelectedChar)) {
    PlaySE(1);
    SelectedRow = MemberList.Cursor;
    SetHelpItem(MemberRowItem());
    CompareWindow.Member = &GameState.Characters[SelectedChar];
    CompareWindow.PreviewEquip(kAsNewRow, MemberRowItem());
  }
}

void CClosetMenu::UpdateChoosingItem(int32_t store_moved, int32_t new_category) {
  MemberList.MoveTo(10, 20);
  StoreList.MoveTo(310, 45);
  CategorySelector.MoveTo(310, 8);
  // Tested on each pass, so the comparison slides away once the cursor leaves equipment.
  if (ItemId::IsEquipment(StoreRowItem())) {
    CompareWindow.MoveTo(0, 20);
  } else {
    CompareWindow.ReturnHome();
  }
  if (new_category >= 0) {
    // With nothing selected the former category stays and is listed again.
    if (const CElement* chosen = CategorySelector.GetSelected()) Category = chosen->Value;
    // The fill takes a bit mask, so category 3 asks for 1 << 3 = 8.
    FillStorehouseByMask(StoreList, 1 << Category, true);
  }
  // A new category can change the item under a cursor that has not moved, so either event
  // refreshes help and preview.
  if (store_moved >= 0 || new_category >= 0) {
    SetHelpItem(StoreRowItem());
    CompareWindow.PreviewEquip(kAsNewRow, StoreRowItem());
  }
  if (Pressed(KeyCancel)) {
    PlaySE(2);
    SelectedRow = -1;
    SetHelpItem(MemberRowItem());
  } else if (Pressed(KeyDecide)) {
    PutIntoRow();
  }
}

void CClosetMenu::PutIntoRow() {
  if (!ValidCharacter(SelectedChar)) return;
  const int32_t item = StoreRowItem();
  // Taken before the row is touched, so that a take of nothing leaves the member's row as it was.
  const int32_t taken = TakeItem(GameState, item, false);
  if (taken == 0) return;  // run out since the list was built
  PlaySE(1);
  CPlayerData& member = GameState.Characters[SelectedChar];
  const int32_t row = SelectedRow;
  // A copy, because the replacing branches overwrite the row, and the old item and count must go
  // back to the storehouse.
  const ItemEntry old = member.GetItemEntry(row);
  if (IsStackableItem(item)) {
    if (old.Item == item) {
      // The stacks merge, and a count below 1 is read as 1: a row of 3 with 1 taken becomes 4, a
      // row with count 0 becomes 1 + 1 = 2.
      member.SetItemEntryCount(row, item, std::max(old.Count, 1) + std::max(taken, 1));
    } else {
      AddItem(GameState, old.Item, old.Count);
      member.UnequipRow(row);
      member.SetItemEntryCount(row, item, taken);
    }
  } else {
    AddItem(GameState, old.Item, old.Count);
    member.UnequipRow(row);
    member.SetItemEntry(row, item);
  }
  // Whatever the row holds now is not worn, and the member is recalculated.
  member.UnequipRow(row);
  member.Recalc();
  SelectedRow = -1;
  // Both lists were built before the exchange and would go on showing the old contents.
  OnResume();
  // Back in the row choice the help describes the row, not the stored item.
  SetHelpItem(MemberRowItem());
}

void CClosetMenu::OnResume() {
  if (ValidCharacter(SelectedChar)) FillMemberItemList(SelectedChar, MemberList);
  FillStorehouseByMask(StoreList, 1 << Category, true);
}

void CClosetMenu::Draw() {
  Grid.Draw();
  MemberList.Draw(kWhite);
  CategorySelector.Draw(kWhite);
  StoreList.Draw(kWhite);
  CompareWindow.Draw(kWhite);
  HelpWindow.Draw(kWhite);
}

void CClosetMenu::Close() {
  MemberList.Close();
  StoreList.Close();
  CompareWindow.Close();
  CategorySelector.Close();
  Grid.Window.Close();
  HelpWindow.Close();
  CMenuData::Close();
}
