/*
 * Shows a small window with a class name and a number until cancel is pressed. Keys are read only
 * when the base Update reports this menu on top; the window itself is updated either way.
 */
#include "menus/plain_menu.h"

#include <cstdio>

#include "game/sound_helpers.h"
#include "platform/input.h"

CPlainMenu::CPlainMenu(const char* class_name, int32_t parameter)
    : ClassName(class_name), Parameter(parameter) {
  Window.Open(200, 200, 240, 80);
}

bool CPlainMenu::Update() {
  const bool top = CMenuData::Update();
  Window.Update();
  if (!top) return false;
  if (GameSystem.VirtualKeyCounters[KeyCancel] == 1) {
    PlaySE(2);
    Close();
  }
  return true;
}

void CPlainMenu::Draw() {
  Window.Draw(0xFFFFFFFF);
  DrawWindowText(&Window, ClassName, 0, 0, 0, 0, 0);
  char text[32];
  std::snprintf(text, sizeof text, "%d", Parameter);
  DrawWindowText(&Window, text, 0, 0, 24, 0xFFB0B0B0, 0);
}

void CPlainMenu::Close() {
  Window.Close();
  CMenuData::Close();
}
