#pragma once
// COverItemMenu: the found items. It opens when the party finds things (an
// event's GetItem, a treasure box) over the bag of the outing: "確認" lets the
// player look at the bag's rows and use a field item from it, "入手" sends
// everything in the bag to the storehouse and closes every open menu.

#include <cstdint>

#include "ui/item_help_window.h"
#include "ui/list_window.h"
#include "ui/menu_service.h"
#include "ui/plane_window.h"

struct OverItemPanel {
  enum Choice : int32_t { kLook = 0, kTake = 1 };
  enum Mode : int32_t { kChoosing = 0, kBrowsing = 1 };

  void Init();
  // True on the frame the player chose "入手" (the bag is then emptied).
  bool Update(bool input_allowed);
  // The bag's rows again, in place, and the help for the row under the cursor.
  void Refill();
  void Draw();

  bool Active = false;
  int32_t Choice = kLook;
  int32_t Mode = kChoosing;
  CPlaneWindow QuestionWindow;
  CItemHelpWindow HelpWindow;
  CListWindow BagList;

 private:
  void ReloadHelp();
};

class COverItemMenu : public CMenuData {
 public:
  explicit COverItemMenu(int32_t parameter);

  bool Update() override;
  void Draw() override;
  void OnResume() override;
  void Close() override;

  OverItemPanel Panel;
  // The member panels were open already: another menu animates and closes them.
  bool PanelsShared = false;
};
