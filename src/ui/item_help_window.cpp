/*
 * Shows an item's help in a fixed-size window and supplies the bonus bars it uses. Setup fetches
 * the text once and the window owns it until Destroy, while Draw looks the item up in the tables
 * each time. DrawEquipmentBonuses picks which bonuses to list and numbers their lines;
 * DrawBonusBar places and draws one.
 */
#include "ui/item_help_window.h"

#include <cmath>
#include <cstdio>

#include "database/item_data.h"
#include "database/skill_data.h"
#include "ui/item_help_text.h"

namespace {

constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 245;
constexpr uint32_t kSeparatorColour = 0xFF808040;
constexpr int32_t kLineHeight = 16;
constexpr int32_t kBarSlot = 2;
constexpr int32_t kSkillRowFlags = 16;

}  // namespace

CItemHelpWindow::~CItemHelpWindow() { Destroy(); }

void CItemHelpWindow::Destroy() {
  HelpText.reset();
  CPlaneWindow::Destroy();
}

void CItemHelpWindow::Setup(int32_t item, int32_t x, int32_t y) {
  Open(x, y, kWidth, kHeight);
  ItemId = item;
  HelpText = GetItemHelpText(item, true);
}

void CItemHelpWindow::Draw(uint32_t colour) {
  if (!Visible) return;
  CPlaneWindow::Draw(colour);
  // Drawn before the table check, so an id outside the item table still shows the frame and its
  // help text.
  DrawWindowTextLines(this, HelpText.get(), 0, 24);
  if (!ItemTable.Contains(ItemId)) return;
  CItemData& item = *ItemTable[ItemId];
  item.DrawInList(this, 0, 0, 0, 0xFFFFFFFF);
  FillWindowRect(this, -32, 88, 999, 2, kSeparatorColour);
  // The kind label's box is the client area from (0, 95): width - 24 by
  // height - 119, which is what the window text call gives.
  DrawWindowText(this, GetItemKindLabel(item), 0, 0, 95, 0, 0);
  if ((item.Flags & ItemFlags::Equipment) == 0 || !EquipmentTable.Contains(ItemId)) return;
  DrawEquipmentBonuses(this, ItemId, 10, 120, 0, true);
  const CEquipmentData& row = EquipmentTable[ItemId];
  for (int32_t i = 0; i < row.GrantedCount && i < CEquipmentData::kMaxGrantedSkills; ++i) {
    const int32_t skill = row.GrantedSkills[i];
    // The position follows i, so a skill missing from the table leaves its 15-pixel step blank.
    if (!SkillTable.Contains(skill)) continue;
    SkillTable[skill].DrawInList(this, 140, 90 + 15 * i, kSkillRowFlags, colour);
  }
}

int32_t BonusBarLength(int32_t value, double scale) {
  // Converting before taking the absolute value keeps INT32_MIN from overflowing. The power
  // flattens large values: 100 gives about 25.1, so 26 pixels at scale 1 and 4 at 0.15.
  const double magnitude = std::fabs(static_cast<double>(value));
  return static_cast<int32_t>(std::pow(magnitude, 0.7) * scale) + 1;
}

void DrawEquipmentBonuses(const CPlaneWindow* window, int32_t item, int32_t x, int32_t y,
                          int32_t line_limit, bool show_zero) {
  if (!EquipmentTable.Contains(item)) return;
  const CEquipmentData& row = EquipmentTable[item];
  struct Bonus {
    int32_t value;
    double scale;
    const char* label;
  } const bonuses[] = {
      {row.BonusLP, 0.15, "LP"},           {row.BonusAttack, 1, "攻撃力"},
      {row.BonusDefence, 1, "防御力"},     {row.BonusMagicAttack, 1, "魔法攻撃"},
      {row.BonusMagicDefence, 1, "魔法防御"}, {row.BonusSpeed, 2, "すばやさ"},
  };
  int32_t line = 0;
  for (const Bonus& bonus : bonuses) {
    // A skipped zero takes no line number, so the bonuses after it move up.
    if (bonus.value == 0 && !show_zero) continue;
    DrawBonusBar(window, x, y, line_limit, bonus.value, bonus.scale, bonus.label, line++);
  }
}

void DrawBonusBar(const CPlaneWindow* window, int32_t x, int32_t y, int32_t line_limit,
                  int32_t value, double scale, const char* label, int32_t line) {
  if (line_limit > 0 && line >= line_limit) {
    const int32_t last_y = y + kLineHeight * (line_limit - 1);
    FillWindowRect(window, x, last_y, 1000, 1000, 0xFFFFFFB0);
    DrawWindowText(window, "...etc", kBarSlot, x + 50, last_y, 0, 0);
    return;
  }
  const int32_t line_y = y + kLineHeight * line;
  uint32_t value_colour = 0xFFB0B0B0;
  const int32_t length = BonusBarLength(value, scale);
  // Bars grow from x + 60, right for a gain and left for a loss; label and number are drawn
  // afterwards so that they stay on top.
  if (value > 0) {
    FillWindowRect(window, x + 60, line_y + 8, length, 6, 0xFFFFB0B0);
    value_colour = 0xFFB00000;
  } else if (value < 0) {
    FillWindowRect(window, x + 60 - length, line_y + 8, length, 6, 0xFFB0B0FF);
    value_colour = 0xFF0000B0;
  }
  DrawWindowText(window, label, kBarSlot, x, line_y, 0, 0);
  char text[16];
  std::snprintf(text, sizeof text, "%+d", value);
  DrawWindowText(window, text, kBarSlot, x + 60, line_y, value_colour, 0);
}
