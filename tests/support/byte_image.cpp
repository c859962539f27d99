/*
 * Builds the byte images that tests compare with stored files. Integers go in lowest byte first,
 * and a member's save block grows with its layout: 89 integers (356 bytes) in layout 0, 131 (524
 * bytes) in layout 5.
 */
#include "support/byte_image.h"

namespace testing_support {

void ByteImage::Int(int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  for (int k = 0; k < 4; ++k) bytes_.push_back(static_cast<uint8_t>(v >> (8 * k)));
}

// The four bytes must already be in the image, since patching neither checks the position nor
// grows it.
void ByteImage::PatchInt(size_t at, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  for (int k = 0; k < 4; ++k) bytes_[at + k] = static_cast<uint8_t>(v >> (8 * k));
}

void AppendSaveBlock(ByteImage& out, const CPlayerData& m, int32_t layout) {
  out.Int(m.Level);
  out.Int(static_cast<int32_t>(m.Exp));
  if (layout >= 1) {
    out.Int(m.Damage);
    for (int k = 0; k < 4; ++k) out.Int(m.SPUsed[k]);
  }
  for (int row = 0; row < 16; ++row) {
    out.Int(m.Items[row].Item);
    if (layout >= 3) out.Int(m.Items[row].Count);
  }
  out.Int(m.MainWeaponRow);
  out.Int(m.ArmourRow);
  for (int slot = 0; slot < (layout >= 3 ? 8 : 4); ++slot) out.Int(m.AccessoryRows[slot]);
  for (int month = 0; month < 13; ++month) {
    for (int cell = 0; cell < (layout >= 4 ? 6 : 5); ++cell) out.Int(m.BirthstoneBoard[month][cell]);
  }
  // None in layouts 0 and 1, two in 2 to 4, four in 5.
  const int free_space = layout == 5 ? 4 : layout >= 2 ? 2 : 0;
  for (int k = 0; k < free_space; ++k) out.Int(m.FreeSpaceSkills[k]);
}

}  // namespace testing_support
