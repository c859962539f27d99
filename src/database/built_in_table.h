#pragma once
// A built-in record table reached by name and index, `EquipmentTable[id]`,
// whose rows are built on first use inside a function-local static. So no
// table depends on the order in which statics of different files are
// initialised, and a table used by another table's builder is simply built
// first. The rows live until the program exits and never change.

#include <cstdint>

template <class Row, int32_t RowCount, Row* (*Rows)()>
struct BuiltInTable {
  static constexpr int32_t Count = RowCount;

  // Unchecked, as the game indexes its tables; numbers from files and scripts
  // are checked with Contains where they are used.
  Row& operator[](int32_t index) const { return Rows()[index]; }
  static constexpr bool Contains(int32_t index) { return index >= 0 && index < RowCount; }

  Row* begin() const { return Rows(); }
  Row* end() const { return Rows() + RowCount; }
};
