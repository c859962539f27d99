/*
 * These tests check how items move between the places that hold them: members' lists, the bag, the
 * storehouse, the market and the flea market's eight slots. Each test arranges a plain
 * GameStateRecord, calls the free functions from the inventory code on it and compares the fields
 * they change. The fixture supplies a party with empty lists, so the expected numbers follow from
 * what the test itself puts in. Item 416 marks an empty place throughout, and a held entry with
 * Count 0 still stands for one unit. Tests that loop over cases share one state, so a case either
 * sets what it depends on or continues from the one before.
 */
#include "game/inventory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "database/item_data.h"
#include "database/character_data.h"
#include "game/party_members.h"
#include "game/shop_stock.h"
#include "platform/random.h"

namespace {

constexpr int32_t kGarnet = 288;    // stackable birthstone
constexpr int32_t kPlant = 260;     // produce with charges
constexpr int32_t kMoney500 = 321;  // "500 M"
constexpr int32_t kKeyItem = 331;   // always offered by the flea market
// Equipment, with a number below 256 where the use items start. Entries of it have Count 0 and are
// one unit each.
constexpr int32_t kSword = 5;
constexpr int32_t kSeed = 390;

// GoogleTest builds a new fixture for each TEST_F, so nothing leaks from test to test. Within a
// test the state carries over unless the test resets it.
class Inventory : public ::testing::Test {
 protected:
  void SetUp() override {
    state_ = {};
    // -1 is an empty party slot. Zero would not do, because it is the number of a character.
    for (int32_t& slot : state_.PartySlots) slot = -1;
    for (int32_t slot = 0; slot < 4; ++slot) {
      state_.PartySlots[slot] = slot;
      state_.Joined[slot] = 1;
    }
    // Slot 4 holds character 5, so the slot and the character number differ here, while slots 0 to
    // 3 hold the characters of the same number.
    state_.PartySlots[4] = 5;  // one member in the reserve
    state_.Joined[5] = 1;
    state_.Month = 1;
    // Every member as a new game makes it, with an empty list and nothing worn.
    for (int32_t c = 0; c < 15; ++c) {
      CPlayerData& m = state_.Characters[c];
      m.InitFromBase(c);
      for (ItemEntry& e : m.Items) e = ItemEntry{};
      // The worn rows are indexes into Items. They must be cleared together with the list, or they
      // would still point at rows that are now empty.
      m.MainWeaponRow = m.SecondWeaponRow = m.ArmourRow = -1;
      for (int32_t& row : m.AccessoryRows) row = -1;
      // Recalc runs after the list and the worn rows are cleared, so the derived values do not
      // reflect the starting equipment.
      m.Recalc();
      // Tests place items in rows up to 3, and a row at or past ListSize does not count as held. A
      // shorter list would make those tests fail for an unrelated reason.
      ASSERT_GE(m.ListSize, 4);
    }
  }

  // Indexed by character number, not by party slot: Row(5, 0) is the reserve member's first row.
  ItemEntry& Row(int32_t character, int32_t row) { return state_.Characters[character].Items[row]; }

  GameStateRecord state_;
};

// AddItem uses its count only for stacking items: 7 swords on a stock of 2 give 3, while 5 garnets
// on 10 give 15. The cap cuts the sum, so 98 + 5 ends at 99. Money raises Money by its value and
// leaves the stock alone.
TEST_F(Inventory, AddItemIntoTheStorehouse) {
  struct Case {
    const char* what;
    int32_t item, count, stock_before, stock_after, money_after;
  } cases[] = {
      {"plant never stored", kPlant, 1, 0, 0, 0},
      {"equipment one at a time", kSword, 7, 2, 3, 0},
      {"seed one at a time", kSeed, 3, 0, 1, 0},
      {"stack of 0 adds one", kGarnet, 0, 0, 1, 0},
      {"stack by its count", kGarnet, 5, 10, 15, 0},
      {"capped at 99", kGarnet, 5, 98, 99, 0},
      {"equipment at the cap", kSword, 1, 99, 99, 0},
      {"money goes to the money", kMoney500, 1, 0, 0, 500},
      {"other use items one at a time", kKeyItem, 4, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state_.ItemStock[c.item] = c.stock_before;
    state_.Money = 0;
    AddItem(state_, c.item, c.count);
    EXPECT_EQ(state_.ItemStock[c.item], c.stock_after);
    EXPECT_EQ(state_.Money, c.money_after);
  }
  // The whole stock array is compared with this copy, so a write to any entry shows up, not just
  // one to the item asked for.
  const GameStateRecord before = state_;
  AddItem(state_, -1, 1);
  AddItem(state_, 416, 1);
  AddItem(state_, 100000, 1);
  AddItemCount(state_, 416, 5);
  AddItemCount(state_, kPlant, 5);
  EXPECT_EQ(0, std::memcmp(&before.ItemStock, &state_.ItemStock, sizeof state_.ItemStock));
  // AddItemCount does use the count for equipment, unlike AddItem: 95 + 10 would be 105 and is cut
  // to 99, where a single unit would give 96.
  state_.ItemStock[kSword] = 95;
  AddItemCount(state_, kSword, 10);
  EXPECT_EQ(state_.ItemStock[kSword], 99);
}

// The return value is the number of units taken. Without `single` a stacking item gives up its
// whole stack, but equipment still gives one: a stock of 3 returns 1 and leaves 2.
TEST_F(Inventory, TakeItemFromTheStorehouse) {
  struct Case {
    const char* what;
    int32_t item;
    bool single;
    int32_t stock_before, returned, stock_after;
  } cases[] = {
      {"whole stack", kGarnet, false, 5, 5, 0},
      {"one of a stack", kGarnet, true, 5, 1, 4},
      {"equipment one", kSword, false, 3, 1, 2},
      {"none held", kSword, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state_.ItemStock[c.item] = c.stock_before;
    EXPECT_EQ(TakeItem(state_, c.item, c.single), c.returned);
    EXPECT_EQ(state_.ItemStock[c.item], c.stock_after);
  }
  EXPECT_EQ(TakeItem(state_, 416, false), 1);  // no item: 1, nothing taken
  EXPECT_EQ(TakeItem(state_, -5, false), 0);
}

// Members and bag give 3 + 1 + 1 = 5 in every mode. The storehouse's 4 are added never in mode 0,
// only when reachable in mode 1, and regardless in mode 2, which makes 9.
TEST_F(Inventory, CountItemOverMembersBagAndStorehouse) {
  Row(0, 3) = {kGarnet, 3};
  Row(5, 0) = {kGarnet, 0};  // the reserve counts too; a stack of 0 is one
  state_.ItemBag[2] = {kGarnet, 0};
  state_.ItemStock[kGarnet] = 4;
  struct Case {
    int32_t mode;
    bool reachable;
    int32_t count;
  } cases[] = {{0, false, 5}, {0, true, 5}, {1, false, 5}, {1, true, 9}, {2, false, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " reachable " << c.reachable);
    state_.StorehouseReachable = c.reachable;
    EXPECT_EQ(CountItem(state_, kGarnet, false, c.mode), c.count);
  }
  // With the third argument true the call also removes what it counted, from the reserve and the
  // storehouse too, so it must come after the plain counts.
  EXPECT_EQ(CountItem(state_, kGarnet, true, 2), 9);
  EXPECT_EQ(Row(0, 3).Item, 416);
  EXPECT_EQ(Row(5, 0).Item, 416);
  EXPECT_EQ(state_.ItemBag[2].Item, 416);
  EXPECT_EQ(state_.ItemStock[kGarnet], 0);
  EXPECT_EQ(CountItem(state_, kGarnet, false, 2), 0);
}

// What can pay is what RemoveItem with the storehouse can take, unit by
// unit: the reserve's items are not among it.
TEST_F(Inventory, CountRemovableItemIsWhatRemoveItemCanTake) {
  Row(0, 3) = {kGarnet, 3};
  Row(5, 0) = {kGarnet, 2};  // the reserve
  state_.ItemBag[2] = {kGarnet, 0};
  state_.ItemStock[kGarnet] = 4;
  state_.StorehouseReachable = false;
  // Member 0 gives 3, the bag's stack of 0 gives 1 and the storehouse 4. The storehouse counts
  // although it is out of reach, because the last argument asks for it.
  EXPECT_EQ(CountRemovableItem(state_, kGarnet, true), 3 + 1 + 4);
  EXPECT_EQ(CountRemovableItem(state_, kSword, true), 0);
  EXPECT_EQ(CountRemovableItem(state_, 416, true), 0);
  // Eight units are removable, so eight calls bring the count from 8 down through 7 to 0, one unit
  // a call.
  for (int32_t left = 7; left >= 0; --left) {
    RemoveItem(state_, kGarnet, true);
    EXPECT_EQ(CountRemovableItem(state_, kGarnet, true), left);
  }
  EXPECT_EQ(CountItem(state_, kGarnet, false, 2), 2) << "the reserve's stack stays";
}

TEST_F(Inventory, RemoveItemTakesTheFirstPlaceInOrder) {
  // One unit at a time: bag, storehouse (when reachable or asked), the active
  // members in slot order; the reserve never.
  Row(2, 2) = {kSword, 0};
  Row(1, 3) = {kSword, 0};
  // The sword is worn as well as held, so taking it must also clear the worn row.
  state_.Characters[1].MainWeaponRow = 3;
  Row(5, 0) = {kSword, 0};
  state_.ItemBag[4] = {kSword, 0};
  state_.ItemStock[kSword] = 1;
  struct Step {
    bool reachable, from_storehouse;
    const char* emptied;
  } steps[] = {
      {false, false, "bag"},        {false, false, "member 1"},  // storehouse not at hand
      {false, true, "storehouse"},  {true, false, "member 2"},
      {true, true, "nowhere"},
  };
  // The steps build on each other and cannot be reordered. The fourth reaches member 2 only
  // because the third took the storehouse's single sword, and by the fifth only the reserve's
  // sword is left.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.emptied);
    const GameStateRecord before = state_;
    const ItemEntry r1 = Row(1, 3), r2 = Row(2, 2);
    state_.StorehouseReachable = s.reachable;
    RemoveItem(state_, kSword, s.from_storehouse);
    const std::string what = s.emptied;
    // Each check compares "did this place change" with "should it have", so a step fails both when
    // the right place is untouched and when a second place changes.
    EXPECT_EQ(state_.ItemBag[4].Item != before.ItemBag[4].Item, what == "bag");
    EXPECT_EQ(state_.ItemStock[kSword] != before.ItemStock[kSword], what == "storehouse");
    EXPECT_EQ(Row(1, 3).Item != r1.Item, what == "member 1");
    EXPECT_EQ(Row(2, 2).Item != r2.Item, what == "member 2");
    EXPECT_EQ(Row(5, 0).Item, kSword);
  }
  EXPECT_EQ(state_.Characters[1].MainWeaponRow, -1);  // the removed row is taken off
}

// What a payment can be taken from: as many RemoveItem calls succeed as the
// count says, and a unit the reserve holds is neither counted nor taken.
TEST_F(Inventory, TheRemovableCountIsWhatRemoveItemCanTake) {
  constexpr int32_t kGem = 290;  // a month gem, one unit an entry
  Row(5, 1) = {kGem, 0};         // reserve member 5
  struct Case {
    const char* where;
    bool bag, store, active, reachable, from_storehouse;
    int32_t count;
  } cases[] = {
      {"reserve only", false, false, false, true, true, 0},
      {"bag", true, false, false, false, false, 1},
      {"storehouse asked", false, true, false, false, true, 2},
      {"storehouse at hand", false, true, false, true, false, 2},
      {"storehouse out of reach", false, true, false, false, false, 0},
      {"active member", false, false, true, false, false, 1},
      {"all places", true, true, true, false, true, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    // All three places are rewritten for every case, because the removals of the case before have
    // emptied them.
    state_.ItemBag[3] = c.bag ? ItemBagEntry{kGem, 0} : ItemBagEntry{};
    state_.ItemStock[kGem] = c.store ? 2 : 0;
    // Row 5 is a held item only if member 2's ListSize is above 5, since rows past the list are
    // not counted.
    Row(2, 5) = c.active ? ItemEntry{kGem, 0} : ItemEntry{};
    state_.StorehouseReachable = c.reachable;
    const int32_t count = CountRemovableItem(state_, kGem, c.from_storehouse);
    EXPECT_EQ(count, c.count);
    for (int32_t i = 0; i < count; ++i) RemoveItem(state_, kGem, c.from_storehouse);
    EXPECT_EQ(CountRemovableItem(state_, kGem, c.from_storehouse), 0) << "all of it taken";
    EXPECT_EQ(Row(5, 1).Item, kGem) << "the reserve's gem stays";
    // Mode 2 counts the storehouse whether or not it is at hand. Only the "storehouse out of
    // reach" case leaves its two gems there, giving 1 + 2 = 3; otherwise just the reserve's gem
    // remains.
    EXPECT_EQ(CountItem(state_, kGem, false, 2), 1 + (c.store && !c.reachable && !c.from_storehouse ? 2 : 0))
        << "the party-wide count still sees the reserve";
  }
  EXPECT_EQ(CountRemovableItem(state_, 416, true), 0);
  EXPECT_EQ(CountRemovableItem(state_, -3, true), 0);
}

TEST_F(Inventory, RemoveItemLowersStacksFirst) {
  state_.ItemBag[0] = {kGarnet, 3};
  RemoveItem(state_, kGarnet, false);
  EXPECT_EQ(state_.ItemBag[0].Count, 2);
  state_.ItemBag[0] = {416, 0};
  Row(0, 0) = {kGarnet, 2};
  RemoveItem(state_, kGarnet, false);
  EXPECT_EQ(Row(0, 0).Count, 1);
  // Taking the last unit of a stack empties the row. Leaving it at Count 0 would still be one
  // unit.
  RemoveItem(state_, kGarnet, false);
  EXPECT_EQ(Row(0, 0).Item, 416);
}

// PutItemInBag returns the slot it filled, or -1 once all ten are taken. Plants enter with their
// full charges from UseItemTable, indexed by item number minus 256, so 260 reads entry 4.
TEST_F(Inventory, BagFillsInOrderAndEmptiesToStorehouseOrMarket) {
  EXPECT_EQ(PutItemInBag(state_, kPlant), 0);
  EXPECT_EQ(state_.ItemBag[0].Count, UseItemTable[kPlant - 256].FullCount);
  EXPECT_GT(state_.ItemBag[0].Count, 0);
  EXPECT_EQ(PutItemInBag(state_, kGarnet), 1);
  EXPECT_EQ(state_.ItemBag[1].Count, 0);
  for (int i = 2; i < 10; ++i) EXPECT_EQ(PutItemInBag(state_, kSword), i);
  EXPECT_EQ(PutItemInBag(state_, kSword), -1);

  // A copy of the full bag, so that both ways of emptying it start from the same contents.
  GameStateRecord market = state_;
  EmptyBag(market, false);
  EXPECT_EQ(market.MarketStock[kSword], 8);
  EXPECT_EQ(market.MarketStock[kPlant], 1);
  EXPECT_EQ(market.MarketStock[kGarnet], 1);
  for (const ItemBagEntry& e : market.ItemBag) EXPECT_EQ(e.Item, 416);

  EmptyBag(state_, true);
  EXPECT_EQ(state_.ItemStock[kSword], 8);
  EXPECT_EQ(state_.ItemStock[kPlant], 0);  // plants do not enter the storehouse
  EXPECT_EQ(state_.ItemStock[kGarnet], 1);
  for (const ItemBagEntry& e : state_.ItemBag) EXPECT_EQ(e.Item, 416);
}

TEST_F(Inventory, CropCountRisesWithAbility320OfAnyJoinedCharacter) {
  state_.FarmPlanted[3] = 5;
  EXPECT_EQ(GetCropCount(state_, 3), 5);
  state_.Characters[5].AddAbility(320);  // in the reserve, joined
  EXPECT_EQ(GetCropCount(state_, 3), 8);
  // The ability added above still applies. Both results match (3n + 1) / 2 in integer division: 16
  // / 2 = 8 for 5, and -8 / 2 = -4 for -3.
  state_.FarmPlanted[3] = -3;
  EXPECT_EQ(GetCropCount(state_, 3), -4);  // truncating toward zero, as the game
  EXPECT_EQ(GetCropCount(state_, 32), 0);
}

// Lists count from 0 to 17 and months from 1 to 13; outside these Row gives null and RowLength 0.
// A month without goods still has a non-null row of length 0, and the zeros that end list 17's row
// are part of its length.
TEST(ShopStock, RowsByMonth) {
  struct Case {
    int32_t list, month;
    std::vector<int32_t> row;
  } cases[] = {
      {0, 1, {}},
      {0, 2, {289, 289, 159, 172, 186}},
      {0, 12, std::vector<int32_t>(15, 299)},
      {1, 10, {297, 297, 297, 297, 71, 310}},
      {2, 13, {299}},
      {3, 3, {}},
      {3, 10, {14, 32, 50, 68, 86}},
      {6, 5, {186, 187, 188, 189, 190, 191, 192}},
      {8, 10, {132, 149, 168, 181}},
      {8, 11, {133, 150, 167, 183}},
      {7, 11, {}},
      {10, 3, {41, 90}},
      {16, 12, {312, 299}},
      {17, 2, {325, 326, 327, 328, 329, 329, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "list " << c.list << " month " << c.month);
    const int32_t* row = ShopStockTable.Row(c.list, c.month);
    // Must stop the test on null, because the vector below is built from this pointer.
    ASSERT_NE(row, nullptr);
    const int32_t n = ShopStockTable.RowLength(c.list, c.month);
    EXPECT_EQ(std::vector<int32_t>(row, row + n), c.row);
  }
  EXPECT_EQ(ShopStockTable.Row(18, 1), nullptr);
  EXPECT_EQ(ShopStockTable.Row(0, 0), nullptr);
  EXPECT_EQ(ShopStockTable.Row(0, 14), nullptr);
  EXPECT_EQ(ShopStockTable.RowLength(-1, 1), 0);
}

// The amount added follows the shop row: list 0 has 289 twice in month 2, so difficulty 0 adds 2
// and difficulty 1 adds twice that, 4.
TEST_F(Inventory, UnlockMonthAddsTheMarketGoodsAndShopMarks) {
  struct Case {
    int32_t difficulty, month;
    bool business_317;
    int32_t item, added;
    uint8_t new_goods[4];
  } cases[] = {
      {0, 2, false, 289, 2, {1, 1, 1, 1}},
      {1, 2, false, 289, 4, {1, 1, 1, 1}},
      {0, 3, false, 290, 2, {1, 0, 1, 1}},
      {0, 5, false, 292, 2, {1, 0, 0, 0}},  // general store list 5 has no month 5
      {0, 5, true, 292, 2, {1, 0, 0, 1}},   // list 6 has
      {0, 12, false, 299, 15, {1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "difficulty " << c.difficulty << " month " << c.month);
    // A full reset is needed for each case. UnlockMonth ignores a month not above Month, so the
    // second case, month 2 again, would otherwise add nothing.
    state_ = {};
    SetUp();
    state_.Difficulty = c.difficulty;
    if (c.business_317) state_.Characters[0].AddAbility(317);
    UnlockMonth(state_, c.month);
    EXPECT_EQ(state_.Month, c.month);
    EXPECT_EQ(state_.MarketStock[c.item], c.added);
    EXPECT_EQ(state_.MarketNew[c.item], 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(state_.ShopNewGoods[i], c.new_goods[i]) << i;
  }
  // A month not above Month changes nothing, new-goods markers included.
  state_ = {};
  SetUp();
  state_.Month = 4;
  // 7 is neither of the values the cases above expect, so both clearing and setting the marker
  // would be noticed.
  state_.ShopNewGoods[1] = 7;
  const GameStateRecord before = state_;
  UnlockMonth(state_, 4);
  UnlockMonth(state_, 2);
  EXPECT_EQ(state_.Month, 4);
  EXPECT_EQ(0, std::memcmp(before.MarketStock, state_.MarketStock, sizeof state_.MarketStock));
  EXPECT_EQ(0, std::memcmp(before.MarketNew, state_.MarketNew, sizeof state_.MarketNew));
  EXPECT_EQ(0, std::memcmp(before.ShopNewGoods, state_.ShopNewGoods, sizeof state_.ShopNewGoods));
}

// Fixed goods come first in number order and take one slot each whatever their stock: 333 has 2
// but appears once. Free slots are filled with 416.
TEST_F(Inventory, RollShopStockWithOnlyFixedGoods) {
  state_.MarketStock[kKeyItem] = 1;
  state_.MarketStock[333] = 2;
  state_.MarketStock[kSeed] = 5;           // seeds leave the market
  state_.MarketStock[0] = 1;               // sold by the weapon shop in month 1
  state_.MarketStock[kMoney500] = 1;       // money is never a flea-market good
  SeedRandom(7);
  RollShopStock(state_);
  EXPECT_EQ(state_.MarketStock[kSeed], 0);
  const int32_t expected[8] = {kKeyItem, 333, 416, 416, 416, 416, 416, 416};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(state_.FleaMarketGoods[i], expected[i]) << i;
  // The size was drawn although no candidate used it: one number.
  const double next = RandomDouble();
  // Replaying the seed and discarding one number must arrive at the same next number, so a roll
  // that draws more or fewer numbers fails here.
  SeedRandom(7);
  RandomDouble();
  EXPECT_EQ(RandomDouble(), next);
}

TEST_F(Inventory, RollShopStockPicksTwoToSevenDistinctCandidates) {
  // Indexed by the offer's size, 0 to 8, so an offer that fills all eight slots is counted and
  // fails the check below.
  int sizes[9] = {};
  for (int seed = 1; seed <= 200; ++seed) {
    // Overwrites the previous seed's result, so the check of slot 0 proves that this roll wrote
    // it.
    state_.FleaMarketGoods[0] = 0;
    std::fill(std::begin(state_.MarketStock), std::end(state_.MarketStock), 0);
    std::fill(std::begin(state_.MarketNew), std::end(state_.MarketNew), 0);
    for (int32_t item = 300; item < 312; ++item) state_.MarketStock[item] = 1;  // candidates
    state_.MarketStock[kKeyItem] = 1;
    state_.MarketNew[305] = 1;
    SeedRandom(seed);
    RollShopStock(state_);
    ASSERT_EQ(state_.FleaMarketGoods[0], kKeyItem);
    // Starts at 1 because slot 0 has just been checked to hold the fixed good.
    int size = 1;
    while (size < 8 && state_.FleaMarketGoods[size] != 416) ++size;
    for (int i = size; i < 8; ++i) ASSERT_EQ(state_.FleaMarketGoods[i], 416);
    bool any_new = false;
    for (int i = 1; i < size; ++i) {
      const int32_t item = state_.FleaMarketGoods[i];
      ASSERT_TRUE(item >= 300 && item < 312);
      for (int j = 1; j < i; ++j) ASSERT_NE(state_.FleaMarketGoods[j], item);
      ASSERT_EQ(state_.FleaMarketNew[i], item == 305 ? 1 : 0);
      any_new |= item == 305;
    }
    // Entry 4 of the shop markers belongs to the flea market: it is set only when an item marked
    // new is actually on offer.
    ASSERT_EQ(state_.ShopNewGoods[4], any_new ? 1 : 0);
    ++sizes[size];
  }
  // Target sizes 2-7 with the fixed good first; a repeated draw ends early.
  EXPECT_EQ(sizes[8], 0);
  EXPECT_GT(sizes[7], 0);
  EXPECT_GT(sizes[2], 0);
}

TEST_F(Inventory, RollShopStockDropsFixedGoodsBeyondTheTarget) {
  for (int32_t item = 331; item <= 336; ++item) state_.MarketStock[item] = 1;  // six fixed
  state_.MarketStock[300] = 1;  // one candidate
  SeedRandom(3);
  RollShopStock(state_);
  int size = 0;
  while (size < 8 && state_.FleaMarketGoods[size] != 416) ++size;
  EXPECT_GE(size, 2);
  EXPECT_LE(size, 7);
  // Stops after six slots because a seventh, if drawn, holds the candidate 300 rather than a fixed
  // good.
  for (int i = 0; i < size && i < 6; ++i) EXPECT_EQ(state_.FleaMarketGoods[i], 331 + i);
}

// Each request is met only while the stock covers it: three swords asked with 2 in stock give two,
// and two garnets with 1 give one. Refused entries, such as 416, -1 and the unstocked 7, leave no
// gaps.
TEST_F(Inventory, ShopManGoodsFollowTheMarketStock) {
  state_.MarketStock[kSword] = 2;
  state_.MarketStock[kGarnet] = 1;
  const int32_t asked[8] = {kSword, kSword, kSword, kGarnet, kGarnet, 416, -1, 7};
  PickShopManGoods(state_, asked);
  const int32_t expected[8] = {kSword, kSword, kGarnet, 416, 416, 416, 416, 416};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(state_.FleaMarketGoods[i], expected[i]) << i;
}

}  // namespace

namespace {

TEST_F(Inventory, RowsOutsideAMembersListAreNotItems) {
  state_.Characters[0].ListSize = 4;
  Row(0, 3) = {kSword, 0};
  Row(0, 4) = {kSword, 0};  // beyond the list
  EXPECT_EQ(CountItem(state_, kSword, false, 0), 1);
  RemoveItem(state_, kSword, false);
  // The second call finds no sword within the list and must leave the one in row 4 alone.
  RemoveItem(state_, kSword, false);
  EXPECT_EQ(Row(0, 3).Item, 416);
  EXPECT_EQ(Row(0, 4).Item, kSword);
}

}  // namespace

namespace {

TEST_F(Inventory, OnlyTheStatesOwnMembersHandItemsBack) {
  ReturnItemFromCharacter(state_, state_.Characters[2], kSword, 0);
  EXPECT_EQ(state_.ItemStock[kSword], 1);
  const CPlayerData preview = state_.Characters[2];  // as the equipment preview copies it
  // The copy has the same contents as member 2 but is not an element of the state's Characters, so
  // the storehouse stays at 1. Otherwise trying on equipment in a preview would create items.
  ReturnItemFromCharacter(state_, preview, kSword, 0);
  EXPECT_EQ(state_.ItemStock[kSword], 1);
}

}  // namespace
