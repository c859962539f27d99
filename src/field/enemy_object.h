#pragma once
// Enemies seen on the field: map objects that move by one of sixteen search
// policies (chasing, fleeing, patrolling, charging, ...) and start a battle
// when they touch the party leader or come within reach of it. After a
// battle the party escaped from, the enemy blinks and stands still for a
// cool-down in which it starts no other battle.

#include <cstdint>

#include "field/map_object.h"

constexpr int32_t kEnemyCoolDown = 128;
constexpr int32_t kTriggerEncountType = 3;
constexpr int32_t kAbilityEnemySlower = 275;   // enemies need half as many frames more per step
constexpr int32_t kAbilityHidden = 284;        // searching enemies often miss the party
constexpr int32_t kAbilityPassEnemies = 285;   // no knock-back; passes blinking enemies

class CEnemyObject : public CMapObject {
 public:
  int Update(int sizeX, int sizeY, const FieldMapRecord& map, MapObjectList& table) override;
  void Draw(int scrollX, int scrollY) override;
  int Touch(CMapObject& other, bool moving, int z) override;
  int GetKind() override { return 2; }

  // Fills the battle request from this enemy's group and starts the battle.
  void StartEncounter(int32_t levelBonus, int32_t firstStrike);
  // (z + 8) / 16, truncated.
  int Level() const;

  int32_t searchPolicy = -1;
  int32_t searchRange = 0;
  int32_t coolDown = 0;
  int32_t homeX = 0, homeY = 0;
  int32_t chasing = 0;
  int32_t counter = 0;
  int32_t party = -1;
  int32_t leader = 0;
  int32_t level = 0;
  int32_t count = 0;
  int32_t field = 0;
  int32_t battleFlags = 0;

 private:
  void RunSearchPolicy(int sizeX, int sizeY, const FieldMapRecord& map, MapObjectList& table);
  void Charge(int k, int sizeX, int sizeY, const FieldMapRecord& map, MapObjectList& table);
  void SetGoal(int gx, int gy, int gz);
};

// SetEne: an enemy leading a group of `count` of type `leader` at `level`.
// Nothing is made (none returned, entry n kept) for n outside 0-99 or a
// leader type outside the enemy type table.
CEnemyObject* CreateEnemyObject(int n, int x, int y, int z, int dir, int speed, int wander,
                                int policy, int range, int leader, int level, int count,
                                int field, int battleFlags);
// SetEneL: an enemy carrying party row `party`; nothing for n outside 0-99 or
// a row outside the party table or without members.
CEnemyObject* CreateEnemyObjectByParty(int n, int x, int y, int z, int dir, int speed,
                                       int wander, int policy, int range, int party);
// The field enemy of entry n, or none.
CEnemyObject* EnemyObjectAt(int n);
