#pragma once
// ShopStockTable: which goods each shop list offers in which month, built
// into the program: 18 lists x 13 month rows (months 1-13) x 16 ItemIds; the
// first negative entry ends a row. Lists 0 and 1 are the goods that reach the
// market when a month is unlocked (Normal, Hard); list n is also the goods of
// the shop menu opened with shop number n. List 17 (money and fruit) is never
// offered by the flea market.
//
// Beside it, the market rules of the month: UnlockMonth, MarkMonthItems,
// RollShopStock (the flea market's eight goods) and PickShopManGoods.

#include <cstdint>

#include "game/game_state.h"

struct ShopStockTableRows {
  static constexpr int32_t kListCount = 18;
  static constexpr int32_t kMonthRows = 13;
  static constexpr int32_t kRowEntries = 16;

  // The row of a list for month 1-13, 16 entries; null outside the table.
  const int32_t* Row(int32_t list, int32_t month) const;
  // The entries of that row up to its end (0 outside the table).
  int32_t RowLength(int32_t list, int32_t month) const;

  int32_t Entries[kListCount][kMonthRows][kRowEntries];
};

extern const ShopStockTableRows ShopStockTable;

inline constexpr int32_t kJewelShopList = 2;
inline constexpr int32_t kWeaponShopList = 3;
inline constexpr int32_t kArmourShopList = 4;
inline constexpr int32_t kGeneralStoreList = 5;  // + Business 0-3
inline constexpr int32_t kMoneyAndFruitList = 17;

// Raises Month to `month` and adds that month's market goods (list 0 or 1 by
// difficulty) to the market with their new marks; sets the shops' new-goods
// markers. Nothing when `month` is not above Month.
void UnlockMonth(GameStateRecord& state, int32_t month);

// marks[item] := 1 for every entry of the list's rows from Month down to 1.
void MarkMonthItems(const GameStateRecord& state, int32_t list, uint8_t marks[416]);

// Rolls the flea market's goods from the market stock (two to seven picks by
// the random stream, after the fixed goods), keeping out what the village's
// shops offer up to the present month and money and fruit. No seed stays in
// the market.
void RollShopStock(GameStateRecord& state);

// The flea market's goods from eight given items that the market holds.
void PickShopManGoods(GameStateRecord& state, const int32_t items[8]);
