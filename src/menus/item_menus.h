#pragma once
// The item menus over one member's 16-row item list:
//   CItemMenu              the screen: the member's list, the left/right member
//                          choice, the help, and the storehouse list from which
//                          a weapon, armour or accessory row is filled;
//   CItemSubMenu           the small command pop-up over a carried weapon or a
//                          use-item row ("変更", "装備する", "使う", "交換");
//   CExchangeItem          picks the use-item row (of any active member) that
//                          trades places with the chosen one, or takes its stack;
//   CUIMenuSelectCharacter picks the active member an item is used on;
//   CPreciousItemMenu      the gems, keys and other precious things stored;
//   CDumpItem              the question that sends a row to the storehouse.
// They change the members and the storehouse directly; the item menu
// rebuilds its lists when a pop-up over it begins to close.
//
// Rows of a member's list: 0-2 weapons, 3 armour, 4 .. A + 3 the accessory
// rows (A accessory slots), then the use items.

#include <cstdint>

#include "database/character_data.h"
#include "menus/member_selector.h"
#include "ui/chara_data_windows.h"
#include "ui/item_help_window.h"
#include "ui/list_window.h"
#include "ui/menu_service.h"
#include "ui/plane_window.h"
#include "ui/select_window.h"

class CItemMenu : public CMenuData {
 public:
  // Storehouse categories a row may take from (bits of ItemCategoryTable rows).
  static constexpr int32_t kWeaponCategories = 62;      // 1-5
  static constexpr int32_t kArmourCategories = 64;      // 6
  static constexpr int32_t kAccessoryCategories = 0xF80;  // 7-11

  explicit CItemMenu(int32_t slot);
  ~CItemMenu() override;

  bool Update() override;
  void Draw() override;
  void OnResume() override;
  void Close() override;

  // The list of the member in the slot; the cursor stays on its row where it
  // can; a reserve member's use items are greyed and out of the cursor's reach.
  virtual void SetMember(int32_t slot);
  // Storehouse choice for row r: the storehouse list, the help and the
  // comparison slide in, with the categories the row may take from.
  void EnterStorehouse(int32_t row);
  void LeaveStorehouse();
  // The help shows the item under the cursor that has the input.
  void ReloadHelp();

  int32_t FirstUseRow() const;
  bool ReserveMember() const { return Slot >= 4; }

  int32_t Slot = 0;
  int32_t Category = 0;
  int32_t CategoryMask = 0;
  int32_t Focus = 0;  // 0 the member's list, 1 the storehouse
  CPlayerData Preview;
  CItemListWindow ItemList;
  CPlayerData* Member = nullptr;
  MemberSelector Selector;
  CItemHelpWindow HelpWindow;
  CSelectWindow CategorySelector;
  CListWindow StoreList;
  CCharaDataWindowEquip CompareWindow;

 protected:
  // Greys a reserve member's use items; keeps the cursor off them.
  void GreyReserveUseRows();
  void UpdateMemberList();
  void UpdateStorehouse();
  void TakeFromStorehouse();
  void RefillStoreList();
};

class CItemSubMenu : public CMenuData {
 public:
  enum Command : int32_t { kEquip = 0, kChange = 1, kUse = 2, kExchange = 16 };
  static constexpr int32_t kMessageFrames = 120;

  explicit CItemSubMenu(int32_t parameter);
  ~CItemSubMenu() override;

  bool Update() override;
  void Draw() override;
  void OnResume() override;
  void Close() override;

  int32_t Slot = 0;
  int32_t Row = 0;
  int32_t MessageTimer = 0;
  CListWindow CommandList;
  CPlaneWindow RowWindow;
  CCharaDataWindowEquip CompareWindow;

 private:
  CPlayerData* MemberRecord() const;
  int32_t RowItem() const;
};

class CExchangeItem : public CItemMenu {
 public:
  explicit CExchangeItem(int32_t parameter);

  bool Update() override;
  void Draw() override;
  void Close() override;
  void OnResume() override;
  void SetMember(int32_t slot) override;

  // The selector's member's rows with the equipment rows greyed and the
  // cursor on the first use-item row.
  void SetupList();

  int32_t SourceCharacter = 0;
  int32_t SourceRow = 0;
  CPlaneWindow SourceWindow;

 private:
  void Exchange();
  void GreyEquipmentRows();
};

class CUIMenuSelectCharacter : public CMenuData {
 public:
  static constexpr int32_t kCloseAfter = 20;

  explicit CUIMenuSelectCharacter(int32_t parameter);

  bool Update() override;
  void Draw() override;
  void Close() override;

  int32_t UserSlot = 0;  // -1: the found-items bag
  int32_t Row = 0;
  int32_t TargetCursor = 0;
  int32_t CloseTimer = 0;
  CPlaneWindow ItemWindow;
};

class CPreciousItemMenu : public CMenuData {
 public:
  static constexpr int32_t kPreciousCategories = 0x3000;  // 12 birthstones, 13 keys and others

  explicit CPreciousItemMenu(int32_t parameter);
  ~CPreciousItemMenu() override;

  bool Update() override;
  void Draw() override;
  void Close() override;

  CItemHelpWindow HelpWindow;
  CSelectWindow CategorySelector;
  CListWindow StoreList;
  int32_t Category = 0;
  int32_t CategoryMask = kPreciousCategories;

 private:
  void ReloadHelp();
};

class CDumpItem : public CMenuData {
 public:
  explicit CDumpItem(int32_t parameter);
  ~CDumpItem() override;

  bool Update() override;
  void Draw() override;
  void Close() override;

  int32_t Character = 0;
  int32_t Row = 0;
  CListWindow YesNo;
  CPlaneWindow QuestionWindow;
};
