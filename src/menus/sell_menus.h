#pragma once
// Selling, on the trade menus' screen (shop_menus.h):
//   CSellMenu (30): whose items first, on the target grid (a member or the
//     storehouse), then an item of that list at half its price; what is
//     sold goes to the market, where the flea market finds it.
//   CSellYesNoMenu (31): "このアイテムを売りますか？" with a quantity for a
//     stack or the storehouse; yes sells. Its parameter is the seller << 16
//     (a character index, or 15 and above for the storehouse) | the row of
//     the member's item list (or the ItemId for the storehouse).

#include <cstdint>

#include "menus/shop_menus.h"
#include "ui/list_window.h"
#include "ui/menu_service.h"
#include "ui/plane_window.h"

class CSellMenu : public CShopMenu {
 public:
  enum : int32_t { kChoosingSeller = 0, kChoosingItem = 1 };
  static constexpr int32_t kStorehouseSource = 15;

  explicit CSellMenu(int32_t parameter);

  bool Update() override;
  void OnResume() override;
  void BuildGoods() override;

  // The list for the current Target, the cursor kept where the list allows.
  void FillGoods();
  // The same with the cursor on row 0.
  void ChangeSource();

 private:
  void Decide();
};

class CSellYesNoMenu : public CMenuData {
 public:
  explicit CSellYesNoMenu(int32_t parameter);

  bool Update() override;
  void Draw() override;
  void Close() override;

  bool FromStorehouse() const { return Source >= CSellMenu::kStorehouseSource; }

  CListWindow YesNoList;
  CPlaneWindow QuestionWindow;
  int32_t Source = 0;
  int32_t Index = 0;
  int32_t Item = 0;
  int32_t Quantity = 0;  // 0: no quantity shown
  int32_t MaxQuantity = 0;
  int32_t FrameCounter = 0;
  int32_t ArrowFlash = 0;  // low byte counts down; 0x100 the left arrow lit, 0x200 the right

 private:
  void Sell();
  void DrawArrow(int32_t x, bool mirrored, int32_t lit_bit);
};
