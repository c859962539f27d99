#pragma once
// CStartMenu: the main menu of the field and the village. The command list
// on the left, the four active members' panels in the corners and a window
// with the place, the money and the play time. Items, birthstones and status
// first ask for a member on the panels (the reserve's panels slide in along
// the bottom); the other commands open their menu at once.

#include <cstdint>

#include "ui/list_window.h"
#include "ui/menu_service.h"
#include "ui/plane_window.h"

class CStartMenu : public CMenuData {
 public:
  // The command ids; the id, not the row, selects what a row does.
  enum Command : int32_t {
    kItems = 0,
    kStatus = 2,
    kConfig = 3,
    kBirthStones = 4,
    kFormation = 5,
    kDungeonInfo = 6,
    kPreciousItems = 7,
  };
  static constexpr int32_t kNoCommand = -1;
  // Bit 0 of the parameter: the month start menu opens it and keeps the panels.
  static constexpr int32_t kFromMonthStart = 1;

  explicit CStartMenu(int32_t parameter);

  bool Update() override;
  void Draw() override;
  void Close() override;

  // Waits for a member for the command and lays the panels out for the choice.
  void BeginMemberChoice(int32_t command);

  CListWindow CommandList;
  CPlaneWindow InfoWindow;
  int32_t PendingCommand = kNoCommand;
  int32_t MemberCursor = 0;
  int32_t RosterCount = 0;
  bool OwnsPanels = true;

 private:
  void UpdateCommandList();
  void UpdateMemberChoice();
  void DrawInfoText(const char* text, int32_t top, int32_t right, int32_t bottom);
};
