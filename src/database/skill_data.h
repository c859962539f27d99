#pragma once
// Skills: anything a party member learns on a birthstone board, puts in a
// free-space slot or gets from equipment. A growth of base values, a command
// skill (a battle action), an ability the rules look up, or a field ability.
// Skills are numbered by SkillId (0-511, -1 none) and described by the rows
// of SkillTable. A record also draws itself as a list row, opens its help and
// names itself with a type tag.

#include <cstdint>

#include "database/built_in_table.h"
#include "ui/element.h"

// The Type of a skill row.
namespace SkillType {
inline constexpr int32_t Growth = 0;        // 【P】 Value: GrowthBits | amount
inline constexpr int32_t Command = 1;       // 【C】 Value: the ActionId
inline constexpr int32_t Ability = 2;       // 【A】 Value: AbilityKind << 16 | amount
inline constexpr int32_t FieldAbility = 3;  // 【F】 Value: a sort key only
inline constexpr int32_t Placeholder = 4;   // cannot be placed
}  // namespace SkillType

// Bits 16-24 of a growth skill's Value: the base values that grow by the
// amount in bits 0-15.
namespace GrowthBits {
inline constexpr int32_t BaseLP = 0x00010000;
inline constexpr int32_t SPBase = 0x00020000;
inline constexpr int32_t Attack = 0x00040000;
inline constexpr int32_t Defence = 0x00080000;
inline constexpr int32_t MagicAttack = 0x00100000;
inline constexpr int32_t MagicDefence = 0x00200000;
inline constexpr int32_t Speed = 0x00400000;
inline constexpr int32_t UseItemRows = 0x00800000;
inline constexpr int32_t AccessorySlots = 0x01000000;
inline constexpr int32_t Mask = 0x01FF0000;
inline constexpr int32_t AmountMask = 0x0000FFFF;
}  // namespace GrowthBits

// The upper 16 bits of an ability's Value; the lower 16 are its amount. The
// rules add up, or take the largest of, the amounts of a member's abilities of
// one kind (AbilityLookupOf), or ask for an ability by its SkillId.
namespace AbilityKind {
inline constexpr int32_t LPPercent = 0x1;  // percentages: a signed low byte, 0x10F is +15
inline constexpr int32_t SPPercent = 0x2;
inline constexpr int32_t AttackPercent = 0x3;
inline constexpr int32_t DefencePercent = 0x4;
inline constexpr int32_t MagicAttackPercent = 0x5;
inline constexpr int32_t MagicDefencePercent = 0x6;
inline constexpr int32_t SpeedPercent = 0x7;
inline constexpr int32_t WeaponBlessing = 0x8;
inline constexpr int32_t FireDamage = 0xA;  // percent less damage; 0xFFCD is 50 more
inline constexpr int32_t IceDamage = 0xB;
inline constexpr int32_t WindDamage = 0xC;
inline constexpr int32_t EarthDamage = 0xD;
inline constexpr int32_t PlainDamage = 0xE;
inline constexpr int32_t ElementAbsorb = 0xF;  // element bits 0x2 fire, 0x4 ice, 0x8 wind, 0x10 earth
inline constexpr int32_t AttackElement = 0x10;  // element bits
inline constexpr int32_t ElementEffectUp = 0x11;
inline constexpr int32_t ElementArts = 0x12;
inline constexpr int32_t StatusGuard = 0x15;   // bit 1 << StatusId
inline constexpr int32_t GuardSpecial = 0x16;
inline constexpr int32_t StatusOnHit = 0x17;   // bit 1 << StatusId
inline constexpr int32_t Hold = 0x18;
inline constexpr int32_t StatDownOnHit = 0x19;  // 0x2 attack .. 0x20 speed
inline constexpr int32_t StatusEvasion = 0x1A;
inline constexpr int32_t Vigour = 0x1B;
inline constexpr int32_t Critical = 0x1E;
inline constexpr int32_t SlayerAttack = 0x1F;
inline constexpr int32_t MagicCritical = 0x20;
inline constexpr int32_t Evasion = 0x21;
inline constexpr int32_t Unnamed29 = 0x29;
inline constexpr int32_t MoneyGain = 0x2A;
inline constexpr int32_t ExpGain = 0x2B;
inline constexpr int32_t Souvenir = 0x2C;
inline constexpr int32_t DefenceIgnore = 0x2D;
inline constexpr int32_t MagicDefenceIgnore = 0x2E;
inline constexpr int32_t ElementDefenceIgnore = 0x2F;
inline constexpr int32_t StatusGuardIgnore = 0x30;
inline constexpr int32_t WeaponMastery = 0x32;  // 0x2 sword, 0x4 spear, 0x8 axe
inline constexpr int32_t DamageSpecial = 0x42;
inline constexpr int32_t PetCare = 0x43;
inline constexpr int32_t FreeSpace = 0x80;
inline constexpr int32_t SkillMaster = 0x81;
inline constexpr int32_t Prayer = 0x82;
inline constexpr int32_t Craft = 0x83;
inline constexpr int32_t Movement = 0x84;
inline constexpr int32_t Illusion = 0x8C;
inline constexpr int32_t ExtraActions = 0x97;
inline constexpr int32_t Flying = 0x98;
inline constexpr int32_t ContactHarm = 0x99;
inline constexpr int32_t Trait = 0x100;
inline constexpr int32_t Unnamed101 = 0x101;

constexpr int32_t Of(int32_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value) >> 16); }
constexpr int32_t AmountOf(int32_t value) { return value & 0xFFFF; }
}  // namespace AbilityKind

// How the rules read the abilities of one kind.
enum class AbilityLookup : int32_t {
  BySkillId,  // each ability is asked for by its SkillId
  Sum,        // the amounts are added up (a union for the bit-mask kinds)
  Largest,    // the largest amount counts
};
AbilityLookup AbilityLookupOf(int32_t kind);

// The bits of the row value CSkillData::DrawInList reads.
namespace SkillRowFlags {
inline constexpr int32_t Learned = 0x1;
inline constexpr int32_t Special = 0x2;
inline constexpr int32_t Hidden = 0x4;
inline constexpr int32_t Small = 0x10;
}  // namespace SkillRowFlags

// A skill record. Value of CElement is the SkillId (also its help text number),
// hidden here by the skill's own Value; Id() reads it.
class CSkillData : public CElement {
 public:
  CSkillData() = default;
  CSkillData(const char* name, int32_t id, int32_t type, int32_t value);

  void DrawInList(CPlaneWindow* window, int32_t x, int32_t y, int32_t row_value,
                  uint32_t colour) override;
  int32_t GetRowHeight() override;  // 26
  // Nothing for a hidden row; a command skill shows its action's help, any
  // other skill the skill help with its id.
  void ShowHelp(int32_t row_value) override;
  // The name with its type tag, "【A】LP +15％", in one static buffer that the
  // next call overwrites; a command skill is named after its action.
  const char* GetName() override;

  int32_t Id() const { return CElement::Value; }

  int32_t Type = 0;   // SkillType
  int32_t Value = 0;  // by Type (see SkillType)
};

CSkillData* SkillRows();
inline constexpr BuiltInTable<CSkillData, 512, &SkillRows> SkillTable{};

// The row drawn for an empty skill slot (-1): "－－－", placeholder type.
CSkillData& EmptySkill();
