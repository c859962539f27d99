/*
 * Runs the two menus that come before a treasure box is opened. The first describes the box's
 * locks and, when an active member has the sensing ability, its trap; choosing to open passes the
 * box number and that trap flag, packed in one int, to the second. The second works out for each
 * active slot which locks need a key, lets the player pick a slot, spends the keys and passes box
 * and slot on in the same packed form. It moves the member panels without setting them up, so it
 * relies on the first menu having done so.
 */
#include "menus/box_menus.h"

#include <cstdio>

#include "database/character_data.h"
#include "database/item_data.h"
#include "database/treasure_box.h"
#include "game/game_state.h"
#include "game/inventory.h"
#include "game/party_members.h"
#include "game/sound_helpers.h"
#include "menus/menu_helpers.h"
#include "platform/font.h"
#include "platform/input.h"
#include "ui/chara_data_windows.h"
#include "ui/list_rows.h"
#include "ui/pointer_cursor.h"

namespace {

constexpr int32_t kTrapSense = 282;
constexpr int32_t kTrapDisarming = 283;
constexpr int32_t kClumsy = 360;
constexpr int32_t kActiveSlots = GameStateRecord::kActiveSlotCount;
// The last entry of kStatNames. TrapDisarmPower has no case for it, and the menus show no grade or
// power for such a trap.
constexpr int32_t kNoDisarmStat = 7;
constexpr uint32_t kRed = 0xFFFF0000;

// What one kind of lock looks like and which ability opens it without a key.
struct LockRow {
  uint32_t Colour;
  int32_t Ability;  // -1: only a key opens it
};
// Indexed by lock number: ability 278 opens locks 0 and 1, 279 opens 2 to 4, 280 opens 5 and 6,
// and lock 7 needs its key. The order must agree with the key items, which are numbered by the
// same index.
constexpr LockRow kLocks[kBoxLocks] = {
    {0xFF8000FF, 278}, {0xFF0000B0, 278}, {0xFF0080FF, 279}, {0xFF00B000, 279},
    {0xFFB0B000, 279}, {0xFFFF8000, 280}, {0xFFFF0000, 280}, {0xFF404040, -1},
};

constexpr const char* kStatNames[8] = {"最大LP",   "攻撃力",   "防御力", "魔法攻撃",
                                       "魔法防御", "すばやさ", "最大SP", "解除不能"};

const char* StatName(int32_t stat) { return stat >= 0 && stat < 8 ? kStatNames[stat] : ""; }

bool Pressed(int key) { return GameSystem.VirtualKeyCounters[key] == 1; }
bool Repeated(int key) { return KeyRepeat(key) == 1; }

// The character of an active slot, or none for an empty one.
CPlayerData* ActiveMember(int32_t slot) {
  if (slot < 0 || slot >= kActiveSlots) return nullptr;
  const int32_t character = GameState.PartySlots[slot];
  if (!IsCharacterId(character)) return nullptr;
  return &GameState.Characters[character];
}

// Bit j of the mask stands for lock j, so a mask of 0x81 means locks 0 and 7.
bool HasLock(const TreasureBoxData& box, int32_t lock) { return (box.LockMask >> lock & 1) != 0; }

int32_t LockCount(const TreasureBoxData& box) {
  int32_t n = 0;
  for (int32_t j = 0; j < kBoxLocks; ++j) n += HasLock(box, j) ? 1 : 0;
  return n;
}

// A negative kind means no trap. Callers test for null, which also covers a kind that GetTrapKind
// has no row for.
const TrapKindData* TrapOf(const TreasureBoxData& box) {
  return box.TrapKind < 0 ? nullptr : GetTrapKind(box.TrapKind);
}

const char* KeyName(int32_t lock) {
  const char* name = ItemTable[kFirstKeyItem + lock]->Name;
  return name != nullptr ? name : "";
}

CItem* BoxCommandRows() {
  static CItem rows[3];
  static bool built = false;
  if (!built) {
    const char* names[3] = {"開ける", "アイテムの確認", "立ち去る"};
    for (int32_t i = 0; i < 3; ++i) {
      rows[i].Name = names[i];
      // Must match CBoxStartMenu::Command, which Update switches on.
      rows[i].Value = i;
    }
    built = true;
  }
  return rows;
}

// Home positions at or beyond the four corners of the 640 by 480 screen, one for each active slot.
constexpr int32_t kCornerHomes[kActiveSlots][2] = {{-320, -100}, {640, -100}, {-320, 480}, {640, 480}};

}  // namespace

int32_t TrapDisarmPower(CPlayerData& member, int32_t tested_stat) {
  int32_t power = 0;
  switch (tested_stat) {
    case 0: power = member.MaxLP; break;
    case 1: power = member.Attack; break;
    case 2: power = member.Defence; break;
    case 3: power = member.MagicAttack; break;
    case 4: power = member.MagicDefence; break;
    case 5: power = member.Speed; break;
    case 6: power = member.SPBase; break;
    default: power = 0; break;
  }
  // The order of these two steps matters: clumsiness replaces the doubled value. Attack 120
  // becomes 240 with the disarming ability, but 1 if the member is clumsy as well.
  if (member.HasAbility(kTrapDisarming)) power *= 2;
  if (member.HasAbility(kClumsy)) power = 1;
  return power;
}

// ---------------------------------------------------------------------------
// CBoxStartMenu

CBoxStartMenu::CBoxStartMenu(int32_t box) : Box(box) {
  // One active member with the ability is enough, so the search stops at the first.
  for (int32_t slot = 0; slot < kActiveSlots && !TrapShown; ++slot) {
    CPlayerData* member = ActiveMember(slot);
    if (member != nullptr && member->HasAbility(kTrapSense)) TrapShown = true;
  }
  const TreasureBoxData& row = GetTreasureBox(Box);
  const int32_t locks = LockCount(row);
  // The height follows the lines Draw will write. Two locks and a shown trap give 60 + 40 + 210 =
  // 310, placing the window's top at 25 and its bottom at 335, exactly where the command list
  // begins.
  int32_t height = locks == 0 ? 80 : 60 + 20 * locks;
  const bool trap = TrapOf(row) != nullptr;
  if (TrapShown) height += trap ? 210 : 40;
  const int32_t width = TrapShown && trap ? 480 : 320;
  // Kept so that OnResume can slide the window back; the position depends on the width chosen
  // above.
  InfoX = 320 - width / 2;
  InfoWindow.Open(InfoX, 180 - height / 2, width, height);

  for (int32_t i = 0; i < kActiveSlots; ++i) {
    MemberPanels[i].Setup(kCornerHomes[i][0], kCornerHomes[i][1], GameState.PartySlots[i], false);
  }
  SetupRosterPanels();

  CommandList.SetupFromArray(220, height / 2 + 180, 200, ElementArray(BoxCommandRows(), 3), nullptr,
                             3, 3, nullptr, true);
}

bool CBoxStartMenu::Update() {
  const bool top = CMenuData::Update();
  InfoWindow.Update();
  CommandList.UpdateCursor(top);
  for (CCharaDataWindowMenu& panel : MemberPanels) panel.Update();
  if (!top) return false;
  if (Pressed(KeyCancel)) {
    PlaySE(2);
    Close();
    // Returning here keeps a decide press in the same frame from opening another menu on top of
    // the closing one.
    return true;
  }
  if (!Pressed(KeyDecide)) return true;
  const CElement* selected = CommandList.GetSelected();
  if (selected == nullptr) return true;
  switch (selected->Value) {
    case kOpen:
      // Box 12 with its trap shown travels as 12 + 65536 = 65548; the constructor of
      // CBoxSelectMenu takes the two parts apart again.
      OpenMenu(MenuType::BoxSelectMenu, this, Box + (TrapShown ? 1 << kBoxParameterShift : 0));
      // The list and the window slide to the left edge while the member is being chosen, and
      // OnResume undoes both moves.
      CommandList.MoveTo(0, static_cast<int32_t>(CommandList.Y));
      InfoWindow.MoveTo(0, static_cast<int32_t>(InfoWindow.Y));
      break;
    case kLookAtItems:
      OpenMenu(MenuType::ItemMenu, this, 0);
      break;
    case kLeave:
      PlaySE(2);
      Close();
      break;
    default:
      break;
  }
  return true;
}

void CBoxStartMenu::OnResume() {
  CMenuData::OnResume();
  // Must be the same x as in the constructor's SetupFromArray call.
  CommandList.MoveTo(220, static_cast<int32_t>(CommandList.Y));
  InfoWindow.MoveTo(InfoX, static_cast<int32_t>(InfoWindow.Y));
}

void CBoxStartMenu::Close() {
  for (CCharaDataWindowMenu& panel : MemberPanels) {
    // Panels that are hidden or already past the opened state are left as they are.
    if (panel.Visible && panel.OpenState <= CPlaneWindow::kOpenedState) panel.Close();
  }
  CommandList.Close();
  InfoWindow.Close();
  CMenuData::Close();
}

void CBoxStartMenu::DrawTrap(int32_t y) {
  CPlaneWindow* w = &InfoWindow;
  const TreasureBoxData& row = GetTreasureBox(Box);
  const TrapKindData* trap = TrapOf(row);
  if (trap == nullptr) {
    DrawWindowText(w, "罠は仕掛けられていません。", 0, 20, y, 0, 0);
    return;
  }
  DrawWindowText(w, trap->Name != nullptr ? trap->Name : "", 0, 20, y, kRed, 0);
  DrawWindowText(w, "の罠が仕掛けられています。", 0, 70, y + 20, 0, 0);
  DrawWindowText(w, "・効果", 0, 30, y + 50, 0, 0);
  if (trap->Description != nullptr) DrawWindowTextLines(w, trap->Description, 50, y + 70);
  DrawWindowText(w, "・解除に必要なパラメーター", 0, 30, y + 110, 0, 0);
  DrawWindowText(w, StatName(trap->TestedStat), 0, 50, y + 130, 0, 0);
  DrawWindowText(w, "・解除難度", 0, 30, y + 155, 0, 0);
  // GetTrapDisarmGrade would return 10 for this stat, so the dashes are drawn before the grade is
  // asked for.
  if (trap->TestedStat == kNoDisarmStat) {
    DrawWindowText(w, "---", 0, 50, y + 175, 0, 0);
    return;
  }
  const int32_t grade = GetTrapDisarmGrade(row);
  // Each star adds 0x10 to the red part. Grade 3 draws stars with red 0x40, 0x50 and 0x60, then
  // the number with 0x70 at x 100. A grade of at most 10 ends at 0xE0, so the sum never spills
  // into the alpha byte.
  for (int32_t k = 0; k < grade; ++k) {
    DrawWindowText(w, "★", 0, 50 + 15 * k, y + 175, 0xFF400000u + static_cast<uint32_t>(k) * 0x100000u,
                   0);
  }
  char text[16];
  std::snprintf(text, sizeof text, "%d", grade);
  DrawWindowText(w, text, 0, 15 * grade + 55, y + 175,
                 0xFF400000u + static_cast<uint32_t>(grade) * 0x100000u, 0);
}

void CBoxStartMenu::Draw() {
  CommandList.Draw(0xFFFFFFFF);
  InfoWindow.Draw(0xFFFFFFFF);
  CPlaneWindow* w = &InfoWindow;
  DrawWindowText(w, "宝箱を見つけました。", 0, 0, 0, 0, 0);
  const TreasureBoxData& row = GetTreasureBox(Box);
  // Tracks the next free line. Two locks take it from 30 to 70, and the gap after them makes it
  // 80.
  int32_t y = 30;
  if (LockCount(row) == 0) {
    DrawWindowText(w, "・", 0, 10, 30, 0, 0);
    DrawWindowText(w, "カギは掛かっていません。", 0, 20, 30, 0, 0);
    y = 60;
  } else {
    for (int32_t j = 0; j < kBoxLocks; ++j) {
      if (!HasLock(row, j)) continue;
      DrawWindowText(w, "・", 0, 10, y, 0, 0);
      DrawWindowText(w, KeyName(j), 0, 20, y, kLocks[j].Colour, 0);
      DrawWindowText(w, "が掛かっています。", 0, 100, y, 0, 0);
      y += 20;
    }
    y += 10;
  }
  DrawWindowText(w, "・", 0, 10, y, 0, 0);
  if (TrapShown) DrawTrap(y);
  for (CCharaDataWindowMenu& panel : MemberPanels) panel.DrawStatus(false);
}

// ---------------------------------------------------------------------------
// CBoxSelectMenu

CBoxSelectMenu::CBoxSelectMenu(int32_t parameter)
    : Box(parameter & 0xFFFF), TrapShown((parameter >> kBoxParameterShift) != 0) {
  // Only what a key is taken from: a key a reserve member holds would be
  // counted and never spent.
  for (int32_t j = 0; j < kBoxLocks; ++j) {
    KeyCount[j] = CountRemovableItem(GameState, kFirstKeyItem + j, true);
  }
  const TreasureBoxData& row = GetTreasureBox(Box);
  for (int32_t i = 0; i < kActiveSlots; ++i) {
    MemberPanels[i].MoveTo(300, 50 + 100 * i);
    // Starts at the best state and can only get worse as the locks are gone through.
    LockState[i] = kPicksLocks;
    CPlayerData* member = ActiveMember(i);
    for (int32_t j = 0; j < kBoxLocks; ++j) {
      if (!HasLock(row, j)) continue;
      const int32_t ability = kLocks[j].Ability;
      // An empty slot needs a key for every lock on the box. On a box without locks it still ends
      // up as kPicksLocks, which is why Update tests the member as well as the state.
      NeedsKey[i][j] = member == nullptr || ability < 0 || !member->HasAbility(ability);
      if (!NeedsKey[i][j]) continue;
      if (KeyCount[j] < 1) {
        // A missing key is final: if lock 1 has no key and lock 4 has three, the branch below does
        // not lower the state to kSpendsKeys.
        LockState[i] = kKeyMissing;
      } else if (LockState[i] != kKeyMissing) {
        LockState[i] = kSpendsKeys;
      }
    }
  }
  // The bottom edge stays at y 420 and the window grows upwards. Two locks and a shown trap make
  // 30 + 60 + 50 = 140, so it opens at y 280; with nothing to list the height is 30 and it is not
  // opened.
  const int32_t height = 30 + 30 * LockCount(row) + (TrapShown && TrapOf(row) != nullptr ? 50 : 0);
  if (height > 30) LockWindow.Open(20, 420 - height, 280, height);
}

bool CBoxSelectMenu::Update() {
  const bool top = CMenuData::Update();
  LockWindow.Update();
  if (!top) return false;
  const CCharaDataWindowMenu& chosen = MemberPanels[Cursor];
  SetPointerCursorTarget(static_cast<int32_t>(chosen.X), static_cast<int32_t>(chosen.Y) + 60);
  if (Repeated(KeyUp) || Repeated(KeyDown)) {
    PlaySE(0);
    // Moving up is written as adding 3 modulo 4, which keeps the index from going negative: slot 0
    // goes to slot 3.
    const int32_t step = Repeated(KeyUp) ? kActiveSlots - 1 : 1;
    // Four steps at most: an empty party leaves the cursor where it was.
    for (int32_t n = 0; n < kActiveSlots; ++n) {
      Cursor = (Cursor + step) % kActiveSlots;
      if (ActiveMember(Cursor) != nullptr) break;
    }
  }
  if (Pressed(KeyCancel)) {
    PlaySE(2);
    Close();
  } else if (Pressed(KeyDecide)) {
    PointerCursor::Counter = 0;
    // Refused before any key is taken, so a failed choice costs nothing.
    if (LockState[Cursor] == kKeyMissing || ActiveMember(Cursor) == nullptr) {
      PlaySE(4);
      return true;
    }
    const TreasureBoxData& row = GetTreasureBox(Box);
    for (int32_t j = 0; j < kBoxLocks; ++j) {
      // Takes one key for each lock the chosen member cannot pick; locks that member opens by
      // ability cost none.
      if (HasLock(row, j) && NeedsKey[Cursor][j]) RemoveItem(GameState, kFirstKeyItem + j, true);
    }
    // Slot 2 and box 12 are packed as 131072 + 12 = 131084.
    OpenMenu(MenuType::BoxOpenMenu, this, Box + (Cursor << kBoxParameterShift));
  } else if (Pressed(KeyMenu)) {
    OpenMenu(MenuType::StatusMenu, this, Cursor);
  }
  return true;
}

void CBoxSelectMenu::Draw() {
  const TreasureBoxData& row = GetTreasureBox(Box);
  for (int32_t i = 0; i < kActiveSlots; ++i) {
    CCharaDataWindowMenu& panel = MemberPanels[i];
    panel.DrawStatus(i == Cursor);
    if (ActiveMember(i) == nullptr) continue;
    // Indexed by LockStates, so the order of the entries must follow that enum.
    static constexpr struct {
      const char* Text;
      uint32_t Colour;
    } kStates[3] = {{"カギ開け可", 0xFF0000FF}, {"カギを消費", 0xFFFF8000}, {"カギ開け不可", kRed}};
    const auto& state = kStates[LockState[i]];
    DrawWindowText(&panel, state.Text, 0, 200, 0, state.Colour, 0);
  }

  LockWindow.Draw(0xFFFFFFFF);
  CPlaneWindow* w = &LockWindow;
  char text[16];
  // Counts the rows drawn, not the lock number, so the locks present are listed without gaps.
  int32_t k = 0;
  for (int32_t j = 0; j < kBoxLocks; ++j) {
    if (!HasLock(row, j)) continue;
    const int32_t y = 5 + 30 * k;
    const char* label = "消費";
    uint32_t colour = 0xFFFF8000, bar = 0x4040FF00;
    // The labels follow the slot under the cursor and change as it moves. The spending look is the
    // default, replaced when the member can pick the lock or the key is lacking.
    if (!NeedsKey[Cursor][j]) {
      label = "カギ開け可", colour = 0xFF0000FF, bar = 0x4000B0FF;
    } else if (KeyCount[j] < 1) {
      label = "不足！", colour = kRed, bar = 0x40FF8000;
    }
    FillWindowRect(w, 10, y + 11, 1000, 8, bar);
    DrawWindowText(w, label, 0, 120, y, colour, 0);
    ItemTable[kFirstKeyItem + j]->DrawInList(w, 0, 30 * k, 0, 0xFFFFFFFF);
    DrawWindowText(w, "×", 0, 40, y, 0, TextRight);
    std::snprintf(text, sizeof text, "%d", KeyCount[j]);
    DrawWindowText(w, text, 0, 10, y, 0, TextRight);
    ++k;
  }
  FillWindowRect(w, 10, 30 * k + 8, 1000, 2, 0xFF808040);

  const TrapKindData* trap = TrapOf(row);
  CPlayerData* member = ActiveMember(Cursor);
  if (!TrapShown || trap == nullptr) return;
  DrawWindowText(w, StatName(trap->TestedStat), 0, 20, 30 * k + 20, 0, 0);
  if (trap->TestedStat == kNoDisarmStat || member == nullptr) return;
  // Mirrors TrapDisarmPower: red for the doubled power, then the clumsy colour over it, since
  // clumsiness wins there too.
  uint32_t colour = member->HasAbility(kTrapDisarming) ? kRed : 0xFF000000;
  if (member->HasAbility(kClumsy)) colour = 0xFF9000FF;
  std::snprintf(text, sizeof text, "%d", TrapDisarmPower(*member, trap->TestedStat));
  DrawWindowText(w, text, 0, 10, 30 * k + 20, colour, TextRight);
}

void CBoxSelectMenu::Close() {
  // The panels are sent home rather than closed; closing them is left to CBoxStartMenu::Close.
  for (CCharaDataWindowMenu& panel : MemberPanels) panel.ReturnHome();
  LockWindow.Close();
  CMenuData::Close();
}
