#include "database/enemy_data.h"

#include <cstdio>

#include "database/enemy_type.h"
#include "database/game_state_link.h"
#include "ui/plane_window.h"

namespace {

constexpr int32_t kBestiaryAbilityFlag = 71;

int32_t Grown(double factor, double rate) { return static_cast<int32_t>(factor * rate); }

}  // namespace

CEnemyData::CEnemyData() { CellSize = 1; }

void CEnemyData::InitFromType(int32_t type, int32_t level) {
  const EnemyTypeData& row = GetEnemyType(type);
  for (int32_t i = 0; i < kListCapacity; ++i) {
    CommandSkills[i] = -1;
    Abilities[i] = -1;
  }
  EnemyType = type;
  const int32_t L = level > 59 ? 60 : level;
  // The empty rows have no name; an empty text keeps such a record drawable.
  Name = row.Name != nullptr ? row.Name : "";
  EnemyAIFlags = row.EnemyAIFlags;
  AIThreshold = row.AIThreshold;
  Money = row.Money;
  Level = L;
  Exp = row.Exp;
  CellSize = row.CellSize > 0 ? row.CellSize : 1;

  const double f = EnemyLevelFactor(L);
  BaseLP = Grown(f, row.RateLP) + row.BaseLP;
  Attack = Grown(f, row.RateAttack) + row.BaseAttack;
  Defence = Grown(f, row.RateDefence) + row.BaseDefence;
  MagicAttack = Grown(f, row.RateMagicAttack) + row.BaseMagicAttack;
  MagicDefence = Grown(f, row.RateMagicDefence) + row.BaseMagicDefence;
  SPBase = Grown(EnemySPLevelFactor(L), row.RateSP) + row.BaseSP;
  Speed = Grown(L, row.RateSpeed) + row.BaseSpeed;
  ComputeMaxLP();
  Damage = 0;

  for (int32_t i = 0; i < row.SkillCount; ++i) {
    if (row.SkillMinLevels[i] > L) continue;
    const int32_t id = row.SkillIds[i];
    if (id < EnemyTypeData::kAbilityBase) {
      // A command skill listed twice keeps its first place and takes the word
      // of its last listing that applies.
      for (int32_t j = 0; j < kListCapacity; ++j) {
        if (CommandSkills[j] < 0 || CommandSkills[j] == id) {
          CommandSkills[j] = id;
          SkillLevels[j] = row.SkillLevels[i];
          break;
        }
      }
      continue;
    }
    // An ability listed twice is in effect from its first listing's level and
    // gone from its second's; its place is free for a later ability.
    const int32_t ability = id - EnemyTypeData::kAbilityBase;
    int32_t present = -1;
    for (int32_t j = 0; j < kListCapacity && present < 0; ++j) {
      if (Abilities[j] == ability) present = j;
    }
    if (present >= 0) {
      OnAbilityApplied(present);
      Abilities[present] = -1;
      continue;
    }
    for (int32_t j = 0; j < kListCapacity; ++j) {
      if (Abilities[j] < 0) {
        Abilities[j] = ability;
        break;
      }
    }
  }

  // The SP pools come after the ability bonuses here, so an SP percentage
  // does not reach an enemy's pools: the game's own order.
  ApplyAbilityBonuses();
  ComputeSPPools();
  ClampStats();
  for (int32_t& used : SPUsed) used = 0;
}

void CEnemyData::DrawInList(CPlaneWindow* window, int32_t x, int32_t y, int32_t row_value,
                            uint32_t /*colour*/) {
  const uint32_t colour = (row_value & 1) ? 0xFFB0B0B0 : 0xFF000000;
  DrawWindowText(window, Name, 0, x, y, colour, 0);
  char text[32];
  std::snprintf(text, sizeof text, "Lv.%d", Level);
  DrawWindowText(window, text, 0, 20, y, colour, 2);
}

int32_t CEnemyData::GetSkillLevel(int32_t index) {
  if (index < 0 || index >= kListCapacity) return 0;
  return SkillLevels[index];
}

void CEnemyData::OnAbilityApplied(int32_t index) {
  if (index < 0 || index >= kListCapacity) return;
  GetGameStateLink().SetBestiaryFlag(EnemyType, kBestiaryAbilityFlag + index);
}
