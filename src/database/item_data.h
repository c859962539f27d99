#pragma once
// Items: every thing the party can carry, buy, sell, store, grow or equip is
// named by one number, its ItemId, and described by a CItemData record that
// ItemTable maps the number to. Equipment (0-255) are CEquipmentData rows of
// EquipmentTable, use items (256-383) CUseItemData rows of UseItemTable, seeds
// (384-415) CSeedData rows of SeedTable, and 416 is EmptyItem, "no item".
// All tables are built into the program and never change; the game's item
// counts live in the game state and the members' item lists, never here.
//
// An item is also a list row: DrawInList draws it with the ItemRowFlags of the
// row value, ShowHelp opens its help menu.

#include <cstdint>
#include <initializer_list>

#include "database/built_in_table.h"
#include "ui/element.h"

// The ItemId number space (a signed 32-bit number).
namespace ItemId {
inline constexpr int32_t FirstSword = 0;
inline constexpr int32_t FirstSpear = 18;
inline constexpr int32_t FirstAxe = 36;
inline constexpr int32_t FirstBow = 54;
inline constexpr int32_t FirstStaff = 72;  // staves and other weapons
inline constexpr int32_t FirstArmour = 94;
inline constexpr int32_t FirstShield = 122;
inline constexpr int32_t FirstHelm = 138;
inline constexpr int32_t FirstGlove = 154;
inline constexpr int32_t FirstShoes = 170;
inline constexpr int32_t FirstTalisman = 186;
inline constexpr int32_t FirstEmptyTalisman = 208;  // 208-255 are default rows
inline constexpr int32_t EquipmentEnd = 256;
inline constexpr int32_t FirstProduce = 256;  // consumables with charges, grown by the farm
inline constexpr int32_t ProduceEnd = 288;
inline constexpr int32_t FirstBirthstone = 288;  // the twelve month birthstones
inline constexpr int32_t OddStone = 300;
inline constexpr int32_t FirstStarBirthstone = 301;
inline constexpr int32_t FirstKey = 313;  // key 313 + lock number
inline constexpr int32_t FirstMoneyBag = 321;
inline constexpr int32_t FirstFruit = 325;
inline constexpr int32_t FirstKeyItem = 331;
inline constexpr int32_t FirstEmptyUseItem = 337;  // 337-383 are default rows
inline constexpr int32_t FirstSeed = 384;
inline constexpr int32_t SeedEnd = 416;
inline constexpr int32_t None = 416;  // a list entry without an item holds 416, count 0
inline constexpr int32_t Count = 417;

constexpr bool IsEquipment(int32_t id) { return id >= 0 && id < EquipmentEnd; }
constexpr bool IsProduce(int32_t id) { return id >= FirstProduce && id < ProduceEnd; }
constexpr bool IsUseItem(int32_t id) { return id >= FirstProduce && id < FirstSeed; }
constexpr bool IsSeed(int32_t id) { return id >= FirstSeed && id < SeedEnd; }
}  // namespace ItemId

// The kind word of an item (uint32). The top four bits give the kind; the
// meaning of the other bits depends on it.
namespace ItemFlags {
inline constexpr uint32_t KindMask = 0xF0000000;
inline constexpr uint32_t Equipment = 0x10000000;
inline constexpr uint32_t Weapon = 0x01000000;     // with Equipment
inline constexpr uint32_t Armour = 0x02000000;     // with Equipment
inline constexpr uint32_t Accessory = 0x04000000;  // with Equipment
// Weapon low byte; several may be set, none means staff or other.
inline constexpr uint32_t Sword = 0x02;
inline constexpr uint32_t Spear = 0x04;
inline constexpr uint32_t Axe = 0x08;
inline constexpr uint32_t Bow = 0x10;
inline constexpr uint32_t Optical = 0x80;
// Accessory low byte: exactly one of these.
inline constexpr uint32_t Shield = 0x02;
inline constexpr uint32_t Helm = 0x04;
inline constexpr uint32_t Glove = 0x08;
inline constexpr uint32_t Shoes = 0x10;
inline constexpr uint32_t Talisman = 0x20;

inline constexpr uint32_t UseItem = 0x20000000;
inline constexpr uint32_t FieldUsable = 0x08000000;
inline constexpr uint32_t BattleUsable = 0x04000000;
inline constexpr uint32_t NeedsTarget = 0x02000000;  // its field use asks for a member
inline constexpr uint32_t Charges = 0x01000000;      // the entry's count is the uses left
inline constexpr uint32_t Stackable = 0x00800000;    // the entry's count is a quantity
inline constexpr uint32_t KeyItem = 0x00400000;
inline constexpr uint32_t Gem = 0x00200000;  // birthstones and seeds; nothing tests it alone
inline constexpr uint32_t Fruit = 0x00000100;
inline constexpr uint32_t MoneyBag = 0x00000200;  // its Price goes to the money when stored
inline constexpr uint32_t Seed = 0x40000000;

// Use-item low byte: the effect kind. 1-14 are battle effects (a battle use
// starts ActionId 127 + kind); kinds 1 and 2 also heal LP and SP in the field.
inline constexpr uint32_t EffectMask = 0xFF;
inline constexpr uint32_t EffectHealLP = 1;
inline constexpr uint32_t EffectRestoreSP = 2;
inline constexpr uint32_t EffectDiary = 0x20;       // opens the diary menu
inline constexpr uint32_t EffectStorehouse = 0x21;  // opens the storehouse menu
inline constexpr uint32_t EffectBirthstone = 0x64;  // opens the birthstone board
inline constexpr uint32_t EffectKey = 0x65;

// The flag words the tables use.
inline constexpr uint32_t StaffWord = 0x11000000;
inline constexpr uint32_t SwordWord = 0x11000002;
inline constexpr uint32_t SpearWord = 0x11000004;
inline constexpr uint32_t AxeWord = 0x11000008;
inline constexpr uint32_t BowWord = 0x11000010;
inline constexpr uint32_t SwordSpearAxeWord = 0x1100000E;
inline constexpr uint32_t AllWeaponsWord = 0x1100001E;
inline constexpr uint32_t OpticalWord = 0x11000080;
inline constexpr uint32_t ArmourWord = 0x12000000;
inline constexpr uint32_t ShieldWord = 0x14000002;
inline constexpr uint32_t HelmWord = 0x14000004;
inline constexpr uint32_t GloveWord = 0x14000008;
inline constexpr uint32_t ShoesWord = 0x14000010;
inline constexpr uint32_t TalismanWord = 0x14000020;
inline constexpr uint32_t BirthstoneWord = 0x28A00064;
inline constexpr uint32_t KeyWord = 0x20800065;
inline constexpr uint32_t MoneyWord = 0x20000200;
inline constexpr uint32_t FruitWord = 0x20000100;
inline constexpr uint32_t KeyItemWord = 0x20400000;
inline constexpr uint32_t SeedWord = 0x40200000;
}  // namespace ItemFlags

// The bits of the row value CItemData::DrawInList reads.
namespace ItemRowFlags {
inline constexpr int32_t KindBand = 0x1;     // equipped: kind band and label
inline constexpr int32_t GreyInField = 0x2;  // greyed unless usable from the field
inline constexpr int32_t GreyInBattle = 0x4; // greyed unless usable in battle
inline constexpr int32_t BuyPrice = 0x8;
inline constexpr int32_t Farm = 0x10;        // crop count; bits 24-31 hold the count taken
inline constexpr int32_t StoreCount = 0x20;
inline constexpr int32_t SellPrice = 0x40;
inline constexpr int32_t SubWeapon = 0x100;
inline constexpr int32_t NewMark = 0x200;
inline constexpr int32_t Count = 0x400;      // the count in bits 16-23
inline constexpr int32_t Grey = 0x800;
inline constexpr int32_t CountShift = 16;
inline constexpr int32_t TakenShift = 24;
}  // namespace ItemRowFlags

// One row of a member's item list: an ItemId and its count (416, 0 when empty).
struct ItemEntry {
  int32_t Item = ItemId::None;
  int32_t Count = 0;
};

// An item record. Value (of CElement) is the ItemId.
class CItemData : public CElement {
 public:
  static constexpr int32_t kIconCount = 320;  // cells of the five 64-cell icon sheets
  static constexpr int32_t kBlankIcon = 319;

  // The empty name, id 0 and the blank icon.
  CItemData();
  CItemData(const char* name, int32_t id, int32_t price, uint32_t flags, int32_t icon);

  // One list row at client (x, y); the row value's ItemRowFlags select what it
  // shows, the colour tints the icon only.
  void DrawInList(CPlaneWindow* window, int32_t x, int32_t y, int32_t row_value,
                  uint32_t colour) override;
  int32_t GetRowHeight() override;  // 26
  // The item help menu with the ItemId, unless this is "no item" (416).
  void ShowHelp(int32_t row_value) override;

  // 0 for produce (256-287); otherwise half the Price, a negative Price as 0.
  int32_t GetSellPrice() const;

  int32_t Price = 0;  // in M; negative in a few equipment rows
  uint32_t Flags = 0; // ItemFlags
  int32_t Icon = kBlankIcon;  // 0-319; anything else draws no icon
};

// A weapon, armour or accessory: six stat bonuses and up to eight skills that
// the wearer gets while it is equipped.
class CEquipmentData : public CItemData {
 public:
  static constexpr int32_t kMaxGrantedSkills = 8;

  CEquipmentData() = default;

  // Builds a row in place: the Flags get the equipment bit, the skills are
  // copied until the first negative value, at most eight.
  static void Define(CEquipmentData& row, uint32_t flags, const char* name, int32_t id,
                     int32_t icon, int32_t price, int32_t bonus_lp, int32_t bonus_attack,
                     int32_t bonus_defence, int32_t bonus_magic_attack,
                     int32_t bonus_magic_defence, int32_t bonus_speed,
                     std::initializer_list<int32_t> skills);
  static void Define(CEquipmentData& row, uint32_t flags, const char* name, int32_t id,
                     int32_t icon, int32_t price, int32_t bonus_lp, int32_t bonus_attack,
                     int32_t bonus_defence, int32_t bonus_magic_attack,
                     int32_t bonus_magic_defence, int32_t bonus_speed, const int32_t* skills,
                     int32_t skill_count);

  // The equipment help menu with the ItemId.
  void ShowHelp(int32_t row_value) override;

  int32_t BonusLP = 0;
  int32_t BonusAttack = 0;
  int32_t BonusDefence = 0;
  int32_t BonusMagicAttack = 0;
  int32_t BonusMagicDefence = 0;
  int32_t BonusSpeed = 0;  // a negative value is divided by 8 for a wearer with ability 369
  int32_t GrantedSkills[kMaxGrantedSkills] = {};  // SkillIds
  int32_t GrantedCount = 0;
};

// A use item: produce, birthstones, keys, money bags, fruit and key items.
class CUseItemData : public CItemData {
 public:
  CUseItemData() = default;
  CUseItemData(const char* name, int32_t id, int32_t price, uint32_t flags, int32_t icon,
               int32_t effect_value, int32_t effect_param, int32_t full_count);

  int32_t EffectValue = 0;  // LP healed, SP restored, damage, turns; a birthstone's month
  int32_t EffectParam = 0;  // an SP herb's pool 0-3; 1 for a ★ birthstone
  int32_t FullCount = 0;    // the charges of a produce item when bought, stored or refilled
};

// A seed; seed 384 + j grows produce 256 + j on the farm.
class CSeedData : public CItemData {
 public:
  using CItemData::CItemData;
};

// A category row of the storehouse lists: the items FirstItem .. EndItem - 1.
// Value is its index. Row height 22, no help.
class CItemCategoryData : public CElement {
 public:
  CItemCategoryData() = default;
  CItemCategoryData(const char* name, int32_t index, int32_t first_item, int32_t end_item);

  int32_t FirstItem = 0;
  int32_t EndItem = 0;  // exclusive
};

CEquipmentData* EquipmentRows();
CUseItemData* UseItemRows();
CSeedData* SeedRows();
CItemCategoryData* ItemCategoryRows();
CItemData** ItemRows();

inline constexpr BuiltInTable<CEquipmentData, 256, &EquipmentRows> EquipmentTable{};
inline constexpr BuiltInTable<CUseItemData, 128, &UseItemRows> UseItemTable{};
inline constexpr BuiltInTable<CSeedData, 32, &SeedRows> SeedTable{};
inline constexpr BuiltInTable<CItemCategoryData, 14, &ItemCategoryRows> ItemCategoryTable{};
// ItemId 0-416 to its record: the equipment rows, the use items, the seeds and
// EmptyItem, in that order.
inline constexpr BuiltInTable<CItemData*, ItemId::Count, &ItemRows> ItemTable{};

// "No item": ItemId 416, the highest price, no flags and no icon.
CItemData& EmptyItem();

// Whether an equipment row is given in full by the game. The other named rows
// take their prices, icons, bonuses and skills from the authored values
// (equipment_values.h). False outside 0-255.
bool IsEquipmentRowAuthored(int32_t item_id);

// A label naming the item's kind ("武器(剣)", "装飾品 - 盾", "道具", ...), in one
// static buffer that the next call overwrites.
const char* GetItemKindLabel(const CItemData& item);

// Spends one charge of a produce entry. True while charges are left; on the
// last one the count becomes 0 and, with the option to remove spent produce,
// the entry becomes "no item" and the spent count of that produce grows.
bool ConsumeItemCharge(ItemEntry& entry);
