#pragma once
// The menus as everything below them sees them: the base of every menu, the
// chain of open menus under MenuRoot, OpenMenu by number and the wipe switch.
// The menus themselves live in menus/; this header is the narrow link the
// database rows, the windows, the field and the shell open them through.
//
// The chain: every open menu hangs from MenuRoot, each from the one before it
// (its Child). Only the last open menu of the chain reads input; every menu
// animates and draws each frame. The shell calls MenuRoot->Update() before
// the scene and runs the scene only when it returns true (no menu holds the
// input), and MenuRoot->Draw() after the fade overlay.
//
// A menu's life: open (State 0), asked to close (1, set by Close), closing
// (2-13, one state a frame), finished (above 12 when its parent next updates):
// the parent then unlinks and deletes it, and whatever hung from it moves down.

#include <cstdint>

// The 50 menu types, named after the classes they open. Event scripts and
// the data records open menus by these numbers.
enum class MenuType : int32_t {
  StartMenu = 0,
  ItemMenu = 1,
  ItemSubMenu = 2,
  ExchangeItem = 3,
  DumpItem = 4,
  UIMenuSelectCharacter = 5,
  BirthStoneMenu = 6,
  LearnSkillMenu = 7,
  LearnSkillYesNo = 8,
  StatusMenu = 9,
  FormationMenu = 10,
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
  ClosetMenu = 25,
  MonthStartMenu = 26,
  ChangeMemberMenu = 27,
  BattleStatusMenu = 28,
  ConfigMenu = 29,
  SellMenu = 30,
  SellYesNoMenu = 31,
  FreeSpaceMenu = 32,
  FSBirthStoneMenu = 33,
  FSSelectSkillMenu = 34,
  GlobalConfigMenu = 35,
  KeyConfigMenu = 36,
  SeedMenu = 37,
  DInfoMenu = 38,
  BypathMenu = 39,
  StatusHelp = 40,
  RemoveBirthStoneMenu = 41,
  RemoveBSPersonal = 42,
  SelectDifficult = 43,
  ExitYesNo = 44,
  SuccessSaveDataMenu = 45,
  CallPetHelp = 46,
  TutorialMenu = 47,
  SoundTestMenu = 48,
  PreciousItemMenu = 49,
};
inline constexpr int32_t kMenuTypeCount = 50;

class CMenuData {
 public:
  static constexpr int32_t kCloseRequested = 1;
  static constexpr int32_t kLastClosingState = 12;  // above: finished

  CMenuData() = default;
  CMenuData(const CMenuData&) = delete;
  CMenuData& operator=(const CMenuData&) = delete;
  // Never touches Child: the parent deletes a finished child, nobody else.
  virtual ~CMenuData() = default;

  // The base update: a closing menu counts its state and passes the update on
  // to what hangs from it; an open one deletes its finished children and
  // updates the next one. True only when this menu is the top menu this frame
  // and may read input; derived updates call it first.
  virtual bool Update();
  // The base draw walks the chain with the wipe (used on MenuRoot); derived
  // menus draw only their own windows.
  virtual void Draw();
  // Once when the menu is top again after a menu above it began to close.
  virtual void OnResume();
  // State 1 when open; derived menus close their windows first.
  virtual void Close();

  // Close on every menu after `menu` in the chain.
  static void CloseChildren(CMenuData* menu);

  int32_t State = 0;
  bool Resumed = true;
  CMenuData* Child = nullptr;
};

// The root of the chain; never closed or deleted.
extern CMenuData* const MenuRoot;

// Plays the opening sound, rewinds the wipe and appends a new menu of the
// type at the end of the chain that hangs from the parent; it reads input
// from the next update on. A type outside 0-49 (or no parent) creates nothing
// and returns null.
CMenuData* OpenMenu(MenuType type, CMenuData* parent, int32_t parameter);

// The first menu of the chain whose class is exactly the one the type opens,
// whatever its state; null when none.
CMenuData* FindOpenMenu(MenuType type);

// True while some menu of the chain is open (State 0): the shell then shows
// the scene's snapshot.
bool AnyMenuOpen();

// The wipe is drawn only while set; the shell sets it whenever it loads a map.
extern bool MenuWipeEnabled;

// Deletes every menu of the chain and puts the root and the wipe back to
// their start, as a new run begins with no menu.
void ResetMenuChain();
