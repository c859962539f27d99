/*
 * Checks how a party member's item rows take, wear, merge, spend and rearrange items, and which
 * items go to the storehouse. The list has eight rows: 0 to 2 for weapons, 3 for armour, 4 and 5
 * for accessories, 6 and 7 for use items. A typical test writes Items and the worn rows directly,
 * calls Recalc, makes the call under test, then reads back rows, commands and the hand-overs
 * collected by a shared fake link.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include "character_fixture.h"
#include "database/record_sources.h"
#include "support/fake_links.h"

namespace {

// The numbers index ItemTable. Zero is a real item, so a row is tested for emptiness against
// kEmpty or ItemId::None, not against 0.
constexpr int32_t kSword = 0, kSpear = 18, kAxe = 36, kBow = 54;
constexpr int32_t kArmour = 94, kArmour2 = 95;
constexpr int32_t kShield = 122, kHelm = 138, kHelm2 = 139, kGlove = 154, kTalisman = 186;
constexpr int32_t kHerb = 256;   // three charges
constexpr int32_t kGem = 288;    // stackable
constexpr int32_t kSeed = 384;   // not stackable
constexpr ItemEntry kEmpty{};

using ItemList = CharacterTest;

TEST_F(ItemList, AFourthWeaponPushesRowTwoToTheStorehouse) {
  CPlayerData m = Member();
  m.Items[0] = {kSword, 0};
  m.Items[1] = {kSpear, 0};
  m.Items[2] = {kAxe, 0};
  m.MainWeaponRow = 1;
  m.Recalc();
  // The bow enters row 0, sword and spear move down one, and the axe falls out of row 2. AddItem
  // also makes the newcomer the main weapon and refreshes the commands without another Recalc.
  EXPECT_EQ(m.AddItem(kBow, 0), 0);
  EXPECT_EQ(m.Items[0], (ItemEntry{kBow, 0}));
  EXPECT_EQ(m.Items[1], (ItemEntry{kSword, 0}));
  EXPECT_EQ(m.Items[2], (ItemEntry{kSpear, 0}));
  EXPECT_EQ(m.MainWeaponRow, 0);
  EXPECT_EQ(Commands(m), (std::vector<int32_t>{4}));
  ASSERT_EQ(HandOvers().size(), 1u);
  EXPECT_EQ(HandOvers()[0], (PartyStateLinkFake::HandOver{kAxe, 0, true, &m}));
  EXPECT_EQ(FakePartyStateLink().Stock[kAxe], 1);
}

TEST_F(ItemList, AddItemPlacesByKind) {
  struct Case {
    const char* name;
    std::vector<std::pair<int32_t, ItemEntry>> before;  // row, entry
    int32_t item, count;
    int32_t row;
    ItemEntry at_row;
    std::vector<int32_t> returned;
  };
  // 95 + 10 would be 105, but AddItem stops a stack at 99. A count of 0 stands for one unit on
  // both sides, so 0 added to 0 gives 2. An item without a place gives -1 and hands nothing over.
  const Case cases[] = {
      {"stack of 95 plus 10 is 99", {{6, {kGem, 95}}}, kGem, 10, 6, {kGem, 99}, {}},
      {"a stack of 0 counts as 1", {{7, {kGem, 0}}}, kGem, 0, 7, {kGem, 2}, {}},
      {"seeds never stack", {{6, {kSeed, 1}}}, kSeed, 1, 7, {kSeed, 1}, {}},
      {"armour replaces row 3", {{3, {kArmour, 0}}}, kArmour2, 0, 3, {kArmour2, 0}, {kArmour}},
      {"an accessory of the same word is replaced",
       {{4, {kShield, 0}}, {5, {kHelm, 0}}}, kHelm2, 0, 5, {kHelm2, 0}, {kHelm}},
      {"else the first empty accessory row", {{4, {kShield, 0}}}, kGlove, 0, 5, {kGlove, 0}, {}},
      {"no accessory row left", {{4, {kShield, 0}}, {5, {kHelm, 0}}}, kGlove, 0, -1, kEmpty, {}},
      {"a use item takes the first empty use row", {{6, {kHerb, 3}}}, kHerb, 2, 7, {kHerb, 2}, {}},
      {"no use row left", {{6, {kHerb, 3}}, {7, {kSeed, 1}}}, kGem, 1, -1, kEmpty, {}},
      {"no item has no place", {}, ItemId::None, 0, -1, kEmpty, {}},
      {"a number outside the table has no place", {}, 417, 0, -1, kEmpty, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePartyStateLink().Reset();
    CPlayerData m = Member();
    for (const auto& [row, entry] : c.before) m.Items[row] = entry;
    m.Recalc();
    EXPECT_EQ(m.AddItem(c.item, c.count), c.row);
    if (c.row >= 0) {
      EXPECT_EQ(m.Items[c.row], c.at_row);
    }
    std::vector<int32_t> returned;
    for (const auto& hand_over : HandOvers()) returned.push_back(hand_over.Item);
    EXPECT_EQ(returned, c.returned);
  }
}

// The second hex digit pair picks the kind (1 weapons, 2 armour, 3 accessories) and the last pair
// the entry. Entry 0 of the weapons is the main weapon; the other filled weapon rows follow.
TEST_F(ItemList, FindEquipSlot) {
  CPlayerData m = Member();
  m.Items[0] = {kSword, 0};
  m.Items[2] = {kSpear, 0};
  m.Items[3] = {kArmour, 0};
  m.Items[4] = {kShield, 0};
  m.AccessoryRows[1] = 4;
  m.Recalc();
  EXPECT_EQ(m.FindEquipSlot(0x100), -1);  // nothing worn
  EXPECT_EQ(m.FindEquipSlot(0x101), 0);   // then the first weapon row
  EXPECT_EQ(m.FindEquipSlot(0x102), 2);
  EXPECT_EQ(m.FindEquipSlot(0x103), -1);
  // Bit 0x10000 starts the count after the main weapon's entry, so 0x10100 gives the same row as
  // 0x101.
  EXPECT_EQ(m.FindEquipSlot(0x10100), 0);
  EXPECT_EQ(m.FindEquipSlot(0x10101), 2);
  m.MainWeaponRow = 2;
  EXPECT_EQ(m.FindEquipSlot(0x100), 2);
  EXPECT_EQ(m.FindEquipSlot(0x101), 0);  // the cycle wraps past the end of the list
  EXPECT_EQ(m.FindEquipSlot(0x102), -1);
  EXPECT_EQ(m.FindEquipSlot(0x200), -1);
  EXPECT_EQ(m.FindEquipSlot(0x201), 3);
  EXPECT_EQ(m.FindEquipSlot(0x300), -1);
  EXPECT_EQ(m.FindEquipSlot(0x301), 4);
  EXPECT_EQ(m.FindEquipSlot(0x302), -1);  // beyond the slots
  EXPECT_EQ(m.FindEquipSlot(0x400), -1);
}

TEST_F(ItemList, EquipRowAccessorySlots) {
  CPlayerData m = Member();
  m.Items[4] = {kShield, 0};
  m.Items[5] = {kHelm, 0};
  m.Items[6] = {kHelm2, 0};
  m.Items[7] = {kTalisman, 0};
  m.AccessoryRows[0] = 4;
  m.AccessoryRows[1] = 5;
  m.Recalc();
  // The slot is chosen by kind first, so the second helm takes slot 1 from row 5 and the shield
  // keeps slot 0. A slot stores a row number, not an item.
  EXPECT_TRUE(m.EquipRow(6, false));  // a helm replaces the helm of slot 1
  EXPECT_EQ(m.AccessoryRows[0], 4);
  EXPECT_EQ(m.AccessoryRows[1], 6);
  EXPECT_FALSE(m.EquipRow(7, false));  // a talisman with both slots taken by other kinds
  EXPECT_EQ(m.AccessoryRows[2], -1);
  EXPECT_TRUE(m.EquipRow(7, true));  // the preview's extra slot
  EXPECT_EQ(m.AccessoryRows[2], 7);
  EXPECT_FALSE(m.EquipRow(8, false));  // an empty row changes nothing
  EXPECT_FALSE(m.EquipRow(16, false));
  EXPECT_FALSE(m.EquipRow(-1, false));
}

TEST_F(ItemList, UnequipRow) {
  CPlayerData m = Member();
  m.Items[1] = {kSpear, 0};
  m.Items[4] = {kShield, 0};
  m.MainWeaponRow = 1;
  m.AccessoryRows[0] = 4;
  m.Recalc();
  EXPECT_EQ(Commands(m), (std::vector<int32_t>{2}));
  // This value names the main weapon without its row. Afterwards UnequipRow(1) returns false,
  // because row 1 is no longer worn.
  EXPECT_TRUE(m.UnequipRow(CPlayerData::kUnequipMainWeapon));
  EXPECT_EQ(m.MainWeaponRow, -1);
  EXPECT_EQ(Commands(m), (std::vector<int32_t>{0}));
  EXPECT_FALSE(m.UnequipRow(1));
  EXPECT_TRUE(m.UnequipRow(4));
  EXPECT_EQ(m.AccessoryRows[0], -1);
}

TEST_F(ItemList, RowsOutsideTheListReadEmptyAndAreNotWritten) {
  CPlayerData m = Member();
  // Items has more rows than the list uses: Items[8] exists but lies past ListSize, so the setters
  // must leave it alone.
  ASSERT_EQ(m.ListSize, 8);
  m.SetItemEntryCount(7, kHerb, 2);
  m.SetItemEntry(8, kHerb);
  m.SetItemEntry(-1, kHerb);
  EXPECT_EQ(m.GetItemEntry(7), (ItemEntry{kHerb, 2}));
  EXPECT_EQ(m.Items[8], kEmpty);
  EXPECT_EQ(m.GetItemEntry(8), kEmpty);
  EXPECT_EQ(m.GetItemEntry(99), kEmpty);
  m.SetItemEntry(7, kSeed);
  EXPECT_EQ(m.GetItemEntry(7), (ItemEntry{kSeed, 0}));
}

TEST_F(ItemList, MergeAndCharges) {
  CPlayerData m = Member();
  m.Items[0] = {kGem, 60};
  m.Items[6] = {kGem, 60};
  m.Items[7] = {kHerb, 2};
  m.Recalc();
  // Equal items are pulled into the named row: 60 from row 0 joins 60 in row 6. The limit of 99 in
  // AddItem does not apply here.
  m.MergeItemStack(6);
  EXPECT_EQ(m.Items[6], (ItemEntry{kGem, 120}));
  EXPECT_EQ(m.Items[0], kEmpty);
  m.MergeItemStack(7);  // a herb is not stackable
  EXPECT_EQ(m.Items[7], (ItemEntry{kHerb, 2}));

  FakeRecordSources().Reset();
  // The result tells whether charges remain after this use: 2 to 1 is true, 1 to 0 is false. The
  // spent herb keeps its row with count 0.
  EXPECT_TRUE(m.UseChargeItem(7));
  EXPECT_EQ(m.Items[7].Count, 1);
  EXPECT_FALSE(m.UseChargeItem(7));
  EXPECT_EQ(m.Items[7], (ItemEntry{kHerb, 0}));
  EXPECT_TRUE(m.UseChargeItem(6));  // not a charge item: nothing changes
  EXPECT_EQ(m.Items[6].Count, 120);
}

TEST_F(ItemList, ArrangePutsTheMainWeaponFirst) {
  CPlayerData m = Member();
  m.Items[0] = {kSpear, 0};
  m.Items[2] = {kSword, 0};
  m.Items[4] = {kHelm, 0};
  m.Items[5] = {kShield, 0};
  m.Items[7] = {kHerb, 3};
  m.MainWeaponRow = 2;
  m.AccessoryRows[0] = 5;
  m.AccessoryRows[1] = 4;
  m.Recalc();
  // Accessories follow slot order, so the shield of slot 0 goes to row 4 and the helm of slot 1 to
  // row 5. The worn-row numbers must be rewritten with the moves, or they would point to the wrong
  // items.
  m.ArrangeItemList();
  EXPECT_EQ(List(m), (std::vector<ItemEntry>{{kSword, 0}, {kSpear, 0}, kEmpty, kEmpty,
                                             {kShield, 0}, {kHelm, 0}, {kHerb, 3}, kEmpty}));
  EXPECT_EQ(m.MainWeaponRow, 0);
  EXPECT_EQ(m.ArmourRow, -1);
  EXPECT_EQ(m.AccessoryRows[0], 4);
  EXPECT_EQ(m.AccessoryRows[1], 5);
  EXPECT_TRUE(HandOvers().empty());
}

TEST_F(ItemList, ArrangeSendsLooseEquipmentToTheStorehouse) {
  CPlayerData m = Member();
  m.Items[3] = {kArmour, 0};
  m.Items[6] = {kArmour2, 0};  // an unworn armour in a use-item row
  m.Items[7] = {kGem, 4};
  m.ArmourRow = 3;
  m.Recalc();
  // The worn armour keeps row 3, which leaves the second one no place in the list; the gems close
  // up to row 6.
  m.ArrangeItemList();
  EXPECT_EQ(List(m), (std::vector<ItemEntry>{kEmpty, kEmpty, kEmpty, {kArmour, 0}, kEmpty, kEmpty,
                                             {kGem, 4}, kEmpty}));
  ASSERT_EQ(HandOvers().size(), 1u);
  EXPECT_EQ(HandOvers()[0].Item, kArmour2);
  EXPECT_EQ(FakePartyStateLink().Stock[kArmour2], 1);
}

TEST_F(ItemList, ArrangeKeepsUseItemsThatSatInEquipmentRows) {
  CPlayerData m = Member();
  m.Items[0] = {300, 1};
  m.Items[1] = {kHerb, 2};
  m.Items[6] = {kSeed, 1};
  m.Items[7] = {kSeed + 1, 1};
  m.Recalc();
  m.ArrangeItemList();
  // The use-item window takes the two from the first remaining row; the
  // other two still have their place in the list.
  EXPECT_EQ(m.Items[6], (ItemEntry{300, 1}));
  EXPECT_EQ(m.Items[7], (ItemEntry{kHerb, 2}));
  // A multiset ignores rows but keeps duplicates, so it shows a doubled item as well as a lost
  // one.
  std::multiset<int32_t> kept;
  for (const ItemEntry& entry : List(m)) {
    if (entry.Item != ItemId::None) kept.insert(entry.Item);
  }
  EXPECT_EQ(kept, (std::multiset<int32_t>{300, kHerb, kSeed, kSeed + 1}));
  EXPECT_TRUE(HandOvers().empty());
}

// Over many mixed lists, every item ends in the list or handed to the
// storehouse; merged stacks keep their units (an entry counts at least 1).
TEST_F(ItemList, ArrangeNeverLosesAnItem) {
  const int32_t pool[] = {kSword, kSpear, kBow, kArmour, kArmour2, kShield, kHelm,
                          kTalisman, kHerb, 257, 300, kSeed, 330, ItemId::None, ItemId::None};
  uint32_t state = 12345;
  // The fixed start gives the same lists on every run, so a failing trial can be repeated. The
  // upper bits are used because the low bits of such a generator repeat in short cycles.
  auto next = [&](uint32_t n) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % n;
  };
  for (int32_t trial = 0; trial < 400; ++trial) {
    SCOPED_TRACE(trial);
    FakePartyStateLink().Reset();
    CPlayerData m = Member();
    for (int32_t row = 0; row < m.ListSize; ++row) {
      m.Items[row] = ItemEntry{pool[next(std::size(pool))], 0};
    }
    // The results run from -1, nothing worn, to row 7. They ignore what the row holds, so a worn
    // row may be empty or of another kind.
    m.MainWeaponRow = static_cast<int32_t>(next(9)) - 1;
    m.ArmourRow = static_cast<int32_t>(next(9)) - 1;
    m.AccessoryRows[0] = static_cast<int32_t>(next(9)) - 1;
    m.AccessoryRows[1] = static_cast<int32_t>(next(9)) - 1;
    m.Recalc();
    // Two stackable entries of count 0 make 2 units before, and one merged entry of 2 gives the
    // same total after. Other items count once per entry, whatever their charges.
    auto units = [](std::map<int32_t, int32_t>& into, int32_t item, int32_t count) {
      if (item == ItemId::None) return;
      const bool stackable = (ItemTable[item]->Flags & ItemFlags::Stackable) != 0;
      into[item] += stackable ? std::max(count, 1) : 1;
    };
    std::map<int32_t, int32_t> before, after;
    for (const ItemEntry& entry : m.Items) units(before, entry.Item, entry.Count);
    m.ArrangeItemList();
    for (const ItemEntry& entry : m.Items) units(after, entry.Item, entry.Count);
    for (const auto& hand_over : HandOvers()) units(after, hand_over.Item, hand_over.Count);
    EXPECT_EQ(after, before);
    // The totals take in the whole Items array, so an item pushed past ListSize would still be
    // counted there; this loop catches it.
    for (int32_t row = m.ListSize; row < CPlayerData::kItemRows; ++row) {
      EXPECT_EQ(m.Items[row], kEmpty);
    }
  }
}

}  // namespace
