#include "menus/target_grid.h"

#include <cstdio>

#include "game/game_state.h"
#include "game/sound_helpers.h"
#include "platform/input.h"
#include "ui/list_window.h"
#include "ui/menu_service.h"
#include "ui/pointer_cursor.h"
#include "ui/window_sources.h"

namespace {

constexpr int32_t kRows = 8;
constexpr int32_t kColumnWidth = 96;
constexpr int32_t kRowHeight = 44;

}  // namespace

void TargetGrid::Add(int32_t entry) {
  if (Count >= kMaxEntries) return;
  Entries[Count] = entry;
  if (entry != kStorehouse) {
    char path[40];
    std::snprintf(path, sizeof path, "data\\mapobject\\mapobject%03d", entry);
    LoadTextureAsync(Faces[Count], path, 0xFF008080);
  }
  ++Count;
}

void TargetGrid::Setup(int32_t x, int32_t y, bool with_reserve, bool with_storehouse) {
  Window.Open(x, y, 240, 370);
  Active = true;
  Count = 0;
  Cursor = 0;
  for (int32_t slot = 0; slot < GameStateRecord::kActiveSlotCount; ++slot) {
    if (GameState.PartySlots[slot] >= 0) Add(GameState.PartySlots[slot]);
  }
  if (with_reserve) {
    for (int32_t slot = GameStateRecord::kActiveSlotCount;
         slot < GameStateRecord::kPartySlotCount && Count < 15; ++slot) {
      if (GameState.PartySlots[slot] >= 0) Add(GameState.PartySlots[slot]);
    }
  }
  if (with_storehouse) Add(kStorehouse);
}

int32_t TargetGrid::Selected() const {
  return Cursor >= 0 && Cursor < Count ? Entries[Cursor] : -1;
}

int32_t TargetGrid::Update() {
  if (!Active || Count == 0) return -1;
  const int32_t before = Cursor;
  SetPointerCursorTarget(static_cast<int32_t>(Window.X) + Cursor / kRows * kColumnWidth + 14,
                         static_cast<int32_t>(Window.Y) + Cursor % kRows * kRowHeight + 34);
  int32_t step = 0;
  if (KeyRepeat(KeyUp) == 1) step = -1;
  if (KeyRepeat(KeyDown) == 1) step = +1;
  if (step != 0) {
    PlaySE(0);
    const int32_t column = Cursor / kRows * kRows;
    const int32_t row = (Cursor % kRows + step + kRows) % kRows;
    Cursor = column + row;
    if (Cursor >= Count) Cursor = step > 0 ? column : Count - 1;
  }
  if (Count > kRows && (KeyRepeat(KeyLeft) == 1 || KeyRepeat(KeyRight) == 1)) {
    PlaySE(0);
    Cursor ^= kRows;
    if (Cursor >= Count) Cursor = Count - 1;
  }
  if (GameSystem.VirtualKeyCounters[KeyMenu] == 1 && Selected() != kStorehouse) {
    OpenMenu(MenuType::StatusMenu, MenuRoot, 64 + Cursor);
  }
  return Cursor != before ? Selected() : -1;
}

void TargetGrid::Draw() {
  Window.Draw(0xFFFFFFFF);
  if (!Window.Visible) return;
  FillWindowRect(&Window, Cursor / kRows * kColumnWidth + 16, Cursor % kRows * kRowHeight + 16,
                 96, 16, CListWindow::kHighlightColour);
  for (int32_t i = 0; i < Count; ++i) {
    const int32_t x = i / kRows * kColumnWidth;
    const int32_t y = i % kRows * kRowHeight;
    if (Entries[i] == kStorehouse) {
      DrawWindowSpriteClipped(&Window, GetWindowSources().SystemSheet(), 0, 224, 192, 32, 32,
                              x + 16, y, 0xFFFFFFFF);
      DrawWindowText(&Window, "倉庫", 0, x + 50, y + 14, 0, 0);
    } else {
      DrawWindowSpriteClipped(&Window, Faces[i], 0, 0, 0, 64, 64, x, y - 16, 0xFFFFFFFF);
    }
  }
}
