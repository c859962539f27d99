/*
 * Shows the bag of the outing and lets the player look through it or take everything.
 * OverItemPanel holds the state and switches between two modes: choosing between the two answers,
 * and browsing the rows. Its Update returns true on the frame the bag is emptied, and
 * COverItemMenu answers by closing the menus under MenuRoot. The menu also decides at construction
 * whether the member panels are its own to set up, update, draw and close, and every later step
 * follows that one flag.
 */
#include "menus/over_item_menu.h"

#include "database/item_data.h"
#include "game/game_state.h"
#include "game/inventory.h"
#include "game/sound_helpers.h"
#include "menus/item_use.h"
#include "menus/menu_helpers.h"
#include "platform/input.h"
#include "ui/chara_data_windows.h"
#include "ui/item_help_text.h"
#include "ui/pointer_cursor.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr int32_t kChoiceX[2] = {160, 230};
constexpr int32_t kHiddenPanels[4][2] = {{-320, -100}, {640, -100}, {-320, 480}, {640, 480}};

bool Pressed(int key) { return GameSystem.VirtualKeyCounters[key] == 1; }
bool Repeated(int key) { return KeyRepeat(key) == 1; }

// One row for each bag entry, empty ones included, so a list row and its ItemBag index are the
// same number. Update and ReloadHelp index the bag with the cursor and depend on this.
struct BagRows {
  CElement* rows[GameStateRecord::kBagSize];
  int32_t flags[GameStateRecord::kBagSize];

  BagRows() {
    for (int32_t i = 0; i < GameStateRecord::kBagSize; ++i) {
      const ItemBagEntry& entry = GameState.ItemBag[i];
      rows[i] = ItemTable.Contains(entry.Item) ? ItemTable[entry.Item] : &EmptyItem();
      // The count sits above the low 16 bits: three of an item give 196608 plus the Count flag.
      flags[i] = entry.Count * 65536 + ItemRowFlags::Count;
    }
  }
};

}  // namespace

void OverItemPanel::Init() {
  Active = true;
  Choice = kLook;
  Mode = kChoosing;
  QuestionWindow.Open(10, 60, 320, 60);
  // The list is set up before ReloadHelp runs, because that reads the list's cursor.
  const BagRows bag;
  BagList.SetupFromPointers(310, 70, 320, bag.rows, nullptr, GameStateRecord::kBagSize,
                            GameStateRecord::kBagSize, bag.flags, true);
  HelpWindow.Setup(GameState.ItemBag[0].Item, 10, 120);
  ReloadHelp();
}

// The help window keeps its own id and text, so this has to run whenever the cursor moves or the
// bag's contents change.
void OverItemPanel::ReloadHelp() {
  const int32_t cursor = BagList.Cursor;
  const int32_t item = cursor >= 0 && cursor < GameStateRecord::kBagSize
                           ? GameState.ItemBag[cursor].Item
                           : ItemId::None;
  HelpWindow.ItemId = item;
  HelpWindow.HelpText = GetItemHelpText(item, true);
}

void OverItemPanel::Refill() {
  const BagRows bag;
  BagList.SetElementsFromPointers(bag.rows, nullptr, GameStateRecord::kBagSize, bag.flags);
  ReloadHelp();
}

bool OverItemPanel::Update(bool input_allowed) {
  if (!Active) return false;
  // The rows follow the keys only while browsing, which leaves the keys to the two answers in the
  // other mode. A result of 0 or more reports a move.
  const int32_t moved = BagList.UpdateCursor(input_allowed && Mode == kBrowsing);
  QuestionWindow.Update();
  HelpWindow.Update();
  // The windows are updated before this exit, so they go on while another menu has the input.
  if (!input_allowed) return false;
  if (moved >= 0) ReloadHelp();

  if (Mode == kChoosing) {
    SetPointerCursorTarget(static_cast<int32_t>(QuestionWindow.X) + kChoiceX[Choice],
                           static_cast<int32_t>(QuestionWindow.Y) + 35);
    if (Repeated(KeyLeft)) {
      PlaySE(0);
      // Wraps round: left from kLook goes to kTake, and right from kTake goes to kLook.
      Choice = Choice == kLook ? kTake : Choice - 1;
    } else if (Repeated(KeyRight)) {
      PlaySE(0);
      Choice = Choice == kTake ? kLook : Choice + 1;
    } else if (Pressed(KeyDecide)) {
      PointerCursor::Counter = 0;
      PlaySE(1);
      if (Choice == kLook) {
        Mode = kBrowsing;
      } else {
        EmptyBag(GameState, true);
        // COverItemMenu closes the menus on this result, so no refill of the now emptied rows is
        // done here.
        return true;
      }
    }
    return false;
  }

  if (Pressed(KeyDecide)) {
    const int32_t row = BagList.Cursor;
    const int32_t item = row >= 0 && row < GameStateRecord::kBagSize ? GameState.ItemBag[row].Item
                                                                       : ItemId::None;
    // A field item is used on the spot; another row shows its help instead. Contains is tested
    // first so that the table isn't read with an unknown id.
    if (ItemTable.Contains(item) && (ItemTable[item]->Flags & ItemFlags::FieldUsable) != 0) {
      UseItem(kFromBag, kNoTarget, row, MenuRoot);
      // Using the item may have changed the bag, so rows and help are read again in place.
      Refill();
    } else if (CElement* selected = BagList.GetSelected()) {
      selected->ShowHelp(BagList.RowValues[static_cast<size_t>(row)]);
    }
  } else if (Pressed(KeyCancel)) {
    PlaySE(2);
    // Cancel steps back to the two answers; the choosing branch above doesn't read this key.
    Mode = kChoosing;
  }
  return false;
}

void OverItemPanel::Draw() {
  BagList.Draw(kWhite);
  HelpWindow.Draw(kWhite);
  QuestionWindow.Draw(kWhite);
  if (!QuestionWindow.Visible) return;
  // The highlight is filled before the text so that the labels lie on top of it.
  FillWindowRect(&QuestionWindow, kChoiceX[Choice], 20, 50, 10, CListWindow::kHighlightColour);
  DrawWindowText(&QuestionWindow, "アイテム入手！", 0, 0, 0, 0, 0);
  DrawWindowText(&QuestionWindow, "確認", 0, 160, 10, 0, 0);
  DrawWindowText(&QuestionWindow, "入手", 0, 230, 10, 0, 0);
}

COverItemMenu::COverItemMenu(int32_t) {
  Panel.Init();
  const CCharaDataWindowMenu& first = MemberPanels[0];
  // Panel 0 stands for the whole set: if it is visible and fully open, the panels are taken to
  // belong to another menu.
  PanelsShared = first.Visible && first.OpenState == CPlaneWindow::kOpenedState;
  if (!PanelsShared) {
    // Off the corners, so that they slide in only for the member choice.
    for (int32_t i = 0; i < 4; ++i) {
      MemberPanels[i].Setup(kHiddenPanels[i][0], kHiddenPanels[i][1], GameState.PartySlots[i],
                            false);
    }
    SetupRosterPanels();
  }
}

// A menu opened from here may have used up an item, so the rows are rebuilt when it closes.
void COverItemMenu::OnResume() { Panel.Refill(); }

bool COverItemMenu::Update() {
  const bool top = CMenuData::Update();
  const bool taken = Panel.Update(top);
  // Shared panels are updated by the menu that owns them; doing it here too would update them
  // twice in a frame.
  if (!PanelsShared) {
    for (CCharaDataWindowMenu& panel : MemberPanels) panel.Update();
  }
  if (!top) return false;
  // Can only be true for the top menu, since the panel returns false when it is given no input.
  if (taken) {
    PlaySE(2);
    CMenuData::CloseChildren(MenuRoot);
  }
  return true;
}

void COverItemMenu::Draw() {
  Panel.Draw();
  if (PanelsShared) return;
  for (CCharaDataWindowMenu& panel : MemberPanels) panel.DrawStatus(false);
}

void COverItemMenu::Close() {
  Panel.BagList.Close();
  Panel.QuestionWindow.Close();
  Panel.HelpWindow.Close();
  if (!PanelsShared) {
    for (CCharaDataWindowMenu& panel : MemberPanels) {
      // Skips panels that are already past the opened state.
      if (panel.Visible && panel.OpenState <= CPlaneWindow::kOpenedState) panel.Close();
    }
  }
  CMenuData::Close();
}
