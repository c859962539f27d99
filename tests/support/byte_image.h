#pragma once
// Byte images of stored files, built field by field from the layout tables in
// the tests and independent of the game's own writers and readers: a swapped,
// shifted or missing field then shows as a difference.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "database/character_data.h"

namespace testing_support {

class ByteImage {
 public:
  void Int(int32_t value);  // 32-bit little-endian
  void Byte(uint8_t value) { bytes_.push_back(value); }
  void PatchInt(size_t at, int32_t value);
  size_t Size() const { return bytes_.size(); }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// A member's save block in layout 0-5 (the slot versions that use each are
// the save block's own table): level, experience, damage and spent SP,
// the item list, the worn rows, the board and the free-space skills, each
// present or cut as the layout has it.
void AppendSaveBlock(ByteImage& out, const CPlayerData& member, int32_t layout);

}  // namespace testing_support
