/*
 * Builds the pet records in a static table on first use and hands them out by id. PetRows passes
 * each row to Define, which copies the skill list into an array the record owns; Destroy releases
 * it. GetPet checks the range before indexing, so callers must handle null.
 */
#include "database/pet_data.h"

#include <algorithm>

CPetData::~CPetData() { Destroy(); }

void CPetData::Destroy() {
  delete[] Skills;
  Skills = nullptr;
  SkillCount = 0;
}

void CPetData::Define(const char* name, int32_t id, int32_t image, int32_t cell_size,
                      int32_t column, int32_t lp_percent, int32_t attack_percent,
                      int32_t defence_percent, int32_t magic_attack_percent,
                      int32_t magic_defence_percent, int32_t speed_percent, int32_t sp_percent,
                      std::initializer_list<int32_t> skills) {
  Name = name;
  Value = id;
  Image = image;
  CellSize = cell_size;
  Column = column;
  LPPercent = lp_percent;
  SPPercent = sp_percent;
  AttackPercent = attack_percent;
  DefencePercent = defence_percent;
  MagicAttackPercent = magic_attack_percent;
  MagicDefencePercent = magic_defence_percent;
  SpeedPercent = speed_percent;
  int32_t n = 0;
  for (int32_t s : skills) {
    // Counting first gives the exact array size: 3, 7, -1, 9 yields n = 2, and the 9 is ignored.
    if (s < 0 || n == kMaxSkills) break;
    ++n;
  }
  // Releases the array of an earlier Define before Skills is overwritten.
  Destroy();
  Skills = n > 0 ? new int32_t[n] : nullptr;
  // With n = 0 nothing is copied, so the null Skills is not written to.
  std::copy_n(skills.begin(), n, Skills);
  SkillCount = n;
}

CPetData* PetRows() {
  static CPetData* const rows = [] {
    static CPetData table[kPets];
    auto Row = [](int32_t row, const char* name, int32_t id, int32_t image, int32_t cell_size,
                  int32_t column, int32_t lp, int32_t attack, int32_t defence, int32_t magic_attack,
                  int32_t magic_defence, int32_t speed, int32_t sp,
                  std::initializer_list<int32_t> skills) {
      table[row].Define(name, id, image, cell_size, column, lp, attack, defence, magic_attack,
                        magic_defence, speed, sp, skills);
    };
#include "database/data/pets.inc"
    return table;
  }();
  return rows;
}

CPetData* GetPet(int32_t id) {
  if (!PetTable.Contains(id)) return nullptr;
  return &PetTable[id];
}
