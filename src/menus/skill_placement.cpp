/*
 * Learns a board skill in two steps. CLearnSkillMenu tries the placement on Preview, a copy of the
 * member, and if that succeeds opens CLearnSkillYesNo with slot, member and month packed into one
 * integer. The question then works on the real record in GameState, checking gem and board again
 * before it changes either. Both menus find the member by party slot through RecordInSlot, and
 * OnResume rereads the board and the gem counts that a confirmed skill has changed.
 */
#include "menus/skill_placement.h"

#include <cstdio>

#include "database/item_data.h"
#include "database/skill_data.h"
#include "game/game_state.h"
#include "game/inventory.h"
#include "game/party_members.h"
#include "game/sound_helpers.h"
#include "menus/help_texts.h"
#include "platform/input.h"

namespace {

constexpr int32_t kRows = 8;
constexpr int32_t kSpecialRow = 7;
constexpr uint32_t kMessageColour = 0xFFFF0000;
constexpr int32_t kGemWindowX[2] = {320, 380};
constexpr int32_t kFrontY = 110, kBackY = 120;

// The rows are static and named on the first call, so every menu shares them and MonthRow never
// points at something a menu has to free.
CBirthStone* LearnMonthRows() {
  static CBirthStone rows[kBoardMonthRows];
  static bool built = false;
  if (!built) {
    NameMonthRows(rows);
    built = true;
  }
  return rows;
}

bool Pressed(int key) { return GameSystem.VirtualKeyCounters[key] == 1; }

// Null for a slot out of range or one without a valid character, so callers must test the result.
CPlayerData* RecordInSlot(int32_t slot) {
  if (slot < 0 || slot >= GameStateRecord::kPartySlotCount) return nullptr;
  const int32_t character = GameState.PartySlots[slot];
  return IsCharacterId(character) ? &GameState.Characters[character] : nullptr;
}

// The gem a board slot costs: the month's gem, or its ★ gem for the special.
int32_t GemFor(int32_t month, int32_t slot) {
  // For month 2, slot 3 costs kFirstMonthGem + 2 and slot 7 costs kFirstStarGem + 2.
  return month + (slot < kSpecialRow ? kFirstMonthGem : kFirstStarGem);
}

// The skill of board slot 0-7 of the month; -1 outside the board.
int32_t BoardSkill(const CPlayerData* member, int32_t month, int32_t slot) {
  if (member == nullptr || !CharacterBaseTable.Contains(member->Value)) return -1;
  if (month < 0 || month >= kBoardMonthRows || slot < 0 || slot >= kRows) return -1;
  return BoardSkillTable[member->Value][month][slot];
}

}  // namespace

CLearnSkillMenu::CLearnSkillMenu(int32_t parameter) {
  // A parameter of 517 is 2 * 256 + 5: member slot 2, month 5.
  MemberIndex = parameter / 256;
  Month = parameter % 256;
  MessageFrames = 0;
  CPlayerData* member = Member();

  int32_t skills[kRows] = {};
  for (int32_t i = 0; i < kRows; ++i) skills[i] = BoardSkill(member, Month, i);
  SkillList.SetupFromArray(300, 120, 320, ElementArray(SkillTable), skills, kRows, kRows, nullptr,
                           true);
  SkillList.FinishOpening();
  SkillList.MoveTo(320, 155);

  CompareWindow.Open(0, 110, 320, 214);
  CompareWindow.Member = member;
  CompareWindow.Shown = &Preview;

  GemWindows[0].Open(kGemWindowX[0], kFrontY, 240, 45);
  GemWindows[1].Open(kGemWindowX[1], kBackY, 240, 45);
  HelpWindow.Open(0, 324, 320, 71);

  // A month outside the board falls back to row 0, so Draw can use MonthRow without a null test.
  MonthRow = &LearnMonthRows()[Month >= 0 && Month < kBoardMonthRows ? Month : 0];
  // The row starts at a height that depends on the month, 28 + 160 = 188 for month 5, and moves
  // from there to y 62.
  MonthRowWindow.Open(20, 28 + 32 * Month, 280, 48);
  MonthRowWindow.FinishOpening();
  MonthRowWindow.MoveTo(20, 62);

  // Has to follow the set-up of SkillList, whose row values OnResume writes. ShowSkill then fills
  // Preview, which CompareWindow already points to, before anything is drawn.
  OnResume();
  ShowSkill(0);
  if (MemberIndex >= 0 && MemberIndex < CCharaDataWindowMenu::kPanelCount) {
    MemberPanels[MemberIndex].MoveTo(300, 10);
  }
}

CPlayerData* CLearnSkillMenu::Member() const { return RecordInSlot(MemberIndex); }

void CLearnSkillMenu::OnResume() {
  const CPlayerData* member = Member();
  int32_t flags[kRows] = {};
  if (member != nullptr && Month >= 0 && Month < kBoardMonthRows) {
    for (int32_t cell = 0; cell <= CPlayerData::kSpecialCell; ++cell) {
      // A cell stores the board slot plus one: a 3 marks row 2 as learned, and values outside 1 to
      // 8 mark nothing.
      const int32_t v = member->BirthstoneBoard[Month][cell];
      if (v >= 1 && v <= kRows) flags[v - 1] = SkillRowFlags::Learned;
    }
  }
  flags[kSpecialRow] += SkillRowFlags::Special;
  for (int32_t i = 0; i < kRows && i < SkillList.Count; ++i) SkillList.RowValues[i] = flags[i];

  GemCount = CountPayableGems(kFirstMonthGem + Month);
  StarGemCount = CountPayableGems(kFirstStarGem + Month);

  int32_t values[13];
  ComputeMonthRowValues(member != nullptr ? member->Value : -1, values);
  MonthRowValue = Month >= 0 && Month < 13 ? values[Month] : 0;
}

void CLearnSkillMenu::ShowSkill(int32_t row) {
  // Starts again from the real record, so placements tried for earlier rows do not pile up in
  // Preview. The result of the trial is ignored here; only Confirm turns it into a refusal.
  if (const CPlayerData* member = Member()) Preview = *member;
  Preview.PlaceBoardSkill(Month, row);
  MessageFrames = 0;

  // Cleared before the early return, so a row without a skill does not keep the previous row's
  // text.
  HelpText.reset();
  const int32_t skill = BoardSkill(Member(), Month, row);
  if (!SkillTable.Contains(skill)) return;
  const CSkillData& record = SkillTable[skill];
  const bool command = record.Type == SkillType::Command;
  // Command skills are looked up by their Value, the others by their id. The files are split by 32
  // entries: skill id 70 is read from data\help\skill02, since 70 / 32 = 2.
  const int32_t entry = command ? record.Value : record.Id();
  char path[64];
  std::snprintf(path, sizeof path, command ? "data\\help\\comskill%02d" : "data\\help\\skill%02d",
                entry / 32);
  HelpText = ReadHelpTextLines(path, entry);
}

void CLearnSkillMenu::Refuse(const char* message) {
  MessageText = message;
  MessageFrames = kMessageFrames;
  PlaySE(4);
}

void CLearnSkillMenu::Confirm() {
  if ((ShowStar != 0 ? StarGemCount : GemCount) <= 0) {
    Refuse("誕生石が足りません！");
    return;
  }
  const CPlayerData* member = Member();
  if (member == nullptr) return;
  // ShowSkill has already placed this skill in Preview, so the trial needs a fresh copy; otherwise
  // it would run into that earlier placement.
  Preview = *member;
  const int32_t slot = SkillList.Cursor;
  const int32_t skill = BoardSkill(member, Month, slot);
  if (SkillTable.Contains(skill) && SkillTable[skill].Type == SkillType::Placeholder) {
    Refuse("このスキルは習得できません！");
    return;
  }
  const int32_t result = Preview.PlaceBoardSkill(Month, slot);
  if (result == -2) {
    Refuse("すでに習得しています！");
  } else if (result == -1) {
    Refuse("これ以上習得できません！");
  } else {
    // Slot 7, member 2 and month 5 make 458752 + 512 + 5 = 459269, which the question's
    // constructor splits again with shifts and masks.
    OpenMenu(MenuType::LearnSkillYesNo, this, slot * 65536 + MemberIndex * 256 + Month);
  }
}

bool CLearnSkillMenu::Update() {
  const bool top = CMenuData::Update();
  const int32_t moved = SkillList.UpdateCursor(top);
  CompareWindow.Update();
  GemWindows[0].Update();
  GemWindows[1].Update();
  HelpWindow.Update();
  MonthRowWindow.Update();
  // Counts on below zero; DrawGemWindow shows the message only while it is positive, and moving
  // the cursor ends it early through ShowSkill.
  --MessageFrames;
  if (!top) return false;

  if (moved >= 0) ShowSkill(moved);
  // Set before Decide is handled, because Confirm uses it to choose which gem count must be above
  // zero.
  ShowStar = SkillList.Cursor >= kSpecialRow ? 1 : 0;
  if (Pressed(KeyCancel)) {
    PlaySE(2);
    Close();
    return true;
  }
  if (Pressed(KeyDecide)) Confirm();
  GemWindows[ShowStar].MoveTo(kGemWindowX[ShowStar], kFrontY);
  GemWindows[1 - ShowStar].MoveTo(kGemWindowX[1 - ShowStar], kBackY);
  return true;
}

void CLearnSkillMenu::DrawGemWindow(int32_t k) {
  CPlaneWindow& window = GemWindows[k];
  window.Draw(0xFFFFFFFF);
  if (k == ShowStar && MessageFrames > 0) {
    DrawWindowText(&window, MessageText, 0, 0, 0, kMessageColour, 0);
    return;
  }
  // Window 1 shows the id 13 further on, the ★ gem of the same month, and must agree with what
  // GemFor charges.
  const int32_t gem = kFirstMonthGem + 13 * k + Month;
  if (ItemTable.Contains(gem)) ItemTable[gem]->DrawInList(&window, 0, -4, 0, 0xFFFFFFFF);
  char text[16];
  std::snprintf(text, sizeof text, "×%d", k == 0 ? GemCount : StarGemCount);
  DrawWindowText(&window, text, 0, 10, 0, 0, 2);
}

void CLearnSkillMenu::Draw() {
  if (MemberIndex >= 0 && MemberIndex < CCharaDataWindowMenu::kPanelCount) {
    MemberPanels[MemberIndex].DrawStatus(false);
  }
  // The two windows overlap, so the one behind is drawn first.
  DrawGemWindow(1 - ShowStar);
  DrawGemWindow(ShowStar);
  SkillList.Draw(0xFFFFFFFF);
  CompareWindow.Draw(0xFFFFFFFF);
  HelpWindow.Draw(0xFFFFFFFF);
  DrawWindowTextLines(&HelpWindow, HelpText.get(), 0, -20);
  MonthRowWindow.Draw(0xFFFFFFFF);
  MonthRow->DrawInList(&MonthRowWindow, 20, -8, MonthRowValue, 0xFFFFFFFF);
}

void CLearnSkillMenu::Close() {
  SkillList.Close();
  CompareWindow.Close();
  GemWindows[0].Close();
  GemWindows[1].Close();
  HelpWindow.Close();
  MonthRowWindow.Close();
  CMenuData::Close();
}

CLearnSkillYesNo::CLearnSkillYesNo(int32_t parameter) {
  Slot = (parameter >> 16) & 0xFF;
  MemberIndex = (parameter >> 8) & 0xFF;
  Month = parameter & 0xFF;
  ChoiceList.SetupYesNo(270, 250, 100);
  QuestionWindow.Open(170, 150, 300, 100);
}

bool CLearnSkillYesNo::Update() {
  const bool top = CMenuData::Update();
  ChoiceList.UpdateCursor(top);
  QuestionWindow.Update();
  if (!top) return false;
  if (Pressed(KeyCancel)) {
    PlaySE(2);
    Close();
  } else if (Pressed(KeyDecide)) {
    if (ChoiceList.Cursor > 0) {
      PlaySE(2);
      Close();
    } else {
      Learn();
    }
  }
  return true;
}

void CLearnSkillYesNo::Learn() {
  CPlayerData* member = RecordInSlot(MemberIndex);
  const int32_t gem = GemFor(Month, Slot);
  // The skill and its gem go together: nothing is placed that cannot be
  // paid, and no gem is taken for a placement the board refuses.
  if (member == nullptr || CountPayableGems(gem) <= 0 || member->PlaceBoardSkill(Month, Slot) < 0) {
    PlaySE(4);
    Close();
    return;
  }
  RemoveItem(GameState, gem, true);
  PlaySE(3);
  member->ArrangeItemList();
  Close();
}

void CLearnSkillYesNo::Draw() {
  QuestionWindow.Draw(0xFFFFFFFF);
  const int32_t skill = BoardSkill(RecordInSlot(MemberIndex), Month, Slot);
  if (SkillTable.Contains(skill)) {
    SkillTable[skill].DrawInList(&QuestionWindow, 0, 0, 0, 0xFFFFFFFF);
  }
  DrawWindowText(&QuestionWindow, "を習得しますか？", 0, 0, 40, 0, 2);
  ChoiceList.Draw(0xFFFFFFFF);
}

void CLearnSkillYesNo::Close() {
  ChoiceList.Close();
  QuestionWindow.Close();
  CMenuData::Close();
}
