/*
 * Runs a purchase in two phases: the goods list takes the keys until an affordable item is decided
 * on, then the target grid takes them, and a successful Buy hands them back to the list. Each shop
 * constructor builds the windows through the CommonOnly constructor and then calls its own
 * BuildGoods, which ends in SetGoods. Buying, help, preview and drawing all learn the item from
 * SelectedItem, so they agree on it. Purchases change GameState directly, and DrawInfo reads it
 * every frame, so the new totals show without a refresh.
 */
#include "menus/shop_menus.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "database/item_data.h"
#include "game/game_state.h"
#include "game/inventory.h"
#include "game/shop_stock.h"
#include "game/sound_helpers.h"
#include "menus/menu_helpers.h"
#include "platform/input.h"
#include "ui/item_help_text.h"
#include "ui/pointer_cursor.h"
#include "ui/window_sources.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr int32_t kRightAligned = 2;
// The y at which EquippedList waits whenever no equipped items are to be shown.
constexpr int32_t kListParkY = 660;
// With a width of 320 the compare window covers x -400 to -80 here, wholly left of 0.
constexpr int32_t kCompareParkX = -400;
constexpr int32_t kCompareAwayX = -480;
constexpr int32_t kCompareY = 260;
constexpr int32_t kCompareShownX = 30;

bool Pressed(int key) { return GameSystem.VirtualKeyCounters[key] == 1; }

bool IsItemId(int32_t item) { return item >= 0 && item < ItemId::Count; }

// An id outside the table falls back to the "no item" record, so callers can use the reference
// without checking the id first.
CItemData& Item(int32_t item) { return *ItemTable[IsItemId(item) ? item : ItemId::None]; }

// A negative price is charged as nothing.
int32_t PriceOf(int32_t item) { return std::max(Item(item).Price, 0); }

// Both the id range and the record's own flag must agree, because DrawInfo casts the record to
// CEquipmentData on the strength of this answer.
bool IsEquipmentRecord(int32_t item) {
  return ItemId::IsEquipment(item) && (Item(item).Flags & ItemFlags::Equipment) != 0;
}

// Text in a window's client area, right end at client x `right`.
void DrawRightAligned(const CPlaneWindow& window, const char* text, int32_t right, int32_t y) {
  // Right-aligned text is placed by its distance from the client area's right edge, the client
  // being 24 narrower than the window. In InfoWindow, 320 wide, a `right` of 286 gives 320 - 24 -
  // 286 = 10.
  DrawWindowText(&window, text, 0, window.Width - 24 - right, y, 0, kRightAligned);
}

}  // namespace

// BuildGoods is not called here: a virtual call made during construction reaches the version of
// the class under construction, so a derived menu would get the shop's goods. Each menu's own
// constructor calls it afterwards.
CShopMenu::CShopMenu(int32_t parameter, CommonOnly) {
  Phase = kChoosingGoods;
  // A parameter of 0x203 opens list 3 with the reserve members in the grid and the storehouse left
  // out.
  ShopList = parameter & 0xFF;
  CElement* none[1] = {ItemTable[ItemId::None]};
  GoodsList.SetupFromPointers(40, 80, 320, none, nullptr, 1, 8, nullptr, true);
  HelpWindow.Open(40, 30, 560, 50);
  InfoWindow.Open(40, 320, 320, 130);
  EquippedList.SetupFromPointers(30, kListParkY, 320, none, nullptr, 1, 1, nullptr, false);
  EquippedList.Highlight = false;
  CompareWindow.Open(kCompareParkX, kCompareY, 320, 214);
  Grid.Setup(360, 80, (parameter & kNoReserve) == 0, (parameter & kNoStorehouse) == 0);
  Target = Grid.Count > 0 ? Grid.Entries[0] : TargetGrid::kStorehouse;
}

CShopMenu::CShopMenu(int32_t parameter) : CShopMenu(parameter, CommonOnly{}) {
  BuildGoods();
  RefreshHelpText();
}

// `items` and `values` run in parallel and must have the same length, since row i takes its flags
// from values[i].
void CShopMenu::SetGoods(const std::vector<int32_t>& items, const std::vector<int32_t>& values) {
  std::vector<CElement*> rows;
  for (int32_t item : items) rows.push_back(&Item(item));
  GoodsList.SetupFromPointers(40, 80, 320, rows.data(), nullptr, static_cast<int32_t>(rows.size()),
                              8, values.data(), true);
}

void CShopMenu::BuildGoods() {
  const int32_t month = GameState.Month;
  std::vector<int32_t> items;
  // A list number from a script or a month from a save outside the table
  // reads as an empty row: nothing indexes past it.
  auto take_row = [&](int32_t m) {
    const int32_t* row = ShopStockTable.Row(ShopList, m);
    const int32_t length = ShopStockTable.RowLength(ShopList, m);
    for (int32_t i = 0; i < length; ++i) {
      if (IsItemId(row[i])) items.push_back(row[i]);
    }
  };
  take_row(month);
  // Marks where the current month's goods end. They keep the table's order and get the new mark,
  // and only what follows is sorted. In month 3, with row 3 holding 20, 5 and rows 2 and 1 holding
  // 9 and 4, the list reads 20, 5, 4, 9. Month 1 has no earlier rows to add.
  const size_t fresh = items.size();
  for (int32_t m = month - 1; m >= 1; --m) take_row(m);
  std::stable_sort(items.begin() + static_cast<std::ptrdiff_t>(fresh), items.end());
  std::vector<int32_t> values(items.size(), ItemRowFlags::BuyPrice);
  for (size_t i = 0; i < fresh; ++i) values[i] |= ItemRowFlags::NewMark;
  SetGoods(items, values);
}

int32_t CShopMenu::SelectedItem() {
  const CElement* row = GoodsList.GetSelected();
  // The list's shared empty row is recognised by its address and counts as no selection, just like
  // a null row or an id out of range.
  if (row == nullptr || row == &CListWindow::EmptyListRow() || !IsItemId(row->Value)) {
    return ItemId::None;
  }
  return row->Value;
}

bool CShopMenu::CanAfford() {
  const int32_t item = SelectedItem();
  return item != ItemId::None && PriceOf(item) <= GameState.Money;
}

// The price is not compared with the money here, so CanAfford must have been asked first. Update
// does that on Decide, and the answer still holds in the target phase because the goods cursor
// gets no input then. Every refusal returns before the money is touched.
bool CShopMenu::Buy() {
  const int32_t item = SelectedItem();
  if (item == ItemId::None) return false;
  // From EquipmentEnd on the item is counted in ItemStock whatever Target says, which is why
  // Update can buy birthstones without asking for a target.
  if (item >= ItemId::EquipmentEnd || Target == TargetGrid::kStorehouse) {
    // Refused rather than charged: the produce never enters the storehouse,
    // and a full stack of 99 would swallow the purchase.
    if (ItemId::IsProduce(item) || GameState.ItemStock[item] >= kStorehouseCap) return false;
    GameState.ItemStock[item] += 1;
  } else {
    if (Target < 0 || Target >= GameStateRecord::kCharacterCount) return false;
    CPlayerData& member = GameState.Characters[Target];
    if (member.AddItem(item, 0) < 0) return false;
    member.ArrangeItemList();
  }
  PlaySE(15);
  // PriceOf never goes below 0, so a record with a negative price cannot add money.
  GameState.Money -= PriceOf(item);
  return true;
}

void CShopMenu::RefreshHelpText() { HelpText = GetItemHelpText(SelectedItem(), false); }

void CShopMenu::UpdateWindows(bool goods_input) {
  GoodsList.UpdateCursor(goods_input);
  HelpWindow.Update();
  InfoWindow.Update();
  CompareWindow.Update();
  EquippedList.UpdateCursor(false);
  Grid.Window.Update();
}

// The windows and the grid are updated under the phase the frame began with. A Decide that opens
// the target phase is therefore not read by the grid in the same frame, and the goods list does
// not move in the frame that ends it.
bool CShopMenu::Update() {
  const bool top = CMenuData::Update();
  // Kept so that the help text is fetched again only when the cursor has really moved, not every
  // frame.
  const int32_t before = GoodsList.Cursor;
  UpdateWindows(top && Phase == kChoosingGoods);
  const int32_t moved_to = top && Phase == kChoosingTarget ? Grid.Update() : -1;
  if (!top) return false;

  if (Phase == kChoosingGoods) {
    if (GoodsList.Cursor != before) RefreshHelpText();
    if (Pressed(KeyCancel)) {
      PlaySE(2);
      Close();
    } else if (Pressed(KeyDecide)) {
      if (!CanAfford()) {
        PlaySE(4);
      } else if (SelectedItem() >= ItemId::FirstBirthstone) {
        // Straight into the storehouse; the sound of the sale is the answer.
        if (!Buy()) PlaySE(4);
      } else {
        PlaySE(1);
        ShowTargetPreview();
        Phase = kChoosingTarget;
      }
    }
    return true;
  }

  // The move is applied before Decide is read, so pressing both in one frame buys for the target
  // just reached.
  if (moved_to >= 0) {
    Target = moved_to;
    UpdateTargetPreview();
  }
  if (Pressed(KeyDecide)) {
    PointerCursor::Counter = 0;
    // A refused purchase stays in the target phase, so another member can be tried or the choice
    // cancelled.
    if (Buy()) {
      EndTargetPhase();
    } else {
      PlaySE(4);
    }
  } else if (Pressed(KeyCancel)) {
    PlaySE(2);
    EndTargetPhase();
  }
  return true;
}

// Opens both windows at their waiting places, the compare window fully at once, so that
// UpdateTargetPreview only has to move them in. For the storehouse or an item that is no equipment
// they stay out of view.
void CShopMenu::ShowTargetPreview() {
  const int32_t item = SelectedItem();
  if (Target != TargetGrid::kStorehouse && IsEquipmentRecord(item)) {
    // UpdateTargetPreview attaches the member and previews the item.
    CompareWindow.Open(kCompareParkX, kCompareY, 320, 214);
    CompareWindow.FinishOpening();
    EquippedList.Open(30, kListParkY, EquippedList.Width, EquippedList.Height);
  }
  UpdateTargetPreview();
}

// Called on entering the target phase and after each move on the grid. Without a valid member both
// windows are sent away, and an item that is no equipment leaves them where they are.
void CShopMenu::UpdateTargetPreview() {
  const int32_t item = SelectedItem();
  if (Target == TargetGrid::kStorehouse || Target < 0 ||
      Target >= GameStateRecord::kCharacterCount) {
    CompareWindow.MoveTo(kCompareAwayX, CompareWindow.TargetY);
    EquippedList.MoveTo(30, kListParkY);
    return;
  }
  if (!IsEquipmentRecord(item)) return;

  CPlayerData& member = GameState.Characters[Target];
  CompareWindow.MoveTo(kCompareShownX, CompareWindow.TargetY);
  CompareWindow.Member = &member;
  CompareWindow.Shown = &CompareWindow.Copy;
  CompareWindow.PreviewEquip(-1, item);

  // The rows the item would compete with: the weapons, the armour, or the
  // accessory rows, one per accessory slot.
  int32_t first = 0;
  int32_t count = 3;
  // The tests go from the highest ids down, each taking what the one before left over. Accessories
  // start at row 4, armour is row 3 alone, and lower ids keep the weapon rows 0 to 2.
  if (item >= ItemId::FirstShield) {
    first = 4;
    count = std::clamp(member.AccessorySlots, 0, CPlayerData::kAccessorySlotCapacity);
  } else if (item >= ItemId::FirstArmour) {
    first = 3;
    count = 1;
  }
  int32_t ids[kMemberItemRows];
  int32_t flags[kMemberItemRows];
  GetCharacterItems(member, ids, flags);
  std::vector<CElement*> rows;
  std::vector<int32_t> values;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t row = first + i;
    // A row beyond the member's list becomes a "no item" row with no flags, so an unused slot is
    // still shown and the list keeps `count` rows.
    const bool inside = row < kMemberItemRows && row < member.ListSize;
    rows.push_back(&Item(inside ? ids[row] : ItemId::None));
    values.push_back(inside ? flags[row] : 0);
  }
  // Setting the list up again would put it back at x 30. Its present position is carried over, so
  // changing members while it is still moving does not make it jump.
  const double x = EquippedList.X, y = EquippedList.Y;
  EquippedList.SetupFromPointers(30, static_cast<int32_t>(y), 320, rows.data(), nullptr, count,
                                 count, values.data(), false);
  EquippedList.X = x;
  EquippedList.Highlight = false;
  // Places the list just above the compare window, higher the more rows it has. With TargetY at
  // 260, three rows give 260 - 78 - 31 = 151 and one row gives 203.
  EquippedList.MoveTo(30, CompareWindow.TargetY - 26 * count - 31);
  EquippedList.FinishOpening();
}

void CShopMenu::EndTargetPhase() {
  Phase = kChoosingGoods;
  CompareWindow.MoveTo(kCompareAwayX, CompareWindow.TargetY);
  EquippedList.MoveTo(30, kListParkY);
}

// Later windows cover earlier ones, so the equipped list and the compare window come last: they
// move in over the goods list.
void CShopMenu::Draw() {
  GoodsList.Draw(kWhite);
  HelpWindow.Draw(kWhite);
  if (HelpText) DrawWindowText(&HelpWindow, HelpText.get(), 0, 0, 0, 0, 0);
  Grid.Draw();
  InfoWindow.Draw(kWhite);
  DrawInfo();
  EquippedList.Draw(kWhite);
  DrawWindowText(&EquippedList, "現在の装備", 2, 0, -8, 0xFF800000, 0);
  CompareWindow.Draw(kWhite);
}

void CShopMenu::DrawInfo() {
  const int32_t item = SelectedItem();
  CItemData& record = Item(item);
  char text[64];
  DrawWindowText(&InfoWindow, GetItemKindLabel(record), 0, 0, -4, 0, 0);

  if (IsEquipmentRecord(item)) {
    const auto& equipment = static_cast<const CEquipmentData&>(record);
    const struct {
      const char* label;
      int32_t value;
      double scale;
    } bonuses[] = {
        {"LP", equipment.BonusLP, 0.15},
        {"攻撃力", equipment.BonusAttack, 1.0},
        {"防御力", equipment.BonusDefence, 1.0},
        {"魔法攻撃", equipment.BonusMagicAttack, 1.0},
        {"魔法防御", equipment.BonusMagicDefence, 1.0},
        {"すばやさ", equipment.BonusSpeed, 2.0},
    };
    int32_t line = 0;
    for (const auto& bonus : bonuses) {
      if (bonus.value == 0) continue;
      // The fourth line sits at y 16 + 16 * 3 = 64, exactly where the fill begins, so the note
      // replaces it: with five or more bonuses three are shown, then "...etc". Bonuses of 0 use no
      // line and do not count.
      if (line == 4) {
        // No room for a fifth line: a note that there is more.
        FillWindowRect(&InfoWindow, 20, 64, InfoWindow.Width - 24 - 20, InfoWindow.Height - 24 - 64,
                       0xFFFFFFB0);
        DrawWindowText(&InfoWindow, "...etc", 2, 70, 64, 0, 0);
        break;
      }
      const bool up = bonus.value > 0;
      const int32_t y = 16 + 16 * line;
      DrawWindowText(&InfoWindow, bonus.label, 2, 20, y, 0, 0);
      std::snprintf(text, sizeof text, "%+d", bonus.value);
      DrawWindowText(&InfoWindow, text, 2, 80, y, up ? 0xFFB00000 : 0xFF0000B0, 0);
      // The power of 0.7 flattens large values and the leading 1 keeps the smallest bonus visible.
      // Attack +10 gives 1 + 5 = 6 pixels, LP +100 gives 1 + int(25.1 * 0.15) = 4.
      const int32_t length =
          1 + static_cast<int32_t>(std::pow(std::abs(static_cast<double>(bonus.value)), 0.7) *
                                   bonus.scale);
      // Gains grow to the right from x 80 and losses to the left: a loss 6 pixels long starts at
      // 74.
      FillWindowRect(&InfoWindow, up ? 80 : 80 - length, 24 + 16 * line, length, 6,
                     up ? 0xFFFFB0B0 : 0xFFB0B0FF);
      ++line;
    }
    if (equipment.GrantedCount > 0) {
      std::snprintf(text, sizeof text, "特殊効果： %d 種", equipment.GrantedCount);
      DrawWindowText(&InfoWindow, text, 2, 10, 80, 0, 0);
      for (int32_t i = 0; i < equipment.GrantedCount; ++i) {
        DrawWindowSprite(&InfoWindow, GetWindowSources().SystemSheet(), 0, 16, 48, 16, 16,
                         30 + 10 * i, 90, 16, 16, kWhite);
      }
    }
  }
  if (item != ItemId::None) {
    DrawWindowText(&InfoWindow, "所持総数:", 0, 160, 0, 0, 0);
    std::snprintf(text, sizeof text, "%d コ", CountItem(GameState, item, false, 2));
    DrawRightAligned(InfoWindow, text, 286, 10);
  }
  DrawWindowText(&InfoWindow, "所持金:", 0, 160, 70, 0, 0);
  std::snprintf(text, sizeof text, "%d M", GameState.Money);
  DrawRightAligned(InfoWindow, text, 286, 90);
}

void CShopMenu::Close() {
  GoodsList.Close();
  HelpWindow.Close();
  Grid.Window.Close();
  InfoWindow.Close();
  CompareWindow.Close();
  EquippedList.Close();
  CMenuData::Close();
}

// Goes through CommonOnly, since the public shop constructor would first fill the list from
// ShopStockTable.
CFleaMarketMenu::CFleaMarketMenu(int32_t parameter) : CShopMenu(parameter, CommonOnly{}) {
  BuildGoods();
  RefreshHelpText();
}

// Every slot gets a row, even an empty one, so that row i is slot i; Buy depends on this when it
// clears the slot under the cursor. Building the list also clears MarketNew for the goods shown,
// while the mark in the row comes from the slot's own FleaMarketNew.
void CFleaMarketMenu::BuildGoods() {
  std::vector<int32_t> items;
  std::vector<int32_t> values;
  for (int32_t i = 0; i < GameStateRecord::kFleaGoodsCount; ++i) {
    int32_t good = GameState.FleaMarketGoods[i];
    if (good < 0 || good >= GameStateRecord::kItemCount) good = ItemId::None;
    if (good != ItemId::None) GameState.MarketNew[good] = 0;
    items.push_back(good);
    values.push_back(GameState.FleaMarketNew[i] ? ItemRowFlags::BuyPrice | ItemRowFlags::NewMark
                                                : ItemRowFlags::BuyPrice);
  }
  SetGoods(items, values);
}

bool CFleaMarketMenu::Buy() {
  const int32_t item = SelectedItem();
  if (!CShopMenu::Buy()) return false;
  GameState.MarketStock[item] -= 1;
  const int32_t cursor = GoodsList.Cursor;
  // The row is blanked and not removed, which keeps rows and slots aligned and the cursor in
  // place. SelectedItem then reads "no item" there, so CanAfford refuses a second sale.
  if (cursor >= 0 && cursor < GoodsList.Count) GoodsList.Rows[cursor] = &Item(ItemId::None);
  if (cursor >= 0 && cursor < GameStateRecord::kFleaGoodsCount) {
    GameState.FleaMarketGoods[cursor] = ItemId::None;
  }
  return true;
}
