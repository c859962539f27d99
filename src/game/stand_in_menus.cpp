/*
 * Provides three menus: the choice of difficulty, the choice of a save slot to inherit from, and
 * the question before returning to the title. Each one updates its list every frame but acts on
 * keys only while it is the top menu and its State is 0. Difficulty leads to the slot menu and
 * stays open beneath it, so cancelling there returns to it, while starting the game closes the
 * whole chain.
 */
#include "game/stand_in_menus.h"

#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/menu_service.h"
#include "game/save_slots.h"
#include "game/sound_helpers.h"
#include "platform/framework.h"
#include "platform/input.h"
#include "host/key_codes.h"

namespace {

constexpr uint32_t kWindowColour = 0xFFFFFFFF;
constexpr int32_t kTitleMap = -2;

// Only a count of exactly 1 matches, so a key held longer does not trigger again.
bool Pressed(int key) { return GameSystem.VirtualKeyCounters[key] == 1; }

// The window closes with its menu, so that it shrinks away while the chain
// counts the menu's closing states.
void CloseMenu(CMenuData* menu, CPlaneWindow& window) {
  window.Close();
  CloseStandInMenu(menu);
}

}  // namespace

void CloseEveryMenu() {
  // The walk begins after MenuRoot, so the root itself is not closed. Next is read after the call,
  // so closing must leave the menu and its link in place.
  for (CMenuData* menu = MenuRoot->Next; menu != nullptr; menu = menu->Next) {
    CloseStandInMenu(menu);
  }
}

CMenuData* CreateStandInMenu(MenuType type, int32_t parameter) {
  (void)parameter;  // all three are opened with 0
  switch (type) {
    case MenuType::SelectDifficult:
      return new CSelectDifficult();
    case MenuType::SuccessSaveDataMenu:
      return new CSuccessSaveDataMenu();
    case MenuType::ExitYesNo:
      return new CExitYesNo();
    default:
      return nullptr;
  }
}

CSelectDifficult::CSelectDifficult() {
  Rows[0].Name = "Normal";
  Rows[0].Value = 0;
  Rows[1].Name = "Hard";
  Rows[1].Value = 1;
  const int32_t colours[2] = {static_cast<int32_t>(0xFF008000), static_cast<int32_t>(0xFFB00000)};
  DifficultyList.SetupFromArray(250, 200, 140, ElementArray(Rows), nullptr, 2, 2, colours, false);
}

void CSelectDifficult::UpdateStandIn(bool top) {
  const bool input = top && State == 0;
  DifficultyList.UpdateCursor(input);
  if (!input) return;
  if (Pressed(KeyDecide)) {
    // The cursor is stored directly as the difficulty, so the order of the rows must match it: 0
    // Normal, 1 Hard.
    GameState.Difficulty = DifficultyList.Cursor;
    PlaySE(1);
    OpenMenu(MenuType::SuccessSaveDataMenu, MenuRoot, 0);
  } else if (Pressed(KeyCancel)) {
    PlaySE(2);
    CloseMenu(this, DifficultyList);
  }
}

void CSelectDifficult::DrawStandIn() { DifficultyList.Draw(kWindowColour); }

CSuccessSaveDataMenu::CSuccessSaveDataMenu() : Rows(1 + kSaveSlotCount) {
  // Row 0 stands for starting without a save slot. The slots follow it, so row r belongs to slot r
  // - 1.
  Rows[0].Month = -1;
  Rows[0].Value = -1;
  for (int32_t slot = 0; slot < kSaveSlotCount; ++slot) {
    CSaveDataItem& row = Rows[1 + slot];
    row.Value = slot;
    SaveSlotHeader header;
    // A slot whose header cannot be read still gets its row, with only Value filled in, which
    // keeps rows and slots aligned.
    if (ReadSaveSlotHeader(slot, header)) {
      row.Month = header.Month;
      row.Difficulty = header.Difficulty;
      row.PlaySeconds = header.PlayTime;
      row.ProgressFlags = header.ProgressFlags;
    }
  }
  SlotList.SetupFromArray(120, 60, 400, ElementArray(Rows.data(), static_cast<int32_t>(Rows.size())),
                          nullptr, static_cast<int32_t>(Rows.size()), 6, nullptr, false);
}

void CSuccessSaveDataMenu::UpdateStandIn(bool top) {
  const bool input = top && State == 0;
  SlotList.UpdateCursor(input);
  if (!input) return;
  if (Pressed(KeyCancel)) {
    PlaySE(2);
    CloseMenu(this, SlotList);
    return;
  }
  if (!Pressed(KeyDecide)) return;
  const int32_t row = SlotList.Cursor;
  if (row == 0) {
    StartAtFirstDestination();
    CloseEveryMenu();
    FadeOutBGM(20);
  } else if (InheritSaveSlot(row - 1)) {
    FadeOutBGM(20);
    StartAtFirstDestination();
    CloseEveryMenu();
  } else {
    PlaySE(4);
  }
}

void CSuccessSaveDataMenu::DrawStandIn() { SlotList.Draw(kWindowColour); }

CExitYesNo::CExitYesNo() {
  QuestionWindow.Open(200, 170, 240, 80);
  YesNoList.SetupYesNo(270, 250, 100);
  YesNoList.SetCursor(1);  // "いいえ" first, so a hasty decide keeps the game running
}

void CExitYesNo::UpdateStandIn(bool top) {
  const bool input = top && State == 0;
  YesNoList.UpdateCursor(input);
  QuestionWindow.Update();
  if (!input) return;
  if (Pressed(KeyCancel) || (Pressed(KeyDecide) && YesNoList.Cursor == 1)) {
    PlaySE(2);
    YesNoList.Close();
    // CloseMenu closes one window, so the list beside the question is closed separately.
    CloseMenu(this, QuestionWindow);
  } else if ((Pressed(KeyDecide) && YesNoList.Cursor == 0) ||
             Framework.KeyCounters[host::key::Escape] == 1) {
    FadeOutBGM(20);
    RequestMapChange(SceneChangeFade, kTitleMap, 0, 0, 0, 0);
    YesNoList.Close();
    QuestionWindow.Close();
    CloseEveryMenu();
  }
}

void CExitYesNo::DrawStandIn() {
  QuestionWindow.Draw(kWindowColour);
  DrawWindowTextLines(&QuestionWindow, "終了してタイトルに戻ります。\nよろしいですか？", 12, 10);
  YesNoList.Draw(kWindowColour);
}
