/*
 * Shows one member's free-space slots and holds the rules for filling them. CFreeSpaceMenu lists
 * the slots and opens the picking board with slot and member packed into one number. The pick goes
 * through SetFreeSpaceSkill, which writes only what CheckFreeSpaceChoice allows.
 * CloseFSBirthStoneChain then closes the picking menus, and OnResume reads the slots again. The
 * rows point at records of the skill table, so they show the table's data and not copies.
 */
#include "menus/free_space_menus.h"

#include <cstdio>

#include "database/character_data.h"
#include "database/skill_data.h"
#include "game/game_state.h"
#include "game/party_helpers.h"
#include "game/party_members.h"
#include "game/sound_helpers.h"
#include "menus/help_texts.h"
#include "platform/input.h"
#include "ui/plane_window.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr int32_t kSpriteCell = 64;
constexpr int32_t kSpritePitch = 55;
constexpr int32_t kSkillMaster = 312;
// Row bonuses that change the item list's shape: never a free-space copy.
constexpr int32_t kRowBonusSkills[] = {45, 46, 47};

bool Pressed(int key) { return GameSystem.VirtualKeyCounters[key] == 1; }

// An index outside the party gives -1, so callers can treat it like a slot that holds nobody.
int32_t CharacterInSlot(int32_t slot) {
  if (slot < 0 || slot >= GameStateRecord::kPartySlotCount) return -1;
  return GameState.PartySlots[slot];
}

}  // namespace

CElement* FreeSpaceSlotRow(int32_t skill) {
  if (!SkillTable.Contains(skill)) return &EmptySkill();
  return &SkillTable[skill];
}

std::unique_ptr<char[]> ReadSkillHelpText(int32_t skill) {
  if (!SkillTable.Contains(skill)) return nullptr;
  const CSkillData& record = SkillTable[skill];
  char path[40];
  int32_t entry = skill;
  if (record.Type == SkillType::Command) {
    // A command skill is described by its action, whose number is in Value. With a Value of 70 the
    // file is comskill02, since 70 / 32 = 2, and the full 70 is passed on as the entry.
    entry = record.Value;
    std::snprintf(path, sizeof path, "data\\help\\comskill%02d", entry / 32);
  } else {
    std::snprintf(path, sizeof path, "data\\help\\skill%02d", entry / 32);
  }
  return ReadHelpTextLines(path, entry);
}

CFreeSpaceMenu::CFreeSpaceMenu(int32_t member_index) : MemberIndex(member_index) {
  FillSlotRows(true);
  SlotList.FinishOpening();
  SlotList.MoveTo(160, 120);
  for (int32_t k = 0; k < kActiveSlots; ++k) {
    // An empty active slot has no figure to show: nothing is loaded for it.
    const int32_t character = GameState.PartySlots[k];
    if (!IsCharacterId(character)) continue;
    char path[40];
    std::snprintf(path, sizeof path, "data\\mapobject\\mapobject%03d", character);
    LoadTextureAsync(MemberSprites[k], path, 0xFF008080);
  }
  // Update calls ShowSlot only when the list reports a row, so the first row's details are filled
  // in here.
  ShowSlot(0);
}

CFreeSpaceMenu::~CFreeSpaceMenu() {
  for (TextureHandle& sprite : MemberSprites) sprite.Release();
  SlotList.Destroy();
}

void CFreeSpaceMenu::FillSlotRows(bool first) {
  const int32_t character = CharacterInSlot(MemberIndex);
  SlotCount = MemberFreeSpaceSlotCount(GameState, character);
  // The array of row pointers below has room for exactly this many.
  if (SlotCount > CPlayerData::kFreeSpaceSlots) SlotCount = CPlayerData::kFreeSpaceSlots;
  CElement* rows[CPlayerData::kFreeSpaceSlots];
  const int32_t* skills = MemberFreeSpaceSkills(GameState, character);
  for (int32_t i = 0; i < SlotCount; ++i) rows[i] = FreeSpaceSlotRow(skills[i]);
  // The window is set up once; later calls replace its rows and leave the open window standing.
  if (first) {
    SlotList.SetupFromPointers(300, 120, 320, rows, nullptr, SlotCount, 8, nullptr, true);
  } else {
    SlotList.SetElementsFromPointers(rows, nullptr, SlotCount, nullptr);
  }
}

// The old help and flags are cleared before anything else, so an empty slot or a row out of range
// leaves nothing of the previous skill on screen.
void CFreeSpaceMenu::ShowSlot(int32_t row) {
  HelpText.reset();
  for (bool& flag : LearnerFlags) flag = false;
  const int32_t character = CharacterInSlot(MemberIndex);
  const int32_t* skills = MemberFreeSpaceSkills(GameState, character);
  const int32_t skill = skills != nullptr && row >= 0 && row < SlotCount ? skills[row] : -1;
  if (skill < 0) return;
  HelpText = ReadSkillHelpText(skill);
  const int32_t mask = GetPartyMemberMask(GameState, skill);
  // Bit k of the mask stands for active slot k: a mask of 5, binary 101, flags slots 0 and 2.
  for (int32_t k = 0; k < kActiveSlots; ++k) LearnerFlags[k] = (mask >> k & 1) != 0;
}

bool CFreeSpaceMenu::Update() {
  const bool top = CMenuData::Update();
  // The list is updated before the early return and is told whether it may take input, so it is
  // not left standing still under another menu.
  const int32_t moved = SlotList.UpdateCursor(top);
  if (!top) return false;
  if (moved >= 0) ShowSlot(moved);
  if (Pressed(KeyCancel)) {
    PlaySE(2);
    Close();
  } else if (Pressed(KeyDecide)) {
    // An empty slot is set the same way as a full one.
    OpenMenu(MenuType::FSBirthStoneMenu, this, SlotList.Cursor * 256 + MemberIndex);
  }
  return true;
}

void CFreeSpaceMenu::OnResume() {
  FillSlotRows(false);
  ShowSlot(SlotList.Cursor);
}

void CFreeSpaceMenu::Draw() {
  SlotList.Draw(kWhite);
  DrawWindowText(&SlotList, "習得している人", 0, 0, 90, 0, 0);
  for (int32_t k = 0; k < kActiveSlots; ++k) {
    if (!LearnerFlags[k]) continue;
    // A figure's place depends on its party slot, so members without the skill leave gaps. Cells
    // 64 wide stand 55 apart, so neighbouring cells overlap by 9.
    DrawWindowSpriteClipped(&SlotList, MemberSprites[k], 0, 0, 0, kSpriteCell, kSpriteCell,
                            20 + kSpritePitch * k, 100, kWhite);
  }
  DrawWindowTextLines(&SlotList, HelpText.get(), 0, 150);
}

void CFreeSpaceMenu::Close() {
  SlotList.Close();
  CMenuData::Close();
}

void CloseFSBirthStoneChain() {
  CMenuData* board = FindOpenMenu(MenuType::FSBirthStoneMenu);
  if (board == nullptr) return;
  board->Close();
  CMenuData::CloseChildren(board);
}

// The refusals that placing the skill could not lift are tested first, so an unplaced row bonus is
// answered as never allowed and not as not placed.
int32_t CheckFreeSpaceChoice(int32_t owner_character, int32_t board_character, int32_t month,
                             int32_t row) {
  if (!IsCharacterId(owner_character) || !IsCharacterId(board_character) || month < 0 ||
      month >= 12 || row < 0 || row > 7) {
    return kFreeSpaceChoiceNeverAllowed;
  }
  int32_t limit = 7;
  // Rows 0 to 6 need no ability. Only an owner with ability kSkillMaster raises the limit to 8,
  // which opens row 7.
  const int32_t master = MemberAbilityIndex(GameState, owner_character, kSkillMaster);
  if (master >= 0) {
    MarkAbilityUsed(GameState, owner_character, master);
    limit = 8;
  }
  if (row >= limit) return kFreeSpaceChoiceNeverAllowed;
  const int32_t skill = BoardSkillTable[board_character][month][row];
  for (int32_t bonus : kRowBonusSkills) {
    if (skill == bonus) return kFreeSpaceChoiceNeverAllowed;
  }
  const CPlayerData copy = GameState.Characters[board_character];
  if (!copy.IsBoardSlotPlaced(row, month)) return kFreeSpaceChoiceNotPlaced;
  return kFreeSpaceChoiceAllowed;
}

int32_t SetFreeSpaceSkill(int32_t owner_character, int32_t target_slot, int32_t board_character,
                          int32_t month, int32_t row) {
  // The slot is tested here because CheckFreeSpaceChoice is not told of it. That check covers the
  // two characters, the month and the row, so the indexing below must stay after it.
  if (target_slot < 0 || target_slot >= CPlayerData::kFreeSpaceSlots) {
    return kFreeSpaceChoiceNeverAllowed;
  }
  const int32_t answer = CheckFreeSpaceChoice(owner_character, board_character, month, row);
  if (answer != kFreeSpaceChoiceAllowed) return answer;
  CPlayerData& owner = GameState.Characters[owner_character];
  owner.FreeSpaceSkills[target_slot] = BoardSkillTable[board_character][month][row];
  // The owner's values depend on its skills, so they are worked out again as soon as the slot
  // changes.
  owner.Recalc();
  return answer;
}
