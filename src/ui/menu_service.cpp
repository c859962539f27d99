/*
 * Keeps opened menus in a linked chain that can start at a static root, while opened_menus owns
 * them; the Next pointers own nothing. OpenMenu logs the call, creates the menu and links it
 * behind the last one below the parent.
 */
#include "ui/menu_service.h"

#include <memory>

namespace {

CMenuData root_menu;
std::vector<std::unique_ptr<CMenuData>> opened_menus;
std::vector<OpenMenuCall> calls;

constexpr int32_t kMenuTypeCount = 50;

}  // namespace

CMenuData* const MenuRoot = &root_menu;

CMenuData* OpenMenu(MenuType type, CMenuData* parent, int32_t parameter) {
  // Logged before the checks, so a refused call is recorded too.
  calls.push_back({type, parent, parameter});
  const int32_t number = static_cast<int32_t>(type);
  if (parent == nullptr || number < 0 || number >= kMenuTypeCount) return nullptr;

  std::unique_ptr<CMenuData> menu(CreateStandInMenu(type, parameter));
  if (menu == nullptr) menu = std::make_unique<CMenuData>();
  menu->Type = type;
  menu->Parameter = parameter;
  CMenuData* last = parent;
  while (last->Next != nullptr) last = last->Next;
  last->Next = menu.get();
  opened_menus.push_back(std::move(menu));
  return last->Next;
}

const std::vector<OpenMenuCall>& MenuServiceStandInCalls() { return calls; }

void ResetMenuServiceStandIn() {
  // Unlinked first, so that the root does not point at menus deleted below.
  root_menu.Next = nullptr;
  root_menu.State = 0;
  opened_menus.clear();
  calls.clear();
}

void DeleteStandInMenu(CMenuData* menu) {
  for (auto it = opened_menus.begin(); it != opened_menus.end(); ++it) {
    if (it->get() == menu) {
      opened_menus.erase(it);
      return;
    }
  }
}
