/*
 * Shows what a change of equipment would do to a member by trying it on a copy. Each preview first
 * overwrites Copy with Member, so previews never add up and the member's own record stays as it
 * is. Draw then sets Member's values beside those of Shown, which the owner must point at a
 * record, normally Copy, for anything to appear.
 */
#include "ui/chara_data_windows.h"

#include <algorithm>
#include <cstdio>

#include "platform/font.h"

// The compare windows live apart from the panels: they are the only ones that
// change a record (their own copy).

namespace {

constexpr uint32_t kRaised = 0xFFFF0000;
constexpr uint32_t kLowered = 0xFF0000FF;
constexpr uint32_t kEqual = 0xFF000000;
constexpr int32_t kSlot = 0;

int32_t Trunc(double value) {
  if (!(value > -2147483648.0)) return value != value ? 0 : INT32_MIN;
  if (value >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(value);
}

}  // namespace

void CCharaDataWindowCompare::DrawStatLine(int32_t line, const char* label, int32_t before,
                                           int32_t after) {
  const int32_t y = 22 * line - 4;
  char text[32];
  DrawWindowText(this, label, kSlot, 0, y, 0, TextLeft);
  std::snprintf(text, sizeof text, "%d", before);
  DrawWindowText(this, text, kSlot, 160, y, 0, TextRight);
  DrawWindowText(this, "→", kSlot, 130, y, 0, TextRight);
  std::snprintf(text, sizeof text, "%d", after);
  DrawWindowText(this, text, kSlot, 80, y, 0, TextRight);
  if (after < before) {
    std::snprintf(text, sizeof text, "↓%d", before - after);
    DrawWindowText(this, text, kSlot, 240, y, kLowered, TextLeft);
  } else if (after > before) {
    std::snprintf(text, sizeof text, "↑%d", after - before);
    DrawWindowText(this, text, kSlot, 240, y, kRaised, TextLeft);
  }
}

void CCharaDataWindowCompare::Draw(uint32_t colour) {
  if (!Visible || Member == nullptr || Shown == nullptr) return;
  CPlaneWindow::Draw(colour);
  DrawStatLine(0, "LP", Member->MaxLP, Shown->MaxLP);
  DrawStatLine(4, "攻撃力", Member->Attack, Shown->Attack);
  DrawStatLine(5, "防御力", Member->Defence, Shown->Defence);
  DrawStatLine(6, "魔法攻撃", Member->MagicAttack, Shown->MagicAttack);
  DrawStatLine(7, "魔法防御", Member->MagicDefence, Shown->MagicDefence);
  DrawStatLine(8, "すばやさ", Member->Speed, Shown->Speed);

  char text[16];
  DrawWindowText(this, "SP", kSlot, 0, 29, 0, TextLeft);
  for (int32_t k = 0; k < CCharacterData::kPoolCount; ++k) {
    const int32_t before = Trunc(Member->SPMax[k]);
    const int32_t after = Trunc(Shown->SPMax[k]);
    std::snprintf(text, sizeof text, "%d", before);
    DrawWindowText(this, text, kSlot, 100 + 30 * k, 29, 0, TextRight);
    // The colour compares the truncated figures, so a pool going from 10.2 to 10.9 shows 10 twice
    // and stays black.
    const uint32_t shade = after > before ? kRaised : after < before ? kLowered : kEqual;
    std::snprintf(text, sizeof text, "%d", after);
    DrawWindowText(this, text, kSlot, 40 + 30 * k, 51, shade, TextRight);
    if (k < 3) {
      DrawWindowText(this, "/", kSlot, 122 + 30 * k, 29, 0, TextRight);
      DrawWindowText(this, "/", kSlot, 62 + 30 * k, 51, 0, TextRight);
    }
  }
  DrawWindowText(this, "→", kSlot, 150, 51, 0, TextRight);
}

void CCharaDataWindowCompare::PreviewEquip(int32_t row, int32_t item) {
  Previewed = item;
  if (Member == nullptr) return;
  Copy = *Member;
  if (item == ItemId::None) {
    Copy.UnequipRow(row);
    return;
  }
  // With 2 accessory slots a negative row becomes row 7; the checks below keep the write inside
  // both the list and its fixed capacity.
  if (row < 0) row = Copy.AccessorySlots + 5;
  if (row >= 0 && row < Copy.ListSize && row < CPlayerData::kItemRows) {
    Copy.SetItemEntryCount(row, item, 0);
  }
  Copy.EquipRow(row, true);
}

void CCharaDataWindowCompare::PreviewUnequip(int32_t row) {
  Previewed = row;
  if (Member == nullptr) return;
  Copy = *Member;
  bool worn = row == Copy.MainWeaponRow || row == Copy.ArmourRow;
  // The clamp keeps the loop inside AccessoryRows whatever slot count the record states.
  const int32_t slots = std::clamp(Copy.AccessorySlots, 0, CPlayerData::kAccessorySlotCapacity);
  for (int32_t i = 0; i < slots; ++i) worn = worn || row == Copy.AccessoryRows[i];
  // Since Copy was just reset, worn describes the member itself, and calling this twice with the
  // same row gives the same result rather than toggling back.
  if (worn) {
    Copy.UnequipRow(row);
  } else {
    Copy.EquipRow(row, true);
  }
}

CCharaDataWindowEquip::~CCharaDataWindowEquip() = default;
