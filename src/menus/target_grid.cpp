/*
 * Lets the player pick a party member or the storehouse from a two-column grid. Setup fills
 * Entries, Slots and Faces side by side, so one index, the cursor, serves all three. Update moves
 * that cursor and reports a change, Draw paints from the same arrays, and Selected can be asked at
 * any time.
 */
#include "menus/target_grid.h"

#include <cstdio>

#include "game/game_state.h"
#include "game/sound_helpers.h"
#include "platform/input.h"
#include "ui/menu_service.h"
#include "ui/pointer_cursor.h"
#include "ui/window_sources.h"

namespace {

constexpr int32_t kRows = 8;
constexpr int32_t kColumnWidth = 96;
constexpr int32_t kRowHeight = 44;
// One less than kMaxEntries, so the storehouse, which is added without a check, still finds a
// place after the reserve has filled up.
constexpr int32_t kMembersAtMost = 15;
constexpr uint32_t kHighlight = 0x8080FFB0;

bool Pressed(int key) { return GameSystem.VirtualKeyCounters[key] == 1; }
bool Repeated(int key) { return KeyRepeat(key) == 1; }

}  // namespace

void TargetGrid::Setup(int32_t x, int32_t y, bool with_reserve, bool with_storehouse) {
  Window.Open(x, y, kWidth, kHeight);
  Active = true;
  Count = 0;
  Cursor = 0;
  // Writes every array at Count before raising it, which keeps them in step. The storehouse gets
  // no texture, as Draw takes its picture from the system sheet.
  auto add = [this](int32_t entry, int32_t slot) {
    Entries[Count] = entry;
    Slots[Count] = slot;
    if (entry != kStorehouse) {
      char path[40];
      std::snprintf(path, sizeof path, "data\\mapobject\\mapobject%03d", entry);
      LoadTextureAsync(Faces[Count], path, 0xFF008080);
    }
    ++Count;
  };
  for (int32_t slot = 0; slot < GameStateRecord::kActiveSlotCount; ++slot) {
    if (GameState.PartySlots[slot] >= 0) add(GameState.PartySlots[slot], slot);
  }
  if (with_reserve) {
    for (int32_t slot = GameStateRecord::kActiveSlotCount;
         slot < GameStateRecord::kPartySlotCount && Count < kMembersAtMost; ++slot) {
      if (GameState.PartySlots[slot] >= 0) add(GameState.PartySlots[slot], slot);
    }
  }
  if (with_storehouse) add(kStorehouse, -1);
}

int32_t TargetGrid::Selected() const {
  return Cursor >= 0 && Cursor < Count ? Entries[Cursor] : kStorehouse;
}

int32_t TargetGrid::Update() {
  if (!Active || Count <= 0) return -1;
  const int32_t before = Cursor;
  // Entry 10 is column 1, row 2, so the pointer goes to 110, 122 within the window. It is set
  // before the keys are read and so follows a move on the next call.
  SetPointerCursorTarget(static_cast<int32_t>(Window.X) + Cursor / kRows * kColumnWidth + 14,
                         static_cast<int32_t>(Window.Y) + Cursor % kRows * kRowHeight + 34);

  int32_t step = 0;
  if (Repeated(KeyUp)) {
    step = -1;
    PlaySE(0);
  }
  if (Repeated(KeyDown)) {
    step = 1;
    PlaySE(0);
  }
  if (step != 0) {
    const int32_t column = Cursor / kRows;
    // Adding kRows keeps the remainder from going negative: up from row 0 gives (0 - 1 + 8) % 8 =
    // 7.
    Cursor = column * kRows + (Cursor % kRows + step + kRows) % kRows;
    // Wraps inside a column that is not full. With 11 entries, down from 10 gives 11 and returns
    // to 8, and up from 8 gives 15 and lands on 10.
    if (Cursor >= Count) Cursor = step > 0 ? column * kRows : Count - 1;
  }
  if (Count > kRows && (Repeated(KeyLeft) || Repeated(KeyRight))) {
    // Flipping the 8 bit swaps columns and keeps the row: 3 becomes 11 and back. With 11 entries,
    // 5 becomes 13 and is held to 10.
    Cursor ^= kRows;
    if (Cursor >= Count) Cursor = Count - 1;
    PlaySE(0);
  }
  // The status page of the member in that entry's party slot (the grid
  // leaves out empty slots, so the entry's index is not a slot).
  if (Pressed(KeyMenu) && Entries[Cursor] != kStorehouse) {
    OpenMenu(MenuType::StatusMenu, MenuRoot, 64 + Slots[Cursor]);
  }
  return Cursor != before ? Entries[Cursor] : -1;
}

void TargetGrid::Draw() {
  if (!Active) return;
  Window.Draw(0xFFFFFFFF);
  if (Count <= 0) return;
  // Drawn before the faces so that it lies behind them.
  FillWindowRect(&Window, Cursor / kRows * kColumnWidth + 16, Cursor % kRows * kRowHeight + 16,
                 kColumnWidth, 16, kHighlight);
  for (int32_t i = 0; i < Count; ++i) {
    const int32_t x = i / kRows * kColumnWidth;
    const int32_t y = i % kRows * kRowHeight;
    if (Entries[i] == kStorehouse) {
      DrawWindowSprite(&Window, GetWindowSources().SystemSheet(), 0, 224, 192, 32, 32, x + 16, y,
                       32, 32, 0xFFFFFFFF);
      DrawWindowText(&Window, "倉庫", 0, x + 50, y + 14, 0, 0);
    } else {
      // Faces are 64 high in rows 44 apart, so each reaches 20 pixels into the next row's face,
      // which is drawn later and covers it.
      DrawWindowSprite(&Window, Faces[i], 0, 0, 0, 64, 64, x, y - 16, 64, 64, 0xFFFFFFFF);
    }
  }
}
