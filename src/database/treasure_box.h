#pragma once
// The treasure boxes of the game, by box number 0-511, and the twelve trap
// kinds. A box record names its items, its locks, its trap with the trap's
// difficulty and the level that sets the opener's experience; the box menus
// read it, the game state keeps which boxes are opened. Both tables are built
// before the program's entry and never change.

#include <cstdint>
#include <initializer_list>

#include "database/built_in_table.h"

class TreasureBoxData {
 public:
  static constexpr int32_t kMaxItems = 10;

  TreasureBoxData() = default;
  ~TreasureBoxData();
  TreasureBoxData(const TreasureBoxData&) = delete;
  TreasureBoxData& operator=(const TreasureBoxData&) = delete;

  // The row constructor: items are taken until a negative value or until 10
  // have been taken, and copied into an array of exactly that length.
  void Define(int32_t lock_mask, int32_t trap_kind, int32_t trap_difficulty, int32_t box_level,
              std::initializer_list<int32_t> items);

  int32_t ItemCount = 0;
  int32_t LockMask = 0;  // bit j: lock j (key item 313 + j); 0 not locked
  int32_t TrapKind = 0;  // TrapKindTable row, -1 no trap
  int32_t TrapDifficulty =
      0;                     // the opener avoids the trap when a roll in 0 .. d-1 is below stat - d
  int32_t BoxLevel = 0;      // source level of the opener's experience
  int32_t* Items = nullptr;  // owned; null in default rows
};

struct TrapKindData {
  const char* Name;
  const char* Description;  // two lines
  int32_t TestedStat;  // 0 MaxLP, 1 Attack, 2 Defence, 3 MagicAttack, 4 MagicDefence, 5 Speed, 6
                       // SPBase, 7 none
  uint8_t KeepsBag;    // 0: a trap going off empties the outing's bag into the market
};

constexpr int32_t kTreasureBoxes = 512;
constexpr int32_t kDefinedTreasureBoxes = 374;
constexpr int32_t kTrapKinds = 32;
constexpr int32_t kDefinedTrapKinds = 12;

TreasureBoxData* TreasureBoxRows();
inline constexpr BuiltInTable<TreasureBoxData, kTreasureBoxes, &TreasureBoxRows> TreasureBoxTable{};
extern TrapKindData TrapKindTable[kTrapKinds];

// The box of a number; outside 0-511 a default row (no items, trap kind 0 of
// difficulty 0, level 0), so a bad number from a script reads nothing.
const TreasureBoxData& GetTreasureBox(int32_t box);
// The trap kind of a number; null outside 0-31 (those kinds have no row).
const TrapKindData* GetTrapKind(int32_t kind);
