/*
 * Carries a free-space pick from a board month to a skill written into the owner's slot. Both
 * menus extend the ordinary board and placement menus, which keep handling the lists and the help.
 * The first packs the slot, owner, board member and month into one number, and the second unpacks
 * it. Moving over the skills alters only the Preview copy; GameState changes in Confirm, which
 * then closes both menus.
 */
#include "menus/free_space_pick.h"

#include "game/game_state.h"
#include "game/party_members.h"
#include "game/sound_helpers.h"
#include "menus/free_space_menus.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kMessageColour = 0xFFFF0000;

int32_t CharacterInSlot(int32_t slot) {
  if (slot < 0 || slot >= GameStateRecord::kPartySlotCount) return -1;
  return GameState.PartySlots[slot];
}

}  // namespace

// A parameter of 517 means slot 2 and owner 5, since 517 = 2 x 256 + 5.
CFSBirthStoneMenu::CFSBirthStoneMenu(int32_t parameter)
    : CBirthStoneMenu(parameter / 256, parameter % 256),
      OwnerIndex(parameter % 256),
      TargetSlot(parameter / 256) {}

void CFSBirthStoneMenu::Decide(int32_t row_id) {
  if (row_id < kBoardMonthRows) {
    // Each value takes one step of 256: slot 1, owner 2, board member 3 and month 4 give 16909060.
    // The order must match the constructor of CFSSelectSkillMenu.
    const int32_t parameter =
        ((TargetSlot * 256 + OwnerIndex) * 256 + Board.MemberIndex) * 256 + row_id;
    OpenMenu(MenuType::FSSelectSkillMenu, this, parameter);
  } else {
    // The free-space row has no skill of its own to copy.
    PlaySE(4);
  }
}

// The base class gets the low part, board member and month: 16909060 % 65536 = 772 = 3 x 256 + 4.
// The divisions then give back owner 2 and slot 1.
CFSSelectSkillMenu::CFSSelectSkillMenu(int32_t parameter)
    : CLearnSkillMenu(parameter % 65536),
      OwnerIndex(parameter / 65536 % 256),
      TargetSlot(parameter / 16777216) {
  CompareWindow.Open(0, 110, 320, 214);
  CompareWindow.Member = Owner();
  // The window holds a pointer to Preview, so later changes to the preview show without setting it
  // again.
  CompareWindow.Shown = &Preview;
  // No gem is paid: the stock stays out of sight.
  for (CPlaneWindow& window : GemWindows) {
    window.Visible = false;
    window.OpenState = 0;
  }
  OwnerWindow.Open(320, 110, 320, 45);
  // While the base constructor runs, virtual calls do not reach this class and the owner and slot
  // are not yet set, so the first preview has to be made here.
  ShowSkill(0);
}

CPlayerData* CFSSelectSkillMenu::Owner() const {
  const int32_t character = CharacterInSlot(OwnerIndex);
  return IsCharacterId(character) ? &GameState.Characters[character] : nullptr;
}

int32_t CFSSelectSkillMenu::Check(int32_t row) const {
  return CheckFreeSpaceChoice(CharacterInSlot(OwnerIndex), CharacterInSlot(MemberIndex), Month,
                              row);
}

void CFSSelectSkillMenu::ShowSkill(int32_t row) {
  // The placement's own step clears the message and reads the help; the
  // preview is then the owner's instead.
  CLearnSkillMenu::ShowSkill(row);
  const CPlayerData* owner = Owner();
  const CPlayerData* member = Member();
  if (owner == nullptr) return;
  // Starting from a full copy makes a refused row show the owner unchanged, and drops the skill
  // tried for the row before.
  Preview = *owner;
  if (member != nullptr && TargetSlot >= 0 && TargetSlot < CPlayerData::kFreeSpaceSlots &&
      Check(row) == kFreeSpaceChoiceAllowed) {
    Preview.FreeSpaceSkills[TargetSlot] = BoardSkillTable[member->Value][Month][row];
    Preview.Recalc();
  }
}

void CFSSelectSkillMenu::Confirm() {
  // The rules are checked again inside this call, so the result does not depend on what the
  // preview showed.
  const int32_t answer = SetFreeSpaceSkill(CharacterInSlot(OwnerIndex), TargetSlot,
                                           CharacterInSlot(MemberIndex), Month, SkillList.Cursor);
  if (answer == kFreeSpaceChoiceNeverAllowed) {
    Refuse("このスキルは設定できません！");
  } else if (answer == kFreeSpaceChoiceNotPlaced) {
    Refuse("このスキルは未修得です！");
  } else {
    PlaySE(3);
    CloseFSBirthStoneChain();
  }
}

bool CFSSelectSkillMenu::Update() {
  const bool top = CLearnSkillMenu::Update();
  // The base class does not know this window, so it is updated here even when another menu has the
  // input.
  OwnerWindow.Update();
  return top;
}

void CFSSelectSkillMenu::Draw() {
  CLearnSkillMenu::Draw();
  OwnerWindow.Draw(kWhite);
  // A refusal message takes the place of the slot's present skill until its frames run out.
  if (MessageFrames > 0) {
    DrawWindowText(&OwnerWindow, MessageText, 0, 0, 0, kMessageColour, 0);
    return;
  }
  DrawWindowText(&OwnerWindow, "変更前:", 0, 0, 0, 0, 0);
  const CPlayerData* owner = Owner();
  const int32_t skill = owner != nullptr && TargetSlot >= 0 &&
                                TargetSlot < CPlayerData::kFreeSpaceSlots
                            ? owner->FreeSpaceSkills[TargetSlot]
                            : -1;
  FreeSpaceSlotRow(skill)->DrawInList(&OwnerWindow, 60, -6, 0, kWhite);
}

void CFSSelectSkillMenu::Close() {
  CLearnSkillMenu::Close();
  OwnerWindow.Close();
}
