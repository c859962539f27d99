#pragma once
// The enemy types, rows of EnemyTypeTable (125 defined of 128): name,
// rewards, the field sprite of the wandering enemy, the size on the battle
// grid, how the AI chooses, seven stats with a growth rate each, and the
// command skills and abilities each type unlocks from a minimum level.
// CEnemyData::InitFromType (enemy_data.h) builds an enemy from a row. The
// battle gives an enemy of type t the id t + 100, its battle image number.

#include <cstdint>
#include <initializer_list>

#include "database/built_in_table.h"

// The level factors of the stat formula: F(L) = L (L + 15) / 30, an integer
// product divided in double precision; Q(L) = L (L + 10) / 10 in integers.
double EnemyLevelFactor(int32_t level);
int32_t EnemySPLevelFactor(int32_t level);

// A plain record; the default row has every field 0 and no skill arrays.
struct EnemyTypeData {
  static constexpr int32_t kMaxSkills = 128;
  static constexpr int32_t kAbilityBase = 1024;  // skill ids from here are 1024 + SkillId

  EnemyTypeData() = default;
  ~EnemyTypeData();
  EnemyTypeData(const EnemyTypeData&) = delete;
  EnemyTypeData& operator=(const EnemyTypeData&) = delete;

  // The row constructor. The seven stats are the row's values at the
  // reference level and are turned into level-0 bases, so the row evaluated at
  // that level gives them back (up to truncation). Exp is stored as the given
  // value x 0.8, truncated. `skills` holds {id, minimum level, level word}
  // triples, read until an id below 0 or 128 triples.
  void Define(const char* name, int32_t exp, int32_t money, int32_t column, int32_t field_gravity,
              int32_t field_image, int32_t cell_size, int32_t ai_flags, int32_t ai_threshold,
              int32_t reference_level, int32_t lp, int32_t attack, int32_t defence,
              int32_t magic_attack, int32_t magic_defence, int32_t speed, int32_t sp,
              double rate_lp, double rate_attack, double rate_defence, double rate_magic_attack,
              double rate_magic_defence, double rate_speed, double rate_sp,
              std::initializer_list<int32_t> skills);

  const char* Name = nullptr;
  int32_t Exp = 0;
  int32_t Money = 0;         // reward per enemy: (level + 10) x Money / 10
  int32_t FieldGravity = 0;  // gravity word of the wandering field enemy
  int32_t FieldImage = 0;    // its map-object sprite number
  int32_t CellSize = 0;      // 1 or 2 cells per side
  int32_t EnemyAIFlags = 0;  // bits 0-7 action policy, 16-23 target policy, flag bits
  int32_t AIThreshold = 0;   // percent with which the AI lottery takes the best group
  int32_t Column = 0;        // preferred enemy-side column 0-3, 3 the front
  int32_t BaseLP = 0;
  int32_t BaseAttack = 0;
  int32_t BaseDefence = 0;
  int32_t BaseMagicAttack = 0;
  int32_t BaseMagicDefence = 0;
  int32_t BaseSpeed = 0;
  int32_t BaseSP = 0;
  double RateLP = 0.0;
  double RateAttack = 0.0;
  double RateDefence = 0.0;
  double RateMagicAttack = 0.0;
  double RateMagicDefence = 0.0;
  double RateSpeed = 0.0;
  double RateSP = 0.0;
  int32_t SkillCount = 0;
  int32_t* SkillIds = nullptr;        // ActionId, or 1024 + SkillId for an ability; owned
  int32_t* SkillMinLevels = nullptr;  // owned
  int32_t* SkillLevels = nullptr;     // the AI weight word of a command skill; owned
};

constexpr int32_t kEnemyTypes = 128;
constexpr int32_t kDefinedEnemyTypes = 125;

EnemyTypeData* EnemyTypeRows();
inline constexpr BuiltInTable<EnemyTypeData, kEnemyTypes, &EnemyTypeRows> EnemyTypeTable{};

// The row of a type; the empty default row outside 0-127.
const EnemyTypeData& GetEnemyType(int32_t type);
