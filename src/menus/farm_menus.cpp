/*
 * Hands grown produce to the active party and plants the party's seeds. CFarmMenu alternates
 * between two phases: a crop is chosen, then a row of a member, and after each placement both
 * lists are rebuilt from GameState, which holds the real data. CSeedMenu changes GameState at the
 * start of each animation, so the frames that follow are display, driven by Timer. FarmPlanted
 * links the two: the seed menu adds to it, and the farm menu lists the crops for which it is above
 * zero.
 */
#include "menus/farm_menus.h"

#include <cstdio>

#include "database/character_data.h"
#include "database/item_data.h"
#include "database/record_sources.h"
#include "game/game_state.h"
#include "game/inventory.h"
#include "game/party_helpers.h"
#include "game/party_members.h"
#include "game/sound_helpers.h"
#include "platform/input.h"
#include "ui/chara_data_windows.h"
#include "ui/item_help_text.h"
#include "ui/pointer_cursor.h"
#include "ui/window_sources.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr int32_t kActiveSlots = GameStateRecord::kActiveSlotCount;
constexpr int32_t kFirstProduce = ItemId::FirstProduce;
constexpr int32_t kFirstSeed = ItemId::FirstSeed;
// Rows 0-2 the weapons, 3 the armour; the accessory rows follow.
constexpr int32_t kFirstAccessoryRow = 4;

bool Pressed(int key) { return GameSystem.VirtualKeyCounters[key] == 1; }

// An id outside the table comes back as the record of ItemId::None, so a bad entry is listed as an
// empty row.
CElement* ItemRecord(int32_t item) {
  return ItemTable[item >= 0 && item < ItemId::Count ? item : ItemId::None];
}

// Gives -1 for a slot out of range; callers test the result with IsCharacterId before using it as
// an index.
int32_t ActiveCharacter(int32_t slot) {
  return slot >= 0 && slot < kActiveSlots ? GameState.PartySlots[slot] : -1;
}

bool InActiveParty(int32_t character) {
  for (int32_t slot = 0; slot < kActiveSlots; ++slot) {
    if (GameState.PartySlots[slot] == character) return true;
  }
  return false;
}

// The produce rows of a member: after the weapons, the armour and its
// accessory rows, one per extra row.
int32_t FirstHerbRow(const CPlayerData& member) { return kFirstAccessoryRow + member.AccessorySlots; }

}  // namespace

// The order matters at the end: the crop list is filled after the discard, so its counts are taken
// from the cleared state, and the help text is refreshed last because the call made through
// SetupMemberList still saw the placeholder row in CropList.
CFarmMenu::CFarmMenu(int32_t parameter) {
  OwnsPanels = (parameter & kFromMonthStart) == 0;
  if (OwnsPanels) {
    for (int32_t i = 0; i < kActiveSlots; ++i) {
      MemberPanels[i].Setup(650, 40, GameState.PartySlots[i], false);
    }
  }
  // Set up on an item row so that the rows take an item row's height.
  CElement* none_row[] = {ItemRecord(ItemId::None)};
  CropList.SetupFromPointers(5, 30, 320, none_row, nullptr, 1, 12, nullptr, true);
  InfoWindow.Open(5, 374, 320, 70);
  Selector.Init(0, false, 315, 40);
  MemberSlot = 0;
  SetupMemberList();

  // Produce kept outside the active party is given up; any other item in
  // those rows stays where it is.
  for (int32_t character = 0; character < GameStateRecord::kCharacterCount; ++character) {
    if (InActiveParty(character)) continue;
    CPlayerData& member = GameState.Characters[character];
    // With 2 accessory slots the produce rows start at 4 + 2 = 6, and 3 extra rows make them 6, 7
    // and 8.
    const int32_t first = FirstHerbRow(member);
    for (int32_t row = first; row < first + member.UseItemRows; ++row) {
      if (ItemId::IsProduce(member.GetItemEntry(row).Item)) member.SetItemEntryCount(row, ItemId::None, 0);
    }
  }
  for (int32_t crop = 0; crop < kCropCount; ++crop) GameState.ItemStock[kFirstProduce + crop] = 0;

  FillCropList();
  RefreshHelpText();
}

CFarmMenu::~CFarmMenu() {
  CropList.Destroy();
  MemberList.Destroy();
}

int32_t CFarmMenu::CropOfRow(int32_t row) const {
  return row >= 0 && row < CropRowCount ? CropRows[row] : -1;
}

// Lists planted crops without gaps, so a row number is not a crop number: if crops 3 and 10 are
// planted they take rows 0 and 1, and CropOfRow(1) gives 10. TakenCounts goes by row, not by crop.
void CFarmMenu::FillCropList() {
  CElement* rows[kCropCount];
  int32_t values[kCropCount];
  CropRowCount = 0;
  for (int32_t crop = 0; crop < kCropCount; ++crop) {
    if (GameState.FarmPlanted[crop] <= 0) continue;
    const int32_t k = CropRowCount++;
    CropRows[k] = crop;
    rows[k] = ItemTable[kFirstProduce + crop];
    // Spent produce still counts as taken, so using one up does not free another from the same
    // crop.
    TakenCounts[k] =
        CountItem(GameState, kFirstProduce + crop, false, 2) + GameState.SpentProduce[crop];
    // The count travels in the top eight bits beside the row flags: 3 taken gives 0x03000000 plus
    // Farm. The shift is done unsigned because a count of 128 or more would reach the sign bit.
    values[k] = static_cast<int32_t>(static_cast<uint32_t>(TakenCounts[k]) << 24) |
                ItemRowFlags::Farm;
  }
  CropList.SetElementsFromPointers(rows, nullptr, CropRowCount, values);
}

// Rebuilds the list for MemberSlot, as members can differ in their number of extra rows. A slot
// without a character gets no rows, and MemberPhaseInput then refuses the decide key.
void CFarmMenu::SetupMemberList() {
  const int32_t character = ActiveCharacter(MemberSlot);
  const int32_t rows = IsCharacterId(character) ? GameState.Characters[character].UseItemRows : 0;
  CElement* none_row[] = {ItemRecord(ItemId::None)};
  MemberList.SetupFromPointers(315, 140, 320, none_row, nullptr, 1, rows, nullptr, true);
  FillMemberHerbRows();
  CursorToFirstEmpty();
}

void CFarmMenu::FillMemberHerbRows() {
  const int32_t character = ActiveCharacter(MemberSlot);
  CElement* rows[CPlayerData::kItemRows];
  int32_t count = 0;
  if (IsCharacterId(character)) {
    const CPlayerData& member = GameState.Characters[character];
    const int32_t first = FirstHerbRow(member);
    // The second condition keeps the writes inside the local array whatever UseItemRows says.
    for (int32_t row = first; row < first + member.UseItemRows && count < CPlayerData::kItemRows;
         ++row) {
      rows[count++] = ItemRecord(member.GetItemEntry(row).Item);
    }
  }
  MemberList.SetElementsFromPointers(rows, nullptr, count, nullptr);
  RefreshHelpText();
}

// Leaves the cursor where it is when no row is empty; the player can then replace produce already
// held.
void CFarmMenu::CursorToFirstEmpty() {
  for (int32_t row = 0; row < MemberList.Count; ++row) {
    const CElement* element = MemberList.Rows[row];
    if (element != nullptr && element->Value == ItemId::None) {
      MemberList.SetCursor(row);
      return;
    }
  }
}

// Follows Phase, so it has to be called after Phase, a cursor or a list's rows have changed. With
// no row selected the text is cleared.
void CFarmMenu::RefreshHelpText() {
  const CElement* row = nullptr;
  if (Phase == kChoosingCrop) row = CropList.GetSelected();
  if (Phase == kChoosingRow) row = MemberList.GetSelected();
  HelpText = row != nullptr ? GetItemHelpText(row->Value, true) : nullptr;
}

bool CFarmMenu::Update() {
  const bool top = CMenuData::Update();
  // The lists are updated even when another menu is on top, but with false, so that their cursors
  // do not take keys. The same goes for the member's list and the selector.
  const int32_t crop_moved = CropList.UpdateCursor(top && Phase == kChoosingCrop);
  InfoWindow.Update();
  const int32_t new_slot = Selector.Update(top && Phase == kChoosingRow);
  const int32_t row_moved = MemberList.UpdateCursor(top && Phase == kChoosingRow);
  if (OwnsPanels) {
    for (int32_t i = 0; i < kActiveSlots; ++i) MemberPanels[i].Update();
  }
  if (!top) return false;
  // A change of member is handled before the keys, so a decide press in the same frame acts on the
  // member now shown. It also follows the row cursor's update, which lets CursorToFirstEmpty have
  // the last word.
  if (new_slot >= 0) {
    MemberSlot = new_slot;
    SetupMemberList();
  }
  if (crop_moved >= 0 || row_moved >= 0) RefreshHelpText();
  if (Phase == kChoosingCrop) {
    CropPhaseInput();
  } else {
    MemberPhaseInput();
  }
  return true;
}

void CFarmMenu::CropPhaseInput() {
  if (Pressed(KeyCancel)) {
    PlaySE(2);
    Close();
    return;
  }
  if (!Pressed(KeyDecide)) return;
  const int32_t row = CropList.Cursor;
  const int32_t crop = CropOfRow(row);
  // The crop test comes first because it also guards the index into TakenCounts. With a crop count
  // of 4, a third taken piece still lets one more through, and a fourth makes the key buzz.
  if (crop < 0 || TakenCounts[row] >= GetCropCount(GameState, crop)) {
    PlaySE(4);
    return;
  }
  PlaySE(1);
  Phase = kChoosingRow;
  CursorToFirstEmpty();
  RefreshHelpText();
}

void CFarmMenu::MemberPhaseInput() {
  if (Pressed(KeyCancel)) {
    PlaySE(2);
    Phase = kChoosingCrop;
    RefreshHelpText();
    return;
  }
  if (!Pressed(KeyDecide)) return;
  const int32_t character = ActiveCharacter(MemberSlot);
  const int32_t crop = CropOfRow(CropList.Cursor);
  if (!IsCharacterId(character) || crop < 0 || MemberList.Count == 0) {
    PlaySE(4);
    return;
  }
  CPlayerData& member = GameState.Characters[character];
  // The list shows just the produce rows, so its cursor is an offset: cursor 1 with a first row of
  // 6 means entry 7.
  const int32_t row = FirstHerbRow(member) + MemberList.Cursor;
  // Produce gives way to produce, never to another item: that row is refused.
  const int32_t held = member.GetItemEntry(row).Item;
  if (held != ItemId::None && !ItemId::IsProduce(held)) {
    PlaySE(4);
    return;
  }
  member.SetItemEntryCount(row, kFirstProduce + crop, 0);
  PlaySE(3);
  // Set before the rows are refilled, because FillMemberHerbRows refreshes the help text and that
  // goes by Phase.
  Phase = kChoosingCrop;
  FillMemberHerbRows();
  // Counted anew because the placement may have changed two crops: the one put in and the one it
  // replaced.
  FillCropList();
}

void CFarmMenu::Draw() {
  CropList.Draw(kWhite);
  InfoWindow.Draw(kWhite);
  DrawWindowTextLines(&InfoWindow, HelpText.get(), 0, -20);
  Selector.Draw();
  MemberList.Draw(kWhite);
}

void CFarmMenu::Close() {
  CropList.Close();
  InfoWindow.Close();
  // A member panel that the selector is using is sent home before the selector is switched off.
  // This happens even when the panels belong to the month start menu, which goes on using them.
  if (Selector.Active) {
    if (Selector.Slot >= 0 && Selector.Slot < CCharaDataWindowMenu::kPanelCount) {
      MemberPanels[Selector.Slot].ReturnHome();
    }
    Selector.Active = false;
  }
  MemberList.Close();
  // Panels that this menu did not set up are left open for their owner. Its own are closed unless
  // they are hidden or their state is already past opened.
  if (OwnsPanels) {
    for (CCharaDataWindowMenu& panel : MemberPanels) {
      if (panel.Visible && panel.OpenState <= CPlaneWindow::kOpenedState) panel.Close();
    }
  }
  HealAll(GameState);
  CMenuData::Close();
}

// The first kind is planted here, before any frame is shown, so leaving the animation early does
// not undo it.
CSeedMenu::CSeedMenu(int32_t /*parameter*/) {
  CountWindow.Open(80, 100, 240, 40);
  FieldWindow.Open(80, 140, 480, 240);
  if (!PlantNextKind()) PlaySE(4);
}

CSeedMenu::~CSeedMenu() = default;

bool CSeedMenu::SeedsLeft() {
  for (int32_t kind = 0; kind < CFarmMenu::kCropCount; ++kind) {
    if (CountItem(GameState, kFirstSeed + kind, false, 2) > 0) return true;
  }
  return false;
}

// One pass does two jobs: it plants the first kind found and adds up all kinds, so it must not
// stop at the first. Holding 3 seeds of kind 2 and 4 of kind 5 gives SeedTotal 7, SeedKind 2 and
// SeedCount 3; the next call finds 4 of kind 5.
bool CSeedMenu::PlantNextKind() {
  SeedTotal = 0;
  SeedKind = -1;
  for (int32_t kind = 0; kind < CFarmMenu::kCropCount; ++kind) {
    const int32_t n = CountItem(GameState, kFirstSeed + kind, false, 2);
    if (n <= 0) continue;
    SeedTotal += n;
    if (SeedKind >= 0) continue;
    GameState.FarmPlanted[kind] += n;
    SeedKind = kind;
    SeedCount = n;
    CountItem(GameState, kFirstSeed + kind, true, 2);
  }
  if (SeedKind < 0) {
    // A Timer beyond kAnimationEnd skips the animation, and together with the negative SeedKind
    // makes Draw show the notice at once.
    Timer = kNothingToPlant;
    HelpText.reset();
    return false;
  }
  Timer = 0;
  HelpText = GetItemHelpText(kFirstProduce + SeedKind, true);
  return true;
}

bool CSeedMenu::Update() {
  const bool top = CMenuData::Update();
  CountWindow.Update();
  FieldWindow.Update();
  if (!top) return false;
  SetPointerCursorTarget(640, 480);
  // Timer grows by one per call while the menu is on top, so each step is met once. Under another
  // menu the animation stands still.
  switch (Timer) {
    case 16: PlaySE(18); break;
    case 48: PlaySE(11); break;
    case 96:
    case 144: PlaySE(12); break;
    case 188: PlaySE(6); break;
    // The planted kind leaves the shown total here: 7 seeds with 3 planted becomes 4.
    case kAnimationEnd: SeedTotal -= SeedCount; break;
    default: break;
  }
  if (Pressed(KeyDecide) || Pressed(KeyMenu) || Pressed(KeyCancel)) {
    if (Timer < kAnimationEnd) {
      // From frame 188 on, the switch has already played this sound, so a skip plays it just
      // before then.
      if (Timer < 188) PlaySE(6);
      // The frame-220 step is passed over: the count keeps the planted kind.
      Timer = kAnimationEnd;
    } else if (!SeedsLeft()) {
      // The last result stays on the closing frames rather than the notice
      // that there are no seeds.
      Close();
      return false;
    } else {
      PlantNextKind();
    }
  }
  ++Timer;
  return true;
}

void CSeedMenu::Draw() {
  CountWindow.Draw(kWhite);
  // The first seed's record serves as the label for the total of all kinds.
  ItemTable[kFirstSeed]->DrawInList(&CountWindow, 0, -8, 0, kWhite);
  char text[32];
  std::snprintf(text, sizeof text, "×%d", SeedTotal);
  DrawWindowText(&CountWindow, text, 0, 0, -4, 0, 2);

  FieldWindow.Draw(kWhite);
  // The field jumps 4 pixels to the right for a single frame at 96 and again at 144, which makes
  // the shake.
  const int32_t field_x = Timer == 96 || Timer == 144 ? 204 : 200;
  DrawWindowSprite(&FieldWindow, GetWindowSources().SystemSheet(), 0, 128, 112, 32, 32, field_x,
                   140, 64, 64, kWhite);

  RecordSources& sources = GetRecordSources();
  // The seed flies left along a parabola: from (471, 145) at frame 16, over its top at (343, 60)
  // at frame 32, down to (223, 135) at frame 47.
  if (Timer >= 16 && Timer <= 47) {
    const int32_t t = Timer;
    DrawWindowSprite(&FieldWindow, sources.ItemIconSheet(4), 0, 224, 96, 32, 32, 599 - 8 * t,
                     (t - 32) * (t - 32) / 3 + 60, 32, 32, kWhite);
  }
  if (Timer >= 188 && SeedKind >= 0) {
    // Holding t at 221 lets the produce come to rest at (83, 156); without the limit it would go
    // on falling while the result is read. Its flight starts at (215, 145) on frame 188 and peaks
    // at y 60 on frame 204.
    const int32_t t = Timer < 221 ? Timer : 221;
    const int32_t icon = ItemTable[kFirstProduce + SeedKind]->Icon;
    if (icon >= 0 && icon < CItemData::kIconCount) {
      TextureHandle& sheet = sources.ItemIconSheet(icon / 64);
      // A sheet holds 64 icons in 8 columns of 32 pixels: icon 77 is on sheet 1 in column 5, row
      // 1, so sx is 160 and sy is 32.
      const int32_t sx = icon % 8 * 32, sy = icon / 8 % 8 * 32;
      const int32_t x = 967 - 4 * t, y = (t - 204) * (t - 204) / 3 + 60;
      // A half transparent black copy, drawn first and slightly offset, serves as the shadow.
      DrawWindowSprite(&FieldWindow, sheet, 0, sx, sy, 32, 32, x - 1, y + 2, 32, 32, 0x80000000);
      DrawWindowSprite(&FieldWindow, sheet, 0, sx, sy, 32, 32, x, y, 32, 32, kWhite);
    }
  }
  if (Timer > kAnimationEnd) {
    if (SeedKind < 0) {
      DrawWindowText(&FieldWindow, "タネがありません！", 0, 10, 10, kRed, 0);
    } else {
      DrawWindowText(&FieldWindow, "生産量が上がりました！", 0, 10, 10, kRed, 0);
      ItemTable[kFirstProduce + SeedKind]->DrawInList(&FieldWindow, 30, 40, 0, kWhite);
      std::snprintf(text, sizeof text, "×%d", SeedCount);
      DrawWindowText(&FieldWindow, text, 0, 240, 44, 0, 0);
      DrawWindowTextLines(&FieldWindow, HelpText.get(), 50, 60);
    }
  }
}

void CSeedMenu::Close() {
  CountWindow.Close();
  FieldWindow.Close();
  CMenuData::Close();
}
