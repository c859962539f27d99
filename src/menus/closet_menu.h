#pragma once
// CClosetMenu: the village storehouse ("倉庫"). The player picks a member in
// the grid of faces (active and reserve), then a row of that member's item
// list, then a stored item (by category) to put into the row; what the row
// held goes back to the storehouse, and the "none" row only empties the row.
// The windows slide in from their parking places off the screen as the
// choice goes on.

#include <cstdint>

#include "menus/target_grid.h"
#include "ui/chara_data_windows.h"
#include "ui/item_help_window.h"
#include "ui/list_window.h"
#include "ui/menu_service.h"
#include "ui/select_window.h"

class CClosetMenu : public CMenuData {
 public:
  explicit CClosetMenu(int32_t parameter);

  bool Update() override;
  void Draw() override;
  void OnResume() override;
  void Close() override;

  // The help window describes the item.
  void SetHelpItem(int32_t item);

  int32_t SelectedChar = -1;  // -1 while choosing in the grid
  int32_t SelectedRow = -1;   // -1 while choosing a row
  int32_t Category = 0;
  TargetGrid Grid;
  CItemListWindow MemberList;
  CSelectWindow CategorySelector;
  CListWindow StoreList;
  CItemHelpWindow HelpWindow;
  CCharaDataWindowEquip CompareWindow;

 private:
  void SetupMemberList(int32_t character, int32_t x, int32_t y);
  void UpdateChoosingMember(int32_t grid_moved);
  void UpdateChoosingRow(int32_t member_moved);
  void UpdateChoosingItem(int32_t store_moved, int32_t new_category);
  void PutIntoRow();
  int32_t MemberRowItem() const;
  int32_t StoreRowItem();
};
