#pragma once
// The harness battle most battle tests start: the new game's party against
// three enemies of the first one-cell kind of the generated data, the map's
// list holding the second, on battlefield 3.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "database/enemy_type.h"
#include "support/battle_harness.h"

inline void StartSmallEnemyBattle(testing_support::BattleHarness& harness) {
  std::vector<int32_t> kinds;
  for (int32_t type = 0; type < kDefinedEnemyTypes && kinds.size() < 2; ++type)
    if (EnemyTypeTable[type].CellSize == 1) kinds.push_back(type);
  ASSERT_EQ(kinds.size(), 2u);
  harness.SetMapEnemies({kinds[1]});
  BattleRequestRecord request;
  request.Party = -1;
  request.Leader = kinds[0];
  request.Level = 8;
  request.Count = 3;
  request.Field = 3;
  ASSERT_TRUE(harness.StartBattle(request));
}
