/*
 * Builds the treasure box rows on first use and looks up boxes and trap kinds by number. Each row
 * owns its item array, which Define allocates and the destructor frees.
 */
#include "database/treasure_box.h"

#include <algorithm>

TrapKindData TrapKindTable[kTrapKinds] = {
#include "database/data/trap_kinds.inc"
};

TreasureBoxData::~TreasureBoxData() { delete[] Items; }

void TreasureBoxData::Define(int32_t lock_mask, int32_t trap_kind, int32_t trap_difficulty,
                             int32_t box_level, std::initializer_list<int32_t> items) {
  LockMask = lock_mask;
  TrapKind = trap_kind;
  TrapDifficulty = trap_difficulty;
  BoxLevel = box_level;
  int32_t n = 0;
  for (int32_t id : items) {
    // The negative value ends the list and is not counted: 5, 9, -1, 7 gives two items.
    if (id < 0 || n == kMaxItems) break;
    ++n;
  }
  // Frees the array of an earlier Define, so a row can be defined again. With no items the pointer
  // becomes null and copy_n copies nothing.
  delete[] Items;
  Items = n > 0 ? new int32_t[n] : nullptr;
  std::copy_n(items.begin(), n, Items);
  ItemCount = n;
}

namespace {

const TreasureBoxData kDefaultBox;

}  // namespace

TreasureBoxData* TreasureBoxRows() {
  static TreasureBoxData* const rows = [] {
    static TreasureBoxData table[kTreasureBoxes];
    auto Row = [](int32_t box, int32_t lock_mask, int32_t trap_kind, int32_t trap_difficulty,
                  int32_t box_level, std::initializer_list<int32_t> items) {
      // The index is not checked here; box must be 0 to 511.
      table[box].Define(lock_mask, trap_kind, trap_difficulty, box_level, items);
    };
#include "database/data/treasure_boxes.inc"
    return table;
  }();
  return rows;
}

const TreasureBoxData& GetTreasureBox(int32_t box) {
  if (!TreasureBoxTable.Contains(box)) return kDefaultBox;
  return TreasureBoxTable[box];
}

const TrapKindData* GetTrapKind(int32_t kind) {
  if (kind < 0 || kind >= kTrapKinds) return nullptr;
  return &TrapKindTable[kind];
}
