/*
 * Shows one character at a time in a left window beside a list that changes by page. The
 * constructor and the left and right keys go through ChangeMember, which picks the character and
 * calls ShowCharacter; that reopens the left window and has SwitchPage refill the list. Draw
 * paints the frame common to both menus and leaves the left window's contents to the virtual
 * DrawPage. Character is what gets drawn, while PlayerCharacter is set only for a character the
 * menu built itself. A ChangeMember result of 0 means the menu has closed, and callers must stop
 * there.
 */
#include "menus/status_menus.h"

#include <cstdio>

#include "battle/battle_scene.h"
#include "battle/combatant_kinds.h"
#include "database/action_data.h"
#include "database/character_data.h"
#include "database/item_data.h"
#include "database/skill_data.h"
#include "database/status_data.h"
#include "game/game_state.h"
#include "game/sound_helpers.h"
#include "menus/menu_helpers.h"
#include "platform/font.h"
#include "platform/input.h"

namespace {

constexpr uint32_t kWindowColour = 0xFFFFFFFF;
constexpr uint32_t kBarColour = 0xB0FFFFB0;
// Stored in RowValues beside the ids, so a hidden skill keeps its place in the list.
constexpr int32_t kHiddenRow = 4;  // a row value the skill rows show as "？？？"
constexpr int32_t kSkillUnknown = 305;
constexpr int32_t kSkillLonelyDream = 403;
constexpr int32_t kChapterOfTitles = 17;
// Bestiary information: the HP block, the SP block, then the five stats.
constexpr int32_t kInfoHP = 0, kInfoSP = 1, kInfoFirstStat = 2;
// The five stats take 2 to 6, so command row 3 is index 10 and ability row 3 is index 74. Rows are
// counted by position in the list, not by skill id, and 64 command rows fit before the abilities
// begin.
constexpr int32_t kInfoFirstCommand = 7, kInfoFirstAbility = 71;

const char* const kPageNames[4] = {"アイテム", "技・魔法・特殊", "オート・フィールドスキル",
                                   "ステータス異常"};

bool Pressed(int key) { return GameSystem.VirtualKeyCounters[key] == 1; }

int32_t Trunc(double value) { return static_cast<int32_t>(value); }

// LP as the screens show it: 1 once the damage reaches the maximum.
int32_t ShownLP(const CCharacterData& record) {
  // Damage beyond the maximum is covered too: 120 damage on 100 LP shows 1, not -20.
  return record.Damage >= record.MaxLP ? 1 : record.MaxLP - record.Damage;
}

// One step over a list of n entries; an index at or past the end (or below
// 0) wraps, so that an index from the parameter outside the list never
// reads past it.
int32_t StepIndex(int32_t index, int32_t step, int32_t n) {
  index += step;
  // From the last of 15 entries, 14, a step forward gives 0. An outside index such as 20 also
  // lands on 0, even when stepping back, since 19 is still past the end.
  if (index >= n) return 0;
  if (index < 0) return n - 1;
  return index;
}

}  // namespace

CStatusMenu::CStatusMenu(int32_t parameter) {
  // A parameter of 37 is 32 + 5: index 5 counted in the reserve, which EntryAt turns into party
  // slot 9. The mode flags must be set before ChangeMember, which reads them.
  MemberIndex = parameter & kIndexBits;
  ReserveMode = (parameter & kReserveBit) != 0;
  WholeListMode = (parameter & kWholeListBit) != 0;
  CanChangeMember = true;
  // A virtual call inside a constructor reaches this class's own version, so the battle menu uses
  // the protected default constructor and calls its ChangeMember itself.
  OpenSideWindows(ChangeMember(MemberIndex));
}

CStatusMenu::~CStatusMenu() {
  // In battle the characters belong to others and OwnsCharacter is false, so nothing is deleted.
  if (OwnsCharacter) delete Character;
}

void CStatusMenu::OpenSideWindows(int32_t bottom) {
  if (bottom <= 0) return;  // closed already: these two stay hidden
  PageTitleWindow.Open(300, 30, 320, 40);
  // The height is chosen so that the lower edge falls at 420, level with the left window: a list
  // ending at 300 leaves 120 pixels.
  HintWindow.Open(300, bottom, 320, 420 - bottom);
}

int32_t CStatusMenu::EntryAt(int32_t index) const {
  // In the reserve, index 0 is party slot 4; in the other modes the index is the slot itself. An
  // id missing from CharacterBaseTable counts as empty, just like a slot out of range.
  const int32_t slot = ReserveMode ? GameStateRecord::kActiveSlotCount + index : index;
  if (slot < 0 || slot >= GameStateRecord::kPartySlotCount) return -1;
  const int32_t character = GameState.PartySlots[slot];
  return CharacterBaseTable.Contains(character) ? character : -1;
}

int32_t CStatusMenu::ChangeMember(int32_t code) {
  // Only the step is taken from the code; the position comes from MemberIndex. Index 5 gives 261 /
  // 255 = 1 for next, 517 / 255 = 2 for previous and 0 without a step.
  const int32_t direction = code / 255;
  const int32_t step = direction == 1 ? 1 : direction == 2 ? -1 : 0;
  if (step != 0) {
    const int32_t n = ReserveMode || WholeListMode ? 15 : GameStateRecord::kActiveSlotCount;
    // At most n steps, enough to go round once, so a lone member is found again and an empty list
    // ends the loop.
    for (int32_t tries = 0; tries < n; ++tries) {
      MemberIndex = StepIndex(MemberIndex, step, n);
      if (EntryAt(MemberIndex) >= 0) break;
    }
  }
  // Looked at before any character is built: an empty entry has no record
  // to bind one to.
  const int32_t character = EntryAt(MemberIndex);
  if (character < 0) {
    Close();
    return 0;
  }
  // The old character goes only after the new entry is known to be filled, so a menu closing on an
  // empty entry keeps the one it had. Character and PlayerCharacter point to the same object,
  // which is why one delete is enough.
  if (OwnsCharacter) delete Character;
  PlayerCharacter = new CPlayerCharacter();
  Character = PlayerCharacter;
  PlayerCharacter->Setup(character, 0, 0, 0);
  OwnsCharacter = true;
  return ShowCharacter();
}

int32_t CStatusMenu::ShowCharacter() {
  StatusWindow.Open(20, 30, 280, 390);
  // SwitchPage advances by one, so stepping back first rebuilds the current page for the new
  // character.
  Page -= 1;
  SwitchPage();
  return static_cast<int32_t>(PageList.Y) + PageList.Height;
}

void CStatusMenu::SwitchPage() {
  // Adding 4 before the second remainder keeps the result within 0 to 3 even for a negative Page,
  // as C++ remainders take the sign of the left operand.
  Page = ((Page + 1) % 4 + 4) % 4;
  // Leaves out the page each screen lacks. Outside battle the order is items, command skills,
  // abilities and items again; in battle it runs from statuses to command skills, because the item
  // page would dereference a null PlayerCharacter.
  if (OwnsCharacter && Page == kStatuses) Page = kItems;
  if (PlayerCharacter == nullptr && Page == kItems) Page = kCommandSkills;

  RowPointers.clear();
  RowValues.clear();
  CCharacterData* record = Character != nullptr ? Character->Data : nullptr;
  int32_t ids[CCharacterData::kListCapacity];
  switch (Page) {
    case kItems: {
      int32_t items[kMemberItemRows];
      int32_t flags[kMemberItemRows];
      const int32_t size = PlayerCharacter->Member != nullptr
                               ? GetCharacterItems(*PlayerCharacter->Member, items, flags)
                               : 0;
      for (int32_t row = 0; row < size && row < kMemberItemRows; ++row) {
        // An id outside the table becomes ItemId::None, so the row stays and ItemTable is not read
        // out of bounds.
        const int32_t item = items[row] >= 0 && items[row] < ItemId::Count ? items[row] : ItemId::None;
        RowPointers.push_back(ItemTable[item]);
        RowValues.push_back(flags[row]);
      }
      PageList.SetupFromPointers(300, 70, 320, RowPointers.data(), nullptr,
                                 static_cast<int32_t>(RowPointers.size()), 11, RowValues.data(),
                                 false);
      return;
    }
    case kCommandSkills: {
      const int32_t count = record != nullptr ? record->GetCommandSkills(-1, ids, nullptr, nullptr) : 0;
      for (int32_t row = 0; row < count; ++row) {
        RowValues.push_back(Character->IsInfoRevealed(kInfoFirstCommand + row) ? 0 : kHiddenRow);
      }
      PageList.SetupFromArray(300, 70, 320, ElementArray(ActionTable), ids, count, 13,
                              RowValues.data(), false);
      return;
    }
    case kAbilities: {
      const int32_t count = record != nullptr ? record->CollectAbilities(ids) : 0;
      for (int32_t row = 0; row < count; ++row) {
        RowValues.push_back(Character->IsInfoRevealed(kInfoFirstAbility + row) ? 0 : kHiddenRow);
      }
      PageList.SetupFromArray(300, 70, 320, ElementArray(SkillTable), ids, count, 11,
                              RowValues.data(), false);
      return;
    }
    default: {
      int32_t turns[CBattleCharacter::kStatusSlots];
      // A character with skill 305 gets an empty status list, whatever statuses it carries.
      // Otherwise the turns serve as the row values.
      const int32_t count =
          HasPassiveSkill(Character, kSkillUnknown) ? 0 : ListStatuses(Character, ids, turns);
      PageList.SetupFromArray(300, 70, 320, ElementArray(StatusTable), ids, count, 11, turns,
                              false);
      return;
    }
  }
}

bool CStatusMenu::Update() {
  const bool top = CMenuData::Update();
  // The windows advance before the check for the top menu, so they keep moving beneath another
  // menu.
  StatusWindow.Update();
  PageList.UpdateCursor(top);
  PageTitleWindow.Update();
  HintWindow.Update();
  if (!top) return false;
  if (Pressed(KeyCancel)) {
    PlaySE(2);
    Close();
    return true;
  }
  if (CanChangeMember) {
    if (Pressed(KeyLeft)) {
      PlaySE(1);
      // A result of 0 means the menu closed itself, so the remaining keys of this frame must not
      // act on it.
      if (ChangeMember(MemberIndex + kStepPrevious) == 0) return true;
    }
    if (Pressed(KeyRight)) {
      PlaySE(1);
      if (ChangeMember(MemberIndex + kStepNext) == 0) return true;
    }
  }
  if (Pressed(KeyDecide)) {
    PlaySE(1);
    SwitchPage();
  }
  return true;
}

void CStatusMenu::Close() {
  StatusWindow.Close();
  PageList.Close();
  PageTitleWindow.Close();
  HintWindow.Close();
  CMenuData::Close();
}

void CStatusMenu::Draw() {
  PageList.Draw(kWindowColour);
  PageTitleWindow.Draw(kWindowColour);
  DrawWindowText(&PageTitleWindow, kPageNames[Page & 3], 0, 0, -4, 0, TextLeft);
  HintWindow.Draw(kWindowColour);
  // Makes the hint blink: it shows for 40 of every 60 counts of PlayTime and stands still if that
  // counter does.
  if (GameState.PlayTime % 60 < 40) {
    const char* hint = CanChangeMember ? "左右でキャラクター、決定キーでリスト切り替え"
                                       : "決定キーでリスト切り替え";
    DrawWindowText(&HintWindow, hint, 2, 0, -8, 0, TextRight);
  }
  StatusWindow.Draw(kWindowColour);
  DrawPage();
}

void CStatusMenu::DrawLeft(const char* text, int32_t x, int32_t y) {
  DrawWindowText(&StatusWindow, text, 0, x, y, 0, TextLeft);
}

void CStatusMenu::DrawRight(const char* text, int32_t right, int32_t y) {
  DrawWindowText(&StatusWindow, text, 0, right, y, 0, TextRight);
}

// The format must hold exactly one conversion for an int. Longer results are cut to 31 bytes.
void CStatusMenu::DrawNumber(const char* format, int32_t value, int32_t right, int32_t y) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  DrawRight(text, right, y);
}

void CStatusMenu::DrawPools(const int32_t (&values)[4], int32_t y, bool slashes) {
  for (int32_t pool = 0; pool < CCharacterData::kPoolCount; ++pool) {
    // Right offsets of 50, 80, 110 and 140 put higher pools further left; the slashes at 72, 102
    // and 132 fall between them.
    DrawNumber("%d", values[pool], 50 + 30 * pool, y);
    if (slashes && pool < 3) DrawRight("/", 72 + 30 * pool, y);
  }
}

void CStatusMenu::DrawBar(int32_t x, int32_t y) {
  // The width of 1000 exceeds the 280-pixel window, so the strip reaches the right edge from any x
  // used here.
  FillWindowRect(&StatusWindow, x, y, 1000, 16, kBarColour);
}

void CStatusMenu::DrawStatLine(int32_t total, int32_t line, const char* label, int32_t base,
                               bool known) {
  const int32_t y = 180 + 25 * line;
  DrawLeft(label, 0, y);
  DrawRight("(", 100, y);
  DrawRight(")", 0, y);
  if (known) {
    DrawNumber("%d", base, 60, y);
    // The bonus is derived, not stored: a total of 52 on a base of 40 prints +12, and equal values
    // print +0.
    DrawNumber("%+d", total - base, 10, y);
    DrawNumber("%d", total, 130, y);
  } else {
    DrawRight("???", 60, y);
    DrawNumber("%+d", total - base, 10, y);
    DrawRight("???", 130, y);
  }
}

void CStatusMenu::DrawFigure() {
  // The figure waits for the window to be fully open, so it does not stand outside a frame that is
  // still growing.
  if (Character == nullptr || StatusWindow.OpenState != CPlaneWindow::kOpenedState) return;
  const int32_t s = Character->GetCellSize();
  // The offset follows the cell size: size 1 starts at -32 and size 2 at -96, so larger figures
  // begin further up and left.
  Character->DrawAt(Trunc(StatusWindow.X) + 32 - 64 * s, Trunc(StatusWindow.Y) + 32 - 64 * s,
                    0xFFFFFFFF, 1);
}

void CStatusMenu::DrawPage() {
  DrawFigure();
  const CPlayerData* member = PlayerCharacter != nullptr ? PlayerCharacter->Member : nullptr;
  if (member == nullptr) return;

  const int32_t id = PlayerCharacter->GetId();
  const CCharacterBaseData* base = CharacterBaseTable.Contains(id) ? &CharacterBaseTable[id] : nullptr;
  const char* name = base != nullptr ? base->Name : "";
  const char* surname = base != nullptr ? base->Surname : "";
  // In this chapter a title that is not empty takes the place of both names; characters without
  // one keep theirs.
  if (base != nullptr && GameState.CurrentMonth == kChapterOfTitles && base->Title != nullptr &&
      base->Title[0] != '\0') {
    name = base->Title;
    surname = "";
  }
  char text[128];
  std::snprintf(text, sizeof text, "%s\n   %s", name, surname);
  DrawLeft(text, 64, 0);
  std::snprintf(text, sizeof text, "Lv.%d", member->Level);
  DrawLeft(text, 100, 40);
  std::snprintf(text, sizeof text, "Exp.%d", Trunc(member->Exp));
  DrawLeft(text, 180, 40);

  DrawLeft("LP", 0, 80);
  DrawNumber("%d", ShownLP(*member), 100, 80);
  DrawRight("/", 90, 80);
  DrawNumber("%d", member->MaxLP, 50, 80);

  int32_t left[4], maxima[4];
  for (int32_t pool = 0; pool < 4; ++pool) {
    left[pool] = member->SPLeft(pool);
    maxima[pool] = Trunc(member->SPMax[pool]);
  }
  DrawLeft("SP", 0, 110);
  DrawPools(left, 110, true);
  DrawLeft("最大SP", 0, 135);
  DrawPools(maxima, 135, false);

  DrawStatLine(member->Attack, 0, "攻撃力", member->GrowthAttack, true);
  DrawStatLine(member->Defence, 1, "防御力", member->GrowthDefence, true);
  DrawStatLine(member->MagicAttack, 2, "魔法攻撃", member->GrowthMagicAttack, true);
  DrawStatLine(member->MagicDefence, 3, "魔法防御", member->GrowthMagicDefence, true);
  DrawStatLine(member->Speed, 5, "すばやさ", member->GrowthSpeed, true);

  // Consumables begin after four rows plus the accessory slots. With 3 slots and a list of 15,
  // rows 7 to 14 are counted and the total reads 8.
  const int32_t first_use_row = 4 + member->AccessorySlots;
  int32_t filled = 0;
  for (int32_t row = first_use_row; row < member->ListSize; ++row) {
    if (member->GetItemEntry(row).Item != ItemId::None) ++filled;
  }
  DrawLeft("消耗品 -", 0, 342);
  std::snprintf(text, sizeof text, "%2d/%2d", filled, member->ListSize - first_use_row);
  DrawRight(text, 140, 342);
  // The count stops at the array's capacity even if AccessorySlots is larger; a row number of 0 or
  // more marks a slot in use.
  int32_t worn = 0;
  for (int32_t slot = 0; slot < member->AccessorySlots && slot < CPlayerData::kAccessorySlotCapacity;
       ++slot) {
    if (member->AccessoryRows[slot] >= 0) ++worn;
  }
  DrawLeft("装飾品 -", 150, 342);
  std::snprintf(text, sizeof text, "%d/%d", worn, member->AccessorySlots);
  DrawRight(text, 5, 342);
}

CBattleStatusMenu::CBattleStatusMenu(int32_t parameter) {
  // Set first, because ChangeMember uses it to choose between StatusMenuCharacter and the table. A
  // parameter of 256 selects the stored character, while 12 selects table entry 12.
  CanChangeMember = (parameter & kStoredCharacter) == 0;
  MemberIndex = CanChangeMember ? parameter & 255 : 0;
  // Must come before ChangeMember, since ShowCharacter rebuilds whatever page is set.
  Page = kStatuses;
  OpenSideWindows(ChangeMember(MemberIndex));
}

int32_t CBattleStatusMenu::ChangeMember(int32_t code) {
  const int32_t direction = code / 256;
  const int32_t step = direction == 1 ? 1 : direction == 2 ? -1 : 0;
  auto at = [](int32_t index) -> CBattleCharacter* {
    return index >= 0 && index < kCombatants ? BattleScene.CharacterTable[index] : nullptr;
  };
  if (!CanChangeMember) {
    Character = StatusMenuCharacter;
  } else {
    if (step != 0) {
      for (int32_t tries = 0; tries < kCombatants; ++tries) {
        MemberIndex = StepIndex(MemberIndex, step, kCombatants);
        const CBattleCharacter* c = at(MemberIndex);
        // These conditions apply to stepping alone; the entry the menu opens on needs only a
        // record. If nobody qualifies, 27 steps lead back to the starting index and the same
        // character is shown again.
        if (c != nullptr && c->Present && c->Data != nullptr && c->HP > 0) break;
      }
    }
    Character = at(MemberIndex);
  }
  // Cleared before ShowCharacter, because SwitchPage takes a null PlayerCharacter as the sign to
  // leave out the item page.
  PlayerCharacter = nullptr;
  OwnsCharacter = false;
  // Every value on the screen comes from the record: nothing to show without one.
  if (Character == nullptr || Character->Data == nullptr) {
    // Drops a character without a record, so the drawing code finds null during the closing
    // frames.
    Character = nullptr;
    Close();
    return 0;
  }
  return ShowCharacter();
}

void CBattleStatusMenu::DrawPage() {
  DrawFigure();
  if (Character == nullptr || Character->Data == nullptr) return;
  CBattleCharacter* c = Character;
  const CCharacterData& record = *c->Data;

  DrawBar(120, 0);
  DrawLeft(c->GetName(), 120, 0);
  DrawNumber("Lv.%d", record.Level, 20, 20);
  if (c->GetDefeatCount() >= 0) DrawNumber("撃破数 - %d", c->GetDefeatCount(), 20, 40);

  if (c->IsInfoRevealed(kInfoHP)) {
    int32_t hp = c->HP, lp = ShownLP(record), max_lp = record.MaxLP;
    if (HasPassiveSkill(c, kSkillLonelyDream)) {
      // Skill 403 takes a quarter of the maximum off all three numbers: HP 250, LP 300 and a
      // maximum of 400 show as 150, 200 and 300. HP stops at 0.
      const int32_t quarter = record.MaxLP / 4;
      hp = hp - quarter < 0 ? 0 : hp - quarter;
      lp -= quarter;
      max_lp -= quarter;
    }
    DrawBar(0, 70);
    DrawBar(40, 90);
    DrawLeft("HP / LP / MLP", 0, 70);
    DrawNumber("%d", hp, 160, 90);
    DrawRight("/", 150, 90);
    DrawNumber("%d", lp, 90, 90);
    DrawRight("/", 80, 90);
    DrawNumber("%d", max_lp, 20, 90);
  } else if (HasPassiveSkill(c, kSkillUnknown)) {
    DrawLeft("不明", 0, 90);
  } else {
    DrawBar(0, 90);
    DrawLeft("与えたダメージ", 0, 90);
    // With HP hidden, the loss is shown instead: 250 left of 400 reads 150.
    DrawNumber("%d", record.MaxLP - c->HP, 50, 90);
  }

  int32_t left[4], maxima[4], spent[4];
  for (int32_t pool = 0; pool < 4; ++pool) {
    left[pool] = record.SPLeft(pool);
    maxima[pool] = Trunc(record.SPMax[pool]);
    // Uses the truncated maximum, so the number agrees with the two shown once SP is revealed: 120
    // less 85 left gives 35.
    spent[pool] = maxima[pool] - left[pool];
  }
  if (c->IsInfoRevealed(kInfoSP)) {
    DrawBar(0, 120);
    DrawLeft("SP", 0, 120);
    DrawPools(left, 120, true);
    DrawLeft("最大SP", 0, 145);
    DrawPools(maxima, 145, false);
  } else if (HasPassiveSkill(c, kSkillUnknown)) {
    DrawLeft("不明", 0, 130);
  } else {
    DrawBar(0, 130);
    DrawLeft("消費SP", 0, 130);
    DrawPools(spent, 130, false);
  }

  // In battle the base is the record's stat and the total comes from the live getter, so the bonus
  // shows what battle adds or takes away. Each line has its own reveal index, from 2 for attack to
  // 6 for speed.
  DrawStatLine(GetAT(c), 1, "攻撃力", record.Attack, c->IsInfoRevealed(kInfoFirstStat));
  DrawStatLine(GetDF(c), 2, "防御力", record.Defence, c->IsInfoRevealed(kInfoFirstStat + 1));
  DrawStatLine(GetMA(c), 3, "魔法攻撃", record.MagicAttack, c->IsInfoRevealed(kInfoFirstStat + 2));
  DrawStatLine(GetMD(c), 4, "魔法防御", record.MagicDefence, c->IsInfoRevealed(kInfoFirstStat + 3));
  DrawStatLine(GetSPD(c), 6, "すばやさ", record.Speed, c->IsInfoRevealed(kInfoFirstStat + 4));
}
