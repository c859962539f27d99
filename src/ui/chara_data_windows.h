#pragma once
// The windows that show a character's numbers:
//   CCharaDataWindowMini     the status box that hangs beside a fighter on the
//                            battle screen, joined to it by a leader line;
//   CCharaDataWindowMenu     the 320 x 100 member panel of the menu screens
//                            (portrait, name, level, experience, LP and SP);
//                            MemberPanels are the 19 the menus share, one per
//                            party slot (0-3 active, 4-18 reserve);
//   CCharaDataWindowCompare  a member's values beside those of a changed copy
//                            while the player tries on equipment.
// Their texts follow the window text rule: invisible while opening, shown
// from the open state 12 to the first closing state 13, gone after.

#include <cstdint>

#include "database/character_data.h"
#include "platform/texture_cache.h"
#include "ui/panel_sources.h"
#include "ui/plane_window.h"

class CCharaDataWindowMini : public CPlaneWindow {
 public:
  static constexpr int32_t kWidth = 120, kHeight = 136;
  static constexpr int32_t kLowestY = 200;

  // Follows the fighter (never below y 200), then the window's own step.
  void Update() override;
  void Draw(uint32_t colour) override;

  // Opens beside the fighter: at (x - 100, y + 50), 120 x 136.
  void Attach(const PanelFighter* fighter);

  const PanelFighter* Character = nullptr;  // not owned
};

class CCharaDataWindowMenu : public CPlaneWindow {
 public:
  static constexpr int32_t kWidth = 320, kHeight = 100;
  static constexpr int32_t kPanelCount = 19;

  CCharaDataWindowMenu() = default;
  ~CCharaDataWindowMenu() override;

  // Opens at (x, y) for a character (-1: the empty slot) and starts loading
  // its portrait, "data\mapobject\mapobject%03d".
  void Setup(int32_t x, int32_t y, int32_t character, bool reserve);
  // The panel; a selected one has the highlight bar across its lower half.
  // A character without a member record shows its name and portrait only.
  void DrawStatus(bool selected);
  // The destructor's body: lets go of the portrait.
  void Destroy();

  int32_t CharacterId = -1;
  bool Reserve = false;
  TextureHandle Portrait;
};

// Never destroyed: their portraits must not outlive the texture cache at exit.
extern CCharaDataWindowMenu (&MemberPanels)[CCharaDataWindowMenu::kPanelCount];

class CCharaDataWindowCompare : public CPlaneWindow {
 public:
  CCharaDataWindowCompare() = default;

  // Nothing while either record is missing.
  void Draw(uint32_t colour) override;

  // One line of values at client y 22 line - 4: the label, before → after,
  // and the difference with an arrow (red up, blue down; none when equal).
  void DrawStatLine(int32_t line, const char* label, int32_t before, int32_t after);
  // The copy := the member wearing `item` in `row` (a negative row: a spare
  // row beyond the accessory slots); item 416 takes the row off instead.
  void PreviewEquip(int32_t row, int32_t item);
  // The copy := the member with `row` taken off, or put on when not worn.
  void PreviewUnequip(int32_t row);

  const CPlayerData* Member = nullptr;  // "before"; never changed here
  const CPlayerData* Shown = nullptr;   // "after"; normally &Copy
  CPlayerData Copy;
  int32_t Previewed = 0;  // the last previewed item or row
};

// The equipment menu's compare window, with a destructor of its own.
class CCharaDataWindowEquip : public CCharaDataWindowCompare {
 public:
  ~CCharaDataWindowEquip() override;
};
