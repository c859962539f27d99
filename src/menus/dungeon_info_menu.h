#pragma once
// CDInfoMenu: what the party knows of one chapter (a DestinationTable row):
// its month and name, the treasure boxes found of all, the keys held against
// the locked boxes still closed, one row per lock kind, and the enemies that
// appear there, each of which opens its battle status page on decide.

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/combatant_kinds.h"
#include "ui/list_window.h"
#include "ui/menu_service.h"
#include "ui/plane_window.h"

class CDInfoMenu : public CMenuData {
 public:
  static constexpr int32_t kLockKinds = 8;
  static constexpr int32_t kFirstKeyItem = 313;

  explicit CDInfoMenu(int32_t chapter);

  bool Update() override;
  void Draw() override;
  void Close() override;

  CListWindow EnemyList;
  CPlaneWindow InfoWindow;
  int32_t Chapter = -1;
  int32_t BoxesFound = 0;
  int32_t LockedBoxesLeft[kLockKinds] = {};
  // One per enemy type of the chapter, in its list's order; the rows point here.
  std::vector<std::unique_ptr<CEnemyCharacter>> Enemies;
};
