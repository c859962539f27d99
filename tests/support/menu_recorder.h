#pragma once
// Test help for the menu chain: a record of every OpenMenu call (type,
// parent, parameter) and a menu that writes its updates and draws to the
// shell's log, for tests that watch the order of a frame's work.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "ui/menu_service.h"

struct OpenMenuCall {
  MenuType type;
  CMenuData* parent;
  int32_t parameter;
};

// Empties the chain, puts the wipe back to its start and starts a new record.
void ResetMenusForTest();
// The OpenMenu calls since the last ResetMenusForTest.
const std::vector<OpenMenuCall>& OpenMenuCalls();

// One update of the chain with these logical keys pressed on this frame
// (counter 1) and let go after it.
void UpdateMenusWithKeys(std::initializer_list<int> keys = {});
// The same with one key, or none when it is negative.
void UpdateMenusWithKey(int key);

// Lets the member panels' pictures go and hides the panels, as a menu test
// leaves them for the next.
void ForgetMemberPanels();

// Logs "menu <name> update" (with " input" when it is the top menu) and
// "menu <name> draw"; cancel does nothing, tests close it themselves.
class TraceMenu : public CMenuData {
 public:
  explicit TraceMenu(std::string name) : Name(std::move(name)) {}
  bool Update() override;
  void Draw() override;

  std::string Name;
};

// A TraceMenu appended at the end of the chain, as OpenMenu would.
TraceMenu* AppendTraceMenu(const std::string& name);
