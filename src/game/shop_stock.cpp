/*
 * Holds the goods each shop list gains by month and turns them into stock. The row literals are
 * expanded into a fixed table in which -1 marks an unused place. UnlockMonth adds a month's market
 * goods to MarketStock and marks them in MarketNew. RollShopStock draws the flea market from that
 * stock, leaving out what the other shop lists offer up to the present month, while
 * PickShopManGoods fills the same eight places from a given choice. All results live in
 * GameStateRecord, so a month has to be unlocked before a roll can offer its goods.
 */
#include "game/shop_stock.h"

#include <initializer_list>

#include "database/item_data.h"
#include "game/party_helpers.h"
#include "platform/random.h"

namespace {

// One filled row, with months counted from 1. An item written several times adds that many pieces
// to the market: list 0 in month 2 gives two of item 289.
struct MonthRow {
  int32_t list;
  int32_t month;
  std::initializer_list<int32_t> items;
};

constexpr int32_t kNoItem = 416;

// The rows of the table that hold goods; every other row is empty.
constexpr MonthRow kRows[] = {
    {0, 2, {289, 289, 159, 172, 186}},
    {0, 3, {290, 290, 21, 39, 192}},
    {0, 4, {291, 291, 5, 124, 146}},
    {0, 5, {292, 292, 27, 62}},
    {0, 6, {293, 293, 7, 163, 127, 147, 106}},
    {0, 7, {294, 294, 110, 111}},
    {0, 8, {295, 295, 47, 31, 85}},
    {0, 9, {296, 296, 164, 165}},
    {0, 10, {297, 297, 182}},
    {0, 11, {298, 298, 52}},
    {0, 12, {299, 299, 299, 299, 299, 299, 299, 299, 299, 299, 299, 299, 299, 299, 299}},

    {1, 2, {289, 289, 289, 289, 123, 171, 172}},
    {1, 3, {290, 290, 290, 290, 3, 22, 77, 126, 142, 160, 173}},
    {1, 4, {291, 291, 291, 291, 23, 57, 40, 124, 157}},
    {1, 5, {292, 292, 292, 292, 80, 145, 174}},
    {1, 6, {293, 293, 293, 293, 45, 162}},
    {1, 7, {294, 294, 294, 294, 31, 129, 158}},
    {1, 8, {295, 295, 295, 295, 47, 130, 148, 166, 179}},
    {1, 9, {296, 296, 296, 296, 132, 150}},
    {1, 10, {297, 297, 297, 297, 71, 310}},
    {1, 11, {298, 298, 298, 298, 85, 181}},
    {1, 12, {299, 299, 299, 299, 299, 299, 299, 299, 299, 299, 299, 299, 299, 299, 183}},

    {2, 2, {288}}, {2, 3, {289}}, {2, 4, {290}}, {2, 5, {291}}, {2, 6, {292}}, {2, 7, {293}},
    {2, 8, {294}}, {2, 9, {295}}, {2, 10, {296}}, {2, 11, {297}}, {2, 12, {298}}, {2, 13, {299}},

    {3, 1, {0, 18, 36, 54, 72}},
    {3, 2, {1, 19, 37, 55, 73}},
    {3, 4, {2, 20, 38, 56, 74, 75}},
    {3, 6, {6, 24, 42, 43, 60, 61, 78}},
    {3, 8, {10, 28, 46, 64, 65, 82, 83}},
    {3, 10, {14, 32, 50, 68, 86}},

    {4, 1, {94}}, {4, 2, {95, 96}}, {4, 3, {98, 99}}, {4, 4, {100, 101}}, {4, 6, {102}},
    {4, 7, {103, 104}}, {4, 8, {108, 109}}, {4, 9, {110, 111}}, {4, 11, {116}},

    {5, 2, {122, 138, 154, 170}},
    {5, 3, {197, 198, 199, 200, 201}},
    {5, 4, {126, 142, 160, 173}},
    {5, 6, {193, 194, 195, 196}},
    {5, 9, {130, 148, 166, 179, 202, 203, 204}},

    {6, 1, {122, 138, 154, 170}},
    {6, 2, {139, 123, 155, 172}},
    {6, 3, {197, 198, 199, 200, 201}},
    {6, 4, {126, 142, 160, 173}},
    {6, 5, {186, 187, 188, 189, 190, 191, 192}},
    {6, 6, {193, 194, 195, 196}},
    {6, 8, {130, 148, 166, 179}},
    {6, 9, {202, 203, 204}},
    {6, 11, {132, 149, 168, 181}},

    {7, 1, {122, 138, 154, 170}},
    {7, 2, {139, 123, 155, 172}},
    {7, 3, {197, 198, 199, 200, 201}},
    {7, 4, {126, 142, 160, 173}},
    {7, 5, {186, 187, 188, 189, 190, 191, 192}},
    {7, 6, {193, 194, 195, 196, 202, 203, 204}},
    {7, 7, {124, 129, 140, 145, 161, 162, 163, 175, 182}},
    {7, 8, {130, 148, 166, 179}},
    {7, 10, {132, 149, 168, 181}},
    {7, 12, {133, 150, 167, 183}},

    {8, 1, {122, 138, 154, 170}},
    {8, 2, {139, 123, 155, 172}},
    {8, 3, {197, 198, 199, 200, 201}},
    {8, 4, {126, 142, 160, 173}},
    {8, 5, {186, 187, 188, 189, 190, 191, 192}},
    {8, 6, {193, 194, 195, 196, 202, 203, 204}},
    {8, 7, {124, 129, 140, 145, 161, 162, 163, 175, 182}},
    {8, 8, {130, 148, 166, 179}},
    {8, 10, {132, 149, 168, 181}},
    {8, 11, {133, 150, 167, 183}},
    {8, 12, {137, 153, 169, 184}},

    {9, 1, {288, 289, 1, 19, 37, 55, 72}},
    {9, 2, {139, 123, 155, 172, 95, 96}},
    {10, 1, {288, 289, 1, 19, 37, 55, 72}},
    {10, 2, {139, 123, 155, 172, 95, 96}},
    {10, 3, {41, 90}},
    {11, 1, {3, 23, 40, 57, 77}},
    {12, 1, {127, 146, 159, 174, 203, 204}},
    {13, 1, {288, 289, 290, 291}},
    {14, 1, {6, 78, 102, 103, 104}},
    {15, 1, {326, 327, 328, 329, 330}},
    {16, 12, {312, 299}},
    {17, 1, {321, 322, 323, 324}},
    // The game's row is full: all 16 entries count, ten of them ItemId 0.
    {17, 2, {325, 326, 327, 328, 329, 329, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
};

// Places start at -1 because 0 is a real item id, so a zeroed table could not show where a row
// ends. This runs at compile time, and a row too long for the table or a month of 0 stops the
// build.
constexpr ShopStockTableRows BuildTable() {
  ShopStockTableRows table{};
  for (auto& list : table.Entries)
    for (auto& row : list)
      for (int32_t& entry : row) entry = -1;
  for (const MonthRow& r : kRows) {
    int32_t i = 0;
    for (int32_t item : r.items) table.Entries[r.list][r.month - 1][i++] = item;
  }
  return table;
}

// Added to kGeneralStoreList, so the mask picks which general store list applies.
int32_t Business(const GameStateRecord& state) { return GetAbility317_318Mask(state); }

}  // namespace

constexpr ShopStockTableRows ShopStockTable = BuildTable();

// Months count from 1 and rows from 0, so month 2 is Entries[list][1]. Callers get null outside
// the table and must check it or rely on RowLength being 0.
const int32_t* ShopStockTableRows::Row(int32_t list, int32_t month) const {
  if (list < 0 || list >= kListCount || month < 1 || month > kMonthRows) return nullptr;
  return Entries[list][month - 1];
}

// Stops at the first -1. List 17 in month 2 has none, and there the kRowEntries bound ends the
// count at 16.
int32_t ShopStockTableRows::RowLength(int32_t list, int32_t month) const {
  const int32_t* row = Row(list, month);
  if (row == nullptr) return 0;
  int32_t n = 0;
  while (n < kRowEntries && row[n] >= 0) ++n;
  return n;
}

// A month at or below the present one changes nothing, so a repeated call cannot add the same
// goods twice. Only the new month's row is added: going from 3 to 5 in one call brings month 5's
// goods without month 4's.
void UnlockMonth(GameStateRecord& state, int32_t month) {
  if (month <= state.Month) return;
  state.Month = month;
  // Only the two market lists exist; another difficulty adds no goods.
  const int32_t market_list = state.Difficulty;
  // Difficulty 2 would find a row here, since list 2 holds goods too; the length of 0 below keeps
  // it unused.
  const int32_t* row = ShopStockTable.Row(market_list, month);
  const int32_t length = market_list == 0 || market_list == 1
                             ? ShopStockTable.RowLength(market_list, month)
                             : 0;
  for (int32_t i = 0; i < length; ++i) {
    const int32_t item = row[i];
    if (item >= GameStateRecord::kItemCount) continue;
    state.MarketStock[item] += 1;
    state.MarketNew[item] = 1;
  }
  // Assigned either way, so a month that brings a shop nothing also clears the mark left by an
  // earlier month.
  state.ShopNewGoods[0] = ShopStockTable.RowLength(kJewelShopList, month) > 0;
  state.ShopNewGoods[1] = ShopStockTable.RowLength(kWeaponShopList, month) > 0;
  state.ShopNewGoods[2] = ShopStockTable.RowLength(kArmourShopList, month) > 0;
  state.ShopNewGoods[3] = ShopStockTable.RowLength(kGeneralStoreList + Business(state), month) > 0;
}

// Only sets marks and never clears them, so calls for several lists build up one union; the caller
// zeroes the array first. Every month from 1 to the present one counts, not just the latest.
void MarkMonthItems(const GameStateRecord& state, int32_t list, uint8_t marks[416]) {
  for (int32_t month = state.Month; month >= 1; --month) {
    const int32_t* row = ShopStockTable.Row(list, month);
    const int32_t length = ShopStockTable.RowLength(list, month);
    for (int32_t i = 0; i < length; ++i) {
      if (row[i] < GameStateRecord::kItemCount) marks[row[i]] = 1;
    }
  }
}

// Fills the flea market in two steps: fixed goods take the first places in item order, then random
// candidates follow up to a drawn size.
void RollShopStock(GameStateRecord& state) {
  constexpr int32_t kGoods = GameStateRecord::kFleaGoodsCount;
  // Emptied before the scan below, which passes over items without stock, so no seed reaches the
  // flea market.
  for (int32_t seed = ItemId::FirstSeed; seed < ItemId::SeedEnd; ++seed) state.MarketStock[seed] = 0;

  uint8_t excluded[416] = {};
  MarkMonthItems(state, kJewelShopList, excluded);
  MarkMonthItems(state, kWeaponShopList, excluded);
  MarkMonthItems(state, kArmourShopList, excluded);
  MarkMonthItems(state, kGeneralStoreList + Business(state), excluded);
  MarkMonthItems(state, kMoneyAndFruitList, excluded);

  // Both flags must be set; an item with only one of them is an ordinary candidate.
  constexpr uint32_t kAlwaysOffered = ItemFlags::KeyItem | ItemFlags::UseItem;
  int32_t fixed = 0;
  int32_t candidates[416];
  int32_t candidate_count = 0;
  for (int32_t item = 0; item < GameStateRecord::kItemCount; ++item) {
    if (excluded[item] || state.MarketStock[item] <= 0) continue;
    if ((ItemTable[item]->Flags & kAlwaysOffered) == kAlwaysOffered) {
      // Fixed goods beyond the eighth have no place and are dropped.
      if (fixed < kGoods) state.FleaMarketGoods[fixed] = item;
      ++fixed;
    } else {
      candidates[candidate_count++] = item;
    }
  }
  if (fixed > kGoods) fixed = kGoods;

  // The size is drawn even when no candidate uses it.
  int32_t target = 2 + Random(6);
  // Without candidates the fixed goods all stay and the loop below never draws from an empty list.
  // Otherwise the target is 2 to 7.
  if (candidate_count == 0) target = fixed;

  for (int32_t i = 0; i < kGoods; ++i) state.FleaMarketNew[i] = 0;
  state.ShopNewGoods[4] = 0;

  bool picked[416] = {};
  int32_t size = fixed;
  // With 3 fixed goods and a target of 6, draws of 12, 40 and 12 fill places 3 and 4, then the
  // repeat stops the loop with size 5. With 5 fixed goods and a target of 2 nothing is drawn, and
  // the size falls to 2 below.
  for (int32_t place = fixed; place < target; ++place) {
    const int32_t item = candidates[Random(candidate_count)];
    if (picked[item]) break;  // a repeated draw ends the list here
    picked[item] = true;
    state.FleaMarketGoods[place] = item;
    // Only drawn goods can be marked new here; fixed goods keep the 0 set above.
    if (state.MarketNew[item]) {
      state.FleaMarketNew[place] = 1;
      state.ShopNewGoods[4] = 1;
    }
    size = place + 1;
  }
  // More fixed goods than the target: the later ones are overwritten.
  if (size > target) size = target;
  for (int32_t place = size; place < kGoods; ++place) state.FleaMarketGoods[place] = kNoItem;
}

// Keeps the order of the choice but closes its gaps, so the goods stand together at the front and
// empty places follow. MarketStock is read, not reduced.
void PickShopManGoods(GameStateRecord& state, const int32_t items[8]) {
  int32_t taken[416] = {};
  int32_t count = 0;
  for (int32_t i = 0; i < GameStateRecord::kFleaGoodsCount; ++i) {
    const int32_t item = items[i];
    if (item < 0 || item >= GameStateRecord::kItemCount) continue;
    // Counts the pieces already placed, so an item chosen three times with a stock of 2 gets two
    // places and the third is dropped.
    if (state.MarketStock[item] > taken[item]) {
      state.FleaMarketGoods[count++] = item;
      ++taken[item];
    }
  }
  for (int32_t i = count; i < GameStateRecord::kFleaGoodsCount; ++i) state.FleaMarketGoods[i] = kNoItem;
}
