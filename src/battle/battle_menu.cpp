/*
 * Runs a chain of menus linked through Child: Update passes down to the child, counts CloseFrames
 * once closing has begun, and unlinks and deletes children whose count has run out. An open menu
 * further down takes the focus and greys those above.
 */
#include "battle/battle_menu.h"

CBattleMenu::~CBattleMenu() { delete Child; }

void CBattleMenu::Open(int32_t) {}

bool CBattleMenu::Update() {
  bool focus = true;
  for (CBattleMenu* m = Child; m != nullptr; m = m->Child)
    if (m->CloseFrames == 0) focus = false;
  List.UpdateCursor(focus && CloseFrames == 0);
  if (CloseFrames >= 1) {
    ++CloseFrames;
    if (Child != nullptr) Child->Update();
    ResumeNotified = false;
    return false;
  }
  while (Child != nullptr) {
    if (Child->CloseFrames < kCloseFrames) {
      Child->Update();
      if (Child->CloseFrames == 1) {
        OnChildClosed();
        ResumeNotified = true;
      }
      return focus;
    }
    CBattleMenu* gone = Child;
    Child = gone->Child;
    // The destructor deletes Child, so without this the rest of the chain, just taken over, would
    // go too.
    gone->Child = nullptr;
    delete gone;
  }
  if (!ResumeNotified) {
    OnChildClosed();
    ResumeNotified = true;
  }
  return true;
}

void CBattleMenu::Draw() {
  bool child_open = false;
  for (CBattleMenu* m = Child; m != nullptr; m = m->Child)
    if (m->CloseFrames == 0) child_open = true;
  List.Draw(child_open ? 0xFFB0B080 : 0xFFFFFFFF);
}

void CBattleMenu::Close() {
  if (CloseFrames != 0) return;
  CloseFrames = 1;
  List.Close();
}

void CBattleMenu::OnChildClosed() {}

void CloseMenusAfter(CBattleMenu* menu) {
  for (CBattleMenu* m = menu->Child; m != nullptr; m = m->Child) m->Close();
}
