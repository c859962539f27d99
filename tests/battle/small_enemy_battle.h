#pragma once
// The harness battle most battle tests start: the new game's party against
// `count` enemies of the first one-cell kind of the generated data, the map's
// list holding the next one or two (`map_kinds`) one-cell kinds, on
// battlefield 3.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "battle/battle_scene.h"
#include "database/enemy_type.h"
#include "support/battle_harness.h"

inline void StartSmallEnemyBattle(testing_support::BattleHarness& harness, int32_t count = 3,
                                  size_t map_kinds = 1) {
  std::vector<int32_t> kinds;
  for (int32_t type = 0; type < kDefinedEnemyTypes && kinds.size() < map_kinds + 1; ++type)
    if (EnemyTypeTable[type].CellSize == 1) kinds.push_back(type);
  ASSERT_EQ(kinds.size(), map_kinds + 1);
  if (map_kinds == 2) {
    harness.SetMapEnemies({kinds[1], kinds[2]});
  } else {
    harness.SetMapEnemies({kinds[1]});
  }
  BattleRequestRecord request;
  request.Party = -1;
  request.Leader = kinds[0];
  request.Level = 8;
  request.Count = count;
  request.Field = 3;
  ASSERT_TRUE(harness.StartBattle(request));
}

// The present combatants split by side, in index order.
struct PresentSides {
  std::vector<int32_t> party, enemies;
};

inline PresentSides SplitPresentSides(testing_support::BattleHarness& harness) {
  PresentSides sides;
  for (int32_t i : harness.PresentCombatants())
    (i < kEnemyFirst ? sides.party : sides.enemies).push_back(i);
  return sides;
}
