/*
 * Builds the rows that several menus show and does small shared jobs for them. Item ids from a
 * member's list or the storehouse become element pointers with a parallel array of flags, and a
 * CListWindow takes both together. The member path runs GetCharacterItems and then
 * FillMemberItemList; the two storehouse fills gather their rows in a StoreRows first. The other
 * functions raise a stock count, place the reserve's panels and fill a help record, working
 * directly on the shared GameState, MemberPanels and pointer cursor.
 */
#include "menus/menu_helpers.h"

#include <algorithm>
#include <vector>

#include "database/character_data.h"
#include "database/item_data.h"
#include "game/game_state.h"
#include "ui/chara_data_windows.h"
#include "ui/element.h"
#include "ui/list_window.h"
#include "ui/pointer_cursor.h"

namespace {

constexpr int32_t kStoreMax = 99;

// An id outside the table becomes the "no item" row, so the lookup stays in bounds.
CElement* ItemRow(int32_t item) {
  if (item < 0 || item >= ItemId::Count) item = ItemId::None;
  return ItemTable[item];
}

// Both vectors grow together in Add, so the same index describes one row in each.
struct StoreRows {
  std::vector<CElement*> rows;
  std::vector<int32_t> flags;

  void Add(int32_t item, int32_t row_flags) {
    rows.push_back(ItemRow(item));
    flags.push_back(row_flags);
  }
  // The range is half-open and cut to the stock array's bounds before it is read; an empty or
  // reversed range adds nothing.
  void AddStoredRange(int32_t first, int32_t end) {
    first = std::max(first, 0);
    end = std::min(end, GameStateRecord::kItemCount);
    for (int32_t item = first; item < end; ++item) {
      if (GameState.ItemStock[item] > 0) Add(item, ItemRowFlags::StoreCount);
    }
  }
  void EnsureARow() {
    if (rows.empty()) Add(ItemId::None, 0);
  }
};

}  // namespace

int32_t GetCharacterItems(const CPlayerData& member, int32_t (&items)[kMemberItemRows],
                          int32_t (&flags)[kMemberItemRows]) {
  std::fill(std::begin(items), std::end(items), ItemId::None);
  std::fill(std::begin(flags), std::end(flags), 0);
  const int32_t size = std::clamp(member.ListSize, 0, kMemberItemRows);
  // The equipment fields hold row numbers, and one that is negative or past the list must not
  // write into flags.
  auto in_list = [size](int32_t row) { return row >= 0 && row < size; };
  for (int32_t row = 0; row < size; ++row) {
    items[row] = member.Items[row].Item;
    flags[row] = (member.Items[row].Count << ItemRowFlags::CountShift) + ItemRowFlags::Count;
  }
  // Runs after the count loop because it assigns rather than adds: an equipped row loses its
  // count. The second weapon comes last, so its flag wins if its row was marked already.
  if (in_list(member.MainWeaponRow)) flags[member.MainWeaponRow] = ItemRowFlags::KindBand;
  if (in_list(member.ArmourRow)) flags[member.ArmourRow] = ItemRowFlags::KindBand;
  const int32_t slots = std::clamp(member.AccessorySlots, 0, CPlayerData::kAccessorySlotCapacity);
  for (int32_t k = 0; k < slots; ++k) {
    if (in_list(member.AccessoryRows[k])) flags[member.AccessoryRows[k]] = ItemRowFlags::KindBand;
  }
  if (in_list(member.SecondWeaponRow)) flags[member.SecondWeaponRow] = ItemRowFlags::SubWeapon;
  // This is the member's own size, not the clamped one, so a caller that indexes the arrays with
  // it has to clamp it first, as FillMemberItemList does.
  return member.ListSize;
}

void FillMemberItemList(int32_t character, CListWindow& list) {
  if (character < 0 || character >= GameStateRecord::kCharacterCount) return;
  int32_t items[kMemberItemRows];
  int32_t flags[kMemberItemRows];
  const int32_t size =
      std::clamp(GetCharacterItems(GameState.Characters[character], items, flags), 0,
                 kMemberItemRows);
  CElement* rows[kMemberItemRows];
  for (int32_t row = 0; row < size; ++row) rows[row] = ItemRow(items[row]);
  list.SetElementsFromPointers(rows, nullptr, size, flags);
}

void FillStorehouseCategory(int32_t category, CListWindow& list, int32_t x, bool with_none_row) {
  StoreRows store;
  if (with_none_row) store.Add(ItemId::None, 0);
  if (category == -1) {
    store.AddStoredRange(0, ItemId::SeedEnd);
  } else if (ItemCategoryTable.Contains(category)) {
    store.AddStoredRange(ItemCategoryTable[category].FirstItem, ItemCategoryTable[category].EndItem);
  }
  // Comes after the range is added, so a list that already has its "no item" row doesn't get a
  // second one.
  store.EnsureARow();
  const int32_t count = static_cast<int32_t>(store.rows.size());
  list.SetupFromPointers(x, 45, 320, store.rows.data(), nullptr, count, 15, store.flags.data(),
                         false);
}

void FillStorehouseByMask(CListWindow& list, int32_t category_mask, bool with_none_row) {
  StoreRows store;
  if (with_none_row) store.Add(ItemId::None, 0);
  // The limit of 32 keeps the shift within the mask's bits. Ranges are appended without a check
  // for repeats, so an item covered by two chosen categories gets two rows.
  for (int32_t k = 0; k < ItemCategoryTable.Count && k < 32; ++k) {
    if ((category_mask >> k & 1) == 0) continue;
    store.AddStoredRange(ItemCategoryTable[k].FirstItem, ItemCategoryTable[k].EndItem);
  }
  store.EnsureARow();
  list.SetElementsFromPointers(store.rows.data(), nullptr, static_cast<int32_t>(store.rows.size()),
                               store.flags.data());
}

void IncItemCount(int32_t item) {
  const bool counted = (item >= 0 && item < ItemId::EquipmentEnd) ||
                       (item >= ItemId::FirstBirthstone && item < ItemId::SeedEnd);
  if (!counted) return;
  // A stock of 98 becomes 99, and 99 stays at 99.
  GameState.ItemStock[item] = std::min(GameState.ItemStock[item] + 1, kStoreMax);
}

void SetupRosterPanels() {
  for (int32_t slot = GameStateRecord::kActiveSlotCount; slot < GameStateRecord::kPartySlotCount;
       ++slot) {
    MemberPanels[slot].Setup(650, 380, GameState.PartySlots[slot], true);
  }
}

int32_t SetHelpRows(int32_t rows_y, CElement* const* rows, int32_t count, HelpRows& record,
                    int32_t column_width) {
  count = std::clamp(count, 0, HelpRows::kMaxRows);
  record.RowsY = rows_y;
  record.ColumnWidth = column_width;
  record.RowCount = count;
  record.RowCursor = 0;
  // Leaves before Rows[0] is read, since there is no row to take a height from; RowHeight keeps
  // its earlier value.
  if (count == 0) {
    SetPointerCursorTarget(640, 480);
    return 0;
  }
  std::copy(rows, rows + count, record.Rows);
  // The first row's height stands for all of them: three rows of height 16 return 48.
  record.RowHeight = record.Rows[0]->GetRowHeight();
  return count * record.RowHeight;
}
