/*
 * Draws item rows, builds equipment records, names item kinds and spends charges. In DrawInList
 * the low bits of the row value select the parts to draw, its upper bits carry counts, and one
 * text colour is settled step by step before the name is drawn. Both Define overloads end in the
 * pointer version, which rebuilds a row from its defaults. Money, crops and storehouse counts are
 * asked of GetRecordSources at each draw, so no record holds a copy of them.
 */
#include "database/item_data.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "database/record_sources.h"
#include "ui/menu_service.h"
#include "ui/plane_window.h"
#include "ui/window_sources.h"

namespace {

constexpr uint32_t kGreyText = 0xFFB0B0B0;
constexpr int32_t kRightAligned = 2;

// The kind has to be tested as well, because the same bits mean other things elsewhere: 0x04000000
// is BattleUsable on a use item but Accessory on equipment, and 0x01000000 is Charges or Weapon.
bool IsFieldUsable(uint32_t flags) {
  return (flags & ItemFlags::UseItem) != 0 && (flags & ItemFlags::FieldUsable) != 0;
}

bool IsBattleUsable(uint32_t flags) {
  return (flags & ItemFlags::UseItem) != 0 && (flags & ItemFlags::BattleUsable) != 0;
}

bool HasCharges(uint32_t flags) {
  return (flags & ItemFlags::UseItem) != 0 && (flags & ItemFlags::Charges) != 0;
}

// The band and label of an equipped row, by kind.
struct KindBand {
  uint32_t BandColour;
  const char* Label;
  uint32_t LabelColour;
};

// The upper 16 bits choose the band, so a weapon's low bits do not matter. An accessory must then
// match a whole flag word; otherwise it keeps its band but gets an empty label.
KindBand BandOf(uint32_t flags) {
  switch (flags & 0xFFFF0000) {
    case 0x11000000:
      return {0x40FF80FF, "MainWeapon", 0xFFB00000};
    case 0x12000000:
      return {0x40B0B0FF, "Armor", 0xFF0000B0};
    case 0x14000000: {
      const char* label = "";
      switch (flags) {
        case ItemFlags::ShieldWord: label = "Shield"; break;
        case ItemFlags::HelmWord: label = "Helm"; break;
        case ItemFlags::GloveWord: label = "Glove"; break;
        case ItemFlags::ShoesWord: label = "Shoes"; break;
        case ItemFlags::TalismanWord: label = "Talisman"; break;
        default: break;
      }
      return {0x4080FFFF, label, 0xFF00B000};
    }
    default:
      return {0, "", 0};
  }
}

void DrawRightText(CPlaneWindow* window, const char* text, int32_t from_right, int32_t y,
                   uint32_t colour) {
  DrawWindowText(window, text, 0, from_right, y, colour, kRightAligned);
}

}  // namespace

CItemData::CItemData() = default;

CItemData::CItemData(const char* name, int32_t id, int32_t price, uint32_t flags, int32_t icon)
    : Price(price), Flags(flags), Icon(icon) {
  // Name and Value belong to the base class, so they cannot stand in the initializer list.
  Name = name;
  Value = id;
}

int32_t CItemData::GetRowHeight() { return 26; }

void CItemData::ShowHelp(int32_t) {
  if (Value == ItemId::None) return;
  OpenMenu(MenuType::ItemHelp, MenuRoot, Value);
}

int32_t CItemData::GetSellPrice() const {
  if (ItemId::IsProduce(Value)) return 0;
  // The clamp comes before the halving, so a negative price gives 0; an odd price rounds down, 25
  // to 12.
  return std::max(Price, 0) / 2;
}

void CItemData::DrawInList(CPlaneWindow* window, int32_t x, int32_t y, int32_t row_value,
                           uint32_t colour) {
  RecordSources& sources = GetRecordSources();
  const bool is_nothing = Value == ItemId::None;
  // The mask drops the bits from 24 up, which the farm list uses for its own number: 0x00030400
  // has the Count bit and a count of 3.
  const int32_t count = (row_value >> ItemRowFlags::CountShift) & 0xFF;
  uint32_t c = 0;
  char text[64];

  if (row_value & ItemRowFlags::KindBand) {
    const KindBand band = BandOf(Flags);
    FillWindowRect(window, x + 30, y + 12, 1000, 10, band.BandColour);
    DrawWindowText(window, band.Label, 2, x + 176, y + 12, band.LabelColour, 0);
  }
  if (row_value & ItemRowFlags::SubWeapon) {
    FillWindowRect(window, x + 30, y + 16, 1000, 6, 0x40FF8000);
    DrawWindowText(window, "SubWeapon", 2, x + 176, y + 12, 0xFFB08000, 0);
  }

  // From here on c can only turn grey, never back, so the order of the tests does not matter as
  // long as each one runs before the text it should affect.
  if (row_value & ItemRowFlags::Grey) c = kGreyText;
  if ((row_value & ItemRowFlags::Count) && HasCharges(Flags) && count == 0) c = kGreyText;
  if ((row_value & ItemRowFlags::GreyInField) && !IsFieldUsable(Flags)) c = kGreyText;
  if ((row_value & ItemRowFlags::GreyInBattle) && !IsBattleUsable(Flags)) c = kGreyText;

  if (Icon >= 0 && Icon < kIconCount) {
    TextureHandle& sheet = sources.ItemIconSheet(Icon / 64);
    // Each sheet holds 8 x 8 cells of 32 pixels. Icon 77 is on sheet 1, column 77 % 8 = 5, row (77
    // / 8) % 8 = 1, so its source is (160, 32).
    const int32_t source_x = 32 * (Icon % 8);
    const int32_t source_y = 32 * ((Icon / 8) % 8);
    // A half-transparent black copy, one pixel left and two down, serves as the shadow; it is
    // drawn first so that the icon covers it.
    DrawWindowSpriteClipped(window, sheet, 0, source_x, source_y, 32, 32, x - 1, y - 2,
                            0x80000000);
    DrawWindowSpriteClipped(window, sheet, 0, source_x, source_y, 32, 32, x, y - 4, colour);
  }

  if (row_value & ItemRowFlags::BuyPrice) {
    if (Price > sources.Money()) c = kGreyText;
    if (!is_nothing) {
      std::snprintf(text, sizeof text, "%d M", Price);
      DrawRightText(window, text, 20, y + 4, c);
    }
  }
  // The produce test also keeps the crop index within 0-31. With 5 crops and 3 taken the row shows
  // " 2 /" and " 5"; once all are taken the left number stays at 0 and the row turns grey.
  if ((row_value & ItemRowFlags::Farm) && ItemId::IsProduce(Value)) {
    // The count already taken rides in bits 24-31, read as a signed division.
    const int32_t taken = row_value / 16777216;
    const int32_t crops = sources.CropCount(Value - ItemId::FirstProduce);
    if (taken >= crops) c = kGreyText;
    std::snprintf(text, sizeof text, "%2d /", std::max(crops - taken, 0));
    DrawRightText(window, text, 50, y + 4, c);
    std::snprintf(text, sizeof text, "%2d", crops);
    DrawRightText(window, text, 20, y + 4, c);
  }
  if ((row_value & ItemRowFlags::StoreCount) && !is_nothing) {
    std::snprintf(text, sizeof text, "%d", sources.StorehouseCount(Value));
    DrawRightText(window, text, 20, y + 4, c);
    DrawRightText(window, "×", 50, y + 4, c);
  }
  if ((row_value & ItemRowFlags::SellPrice) && !is_nothing) {
    std::snprintf(text, sizeof text, "%d M", GetSellPrice());
    DrawRightText(window, text, 20, y + 4, c);
  }
  if ((row_value & ItemRowFlags::NewMark) && !is_nothing) {
    // Blinks through cells 1, 0, 2, 0, ten frames each.
    const int32_t phase = (GetWindowSources().PlayTime() / 10) % 4;
    const int32_t cell = phase == 0 ? 1 : phase == 2 ? 2 : 0;
    // The three cells lie below each other on the system sheet, at source y 144, 160 and 176.
    DrawWindowSpriteClipped(window, GetWindowSources().SystemSheet(), 0, 64, 16 * (cell + 9),
                            48, 16, x - 20, y + 12, 0xFFFFFFFF);
  }

  // Drawn after the price and farm tests, so that an item that is too dear or fully taken gets a
  // grey name too.
  DrawWindowText(window, Name, 0, x + 40, y + 4, c, 0);

  if ((row_value & ItemRowFlags::Count) && (Flags & ItemFlags::UseItem)) {
    const bool stackable = (Flags & ItemFlags::Stackable) != 0;
    // A single stackable item shows no number, while a last remaining charge still shows "( 1 )".
    if (stackable ? count >= 2 : count >= 1) {
      std::snprintf(text, sizeof text, stackable ? "x %d" : "( %d )", count);
      DrawWindowText(window, text, 0, x + 190, y + 4, c, 0);
    }
  }
}

void CEquipmentData::Define(CEquipmentData& row, uint32_t flags, const char* name, int32_t id,
                            int32_t icon, int32_t price, int32_t bonus_lp, int32_t bonus_attack,
                            int32_t bonus_defence, int32_t bonus_magic_attack,
                            int32_t bonus_magic_defence, int32_t bonus_speed,
                            std::initializer_list<int32_t> skills) {
  Define(row, flags, name, id, icon, price, bonus_lp, bonus_attack, bonus_defence,
         bonus_magic_attack, bonus_magic_defence, bonus_speed, skills.begin(),
         static_cast<int32_t>(skills.size()));
}

void CEquipmentData::Define(CEquipmentData& row, uint32_t flags, const char* name, int32_t id,
                            int32_t icon, int32_t price, int32_t bonus_lp, int32_t bonus_attack,
                            int32_t bonus_defence, int32_t bonus_magic_attack,
                            int32_t bonus_magic_defence, int32_t bonus_speed,
                            const int32_t* skills, int32_t skill_count) {
  // Starting from a default row sets GrantedCount back to 0; without this, defining a row again
  // would append its skills to the old ones.
  row = CEquipmentData();
  row.Name = name;
  row.Value = id;
  row.Price = price;
  row.Icon = icon;
  row.Flags = flags | ItemFlags::Equipment;
  row.BonusLP = bonus_lp;
  row.BonusAttack = bonus_attack;
  row.BonusDefence = bonus_defence;
  row.BonusMagicAttack = bonus_magic_attack;
  row.BonusMagicDefence = bonus_magic_defence;
  row.BonusSpeed = bonus_speed;
  // Stops at whichever comes first: the end of the list, a negative id or the eighth skill.
  // Callers may therefore pass a longer array, as long as skill_count does not exceed its real
  // size.
  for (int32_t i = 0; i < skill_count && row.GrantedCount < kMaxGrantedSkills; ++i) {
    if (skills[i] < 0) break;
    row.GrantedSkills[row.GrantedCount++] = skills[i];
  }
}

void CEquipmentData::ShowHelp(int32_t) { OpenMenu(MenuType::EquipmentHelp, MenuRoot, Value); }

CUseItemData::CUseItemData(const char* name, int32_t id, int32_t price, uint32_t flags,
                           int32_t icon, int32_t effect_value, int32_t effect_param,
                           int32_t full_count)
    : CItemData(name, id, price, flags, icon),
      EffectValue(effect_value),
      EffectParam(effect_param),
      FullCount(full_count) {}

CItemCategoryData::CItemCategoryData(const char* name, int32_t index, int32_t first_item,
                                     int32_t end_item)
    : FirstItem(first_item), EndItem(end_item) {
  Name = name;
  Value = index;
}

const char* GetItemKindLabel(const CItemData& item) {
  // The longest label, a weapon with all five kinds, takes 40 bytes in UTF-8 plus the terminator;
  // check the size when adding kinds, since strcat does not.
  static char label[64];
  const uint32_t flags = item.Flags;
  label[0] = '\0';
  switch (flags & ItemFlags::KindMask) {
    case ItemFlags::Equipment:
      switch (flags & 0xFF000000) {
        case 0x11000000: {
          std::strcat(label, "武器");
          const struct {
            uint32_t bit;
            const char* text;
          } kinds[] = {{ItemFlags::Sword, "(剣)"},
                       {ItemFlags::Spear, "(槍)"},
                       {ItemFlags::Axe, "(斧)"},
                       {ItemFlags::Bow, "(弓)"},
                       {ItemFlags::Optical, "(光学兵器)"}};
          bool any = false;
          // Every set bit adds its text in table order, so 0x1100000E gives "武器(剣)(槍)(斧)".
          for (const auto& kind : kinds) {
            if (flags & kind.bit) {
              std::strcat(label, kind.text);
              any = true;
            }
          }
          if (!any) std::strcat(label, "(その他)");
          break;
        }
        case 0x12000000:
          std::strcat(label, "防具");
          break;
        case 0x14000000: {
          std::strcat(label, "装飾品 - ");
          const char* kind = "その他";
          // Tests single bits and the first match wins, unlike BandOf, which compares the whole
          // word.
          if (flags & ItemFlags::Shield) kind = "盾";
          else if (flags & ItemFlags::Helm) kind = "帽子";
          else if (flags & ItemFlags::Glove) kind = "手袋";
          else if (flags & ItemFlags::Shoes) kind = "靴";
          else if (flags & ItemFlags::Talisman) kind = "護符";
          std::strcat(label, kind);
          break;
        }
        default:
          break;
      }
      break;
    case ItemFlags::UseItem:
      std::strcat(label, "道具");
      break;
    case ItemFlags::Seed:
      std::strcat(label, "種");
      break;
    default:
      std::strcat(label, " ");
      break;
  }
  return label;
}

bool ConsumeItemCharge(ItemEntry& entry) {
  --entry.Count;
  if (entry.Count > 0) return true;
  // An entry that already held 0 was just brought to -1; this puts it back to 0, and it is then
  // handled like one that spent its last charge.
  entry.Count = 0;
  RecordSources& sources = GetRecordSources();
  if (sources.RemoveSpentProduce()) {
    // The sources count only produce 256-287, so a stray entry cannot write
    // outside the spent counts.
    sources.CountSpentProduce(entry.Item - ItemId::FirstProduce);
    // Cleared only after the call above, which takes its index from Item: produce 260 counts under
    // 260 - 256 = 4.
    entry.Item = ItemId::None;
  }
  return false;
}
