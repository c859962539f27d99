/*
 * Steps through the occupied party slots and keeps the chosen member's panel beside the arrows.
 * Init has to run first, because until then Update answers -1 and Draw shows nothing. The panels
 * are the shared MemberPanels, so a panel is sent home before another one is brought in.
 */
#include "menus/member_selector.h"

#include "game/database_links.h"
#include "game/game_state.h"
#include "game/sound_helpers.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "ui/chara_data_windows.h"

namespace {

constexpr int32_t kMirrorLeftRight = 2;
constexpr int32_t kArrowRow = 32;
constexpr int32_t kArrowWidth = 32;
constexpr int32_t kArrowHeight = 16;
constexpr int32_t kLitArrow = 160;
// Sheet columns for the idle arrow, each shown for 20 frames, so the cycle lasts 80.
constexpr int32_t kArrowCells[4] = {64, 96, 64, 128};

bool Occupied(int32_t slot) {
  return slot >= 0 && slot < GameStateRecord::kPartySlotCount && GameState.PartySlots[slot] >= 0;
}

bool ValidSlot(int32_t slot) { return slot >= 0 && slot < GameStateRecord::kPartySlotCount; }

}  // namespace

void MemberSelector::Init(int32_t slot, bool include_reserve, int32_t x, int32_t y) {
  X = x;
  Y = y;
  Slot = slot;
  IncludeReserve = include_reserve;
  Active = true;
  Frame = 0;
  ArrowFlash = 0;
  // From reserve slot 7 the first step passes the last active slot and wraps to 0, so the search
  // covers the active slots in order. If all are empty, Slot stays 7.
  if (!include_reserve && Slot >= GameStateRecord::kActiveSlotCount) {
    if (ValidSlot(Slot)) MemberPanels[Slot].ReturnHome();
    Slot = FindNext(+1);
  }
  if (ValidSlot(Slot)) MemberPanels[Slot].MoveTo(X, Y);
}

int32_t MemberSelector::Update(bool input_allowed) {
  if (!Active) return -1;
  // The flash and the animation advance even while input is refused, so the arrows don't freeze
  // under another menu.
  if (ArrowFlash > 0) --ArrowFlash;
  ++Frame;
  if (!input_allowed) return -1;
  if (GameSystem.VirtualKeyCounters[KeyLeft] == 1) {
    PlaySE(0);
    LastLeft = true;
    ArrowFlash = kArrowFlashFrames;
    return Step(-1);
  }
  if (GameSystem.VirtualKeyCounters[KeyRight] == 1) {
    PlaySE(0);
    LastLeft = false;
    ArrowFlash = kArrowFlashFrames;
    return Step(+1);
  }
  return -1;
}

int32_t MemberSelector::Step(int32_t direction) {
  if (ValidSlot(Slot)) MemberPanels[Slot].ReturnHome();
  Slot = FindNext(direction);
  if (ValidSlot(Slot)) MemberPanels[Slot].MoveTo(X, Y);
  return Slot;
}

int32_t MemberSelector::FindNext(int32_t direction) const {
  const int32_t last =
      (IncludeReserve ? GameStateRecord::kPartySlotCount : GameStateRecord::kActiveSlotCount) - 1;
  const int32_t step = direction < 0 ? -1 : 1;
  int32_t s = Slot;
  // The count ends the search when Slot lies outside the range, since the test for coming back to
  // Slot can't then succeed.
  for (int32_t n = 0; n <= last + 1; ++n) {
    s += step;
    if (s > last) {
      s = 0;
    } else if (s < 0) {
      s = last;
    }
    if (s == Slot) break;
    if (Occupied(s)) return s;
  }
  return Slot;
}

void MemberSelector::Draw() {
  if (!Active || !ValidSlot(Slot)) return;
  MemberPanels[Slot].DrawStatus(true);
  const int32_t cell = kArrowCells[(Frame / 20) % 4];
  const bool flash = ArrowFlash > 0;
  DrawSpriteRect(SystemSheet, kMirrorLeftRight, flash && LastLeft ? kLitArrow : cell, kArrowRow,
                 kArrowWidth, kArrowHeight, X - 16, Y + 58);
  DrawSpriteRect(SystemSheet, 0, flash && !LastLeft ? kLitArrow : cell, kArrowRow, kArrowWidth,
                 kArrowHeight, X + 304, Y + 58);
}
