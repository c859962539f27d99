#pragma once
// The options screens. CConfigMenu sets the running game's options (saved in
// its save slot) and the window mode; CKeyConfigMenu gives the decide, menu
// and cancel keys their pad buttons; CGlobalConfigMenu is the smaller screen
// of only the window mode and the pad, which nothing opens. Full screen and
// the pad buttons belong to GlobalSettings: every change rewrites the settings
// file at once.

#include <cstdint>

#include "ui/element.h"
#include "ui/list_window.h"
#include "ui/menu_service.h"
#include "ui/plane_window.h"
#include "ui/select_window.h"

// The 40-pixel row of the options lists: the name 11 pixels down, in the row
// value's colour.
class CLargeItem : public CElement {
 public:
  void DrawInList(CPlaneWindow* window, int32_t x, int32_t y, int32_t row_value,
                  uint32_t colour) override;
  int32_t GetRowHeight() override;
};

class CConfigMenu : public CMenuData {
 public:
  static constexpr int32_t kSelectorCount = 7;
  static constexpr int32_t kPadRow = 7;

  explicit CConfigMenu(int32_t parameter);

  bool Update() override;
  void Draw() override;
  void Close() override;

  // Takes every selector's choice into the options, music first, and writes
  // the settings file.
  void ApplyOptions();

  CSelectWindow Selectors[kSelectorCount];
  CListWindow OptionList;
  CPlaneWindow HelpWindow;
};

class CKeyConfigMenu : public CMenuData {
 public:
  // The pad inputs a key may be given: the buttons, not the stick.
  static constexpr int32_t kFirstAssignable = 4;
  static constexpr int32_t kLastAssignable = 19;
  static constexpr int32_t kCloseSoundEffect = 21;

  explicit CKeyConfigMenu(int32_t parameter);

  bool Update() override;
  void Draw() override;
  void Close() override;

  CListWindow KeyList;
};

class CGlobalConfigMenu : public CMenuData {
 public:
  explicit CGlobalConfigMenu(int32_t parameter);

  bool Update() override;
  void Draw() override;
  void Close() override;

  CSelectWindow ScreenSelector;
  CListWindow GlobalList;
};
