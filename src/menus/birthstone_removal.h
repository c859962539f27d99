#pragma once
// The village's "初心戻し": placed gems taken back off a character's
// birthstone board into the storehouse, so that other skills can be placed.
//   CRemoveBirthStoneMenu  every character of the party slots and the
//                          reserve, one CRemoveBirthStoneEle row each;
//   CRemoveBSPersonal      one character: everything, only the specials,
//                          or month by month.
// The special "初心戻し" itself (skill 315) is never taken off and never
// refunded.

#include <cstdint>

#include "platform/texture_cache.h"
#include "ui/chara_data_windows.h"
#include "ui/element.h"
#include "ui/list_window.h"
#include "ui/menu_service.h"
#include "ui/plane_window.h"

// A character's row: map figure, name, level, placed gems and the months
// whose special is placed. Id (the CElement value) is the character id.
class CRemoveBirthStoneEle : public CElement {
 public:
  static constexpr int32_t kRowHeight = 48;

  explicit CRemoveBirthStoneEle(int32_t character = 0);

  void DrawInList(CPlaneWindow* window, int32_t x, int32_t y, int32_t row_value,
                  uint32_t colour) override;
  int32_t GetRowHeight() override { return kRowHeight; }
  // Starts loading the map figure for the row's character.
  void LoadFigure();

  TextureHandle Figure;
};

class CRemoveBirthStoneMenu : public CMenuData {
 public:
  explicit CRemoveBirthStoneMenu(int32_t parameter);  // the parameter is not read
  ~CRemoveBirthStoneMenu() override;

  bool Update() override;
  void Draw() override;
  void Close() override;

  CListWindow CharacterList;
  CPlaneWindow TitleWindow;
};

class CRemoveBSPersonal : public CMenuData {
 public:
  enum Action : int32_t { kRemoveAll = 0, kRemoveSpecials = 1, kChooseMonth = 2, kQuit = 3 };
  static constexpr int32_t kSkillWindowHomeX = -310;
  static constexpr int32_t kSkillWindowShownX = 30;

  explicit CRemoveBSPersonal(int32_t character);
  ~CRemoveBSPersonal() override;

  bool Update() override;
  void Draw() override;
  void Close() override;

  // The month rows' values anew, then the skill rows.
  void RefreshMonths();
  // The eight skills of the month under the month cursor and their flags.
  void FillRemoveSkillRows();

  int32_t SkillIds[8] = {};
  int32_t SkillFlags[8] = {};
  int32_t CharacterId = 0;
  int32_t Phase = 0;
  CListWindow ActionList;
  CListWindow MonthList;
  CPlaneWindow SkillWindow;
  CCharaDataWindowMenu MemberPanel;

 private:
  void UpdateActions();
  void UpdateMonths(int32_t moved);
  // What every removal ends with; `kept` when the "初心戻し" special stayed.
  void FinishRemoval();
  int32_t MonthUnderCursor();
};
