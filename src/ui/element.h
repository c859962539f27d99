#pragma once
// CElement is the base of every row a list or choice window shows and of
// every record of the game database: a name and one int value with four
// overridable operations.
//
// Contract with the windows: a list window calls DrawInList once per shown
// row and frame with its own window, x = 20, y = the row's top in client
// coordinates, the row's entry of its row values and the window's own colour.
// A row draws only through the window drawing functions (plane_window.h), so
// it is clipped to the client area and follows the window's animation. A list
// takes the height of all its rows from its first row's GetRowHeight. ShowHelp
// runs when the player presses the menu and help key on the row; records open
// their help menu there with OpenMenu and MenuRoot as parent (menu_service.h).
// GetName is what a choice window shows and what the base DrawInList draws.

#include <cstdint>

class CPlaneWindow;

class CElement {
 public:
  CElement() = default;
  virtual ~CElement();

  // The name in font slot 0, format 0, at client (x, y), with the row value as
  // the text colour (0: the slot's default colour). The colour is not used.
  virtual void DrawInList(CPlaneWindow* window, int32_t x, int32_t y, int32_t row_value,
                          uint32_t colour);
  virtual int32_t GetRowHeight();
  virtual void ShowHelp(int32_t row_value);
  virtual const char* GetName();

  // The destructor's body, for tables and menus that embed rows.
  void Destroy();

  const char* Name = "";  // Shift-JIS; static or owned by the derived record
  int32_t Value = 0;      // the record's number: id, index or count
};
