/*
 * Runs plain list menus, all on one frame pattern. Update asks CMenuData whether the menu is on
 * top, passes the answer to the list's cursor, and returns before reading keys when it is not. A
 * decision acts on the cursor row: it opens another menu, starts play or requests a map change.
 * Leaving for the game or the title goes through CloseChildren(MenuRoot), while cancel closes the
 * one menu. Each Close shuts the menu's own windows before calling the base class, which does not
 * know them.
 */
#include "menus/stand_in_menus.h"

#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/save_slots.h"
#include "game/sound_helpers.h"
#include "host/key_codes.h"
#include "platform/framework.h"
#include "platform/input.h"

namespace {

constexpr uint32_t kWindowColour = 0xFFFFFFFF;
constexpr int32_t kTitleMap = -2;
constexpr int32_t kFramesPerSecond = 60;

// A counter of exactly 1 counts as the press; other counts are ignored.
bool Pressed(int key) { return GameSystem.VirtualKeyCounters[key] == 1; }

}  // namespace

CSelectDifficult::CSelectDifficult(int32_t /*parameter*/) {
  Rows[0].Name = "Normal";
  Rows[0].Value = 0;
  Rows[1].Name = "Hard";
  Rows[1].Value = 1;
  // The casts are required: 0xFF008000 does not fit a signed 32-bit integer, and a braced list
  // rejects a constant that narrows.
  const int32_t colours[2] = {static_cast<int32_t>(0xFF008000), static_cast<int32_t>(0xFFB00000)};
  DifficultyList.SetupFromArray(250, 200, 140, ElementArray(Rows), nullptr, 2, 2, colours, false);
}

bool CSelectDifficult::Update() {
  const bool top = CMenuData::Update();
  DifficultyList.UpdateCursor(top);
  if (!top) return false;
  if (Pressed(KeyDecide)) {
    // The row number is stored, not the row's Value, so reordering the rows would change what
    // Difficulty means.
    GameState.Difficulty = DifficultyList.Cursor;
    PlaySE(1);
    OpenMenu(MenuType::SuccessSaveDataMenu, MenuRoot, 0);
  } else if (Pressed(KeyCancel)) {
    PlaySE(2);
    Close();
  }
  return true;
}

void CSelectDifficult::Draw() { DifficultyList.Draw(kWindowColour); }

void CSelectDifficult::Close() {
  DifficultyList.Close();
  CMenuData::Close();
}

CSuccessSaveDataMenu::CSuccessSaveDataMenu(int32_t /*parameter*/) : Rows(1 + kSaveSlotCount) {
  Rows[0].Month = -1;
  Rows[0].Value = -1;
  for (int32_t slot = 0; slot < kSaveSlotCount; ++slot) {
    CSaveDataItem& row = Rows[1 + slot];
    row.Value = slot;
    SaveSlotHeader header;
    // A slot whose header cannot be read still keeps its row and Value, so row 1 + n stays matched
    // to slot n.
    if (ReadSaveSlotHeader(slot, header)) {
      row.Month = header.Month;
      row.Difficulty = header.Difficulty;
      // The slot keeps its play time in frames; the row shows seconds.
      row.PlaySeconds = header.PlayTime / kFramesPerSecond;
      row.ProgressFlags = header.ProgressFlags;
    }
  }
  SlotList.SetupFromArray(120, 60, 400, ElementArray(Rows.data(), static_cast<int32_t>(Rows.size())),
                          nullptr, static_cast<int32_t>(Rows.size()), 6, nullptr, false);
}

bool CSuccessSaveDataMenu::Update() {
  const bool top = CMenuData::Update();
  SlotList.UpdateCursor(top);
  if (!top) return false;
  if (Pressed(KeyCancel)) {
    PlaySE(2);
    Close();
    return true;
  }
  if (!Pressed(KeyDecide)) return true;
  const int32_t row = SlotList.Cursor;
  if (row == 0) {
    StartAtFirstDestination();
    CMenuData::CloseChildren(MenuRoot);
    FadeOutBGM(20);
  } else if (InheritSaveSlot(row - 1)) {
    // Reached once the slot has been inherited; row 3, for example, passed slot 2.
    FadeOutBGM(20);
    StartAtFirstDestination();
    CMenuData::CloseChildren(MenuRoot);
  } else {
    PlaySE(4);
  }
  return true;
}

void CSuccessSaveDataMenu::Draw() { SlotList.Draw(kWindowColour); }

void CSuccessSaveDataMenu::Close() {
  SlotList.Close();
  CMenuData::Close();
}

CExitYesNo::CExitYesNo(int32_t /*parameter*/) {
  QuestionWindow.Open(200, 170, 240, 80);
  YesNoList.SetupYesNo(270, 250, 100);
  YesNoList.SetCursor(1);  // "いいえ" first, so a hasty decide keeps the game running
}

bool CExitYesNo::Update() {
  const bool top = CMenuData::Update();
  YesNoList.UpdateCursor(top);
  QuestionWindow.Update();
  if (!top) return false;
  // Cancel is tested before Escape, so a frame with both closes the question. Escape works on
  // either row.
  if (Pressed(KeyCancel) || (Pressed(KeyDecide) && YesNoList.Cursor == 1)) {
    PlaySE(2);
    Close();
  } else if ((Pressed(KeyDecide) && YesNoList.Cursor == 0) ||
             Framework.KeyCounters[host::key::Escape] == 1) {
    FadeOutBGM(20);
    RequestMapChange(SceneChangeFade, kTitleMap, 0, 0, 0, 0);
    CMenuData::CloseChildren(MenuRoot);
  }
  return true;
}

void CExitYesNo::Draw() {
  QuestionWindow.Draw(kWindowColour);
  DrawWindowTextLines(&QuestionWindow, "終了してタイトルに戻ります。\nよろしいですか？", 12, 10);
  YesNoList.Draw(kWindowColour);
}

void CExitYesNo::Close() {
  YesNoList.Close();
  QuestionWindow.Close();
  CMenuData::Close();
}
