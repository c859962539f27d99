/*
 * Takes placed gems off a character's board in two steps: one menu lists the party's characters,
 * and choosing a row opens a second menu with that row's character id. There a phase number
 * decides whether the action list or the month list takes input. A removal first refunds gems by
 * reading the board, then clears the months, then recomputes the month values and skill rows on
 * show; the refund has to come first because clearing takes away what it counts. The row objects
 * are built on first use and shared by later openings of the menus.
 */
#include "menus/birthstone_removal.h"

#include <algorithm>
#include <cstdio>

#include "database/character_data.h"
#include "database/item_data.h"
#include "database/record_sources.h"
#include "database/skill_data.h"
#include "game/game_state.h"
#include "game/inventory.h"
#include "game/party_helpers.h"
#include "game/sound_helpers.h"
#include "menus/birthstone_board.h"
#include "menus/menu_helpers.h"
#include "platform/font.h"
#include "platform/input.h"
#include "ui/window_sources.h"

namespace {

constexpr int32_t kMonths = 12;
// Month m (0 to 11) has gem item 288 + m and ★ gem item 301 + m, so month 2 uses items 290 and
// 303.
constexpr int32_t kMonthGem = 288;
constexpr int32_t kStarGem = 301;
// The one special that stays on the board whatever is removed.
constexpr int32_t kBeginnersSpecial = 315;
constexpr int32_t kForesight = 313;
constexpr int32_t kSpecialSlot = 7;
constexpr uint32_t kNoSpecialDot = 0xD0000000;

bool Pressed(int key) { return GameSystem.VirtualKeyCounters[key] == 1; }

CPlayerData& Member(int32_t character) { return GameState.Characters[character]; }

// Asks the skill table, not the board: true when the month's special skill is the one that stays,
// placed or not. RefundMonths looks at the board separately.
bool KeepsSpecial(int32_t character, int32_t month) {
  return BoardSkillTable[character][month][kSpecialSlot] == kBeginnersSpecial;
}

// A 32 by 32 icon of an item-icon sheet at client (x, y).
struct IconSource {
  TextureHandle* sheet;
  int32_t x, y;
};
// A sheet holds 64 icons, eight to a row. Icon 75 is on sheet 1 at column 3, row 1, so its corner
// is (96, 32).
IconSource ItemIcon(int32_t item) {
  const int32_t icon = ItemTable[item]->Icon;
  return {&GetRecordSources().ItemIconSheet(icon / 64), icon % 8 * 32, icon / 8 % 8 * 32};
}

CBirthStone* RemoveMonthRows() {
  // MonthUnderCursor and RefreshMonths read each row's Value back as a month index.
  static CBirthStone rows[kMonths];
  static bool built = false;
  if (!built) {
    NameMonthRows(rows);
    built = true;
  }
  return rows;
}

CElement* RemoveActionRows() {
  static CElement rows[4];
  static bool built = false;
  if (!built) {
    const char* names[4] = {"全て取り外す", "「★」のみ取り外す", "月を選んで取り外す", "終了"};
    for (int32_t i = 0; i < 4; ++i) {
      rows[i].Name = names[i];
      // Must match the numbering of CRemoveBSPersonal::Action, because UpdateActions switches on
      // this value.
      rows[i].Value = i;
    }
    built = true;
  }
  return rows;
}

// Kept for the program's life and never destroyed: their figures must not
// outlive the texture cache at exit.
CRemoveBirthStoneEle* RemoveRows() {
  static CRemoveBirthStoneEle* rows = [] {
    auto* built = new CRemoveBirthStoneEle[GameStateRecord::kCharacterCount];
    // new[] gives each element the default id 0, so the real id is written afterwards. Row and id
    // share the same index, which lets the menu pick rows by character id.
    for (int32_t id = 0; id < GameStateRecord::kCharacterCount; ++id) built[id].Value = id;
    return built;
  }();
  return rows;
}

// Gems back for what clearing the months takes off: one per filled cell (when
// the cells go) and one ★ gem per special, except the special that stays.
void RefundMonths(int32_t character, int32_t first, int32_t last, bool cells) {
  // Both ends of the range are included, so first == last handles a single month. Clearing month 2
  // with five filled cells and an ordinary special gives back one of item 303 and five of item
  // 290.
  const CPlayerData& member = Member(character);
  for (int32_t m = first; m <= last && m < kMonths; ++m) {
    if (member.BirthstoneBoard[m][CPlayerData::kSpecialCell] != 0 &&
        !KeepsSpecial(character, m)) {
      IncItemCount(kStarGem + m);
    }
    // The ★-only action stops here, so the ordinary cells are neither counted nor refunded.
    if (!cells) continue;
    int32_t filled = 0;
    for (int32_t c = 0; c < CPlayerData::kSpecialCell; ++c) {
      filled += member.BirthstoneBoard[m][c] > 0;
    }
    AddItemCount(GameState, kMonthGem + m, filled);
  }
}

}  // namespace

// ------------------------------------------------------------------- a row

CRemoveBirthStoneEle::CRemoveBirthStoneEle(int32_t character) { Value = character; }

void CRemoveBirthStoneEle::LoadFigure() {
  char path[40];
  // The id is padded to three digits: character 7 loads mapobject007.
  std::snprintf(path, sizeof path, "data\\mapobject\\mapobject%03d", Value);
  LoadTextureAsync(Figure, path, 0xFF008080);
}

void CRemoveBirthStoneEle::DrawInList(CPlaneWindow* window, int32_t x, int32_t y, int32_t,
                                      uint32_t) {
  const int32_t character = Value;
  if (character < 0 || character >= GameStateRecord::kCharacterCount) return;
  const CPlayerData& member = Member(character);
  DrawWindowSpriteClipped(window, Figure, 0, 0, 0, 64, 64, x - 32, y - 12, 0xFFFFFFFF);
  CElement* base = GetWindowSources().CharacterBase(character);
  DrawWindowText(window, base != nullptr ? base->GetName() : "", 0, x + 16, y + 16, 0, TextLeft);
  char text[16];
  std::snprintf(text, sizeof text, "Lv.%d", member.Level);
  DrawWindowText(window, text, 0, x + 110, y + 16, 0, TextLeft);
  DrawWindowText(window, "誕生石：", 0, x + 180, y + 4, 0, TextLeft);
  int32_t placed = 0;
  for (int32_t m = 0; m < CPlayerData::kBoardMonths; ++m) placed += member.CountPlacedCells(m);
  std::snprintf(text, sizeof text, "%3d個", placed);
  DrawWindowText(window, text, 0, x + 220, y + 24, 0, TextRight);
  DrawWindowText(window, "★:", 0, x + 280, y + 4, 0, TextLeft);
  for (int32_t m = 0; m < kMonths; ++m) {
    // Two rows of six months, 24 pixels apart across and 20 down; month 8 lands at x + 348, y +
    // 16.
    const int32_t mx = x + 300 + 24 * (m % 6);
    const int32_t my = y - 4 + 20 * (m / 6);
    if (member.IsBoardSlotPlaced(kSpecialSlot, m)) {
      const IconSource gem = ItemIcon(kMonthGem + m);
      DrawGlowIcon(window, *gem.sheet, gem.x, gem.y, mx, my, GlowClip::ClientArea);
    } else {
      // The 2 by 2 dot sits in the middle of the 32 by 32 space an icon would take, which keeps it
      // in line with the icons beside it.
      FillWindowRect(window, mx + 15, my + 15, 2, 2, kNoSpecialDot);
    }
  }
}

// ------------------------------------------------------------ the list

CRemoveBirthStoneMenu::CRemoveBirthStoneMenu(int32_t) {
  CRemoveBirthStoneEle* rows = RemoveRows();
  int32_t ids[GameStateRecord::kPartySlotCount];
  int32_t count = 0;
  for (int32_t slot = 0; slot < GameStateRecord::kPartySlotCount; ++slot) {
    const int32_t character = GameState.PartySlots[slot];
    if (character < 0 || character >= GameStateRecord::kCharacterCount) continue;
    // The list gets the whole row array plus these ids, so empty slots leave no gap and the slot
    // order is kept. Figures are loaded just for the characters listed.
    ids[count++] = character;
    rows[character].LoadFigure();
  }
  CharacterList.SetupFromArray(40, 60, 540, ElementArray(rows, GameStateRecord::kCharacterCount),
                               ids, count, std::min(count, 8), nullptr, true);
  TitleWindow.Open(20, 20, 320, 40);
}

CRemoveBirthStoneMenu::~CRemoveBirthStoneMenu() {
  CharacterList.Destroy();
  TitleWindow.Destroy();
}

bool CRemoveBirthStoneMenu::Update() {
  const bool top = CMenuData::Update();
  // The windows are updated before the check on top, so they keep running while a child menu is
  // open; the keys below are read by the top menu alone.
  CharacterList.UpdateCursor(top);
  TitleWindow.Update();
  if (!top) return false;
  if (Pressed(KeyCancel)) {
    PlaySE(2);
    Close();
  }
  if (Pressed(KeyDecide)) {
    const CElement* row = CharacterList.GetSelected();
    if (row != nullptr) OpenMenu(MenuType::RemoveBSPersonal, this, row->Value);
  }
  return true;
}

void CRemoveBirthStoneMenu::Draw() {
  CharacterList.Draw(0xFFFFFFFF);
  TitleWindow.Draw(0xFFFFFFFF);
  if (!TitleWindow.Visible || TitleWindow.OpenState > 13) return;
  // The title is drawn at screen coordinates rather than through the window, hence the added
  // window position and the visibility check of its own. It changes colour once the window reaches
  // kOpenedState.
  const uint32_t colour = TitleWindow.OpenState < CPlaneWindow::kOpenedState ? 0x00FFFFFFu : 0u;
  DrawFontText(static_cast<int>(TitleWindow.X) + 16, static_cast<int>(TitleWindow.Y) + 16 - 4,
               TitleWindow.Width - 24, TitleWindow.Height - 20, 0, "初心戻し", colour, TextLeft);
}

void CRemoveBirthStoneMenu::Close() {
  CharacterList.Close();
  TitleWindow.Close();
  CMenuData::Close();
}

// ------------------------------------------------------------ one character

CRemoveBSPersonal::CRemoveBSPersonal(int32_t character) {
  // Clamped before anything else, since the panel and the board lookups below use it as a
  // character index.
  CharacterId = std::clamp(character, 0, GameStateRecord::kCharacterCount - 1);
  Phase = 0;
  ActionList.SetupFromArray(40, 130, 300, ElementArray(RemoveActionRows(), 4), nullptr, 4, 4,
                            nullptr, true);
  MemberPanel.Setup(30, 30, CharacterId, false);

  const CPlayerData& member = Member(CharacterId);
  int32_t months = kMonths;
  if (!HasPartyAbility(GameState, kForesight, false)) {
    // Without the ability, month 0 is listed regardless and later months follow up to the first
    // with no unlocked cell. If months 1 and 2 have cells and month 3 has none, three rows are
    // shown.
    months = 1;
    while (months < kMonths && member.UnlockedCells(months) > 0) ++months;
  }
  MonthList.SetupFromArray(340, 30, 280, ElementArray(RemoveMonthRows(), kMonths), nullptr,
                           months, months, nullptr, true);
  // Has to follow the list's setup, because it reads the list's rows, values and cursor.
  RefreshMonths();
  // At x -310 with a width of 320, the window is almost wholly past the left edge until Phase 1
  // slides it in.
  SkillWindow.Open(kSkillWindowHomeX, 130, 320, 240);
}

CRemoveBSPersonal::~CRemoveBSPersonal() {
  ActionList.Destroy();
  MonthList.Destroy();
  SkillWindow.Destroy();
  MemberPanel.Destroy();
}

int32_t CRemoveBSPersonal::MonthUnderCursor() {
  const CElement* row = MonthList.GetSelected();
  return row != nullptr ? row->Value : 0;
}

void CRemoveBSPersonal::RefreshMonths() {
  int32_t values[13];
  ComputeMonthRowValues(CharacterId, values);
  for (int32_t i = 0; i < MonthList.Count && i < static_cast<int32_t>(MonthList.RowValues.size());
       ++i) {
    // Looked up by the row's own month rather than by its position. The loop is also bounded by
    // the size of RowValues, so it cannot write past that storage.
    MonthList.RowValues[i] = values[MonthList.Rows[i]->Value];
  }
  FillRemoveSkillRows();
}

void CRemoveBSPersonal::FillRemoveSkillRows() {
  FillMonthSkillRows(CharacterId, MonthUnderCursor(), SkillIds, SkillFlags);
}

bool CRemoveBSPersonal::Update() {
  const bool top = CMenuData::Update();
  ActionList.UpdateCursor(top && Phase == 0);
  const int32_t moved = MonthList.UpdateCursor(top && Phase == 1);
  SkillWindow.Update();
  MemberPanel.Update();
  if (!top) return false;
  // One branch runs per frame, so the key press that sets Phase to 1 cannot also clear a month in
  // that same frame.
  if (Phase == 0) {
    UpdateActions();
  } else {
    UpdateMonths(moved);
  }
  return true;
}

void CRemoveBSPersonal::UpdateActions() {
  // Requested on each frame of Phase 0, which is also what sends the window back after the month
  // choice is cancelled.
  SkillWindow.MoveTo(kSkillWindowHomeX, 130);
  if (Pressed(KeyCancel)) {
    PlaySE(2);
    Close();
    return;
  }
  if (!Pressed(KeyDecide)) return;
  const CElement* row = ActionList.GetSelected();
  // With no row selected the choice counts as quitting.
  switch (row != nullptr ? row->Value : kQuit) {
    case kRemoveAll:
      RefundMonths(CharacterId, 0, kMonths - 1, true);
      Member(CharacterId).ClearBoardMonths(0, 12, true);
      FinishRemoval();
      // Puts the cursor on the quit row, so another press of the decide key leaves instead of
      // repeating the removal.
      ActionList.SetCursor(kQuit);
      break;
    case kRemoveSpecials:
      RefundMonths(CharacterId, 0, kMonths - 1, false);
      Member(CharacterId).ClearBoardMonths(0, 12, false);
      FinishRemoval();
      ActionList.SetCursor(kQuit);
      break;
    case kChooseMonth:
      Phase = 1;
      PlaySE(1);
      break;
    default:
      PlaySE(2);
      Close();
      break;
  }
}

void CRemoveBSPersonal::UpdateMonths(int32_t moved) {
  SkillWindow.MoveTo(kSkillWindowShownX, 130);
  // The skill rows depend on the month under the cursor, so they are refilled when UpdateCursor
  // reports a move with a value of 0 or more.
  if (moved >= 0) FillRemoveSkillRows();
  if (Pressed(KeyCancel)) {
    PlaySE(2);
    Phase = 0;
    return;
  }
  if (!Pressed(KeyDecide)) return;
  const int32_t month = MonthUnderCursor();
  // Phase stays at 1 afterwards, so several months can be cleared one after another.
  RefundMonths(CharacterId, month, month, true);
  Member(CharacterId).ClearBoardMonths(month, month, true);
  FinishRemoval();
}

void CRemoveBSPersonal::FinishRemoval() {
  // The month values and skill rows are stored copies; without this they would go on showing the
  // gems just removed.
  RefreshMonths();
  PlaySE(3);
  Member(CharacterId).ArrangeItemList();
}

void CRemoveBSPersonal::Draw() {
  ActionList.Draw(0xFFFFFFFF);
  MonthList.Draw(0xFFFFFFFF);
  SkillWindow.Draw(0xFFFFFFFF);
  MemberPanel.DrawStatus(false);
  // Drawn after the window so that the rows lie on top of it.
  DrawBoardSkillRows(&SkillWindow, SkillIds, SkillFlags);
}

void CRemoveBSPersonal::Close() {
  ActionList.Close();
  MonthList.Close();
  SkillWindow.Close();
  MemberPanel.Close();
  CMenuData::Close();
}
