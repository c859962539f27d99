// The treasure boxes and trap kinds: the rows the game gives, the statistics
// it states for the whole table, the row constructor's limits and reads out
// of range.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "database/item_data.h"
#include "database/month_data.h"
#include "database/treasure_box.h"

namespace {

std::vector<int32_t> Items(const TreasureBoxData& box) {
  return std::vector<int32_t>(box.Items, box.Items + box.ItemCount);
}

TEST(TreasureBoxes, TellingRows) {
  struct Case {
    int32_t box, lock, trap, difficulty, level;
    std::vector<int32_t> items;
  } cases[] = {
      {0, 1, -1, 0, 18, {322, 291, 290}},
      {1, 0, 8, 40, 18, {141, 291}},
      {3, 0, 0, 150, 5, {313}},
      {46, 16, -1, 15, 30, {29, 295, 409}},
      {119, 0, 10, 2500, 28, {143, 294, 293}},
      {123, 32, 5, 10, 34, {11, 294, 293}},
      {304, 0, -1, 0, 60, std::vector<int32_t>(10, 299)},
      {306, 0, -1, 0, 60, {312, 299, 299, 299, 299, 299, 299, 299, 299, 299}},
  };
  for (const Case& c : cases) {
    const TreasureBoxData& box = TreasureBoxTable[c.box];
    EXPECT_EQ(box.LockMask, c.lock) << c.box;
    EXPECT_EQ(box.TrapKind, c.trap) << c.box;
    EXPECT_EQ(box.TrapDifficulty, c.difficulty) << c.box;
    EXPECT_EQ(box.BoxLevel, c.level) << c.box;
    EXPECT_EQ(Items(box), c.items) << c.box;
  }
}

TEST(TreasureBoxes, TableStatistics) {
  std::map<int32_t, int32_t> item_counts, lock_bits, trap_kinds;
  int32_t locked = 0, trapped = 0, zero_difficulty = 0, lowest = 1 << 30, highest = -1;
  for (int32_t b = 0; b < kDefinedTreasureBoxes; ++b) {
    const TreasureBoxData& box = TreasureBoxTable[b];
    ++item_counts[box.ItemCount];
    if (box.LockMask != 0) {
      ++locked;
      // One lock at most, of the seven with a key.
      EXPECT_EQ(box.LockMask & (box.LockMask - 1), 0) << b;
      EXPECT_LT(box.LockMask, 0x80) << b;
      for (int32_t bit = 0; bit < 8; ++bit) {
        if (box.LockMask & (1 << bit)) ++lock_bits[bit];
      }
    }
    if (box.TrapKind >= 0) {
      ++trapped;
      ++trap_kinds[box.TrapKind];
    }
    if (box.TrapDifficulty == 0) ++zero_difficulty;
    EXPECT_GE(box.TrapDifficulty, 0) << b;
    // Row 119 holds the hardest trap of the table.
    if (b != 119) { EXPECT_LT(box.TrapDifficulty, 2500) << b; }
    EXPECT_GE(box.BoxLevel, 2) << b;
    EXPECT_LE(box.BoxLevel, 60) << b;
    for (int32_t item : Items(box)) {
      lowest = std::min(lowest, item);
      highest = std::max(highest, item);
      // Every item exists and has a name.
      ASSERT_TRUE(item >= 0 && item < 416) << b;
      EXPECT_STRNE(ItemTable[item]->Name, "") << "box " << b << " item " << item;
    }
  }
  EXPECT_EQ(item_counts, (std::map<int32_t, int32_t>{
                             {1, 69}, {2, 63}, {3, 121}, {4, 67}, {5, 17}, {6, 30}, {7, 1},
                             {8, 2}, {10, 4}}));
  EXPECT_EQ(locked, 35);
  EXPECT_EQ(lock_bits, (std::map<int32_t, int32_t>{
                           {0, 10}, {1, 9}, {2, 2}, {3, 5}, {4, 3}, {5, 3}, {6, 3}}));
  EXPECT_EQ(trapped, 99);
  EXPECT_EQ(trap_kinds, (std::map<int32_t, int32_t>{{0, 30}, {1, 8}, {2, 18}, {3, 6}, {4, 2},
                                                     {5, 5}, {6, 12}, {7, 4}, {8, 1}, {9, 3},
                                                     {10, 9}, {11, 1}}));
  EXPECT_EQ(zero_difficulty, 213);
  EXPECT_EQ(lowest, 4);
  EXPECT_EQ(highest, 412);
}

// A box fits its chapter: its level is near the chapter's enemy level, and
// what it holds costs no more than the chapter's budget, 300 + 45 L^2; six
// boxes hold one prize above it, at most 300 + 70 L^2.
TEST(TreasureBoxes, BoxesFitTheirChapter) {
  const std::set<int32_t> prize_boxes = {39, 90, 145, 156, 165, 187};
  std::set<int32_t> above_budget;
  std::vector<bool> seen(kDefinedTreasureBoxes, false);
  for (const CMonthData& chapter : DestinationTable) {
    const int32_t level = chapter.EnemyLevelNormal > 0 ? chapter.EnemyLevelNormal
                                                       : chapter.EnemyLevelHard;
    for (int32_t i = 0; i < chapter.BoxCount; ++i) {
      const int32_t b = chapter.Boxes[i];
      ASSERT_TRUE(b >= 0 && b < kDefinedTreasureBoxes) << chapter.Value;
      if (seen[b]) continue;  // boxes shared by a Hard row keep their first chapter's level
      seen[b] = true;
      const TreasureBoxData& box = TreasureBoxTable[b];
      EXPECT_GE(box.BoxLevel, level - 2) << "box " << b;
      EXPECT_LE(box.BoxLevel, level + 8) << "box " << b;
      int32_t prizes = 0;
      for (int32_t item : Items(box)) {
        if (item >= 256) continue;
        const int32_t price = ItemTable[item]->Price;
        EXPECT_LE(price, 300 + 70 * level * level) << "box " << b << " item " << item;
        if (price > 300 + 45 * level * level) ++prizes;
      }
      EXPECT_LE(prizes, 1) << "box " << b;
      if (prizes > 0) above_budget.insert(b);
    }
  }
  EXPECT_EQ(above_budget, prize_boxes);
}

// The key of each lock colour lies in an unlocked box no later than the first
// box locked with it, so no lock waits for a key the game hands out later.
TEST(TreasureBoxes, EveryLockColoursKeyComesFirst) {
  for (int32_t bit = 0; bit < 7; ++bit) {
    int32_t first_lock = 61, first_key = 61;
    for (int32_t b = 0; b < kDefinedTreasureBoxes; ++b) {
      const TreasureBoxData& box = TreasureBoxTable[b];
      if (box.LockMask == (1 << bit)) first_lock = std::min(first_lock, box.BoxLevel);
      if (box.LockMask == 0) {
        for (int32_t item : Items(box)) {
          if (item == 313 + bit) first_key = std::min(first_key, box.BoxLevel);
        }
      }
    }
    EXPECT_LE(first_key, first_lock) << "lock " << bit;
  }
}

TEST(TreasureBoxes, DefineTakesAtMostTenItemsUpToTheEndMark) {
  TreasureBoxData box;
  box.Define(2, 3, 40, 12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, -1});
  EXPECT_EQ(Items(box), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(box.LockMask, 2);
  EXPECT_EQ(box.TrapKind, 3);
  EXPECT_EQ(box.TrapDifficulty, 40);
  EXPECT_EQ(box.BoxLevel, 12);
  box.Define(0, -1, 0, 2, {5, -1, 6});
  EXPECT_EQ(Items(box), (std::vector<int32_t>{5}));
  box.Define(0, -1, 0, 2, {-1});
  EXPECT_EQ(box.ItemCount, 0);
  EXPECT_EQ(box.Items, nullptr);
}

// Rows 374-511 and numbers outside the table read as an empty box with trap
// kind 0 of difficulty 0.
TEST(TreasureBoxes, DefaultRowsAndNumbersOutsideTheTable) {
  for (int32_t b : {374, 511, 512, -1, 100000}) {
    const TreasureBoxData& box = GetTreasureBox(b);
    EXPECT_EQ(box.ItemCount, 0) << b;
    EXPECT_EQ(box.Items, nullptr) << b;
    EXPECT_EQ(box.LockMask, 0) << b;
    EXPECT_EQ(box.TrapKind, 0) << b;
    EXPECT_EQ(box.TrapDifficulty, 0) << b;
    EXPECT_EQ(box.BoxLevel, 0) << b;
  }
  EXPECT_EQ(&GetTreasureBox(3), &TreasureBoxTable[3]);
}

TEST(TrapKinds, RowsAndKindsWithoutARow) {
  struct Case {
    int32_t kind;
    const char* name;
    int32_t stat;
    uint8_t keeps_bag;
  } cases[] = {
      {0, "弓矢", 5, 1},          {1, "強化弓", 5, 1},        {2, "爆弾", 6, 1},
      {3, "強化爆弾", 6, 1},      {4, "テレポーター（宝）", 3, 0}, {5, "テレポーター（人）", 4, 0},
      {6, "鈍足ガス", 6, 1},      {7, "混乱ガス", 6, 1},      {8, "トラバサミ", 2, 1},
      {9, "金食い虫", 1, 1},      {10, "電気ショック", 0, 1}, {11, "高圧電流", 0, 1},
  };
  for (const Case& c : cases) {
    const TrapKindData* kind = GetTrapKind(c.kind);
    ASSERT_NE(kind, nullptr);
    EXPECT_STREQ(kind->Name, c.name);
    EXPECT_EQ(kind->TestedStat, c.stat) << c.kind;
    EXPECT_EQ(kind->KeepsBag, c.keeps_bag) << c.kind;
  }
  EXPECT_STREQ(GetTrapKind(0)->Description,
               "機械仕掛けの弓矢。\n開けた者のLPを、現在値の 10% 減少させる。");
  EXPECT_STREQ(GetTrapKind(7)->Description,
               "神経に作用するガス。\nマップが変わるまで移動方向が 180° 回転する。");
  for (int32_t k = 12; k < 32; ++k) {
    EXPECT_EQ(GetTrapKind(k)->Name, nullptr) << k;
    EXPECT_EQ(GetTrapKind(k)->Description, nullptr) << k;
    EXPECT_EQ(GetTrapKind(k)->TestedStat, 0) << k;
    EXPECT_EQ(GetTrapKind(k)->KeepsBag, 0) << k;
  }
  EXPECT_EQ(GetTrapKind(32), nullptr);
  EXPECT_EQ(GetTrapKind(-1), nullptr);
}

}  // namespace
