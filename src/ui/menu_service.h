#pragma once
// STAND-IN for the menu chain, until the menus exist. It keeps the contract
// the rows and the shell rely on:
//   - MenuRoot is the root of the chain of open menus; every menu opened from
//     below the menus is opened with MenuRoot as parent, so it lands on top.
//   - OpenMenu(type 0-49, parent, parameter) creates a menu of that type and
//     appends it at the end of the chain hanging from the parent, and returns
//     it. Callers ignore the result. A type outside 0-49 opens nothing.
// In place of creating the real menu, the stand-in appends a bare CMenuData
// that remembers its type and parameter, and records every call; it plays no
// sound and runs no wipe. Only the menus a new game and the exit question
// need (43, 44, 45) are made as working stand-ins, by CreateStandInMenu
// (game/stand_in_menus.h). The menus subsystem replaces this header.

#include <cstdint>
#include <vector>

// The menu types opened from below the menus, named after their classes.
enum class MenuType : int32_t {
  StartMenu = 0,
  BoxStartMenu = 11,
  BoxSelectMenu = 12,
  BoxOpenMenu = 13,
  OverItemMenu = 14,
  ItemHelp = 15,
  EquipmentHelp = 16,
  SkillHelp = 17,
  ComSkillHelp = 18,
  EventSkipMenu = 19,
  ShopMenu = 20,
  FleaMarketMenu = 21,
  FarmMenu = 22,
  ReturnVillage = 23,
  DiaryMenu = 24,
  MonthStartMenu = 26,
  ChangeMemberMenu = 27,
  BattleStatusMenu = 28,
  ConfigMenu = 29,
  SellMenu = 30,
  SeedMenu = 37,
  DInfoMenu = 38,
  BypathMenu = 39,
  StatusHelp = 40,
  RemoveBirthStoneMenu = 41,
  SelectDifficult = 43,
  ExitYesNo = 44,
  SuccessSaveDataMenu = 45,
  CallPetHelp = 46,
  TutorialMenu = 47,
  SoundTestMenu = 48,
};

class CMenuData {
 public:
  virtual ~CMenuData() = default;

  int32_t State = 0;           // 0 open, 1 asked to close, 2-12 closing, above 12 finished
  CMenuData* Next = nullptr;   // the child; the last menu of the chain is the top menu

  // Stand-in only: what the menu was opened as.
  MenuType Type = MenuType::StartMenu;
  int32_t Parameter = 0;

  // Stand-in only: a working stand-in's own frame; `top` when it is the last
  // menu of the chain and alone reads input. A bare menu does nothing.
  virtual void UpdateStandIn(bool top) { (void)top; }
  virtual void DrawStandIn() {}
};

// Stand-in only: the working stand-in menu of a type, or null for the types
// that stay bare recorded menus.
CMenuData* CreateStandInMenu(MenuType type, int32_t parameter);

extern CMenuData* const MenuRoot;

CMenuData* OpenMenu(MenuType type, CMenuData* parent, int32_t parameter);

// Stand-in only: the calls of OpenMenu since the last reset, in order.
struct OpenMenuCall {
  MenuType type;
  CMenuData* parent;
  int32_t parameter;
};
const std::vector<OpenMenuCall>& MenuServiceStandInCalls();
// Empties the chain and the record, as a new game state starts with no menu.
void ResetMenuServiceStandIn();

// Stand-in only: deletes a menu the stand-in opened (its parent does this
// after the menu's close animation); the menu must be out of the chain.
void DeleteStandInMenu(CMenuData* menu);
