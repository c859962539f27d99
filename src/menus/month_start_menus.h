#pragma once
// The two small menus that frame an outing.
//
// CMonthStartMenu (type 26): the preparation screen at the start of a
// chapter. Its list offers the main menu as preparation, the member change,
// the farm (once it is open), the dungeon information (with the chapter's
// season ability in the party), saving and "出発する！"; the four active
// members' panels stand on the right. It keeps the panels for the menus it
// opens, puts them back whenever one of those closes, and lets event item
// payments reach the storehouse while it is open. Cancel does nothing: only
// "出発する！" ends it, and ending it restarts the field music 20 frames later.
// A game saved from it loads in the village.
//
// CReturnVillage (type 23): "村に帰りますか？"; "はい" heals everyone, fades the
// music and goes back to the village.

#include <cstdint>

#include "ui/list_rows.h"
#include "ui/list_window.h"
#include "ui/menu_service.h"
#include "ui/plane_window.h"

class CMonthStartMenu : public CMenuData {
 public:
  // The row values; the value, not the position, selects what a row does.
  enum Row : int32_t {
    kDepart = 0,
    kPrepare = 1,
    kChangeMembers = 2,
    kStorehouse = 3,  // never listed
    kFarm = 4,
    kDungeonInfo = 5,
    kSave = 6,
  };
  static constexpr int32_t kNoSavedMap = -1;

  explicit CMonthStartMenu(int32_t parameter);

  bool Update() override;
  void Draw() override;
  void OnResume() override;
  void Close() override;

  CListWindow ChoiceList;
  // The chapter's map while the diary is open over this menu; -1 none.
  int32_t SavedDestinationMap = kNoSavedMap;
};

class CReturnVillage : public CMenuData {
 public:
  explicit CReturnVillage(int32_t parameter);

  bool Update() override;
  void Draw() override;
  void Close() override;

  CListWindow YesNoList;
  CPlaneWindow QuestionWindow;
};
