#pragma once
// STAND-IN for every menu type not built yet: a small window naming the class
// the type will open, closed by cancel. Each type gets a class of its own, so
// that FindOpenMenu tells them apart as it will tell the real ones.

#include <cstdint>

#include "ui/menu_service.h"
#include "ui/plane_window.h"

class CPlainMenu : public CMenuData {
 public:
  CPlainMenu(const char* class_name, int32_t parameter);

  bool Update() override;
  void Draw() override;
  void Close() override;

  CPlaneWindow Window;
  const char* ClassName;
  int32_t Parameter;
};

template <int32_t Type>
class CPlainMenuOf final : public CPlainMenu {
 public:
  using CPlainMenu::CPlainMenu;
};
