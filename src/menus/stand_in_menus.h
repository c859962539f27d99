#pragma once
// STAND-IN menus for the three a player needs to get from the title into the
// game and back out, until their real menus are built. Each keeps what the
// shell and the title rely on and no more (plain lists, no portraits, no
// confirmation).
//   CSelectDifficult (43): "Normal" / "Hard"; decide stores the row in
//     GameState.Difficulty and opens CSuccessSaveDataMenu over it; cancel
//     closes it, back to the title.
//   CSuccessSaveDataMenu (45): the row that starts afresh, then the save
//     slots; the start row, or a slot whose inheritance succeeds, starts the
//     first chapter and closes every menu; a failed slot keeps it open.
//   CExitYesNo (44): yes (or Escape again) returns to the title with every
//     menu closed; no or cancel closes the question.

#include <cstdint>
#include <vector>

#include "ui/list_rows.h"
#include "ui/list_window.h"
#include "ui/menu_service.h"
#include "ui/plane_window.h"

class CSelectDifficult : public CMenuData {
 public:
  explicit CSelectDifficult(int32_t parameter);
  bool Update() override;
  void Draw() override;
  void Close() override;

  CListWindow DifficultyList;
  CItem Rows[2];
};

class CSuccessSaveDataMenu : public CMenuData {
 public:
  explicit CSuccessSaveDataMenu(int32_t parameter);
  bool Update() override;
  void Draw() override;
  void Close() override;

  CListWindow SlotList;
  // Row 0 starts without inheriting (Month -1, Value -1); row 1 + n is slot n.
  std::vector<CSaveDataItem> Rows;
};

class CExitYesNo : public CMenuData {
 public:
  explicit CExitYesNo(int32_t parameter);
  bool Update() override;
  void Draw() override;
  void Close() override;

  CListWindow YesNoList;
  CPlaneWindow QuestionWindow;
};
