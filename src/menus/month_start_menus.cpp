/*
 * Runs the screen shown before an outing and the question that ends one. Both menus call the base
 * Update first and act on keys only when it reports them on top, while their windows are updated
 * either way. CMonthStartMenu turns the chosen row into a child menu or into its own Close, and
 * OnResume restores the panels and destination that a child may have left changed. It shares
 * MemberPanels, PendingDestination and StorehouseReachable with other code; the flag is raised on
 * construction and on resume, and dropped in Close.
 */
#include "menus/month_start_menus.h"

#include "database/month_data.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/party_helpers.h"
#include "game/scene_service.h"
#include "game/sound_helpers.h"
#include "menus/menu_helpers.h"
#include "platform/font.h"
#include "platform/input.h"
#include "ui/chara_data_windows.h"
#include "ui/pointer_cursor.h"

namespace {

constexpr uint32_t kWindowColour = 0xFFFFFFFF;
constexpr int32_t kVillageMap = -1;
constexpr int32_t kRowCount = 7;
constexpr int32_t kPartyPanels = GameStateRecord::kActiveSlotCount;
constexpr int32_t kPanelX = 280;
// The main menu, the member change and the farm are told the panels are ours.
constexpr int32_t kPanelsKept = 1;

// True only while the counter is exactly 1, so a counter that has gone past 1 no longer triggers.
bool Pressed(int key) { return GameSystem.VirtualKeyCounters[key] == 1; }

// Panels stand 100 apart: slot 0 is at 40 and slot 3 at 340.
int32_t PanelY(int32_t slot) { return 40 + 100 * slot; }

// The rows are static, so pointers to them stay valid after the call; they are filled on the first
// call only. The constructor picks rows by position, so reordering this table means changing its
// position enum too.
CItem* MonthStartRows() {
  static CItem rows[kRowCount];
  static bool built = false;
  if (!built) {
    const struct {
      const char* name;
      int32_t value;
    } table[kRowCount] = {
        {"準備", CMonthStartMenu::kPrepare},        {"メンバー変更", CMonthStartMenu::kChangeMembers},
        {"倉庫", CMonthStartMenu::kStorehouse},     {"農場", CMonthStartMenu::kFarm},
        {"出発する！", CMonthStartMenu::kDepart},   {"ダンジョン情報", CMonthStartMenu::kDungeonInfo},
        {"セーブ", CMonthStartMenu::kSave},
    };
    for (int32_t i = 0; i < kRowCount; ++i) {
      rows[i].Name = table[i].name;
      rows[i].Value = table[i].value;
    }
    built = true;
  }
  return rows;
}

// The chapter's month comes from a script or a save: a chapter outside the
// table, or a month that names no bit, lists nothing.
bool DungeonInfoListed() {
  const CMonthData* chapter = GetDestination(GameState.CurrentMonth);
  if (chapter == nullptr) return false;
  const int32_t month = chapter->Month;
  // The range is tested before the shift, because shifting by a negative or too large amount is
  // undefined. Month 3 tests bit 3 of the party's mask, the value 8.
  return month >= 0 && month < 32 && (GetAbilityFeatureMask(true) >> month & 1) != 0;
}

}  // namespace

CMonthStartMenu::CMonthStartMenu(int32_t /*parameter*/) {
  // Positions in MonthStartRows.
  enum : int32_t { kPrepareRow = 0, kChangeRow = 1, kFarmRow = 3, kDepartRow = 4, kInfoRow = 5,
                   kSaveRow = 6 };
  int32_t indices[kRowCount];
  int32_t count = 0;
  // The order of these pushes is the order on screen, not that of the table: saving (position 6)
  // comes before departing (position 4). With neither the farm nor the dungeon information the
  // list has four rows.
  indices[count++] = kPrepareRow;
  indices[count++] = kChangeRow;
  if (GameState.ShopOK[5] != 0) indices[count++] = kFarmRow;
  if (DungeonInfoListed()) indices[count++] = kInfoRow;
  indices[count++] = kSaveRow;
  indices[count++] = kDepartRow;
  ChoiceList.SetupFromArray(80, 120, 160, ElementArray(MonthStartRows(), kRowCount), indices,
                            count, count, nullptr, true);

  for (int32_t slot = 0; slot < kPartyPanels; ++slot) {
    MemberPanels[slot].Setup(kPanelX, PanelY(slot), GameState.PartySlots[slot], false);
  }
  SetupRosterPanels();
  // Undone in part by Close, which clears StorehouseReachable again, so the two have to stay
  // paired.
  ReturnReserveEquipment(GameState);
  GameState.StorehouseReachable = 1;
  SavedDestinationMap = kNoSavedMap;
}

bool CMonthStartMenu::Update() {
  const bool top = CMenuData::Update();
  ChoiceList.UpdateCursor(top);
  for (CCharaDataWindowMenu& panel : MemberPanels) panel.Update();
  // The list and panels have had their update by now; what follows reads keys and is for the top
  // menu alone.
  if (!top) return false;
  if (!Pressed(KeyDecide)) return true;
  const CElement* row = ChoiceList.GetSelected();
  if (row == nullptr) return true;
  // Goes by the row's value, since positions shift when optional rows are left out: with four
  // rows, departing is at position 3 but its value is still 0.
  switch (row->Value) {
    case kDepart:
      PlaySE(1);
      Close();
      SetPointerCursorTarget(640, 480);
      break;
    case kPrepare:
      OpenMenu(MenuType::StartMenu, this, kPanelsKept);
      break;
    case kChangeMembers:
      OpenMenu(MenuType::ChangeMemberMenu, this, kPanelsKept);
      break;
    case kStorehouse:
      OpenMenu(MenuType::ClosetMenu, this, 256);
      break;
    case kFarm:
      OpenMenu(MenuType::FarmMenu, MenuRoot, kPanelsKept);
      break;
    case kDungeonInfo:
      OpenMenu(MenuType::DInfoMenu, MenuRoot, GameState.CurrentMonth);
      break;
    case kSave:
      // Saved with the village as its destination; OnResume puts the
      // chapter's map back once the diary closes.
      SavedDestinationMap = PendingDestination.Map;
      PendingDestination.Map = kVillageMap;
      OpenMenu(MenuType::DiaryMenu, MenuRoot, 0);
      break;
    default:
      break;
  }
  return true;
}

// The active panels are sent back to their places with SetHome rather than set up anew; the
// reserve's panels are set up again from the current slots.
void CMonthStartMenu::OnResume() {
  for (int32_t slot = 0; slot < kPartyPanels; ++slot) {
    MemberPanels[slot].SetHome(kPanelX, PanelY(slot));
  }
  SetupRosterPanels();
  GameState.StorehouseReachable = 1;
  // A negative value means that no map was put aside, and the pending destination is left as it
  // is.
  if (SavedDestinationMap >= 0) PendingDestination.Map = SavedDestinationMap;
}

void CMonthStartMenu::Draw() {
  ChoiceList.Draw(kWindowColour);
  for (CCharaDataWindowMenu& panel : MemberPanels) panel.DrawStatus(false);
}

void CMonthStartMenu::Close() {
  ChoiceList.Close();
  for (CCharaDataWindowMenu& panel : MemberPanels) {
    // A panel whose state is already past kOpenedState is skipped, so its closing isn't started
    // again.
    if (panel.Visible && panel.OpenState <= CPlaneWindow::kOpenedState) panel.Close();
  }
  CMenuData::Close();
  ClearUnlearnedFreeSpaceSkills(GameState);
  GameState.StorehouseReachable = 0;
  BGMRestartCountdown = 20;
}

CReturnVillage::CReturnVillage(int32_t /*parameter*/) {
  YesNoList.SetupYesNo(270, 250, 100);
  QuestionWindow.Open(240, 180, 160, 70);
}

bool CReturnVillage::Update() {
  const bool top = CMenuData::Update();
  YesNoList.UpdateCursor(top);
  QuestionWindow.Update();
  if (!top) return false;
  const CElement* row = YesNoList.GetSelected();
  // "Yes" is the row with value 0; having no selected row counts as "no".
  const bool yes = row != nullptr && row->Value == 0;
  // Cancel is tested first, so pressing both keys in one frame only closes the question.
  if (Pressed(KeyCancel) || (Pressed(KeyDecide) && !yes)) {
    PlaySE(2);
    Close();
  } else if (Pressed(KeyDecide)) {
    // Reached only by deciding on "yes": the party is healed and the map change requested before
    // the menu closes.
    HealAll(GameState);
    RequestMapChange(SceneChangeFade, kVillageMap, 0, 0, 0, 0);
    SetPointerCursorTarget(640, 480);
    PlaySE(1);
    FadeOutBGM(10);
    BGMRestartCountdown = -1;
    GameState.FieldBGM = 0;
    Close();
  }
  return true;
}

void CReturnVillage::Draw() {
  QuestionWindow.Draw(kWindowColour);
  DrawWindowText(&QuestionWindow, "村に帰りますか？", 0, 0, 10, 0, TextLeft);
  YesNoList.Draw(kWindowColour);
}

void CReturnVillage::Close() {
  YesNoList.Close();
  QuestionWindow.Close();
  CMenuData::Close();
}
