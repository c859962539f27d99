/*
 * Shows one party member's birthstone board and keeps it in step with the game state.
 * BuildMonthList settles which rows are listed, Refresh packs each row's counts into one value
 * that CBirthStone::DrawInList unpacks, and FillSkillRows turns the selected row into the ids and
 * flags that Draw paints. CBirthStoneMenu wraps the view, opens child menus on key presses and
 * refreshes the board when it resumes. Closing is gradual: Close starts a frame counter, and
 * Update must go on being called until it runs out.
 */
#include "menus/birthstone_board.h"

#include <cmath>
#include <cstdio>

#include "database/character_data.h"
#include "database/item_data.h"
#include "database/record_sources.h"
#include "database/skill_data.h"
#include "game/game_state.h"
#include "game/inventory.h"
#include "game/party_helpers.h"
#include "game/party_members.h"
#include "game/sound_helpers.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "ui/chara_data_windows.h"
#include "ui/window_sources.h"

namespace {

constexpr int32_t kForesight = 313;
constexpr int32_t kFreeSpaceIcon = 300;
constexpr uint32_t kSocketColour = 0xD0404040;
constexpr uint32_t kNoGemsColour = 0xFFB0B0B0;
constexpr int32_t kStarCellX = 160, kStarCellY = 112;
// Less than the 32 pixels of an icon, so neighbouring cells overlap by five.
constexpr int32_t kSocketPitch = 27;
constexpr int32_t kRowSlots = 13;  // twelve months and the free-space row

// The rows are static because the list reads them through pointers long after BuildMonthList has
// returned. They hold only names and ids, so every board can share them; a member's counts live in
// the list's RowValues.
CBirthStone* MonthRows() {
  static CBirthStone rows[kRowSlots];
  static bool built = false;
  if (!built) {
    NameMonthRows(rows);
    rows[kBoardMonthRows].Name = "フリースペース";
    rows[kBoardMonthRows].Value = kFreeSpaceRowId;
    built = true;
  }
  return rows;
}

// Null for an id that is no character's, such as the -1 from Character(). Callers test for it
// before indexing a table by character.
CPlayerData* MemberRecord(int32_t character) {
  return IsCharacterId(character) ? &GameState.Characters[character] : nullptr;
}

bool Pressed(int key) { return GameSystem.VirtualKeyCounters[key] == 1; }

// An item icon's 32x32 cell on its sheet.
TextureHandle& IconSheet(int32_t icon) { return GetRecordSources().ItemIconSheet(icon / 64); }
// A sheet holds 64 icons, eight to a row: icon 300 is on sheet 4 at x = 32 * 4 = 128 and y = 32 *
// 5 = 160.
int32_t IconX(int32_t icon) { return 32 * (icon % 8); }
int32_t IconY(int32_t icon) { return 32 * ((icon / 8) % 8); }

// A socket: full size when unlocked, an 8x8 dot in its middle when locked.
void DrawSocket(CPlaneWindow* window, TextureHandle& sheet, int32_t source_x, int32_t source_y,
                int32_t x, int32_t y, bool unlocked) {
  if (unlocked) {
    DrawWindowSprite(window, sheet, 0, source_x, source_y, 32, 32, x, y, 32, 32, kSocketColour);
  } else {
    // (32 - 8) / 2 = 12 centres the dot in the cell.
    DrawWindowSprite(window, sheet, 0, source_x, source_y, 32, 32, x + 12, y + 12, 8, 8,
                     kSocketColour);
  }
}

void DrawGemCount(CPlaneWindow* window, int32_t count, int32_t from_right, int32_t y) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", count);
  DrawWindowText(window, text, 1, from_right, y, count == 0 ? kNoGemsColour : 0, 2);
}

}  // namespace

// Writes exactly kBoardMonthRows entries, so the array must hold at least that many; the
// free-space row is left to MonthRows.
void NameMonthRows(CBirthStone* rows) {
  static const char* const names[kBoardMonthRows] = {
      "1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"};
  for (int32_t m = 0; m < kBoardMonthRows; ++m) {
    rows[m].Name = names[m];
    rows[m].Value = m;
  }
}

int32_t CountPayableGems(int32_t item) { return CountRemovableItem(GameState, item, true); }

int32_t CBirthStone::GetRowHeight() { return 32; }

void CBirthStone::DrawInList(CPlaneWindow* window, int32_t x, int32_t y, int32_t row_value,
                             uint32_t) {
  // A value of 157 unpacks to 5 unlocked (157 & 7), 3 placed (157 >> 3 is 19, & 7) and the special
  // placed (bit 7 set).
  const int32_t unlocked = row_value & MonthRowValue::UnlockedMask;
  const int32_t placed = (row_value >> MonthRowValue::PlacedShift) & MonthRowValue::PlacedMask;
  const bool special = (row_value & MonthRowValue::SpecialPlaced) != 0;
  const bool month_row = Value != kFreeSpaceRowId;

  int32_t icon = kFreeSpaceIcon;
  int32_t start = x + 105;
  if (month_row) {
    icon = ItemTable[kFirstMonthGem + Value]->Icon;
    start = x + 70;
    DrawGemCount(window, CountPayableGems(kFirstMonthGem + Value), 187, y + 12);
    DrawWindowText(window, "/", 1, 180, y + 14, 0, 2);
    DrawGemCount(window, CountPayableGems(kFirstStarGem + Value), 172, y + 16);
  }

  DrawWindowText(window, Name, 0, x - 8, y + 10, 0, 0);

  TextureHandle& sheet = IconSheet(icon);
  // A month shows all five sockets, the locked ones as dots; the free-space row shows just the
  // slots the member has, so none of its sockets is a dot.
  const int32_t sockets = month_row ? 5 : unlocked;
  for (int32_t h = 0; h < sockets; ++h) {
    DrawSocket(window, sheet, IconX(icon), IconY(icon), start + kSocketPitch * h, y, h < unlocked);
  }
  TextureHandle& system = GetWindowSources().SystemSheet();
  if (month_row) {
    // The star socket sits in the sixth place (5 * 27 = 135) and counts as unlocked as soon as the
    // month has one unlocked cell.
    DrawSocket(window, system, kStarCellX, kStarCellY, start + 135, y, unlocked > 0);
  }
  // Glowing gems fill up from the left by number; which cells they were placed in is not shown.
  for (int32_t k = 0; k < placed; ++k) {
    DrawGlowIcon(window, sheet, IconX(icon), IconY(icon), start + 1 + kSocketPitch * k, y - 1);
  }
  if (special) DrawGlowIcon(window, system, kStarCellX, kStarCellY, start + 135, y);
}

void DrawGlowIcon(CPlaneWindow* window, TextureHandle& texture, int32_t source_x,
                  int32_t source_y, int32_t x, int32_t y, GlowClip clip) {
  auto draw = [&](uint32_t colour) {
    if (clip == GlowClip::ClientArea) {
      DrawWindowSpriteClipped(window, texture, 0, source_x, source_y, 32, 32, x, y, colour);
    } else {
      DrawWindowSprite(window, texture, 0, source_x, source_y, 32, 32, x, y, 32, 32, colour);
    }
  };
  draw(0xFFFFFFFF);
  const int32_t play_time = GetWindowSources().PlayTime();
  // Adding 1 keeps the sine from going below zero before the cast to unsigned; play time 0 gives
  // an alpha of 24.
  const auto alpha = static_cast<uint32_t>((std::sin(play_time * 0.0625) + 1) * 24);
  SetBlendMode(BlendFlatAdditive);
  draw(alpha << 24 | 0xFFFFFF);
  // The blend mode outlasts the call, so it is put back for whatever is drawn next.
  SetBlendMode(BlendNormal);
}

void FillMonthSkillRows(int32_t character, int32_t month, int32_t (&ids)[8],
                        int32_t (&flags)[8]) {
  const CPlayerData* member = MemberRecord(character);
  for (int32_t i = 0; i < 8; ++i) {
    ids[i] = member != nullptr ? BoardSkillTable[character][month][i]
                               : BirthstoneBoardView::kNoSkillRow;
    flags[i] = 0;
  }
  if (member == nullptr) return;
  for (int32_t cell = 0; cell <= CPlayerData::kSpecialCell; ++cell) {
    // A cell holds the number of the skill placed there, counted from 1 within the month: a 3
    // marks flags[2]. Values outside 1 to 8 mark nothing.
    const int32_t v = member->BirthstoneBoard[month][cell];
    if (v >= 1 && v <= 8) flags[v - 1] = SkillRowFlags::Learned;
  }
  // Added rather than assigned, so an eighth skill that is learned keeps that flag beside the
  // special one.
  flags[7] += SkillRowFlags::Special;
}

void ComputeMonthRowValues(int32_t character, int32_t (&values)[13]) {
  for (int32_t& value : values) value = 0;
  const CPlayerData* member = MemberRecord(character);
  if (member == nullptr) return;
  for (int32_t m = 0; m < kBoardMonthRows; ++m) {
    const int32_t unlocked = member->UnlockedCells(m);
    const int32_t placed = member->CountPlacedCells(m);
    values[m] = unlocked + (placed << MonthRowValue::PlacedShift) +
                (member->IsBoardSlotPlaced(7, m) ? MonthRowValue::SpecialPlaced : 0);
    // Stops after the first locked month has been written, leaving the later ones at 0. The
    // thirteenth value also stays 0 here; Refresh works out the free-space row itself.
    if (unlocked == 0) break;
  }
}

void DrawBoardSkillRows(CPlaneWindow* window, const int32_t (&ids)[8], const int32_t (&flags)[8]) {
  for (int32_t i = 0; i < 8; ++i) {
    if (SkillTable.Contains(ids[i])) {
      SkillTable[ids[i]].DrawInList(window, 20, 26 * i, flags[i], 0xFFFFFFFF);
    } else if (ids[i] == -1) {
      EmptySkill().DrawInList(window, 20, 26 * i, 0, 0xFFFFFFFF);
    }
  }
}

int32_t BirthstoneBoardView::Character() const {
  if (MemberIndex < 0 || MemberIndex >= GameStateRecord::kPartySlotCount) return -1;
  return GameState.PartySlots[MemberIndex];
}

void BirthstoneBoardView::Init(int32_t freeSpaceSlot, int32_t memberIndex) {
  // Comes before BuildMonthList, which counts the filled free-space slots. MemberIndex must be set
  // by then too, as Character() reads it.
  ClearUnlearnedFreeSpaceSkills(GameState);
  Active = true;
  CloseFrames = 0;
  MemberIndex = memberIndex;
  FreeSpaceSlot = freeSpaceSlot;
  BuildMonthList();
  Selector.Init(memberIndex, freeSpaceSlot < 0, 300, 20);
  SkillWindow.Open(300, 120, 320, 240);
}

void BirthstoneBoardView::BuildMonthList() {
  CBirthStone* rows = MonthRows();
  const CPlayerData* member = MemberRecord(Character());
  KnowsForesight = HasPartyAbility(GameState, kForesight, true);

  int32_t months = kBoardMonthRows;
  if (!KnowsForesight) {
    // Without the ability the first month is always listed, then each month up to the first with
    // no unlocked cell: unlocked counts of 5, 3, 0, 2 list two months. A null member gets the
    // first month alone.
    months = 1;
    while (months < kBoardMonthRows && member != nullptr && member->UnlockedCells(months) > 0) {
      ++months;
    }
  }
  FreeSlotCount = MemberFreeSpaceSlotCount(GameState, Character());

  int32_t indices[kRowSlots];
  int32_t count = 0;
  for (int32_t m = 0; m < months; ++m) indices[count++] = m;
  // The free-space row has to come last: Refresh writes its value at Count - 1.
  if (FreeSlotCount > 0) indices[count++] = kBoardMonthRows;

  CElement* pointers[kRowSlots];
  for (int32_t i = 0; i < kRowSlots; ++i) pointers[i] = &rows[i];
  MonthList.SetupFromPointers(20, 20, 280, pointers, indices, count, count, nullptr, true);
  Refresh();
}

void BirthstoneBoardView::Refresh() {
  // BuildMonthList ends by calling back into Refresh. It has just stored both values compared
  // here, so that second pass goes on below instead of looping.
  if (MemberFreeSpaceSlotCount(GameState, Character()) != FreeSlotCount ||
      (!KnowsForesight && HasPartyAbility(GameState, kForesight, true))) {
    BuildMonthList();
    return;
  }
  int32_t values[13];
  ComputeMonthRowValues(Character(), values);
  for (int32_t row = 0; row < MonthList.Count; ++row) {
    const CElement* element = MonthList.Rows[row];
    // The free-space row's id of 256 would index far past the thirteen values.
    if (element->Value < kBoardMonthRows) MonthList.RowValues[row] = values[element->Value];
  }
  if (FreeSlotCount > 0) {
    int32_t filled = 0;
    const int32_t* skills = MemberFreeSpaceSkills(GameState, Character());
    for (int32_t i = 0; skills != nullptr && i < FreeSlotCount && i < 4; ++i) {
      if (skills[i] != -1) ++filled;
    }
    // Same packing as a month: three slots with two filled give 3 + (2 << 3) = 19.
    MonthList.RowValues[MonthList.Count - 1] = FreeSlotCount + (filled << MonthRowValue::PlacedShift);
  }
  FillSkillRows();
}

void BirthstoneBoardView::FillSkillRows() {
  const CElement* row = MonthList.GetSelected();
  const int32_t character = Character();
  const CPlayerData* member = MemberRecord(character);
  // With no row or no member, the ids and flags stay as they were.
  if (row == nullptr || member == nullptr) return;
  if (row->Value == kFreeSpaceRowId) {
    for (int32_t i = 0; i < 8; ++i) {
      SkillIds[i] = kNoSkillRow;
      SkillFlags[i] = 0;
    }
    // Slots the member lacks keep kNoSkillRow and draw nothing, while an owned but empty slot
    // holds -1 and draws the empty skill row.
    for (int32_t i = 0; i < FreeSlotCount && i < CPlayerData::kFreeSpaceSlots; ++i) {
      SkillIds[i] = member->FreeSpaceSkills[i];
    }
    return;
  }
  FillMonthSkillRows(character, row->Value, SkillIds, SkillFlags);
}

int32_t BirthstoneBoardView::Update(bool input) {
  if (!Active) return -1;
  // The list, the skill window and the selector are updated before the closing check, so they go
  // on moving while the board closes.
  const int32_t moved = MonthList.UpdateCursor(input);
  SkillWindow.Update();
  const int32_t member = Selector.Update(input);
  if (CloseFrames > 0) {
    // Close sets the counter to 1, so the twelfth Update after it reaches 13 and ends the board.
    if (++CloseFrames > kCloseFrames) Active = false;
    return -1;
  }
  if (member >= 0) {
    // BuildMonthList sets the list up anew, so the cursor is saved and put back to stay on the
    // same row for the new member. The skills are then filled again, as Refresh chose them before
    // the cursor was restored.
    const int32_t cursor = MonthList.Cursor;
    MemberIndex = member;
    BuildMonthList();
    MonthList.SetCursor(cursor);
    FillSkillRows();
  }
  if (moved >= 0) FillSkillRows();
  return -1;
}

void BirthstoneBoardView::Draw() {
  if (!Active) return;
  MonthList.Draw(0xFFFFFFFF);
  DrawWindowText(&MonthList, "所持数", 1, 55, -8, 0, 0);
  Selector.Draw();
  SkillWindow.Draw(0xFFFFFFFF);
  DrawBoardSkillRows(&SkillWindow, SkillIds, SkillFlags);
}

void BirthstoneBoardView::Close() {
  if (!Active) return;
  // Active stays true here so that Draw goes on showing the windows until Update has counted the
  // frames out.
  CloseFrames = 1;
  MonthList.Close();
  SkillWindow.Close();
  SpareWindow.Close();
  // Clearing Selector.Active afterwards means the panel is sent home once, even if Close is called
  // again during the closing frames.
  if (Selector.Active) {
    if (Selector.Slot >= 0 && Selector.Slot < CCharaDataWindowMenu::kPanelCount) {
      MemberPanels[Selector.Slot].ReturnHome();
    }
    Selector.Active = false;
  }
}

CBirthStoneMenu::CBirthStoneMenu(int32_t parameter) : CBirthStoneMenu(-1, parameter) {}

CBirthStoneMenu::CBirthStoneMenu(int32_t free_space_slot, int32_t member_index) {
  Board.Init(free_space_slot, member_index);
}

bool CBirthStoneMenu::Update() {
  const bool top = CMenuData::Update();
  // Updated even when this menu is not on top, so the board keeps animating under a child menu but
  // takes no input.
  Board.Update(top);
  if (!top) return false;
  // Cancel returns at once, so a decide or menu key pressed in the same frame opens nothing on a
  // closing board.
  if (Pressed(KeyCancel)) {
    PlaySE(2);
    Close();
    return true;
  }
  if (Pressed(KeyDecide)) {
    if (const CElement* row = Board.MonthList.GetSelected()) Decide(row->Value);
  }
  if (Pressed(KeyMenu)) OpenMenu(MenuType::StatusMenu, this, Board.MemberIndex);
  return true;
}

void CBirthStoneMenu::Decide(int32_t row_id) {
  // The member and the month travel in one parameter, the month in the low byte: member 2 with
  // month 5 gives 517. The free-space row's id of 256 fails this test and passes the member alone.
  if (row_id < kRowSlots) {
    OpenMenu(MenuType::LearnSkillMenu, this, Board.MemberIndex * 256 + row_id);
  } else {
    OpenMenu(MenuType::FreeSpaceMenu, this, Board.MemberIndex);
  }
}

void CBirthStoneMenu::Draw() { Board.Draw(); }

void CBirthStoneMenu::OnResume() {
  // Puts the member's panel back at the selector's position, then rereads gem counts and skills
  // that the child menu may have changed.
  const int32_t slot = Board.Selector.Slot;
  if (slot >= 0 && slot < CCharaDataWindowMenu::kPanelCount) {
    MemberPanels[slot].MoveTo(Board.Selector.X, Board.Selector.Y);
  }
  Board.Refresh();
}

void CBirthStoneMenu::Close() {
  Board.Close();
  CMenuData::Close();
}
