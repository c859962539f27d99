/*
 * Gathers what is known of one chapter when the menu is built, then shows it until cancel is
 * pressed. The constructor makes a battle character per known enemy type and tallies the opened
 * boxes and the locks on the unopened ones; Draw sets those tallies beside key stocks read afresh
 * from GameState. The enemy list works on pointers to the characters in Enemies, so these must
 * stay alive as long as it is used. An unknown chapter closes the menu before its window is
 * opened, and Draw checks for that case again.
 */
#include "menus/dungeon_info_menu.h"

#include <cstdio>

#include "database/enemy_type.h"
#include "database/item_data.h"
#include "database/month_data.h"
#include "database/treasure_box.h"
#include "game/game_state.h"
#include "game/sound_helpers.h"
#include "platform/font.h"
#include "platform/input.h"
#include "ui/window_sources.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr int32_t kClientFar = 24;
// The enemy rows show the defeat count.
constexpr int32_t kEnemyRowFlags = 2;

bool Pressed(int key) { return GameSystem.VirtualKeyCounters[key] == 1; }

// A text whose right end stands at client x `end`.
void DrawRightEndingAt(const CPlaneWindow* window, const char* text, int32_t slot, int32_t end,
                       int32_t y) {
  // The x is turned into a distance from the right side for TextRight: in the 610 wide window an
  // end of 191 becomes 610 - 24 - 191 = 395.
  DrawWindowText(window, text, slot, window->Width - kClientFar - end, y, 0, TextRight);
}

void DrawNumberEndingAt(const CPlaneWindow* window, int32_t value, int32_t end, int32_t y) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  DrawRightEndingAt(window, text, 0, end, y);
}

}  // namespace

CDInfoMenu::CDInfoMenu(int32_t chapter) : Chapter(chapter) {
  const CMonthData* month = GetDestination(chapter);
  if (month == nullptr) {
    Close();
    return;
  }

  std::vector<CElement*> rows;
  std::vector<int32_t> values;
  for (int32_t i = 0; i < month->EnemyTypeCount; ++i) {
    const int32_t type = month->EnemyTypes[i];
    // Unknown types are skipped, so Enemies can be shorter than the month's list. rows, values and
    // Enemies grow together and share one index.
    if (!EnemyTypeTable.Contains(type)) continue;
    // Kept on the heap because the list rows and Data hold addresses of or inside this object;
    // moving the unique_ptr into Enemies leaves those addresses as they are.
    auto enemy = std::make_unique<CEnemyCharacter>();
    enemy->Enemy.InitFromType(type, month->GetEnemyLevel());
    enemy->Enemy.ClampStats();
    enemy->Data = &enemy->Enemy;
    // The plain set-up shows it as that enemy with what the bestiary knows.
    CBattleCharacter& shown = *enemy;
    // The id passed is the type plus 100, so type 7 is set up as 107.
    shown.Setup(type + 100, 0, 0, 0);
    enemy->X -= 320;
    enemy->Value = -1;
    rows.push_back(enemy.get());
    values.push_back(kEnemyRowFlags);
    Enemies.push_back(std::move(enemy));
  }

  for (int32_t i = 0; i < month->BoxCount; ++i) {
    const int32_t box = month->Boxes[i];
    if (!TreasureBoxTable.Contains(box)) continue;
    // An opened box adds to the found count and skips the lock tally, which is for boxes that
    // still need a key.
    if (GameState.Box[box] != 0) {
      ++BoxesFound;
      continue;
    }
    for (int32_t lock = 0; lock < kLockKinds; ++lock) {
      // Each bit of LockMask stands for one lock kind: a mask of 5 adds to kinds 0 and 2, a mask
      // of 0 to none.
      if ((TreasureBoxTable[box].LockMask >> lock & 1) != 0) ++LockedBoxesLeft[lock];
    }
  }

  InfoWindow.Open(20, 20, 610, 420);
  if (!rows.empty()) {
    const int32_t count = static_cast<int32_t>(rows.size());
    EnemyList.SetupFromPointers(280, 70, 340, rows.data(), nullptr, count, 14, values.data(),
                                true);
  }
}

bool CDInfoMenu::Update() {
  const bool top = CMenuData::Update();
  EnemyList.UpdateCursor(top);
  InfoWindow.Update();
  if (!top) return false;
  if (Pressed(KeyCancel)) {
    PlaySE(2);
    Close();
  } else if (Pressed(KeyDecide)) {
    // A chapter without enemies has no list and nothing to show.
    if (!Enemies.empty()) {
      if (CElement* row = EnemyList.GetSelected()) row->ShowHelp(kEnemyRowFlags);
    }
  }
  return true;
}

void CDInfoMenu::Draw() {
  InfoWindow.Draw(0xFFFFFFFF);
  CMonthData* month = GetDestination(Chapter);
  if (month != nullptr) {
    const CPlaneWindow* w = &InfoWindow;
    char text[32];
    std::snprintf(text, sizeof text, "%d月", month->Month);
    DrawWindowText(w, text, 0, 0, 0, 0, 0);
    DrawWindowText(w, month->GetName(), 5, 30, 20, 0, 0);

    DrawWindowText(w, "見つけた宝箱", 0, 15, 70, 0, 0);
    DrawWindowSpriteClipped(w, GetWindowSources().SystemSheet(), 0, 96, 112, 32, 32, 30, 92,
                            0xFFFFFFFF);
    std::snprintf(text, sizeof text, "%d", BoxesFound);
    // Red marks a complete set. A chapter without boxes shows 0/0 in red too, since 0 >= 0.
    DrawWindowText(w, text, 0, 100, 100, BoxesFound >= month->BoxCount ? kRed : kBlack, 0);
    DrawWindowText(w, "/", 0, 120, 100, 0, 0);
    std::snprintf(text, sizeof text, "%d", month->BoxCount);
    DrawWindowText(w, text, 0, 150, 100, 0, 0);

    DrawWindowText(w, "カギ", 0, 15, 130, 0, 0);
    DrawRightEndingAt(w, "所持", 1, 191, 135);
    DrawRightEndingAt(w, "残り", 1, 221, 135);
    int32_t y = 153;
    for (int32_t lock = 0; lock < kLockKinds; ++lock) {
      // Kinds with no box left take up no row: if kinds 1 and 4 remain, they stand at y 153 and
      // 183.
      if (LockedBoxesLeft[lock] <= 0) continue;
      // Keys follow the order of the lock kinds, so kind 2 goes with item 313 + 2 = 315.
      const int32_t key = kFirstKeyItem + lock;
      if (CElement* item = ItemTable[key]) {
        item->DrawInList(&InfoWindow, 30, y - 3, 0, 0xFFFFFFFF);
      }
      DrawNumberEndingAt(w, GameState.ItemStock[key], 186, y);
      DrawRightEndingAt(w, "/", 0, 196, y);
      DrawNumberEndingAt(w, LockedBoxesLeft[lock], 216, y);
      y += 30;
    }
    DrawWindowText(w, "出現する敵", 0, 250, 10, 0, 0);
  }
  EnemyList.Draw(0xFFFFFFFF);
}

// Also runs from the constructor for an unknown chapter, before the list has been set up or the
// window opened.
void CDInfoMenu::Close() {
  EnemyList.Close();
  InfoWindow.Close();
  CMenuData::Close();
}
