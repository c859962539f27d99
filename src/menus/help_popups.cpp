/*
 * Opens pop-up windows that each explain one item, piece of equipment, pet call, skill, action or
 * status. A constructor reads the help text, measures it and opens a centred window sized to fit;
 * Draw then adds the record's own list row and the text. Equipment and pet calls also list skills,
 * through which CSelectHelp moves a cursor and opens further help. The pop-ups without rows share
 * UpdatePlainHelp, where cancel is the only key. Ids are checked against their tables before a
 * record is used, so an unknown id merely leaves out the parts taken from it.
 */
#include "menus/help_popups.h"

#include <algorithm>
#include <cstdio>

#include "database/action_data.h"
#include "database/item_data.h"
#include "database/pet_data.h"
#include "database/skill_data.h"
#include "database/status_data.h"
#include "game/game_state.h"
#include "game/inventory.h"
#include "game/sound_helpers.h"
#include "menus/help_texts.h"
#include "platform/font.h"
#include "platform/input.h"
#include "ui/pointer_cursor.h"

namespace {

constexpr uint32_t kFrameColour = 0xFFFFFFFF;
constexpr uint32_t kNoneColour = 0xFFB0B0B0;
constexpr uint32_t kColumnLineColour = 0xFF808040;
constexpr uint32_t kHighlightColour = 0x8080FFB0;
constexpr uint32_t kRateBarColour = 0x80FF8080;
constexpr int32_t kRightFormat = 2;
constexpr int32_t kNarrowestText = 240;
constexpr int32_t kPetCallRowFlags = 8;

bool Pressed(int key) { return GameSystem.VirtualKeyCounters[key] == 1; }

struct TextSize {
  int32_t w = 0;
  int32_t h = 0;
};

TextSize Measure(const char* text) {
  TextSize size;
  MeasureMultilineText(text, &size.w, &size.h);
  return size;
}

// The width of the pop-ups without a right column.
int32_t PlainWidth(const TextSize& size) { return size.w < kNarrowestText ? 290 : size.w + 50; }

void OpenCentred(CPlaneWindow& window, int32_t width, int32_t height) {
  // The window is centred on (320, 240), the middle of a 640 by 480 screen: a width of 290 puts
  // its left edge at 175.
  window.Open(320 - width / 2, 240 - height / 2, width, height);
}

std::unique_ptr<char[]> NumberedHelp(const char* file_format, int32_t id) {
  char path[48];
  // A file covers 32 ids: id 70 is looked for in file 02. The whole id is passed on, not its
  // remainder within the file.
  std::snprintf(path, sizeof path, file_format, id / 32);
  return ReadHelpText(path, id);
}

// A text right-aligned in a box at the window's position plus (dx, dy),
// reaching down to the window's bottom; it follows the window's animation
// as the window's own texts do.
void DrawBoxTextRight(const CPlaneWindow& window, const char* text, int32_t dx, int32_t dy,
                      int32_t width) {
  if (!window.Visible || window.OpenState > CPlaneWindow::kOpenedState + 1) return;
  const uint32_t colour = window.OpenState < CPlaneWindow::kOpenedState ? 0x00FFFFFFu : 0u;
  DrawFontText(static_cast<int>(window.X) + dx, static_cast<int>(window.Y) + dy, width,
               window.Height - dy, 0, text, colour, TextRight);
}

void DrawTotalCount(const CPlaneWindow& window, int32_t count, int32_t width) {
  char text[48];
  std::snprintf(text, sizeof text, "所持総数： %d コ", count);
  DrawBoxTextRight(window, text, 16, 56, width);
}

// The update the pop-ups without rows share: cancel closes.
bool UpdatePlainHelp(CMenuData& menu, CPlaneWindow& window) {
  // The base class is named on purpose: a plain menu.Update() would reach the override, which
  // calls this function again without end.
  const bool top = menu.CMenuData::Update();
  window.Update();
  if (!top) return false;
  if (Pressed(KeyCancel)) {
    PlaySE(2);
    // Close is virtual, so this runs the pop-up's own version, which also closes its window.
    menu.Close();
  }
  return true;
}

// Searches from bit below - 1 downwards and ignores the bits above: 0x22 with a limit of 7 gives
// 5. With no bit in range the answer is -1, which callers must test before using it as an index.
int32_t HighestBit(uint32_t bits, int32_t below) {
  for (int32_t bit = below - 1; bit >= 0; --bit) {
    if ((bits >> bit & 1u) != 0) return bit;
  }
  return -1;
}

CItemData* ItemOf(int32_t item) { return ItemTable.Contains(item) ? ItemTable[item] : nullptr; }

}  // namespace

const char* ActionCategoryName(uint32_t action_flags) {
  static constexpr const char* kNames[] = {"技", "剣技", "槍技", "斧技", "弓技", "魔法", "特殊"};
  // The limit of 7 matches the seven names. Of several flags the highest wins: 0x22 has bits 1 and
  // 5 and reads 魔法.
  const int32_t bit = HighestBit(action_flags, 7);
  return bit < 0 ? "アイテム使用" : kNames[bit];
}

void FormatActionTarget(uint8_t target_side, int32_t area_type, char* text, int32_t size) {
  static constexpr const char* kAreas[] = {"自分自身", "単体",     "単体",     "縦直線",
                                           "横直線",   "範囲(小)", "範囲(大)", "全体"};
  // The whole grid covers both sides, so it is answered before target_side is looked at.
  if (area_type == AreaType::WholeGrid) {
    std::snprintf(text, static_cast<size_t>(size), "対象 ： 敵味方全体");
    return;
  }
  if (area_type == 0) {
    std::snprintf(text, static_cast<size_t>(size), "対象 ： ---");
    return;
  }
  // The highest of the eight area bits picks the name: an area type of 8 is bit 3, 縦直線. With only
  // higher bits set the side is still named and the area stays blank.
  const int32_t bit = HighestBit(static_cast<uint32_t>(area_type), 8);
  std::snprintf(text, static_cast<size_t>(size), "対象 ： %s・%s", target_side == 1 ? "敵" : "味方",
                bit < 0 ? "" : kAreas[bit]);
}

CItemHelp::CItemHelp(int32_t item) : ItemId(item) {
  TotalCount = CountItem(GameState, item, false, 1);
  Text = GetItemHelpTextRaw(item);
  const TextSize size = Measure(Text.get());
  // The text starts at 60 in Draw, so the added 110 leaves 50 below it. Moving the text means
  // changing this number too.
  OpenCentred(Window, PlainWidth(size), size.h + 110);
  // There are no rows to point at, so the pointer is sent to the screen's bottom right corner.
  SetPointerCursorTarget(640, 480);
}

bool CItemHelp::Update() { return UpdatePlainHelp(*this, Window); }

void CItemHelp::Draw() {
  Window.Draw(kFrameColour);
  if (CItemData* item = ItemOf(ItemId)) {
    item->DrawInList(&Window, 0, 0, 0, kFrameColour);
    DrawBoxTextRight(Window, GetItemKindLabel(*item), 16, 36, Window.Width - 34);
  }
  // Seeds share one entry, so no count is shown for it.
  if (ItemId != ::ItemId::FirstSeed) DrawTotalCount(Window, TotalCount, Window.Width - 34);
  DrawWindowTextLines(&Window, Text.get(), 0, 60);
}

void CItemHelp::Close() {
  Window.Close();
  CMenuData::Close();
}

bool CSelectHelp::Update() {
  const bool top = CMenuData::Update();
  Window.Update();
  if (!top) return false;
  if (Pressed(KeyCancel)) {
    PlaySE(2);
    Close();
    return true;
  }
  // Without rows, wrapping would put the cursor at -1 and decide would read a row that does not
  // exist; only cancel works then.
  if (Rows.RowCount == 0) return true;
  if (KeyRepeat(KeyUp) == 1) {
    Rows.RowCursor = Rows.RowCursor == 0 ? Rows.RowCount - 1 : Rows.RowCursor - 1;
    PlaySE(0);
  } else if (KeyRepeat(KeyDown) == 1) {
    Rows.RowCursor = Rows.RowCursor == Rows.RowCount - 1 ? 0 : Rows.RowCursor + 1;
    PlaySE(0);
  }
  // The pointer aims 8 pixels above the row's lower edge, hence the + 1 on the cursor.
  SetPointerCursorTarget(static_cast<int32_t>(Window.X),
                         static_cast<int32_t>(Window.Y) + Rows.RowsY +
                             (Rows.RowCursor + 1) * Rows.RowHeight - 8);
  if (Pressed(KeyDecide) || Pressed(KeyMenu)) Rows.Rows[Rows.RowCursor]->ShowHelp(0);
  return true;
}

void CSelectHelp::Close() {
  Window.Close();
  CMenuData::Close();
}

void CSelectHelp::DrawRows() {
  for (int32_t i = 0; i < Rows.RowCount; ++i) {
    if (i == Rows.RowCursor) {
      // The highlight is a low bar near the row's lower edge, drawn before the row so that the
      // row's text lies over it.
      FillWindowRect(&Window, 0, Rows.RowsY + (i + 1) * Rows.RowHeight - 22,
                     Rows.ColumnWidth - 32, 8, kHighlightColour);
    }
    Rows.Rows[i]->DrawInList(&Window, 20, Rows.RowsY + i * Rows.RowHeight - 8, 0, kFrameColour);
  }
}

void CSelectHelp::DrawColumnLine() {
  FillWindowRect(&Window, Rows.ColumnWidth, -8, 2, 1000, kColumnLineColour);
}

CEquipmentHelp::CEquipmentHelp(int32_t item) : ItemId(item) {
  TotalCount = CountItem(GameState, item, false, 1);
  Text = GetItemHelpTextRaw(item);
  const TextSize size = Measure(Text.get());
  // The left column is as wide as the text but at least kNarrowestText; the window adds 190 for
  // the values on the right.
  const int32_t column = std::max(size.w, kNarrowestText);
  CElement* rows[HelpRows::kMaxRows];
  int32_t count = 0;
  if (EquipmentTable.Contains(item)) {
    const CEquipmentData& equipment = EquipmentTable[item];
    for (int32_t i = 0; i < equipment.GrantedCount && count < HelpRows::kMaxRows; ++i) {
      const int32_t skill = equipment.GrantedSkills[i];
      // Skills missing from the table are skipped without leaving a gap, so count may end up below
      // GrantedCount.
      if (SkillTable.Contains(skill)) rows[count++] = &SkillTable[skill];
    }
  }
  const int32_t rows_height = SetHelpRows(size.h + 110, rows, count, Rows, column);
  // The game's own step: a short window grows to 210, a taller one by 40.
  const int32_t height = count > 0 ? size.h + 100 + rows_height : size.h + 120;
  // Without rows, a text 40 high gives 160 and so a window of 210, and one 60 high gives 180 and
  // so 220. The two cases meet at 170, where both give 210.
  OpenCentred(Window, column + 190, height < 170 ? 210 : height + 40);
}

void CEquipmentHelp::Draw() {
  Window.Draw(kFrameColour);
  DrawRows();
  const int32_t column = Rows.ColumnWidth;
  CItemData* item = ItemOf(ItemId);
  if (item != nullptr) item->DrawInList(&Window, 0, 0, 0, kFrameColour);
  DrawTotalCount(Window, TotalCount, column - 8);
  if (item != nullptr) DrawBoxTextRight(Window, GetItemKindLabel(*item), 16, 36, column - 8);
  DrawWindowTextLines(&Window, Text.get(), 0, 60);
  DrawWindowText(&Window, "-- 特殊効果 --", 0, 0, Rows.RowsY - 30, 0, 0);
  if (Rows.RowCount == 0) DrawWindowText(&Window, "特になし", 0, 16, Rows.RowsY - 8, kNoneColour, 0);
  DrawColumnLine();
  DrawWindowText(&Window, "-- 能力値 --", 0, column + 10, 0, 0, 0);
  // For an item outside the equipment table the headings stay, but no values are listed.
  if (!EquipmentTable.Contains(ItemId)) return;
  const CEquipmentData& equipment = EquipmentTable[ItemId];
  const struct {
    const char* label;
    int32_t y;
    int32_t value;
  } lines[] = {
      {"LP", 30, equipment.BonusLP},
      {"攻撃力", 60, equipment.BonusAttack},
      {"防御力", 80, equipment.BonusDefence},
      {"魔法攻撃", 110, equipment.BonusMagicAttack},
      {"魔法防御", 130, equipment.BonusMagicDefence},
      {"すばやさ", 160, equipment.BonusSpeed},
  };
  for (const auto& line : lines) {
    DrawWindowText(&Window, line.label, 0, column + 24, line.y, 0, 0);
    char text[16];
    // The + flag prints a sign for gains as well: 5 reads +5 and 0 reads +0.
    std::snprintf(text, sizeof text, "%+d", line.value);
    const uint32_t colour = line.value > 0 ? 0xFFFF0000u : line.value < 0 ? 0xFF0000FFu : 0xFF80D080u;
    DrawWindowText(&Window, text, 0, 8, line.y, colour, kRightFormat);
  }
}

// Pet calls are numbered in one run from FirstPetCall, so the distance from it is the pet's index.
// An action outside the run is caught where GetPet answers null.
CCallPetHelp::CCallPetHelp(int32_t action) : ActionId(action), PetIndex(action - ::ActionId::FirstPetCall) {
  Text = NumberedHelp("data\\help\\comskill%02d", action);
  const TextSize size = Measure(Text.get());
  const int32_t column = std::max(size.w, kNarrowestText);
  CElement* rows[HelpRows::kMaxRows];
  int32_t count = 0;
  if (const CPetData* pet = GetPet(PetIndex)) {
    for (int32_t i = 0; i < pet->SkillCount && count < HelpRows::kMaxRows; ++i) {
      const int32_t skill = pet->Skills[i];
      if (SkillTable.Contains(skill)) rows[count++] = &SkillTable[skill];
    }
  }
  const int32_t rows_height = SetHelpRows(size.h + 70, rows, count, Rows, column);
  const int32_t height = count > 0 ? size.h + 100 + rows_height : size.h + 120;
  // Unlike the equipment window, this one only has a floor of 210 and gains no extra 40 above it.
  OpenCentred(Window, column + 190, std::max(height, 210));
}

void CCallPetHelp::Draw() {
  Window.Draw(kFrameColour);
  DrawRows();
  const int32_t column = Rows.ColumnWidth;
  if (ActionTable.Contains(ActionId)) {
    CComSkillData& action = ActionTable[ActionId];
    action.DrawInList(&Window, 0, 0, kPetCallRowFlags, kFrameColour);
    char level[24];
    std::snprintf(level, sizeof level, "SLv: %d", action.SkillLevel);
    DrawWindowText(&Window, level, 0, column - 60, 0, 0, 0);
  }
  DrawWindowTextLines(&Window, Text.get(), 0, 25);
  DrawWindowText(&Window, "-- 所持スキル --", 0, 0, Rows.RowsY - 30, 0, 0);
  if (Rows.RowCount == 0) DrawWindowText(&Window, "なし", 0, 16, Rows.RowsY - 8, kNoneColour, 0);
  DrawColumnLine();
  DrawWindowText(&Window, "-- 能力倍率 --", 0, column + 10, 0, 0, 0);
  const CPetData* pet = GetPet(PetIndex);
  if (pet == nullptr) return;
  const struct {
    const char* label;
    int32_t y;
    int32_t rate;
  } lines[] = {
      {"LP", 30, pet->LPPercent},
      {"SP", 50, pet->SPPercent},
      {"攻撃力", 80, pet->AttackPercent},
      {"防御力", 100, pet->DefencePercent},
      {"魔法攻撃", 130, pet->MagicAttackPercent},
      {"魔法防御", 150, pet->MagicDefencePercent},
      {"すばやさ", 190, pet->SpeedPercent},
  };
  for (const auto& line : lines) {
    // The bar is half as many pixels long as the percentage, and its right end stays 32 from the
    // window's edge, so it grows to the left: 100 gives 50 pixels, 150 gives 75.
    FillWindowRect(&Window, Window.Width - line.rate / 2 - 32, line.y + 10, line.rate / 2, 6,
                   kRateBarColour);
    DrawWindowText(&Window, line.label, 0, column + 24, line.y, 0, 0);
    char text[24];
    // The full-width ％ is an ordinary character to snprintf, so it is not doubled as a plain
    // percent sign would be.
    std::snprintf(text, sizeof text, "%d ％", line.rate);
    DrawWindowText(&Window, text, 0, 8, line.y, 0, kRightFormat);
  }
}

CSkillHelp::CSkillHelp(int32_t skill) : CSkillHelp("data\\help\\skill%02d", skill, 90) {}

// Shared with CComSkillHelp, for which SkillId holds an action number. The extra height goes with
// the line where Draw starts the text: 90 with a start at 40, and 100 with a start at 50, both
// leave 50 below the text.
CSkillHelp::CSkillHelp(const char* file_format, int32_t id, int32_t extra_height) : SkillId(id) {
  Text = NumberedHelp(file_format, id);
  const TextSize size = Measure(Text.get());
  OpenCentred(Window, PlainWidth(size), size.h + extra_height);
  SetPointerCursorTarget(640, 480);
}

bool CSkillHelp::Update() { return UpdatePlainHelp(*this, Window); }

void CSkillHelp::Draw() {
  Window.Draw(kFrameColour);
  if (SkillTable.Contains(SkillId)) SkillTable[SkillId].DrawInList(&Window, 0, 0, 0, kFrameColour);
  DrawWindowTextLines(&Window, Text.get(), 0, 40);
}

void CSkillHelp::Close() {
  Window.Close();
  CMenuData::Close();
}

CComSkillHelp::CComSkillHelp(int32_t action) : CSkillHelp("data\\help\\comskill%02d", action, 100) {}

void CComSkillHelp::Draw() {
  Window.Draw(kFrameColour);
  // SkillId is looked up in the action table here, because this class passed an action number to
  // the base constructor.
  if (ActionTable.Contains(SkillId)) {
    CComSkillData& action = ActionTable[SkillId];
    action.DrawInList(&Window, 0, 0, 0, kFrameColour);
    char text[64];
    std::snprintf(text, sizeof text, "系統 ： %s", ActionCategoryName(action.ActionFlags));
    DrawBoxTextRight(Window, text, 16, 41, Window.Width - 34);
    // The buffer can be used again because its first text has already been drawn.
    FormatActionTarget(action.TargetSide, action.AreaType, text, sizeof text);
    DrawBoxTextRight(Window, text, 16, 61, Window.Width - 34);
  }
  DrawWindowTextLines(&Window, Text.get(), 0, 50);
}

CStatusHelp::CStatusHelp(int32_t status) : StatusId(status) {
  // All statuses share one file, so the path takes no number and the status alone picks the entry.
  Text = ReadHelpText("data\\help\\status", status);
  const TextSize size = Measure(Text.get());
  OpenCentred(Window, PlainWidth(size), size.h + 90);
  SetPointerCursorTarget(640, 480);
}

bool CStatusHelp::Update() { return UpdatePlainHelp(*this, Window); }

void CStatusHelp::Draw() {
  Window.Draw(kFrameColour);
  if (StatusTable.Contains(StatusId)) StatusTable[StatusId].DrawInList(&Window, 0, 0, 0, kFrameColour);
  DrawWindowTextLines(&Window, Text.get(), 0, 40);
}

void CStatusHelp::Close() {
  Window.Close();
  CMenuData::Close();
}
