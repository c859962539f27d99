#pragma once
// The diary of the 30 save slots and the save point's menu.
//   CDiaryMenu (24): the slot list in save mode (parameter 0) or load mode
//     (bit 0); bit 1 adds inherit mode. A chosen slot offers its action
//     ("記録する", "読み込む" or "継承する") and "やめる" beside it. A save
//     keeps the diary open and shows the new row; a load closes the diary and
//     the game resumes where the slot was saved.
//   CSuccessSaveDataMenu (45): the diary in load and inherit mode under a
//     window telling what a new game takes over; its first row starts the
//     new game without carrying anything over.
//   CBypathMenu (39): the save point's menu for a party with the shortcut
//     ability: save, or return to the village by the shortcut (remembered,
//     so that the village can send the party back to this save point).
//
// A slot file that would not load is shown as damaged and, like an empty
// slot, can only be saved over; a save that fails buzzes (the slot keeps its
// old file), and a load that fails leaves the running game as it was.

#include <cstdint>

#include "game/save_slots.h"
#include "ui/list_rows.h"
#include "ui/list_window.h"
#include "ui/menu_service.h"
#include "ui/plane_window.h"

class CDiaryMenu : public CMenuData {
 public:
  static constexpr int32_t kLoadMode = 1;
  static constexpr int32_t kInheritMode = 2;
  static constexpr int32_t kRowCount = kSaveSlotCount + 1;
  // The values of the action rows.
  enum Action : int32_t { kSave = 0, kLoad = 1, kInherit = 2, kBack = 3 };

  explicit CDiaryMenu(int32_t parameter);

  bool Update() override;
  void Draw() override;
  void Close() override;

  // Opens the action list beside the chosen row, whose screen y is given.
  void SetupActionList(int32_t y);

  CListWindow SlotList;
  CListWindow ActionList;
  CPlaneWindow TitleWindow;
  // Row k is slot k, or slot k - 1 in inherit mode, whose row 0 starts anew.
  CSaveDataItem Rows[kRowCount];
  bool LoadMode = false;
  // The row can be loaded (the new-game row counts as used).
  bool SlotUsed[kRowCount] = {};
  bool InheritMode = false;
  // The slot whose actions are offered; -1 while a slot is being chosen.
  int32_t ChosenSlot = -1;

 private:
  void UpdateSlotChoice();
  void UpdateActionChoice();
  void BackToSlotChoice();
};

// Fills the menu's row `row` from the slot file: its header when the slot
// would load, else an empty row (marked damaged when a file is there).
void ReadSaveSlotHeader(int32_t row, CDiaryMenu* menu, int32_t slot);

class CSuccessSaveDataMenu : public CDiaryMenu {
 public:
  explicit CSuccessSaveDataMenu(int32_t parameter);

  bool Update() override;
  void Draw() override;
  void Close() override;

  CPlaneWindow InfoWindow;
};

class CBypathMenu : public CMenuData {
 public:
  // The values of the two rows.
  enum Choice : int32_t { kSave = 0, kShortcut = 1 };

  explicit CBypathMenu(int32_t parameter);

  bool Update() override;
  void Draw() override;
  void Close() override;

  CListWindow ChoiceList;
  CPlaneWindow TitleWindow;
};
