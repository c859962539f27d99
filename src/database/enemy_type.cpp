/*
 * Turns authored enemy rows into level-0 bases with growth rates, and looks them up by type.
 * EnemyTypeRows fills its static table on the first call, its local Row passing the arguments on
 * to Define. Define subtracts the growth at the reference level from the given stats, so whoever
 * evaluates a row must use the same two level factors to get the authored stats back.
 */
#include "database/enemy_type.h"

// Dividing by 30.0 keeps the fraction: level 10 gives 250 / 30 = 8.33.
double EnemyLevelFactor(int32_t level) { return (level * (level + 15)) / 30.0; }

// The integer division drops the fraction: level 15 gives 375 / 10 = 37.
int32_t EnemySPLevelFactor(int32_t level) { return level * (level + 10) / 10; }

namespace {

// A factor times a rate in double precision, truncated toward zero.
int32_t Grown(double factor, double rate) { return static_cast<int32_t>(factor * rate); }

// Has static storage, so GetEnemyType can return a reference to it for a type outside the table.
const EnemyTypeData kDefaultType;

}  // namespace

EnemyTypeData::~EnemyTypeData() {
  delete[] SkillIds;
  delete[] SkillMinLevels;
  delete[] SkillLevels;
}

void EnemyTypeData::Define(const char* name, int32_t exp, int32_t money, int32_t column,
                           int32_t field_gravity, int32_t field_image, int32_t cell_size,
                           int32_t ai_flags, int32_t ai_threshold, int32_t reference_level,
                           int32_t lp, int32_t attack, int32_t defence, int32_t magic_attack,
                           int32_t magic_defence, int32_t speed, int32_t sp, double rate_lp,
                           double rate_attack, double rate_defence, double rate_magic_attack,
                           double rate_magic_defence, double rate_speed, double rate_sp,
                           std::initializer_list<int32_t> skills) {
  Name = name;
  Exp = static_cast<int32_t>(exp * 0.8);
  Money = money;
  Column = column;
  FieldGravity = field_gravity;
  FieldImage = field_image;
  CellSize = cell_size;
  EnemyAIFlags = ai_flags;
  AIThreshold = ai_threshold;
  // At reference level 15 the factor is 15 x 30 / 30 = 15; an LP of 200 with rate 10 then leaves a
  // base of 200 - 150 = 50.
  const double f = EnemyLevelFactor(reference_level);
  BaseLP = lp - Grown(f, rate_lp);
  BaseAttack = attack - Grown(f, rate_attack);
  BaseDefence = defence - Grown(f, rate_defence);
  BaseMagicAttack = magic_attack - Grown(f, rate_magic_attack);
  BaseMagicDefence = magic_defence - Grown(f, rate_magic_defence);
  // Speed grows with the plain level, not with the factor f of the five stats above.
  BaseSpeed = speed - Grown(reference_level, rate_speed);
  BaseSP = sp - Grown(EnemySPLevelFactor(reference_level), rate_sp);
  RateLP = rate_lp;
  RateAttack = rate_attack;
  RateDefence = rate_defence;
  RateMagicAttack = rate_magic_attack;
  RateMagicDefence = rate_magic_defence;
  RateSpeed = rate_speed;
  RateSP = rate_sp;

  int32_t n = 0;
  const int32_t* p = skills.begin();
  // A triple cut short by the end of the list counts as ended.
  while (n < kMaxSkills && skills.end() - p >= 3 && p[0] >= 0) {
    ++n;
    p += 3;
  }
  // The old arrays go first, so defining a row a second time leaks nothing; on a fresh row they
  // are null and delete[] does nothing.
  delete[] SkillIds;
  delete[] SkillMinLevels;
  delete[] SkillLevels;
  SkillIds = n > 0 ? new int32_t[n] : nullptr;
  SkillMinLevels = n > 0 ? new int32_t[n] : nullptr;
  SkillLevels = n > 0 ? new int32_t[n] : nullptr;
  // The first loop only counted, so the arrays have the exact size; skill i starts at element 3 x
  // i of the flat list.
  for (int32_t i = 0; i < n; ++i) {
    SkillIds[i] = skills.begin()[3 * i];
    SkillMinLevels[i] = skills.begin()[3 * i + 1];
    SkillLevels[i] = skills.begin()[3 * i + 2];
  }
  SkillCount = n;
}

EnemyTypeData* EnemyTypeRows() {
  static EnemyTypeData* const rows = [] {
    static EnemyTypeData table[kEnemyTypes];
    auto Row = [](int32_t type, const char* name, int32_t exp, int32_t money, int32_t column,
                  int32_t gravity, int32_t image, int32_t cell_size, int32_t ai_flags,
                  int32_t ai_threshold, int32_t reference_level, int32_t lp, int32_t attack,
                  int32_t defence, int32_t magic_attack, int32_t magic_defence, int32_t speed,
                  int32_t sp, double rate_lp, double rate_attack, double rate_defence,
                  double rate_magic_attack, double rate_magic_defence, double rate_speed,
                  double rate_sp, std::initializer_list<int32_t> skills) {
      table[type].Define(name, exp, money, column, gravity, image, cell_size, ai_flags,
                         ai_threshold, reference_level, lp, attack, defence, magic_attack,
                         magic_defence, speed, sp, rate_lp, rate_attack, rate_defence,
                         rate_magic_attack, rate_magic_defence, rate_speed, rate_sp, skills);
    };
#include "database/data/enemy_types.inc"
    return table;
  }();
  return rows;
}

const EnemyTypeData& GetEnemyType(int32_t type) {
  if (!EnemyTypeTable.Contains(type)) return kDefaultType;
  return EnemyTypeTable[type];
}
