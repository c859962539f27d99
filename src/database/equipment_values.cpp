/*
 * Finds the authored values of an equipment row by its ItemId, in a linear search of a constant
 * table, and rebuilds the row with them through CEquipmentData::Define.
 */
#include "database/equipment_values.h"

#include <initializer_list>

#include "database/item_data.h"

namespace {

struct AuthoredEquipment {
  int32_t ItemId;
  int32_t Icon;
  int32_t Price;
  int32_t LP, Attack, Defence, MagicAttack, MagicDefence, Speed;
  // Elements left out of an initializer become 0, which Define takes as a skill, so the -1 must be
  // written.
  int32_t Skills[CEquipmentData::kMaxGrantedSkills + 1];  // ends at -1
};

constexpr AuthoredEquipment kAuthored[] = {
#include "database/data/equipment_values.inc"
};

const AuthoredEquipment* Find(int32_t item_id) {
  for (const AuthoredEquipment& a : kAuthored) {
    if (a.ItemId == item_id) return &a;
  }
  return nullptr;
}

}  // namespace

bool ApplyAuthoredEquipmentValues(CEquipmentData& row) {
  const AuthoredEquipment* a = Find(row.Value);
  if (a == nullptr) return false;
  // Define resets the row first; its old flags, name and id survive because they are passed by
  // value.
  CEquipmentData::Define(row, row.Flags, row.Name, row.Value, a->Icon, a->Price, a->LP, a->Attack,
                         a->Defence, a->MagicAttack, a->MagicDefence, a->Speed, a->Skills,
                         CEquipmentData::kMaxGrantedSkills + 1);
  return true;
}

bool HasAuthoredEquipmentValues(int32_t item_id) { return Find(item_id) != nullptr; }
