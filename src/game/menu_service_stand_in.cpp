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

void UpdateStandInMenu(CMenuData* menu) {
  while (menu->Next != nullptr && Finished(menu->Next)) menu->Next = menu->Next->Next;
  const bool top = menu->Next == nullptr;
  StandInLog(Name(menu) + (top ? " update input" : " update"));
  if (menu->State >= 1) ++menu->State;
  if (menu->Next != nullptr) UpdateStandInMenu(menu->Next);
}

}  // namespace

bool UpdateMenuChain() {
  while (MenuRoot->Next != nullptr && Finished(MenuRoot->Next)) {
    MenuRoot->Next = MenuRoot->Next->Next;
  }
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
