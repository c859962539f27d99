/*
 * Runs the save and load screen, its inherit variant for a new game, and the save point's choice
 * between saving and going back to the village. Each menu's Update first asks CMenuData::Update
 * whether it is on top, and keys are handled just for the menu that is. In the diary, ChosenSlot
 * decides who gets the keys: negative means the slot list, otherwise the action list, whose
 * selected Value picks the step to take. Rows holds a copy of the slot headers, so a row has to be
 * read again after its slot is saved.
 */
#include "menus/diary_menus.h"

#include <algorithm>

#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/global_settings.h"
#include "game/party_helpers.h"
#include "game/scene_service.h"
#include "game/sound_helpers.h"
#include "game/village_scene.h"
#include "platform/input.h"
#include "ui/pointer_cursor.h"

namespace {

constexpr uint32_t kWindowColour = 0xFFFFFFFF;
constexpr int32_t kVillageMap = -1;
constexpr int32_t kFramesPerSecond = 60;
// The lowest screen y the action list is placed for.
constexpr int32_t kLowestActionRow = 420;

// True while the counter stands at exactly 1, so a key whose counter has gone past 1 does not act
// again.
bool Pressed(int key) { return GameSystem.VirtualKeyCounters[key] == 1; }

void HidePointer() { SetPointerCursorTarget(640, 480); }

// Shared by every diary for the program's life.
CItem* DiaryActionRows() {
  // Each Value equals its index, and both must match CDiaryMenu::Action: SetupActionList uses
  // action numbers as indices into this array, while UpdateActionChoice switches on Value.
  // Reordering the names means reordering the enum.
  static CItem rows[4];
  static bool built = false;
  if (!built) {
    const char* const names[4] = {"記録する", "読み込む", "継承する", "やめる"};
    for (int32_t i = 0; i < 4; ++i) {
      rows[i].Name = names[i];
      rows[i].Value = i;
    }
    built = true;
  }
  return rows;
}

CItem* BypathRows() {
  static CItem rows[2];
  static bool built = false;
  if (!built) {
    rows[0].Name = "セーブ";
    rows[0].Value = CBypathMenu::kSave;
    rows[1].Name = "抜け道で村に帰る";
    rows[1].Value = CBypathMenu::kShortcut;
    built = true;
  }
  return rows;
}

struct InfoText {
  const char* text;
  int32_t x, y;
};
constexpr InfoText kInheritInfo[5] = {
    {"★セーブデータの継承", 0, 0},
    {"選択したセーブデータの、次のデータを引き継いでプレイできます。", 15, 20},
    {"・クリアした難易度", 20, 50},
    {"・プレイ時間", 20, 65},
    {"・敵情報", 20, 80},
};

}  // namespace

void ReadSaveSlotHeader(int32_t row, CDiaryMenu* menu, int32_t slot) {
  // Rows and SlotUsed have kRowCount elements, so a row outside them is ignored rather than
  // written.
  if (menu == nullptr || row < 0 || row >= CDiaryMenu::kRowCount) return;
  SaveSlotHeader header;
  ReadSaveSlotHeader(slot, header);
  CSaveDataItem& item = menu->Rows[row];
  item.Value = slot;
  item.Month = header.Month;
  item.Difficulty = header.Difficulty;
  // PlayTime counts frames: 5430 of them give 90 seconds, the half second being dropped.
  item.PlaySeconds = header.PlayTime / kFramesPerSecond;
  item.ProgressFlags = header.ProgressFlags;
  item.Damaged = header.State == SaveSlotState::kDamaged;
  // Month 0 marks an empty row, which UpdateSlotChoice refuses in load mode.
  menu->SlotUsed[row] = item.Month != 0;
}

CDiaryMenu::CDiaryMenu(int32_t parameter) {
  LoadMode = (parameter & kLoadMode) != 0;
  InheritMode = (parameter & kInheritMode) != 0;
  ChosenSlot = -1;
  // Inherit mode puts the new-game row first and moves the slots down by one: slot 0 fills row 1,
  // and the last slot fills row kSaveSlotCount, the extra element of the array. The slot is
  // therefore taken from Rows[row].Value, not from the row number.
  const int32_t first = InheritMode ? 1 : 0;
  if (InheritMode) {
    // The negative Value is what UpdateSlotChoice recognises as the new-game choice. SlotUsed must
    // be true as well, or load mode would refuse the row.
    Rows[0].Value = -1;
    Rows[0].Month = -1;
    SlotUsed[0] = true;
  }
  for (int32_t slot = 0; slot < kSaveSlotCount; ++slot) ReadSaveSlotHeader(slot + first, this, slot);
  SlotList.SetupFromArray(60, 80, 400, ElementArray(Rows, kSaveSlotCount + first), nullptr,
                          kSaveSlotCount + first, 7, nullptr, true);
  // LastSlot is a slot number, which equals the row number only when no new-game row stands in
  // front.
  if (!InheritMode) {
    // Twice, so that the last slot used opens with rows below it in view.
    SlotList.SetCursor(GlobalSettings.LastSlot + 4);
    SlotList.SetCursor(GlobalSettings.LastSlot);
  }
  TitleWindow.Open(40, 40, 200, 40);
}

void CDiaryMenu::SetupActionList(int32_t y) {
  // Inherit is tested first because CSuccessSaveDataMenu sets both bits; the other order would
  // offer a plain load there.
  const int32_t action = InheritMode ? kInherit : LoadMode ? kLoad : kSave;
  const int32_t rows[2] = {action, kBack};
  ActionList.SetupFromArray(InheritMode ? 440 : 320, y - 20, 160, ElementArray(DiaryActionRows(), 4),
                            rows, 2, 2, nullptr, true);
}

bool CDiaryMenu::Update() {
  const bool top = CMenuData::Update();
  // The slot cursor stands still while actions are offered, which keeps SlotList.Cursor on the
  // chosen slot for the reread after a save.
  SlotList.UpdateCursor(top && ChosenSlot < 0);
  ActionList.UpdateCursor(top);
  TitleWindow.Update();
  if (!top) return false;
  // One branch runs per call, so the press that chooses a slot is not also taken as the choice of
  // an action.
  if (ChosenSlot < 0) {
    UpdateSlotChoice();
  } else {
    UpdateActionChoice();
  }
  return true;
}

void CDiaryMenu::UpdateSlotChoice() {
  if (Pressed(KeyCancel)) {
    PlaySE(2);
    Close();
    return;
  }
  if (!Pressed(KeyDecide)) return;
  const int32_t row = SlotList.Cursor;
  if (row < 0 || row >= SlotList.Count || row >= kRowCount) return;
  // An empty slot is refused for loading but accepted for saving.
  if (LoadMode && !SlotUsed[row]) {
    PlaySE(4);
    return;
  }
  int32_t y = 0;
  SlotList.GetCursorPos(nullptr, &y);
  // With the cursor at y 450 the list is placed for 420, and SetupActionList then opens it at 400.
  SetupActionList(std::min(y, kLowestActionRow));
  ChosenSlot = Rows[row].Value;
  // This is the new-game row, which needs no action: the list set up just above is shut again by
  // Close.
  if (ChosenSlot < 0) {
    StartAtFirstDestination();
    CMenuData::CloseChildren(MenuRoot);
    Close();
    FadeOutBGM(20);
  }
  PlaySE(1);
}

void CDiaryMenu::BackToSlotChoice() {
  ActionList.Close();
  ChosenSlot = -1;
}

void CDiaryMenu::UpdateActionChoice() {
  if (Pressed(KeyCancel)) {
    PlaySE(2);
    BackToSlotChoice();
    return;
  }
  if (!Pressed(KeyDecide)) return;
  const CElement* action = ActionList.GetSelected();
  if (action == nullptr) return;
  switch (action->Value) {
    case kSave:
      GlobalSettings.LastSlot = ChosenSlot;
      // A save that could not be written (no save folder, a full disk) keeps
      // the old file and buzzes, rather than sounding like a saved game.
      PlaySE(WriteSaveSlot(ChosenSlot) ? 3 : 4);
      // Reads the file back so that the row shows what the slot now holds. Saving is not offered
      // in inherit mode, so row and slot number agree here.
      ReadSaveSlotHeader(SlotList.Cursor, this, ChosenSlot);
      BackToSlotChoice();
      break;
    case kLoad:
      GlobalSettings.LastSlot = ChosenSlot;
      if (LoadSaveSlot(ChosenSlot)) {
        VillageCursor = 0;
        HidePointer();
        Close();
        return;
      }
      PlaySE(4);
      BackToSlotChoice();
      break;
    case kInherit:
      // The new start is prepared after the slot's data has been taken over. On failure the menus
      // stay open and another slot can be chosen.
      if (InheritSaveSlot(ChosenSlot)) {
        FadeOutBGM(20);
        VillageCursor = 0;
        HidePointer();
        StartAtFirstDestination();
        CMenuData::CloseChildren(MenuRoot);
        Close();
        return;
      }
      PlaySE(4);
      BackToSlotChoice();
      break;
    case kBack:
      PlaySE(2);
      BackToSlotChoice();
      break;
    default:
      break;
  }
}

void CDiaryMenu::Draw() {
  TitleWindow.Draw(kWindowColour);
  DrawWindowText(&TitleWindow, LoadMode ? "日記を読む　（ロード）" : "日記を書く　（セーブ）", 0, 0, -4, 0, 0);
  SlotList.Draw(kWindowColour);
  ActionList.Draw(kWindowColour);
}

void CDiaryMenu::Close() {
  SlotList.Close();
  ActionList.Close();
  TitleWindow.Close();
  CMenuData::Close();
}

// The parameter is ignored, as both mode bits are fixed. The base constructor has already placed
// the list and opened the title window, so the body moves the one and hides the other in favour of
// the explanation.
CSuccessSaveDataMenu::CSuccessSaveDataMenu(int32_t /*parameter*/)
    : CDiaryMenu(kLoadMode | kInheritMode) {
  InfoWindow.Open(20, 10, 480, 130);
  SlotList.SetPosition(160, 110);
  TitleWindow.Visible = false;
  TitleWindow.OpenState = 0;
}

bool CSuccessSaveDataMenu::Update() {
  InfoWindow.Update();
  return CDiaryMenu::Update();
}

void CSuccessSaveDataMenu::Draw() {
  // Drawn before the base's part so that the lists lie on top where they overlap this window.
  InfoWindow.Draw(kWindowColour);
  for (const InfoText& line : kInheritInfo) {
    DrawWindowText(&InfoWindow, line.text, 0, line.x, line.y, 0, 0);
  }
  CDiaryMenu::Draw();
}

void CSuccessSaveDataMenu::Close() {
  InfoWindow.Close();
  CDiaryMenu::Close();
}

CBypathMenu::CBypathMenu(int32_t /*parameter*/) {
  ChoiceList.SetupFromArray(30, 50, 220, ElementArray(BypathRows(), 2), nullptr, 2, 2, nullptr, true);
  TitleWindow.Open(20, 10, 160, 40);
}

bool CBypathMenu::Update() {
  const bool top = CMenuData::Update();
  ChoiceList.UpdateCursor(top);
  TitleWindow.Update();
  if (!top) return false;
  if (Pressed(KeyCancel)) {
    PlaySE(2);
    Close();
    return true;
  }
  if (!Pressed(KeyDecide)) return true;
  const CElement* row = ChoiceList.GetSelected();
  if (row == nullptr) return true;
  // Parameter 0 opens the diary in save mode. This menu stays open behind it, unlike after the
  // shortcut.
  if (row->Value == kSave) {
    OpenMenu(MenuType::DiaryMenu, MenuRoot, 0);
  } else if (row->Value == kShortcut) {
    // Recorded before the change to the village is asked for, which moves
    // the pending destination.
    const PendingDestinationRecord& here = PendingDestination;
    GameState.Shortcut = {here.Map, here.X, here.Y, here.Z, here.Dir, GameState.FieldBGM};
    RequestMapChange(SceneChangeFade, kVillageMap, 0, 0, 0, 0);
    HealAll(GameState);
    HidePointer();
    PlaySE(1);
    Close();
  }
  return true;
}

void CBypathMenu::Draw() {
  TitleWindow.Draw(kWindowColour);
  DrawWindowText(&TitleWindow, "セーブポイント", 0, 0, -4, 0, 0);
  ChoiceList.Draw(kWindowColour);
}

void CBypathMenu::Close() {
  ChoiceList.Close();
  TitleWindow.Close();
  CMenuData::Close();
}
