#pragma once
// OpenMenu's table: one row per MenuType, the class it creates from the
// parameter.

#include <cstdint>
#include <functional>
#include <typeinfo>

#include "ui/menu_service.h"

struct MenuFactoryRow {
  CMenuData* (*Create)(int32_t parameter);
  const std::type_info* Class;
};

// The row of a type 0-49; null outside.
const MenuFactoryRow* FindMenuFactoryRow(MenuType type);

// Test seam: called on every OpenMenu with its arguments, before anything is
// created. An empty function (the default) stops the calls.
using OpenMenuListener = std::function<void(MenuType type, CMenuData* parent, int32_t parameter)>;
void SetOpenMenuListener(OpenMenuListener listener);
