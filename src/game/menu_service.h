#pragma once
// The menu chain as the shell drives it each frame: its update and draw from
// MenuRoot, and FindOpenMenu. STAND-IN until the menus exist, built on the
// stand-in chain of ui/menu_service.h; it keeps the chain's contract:
//   - UpdateMenuChain (CMenuData::Update on MenuRoot) first drops finished
//     menus (state above 12) at the front of the chain, then updates the first
//     remaining menu, which updates the rest of the chain; only the last menu
//     of the chain reads input. It returns false while the first menu is open
//     or asked to close (state 0 or 1), true when the chain is empty or its
//     first menu is closing (state 2 or more).
//   - A menu asked to close (state 1) runs its closing animation one state per
//     frame (2-12) and is finished above 12; its parent then takes it out of
//     the chain (what hung from it moves up) and deletes it.
//   - DrawMenuChain draws every menu of the chain, first to last.
// In place of real menus every stand-in menu logs its update (and whether it
// read input) and its draw to the shell's stand-in log.

#include "ui/menu_service.h"

bool UpdateMenuChain();
void DrawMenuChain();

// The first menu of the chain opened as `type` that has not finished, or none.
CMenuData* FindOpenMenu(MenuType type);

// Stand-in only: asks a menu to close, as the menu itself would (state 0 to 1).
void CloseStandInMenu(CMenuData* menu);

// The menu wipe runs when a menu opens; the shell turns it on whenever a scene
// change loads a field map.
extern bool MenuWipeEnabled;
