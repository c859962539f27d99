#include <string>

#include "game/menu_service.h"
#include "game/shell_stand_in_log.h"

bool MenuWipeEnabled = false;

namespace {

constexpr int32_t kLastClosingState = 12;

bool Finished(const CMenuData* menu) { return menu->State > kLastClosingState; }

std::string Name(const CMenuData* menu) {
  return "menu " + std::to_string(static_cast<int32_t>(menu->Type));
}

// A parent deletes its finished child; what hung from the child moves up.
void DropFinishedChildren(CMenuData* parent) {
  while (parent->Next != nullptr && Finished(parent->Next)) {
    CMenuData* finished = parent->Next;
    parent->Next = finished->Next;
    DeleteStandInMenu(finished);
  }
}

void UpdateStandInMenu(CMenuData* menu) {
  DropFinishedChildren(menu);
  const bool top = menu->Next == nullptr;
  StandInLog(Name(menu) + (top ? " update input" : " update"));
  // A menu opened during this update is updated from the next frame on, so
  // the key that opened it is not read again.
  CMenuData* const child = menu->Next;
  menu->UpdateStandIn(top);
  if (menu->State >= 1) ++menu->State;
  if (child != nullptr && menu->Next == child) UpdateStandInMenu(child);
}

}  // namespace

bool UpdateMenuChain() {
  DropFinishedChildren(MenuRoot);
  CMenuData* first = MenuRoot->Next;
  if (first != nullptr) {
    UpdateStandInMenu(first);
    if (first->State <= 1) return false;
  }
  return true;  // the root's OnResume has nothing to refresh
}

void DrawMenuChain() {
  for (CMenuData* menu = MenuRoot->Next; menu != nullptr; menu = menu->Next) {
    StandInLog(Name(menu) + " draw");
    menu->DrawStandIn();
  }
}

CMenuData* FindOpenMenu(MenuType type) {
  for (CMenuData* menu = MenuRoot->Next; menu != nullptr; menu = menu->Next) {
    if (menu->Type == type && !Finished(menu)) return menu;
  }
  return nullptr;
}

void CloseStandInMenu(CMenuData* menu) {
  if (menu != nullptr && menu->State == 0) menu->State = 1;
}
