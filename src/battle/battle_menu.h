#pragma once
// The root of the chain of open battle command menus. Embeds the list window
// the command menus show their rows in.

#include "ui/list_window.h"

class CBattleMenu {
 public:
  CBattleMenu() = default;
  virtual ~CBattleMenu();
  CBattleMenu(const CBattleMenu&) = delete;
  CBattleMenu& operator=(const CBattleMenu&) = delete;

  // Each open menu draws itself over the battle; the root draws nothing.
  virtual void Draw();

  CBattleMenu* Child = nullptr;  // the next menu of the chain; not owned by the root
  CListWindow List;
};
