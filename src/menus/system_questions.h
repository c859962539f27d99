#pragma once
// The three short questions of the title and the shell:
//   CSelectDifficult (43): the difficulty of a new game, "Normal" or "Hard",
//     with a description of the row under the cursor; decide stores it in
//     GameState.Difficulty and opens the inherit diary over it (which closes
//     everything when the game starts); cancel goes back to the title.
//   CExitYesNo (44): whether to end the game and return to the title; it
//     opens on "いいえ", and Escape pressed again answers yes.
//   CEventSkipMenu (19): whether to skip the running cutscene; it opens on
//     "はい".

#include <cstdint>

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

  // The two rows, each with its portrait; built and released with the menu.
  CSelectDifficultItem DifficultyRows[2]{{"Normal", 0}, {"Hard", 1}};
  CListWindow DifficultyList;
  CPlaneWindow TitleWindow;
  CPlaneWindow InfoWindow;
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

class CEventSkipMenu : public CMenuData {
 public:
  explicit CEventSkipMenu(int32_t parameter);
  bool Update() override;
  void Draw() override;
  void Close() override;

  CListWindow YesNoList;
  CPlaneWindow QuestionWindow;
};
