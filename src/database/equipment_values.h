#pragma once
// The values of the equipment rows whose price, icon, bonuses and granted
// skills the game leaves to us (data/equipment_values.inc, rules in
// data/AUTHORING.md). The equipment table's builder applies them to the rows
// it holds only by name and kind.

#include <cstdint>

class CEquipmentData;

// Rebuilds a row with its authored icon, price, bonuses and skills, keeping
// its name, id and kind. Returns false, changing nothing, for a row with no
// authored values.
bool ApplyAuthoredEquipmentValues(CEquipmentData& row);
// True for the ItemIds whose values come from the authored data.
bool HasAuthoredEquipmentValues(int32_t item_id);
