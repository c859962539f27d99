/*
 * Runs the chain of menus that hang from MenuRoot through their Child links, and draws the wipe
 * behind them. Each update travels down the chain, and its answer tells a menu whether it may act
 * on input or a later menu still holds it. A closing menu stays linked while its State counts up,
 * and its parent deletes it once the count is past the limit. The wipe has one global counter,
 * which drawing advances, so its speed follows the draw calls.
 */
#include "menus/menu_data.h"

#include <cmath>

#include "platform/draw.h"

bool MenuWipeEnabled = true;
int32_t MenuWipeCounter = kMenuWipeIdle;

namespace {

CMenuData root_menu;

bool Closing(const CMenuData* menu) { return menu->State > 0; }

// True when a menu after `menu` is still open or has only just been asked to
// close. A closing menu passes its update on to its followers, so one of
// them then holds the input, and the parent must not read the same key.
bool OpenMenuAfter(const CMenuData* menu) {
  for (const CMenuData* m = menu->Child; m != nullptr; m = m->Child) {
    if (m->State <= CMenuData::kCloseRequested) return true;
  }
  return false;
}

}  // namespace

CMenuData* const MenuRoot = &root_menu;

bool CMenuData::Update() {
  // A closing menu still updates its followers, so they can finish their own closing, but it never
  // gets the input back.
  if (State > 0) {
    ++State;
    if (Child != nullptr) Child->Update();
    Resumed = false;
    return false;
  }
  while (Child != nullptr) {
    CMenuData* child = Child;
    if (child->State > kLastClosingState) {
      // The follower is linked to this menu before the delete, so menus opened after the finished
      // one survive it.
      Child = child->Child;
      delete child;
      continue;
    }
    child->Update();
    // Tested after the child's update: a child that asks to close in this frame still holds the
    // input, and the parent doesn't act on the same key press.
    if (child->State <= kCloseRequested || OpenMenuAfter(child)) {
      Resumed = false;
      return false;
    }
    break;
  }
  // OnResume runs once each time the input comes back, not on every frame.
  if (!Resumed) {
    OnResume();
    Resumed = true;
  }
  return true;
}

void CMenuData::Draw() {
  if (Child == nullptr) {
    DrawMenuWipe(true);
    return;
  }
  // The wipe lies under the last open menu and the closing ones above it;
  // with every menu closing it uncovers under the first.
  CMenuData* under = nullptr;
  for (CMenuData* m = Child; m != nullptr; m = m->Child) {
    if (!Closing(m)) under = m;
  }
  const bool uncover = under == nullptr;
  if (uncover) under = Child;
  for (CMenuData* m = Child; m != nullptr; m = m->Child) {
    if (m == under) DrawMenuWipe(uncover);
    m->Draw();
  }
}

void CMenuData::OnResume() {}

void CMenuData::Close() {
  // A menu already closing keeps its count, so a second call doesn't restart the closing.
  if (State <= 0) State = kCloseRequested;
}

void CMenuData::CloseChildren(CMenuData* menu) {
  if (menu == nullptr) return;
  CMenuData* next = menu->Child;
  while (next != nullptr) {
    CMenuData* current = next;
    next = current->Child;
    current->Close();
  }
}

CMenuData* FindOpenMenu(const std::type_info& type) {
  for (CMenuData* m = MenuRoot; m != nullptr; m = m->Child) {
    if (typeid(*m) == type) return m;
  }
  return nullptr;
}

CMenuData* LastMenuOf(CMenuData* menu) {
  while (menu->Child != nullptr) menu = menu->Child;
  return menu;
}

bool AnyMenuOpen() {
  for (const CMenuData* m = MenuRoot->Child; m != nullptr; m = m->Child) {
    if (!Closing(m)) return true;
  }
  return false;
}

// Deletes the menus at once, without their closing frames, so pointers to them are invalid
// afterwards. Resumed is set so that the root's next update doesn't count as a return of input.
void ResetMenuChain() {
  CMenuData* m = root_menu.Child;
  while (m != nullptr) {
    CMenuData* next = m->Child;
    delete m;
    m = next;
  }
  root_menu.Child = nullptr;
  root_menu.State = 0;
  root_menu.Resumed = true;
  MenuWipeCounter = kMenuWipeIdle;
  MenuWipeEnabled = true;
}

void RewindMenuWipe() {
  int32_t& c = MenuWipeCounter;
  if (c >= 64) {
    c = 0;
  } else if (c > kMenuWipeCovered) {
    // At 40 the uncovering wipe has the same tiles as at 24 while covering, so the turn shows no
    // jump.
    c = 64 - c;
  }
}

void DrawMenuWipe(bool uncover) {
  if (!MenuWipeEnabled) return;
  int32_t c = MenuWipeCounter;
  if (uncover) {
    // Turning back while covering mirrors the counter: 10 becomes 54, then advances to 55.
    if (c < kMenuWipeCovered) c = 64 - c;
    // Keeps counting past 64 while no menu is open.
    if (c < INT32_MAX) ++c;
  } else if (c < kMenuWipeCovered) {
    ++c;
  } else if (c > kMenuWipeCovered) {
    c = c >= 64 ? 1 : 64 - c + 1;
  }
  MenuWipeCounter = c;

  if (c == kMenuWipeCovered) {
    FillGradientRect(0, 0, 640, 480, kMenuWipeColour, kMenuWipeColour, kMenuWipeColour,
                     kMenuWipeColour);
    return;
  }
  if (c > 64) return;
  for (int32_t i = 0; i < 20; ++i) {
    for (int32_t j = 0; j < 15; ++j) {
      const int32_t x = 32 * i, y = 32 * j;
      const int32_t d = (i + j) / 2;
      // The tile's own progress, delayed by one frame for every two diagonals. The last tile has d
      // = 16 and reaches 15 at counter 31, so all are full before the single rectangle takes over
      // at 32.
      const int32_t b = c < kMenuWipeCovered ? c - d : 64 - d - c;
      if (b >= 15) {
        FillGradientRect(x, y, x + 32, y + 32, kMenuWipeColour, kMenuWipeColour, kMenuWipeColour,
                         kMenuWipeColour);
      } else if (b >= 0) {
        // The tile grows from its rising diagonal toward the other two corners, along a quarter
        // sine. At b = 0 it is only a line, and at b = 10 f is 13 of the 16 pixels needed.
        const int32_t f = static_cast<int32_t>(std::sin(b * 1.570796 / 15) * 32 * 0.5);
        const int32_t cx = x + 16, cy = y + 16;
        FillQuad(cx - f, cy - f, x + 32, y, x, y + 32, cx + f, cy + f, kMenuWipeColour,
                 kMenuWipeColour, kMenuWipeColour, kMenuWipeColour);
      }
    }
  }
}
