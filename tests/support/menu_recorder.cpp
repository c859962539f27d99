/*
 * Records menu openings and drives the menu chain for tests. A reset empties the chain and the
 * record, then sets a listener that appends each opening to one function-local list; trace menus
 * write to the shell log instead, which keeps their lines only while it listens.
 */
#include "support/menu_recorder.h"

#include "menus/menu_data.h"
#include "menus/menu_factory.h"
#include "platform/input.h"
#include "support/shell_log.h"
#include "ui/chara_data_windows.h"

namespace {

std::vector<OpenMenuCall>& Calls() {
  static std::vector<OpenMenuCall> calls;
  return calls;
}

}  // namespace

void ResetMenusForTest() {
  ResetMenuChain();
  Calls().clear();
  SetOpenMenuListener([](MenuType type, CMenuData* parent, int32_t parameter) {
    Calls().push_back({type, parent, parameter});
  });
}

const std::vector<OpenMenuCall>& OpenMenuCalls() { return Calls(); }

void UpdateMenusWithKeys(std::initializer_list<int> keys) {
  for (int key : keys) GameSystem.VirtualKeyCounters[key] = 1;
  MenuRoot->Update();
  // Set to 0 whatever they held before, so the keys do not count as pressed in the next update.
  for (int key : keys) GameSystem.VirtualKeyCounters[key] = 0;
}

void UpdateMenusWithKey(int key) {
  if (key < 0) {
    UpdateMenusWithKeys();
  } else {
    UpdateMenusWithKeys({key});
  }
}

void ForgetMemberPanels() {
  for (CCharaDataWindowMenu& panel : MemberPanels) {
    panel.Destroy();
    panel.Visible = false;
  }
}

bool TraceMenu::Update() {
  const bool top = CMenuData::Update();
  // Logged after the base update, whose result the line reports.
  LogShellCall("menu " + Name + (top ? " update input" : " update"));
  return top;
}

void TraceMenu::Draw() { LogShellCall("menu " + Name + " draw"); }

TraceMenu* AppendTraceMenu(const std::string& name) {
  auto* menu = new TraceMenu(name);
  LastMenuOf(MenuRoot)->Child = menu;
  return menu;
}
