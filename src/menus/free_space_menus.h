#pragma once
// The free-space skills: extra skill slots (one for each of the abilities
// 252, 273 and 401 a member holds) that take a copy of a skill an active
// member has placed on its own birthstone board. No gem is spent; the copy
// lasts while some active member keeps the skill on its board.
//
// CFreeSpaceMenu lists one member's slots, with the help of the skill under
// the cursor and the figures of the active members who have it placed;
// decide opens the picking board (CFSBirthStoneMenu) for the slot, whose
// skill choice sets it and closes the board and itself with
// CloseFSBirthStoneChain, giving the input back to this menu.

#include <cstdint>
#include <memory>

#include "platform/texture_cache.h"
#include "ui/list_window.h"
#include "ui/menu_service.h"

class CFreeSpaceMenu : public CMenuData {
 public:
  static constexpr int32_t kActiveSlots = 4;

  // The parameter is the member's index into GameState PartySlots (0-18).
  explicit CFreeSpaceMenu(int32_t member_index);
  ~CFreeSpaceMenu() override;

  bool Update() override;
  void Draw() override;
  // The slot count and rows anew (the picking board may have set a slot).
  void OnResume() override;
  void Close() override;

  // The help text and the learners of the skill in the row's slot; an empty
  // slot shows neither.
  virtual void ShowSlot(int32_t row);

  int32_t MemberIndex = 0;
  int32_t SlotCount = 0;
  std::unique_ptr<char[]> HelpText;
  CListWindow SlotList;
  TextureHandle MemberSprites[kActiveSlots];
  bool LearnerFlags[kActiveSlots] = {};

 private:
  void FillSlotRows(bool first);
};

// Closes the first picking board of the chain (a CFSBirthStoneMenu exactly)
// and every menu after it; nothing without one.
void CloseFSBirthStoneChain();

// Whether the skill in row 0-7 of a month of the board member's board may go
// into one of the owner's free-space slots.
enum FreeSpaceChoice : int32_t {
  kFreeSpaceChoiceAllowed = 0,
  kFreeSpaceChoiceNotPlaced = -1,  // the board member has not placed it
  kFreeSpaceChoiceNeverAllowed = -2,  // a special without ability 312, or a row bonus
};
int32_t CheckFreeSpaceChoice(int32_t owner_character, int32_t board_character, int32_t month,
                             int32_t row);

// The owner's free-space slot 0-3 gets the skill of the row when the check
// allows it, and the owner is recalculated; returns the check's answer.
int32_t SetFreeSpaceSkill(int32_t owner_character, int32_t target_slot, int32_t board_character,
                          int32_t month, int32_t row);

// The skill record a slot's row shows: the empty row for -1 and for any
// number outside the table.
CElement* FreeSpaceSlotRow(int32_t skill);

// The help of a skill: a command skill's action entry of "comskill%02d",
// any other skill's own entry of "skill%02d".
std::unique_ptr<char[]> ReadSkillHelpText(int32_t skill);
