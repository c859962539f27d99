#pragma once
// The item menus' help panel for one item, 320 x 245: its help text, its list
// row, its kind, and for equipment a bar chart of its six bonuses and the
// skills it grants. The bar chart is also drawn on its own by the equipment
// and shop menus (DrawEquipmentBonuses, DrawBonusBar).
//
// The menus may replace ItemId and HelpText directly; an ItemId outside the
// item table draws only the frame and the text.

#include <cstdint>
#include <memory>

#include "ui/plane_window.h"

class CItemHelpWindow : public CPlaneWindow {
 public:
  CItemHelpWindow() = default;
  ~CItemHelpWindow() override;

  void Draw(uint32_t colour) override;

  // Opens at (x, y) (target and home the same) with the item and its help
  // text, line breaks kept; the old text is let go.
  void Setup(int32_t item, int32_t x, int32_t y);
  // The destructor's body: lets go of the text.
  void Destroy();

  int32_t ItemId = 0;
  std::unique_ptr<char[]> HelpText;  // Shift-JIS; null when the item has none
};

// The bar length of a bonus: int(|v| ^ 0.7 x scale) + 1 pixels.
int32_t BonusBarLength(int32_t value, double scale);

// The six bonuses of an equipment row (item 0-255) as bars at client (x, y),
// one line of 16 pixels each: LP, 攻撃力, 防御力, 魔法攻撃, 魔法防御, すばやさ.
// Bonuses of 0 are left out unless show_zero; with a line limit above 0 the
// last allowed line reads "...etc" once a further bonus exists.
void DrawEquipmentBonuses(const CPlaneWindow* window, int32_t item, int32_t x, int32_t y,
                          int32_t line_limit, bool show_zero);
// One bonus line: the label, a red bar right of x + 60 for a gain or a blue
// one ending there for a loss, and the value as "%+d".
void DrawBonusBar(const CPlaneWindow* window, int32_t x, int32_t y, int32_t line_limit,
                  int32_t value, double scale, const char* label, int32_t line);
