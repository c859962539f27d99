#pragma once
// The ten pets that command skills call into battle: name, battle image, size
// and preferred column on the party's side, stats as percentages of the
// caller's, and the skills each brings. Built before the program's entry.

#include <cstdint>
#include <initializer_list>

#include "database/built_in_table.h"
#include "ui/element.h"

// The element's name is the pet's name, its value the pet id 0-9.
class CPetData : public CElement {
 public:
  static constexpr int32_t kMaxSkills = 128;

  CPetData() = default;
  ~CPetData() override;
  CPetData(const CPetData&) = delete;
  CPetData& operator=(const CPetData&) = delete;

  // The row constructor. The SP percentage comes last among the numbers as the
  // game writes its rows; skills are read until a negative value or 128.
  void Define(const char* name, int32_t id, int32_t image, int32_t cell_size, int32_t column,
              int32_t lp_percent, int32_t attack_percent, int32_t defence_percent,
              int32_t magic_attack_percent, int32_t magic_defence_percent, int32_t speed_percent,
              int32_t sp_percent, std::initializer_list<int32_t> skills);
  // Frees Skills.
  void Destroy();

  int32_t Image = 0;     // "data\battlecharacter\battlecharacter%03d"
  int32_t CellSize = 1;  // cells per side
  int32_t Column = 0;    // placed at grid column 4 + value, at least 5
  int32_t LPPercent = 0;
  int32_t SPPercent = 0;
  int32_t AttackPercent = 0;
  int32_t DefencePercent = 0;
  int32_t MagicAttackPercent = 0;
  int32_t MagicDefencePercent = 0;
  int32_t SpeedPercent = 0;
  int32_t SkillCount = 0;
  int32_t* Skills = nullptr;  // SkillIds, owned
};

constexpr int32_t kPets = 10;

CPetData* PetRows();
inline constexpr BuiltInTable<CPetData, kPets, &PetRows> PetTable{};

// The pet of an id; null outside 0-9.
CPetData* GetPet(int32_t id);
