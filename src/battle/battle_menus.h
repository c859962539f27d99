#pragma once
// The chain of open battle menus: BattleMenuRoot (never shown) -> the first
// open menu -> its child ... Only the last open menu has the focus; the
// others stay on screen, greyed. A closing menu slides out over 12 frames
// and is then deleted by its parent.

#include <cstdint>

#include "ui/list_window.h"

class CBattleMenu {
 public:
  // Frames a closing menu stays in the chain.
  static constexpr int32_t kCloseFrames = 13;
  // The tint of a menu that is not the focus.
  static constexpr uint32_t kGreyColour = 0xFFB0B080;

  CBattleMenu() = default;
  // Deletes the rest of the chain.
  virtual ~CBattleMenu();
  CBattleMenu(const CBattleMenu&) = delete;
  CBattleMenu& operator=(const CBattleMenu&) = delete;

  virtual void Open(int32_t param);
  // Runs the chain below; true while this menu has the focus.
  virtual bool Update();
  // List, greyed while a menu below is open.
  virtual void Draw();
  virtual void Close();
  virtual void OnChildClosed();

  // True while some menu further down the chain is open.
  bool HasOpenDescendant() const;
  // kGreyColour while a menu below is open, else -1 (no tint).
  uint32_t BaseColour() const;
  // Deletes every menu after this one.
  void DeleteChain();

  int32_t CloseFrames = 0;
  bool ResumeNotified = false;
  CListWindow List;
  CBattleMenu* Child = nullptr;  // owned
};

// Submenu types.
namespace BattleMenuType {
inline constexpr int32_t TurnStart = 0;
inline constexpr int32_t Personal = 1;
inline constexpr int32_t SelectSkill = 2;
inline constexpr int32_t UseItem = 3;
inline constexpr int32_t SetTarget = 4;
inline constexpr int32_t MoveCharacter = 5;
inline constexpr int32_t ResultExp = 6;
inline constexpr int32_t Check = 7;
}  // namespace BattleMenuType

// Appends a new menu of `type` at the end of the chain from `menu` and opens
// it with `param`; the new menu, or null for a type that has no menu.
CBattleMenu* OpenSubmenu(CBattleMenu* menu, int32_t type, int32_t param);
