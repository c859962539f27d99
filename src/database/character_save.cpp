// The party member save block: what cannot be derived, as little-endian
// int32s; everything else is rebuilt by Recalc after reading.

#include <algorithm>
#include <cstring>

#include "database/character_data.h"
#include "database/skill_data.h"
#include "platform/binary_io.h"

namespace {

struct Layout {
  int32_t Integers;
  bool HasSP;             // Damage and SPUsed
  bool HasCounts;         // the item list as 16 x {Item, Count} raw bytes
  int32_t AccessorySlots; // stored accessory rows
  int32_t BoardCells;     // per month row
  int32_t FreeSpaceSkills;
};

constexpr Layout kLayouts[CPlayerData::kSaveLayouts] = {
    {89, false, false, 4, 5, 0},  {94, true, false, 4, 5, 0},  {96, true, false, 4, 5, 2},
    {116, true, true, 8, 5, 2},   {129, true, true, 8, 6, 2},  {131, true, true, 8, 6, 4},
};

// Item counts never exceed what merging every row's full stack gives.
constexpr int32_t kMaxCount = CPlayerData::kItemRows * 99;

int32_t WornRow(int32_t row) { return row >= 0 && row < CPlayerData::kItemRows ? row : -1; }

}  // namespace

int32_t CPlayerData::SaveBlockSize(int32_t layout) {
  return layout >= 0 && layout < kSaveLayouts ? kLayouts[layout].Integers * 4 : 0;
}

int32_t CPlayerData::SaveLayoutOfVersion(int32_t version) {
  static constexpr int32_t kByVersion[] = {0, 1, 2, 2, 3, 4, 4, 4, 5, 5, 5, 5};
  return version >= 0 && version < 12 ? kByVersion[version] : -1;
}

void CPlayerData::Save(BinaryWriter& out) const {
  out.WriteInt32(Level);
  // Truncated toward zero; a value no int32 holds (never a member's) is stored as 0.
  out.WriteInt32(Exp > -2147483648.0 && Exp < 2147483648.0 ? static_cast<int32_t>(Exp) : 0);
  out.WriteInt32(Damage);
  for (int32_t used : SPUsed) out.WriteInt32(used);
  for (const ItemEntry& entry : Items) {
    out.WriteInt32(entry.Item);
    out.WriteInt32(entry.Count);
  }
  out.WriteInt32(MainWeaponRow);
  out.WriteInt32(ArmourRow);
  for (int32_t slot = 0; slot < 8; ++slot) out.WriteInt32(AccessoryRows[slot]);
  for (const auto& month : BirthstoneBoard) {
    for (int32_t cell = 0; cell < 6; ++cell) out.WriteInt32(month[cell]);
  }
  for (int32_t skill : FreeSpaceSkills) out.WriteInt32(skill);
}

bool CPlayerData::Load(int32_t layout, BinaryReader& in) {
  if (layout < 0 || layout >= kSaveLayouts) return false;
  const Layout& form = kLayouts[layout];
  // Read into a copy: a block that runs short leaves the record as it was.
  CPlayerData read = *this;
  read.Level = in.ReadInt32();
  read.Exp = in.ReadInt32();
  if (form.HasSP) {
    read.Damage = in.ReadInt32();
    for (int32_t& used : read.SPUsed) used = in.ReadInt32();
  }
  if (form.HasCounts) {
    uint8_t raw[kItemRows * 8];
    if (in.ReadBytes(raw, sizeof raw)) {
      for (int32_t row = 0; row < kItemRows; ++row) {
        const uint8_t* at = raw + row * 8;
        read.Items[row].Item = static_cast<int32_t>(at[0] | at[1] << 8 | at[2] << 16 |
                                                    static_cast<uint32_t>(at[3]) << 24);
        read.Items[row].Count = static_cast<int32_t>(at[4] | at[5] << 8 | at[6] << 16 |
                                                     static_cast<uint32_t>(at[7]) << 24);
      }
    }
  } else {
    for (ItemEntry& entry : read.Items) entry = ItemEntry{in.ReadInt32(), 0};
  }
  read.MainWeaponRow = in.ReadInt32();
  read.ArmourRow = in.ReadInt32();
  for (int32_t slot = 0; slot < form.AccessorySlots; ++slot) {
    read.AccessoryRows[slot] = in.ReadInt32();
  }
  for (auto& month : read.BirthstoneBoard) {
    for (int32_t cell = 0; cell < form.BoardCells; ++cell) month[cell] = in.ReadInt32();
  }
  for (int32_t k = 0; k < form.FreeSpaceSkills; ++k) read.FreeSpaceSkills[k] = in.ReadInt32();
  if (in.Overrun()) return false;

  // Values that do not fit are put right here, so that nothing reached
  // through them later indexes outside a table or list.
  read.Level = std::clamp(read.Level, 0, kMaxLevel);
  read.Exp = read.Level >= kMaxLevel ? 0 : std::clamp(read.Exp, 0.0, 999.0);
  for (ItemEntry& entry : read.Items) {
    if (entry.Item < 0 || entry.Item > ItemId::None) entry.Item = ItemId::None;
    entry.Count = entry.Item == ItemId::None ? 0 : std::clamp(entry.Count, 0, kMaxCount);
  }
  read.MainWeaponRow = WornRow(read.MainWeaponRow);
  read.ArmourRow = WornRow(read.ArmourRow);
  for (int32_t& row : read.AccessoryRows) row = WornRow(row);
  for (auto& month : read.BirthstoneBoard) {
    for (int32_t cell = 0; cell < kSpecialCell; ++cell) {
      if (month[cell] < 0 || month[cell] > 7) month[cell] = 0;
    }
    if (month[kSpecialCell] != 8) month[kSpecialCell] = 0;
    month[6] = 0;
  }
  for (int32_t& skill : read.FreeSpaceSkills) {
    if (!SkillTable.Contains(skill)) skill = -1;
  }
  // No game writes LP damage or spent SP below 0 (a member would start a
  // battle above its full LP) or past what the largest LP and pool allow (LP
  // damage leaves 1 LP). Damage or spent SP above today's maximum is kept: a
  // member's maximum falls when it takes off what raised it.
  read.Damage = std::clamp(read.Damage, 0, kMaxLP - 1);
  for (int32_t& used : read.SPUsed) used = std::clamp(used, 0, static_cast<int32_t>(kMaxSP));

  *this = read;
  Recalc();
  if (layout == 0) {
    // Layout 0 has no damage or SP: the member comes back whole.
    RestoreAll();
  }
  return true;
}
