#include "battle/battle_menus.h"

#include "battle/battle_result.h"
#include "game/sound_helpers.h"

CBattleMenu::~CBattleMenu() { DeleteChain(); }

void CBattleMenu::DeleteChain() {
  CBattleMenu* menu = Child;
  Child = nullptr;
  while (menu != nullptr) {
    CBattleMenu* next = menu->Child;
    menu->Child = nullptr;
    delete menu;
    menu = next;
  }
}

void CBattleMenu::Open(int32_t) {}

bool CBattleMenu::HasOpenDescendant() const {
  for (const CBattleMenu* m = Child; m != nullptr; m = m->Child)
    if (m->CloseFrames == 0) return true;
  return false;
}

uint32_t CBattleMenu::BaseColour() const {
  return HasOpenDescendant() ? kGreyColour : 0xFFFFFFFF;
}

bool CBattleMenu::Update() {
  const bool focus = !HasOpenDescendant();
  List.UpdateCursor(focus && CloseFrames == 0);
  if (CloseFrames >= 1) {
    CloseFrames += 1;
    if (Child != nullptr) Child->Update();
    ResumeNotified = false;
    return false;
  }
  while (Child != nullptr) {
    if (Child->CloseFrames < kCloseFrames) {
      Child->Update();
      // The parent takes the focus back on the frame its child begins to close.
      if (Child->CloseFrames == 1) {
        OnChildClosed();
        ResumeNotified = true;
      }
      return focus;
    }
    CBattleMenu* done = Child;
    Child = done->Child;
    done->Child = nullptr;
    delete done;
  }
  if (!ResumeNotified) {
    OnChildClosed();
    ResumeNotified = true;
  }
  return true;
}

void CBattleMenu::Draw() { List.Draw(BaseColour()); }

void CBattleMenu::Close() {
  if (CloseFrames != 0) return;
  CloseFrames = 1;
  List.Close();
}

void CBattleMenu::OnChildClosed() {}

CBattleMenu* OpenSubmenu(CBattleMenu* menu, int32_t type, int32_t param) {
  CBattleMenu* made = nullptr;
  switch (type) {
    case BattleMenuType::ResultExp: made = new CResultExp; break;
    default: return nullptr;
  }
  PlaySE(1);
  while (menu->Child != nullptr) menu = menu->Child;
  menu->Child = made;
  made->Open(param);
  return made;
}
