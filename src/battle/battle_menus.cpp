/*
 * Runs the battle command menus, from the start of a turn through each member's command, skill,
 * item, target and move choice. CBattleMenu::Update works down the Child chain and tells the
 * derived Update whether it has the focus; only then are keys read. An answer goes into the acting
 * member or the move reservation, and Request passes on a state built as MemberWalk + 8 * member +
 * step, where a step of 8 means the next member. Cursor positions are remembered in GameState
 * under codes that end in the character's id. The menus share BattleScene.AreaGrid for tinted
 * cells.
 */
#include "battle/battle_menus.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "battle/battle_grid.h"
#include "battle/battle_result.h"
#include "battle/battle_scene.h"
#include "battle/battle_scheduler.h"
#include "battle/battle_targeting.h"
#include "database/action_data.h"
#include "database/item_data.h"
#include "database/status_data.h"
#include "game/game_state.h"
#include "game/sound_helpers.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "ui/list_rows.h"
#include "ui/panel_sources.h"
#include "ui/pointer_cursor.h"

CBattleMenu::~CBattleMenu() { DeleteChain(); }

// Takes each menu out of the chain before deleting it, so its destructor finds no Child and the
// chain is freed by this loop instead of by nested destructor calls.
void CBattleMenu::DeleteChain() {
  CBattleMenu* menu = Child;
  Child = nullptr;
  while (menu != nullptr) {
    CBattleMenu* next = menu->Child;
    menu->Child = nullptr;
    delete menu;
    menu = next;
  }
}

void CBattleMenu::Open(int32_t) {}

bool CBattleMenu::HasOpenDescendant() const {
  for (const CBattleMenu* m = Child; m != nullptr; m = m->Child)
    if (m->CloseFrames == 0) return true;
  return false;
}

uint32_t CBattleMenu::BaseColour() const {
  return HasOpenDescendant() ? kGreyColour : 0xFFFFFFFF;
}

bool CBattleMenu::Update() {
  // Taken before the children run, so on the frame an open child begins to close this still
  // returns false, and the key that closed the child cannot act here as well.
  const bool focus = !HasOpenDescendant();
  List.UpdateCursor(focus && CloseFrames == 0);
  // A closing menu keeps counting and keeps its child running, so that both can finish, but it
  // deletes nothing here. The false return keeps the derived Update from reading keys.
  if (CloseFrames >= 1) {
    CloseFrames += 1;
    if (Child != nullptr) Child->Update();
    ResumeNotified = false;
    return false;
  }
  while (Child != nullptr) {
    if (Child->CloseFrames < kCloseFrames) {
      Child->Update();
      // The parent takes the focus back on the frame its child begins to close.
      if (Child->CloseFrames == 1) {
        OnChildClosed();
        ResumeNotified = true;
      }
      return focus;
    }
    // The child's own child moves up in its place before the delete, so a menu opened behind a
    // closing one survives; detaching it keeps the destructor from freeing it. A child that closes
    // in its own update has CloseFrames 1, reaches 13 after 12 more updates and goes on the next
    // pass.
    CBattleMenu* done = Child;
    Child = done->Child;
    done->Child = nullptr;
    delete done;
  }
  if (!ResumeNotified) {
    OnChildClosed();
    ResumeNotified = true;
  }
  return true;
}

void CBattleMenu::Draw() { List.Draw(BaseColour()); }

void CBattleMenu::Close() {
  if (CloseFrames != 0) return;
  CloseFrames = 1;
  List.Close();
}

void CBattleMenu::OnChildClosed() {}

void CloseMenusAfter(CBattleMenu* menu) {
  for (CBattleMenu* m = menu->Child; m != nullptr; m = m->Child) m->Close();
}

CBattleMenu* OpenSubmenu(CBattleMenu* menu, int32_t type, int32_t param) {
  CBattleMenu* made = nullptr;
  switch (type) {
    case BattleMenuType::TurnStart: made = new CTurnStart; break;
    case BattleMenuType::Personal: made = new CPersonal; break;
    case BattleMenuType::SelectSkill: made = new CSelectSkill; break;
    case BattleMenuType::UseItem: made = new CUseItem; break;
    case BattleMenuType::SetTarget: made = new CSetTarget; break;
    case BattleMenuType::MoveCharacter: made = new CMoveCharcter; break;
    case BattleMenuType::ResultExp: made = new CResultExp; break;
    case BattleMenuType::Check: made = new CCheck; break;
    default: return nullptr;
  }
  PlaySE(1);
  while (menu->Child != nullptr) menu = menu->Child;
  menu->Child = made;
  made->Open(param);
  return made;
}

// The command menus.

namespace {

constexpr int32_t kSoundCursor = 0, kSoundAccept = 1, kSoundCancel = 2, kSoundRefused = 4;
constexpr uint32_t kCursorBase = 0x80000000u;
constexpr int32_t kSkillTraitor = 382;  // whole-side actions aim at the other side
constexpr int32_t kNoWeaponItem = ItemId::None;
constexpr uint32_t kGreyRow = 0xFFB0B0B0;

bool Pressed(int32_t key) { return KeyRepeat(key) == 1; }

CPlayerCharacter& PartyMember(int32_t m) { return BattleScene.PartyPool[m & 3]; }

int32_t CharacterId(int32_t m) {
  const CPlayerCharacter& c = PartyMember(m);
  // Kept to one byte because the id is added to cursor codes whose low byte is 0, and
  // RememberedBattleCursor reads it back from there.
  return c.Member != nullptr ? c.Member->Value & 0xFF : 0;
}

void Request(int32_t state) { SetBattleState(&BattleScene, state); }

void ClearAreaGrid() {
  std::fill(std::begin(BattleScene.AreaGrid), std::end(BattleScene.AreaGrid), 0);
}

// Whose turn it is shows as a tint on the member's own cell.
void MarkMemberCell(int32_t m, bool clear) {
  if (clear) ClearAreaGrid();
  const CPlayerCharacter& c = PartyMember(m);
  const int32_t cell = c.Column * kGridRows + c.Row;
  // Fills only an empty cell, so an area's strength already written there stays. CSetTarget relies
  // on this when it marks without clearing.
  if (cell >= 0 && cell < kGridCells && BattleScene.AreaGrid[cell] == 0)
    BattleScene.AreaGrid[cell] = 200;
}

void DropChoice(CBattleCharacter& c) {
  c.QueuedAction = -1;
  c.OnActionChosen(-1);
}

// The list cursor on `row`, clamped into the rows and scrolled into view.
void PlaceCursor(CListWindow& list, int32_t row) {
  list.Cursor = std::clamp(row, 0, std::max(list.Count - 1, 0));
  // With 5 rows visible from 0, a cursor on row 7 makes Top 3, so rows 3 to 7 show.
  if (list.Cursor >= list.Top + list.VisibleRows) list.Top = list.Cursor - list.VisibleRows + 1;
  if (list.Cursor < list.Top) list.Top = list.Cursor;
  list.Scroll = list.Top;
}

int32_t RowId(const CListWindow& list) {
  const CElement* row =
      list.Cursor >= 0 && list.Cursor < static_cast<int32_t>(list.Rows.size()) ? list.Rows[list.Cursor]
                                                                              : nullptr;
  // -1 stands for no row. It is also the value of the error row in the target list, so a test for
  // 0 or more rules out both.
  return row != nullptr ? row->Value : -1;
}

CItem* MakeRows(CItem* rows, std::initializer_list<std::pair<const char*, int32_t>> table) {
  int32_t i = 0;
  for (const auto& [name, id] : table) {
    rows[i].Name = name;
    rows[i].Value = id;
    ++i;
  }
  return rows;
}

CItem* TurnStartRows() {
  static CItem rows[3];
  // The static initializer runs MakeRows once, on the first call. Later calls return the same
  // three rows, so a change made through one menu would show in the next.
  static CItem* made = MakeRows(rows, {{"戦う", 0}, {"戦況確認", 1}, {"逃げる", 2}});
  return made;
}

CItem* PersonalRows() {
  static CItem rows[6];
  static CItem* made = MakeRows(rows, {{"技", 0}, {"魔法", 1}, {"特殊", 2}, {"所持品", 3},
                                       {"移動", 4}, {"行動不能！", 5}});
  return made;
}

CItem* TargetRows() {
  static CItem rows[3];
  static CItem* made =
      MakeRows(rows, {{"実行", 0}, {"全体", 0}, {"エラー：対象がいません。", -1}});
  return made;
}

}  // namespace

// The status box's view of a party member in battle.
class BattleFighterView : public PanelFighter {
 public:
  // Does not own the character, which must outlive the view. Values are read anew at each call, so
  // the box follows changes during battle.
  explicit BattleFighterView(CBattleCharacter* c) : c_(c) {}
  double ScreenX() const override { return c_->X; }
  double ScreenY() const override { return c_->Y; }
  int32_t BattleHP() const override { return c_->HP; }
  const CCharacterData* Data() const override { return c_->Data; }
  const char* GetName() const override { return c_->GetName(); }
  // The leading :: picks the free function; without it the member of the same name would hide it.
  int32_t GetAT() const override { return ::GetAT(c_); }
  int32_t GetDF() const override { return ::GetDF(c_); }
  int32_t GetMA() const override { return ::GetMA(c_); }
  int32_t GetMD() const override { return ::GetMD(c_); }
  int32_t GetSPD() const override { return ::GetSPD(c_); }

 private:
  CBattleCharacter* c_;
};

int32_t RememberedBattleCursor(uint32_t code) {
  const int32_t mode = GameState.BattleCursorMode;
  if (mode <= 0) return -1;
  // Mode 1 recalls only the command list: 0x80000003 passes, 0x80000703 does not. Higher modes
  // skip this test.
  if (mode == 1 && (code & 0xFFFFFF00u) != kCursorBase) return -1;
  const int32_t id = code & 0xFF;
  if (id >= GameStateRecord::kCharacterCount) return -1;
  const int32_t* ref = GetBattleCursorRef(GameState.BattleCursorMemory[id], code);
  return ref != nullptr ? *ref : -1;
}

// CTurnStart

void CTurnStart::Open(int32_t flags) {
  // Bit 0x2 leaves off the third row, so escape cannot be chosen.
  const int32_t n = (flags & 0x2) ? 2 : 3;
  List.SetupFromArray(5, 328, 200, ElementArray(TurnStartRows(), 3), nullptr, n, n, nullptr, true);
}

bool CTurnStart::Update() {
  if (!CBattleMenu::Update()) return false;
  if (!Pressed(KeyDecide)) return true;
  switch (RowId(List)) {
    case 0: Request(CommandState::MemberWalk); break;
    case 1: Request(CommandState::Check); break;
    case 2:
      Request(CommandState::Escape);
      Close();
      break;
  }
  return true;
}

// CPersonal

CPersonal::CPersonal() {
  WeaponSelector.Visible = false;
  StatusWindow.Visible = false;
}

CPersonal::~CPersonal() {
  StatusWindow.Character = nullptr;
  delete view_;
}

void CPersonal::Open(int32_t m) {
  MemberIndex = m;
  CPlayerCharacter& c = PartyMember(m);
  delete view_;
  view_ = new BattleFighterView(&c);
  WeaponCount = 0;
  int32_t items[kWeaponEntries + 1] = {};
  int32_t selected = -1;
  if (CPlayerData* d = c.Member) {
    const int32_t current = d->FindEquipSlot(CPlayerData::kMainWeaponGroup);
    // Up to 17 lookups: a full list of 16 weapons still ends on the
    // stopping -1, the no-weapon entry.
    for (int32_t i = 0; i < kWeaponEntries; ++i) {
      const int32_t row = d->FindEquipSlot(0x10100 + i);
      WeaponRows[WeaponCount] = row;
      if (row < 0) {
        // The stopping -1 is the no-weapon entry; without any weapon it is
        // the only one.
        items[WeaponCount++] = kNoWeaponItem;
        break;
      }
      const ItemEntry entry = d->GetItemEntry(row);
      // An entry that is not equipment shows as no weapon but keeps its row, so items and
      // WeaponRows stay in step.
      items[WeaponCount] = ItemId::IsEquipment(entry.Item) ? entry.Item : kNoWeaponItem;
      if (row == current) selected = WeaponCount;
      ++WeaponCount;
    }
  }
  // Without a Member record the loop above did not run. One entry is still needed, as the
  // remainder below divides by WeaponCount.
  if (WeaponCount == 0) {
    WeaponRows[0] = -1;
    items[0] = kNoWeaponItem;
    WeaponCount = 1;
  }

  CItem* rows = PersonalRows();
  CElement* pointers[5] = {&rows[0], &rows[1], &rows[2], &rows[3], &rows[4]};
  // A blocked command is replaced, not removed, so the other rows keep their places for
  // CategoryUsable and the remembered cursor. RowId then gives 5, which Update takes as passing on
  // to the next member.
  if (StatusLasts(&c, StatusId::Paralyse)) pointers[0] = &rows[5];
  if (StatusLasts(&c, StatusId::Seal)) pointers[1] = &rows[5];
  List.SetupFromPointers(5, 336, 250, pointers, nullptr, 5, 5, nullptr, true);
  const int32_t remembered = RememberedBattleCursor(kCursorBase + CharacterId(m));
  PlaceCursor(List, remembered < 0 ? 0 : remembered);

  WeaponSelector.SetupItemSelector(items, WeaponCount);
  // A non-negative remainder: -1 (no weapon equipped) is the last entry.
  const int32_t entry = ((selected % WeaponCount) + WeaponCount) % WeaponCount;
  // With two weapons plus the no-weapon entry, -1 % 3 is -1 in C++, and adding 3 makes 2, the last
  // index; 1 stays 1.
  WeaponSelector.Index = entry;
  // Needs List to be set up already, as it writes the colours of the list's rows.
  ApplyWeaponChoice(entry);

  // Coming back to a member starts the choice over: action, target and reserved cell are all given
  // up.
  DropChoice(c);
  c.Target = -1;
  BattleScene.MoveReserved[m & 3] = false;
}

void CPersonal::ApplyWeaponChoice(int32_t entry) {
  CPlayerCharacter& c = PartyMember(MemberIndex);
  if (entry < 0 || entry >= WeaponCount) entry = WeaponCount - 1;
  if (CPlayerData* d = c.Member) {
    // A negative row means no weapon. There is no row to equip, so the slot is emptied directly
    // and Recalc is called here.
    if (WeaponRows[entry] < 0) {
      d->MainWeaponRow = -1;
      d->Recalc();
    } else {
      d->EquipRow(WeaponRows[entry], false);
    }
  }
  StatusWindow.Attach(view_);
  auto any = [&](int32_t mask) {
    return c.Data != nullptr && c.Data->GetCommandSkills(mask, nullptr, nullptr, nullptr) > 0;
  };
  // Asked after the equip, so that the answer goes with the new weapon. The masks 1, 32 and 64 are
  // the ones CSelectSkill::Open uses for its three kinds; a category without skills is greyed and
  // refused.
  CategoryUsable[0] = !StatusLasts(&c, StatusId::Paralyse) && any(1);
  CategoryUsable[1] = !StatusLasts(&c, StatusId::Seal) && any(32);
  CategoryUsable[2] = any(64);
  for (int32_t k = 0; k < 3; ++k) {
    const int32_t value = CategoryUsable[k] ? 0 : static_cast<int32_t>(kGreyRow);
    if (k < static_cast<int32_t>(List.RowValues.size())) List.RowValues[k] = value;
  }
  c.LoadWeaponImages();
}

bool CPersonal::Update() {
  const bool focus = CBattleMenu::Update();
  const int32_t chosen = WeaponSelector.UpdateSelection(focus);
  StatusWindow.Update();
  if (!focus) return false;
  const int32_t m = MemberIndex;
  // A decision closes the box, so it is attached again once the focus returns.
  if (!StatusWindow.Visible) StatusWindow.Attach(view_);
  MarkMemberCell(m, true);
  if (Pressed(KeyCancel)) {
    Request(CommandState::MemberBack + 8 * m);
    return false;
  }
  if (chosen >= 0) ApplyWeaponChoice(chosen);
  if (!Pressed(KeyDecide)) return true;
  const int32_t id = RowId(List);
  if (id >= 0 && id <= 2 && !CategoryUsable[id]) {
    PlaySE(kSoundRefused);
    return true;
  }
  // Steps by command id: the three skill lists are 1 to 3, items 4 and move 7. Member 2 choosing
  // items asks for MemberWalk + 16 + 4.
  static constexpr int32_t kStep[] = {1, 2, 3, 4, 7};
  Request(id == 5 ? CommandState::MemberWalk + 8 * m + 8
                  : CommandState::MemberWalk + 8 * m + kStep[std::clamp(id, 0, 4)]);
  SetBattleCursor(kCursorBase + CharacterId(m), GameState.BattleCursorMemory, List.Cursor);
  StatusWindow.Close();
  List.MoveTo(-45, 336);
  WeaponSelector.MoveTo(-45, 336);
  return true;
}

void CPersonal::OnChildClosed() {
  List.MoveTo(5, 336);
  WeaponSelector.MoveTo(0, 312);
}

void CPersonal::Draw() {
  const uint32_t colour = BaseColour();
  List.Draw(colour);
  WeaponSelector.Draw(colour);
  StatusWindow.Draw(colour);
}

void CPersonal::Close() {
  CBattleMenu::Close();
  WeaponSelector.Close();
  StatusWindow.Close();
  ClearAreaGrid();
}

// CSelectSkill

CSelectSkill::CSelectSkill() { SPWindow.Visible = false; }

void CSelectSkill::Open(int32_t param) {
  // param is 8 * member + kind: 18 is member 2, kind 2.
  MemberIndex = param / 8;
  const int32_t kind = param % 8;
  CPlayerCharacter& c = PartyMember(MemberIndex);
  uint32_t code = 0x80000700u;
  if (kind == 1) {
    CategoryMask = 1;
    const uint32_t w = c.Member != nullptr ? c.Member->WeaponKindWord() : 0;
    code = 0x80000500u;
    // Each of four weapon kinds has its own cursor memory; no weapon, or another kind, uses
    // 0x80000500. Character 3 with the second kind gets 0x80000203.
    if (c.Member != nullptr && c.Member->MainWeaponRow >= 0) {
      if (w == 0x11000002u) code = 0x80000100u;
      else if (w == 0x11000004u) code = 0x80000200u;
      else if (w == 0x11000008u) code = 0x80000300u;
      else if (w == 0x11000010u) code = 0x80000400u;
    }
  } else if (kind == 2) {
    CategoryMask = 32;
    code = 0x80000600u;
  } else {
    CategoryMask = 64;
  }
  CursorCode = code + CharacterId(MemberIndex);
  const int32_t n = c.Data != nullptr
                        ? c.Data->GetCommandSkills(CategoryMask, SkillIds, SkillUsable, nullptr)
                        : 0;
  int32_t values[64] = {};
  // values has 64 entries, so n must stay within that. A 1 marks a skill that is listed but that
  // Update refuses.
  for (int32_t i = 0; i < n; ++i) values[i] = SkillUsable[i] ? 0 : 1;
  List.SetupFromArray(5, 336, 320, ActionTable, SkillIds, n, 5, values, true);
  const int32_t remembered = RememberedBattleCursor(CursorCode);
  // The memory holds the skill's id, not its row, so the skill is found again after the list has
  // changed. If it is gone, the cursor goes to row 0.
  int32_t row = 0;
  for (int32_t i = 0; i < n; ++i)
    if (remembered >= 0 && SkillIds[i] == remembered) row = i;
  PlaceCursor(List, row);
  SPWindow.Open(0, 312, 280, 38);
  ShownLevel = 0;
  LevelMarkerX = 0;
}

bool CSelectSkill::Update() {
  const bool focus = CBattleMenu::Update();
  SPWindow.Update();
  if (!focus) return false;
  const int32_t m = MemberIndex;
  CPlayerCharacter& c = PartyMember(m);
  MarkMemberCell(m, true);
  if (Pressed(KeyCancel)) {
    PlaySE(kSoundCancel);
    Close();
    DropChoice(c);
    return false;
  }
  const int32_t row = List.Cursor;
  const bool in_list = row >= 0 && row < List.Count;
  if (Pressed(KeyDecide)) {
    if (in_list && SkillUsable[row]) {
      // Stored before the request, because CSetTarget::Open reads QueuedAction to decide which
      // targets to list.
      c.QueuedAction = SkillIds[row];
      c.OnActionChosen(SkillIds[row]);
      Request(CommandState::MemberWalk + 8 * m + 6);
      SetBattleCursor(CursorCode, GameState.BattleCursorMemory, SkillIds[row]);
      List.MoveTo(-115, 336);
      SPWindow.MoveTo(-75, 336);
    } else {
      PlaySE(kSoundRefused);
    }
  }
  const CComSkillData* skill = in_list ? FindActionRow(SkillIds[row]) : nullptr;
  ShownLevel = skill != nullptr ? skill->SkillLevel : 0;
  // Moves a quarter of the remaining way each frame: from 0 toward level 2 at 80 it reaches 20,
  // 35, then 46.25.
  LevelMarkerX += (40 * ShownLevel - LevelMarkerX) * 0.25;
  return true;
}

void CSelectSkill::Draw() {
  const uint32_t colour = BaseColour();
  List.Draw(colour);
  SPWindow.Draw(colour);
  const CPlayerCharacter& c = PartyMember(MemberIndex);
  auto left = [&](int32_t pool) { return c.Data != nullptr ? c.Data->SPLeft(pool) : 0; };
  // Levels 1 to 4 draw on pools 0 to 3; other levels have no pool and cannot count as empty. An
  // empty pool turns the marker red and its number white.
  const bool empty = ShownLevel >= 1 && ShownLevel <= 4 && left(ShownLevel - 1) == 0;
  FillWindowRect(&SPWindow, static_cast<int32_t>(215 - LevelMarkerX), -6, 22, 16,
                 empty ? 0xFFFF0000 : 0x80FF8040);
  DrawWindowText(&SPWindow, "残りSP", 0, 0, -6, 0, 0);
  char text[16];
  const int32_t w = SPWindow.Width;
  // Right-aligned texts end this many pixels right of the window's left edge.
  auto right = [&](const char* s, int32_t end, uint32_t colour) {
    DrawWindowText(&SPWindow, s, 0, w - 8 - end, -6, colour, 2);
  };
  static constexpr int32_t kPoolEnds[4] = {212, 172, 132, 92};
  for (int32_t pool = 0; pool < 4; ++pool) {
    std::snprintf(text, sizeof text, "%d", left(pool));
    right(text, kPoolEnds[pool], empty && pool == ShownLevel - 1 ? 0xFFFFFFFF : 0xFF000000);
  }
  for (int32_t end : {182, 142, 102}) right("/", end, 0xFF000000);
  right("∞", 250, 0xFF000000);
}

void CSelectSkill::OnChildClosed() {
  List.MoveTo(5, 336);
  SPWindow.MoveTo(0, 312);
}

void CSelectSkill::Close() {
  CBattleMenu::Close();
  SPWindow.Close();
  ClearAreaGrid();
}

// CUseItem

void CUseItem::Open(int32_t m) {
  MemberIndex = m;
  CPlayerCharacter& c = PartyMember(m);
  rows_.clear();
  std::vector<int32_t> values;
  if (CPlayerData* d = c.Member) {
    // List row 0 is item row FirstRow, and Update adds FirstRow back: with 2 AccessorySlots,
    // cursor 3 is item row 9.
    FirstRow = 4 + d->AccessorySlots;
    for (int32_t row = FirstRow; row < d->ListSize && row < CPlayerData::kItemRows; ++row) {
      const ItemEntry entry = d->GetItemEntry(row);
      // An unknown item still gets a row; leaving it out would shift the ones after it away from
      // their item rows.
      const int32_t item = ItemTable.Contains(entry.Item) ? entry.Item : ItemId::None;
      rows_.push_back(ItemTable[item]);
      values.push_back((entry.Count << 16) | 0x404);
    }
  }
  List.SetupFromPointers(25, 336, 280, rows_.data(), nullptr, static_cast<int32_t>(rows_.size()),
                         4, values.data(), true);
  const int32_t remembered = RememberedBattleCursor(0x80000700u + CharacterId(m));
  PlaceCursor(List, remembered < 0 ? 0 : remembered);
}

bool CUseItem::Update() {
  if (!CBattleMenu::Update()) return false;
  const int32_t m = MemberIndex;
  CPlayerCharacter& c = PartyMember(m);
  MarkMemberCell(m, true);
  if (Pressed(KeyCancel)) {
    PlaySE(kSoundCancel);
    Close();
    DropChoice(c);
    return false;
  }
  if (Pressed(KeyDecide)) {
    // A refused item leaves the list in place and the cursor memory untouched.
    if (c.SelectItemForUse(FirstRow + List.Cursor)) {
      Request(CommandState::MemberWalk + 8 * m + 6);
      SetBattleCursor(0x80000700u + CharacterId(m), GameState.BattleCursorMemory, List.Cursor);
      List.MoveTo(-75, 336);
    } else {
      PlaySE(kSoundRefused);
    }
  }
  return true;
}

void CUseItem::OnChildClosed() { List.MoveTo(25, 336); }

void CUseItem::Close() {
  ClearAreaGrid();
  CBattleMenu::Close();
}

// CSetTarget

void CSetTarget::Open(int32_t m) {
  MemberIndex = m;
  CPlayerCharacter& c = PartyMember(m);
  Action = -1;
  if (CanAct(&c)) {
    if (StatusLasts(&c, StatusId::Berserk) && c.QueuedAction >= 0) {
      // Berserk swaps the chosen action for one picked by its level, level 2 giving FirstBerserk +
      // 2, and the swap is written back to the member.
      if (const CComSkillData* row = FindActionRow(c.QueuedAction))
        c.QueuedAction = ActionId::FirstBerserk + row->SkillLevel;
    }
    Action = c.QueuedAction;
  }
  const CComSkillData* action = FindActionRow(Action);
  // s is the side aimed at, true for the enemy side: the member's own when TargetSide is 0,
  // otherwise the opposite one.
  bool s = c.IsEnemySide();
  if (action != nullptr && action->TargetSide != 0) s = !s;
  Candidates[0] = s ? kEnemyFirst : kPartyFirst;
  CursorCode = (s ? 0x80000900u : 0x80000800u) + CharacterId(m);
  CItem* fixed = TargetRows();
  rows_.clear();
  std::vector<int32_t> values;
  if (action == nullptr) {
    // Nothing to aim: only the error row, on which decide does nothing.
    rows_.push_back(&fixed[2]);
  } else if (action->AreaType == AreaType::None || action->AreaType == AreaType::Self) {
    rows_.push_back(&fixed[0]);
  } else if (action->AreaType == AreaType::WholeSide || action->AreaType == AreaType::WholeGrid) {
    rows_.push_back(&fixed[1]);
    if (HasPassiveSkill(&c, kSkillTraitor)) Candidates[0] = s ? kPartyFirst : kEnemyFirst;
  } else {
    int32_t reachable = 0;
    const TargetList list = ListActionTargets(m, Action, &reachable);
    for (int32_t i = 0; i < list.Count; ++i) {
      Candidates[i] = TargetIndex(list[i]);
      rows_.push_back(BattleScene.CharacterTable[Candidates[i]]);
      // The first reachable targets get 0, the rest 1. The value only marks the row; Update does
      // not test it before accepting a target.
      values.push_back(i >= reachable ? 1 : 0);
    }
    if (list.Count == 0) rows_.push_back(&fixed[2]);
  }
  values.resize(rows_.size(), 0);
  const int32_t n = static_cast<int32_t>(rows_.size());
  List.SetupFromPointers(5, 336, 250, rows_.data(), nullptr, n, std::min(n, 5), values.data(),
                         true);
  List.Cursor = 0;
  FrameCount = 0;
  Interceptor = 0;
  LastCursor = 0;
}

bool CSetTarget::Update() {
  if (!CBattleMenu::Update()) return false;
  const int32_t m = MemberIndex;
  CPlayerCharacter& c = PartyMember(m);
  FrameCount += 1;
  // Zeroed after the increment, so moving the cursor makes FrameCount % 60 equal 0 at once: the
  // knockback shows on that frame and then on each 60th while the cursor rests.
  if (List.Cursor != LastCursor) FrameCount = 0;
  const int32_t row = std::clamp(List.Cursor, 0, 26);
  const int32_t target = Candidates[row];
  const CComSkillData* action = FindActionRow(Action);
  const int32_t id = RowId(List);
  if (id >= 0 && action != nullptr && action->AreaType != AreaType::None &&
      action->AreaType != AreaType::Self) {
    // The area is built around the combatant this returns, which need not be the chosen target;
    // c.Target still gets the chosen one.
    Interceptor = ResolveLineOfFire(Action, m, target, nullptr);
    ClearAreaGrid();
    // Called for what it writes into AreaGrid; the returned list is not needed. Collecting the
    // targets reads that grid, so the member's own cell is marked after both, or its 200 would
    // already be in the grid that is read.
    const TargetList crossed = BuildAttackArea(Interceptor, Action, m, BattleScene.AreaGrid);
    (void)crossed;
    const TargetList hit = CollectTargetsInArea(m, BattleScene.AreaGrid, Interceptor, false);
    MarkMemberCell(m, false);
    BattleScene.TargetLineFrom = m;
    BattleScene.TargetLineTo = target;
    if (Interceptor != target) {
      // The combatant that will really take the hit stands ready.
      if (CBattleCharacter* ready = CombatantAt(Interceptor)) {
        ready->PoseCode = CBattleCharacter::kPoseReady;
        ready->PoseFrames = 1;
        ready->FlinchFrames = 0;
        ready->SetWeaponAngle(0);
      }
    }
    if (FrameCount % 60 == 0) {
      for (int32_t entry : hit) {
        if (TargetIndex(entry) == m) continue;
        if (CBattleCharacter* h = CombatantAt(TargetIndex(entry))) Knockback(h);
      }
    }
  } else {
    BattleScene.TargetLineFrom = -1;
  }
  if (Pressed(KeyCancel)) {
    PlaySE(kSoundCancel);
    Close();
    // Only the target is dropped here; the queued action goes when the skill or item list is
    // cancelled too.
    c.Target = -1;
    return false;
  }
  if (Pressed(KeyDecide) && id >= 0) {
    c.Target = target;
    Request(CommandState::MemberWalk + 8 * m + 8);
    SetBattleCursor(CursorCode, GameState.BattleCursorMemory, target);
  }
  LastCursor = List.Cursor;
  return true;
}

void CSetTarget::Close() {
  CBattleMenu::Close();
  ClearAreaGrid();
  BattleScene.TargetLineFrom = -1;
}

// CMoveCharcter

void CMoveCharcter::Open(int32_t m) {
  MemberIndex = m;
  Column = PartyMember(m).Column;
  Row = PartyMember(m).Row;
  FrameCount = 0;
  ClearAreaGrid();
}

bool CMoveCharcter::Update() {
  // Counted before the focus test, so the grid lines in Draw keep pulsing.
  FrameCount += 1;
  if (!CBattleMenu::Update()) return false;
  const int32_t m = MemberIndex;
  if (Pressed(KeyCancel)) {
    PlaySE(kSoundCancel);
    BattleScene.MoveReserved[m & 3] = false;
    Close();
    return false;
  }
  if (Pressed(KeyDecide)) {
    // A refused cell falls through to the arrow keys, so the member can go on choosing in the same
    // frame.
    if (ReserveMoveCell(Column, m, Row)) {
      PlaySE(kSoundAccept);
      Request(CommandState::MemberWalk + 8 * m + 8);
      return false;
    }
    PlaySE(kSoundRefused);
  }
  auto step = [](int32_t v, int32_t d, int32_t lo, int32_t hi) {
    v += d;
    // Wraps round: column 8 + 1 gives 5, row 0 - 1 gives 3.
    return v < lo ? hi : v > hi ? lo : v;
  };
  if (Pressed(KeyLeft)) PlaySE(kSoundCursor), Column = step(Column, -1, 5, 8);
  if (Pressed(KeyUp)) PlaySE(kSoundCursor), Row = step(Row, -1, 0, 3);
  if (Pressed(KeyRight)) PlaySE(kSoundCursor), Column = step(Column, 1, 5, 8);
  if (Pressed(KeyDown)) PlaySE(kSoundCursor), Row = step(Row, 1, 0, 3);
  // Cell (5, 0) gives (352, 96), the point where the first grid lines in Draw meet.
  SetPointerCursorTarget(64 * Column + 32, 64 * Row + 96);
  return true;
}

void CMoveCharcter::Draw() {
  List.Draw(BaseColour());
  if (CloseFrames != 0) return;
  // a lies between -127 and 127. Added to the 0x80 alpha in the top byte it gives 0x01 to 0xFF;
  // for negative values the carry drops out of the 32 bits: 0x80 + 0x81 is 0x101, leaving 0x01. At
  // 0.0625 a frame one pulse takes about 100 frames.
  const int32_t a = static_cast<int32_t>(127 * std::sin(FrameCount * 0.0625 + 24));
  const uint32_t colour = 0x808080FFu + (static_cast<uint32_t>(a) << 24);
  SetBlendMode(BlendFlatAdditive);
  for (int32_t x : {352, 416, 480, 544, 608})
    FillGradientRect(x, 96, x + 2, 354, colour, colour, colour, colour);
  for (int32_t y : {96, 160, 224, 288, 352})
    FillGradientRect(352, y, 610, y + 2, colour, colour, colour, colour);
  SetBlendMode(BlendNormal);
  for (int32_t i = 0; i < kPartyCount; ++i) {
    if (!BattleScene.MoveReserved[i]) continue;
    BattleScene.PartyPool[i].DrawAt(64 * BattleScene.ReservedColumn[i],
                                    64 * BattleScene.ReservedRow[i] + 32, 0xB0FFFFFF, 1);
  }
  CPlayerCharacter& c = PartyMember(MemberIndex);
  c.DrawAt(64 * Column, 64 * Row + 16, 0xFFFFFFFF, 1);
  // The additive pass lays a blue tint over the plain figure just drawn, so it has to come second.
  SetBlendMode(BlendFlatAdditive);
  c.DrawAt(64 * Column, 64 * Row + 16, 0xFF000080, 1);
  SetBlendMode(BlendNormal);
}

// CCheck

void CCheck::Open(int32_t) {
  rows_.clear();
  // The rows are the characters themselves, so ShowHelp in Update is called on the fighter under
  // the cursor.
  for (CBattleCharacter* c : BattleScene.CharacterTable)
    if (c != nullptr && c->Data != nullptr && c->Present && c->HP > 0) rows_.push_back(c);
  const int32_t n = static_cast<int32_t>(rows_.size());
  List.SetupFromPointers(45, 336, 250, rows_.data(), nullptr, n, std::min(n, 5), nullptr, true);
}

bool CCheck::Update() {
  if (!CBattleMenu::Update()) return false;
  if (Pressed(KeyCancel)) {
    PlaySE(kSoundCancel);
    Close();
    return false;
  }
  if (Pressed(KeyDecide)) {
    if (CElement* row = List.GetSelected()) row->ShowHelp(0);
  }
  return true;
}
