#pragma once
// The chain of open battle command menus: BattleMenuRoot (a menu whose list
// is never shown) -> the first open menu -> its child -> ... Only the last
// open menu has the focus; the others stay on screen, greyed. A menu that
// has its answer writes it into the acting combatant and calls
// SetBattleState, whose member walk opens the next menu.

#include <cstdint>

#include "ui/list_window.h"

class CBattleMenu {
 public:
  // Frames a closing menu stays before its parent deletes it.
  static constexpr int32_t kCloseFrames = 13;

  CBattleMenu() = default;
  // Deletes the rest of the chain.
  virtual ~CBattleMenu();
  CBattleMenu(const CBattleMenu&) = delete;
  CBattleMenu& operator=(const CBattleMenu&) = delete;

  virtual void Open(int32_t param);
  // Runs the chain below this menu; true while this menu has the focus (the
  // root: while no menu is open).
  virtual bool Update();
  // Draws List, greyed while a child is open.
  virtual void Draw();
  // Starts closing; once only.
  virtual void Close();
  // The child began to close, or this menu runs for the first time.
  virtual void OnChildClosed();

  int32_t CloseFrames = 0;  // 0 open, then 1, 2, ... up to deletion at 13
  bool ResumeNotified = false;
  CListWindow List;
  CBattleMenu* Child = nullptr;  // owned
};

// Makes the menu of `type` (0 turn start, 1 member's commands, 2 skill list,
// 3 items, 4 target choice, 5 move, 6 result screen, 7 check) at the end of
// the chain that `menu` lies in, and opens it with `param`; plays sound 1.
void OpenSubmenu(CBattleMenu* menu, int32_t type, int32_t param);
// Close on every open menu after `menu`.
void CloseMenusAfter(CBattleMenu* menu);
