#pragma once
// Character records. CCharacterData is the fighter record every battle
// character carries (party members, enemies, pets, earth walls): level, LP,
// the four SP pools, the stats and the command-skill and ability lists, with
// the rules that derive them. CPlayerData is a party member: it adds the
// growth values, the 16-row item list with the worn rows, the birthstone
// board and the free-space skills, and Recalc, which rebuilds every derived
// value from them. Every change to a member's level, items, worn rows, board
// or free-space skills ends in Recalc; callers never edit derived values.
//
// CharacterBaseTable holds the fifteen playable characters' base values,
// BoardSkillTable the SkillId each board slot grants.

#include <cstdint>

#include "database/built_in_table.h"
#include "database/item_data.h"
#include "ui/element.h"

class BinaryReader;
class BinaryWriter;

class CCharacterData : public CElement {
 public:
  static constexpr int32_t kListCapacity = 64;
  static constexpr int32_t kPoolCount = 4;
  static constexpr double kMaxSP = 99.0;  // the most SP a pool holds

  CCharacterData();
  CCharacterData(const CCharacterData&) = default;
  CCharacterData& operator=(const CCharacterData&) = default;
  ~CCharacterData() override;

  int32_t GetRowHeight() override;  // 22

  // MaxLP := (Level + 20) * BaseLP / 20, at least 1; returns it.
  virtual int32_t ComputeMaxLP();
  // Percentages and fixed effects of the abilities on the stats and pools.
  virtual void ApplyAbilityBonuses();
  // The command skills whose ActionFlags share a bit with the mask (1 means
  // 31), in list order; each out array may be null, else holds 64 entries.
  // Returns the count.
  virtual int32_t GetCommandSkills(int32_t mask, int32_t* ids, bool* usable, int32_t* levels);
  // The level stored for command skill `index`; 0 for all but enemies.
  virtual int32_t GetSkillLevel(int32_t index);
  // Called with the Abilities index each time an ability takes effect.
  virtual void OnAbilityApplied(int32_t index);

  // Sets SPMax from SPBase.
  void ComputeSPPools();
  // Resets a battle-only record (pets, earth walls) from its values.
  void InitStats(int32_t id, const char* name, int32_t level, int32_t base_lp, int32_t attack,
                 int32_t defence, int32_t magic_attack, int32_t magic_defence, int32_t speed,
                 int32_t sp_base, int32_t cell_size);
  // MaxLP 1-999999, the four stats at most 9999, Speed at most 999.
  void ClampStats();

  // The index of the entry (added at the first free place when new); -1 when
  // all 64 are taken.
  int32_t AddCommandSkill(int32_t action_id);
  int32_t AddAbility(int32_t skill_id);
  // The mask as given; out arrays as for GetCommandSkills.
  int32_t CollectCommandSkills(int32_t mask, int32_t* ids, bool* usable, int32_t* levels);
  // The abilities in list order into `out` (may be null; else 64 entries).
  int32_t CollectAbilities(int32_t* out);
  bool HasAbility(int32_t skill_id);
  // Over the abilities of one AbilityKind (the value's upper 16 bits): the
  // sum of their amounts when `sum` is set, else the largest; 0 when none.
  int32_t GetAbilityBonus(int32_t kind, bool sum);

  // LP damage that leaves at least 1 LP (never less damage than before).
  void AddDamageNonLethal(int32_t amount);
  // Pays `amount` SP from pool 0-3; false (and the pool emptied) when short.
  bool UseSP(int32_t pool, int32_t amount);

  int32_t CurrentLP() const { return MaxLP - Damage; }
  // Truncated SPMax - SPUsed, 0 when nothing is left.
  int32_t SPLeft(int32_t pool) const;

  int32_t Level = 0;
  double Exp = 0;  // members: inside the level, below 1000; enemies: what they give
  int32_t MaxLP = 0;
  int32_t Damage = 0;
  double SPMax[kPoolCount] = {};
  int32_t SPUsed[kPoolCount] = {};
  int32_t BaseLP = 0;
  int32_t Attack = 0;
  int32_t Defence = 0;
  int32_t MagicAttack = 0;
  int32_t MagicDefence = 0;
  int32_t Speed = 0;
  int32_t SPBase = 0;
  int32_t CellSize = 0;
  int32_t CommandSkills[kListCapacity];  // ActionIds, packed, -1 ends
  int32_t Abilities[kListCapacity];      // SkillIds, packed, -1 ends
};

// A party member.
class CPlayerData : public CCharacterData {
 public:
  static constexpr int32_t kItemRows = 16;
  static constexpr int32_t kAccessorySlotCapacity = 9;
  static constexpr int32_t kBoardMonths = 13;
  static constexpr int32_t kBoardCells = 7;
  static constexpr int32_t kSpecialCell = 5;
  static constexpr int32_t kFreeSpaceSlots = 4;
  static constexpr int32_t kMaxLevel = 60;
  static constexpr int32_t kMaxLP = 9999;  // the most LP a member has
  // FindEquipSlot codes.
  static constexpr int32_t kMainWeaponGroup = 0x100;
  static constexpr int32_t kArmourGroup = 0x200;
  static constexpr int32_t kAccessoryGroup = 0x300;
  static constexpr int32_t kFromFirstRow = 0x10000;
  // UnequipRow(kUnequipMainWeapon) takes off the main weapon, whatever its row.
  static constexpr int32_t kUnequipMainWeapon = 256;
  // Save block sizes in bytes by layout 0-5.
  static constexpr int32_t kSaveLayouts = 6;
  static int32_t SaveBlockSize(int32_t layout);
  // The block layout of a save slot version (0-11), -1 for an unknown one.
  static int32_t SaveLayoutOfVersion(int32_t version);

  // Empty name, id 0, every other field zero.
  CPlayerData();
  CPlayerData(const CPlayerData&) = default;
  CPlayerData& operator=(const CPlayerData&) = default;
  ~CPlayerData() override;

  // The base operation, then abilities 303, 328 and 309.
  void ApplyAbilityBonuses() override;
  // Mask 1 means the main weapon's kinds (and weapon mastery abilities).
  int32_t GetCommandSkills(int32_t mask, int32_t* ids, bool* usable, int32_t* levels) override;

  // Applies one skill: growth, command skill or ability; negative does nothing.
  void ApplySkill(int32_t skill_id);
  // Adds the bonuses and skills of the equipment in list row `row`.
  void ApplyEquipmentBonuses(int32_t row);
  // Rebuilds every derived value.
  void Recalc();

  // The ItemFlags word of the main weapon; 0x11000000 without one.
  uint32_t WeaponKindWord() const;

  // Item list (rows inside 0 .. ListSize-1; others read as empty).
  ItemEntry GetItemEntry(int32_t row) const;
  void SetItemEntry(int32_t row, int32_t item);
  void SetItemEntryCount(int32_t row, int32_t item, int32_t count);
  int32_t FindEquipSlot(int32_t code) const;
  bool EquipRow(int32_t row, bool extra_slot);
  bool UnequipRow(int32_t row);
  // The row that took the item, or -1.
  int32_t AddItem(int32_t item, int32_t count);
  bool UseChargeItem(int32_t row);
  void MergeItemStack(int32_t row);
  void ArrangeItemList();

  // Birthstone board.
  // Unlocked cells of a month row at this record's level, 0-5.
  int32_t UnlockedCells(int32_t month) const;
  int32_t CountPlacedCells(int32_t month) const;
  bool BoardHasSkill(int32_t skill_id) const;
  bool IsBoardSlotPlaced(int32_t slot, int32_t month) const;
  // The cell used (0-4, 5 for the special); -1 no free unlocked cell, -2 placed.
  int32_t PlaceBoardSkill(int32_t month, int32_t slot);
  // True when a special of skill 315 was kept.
  bool ClearBoardMonths(int32_t first, int32_t last, bool clear_cells);

  // Save block: writes layout 5. The readers overwrite only the fields of
  // their layout, normalise values that do not fit, then Recalc; a block that
  // runs short changes nothing and returns false.
  void Save(BinaryWriter& out) const;
  bool Load(int32_t layout, BinaryReader& in);
  bool LoadV5(BinaryReader& in) { return Load(5, in); }
  bool LoadV4(BinaryReader& in) { return Load(4, in); }
  bool LoadV3(BinaryReader& in) { return Load(3, in); }
  bool LoadV2(BinaryReader& in) { return Load(2, in); }
  bool LoadV1(BinaryReader& in) { return Load(1, in); }
  bool LoadV0(BinaryReader& in) { return Load(0, in); }

  // Progress.
  // The new-game record of character `id` (0-14).
  void InitFromBase(int32_t id);
  // No damage, no SP spent, every produce entry refilled.
  void RestoreAll();
  // True when at least one level was gained; `pool` is the caller's rest of
  // the reward, rescaled like Exp.
  bool AddExp(double exp, double& pool);

  int32_t LevelLP = 0;
  int32_t GrowthLP = 0;
  int32_t GrowthAttack = 0;
  int32_t GrowthDefence = 0;
  int32_t GrowthMagicAttack = 0;
  int32_t GrowthMagicDefence = 0;
  int32_t GrowthSpeed = 0;
  int32_t GrowthSP = 0;
  ItemEntry Items[kItemRows];
  int32_t MainWeaponRow = 0;
  int32_t SecondWeaponRow = 0;
  int32_t ArmourRow = 0;
  int32_t AccessoryRows[kAccessorySlotCapacity] = {};
  int32_t ListSize = 0;
  int32_t UseItemRows = 0;
  int32_t AccessorySlots = 0;
  int32_t BirthstoneBoard[kBoardMonths][kBoardCells] = {};
  int32_t FreeSpaceSkills[kFreeSpaceSlots] = {};

 private:
  bool InList(int32_t row) const { return row >= 0 && row < ListSize && row < kItemRows; }
  void ReturnEntry(const ItemEntry& entry);
};

// The key by which Recalc orders command skills.
uint32_t CommandSortKey(int32_t action_id);

// Experience for a member of `member_level` from something of `source_level`.
double ComputeExpReward(bool flat, double exp, int32_t source_level, int32_t member_level);

// A playable character's base values. Value is the character id.
class CCharacterBaseData : public CElement {
 public:
  CCharacterBaseData() = default;
  // The title instead of the name in chapter 17, when there is one.
  const char* GetName() override;

  const char* Surname = "";
  const char* Title = nullptr;
  int32_t InitialLevel = 0;
  int32_t LP = 0;
  int32_t SP = 0;
  int32_t Attack = 0;
  int32_t Defence = 0;
  int32_t MagicAttack = 0;
  int32_t MagicDefence = 0;
  int32_t Speed = 0;
};

inline constexpr int32_t kCharacterCount = 15;

CCharacterBaseData* CharacterBaseRows();
inline constexpr BuiltInTable<CCharacterBaseData, kCharacterCount, &CharacterBaseRows>
    CharacterBaseTable{};

// BoardSkillTable[id][month][slot - 1]: the SkillId board slot 1-8 of a month
// row grants (slot 8 the month's ★ special). The game's values are authored
// data installed at start-up; tests install their own.
using BoardSkillRows = int32_t[kCharacterCount][CPlayerData::kBoardMonths][8];
struct BoardSkillTableAccess {
  const int32_t (&operator[](int32_t id) const)[CPlayerData::kBoardMonths][8];
};
inline constexpr BoardSkillTableAccess BoardSkillTable{};
// Null puts the built-in table back.
void InstallBoardSkillTable(const BoardSkillRows* table);
const BoardSkillRows& BuiltInBoardSkills();

// LevelMonthTable[level - 1]: the month row that gains a board cell at that level.
extern const int32_t LevelMonthTable[CPlayerData::kMaxLevel];
// InitialBoardTable[id]: the new-game board, 13 rows of 7 cells.
extern const int32_t InitialBoardTable[kCharacterCount][CPlayerData::kBoardMonths *
                                                        CPlayerData::kBoardCells];
// StartingEquipmentTable[id]: the starting list's ItemIds by row, -1 ends it.
extern const int32_t StartingEquipmentTable[kCharacterCount][CPlayerData::kItemRows];
