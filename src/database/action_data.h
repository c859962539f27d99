#pragma once
// Battle actions: everything a character can do in battle is named by an
// ActionId (0-228, -1 none) and described by one CComSkillData row of
// ActionTable: which command menu offers it, which SP pool pays, which side
// and cells it reaches, how it is scheduled and which effect images it loads.
// The battle scripts that play an action are chosen by the ActionId alone.
// A row is also a list row that skill menus draw and whose help they open.

#include <cstdint>
#include <initializer_list>

#include "database/built_in_table.h"
#include "ui/element.h"

namespace ActionId {
inline constexpr int32_t Failed = 6;
inline constexpr int32_t NotEnoughSP = 7;
inline constexpr int32_t FirstSword = 8;
inline constexpr int32_t FirstSpear = 18;
inline constexpr int32_t FirstAxe = 28;
inline constexpr int32_t FirstBow = 38;
inline constexpr int32_t FirstClub = 48;
inline constexpr int32_t FirstMagic = 53;
inline constexpr int32_t FirstSupport = 92;
inline constexpr int32_t FirstPetCall = 117;  // ActionId n calls pet n - 117
inline constexpr int32_t PetCallEnd = 127;
inline constexpr int32_t ItemUseBase = 127;  // a battle use of effect kind k starts 127 + k
inline constexpr int32_t FirstEnemyMove = 144;
inline constexpr int32_t FirstBerserk = 160;  // 160 + the chosen action's SkillLevel
inline constexpr int32_t Count = 229;
}  // namespace ActionId

namespace ActionFlags {
inline constexpr uint32_t Hit = 0x00000001;      // 技
inline constexpr uint32_t Sword = 0x00000002;    // 剣技
inline constexpr uint32_t Spear = 0x00000004;    // 槍技
inline constexpr uint32_t Axe = 0x00000008;      // 斧技
inline constexpr uint32_t Bow = 0x00000010;      // 弓技
inline constexpr uint32_t Magic = 0x00000020;    // 魔法
inline constexpr uint32_t Special = 0x00000040;  // 特殊
inline constexpr uint32_t WeaponSkills = 0x1F;   // the weapon-skill command menu
inline constexpr uint32_t ItemUse = 0x00000080;  // the actor's item is consumed
inline constexpr uint32_t FixedItem = 0x00000100;  // with ItemUse: ItemId 256 + bits 12-19
inline constexpr uint32_t FixedItemMask = 0x000FF000;
inline constexpr uint32_t ElementMask = 0x00007000;  // of a magic action: 1 fire .. 4 earth
inline constexpr int32_t ElementShift = 12;
inline constexpr uint32_t Contact = 0x00100000;
inline constexpr uint32_t FirstBand = 0x00200000;
inline constexpr uint32_t AfterOrdinary = 0x00400000;
inline constexpr uint32_t NoApproach = 0x00800000;  // with Contact
inline constexpr uint32_t AimsAtFallen = 0x01000000;
inline constexpr uint32_t LastBand = 0x04000000;
inline constexpr uint32_t BeforeAll = 0x08000000;
inline constexpr uint32_t PetCall = 0x10000000;
inline constexpr uint32_t ReachesWholeSide = 0x20000000;
inline constexpr uint32_t InvolvesAll = 0x40000000;
}  // namespace ActionFlags

// The shape an action covers around its target.
namespace AreaType {
inline constexpr int32_t None = 0;
inline constexpr int32_t Self = 1;
inline constexpr int32_t Single = 2;
inline constexpr int32_t SingleSpread = 4;  // single; ability 290 adds the neighbours
inline constexpr int32_t Column = 8;
inline constexpr int32_t Row = 16;
inline constexpr int32_t SmallArea = 32;
inline constexpr int32_t LargeArea = 64;
inline constexpr int32_t WholeSide = 128;
inline constexpr int32_t WholeGrid = 256;
}  // namespace AreaType

// The bits of the row value CComSkillData::DrawInList reads.
namespace ActionRowFlags {
inline constexpr int32_t Unusable = 0x1;  // grey text
inline constexpr int32_t Indent = 0x2;    // 30 pixels more
inline constexpr int32_t Hidden = 0x4;    // "？？？"
inline constexpr int32_t NoLevel = 0x8;   // no "SLv", a wider indent
inline constexpr int32_t Small = 0x10;
}  // namespace ActionRowFlags

// A battle action record. Value of CElement is the ActionId.
class CComSkillData : public CElement {
 public:
  static constexpr int32_t kMaxEffectImages = 4;

  // The empty name, id 0, no effect images.
  CComSkillData() = default;

  // Builds a row in place; the images are copied until the first negative
  // value, at most four.
  static void Define(CComSkillData& row, const char* name, int32_t id, uint32_t action_flags,
                     int32_t skill_level, uint8_t target_side, int32_t area_type,
                     std::initializer_list<int32_t> images);
  static void Define(CComSkillData& row, const char* name, int32_t id, uint32_t action_flags,
                     int32_t skill_level, uint8_t target_side, int32_t area_type,
                     const int32_t* images, int32_t image_count);

  void DrawInList(CPlaneWindow* window, int32_t x, int32_t y, int32_t row_value,
                  uint32_t colour) override;
  // Nothing for a hidden row; the pet-call help for a pet call, else the
  // command skill help, with the ActionId.
  void ShowHelp(int32_t row_value) override;

  // The command category: 0 for none, hit or item, then 1 sword .. 6 special;
  // the highest set bit wins.
  int32_t GetCategory() const;

  uint32_t ActionFlags = 0;
  int32_t SkillLevel = 0;   // 0 free; 1-4 spend one SP of pool SkillLevel - 1
  uint8_t TargetSide = 0;   // 1 the opposing side, 0 the actor's own
  int32_t AreaType = 0;
  int32_t EffectImages[kMaxEffectImages] = {-1, -1, -1, -1};  // -1 ends the list
};

CComSkillData* ActionRows();
inline constexpr BuiltInTable<CComSkillData, 256, &ActionRows> ActionTable{};
