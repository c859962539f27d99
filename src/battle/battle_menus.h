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
// Close on every open menu after `menu`.
void CloseMenusAfter(CBattleMenu* menu);

#include <vector>

#include "ui/chara_data_windows.h"
#include "ui/select_window.h"

class BattleFighterView;

// Fight, look at the combatants, run.
class CTurnStart : public CBattleMenu {
 public:
  // param: BattleFlags; with 0x2 the battle cannot be fled.
  void Open(int32_t flags) override;
  bool Update() override;
};

// A member's command menu with the weapon selector.
class CPersonal : public CBattleMenu {
 public:
  static constexpr int32_t kWeaponEntries = 17;
  CPersonal();
  ~CPersonal() override;
  void Open(int32_t member) override;
  bool Update() override;
  void Draw() override;
  void Close() override;
  void OnChildClosed() override;
  // Equips the weapon of the selector's entry (below 0: the last, no weapon).
  void ApplyWeaponChoice(int32_t entry);

  int32_t MemberIndex = 0;
  int32_t WeaponRows[kWeaponEntries] = {};
  int32_t WeaponCount = 0;
  bool CategoryUsable[3] = {};
  CSelectWindow WeaponSelector;
  CCharaDataWindowMini StatusWindow;

 private:
  BattleFighterView* view_ = nullptr;
  int32_t row_values_[5] = {};
};

// The skill list of one kind.
class CSelectSkill : public CBattleMenu {
 public:
  CSelectSkill();
  // param: 8 x member + kind (1 skills, 2 magic, 3 special).
  void Open(int32_t param) override;
  bool Update() override;
  void Draw() override;
  void Close() override;
  void OnChildClosed() override;

  CPlaneWindow SPWindow;
  int32_t ShownLevel = 0;
  double LevelMarkerX = 0.0;
  int32_t MemberIndex = 0;
  int32_t CategoryMask = 0;
  int32_t SkillIds[64] = {};
  bool SkillUsable[64] = {};
  uint32_t CursorCode = 0;
};

// The member's battle items.
class CUseItem : public CBattleMenu {
 public:
  void Open(int32_t member) override;
  bool Update() override;
  void Close() override;
  void OnChildClosed() override;

  int32_t MemberIndex = 0;
  int32_t FirstRow = 0;  // the first use-item row of the member's list

 private:
  std::vector<CElement*> rows_;
};

// The target list of the queued action.
class CSetTarget : public CBattleMenu {
 public:
  void Open(int32_t member) override;
  bool Update() override;
  void Close() override;

  int32_t MemberIndex = 0;
  int32_t Action = -1;
  int32_t Candidates[27] = {};
  int32_t Interceptor = 0;
  int32_t FrameCount = 0;
  int32_t LastCursor = 0;
  uint32_t CursorCode = 0;

 private:
  std::vector<CElement*> rows_;
};

// A move on the party's half of the grid.
class CMoveCharcter : public CBattleMenu {
 public:
  void Open(int32_t member) override;
  bool Update() override;
  void Draw() override;

  int32_t MemberIndex = 0;
  int32_t Column = 0, Row = 0;
  int32_t FrameCount = 0;
};

// Looks at the combatants.
class CCheck : public CBattleMenu {
 public:
  void Open(int32_t) override;
  bool Update() override;

 private:
  std::vector<CElement*> rows_;
};

// The cursor remembered under `code` for the member's character, as the
// cursor-memory option allows; -1 when none.
int32_t RememberedBattleCursor(uint32_t code);
// Command-phase states the menus ask for.
namespace CommandState {
inline constexpr int32_t TurnStart = 1;
inline constexpr int32_t Check = 2;
inline constexpr int32_t MemberWalk = 64;  // + 8 x member + step
inline constexpr int32_t MemberBack = 192;  // + 8 x member
inline constexpr int32_t Escape = 512;
}  // namespace CommandState
