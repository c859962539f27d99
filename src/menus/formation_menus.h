#pragma once
// The party's two arrangement menus.
//   CFormationMenu     where each of the four active members stands when a
//                      battle begins: the party's side of the battle grid
//                      as 4 by 4 cells; pick a member, move it to a cell,
//                      swapping with a member already there.
//   CChangeMemberMenu  which characters fill the four active slots: pick a
//                      slot, then a character on a wheel of reserve panels.
//                      The chapter in progress fixes some slots and bars
//                      some characters.

#include <cstdint>

#include "battle/combatant_kinds.h"
#include "ui/chara_data_windows.h"
#include "ui/menu_service.h"
#include "ui/plane_window.h"

class CFormationMenu : public CMenuData {
 public:
  static constexpr uint32_t kGridLineColour = 0xFF808040;
  static constexpr uint32_t kArrowColour = 0x80FF4000;
  static constexpr uint32_t kChosenCellColour = 0x8080FFB0;
  static constexpr uint32_t kPickedColour = 0x80FFFFFF;
  static constexpr uint32_t kTargetGlowColour = 0xFF000080;

  explicit CFormationMenu(int32_t parameter);  // the parameter is not read
  ~CFormationMenu() override;

  bool Update() override;
  void Draw() override;
  void Close() override;

  int32_t Cursor = 0;
  bool Moving = false;
  int32_t TargetColumn = 0;
  int32_t TargetRow = 0;
  CPlayerCharacter Figures[4];
  CPlaneWindow GridWindow;

 private:
  void StepCursor(int32_t step);
  void UpdateChoosing();
  void UpdateMoving();
  void DrawFigures();
};

class CChangeMemberMenu : public CMenuData {
 public:
  // The empty entry at the head of the wheel and one per reserve slot.
  static constexpr int32_t kWheelEntries = 16;
  static constexpr uint32_t kBandColour = 0x80FF8080;
  static constexpr uint32_t kBandTextColour = 0xFFFF0000;
  // Bit 0 of the parameter: the opener has set up the four party panels.
  static constexpr int32_t kPanelsSetUp = 1;

  explicit CChangeMemberMenu(int32_t parameter);
  ~CChangeMemberMenu() override;

  bool Update() override;
  void Draw() override;
  void Close() override;

  // The wheel anew from the party: the empty entry, then every reserve
  // member in slot order.
  void BuildReserveWheel();
  // Sends the wheel's panels onto the circle, entry `selected` in front.
  void ArrangeReserveWheel(int32_t selected);
  // Moves the slot cursor that way (-1 or +1) to the next slot the chapter
  // leaves free.
  void SelectNextFreeSlot(int32_t step);

  CCharaDataWindowMenu ReservePanels[kWheelEntries];
  int32_t ReserveIds[kWheelEntries] = {};
  bool CanJoin[kWheelEntries] = {};
  int32_t EntryCount = 0;
  int32_t ChosenSlot = -1;
  int32_t WheelIndex = 0;
  int32_t Cursor = -1;
  bool OwnsPanels = true;

 private:
  // The party slot of each wheel entry (entry 0, the empty panel: -1).
  int32_t EntrySlots[kWheelEntries] = {};
  void UpdateSlotChoice();
  // False when the frame ends there.
  bool UpdateWheelChoice();
  void DrawBand(CCharaDataWindowMenu& panel, const char* text);
};
