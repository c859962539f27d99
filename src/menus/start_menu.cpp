/*
 * Drives the main menu as a two-state machine held in PendingCommand. With kNoCommand,
 * UpdateCommandList reads the command list; a command that needs a member goes through
 * BeginMemberChoice, after which UpdateMemberChoice moves MemberCursor over the panels until
 * decide or cancel resets PendingCommand. The cursor doubles as the party slot number: 0 to 3 are
 * the corner panels, 4 and up the reserve. MemberPanels is shared with other code, so OwnsPanels
 * decides whether this menu sets up, updates and closes the panels.
 */
#include "menus/start_menu.h"

#include <cstdio>

#include "database/month_data.h"
#include "game/game_state.h"
#include "game/party_helpers.h"
#include "game/scene_service.h"
#include "game/sound_helpers.h"
#include "menus/menu_helpers.h"
#include "platform/font.h"
#include "platform/input.h"
#include "ui/chara_data_windows.h"
#include "ui/list_rows.h"
#include "ui/pointer_cursor.h"

namespace {

constexpr int32_t kCommandCount = 7;
// Position in the table of CommandRows, not the command id, which is 6; moving that entry means
// changing this too.
constexpr int32_t kDungeonInfoRow = 5;
constexpr int32_t kPartyPanels = 4;
constexpr int32_t kPanelHomes[kPartyPanels][2] = {{0, 0}, {320, 0}, {0, 380}, {320, 380}};

CItem* CommandRows() {
  // Filled on the first call and shared by every later CStartMenu; hiding a row is done through
  // the index list, not by changing this array.
  static CItem rows[kCommandCount];
  static bool built = false;
  if (!built) {
    const struct {
      const char* name;
      int32_t id;
    } table[kCommandCount] = {
        {"装備・アイテム", CStartMenu::kItems},  {"誕生石", CStartMenu::kBirthStones},
        {"陣形", CStartMenu::kFormation},       {"ステータス", CStartMenu::kStatus},
        {"貴重品", CStartMenu::kPreciousItems}, {"ダンジョン情報", CStartMenu::kDungeonInfo},
        {"設定", CStartMenu::kConfig},
    };
    for (int32_t i = 0; i < kCommandCount; ++i) {
      rows[i].Name = table[i].name;
      rows[i].Value = table[i].id;
    }
    built = true;
  }
  return rows;
}

// The dungeon information is listed only inside a chapter whose season
// ability an active member holds.
bool DungeonInfoListed() {
  const CMonthData* chapter = GetDestination(GameState.CurrentMonth);
  if (GameState.CurrentMonth < 0 || chapter == nullptr) return false;
  const int32_t month = chapter->Month;
  // The range check keeps the shift within 32 bits. A Month of 3 tests bit 3 of the mask.
  return month >= 0 && month < 32 && (GetAbilityFeatureMask(false) >> month & 1) != 0;
}

bool Pressed(int key) { return GameSystem.VirtualKeyCounters[key] == 1; }
bool Repeated(int key) { return KeyRepeat(key) == 1; }

void SendAllPanelsHome() {
  for (CCharaDataWindowMenu& panel : MemberPanels) panel.ReturnHome();
}

bool SlotHoldsCharacter(int32_t slot) {
  return slot >= 0 && slot < GameStateRecord::kPartySlotCount && GameState.PartySlots[slot] >= 0;
}

}  // namespace

CStartMenu::CStartMenu(int32_t parameter) {
  int32_t indices[kCommandCount];
  int32_t count = 0;
  for (int32_t row = 0; row < kCommandCount; ++row) {
    if (row == kDungeonInfoRow && !DungeonInfoListed()) continue;
    // Without the dungeon information the list becomes 0, 1, 2, 3, 4, 6 with a count of 6, so a
    // row on screen may differ from its table row.
    indices[count++] = row;
  }
  CommandList.SetupFromArray(0, 100, 180, ElementArray(CommandRows(), kCommandCount), indices,
                             count, count, nullptr, true);

  InfoWindow.Open(360, 300, 280, 80);
  PendingCommand = kNoCommand;
  MemberCursor = 0;

  if ((parameter & kFromMonthStart) != 0) {
    // The caller keeps the panels, so they only learn their home positions here; Update and Close
    // then leave them alone.
    OwnsPanels = false;
    for (int32_t i = 0; i < kPartyPanels; ++i) {
      MemberPanels[i].SetHome(kPanelHomes[i][0], kPanelHomes[i][1]);
    }
  } else {
    OwnsPanels = true;
    for (int32_t i = 0; i < kPartyPanels; ++i) {
      MemberPanels[i].Setup(kPanelHomes[i][0], kPanelHomes[i][1], GameState.PartySlots[i], false);
    }
    SetupRosterPanels();
  }

  RosterCount = 0;
  for (int32_t slot = GameStateRecord::kActiveSlotCount; slot < GameStateRecord::kPartySlotCount;
       ++slot) {
    // Counting stops at the first empty slot, so the reserve has to be packed from slot 4 on; a
    // character behind a gap gets no place in the choice.
    if (GameState.PartySlots[slot] < 0) break;
    ++RosterCount;
  }
}

void CStartMenu::BeginMemberChoice(int32_t command) {
  PendingCommand = command;
  const bool reserve = RosterCount > 0;
  // With a reserve the lower pair rises by 100 pixels to free the strip at 380.
  const int32_t bottom = reserve ? 280 : 380;
  MemberPanels[0].MoveTo(0, 0);
  MemberPanels[1].MoveTo(320, 0);
  MemberPanels[2].MoveTo(0, bottom);
  MemberPanels[3].MoveTo(320, bottom);
  for (int32_t i = 0; i < RosterCount; ++i) {
    // Spreads the reserve evenly over 640 pixels: four members stand at 0, 160, 320 and 480.
    // Multiplying before dividing keeps the fraction from being lost.
    MemberPanels[GameStateRecord::kActiveSlotCount + i].MoveTo(640 * i / RosterCount, 380);
  }
}

bool CStartMenu::Update() {
  const bool top = CMenuData::Update();
  CommandList.UpdateCursor(top && PendingCommand == kNoCommand);
  InfoWindow.Update();
  if (OwnsPanels) {
    for (CCharaDataWindowMenu& panel : MemberPanels) panel.Update();
  }
  if (!top) return false;
  if (PendingCommand == kNoCommand) {
    UpdateCommandList();
  } else {
    UpdateMemberChoice();
  }
  return true;
}

void CStartMenu::UpdateCommandList() {
  // Repeated each frame in this state, which is what brings the panels back after a cancelled
  // member choice.
  SendAllPanelsHome();
  if (Pressed(KeyCancel)) {
    PlaySE(2);
    Close();
    return;
  }
  if (!Pressed(KeyDecide)) return;
  MemberCursor = 0;
  const CElement* row = CommandList.GetSelected();
  if (row == nullptr) return;
  switch (row->Value) {
    case kItems:
    case kStatus:
    case kBirthStones:
      PlaySE(1);
      BeginMemberChoice(row->Value);
      break;
    case kConfig:
      OpenMenu(MenuType::ConfigMenu, this, 0);
      break;
    case kFormation:
      OpenMenu(MenuType::FormationMenu, this, 0);
      break;
    case kDungeonInfo:
      OpenMenu(MenuType::DInfoMenu, this, GameState.CurrentMonth);
      break;
    case kPreciousItems:
      OpenMenu(MenuType::PreciousItemMenu, this, 0);
      break;
    default:
      break;
  }
}

void CStartMenu::UpdateMemberChoice() {
  // Bound before the keys are read, so the pointer follows a cursor move one frame later.
  const CCharaDataWindowMenu& chosen = MemberPanels[MemberCursor];
  SetPointerCursorTarget(static_cast<int32_t>(chosen.X), static_cast<int32_t>(chosen.Y) + 60);

  const int32_t first_reserve = GameStateRecord::kActiveSlotCount;
  const int32_t last_reserve = RosterCount + 3;
  int32_t& m = MemberCursor;
  bool moved = true;
  if (m < first_reserve) {
    const bool top_row = m < 2;
    if (Repeated(KeyUp)) {
      // Vertical moves form a ring of upper pair, lower pair and reserve; with no reserve the two
      // pairs lead to each other.
      m = top_row ? (RosterCount > 0 ? first_reserve : m + 2) : m - 2;
    } else if (Repeated(KeyDown)) {
      m = top_row ? m + 2 : (RosterCount > 0 ? first_reserve : m - 2);
    } else if (Repeated(KeyLeft) || Repeated(KeyRight)) {
      // Flipping bit 0 swaps left and right within a pair: 0 with 1, 2 with 3.
      m ^= 1;
    } else {
      moved = false;
    }
  } else {
    // Finds the screen half above a reserve panel: with four members, slots 4 and 5 give 0, slots
    // 6 and 7 give 1. RosterCount cannot be 0 here, because the cursor enters the reserve only
    // when it has someone.
    const int32_t side = (2 * m - 8) / RosterCount;
    if (Repeated(KeyUp)) {
      m = side + 2;
    } else if (Repeated(KeyDown)) {
      m = side;
    } else if (Repeated(KeyLeft)) {
      m = m == first_reserve ? last_reserve : m - 1;
    } else if (Repeated(KeyRight)) {
      m = m >= last_reserve ? first_reserve : m + 1;
    } else {
      moved = false;
    }
  }
  if (moved) PlaySE(0);

  if (Pressed(KeyDecide)) {
    PointerCursor::Counter = 0;
    if (!SlotHoldsCharacter(m)) {
      PlaySE(4);
      return;
    }
    // Needed here because UpdateCommandList does not run while the opened menu is on top.
    SendAllPanelsHome();
    switch (PendingCommand) {
      case kItems:
        OpenMenu(MenuType::ItemMenu, this, m);
        break;
      case kStatus:
        OpenMenu(MenuType::StatusMenu, this, m + 64);
        break;
      case kBirthStones:
        OpenMenu(MenuType::BirthStoneMenu, this, m);
        break;
      default:
        break;
    }
    PendingCommand = kNoCommand;
  } else if (Pressed(KeyMenu)) {
    // PendingCommand is kept, so closing the status screen returns to the same member choice. The
    // added 64 is CStatusMenu::kWholeListBit, which makes m count from party slot 0.
    if (SlotHoldsCharacter(m)) OpenMenu(MenuType::StatusMenu, this, m + 64);
  } else if (Pressed(KeyCancel)) {
    PlaySE(2);
    PendingCommand = kNoCommand;
  }
}

void CStartMenu::DrawInfoText(const char* text, int32_t top, int32_t right, int32_t bottom) {
  if (!InfoWindow.Visible || InfoWindow.OpenState > 13) return;
  // Invisible while the window still opens; the slot's own colour once open.
  const uint32_t colour = InfoWindow.OpenState < CPlaneWindow::kOpenedState ? 0x00FFFFFFu : 0u;
  DrawFontText(static_cast<int>(InfoWindow.X) + 16, static_cast<int>(InfoWindow.Y) + top,
               InfoWindow.Width - right, InfoWindow.Height - bottom, 0, text, colour, TextRight);
}

void CStartMenu::Draw() {
  CommandList.Draw(0xFFFFFFFF);
  InfoWindow.Draw(0xFFFFFFFF);

  DrawInfoText(MapTitle.c_str(), 11, 34, 19);
  DrawInfoText("所持金：", 31, 184, 39);
  char text[48];
  std::snprintf(text, sizeof text, "%d M", GameState.Money);
  DrawInfoText(text, 31, 34, 39);
  DrawInfoText("プレイ時間：", 51, 184, 59);
  const int32_t t = GameState.PlayTime;
  // PlayTime counts 60 frames a second, so an hour is 216000. A value of 230000 prints as 1 : 03 :
  // 53.
  std::snprintf(text, sizeof text, "%d : %02d : %02d", t / 216000, t / 3600 % 60, t / 60 % 60);
  DrawInfoText(text, 51, 34, 59);

  for (int32_t i = 0; i < CCharaDataWindowMenu::kPanelCount; ++i) {
    MemberPanels[i].DrawStatus(PendingCommand != kNoCommand && i == MemberCursor);
  }
}

void CStartMenu::Close() {
  CommandList.Close();
  InfoWindow.Close();
  if (OwnsPanels) {
    for (CCharaDataWindowMenu& panel : MemberPanels) {
      // Panels already past the opened state are skipped, so Close is not called on them again.
      if (panel.Visible && panel.OpenState <= CPlaneWindow::kOpenedState) panel.Close();
    }
  }
  CMenuData::Close();
}
