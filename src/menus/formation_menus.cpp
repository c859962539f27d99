/*
 * Two menus edit the party arrangement straight in GameState. CFormationMenu uses Moving to switch
 * between picking a member and steering a target cell, and GameState changes only when the cell is
 * decided. CChangeMemberMenu has two stages as well, told apart by ChosenSlot: negative while a
 * party slot is being picked, otherwise the index of the slot that the reserve wheel will fill. In
 * both, the windows go on updating beneath another menu, but keys are read only when
 * CMenuData::Update returns true. The wheel's parallel arrays mirror the reserve slots, so they
 * are rebuilt after a change of member.
 */
#include "menus/formation_menus.h"

#include <algorithm>
#include <cmath>

#include "database/month_data.h"
#include "game/game_state.h"
#include "game/party_helpers.h"
#include "game/sound_helpers.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/input.h"
#include "ui/pointer_cursor.h"

namespace {

constexpr int32_t kActive = GameStateRecord::kActiveSlotCount;
constexpr int32_t kCell = 64;

// The test is for exactly 1, so a counter that has run past 1 is no longer a press.
bool Pressed(int key) { return GameSystem.VirtualKeyCounters[key] == 1; }
bool Repeated(int key) { return KeyRepeat(key) == 1; }

// The target comes from the panel's present position, so the callers set it again in each frame
// they handle and the pointer follows a panel that is still sliding.
void PointAtPanel(const CPlaneWindow& panel) {
  SetPointerCursorTarget(static_cast<int32_t>(panel.X), static_cast<int32_t>(panel.Y) + 60);
}

// Outside a chapter nothing is fixed and nobody is barred.
const CMonthData* Chapter() { return GetDestination(GameState.CurrentMonth); }

// An entry of -1 leaves the slot free and any other value fixes it. The slot is used as an index
// unchecked, so it must lie within ChapterParty.
bool SlotFixed(int32_t slot) {
  const CMonthData* chapter = Chapter();
  return chapter != nullptr && chapter->ChapterParty[slot] != -1;
}

// Barring only stops a reserve member from joining through the wheel; it does not remove somebody
// who is already active.
bool CharacterBarred(int32_t character) {
  const CMonthData* chapter = Chapter();
  if (chapter == nullptr) return false;
  return std::find(std::begin(chapter->Barred), std::end(chapter->Barred), character) !=
         std::end(chapter->Barred);
}

int32_t ActiveMemberCount() {
  int32_t count = 0;
  // Each comparison adds 0 or 1, so slots {5, -1, 2, -1} count as 2.
  for (int32_t slot = 0; slot < kActive; ++slot) count += GameState.PartySlots[slot] >= 0;
  return count;
}

}  // namespace

// ---------------------------------------------------------------- formation

CFormationMenu::CFormationMenu(int32_t) {
  // Empty slots are set up too, which is why DrawFigures tests Present before drawing.
  for (int32_t i = 0; i < kActive; ++i) Figures[i].Setup(GameState.PartySlots[i], 0, 0, 0);
  GridWindow.Open(320, 80, 320, 320);
  Moving = false;
  // A short party may leave slot 0 empty; the cursor never rests on an empty slot.
  Cursor = 0;
  // The search begins at slot 1: with slots {-1, -1, 7, 3} the cursor settles on 2.
  if (GameState.PartySlots[0] < 0) StepCursor(+1);
  for (int32_t i = 0; i < kActive; ++i) MemberPanels[i].MoveTo(0, 40 + 100 * i);
}

CFormationMenu::~CFormationMenu() { GridWindow.Destroy(); }

// Empty slots are skipped. Adding kActive keeps the remainder from going negative: from slot 0 a
// step of -1 gives (0 - 1 + 4) % 4 = 3. The fourth try lands on the starting slot again, so a lone
// member keeps the cursor and an empty party cannot loop forever.
void CFormationMenu::StepCursor(int32_t step) {
  for (int32_t tries = 0; tries < kActive; ++tries) {
    Cursor = (Cursor + step + kActive) % kActive;
    if (GameState.PartySlots[Cursor] >= 0) return;
  }
}

bool CFormationMenu::Update() {
  const bool top = CMenuData::Update();
  GridWindow.Update();
  // The grid window has been updated by now, so it goes on animating while another menu has the
  // input.
  if (!top) return false;
  if (Moving) {
    UpdateMoving();
  } else {
    UpdateChoosing();
  }
  return true;
}

void CFormationMenu::UpdateChoosing() {
  PointAtPanel(MemberPanels[Cursor]);
  if (Repeated(KeyUp)) {
    PlaySE(0);
    StepCursor(-1);
  } else if (Repeated(KeyDown)) {
    PlaySE(0);
    StepCursor(+1);
  }
  if (Pressed(KeyCancel)) {
    PlaySE(2);
    Close();
    // Leaving here keeps a decide or menu key of the same frame from acting on a menu that has
    // just been closed.
    return;
  }
  if (Pressed(KeyDecide)) {
    PlaySE(1);
    // The target starts on the member's own cell, so deciding at once writes the same cell back.
    TargetColumn = GameState.FormationColumn[Cursor];
    TargetRow = GameState.FormationRow[Cursor];
    Moving = true;
  }
  if (Pressed(KeyMenu)) OpenMenu(MenuType::StatusMenu, this, Cursor);
}

// Steers the target cell alone; the formation in GameState stays as it was until decide. The
// directions form one else-if chain, so a frame moves the target along one axis at most, left
// being tested first.
void CFormationMenu::UpdateMoving() {
  // Half a cell, 32, is added to the cell's offset: column 2 gives X + 160.
  SetPointerCursorTarget(static_cast<int32_t>(GridWindow.X) + kCell * TargetColumn + 32,
                         static_cast<int32_t>(GridWindow.Y) + kCell * TargetRow + 32);
  // The target wraps round the grid: -1 becomes 3 and 4 becomes 0. The added 4 is needed because
  // the remainder of a negative number is negative in C++.
  const auto wrap = [](int32_t v) { return (v + 4) % 4; };
  if (Repeated(KeyLeft)) {
    PlaySE(0);
    TargetColumn = wrap(TargetColumn - 1);
  } else if (Repeated(KeyUp)) {
    PlaySE(0);
    TargetRow = wrap(TargetRow - 1);
  } else if (Repeated(KeyRight)) {
    PlaySE(0);
    TargetColumn = wrap(TargetColumn + 1);
  } else if (Repeated(KeyDown)) {
    PlaySE(0);
    TargetRow = wrap(TargetRow + 1);
  }
  if (Pressed(KeyDecide)) {
    // Whoever stands there, filled slot or not, takes the picked one's cell.
    for (int32_t other = 0; other < kActive; ++other) {
      // The picked member is passed over, since its entry must still hold the old cell for whoever
      // is moved there.
      if (other == Cursor) continue;
      if (GameState.FormationColumn[other] != TargetColumn ||
          GameState.FormationRow[other] != TargetRow) {
        continue;
      }
      GameState.FormationColumn[other] = GameState.FormationColumn[Cursor];
      GameState.FormationRow[other] = GameState.FormationRow[Cursor];
    }
    PlaySE(1);
    // This must follow the loop, which reads the old cell from these entries. With the picked
    // member at (0,1) and the target (2,3), the member at (2,3) first goes to (0,1), then the
    // picked one gets (2,3).
    GameState.FormationColumn[Cursor] = TargetColumn;
    GameState.FormationRow[Cursor] = TargetRow;
    Moving = false;
  } else if (Pressed(KeyCancel)) {
    PlaySE(2);
    // Only the target cell had moved, so there is nothing to restore.
    Moving = false;
  }
}

void CFormationMenu::Draw() {
  GridWindow.Draw(0xFFFFFFFF);
  // Four cells need five lines, at 16, 80, 144, 208 and 272. The length 258 is 4 x 64 plus the 2
  // of the last line's thickness, which closes the corner.
  for (int32_t i = 0; i < 5; ++i) {
    FillWindowRect(&GridWindow, 16 + kCell * i, 16, 2, 258, kGridLineColour);
  }
  for (int32_t i = 0; i < 5; ++i) {
    FillWindowRect(&GridWindow, 16, 16 + kCell * i, 258, 2, kGridLineColour);
  }
  for (int32_t i = 0; i < CCharaDataWindowMenu::kPanelCount; ++i) {
    MemberPanels[i].DrawStatus(i == Cursor);
  }
  // The arrow and the figures are placed by coordinates worked out from the window's position, so
  // they wait until it stands fully open.
  if (GridWindow.OpenState != CPlaneWindow::kOpenedState) return;
  const int32_t x = static_cast<int32_t>(GridWindow.X);
  const int32_t y = static_cast<int32_t>(GridWindow.Y);
  // The last two corners coincide, which makes the quad a triangle: its tip points left at x - 20,
  // and its base runs from y + 80 to y + 240.
  FillQuad(x - 20, y + 160, x + 20, y + 80, x + 20, y + 240, x + 20, y + 240, kArrowColour,
           kArrowColour, kArrowColour, kArrowColour);
  DrawFigures();
}

void CFormationMenu::DrawFigures() {
  const int32_t x = static_cast<int32_t>(GridWindow.X);
  const int32_t y = static_cast<int32_t>(GridWindow.Y);
  // Slot numbers are sorted here instead of the party itself, and the stable sort keeps members of
  // one row in slot order. The list names four slots and must grow with kActive, or the added
  // places would hold 0 and draw slot 0 again.
  int32_t order[kActive] = {0, 1, 2, 3};
  // Lower rows overlap the ones above them.
  std::stable_sort(std::begin(order), std::end(order), [](int32_t a, int32_t b) {
    return GameState.FormationRow[a] < GameState.FormationRow[b];
  });
  for (int32_t slot : order) {
    CPlayerCharacter& figure = Figures[slot];
    const int32_t column = GameState.FormationColumn[slot];
    const int32_t row = GameState.FormationRow[slot];
    uint32_t colour = 0xFFFFFFFF;
    if (slot == Cursor) {
      if (Moving) {
        // While moving, the picked member stays visible on its old cell in this colour, and a
        // second copy appears over the target below.
        colour = kPickedColour;
      } else {
        FillWindowRect(&GridWindow, kCell * column + 18, kCell * row + 18, 62, 62,
                       kChosenCellColour);
      }
    }
    if (figure.Present) figure.DrawAt(x + kCell * column, y + kCell * row - 16, colour, 1);
  }
  // The copy on the target is drawn after the sorted loop, so it covers the other figures whatever
  // their row. Its offset of -32 against the usual -16 lifts it 16 pixels above a standing figure.
  if (!Moving || !Figures[Cursor].Present) return;
  CPlayerCharacter& picked = Figures[Cursor];
  const int32_t tx = x + kCell * TargetColumn;
  const int32_t ty = y + kCell * TargetRow - 32;
  picked.DrawAt(tx, ty, 0xFFFFFFFF, 1);
  // A second pass at the same place adds the glow. The mode goes back to 0 so that later drawing
  // does not inherit it.
  SetBlendMode(5);
  picked.DrawAt(tx, ty, kTargetGlowColour, 1);
  SetBlendMode(0);
}

void CFormationMenu::Close() {
  GridWindow.Close();
  // This menu moved the member panels without setting them up, so it sends them home instead of
  // closing them.
  for (CCharaDataWindowMenu& panel : MemberPanels) panel.ReturnHome();
  CMenuData::Close();
}

// ------------------------------------------------------------ member change

CChangeMemberMenu::CChangeMemberMenu(int32_t parameter) {
  // This has to come first, because the panels and the wheel below are filled from the party
  // slots.
  NormalizeParty(GameState);
  // OwnsPanels must be known before the early exit below, since Close reads it.
  OwnsPanels = (parameter & kPanelsSetUp) == 0;
  EntryCount = 0;
  bool all_fixed = true;
  for (int32_t slot = 0; slot < kActive; ++slot) all_fixed = all_fixed && SlotFixed(slot);
  // With all the slots fixed there is nothing to choose, so the menu closes before any panel is
  // set up. Past this point at least one slot is free, which the slot search relies on.
  if (all_fixed) {
    PlaySE(4);
    Close();
    return;
  }
  for (int32_t slot = 0; slot < kActive; ++slot) {
    CCharaDataWindowMenu& panel = MemberPanels[slot];
    if (OwnsPanels) panel.Setup(0, 0, GameState.PartySlots[slot], false);
    // A fixed slot's panel stands 80 pixels further left than a free one, which sets it apart.
    panel.MoveTo(SlotFixed(slot) ? -80 : 0, 40 + 100 * slot);
  }
  BuildReserveWheel();
  ChosenSlot = -1;
  Cursor = -1;
  // The cursor is -1 here, so a step of +1 tests slot 0 first and stops at the first free slot.
  SelectNextFreeSlot(+1);
}

CChangeMemberMenu::~CChangeMemberMenu() {
  for (CCharaDataWindowMenu& panel : ReservePanels) panel.Destroy();
}

void CChangeMemberMenu::BuildReserveWheel() {
  EntryCount = 0;
  ReservePanels[0].Setup(640, 0, -1, false);
  ReserveIds[0] = -1;
  EntrySlots[0] = -1;
  // The empty entry benches the slot's member; the last active member stays.
  CanJoin[0] = ActiveMemberCount() > 1;
  EntryCount = 1;
  for (int32_t slot = kActive; slot < GameStateRecord::kPartySlotCount; ++slot) {
    const int32_t character = GameState.PartySlots[slot];
    // Entries are packed, so an entry's number does not tell its party slot and EntrySlots keeps
    // it. With slot 4 empty and slots 5 and 6 filled, entries 1 and 2 stand for slots 5 and 6.
    // Members beyond a full wheel are left out.
    if (character < 0 || EntryCount >= kWheelEntries) continue;
    // A barred member still gets an entry: Draw puts a band on it and decide refuses it.
    CanJoin[EntryCount] = !CharacterBarred(character);
    ReservePanels[EntryCount].Setup(640, 0, character, false);
    ReserveIds[EntryCount] = character;
    EntrySlots[EntryCount] = slot;
    ++EntryCount;
  }
  // The wheel starts on the first reserve member, or on the empty entry when there is none.
  WheelIndex = EntryCount > 1 ? 1 : 0;
}

void CChangeMemberMenu::ArrangeReserveWheel(int32_t selected) {
  for (int32_t i = 0; i < EntryCount; ++i) {
    // Neighbours lie 0.25 radians apart on a circle of radius 400 around (720, 180). The selected
    // entry has t = 0 and goes to (320, 180); the one after it goes to (332, 278).
    const double t = (i - selected) * 0.25;
    ReservePanels[i].MoveTo(static_cast<int32_t>(720 - 400 * std::cos(t)),
                            static_cast<int32_t>(180 + 400 * std::sin(t)));
  }
}

void CChangeMemberMenu::SelectNextFreeSlot(int32_t step) {
  for (int32_t tries = 0; tries < kActive; ++tries) {
    // The remainder is taken twice so that a step below 0 wraps: from 0 by -1, -1 % 4 is -1, and
    // adding 4 gives 3.
    Cursor = ((Cursor + step) % kActive + kActive) % kActive;
    if (!SlotFixed(Cursor)) return;
  }
}

bool CChangeMemberMenu::Update() {
  const bool top = CMenuData::Update();
  if (OwnsPanels) {
    for (int32_t slot = 0; slot < kActive; ++slot) MemberPanels[slot].Update();
  }
  for (CCharaDataWindowMenu& panel : ReservePanels) panel.Update();
  if (!top) return false;
  if (ChosenSlot < 0) {
    UpdateSlotChoice();
    if (State > 0) return true;
  } else if (!UpdateWheelChoice()) {
    return true;
  }
  ArrangeReserveWheel(WheelIndex);
  return true;
}

void CChangeMemberMenu::UpdateSlotChoice() {
  PointAtPanel(MemberPanels[Cursor]);
  if (Pressed(KeyCancel)) {
    PlaySE(2);
    Close();
    return;
  }
  if (Pressed(KeyDecide)) {
    PlaySE(1);
    ChosenSlot = Cursor;
    // Cursor changes its meaning here, from a party slot to a wheel entry; ChosenSlot keeps the
    // slot meanwhile. Starting from WheelIndex brings back the entry the wheel last stood on.
    Cursor = WheelIndex;
    PointerCursor::Counter = 0;
    return;
  }
  if (Pressed(KeyMenu)) OpenMenu(MenuType::StatusMenu, this, Cursor);
  if (Repeated(KeyUp)) {
    PlaySE(0);
    SelectNextFreeSlot(-1);
  } else if (Repeated(KeyDown)) {
    PlaySE(0);
    SelectNextFreeSlot(+1);
  }
}

bool CChangeMemberMenu::UpdateWheelChoice() {
  PointAtPanel(ReservePanels[Cursor]);
  if (Pressed(KeyCancel)) {
    PlaySE(2);
    // Cursor becomes a party slot again, the one the wheel was opened for.
    Cursor = ChosenSlot;
    ChosenSlot = -1;
    return false;
  }
  // The empty entry has the id -1 and no status to show. The first reserve slot is 4, so its
  // parameter is 28 + 4 = 32.
  if (Pressed(KeyMenu) && ReserveIds[Cursor] >= 0) {
    // The status screen counts reserve members from 32.
    OpenMenu(MenuType::StatusMenu, this, 28 + EntrySlots[Cursor]);
  }
  if (Repeated(KeyUp)) {
    PlaySE(0);
    Cursor = Cursor == 0 ? EntryCount - 1 : Cursor - 1;
    WheelIndex = Cursor;
  } else if (Repeated(KeyDown)) {
    PlaySE(0);
    Cursor = Cursor >= EntryCount - 1 ? 0 : Cursor + 1;
    WheelIndex = Cursor;
  }
  if (Pressed(KeyDecide)) {
    PointerCursor::Counter = 0;
    if (!CanJoin[Cursor]) {
      PlaySE(4);
      // ChosenSlot is kept after a refusal, so another entry can be tried at once.
      return true;
    }
    PlaySE(1);
    // The empty entry passes -1 here, which takes the member out of the slot.
    SetPartySlot(ChosenSlot, ReserveIds[Cursor], GameState);
    // The panel shows its new character where it stands, keeping its way home.
    CCharaDataWindowMenu& panel = MemberPanels[ChosenSlot];
    const int32_t home_x = panel.HomeX, home_y = panel.HomeY;
    const int32_t target_x = panel.TargetX, target_y = panel.TargetY;
    panel.Setup(static_cast<int32_t>(panel.X), static_cast<int32_t>(panel.Y),
                GameState.PartySlots[ChosenSlot], false);
    // With its old target restored, a panel caught in mid-slide goes on to the same place.
    panel.HomeX = home_x, panel.HomeY = home_y;
    panel.TargetX = target_x, panel.TargetY = target_y;
    // The ids, slots and permissions of the entries are out of date after the change. The active
    // count may have changed too, and with it whether the empty entry may be chosen.
    BuildReserveWheel();
    Cursor = ChosenSlot;
    ChosenSlot = -1;
  }
  return true;
}

void CChangeMemberMenu::DrawBand(CCharaDataWindowMenu& panel, const char* text) {
  FillWindowRect(&panel, -20, 15, 320, 40, kBandColour);
  DrawWindowText(&panel, text, 0, 0, 24, kBandTextColour, TextRight);
}

void CChangeMemberMenu::Draw() {
  for (int32_t slot = 0; slot < kActive; ++slot) {
    CCharaDataWindowMenu& panel = MemberPanels[slot];
    // In the wheel stage Cursor counts wheel entries, so the marked party panel has to come from
    // ChosenSlot.
    const int32_t marked = ChosenSlot >= 0 ? ChosenSlot : Cursor;
    panel.DrawStatus(slot == marked);
    if (SlotFixed(slot) && panel.Visible) DrawBand(panel, "変更不可！");
  }
  for (int32_t entry = 0; entry < EntryCount; ++entry) {
    CCharaDataWindowMenu& panel = ReservePanels[entry];
    // In the slot stage Cursor is a party slot and would mark an unrelated entry, hence the test
    // of ChosenSlot.
    panel.DrawStatus(ChosenSlot >= 0 && entry == Cursor);
    if (!CanJoin[entry] && panel.Visible) DrawBand(panel, "参加不可！");
  }
}

void CChangeMemberMenu::Close() {
  if (OwnsPanels) {
    for (CCharaDataWindowMenu& panel : MemberPanels) panel.Close();
  }
  for (CCharaDataWindowMenu& panel : ReservePanels) panel.Close();
  // A free-space copy depends on an active member having the skill on its board, so a changed
  // line-up can end it. The clean-up runs at each close, whether or not a member was changed.
  ClearUnlearnedFreeSpaceSkills(GameState);
  CMenuData::Close();
}
