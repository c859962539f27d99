#pragma once
// The menu framework beyond what ui/menu_service.h shows the lower folders:
// the darkening wipe under the top menu and the search of the chain by class.
//
// The wipe: 20 x 15 tiles of 32 pixels in half-transparent dark olive. It
// covers from the top-left corner along the diagonals in 32 frames while a
// menu is open and uncovers back from the bottom-right corner in 32 when the
// last open menu closes; above 64 it is idle and draws nothing.

#include <cstdint>
#include <typeinfo>

#include "ui/menu_service.h"

inline constexpr int32_t kMenuWipeCovered = 32;
inline constexpr int32_t kMenuWipeIdle = 65;
inline constexpr uint32_t kMenuWipeColour = 0x80404000;

// 0-32 covering (32 fully covered), 33-64 uncovering, above 64 idle.
extern int32_t MenuWipeCounter;

// Advances the wipe one frame toward covered (or uncovered) and draws it;
// nothing at all while MenuWipeEnabled is clear.
void DrawMenuWipe(bool uncover);

// What OpenMenu does to the wipe before it appends a menu: an idle wipe
// starts covering anew, an uncovering one turns back from the same coverage.
void RewindMenuWipe();

// The first menu from MenuRoot on whose dynamic class is exactly `type` (a
// derived class does not match its base); null when none.
CMenuData* FindOpenMenu(const std::type_info& type);

template <class Menu>
Menu* FindOpenMenu() {
  return static_cast<Menu*>(FindOpenMenu(typeid(Menu)));
}

// The last menu of the chain that hangs from `menu` (the menu itself when it
// has no child).
CMenuData* LastMenuOf(CMenuData* menu);
