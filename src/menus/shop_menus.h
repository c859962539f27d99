#pragma once
// The village's trade menus share one screen: the goods list at the left,
// the help line above it, the target grid at the right, a window about the
// item under the cursor below, and, while a member is chosen for a piece of
// equipment, that member's values with the item on and what it would
// replace.
//   CShopMenu (20): a shop list of ShopStockTable, the month reached first
//     (marked new), then the earlier months sorted by id; bought for a
//     member or for the storehouse (items from 288 on go to the storehouse
//     at once).
//   CFleaMarketMenu (21): the flea market's eight goods, each sold once.
// The sale (sell_menus.h) derives from CShopMenu and shares its windows,
// drawing and closing.
//
// The parameter: bits 0-7 the shop list (the shop only), bit 8 no reserve
// members in the grid, bit 9 no storehouse in the grid.

#include <cstdint>
#include <memory>
#include <vector>

#include "menus/target_grid.h"
#include "ui/chara_data_windows.h"
#include "ui/list_window.h"
#include "ui/menu_service.h"
#include "ui/plane_window.h"

class CShopMenu : public CMenuData {
 public:
  static constexpr int32_t kNoReserve = 0x100;
  static constexpr int32_t kNoStorehouse = 0x200;
  enum : int32_t { kChoosingGoods = 0, kChoosingTarget = 1 };

  explicit CShopMenu(int32_t parameter);

  bool Update() override;
  void Draw() override;
  void Close() override;

  // Fills GoodsList.
  virtual void BuildGoods();
  // The item under the cursor costs no more than the money (a negative price
  // counts 0); "no item" never does.
  virtual bool CanAfford();
  // Hands the item under the cursor to Target and charges it; false, with
  // nothing changed, when it cannot be kept.
  virtual bool Buy();

  // The item under the goods cursor (416 on a row that is no item).
  int32_t SelectedItem();

  int32_t ShopList = 0;
  int32_t Phase = kChoosingGoods;
  int32_t Target = 0;
  std::unique_ptr<char[]> HelpText;
  CListWindow GoodsList;
  CPlaneWindow HelpWindow;
  CPlaneWindow InfoWindow;
  TargetGrid Grid;
  CListWindow EquippedList;
  CCharaDataWindowEquip CompareWindow;

 protected:
  // The family's common construction without the goods (the derived menus
  // fill their own).
  struct CommonOnly {};
  CShopMenu(int32_t parameter, CommonOnly);

  // The goods list anew over these ItemIds and row values.
  void SetGoods(const std::vector<int32_t>& items, const std::vector<int32_t>& values);
  void RefreshHelpText();
  // The windows animate every frame; the goods list reads keys when asked.
  void UpdateWindows(bool goods_input);

 private:
  void ShowTargetPreview();
  void UpdateTargetPreview();
  void EndTargetPhase();
  void DrawInfo();
};

class CFleaMarketMenu : public CShopMenu {
 public:
  explicit CFleaMarketMenu(int32_t parameter);

  void BuildGoods() override;
  bool Buy() override;
};
