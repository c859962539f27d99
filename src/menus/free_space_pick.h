#pragma once
// Choosing the skill of one free-space slot.
//   CFSBirthStoneMenu (MenuType 33, parameter slot x 256 + owner's party
//     slot): the birthstone board of an active member; decide on a month
//     opens its skills, the free-space row only buzzes.
//   CFSSelectSkillMenu (MenuType 34, parameter ((slot x 256 + owner) x 256
//     + board member) x 256 + month): the month's eight skills of the board
//     member, the owner's values beside a copy with the skill in the slot,
//     and the slot's present skill. Decide sets the slot, pays nothing and
//     closes the board and itself, back to the free-space list.

#include <cstdint>

#include "database/character_data.h"
#include "menus/birthstone_board.h"
#include "menus/skill_placement.h"
#include "ui/plane_window.h"

class CFSBirthStoneMenu : public CBirthStoneMenu {
 public:
  explicit CFSBirthStoneMenu(int32_t parameter);

  // A month opens its skills for the pick; the free-space row only buzzes.
  void Decide(int32_t row_id) override;

  int32_t OwnerIndex = 0;
  int32_t TargetSlot = 0;
};

class CFSSelectSkillMenu : public CLearnSkillMenu {
 public:
  explicit CFSSelectSkillMenu(int32_t parameter);

  bool Update() override;
  void Draw() override;
  void Close() override;
  // The preview is the owner with the row's skill in the slot, when it may go there.
  void ShowSkill(int32_t row) override;
  // Sets the slot or refuses; a slot set closes the picking board's chain.
  void Confirm() override;

  // The owner's record; null when its party slot holds nobody.
  CPlayerData* Owner() const;
  // CheckFreeSpaceChoice for the owner, the board member and the row.
  int32_t Check(int32_t row) const;

  int32_t OwnerIndex = 0;
  int32_t TargetSlot = 0;
  CPlaneWindow OwnerWindow;
};
