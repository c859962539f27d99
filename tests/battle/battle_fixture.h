#pragma once
// A new game's party and an empty battle for the battle tests, with the
// shell's database links but without its frame or the data set: images fail to load (and draw as nothing), music is
// off. Rows of the built-in tables a test changes are put back afterwards.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "battle/battle_scene.h"
#include "database/enemy_type.h"
#include "database/skill_data.h"
#include "field/map_loading.h"
#include "game/database_links.h"
#include "game/game_state.h"
#include "game/scene_service.h"
#include "platform/random.h"
#include "platform/texture_cache.h"

class BattleTest : public ::testing::Test {
 protected:
  // Enemy types the built-in table leaves empty; tests give them a size and
  // a preferred column.
  static constexpr int32_t kSmallType = 125;  // one cell, column 3
  static constexpr int32_t kLargeType = 126;  // 2 x 2, column 2
  static constexpr int32_t kOtherSmallType = 127;  // one cell, column 1
  // A skill row the built-in table leaves unused.
  static constexpr int32_t kFreeSkill = 440;

  void SetUp() override {
    SetTextureLoaderMode(TextureLoaderMode::Synchronous);
    InstallDatabaseLinks();  // the records read the difficulty and write the bestiary here
    GameState = {};
    NewGame(GameState);
    GameState.MusicOn = 0;
    GameState.CurrentMonth = 0;
    GameState.Difficulty = 0;
    BattleRequest = {};
    MapEnemyCount = 0;
    SeedRandom(1);
    SetEnemyType(kSmallType, 1, 3);
    SetEnemyType(kLargeType, 2, 2);
    SetEnemyType(kOtherSmallType, 1, 1);
    BattleScene.LoadBattleField();
  }

  void TearDown() override {
    ScriptRandom({});
    for (auto it = restore_.rbegin(); it != restore_.rend(); ++it) (*it)();
    SetTextureLoaderMode(TextureLoaderMode::Threads);
  }

  void SetEnemyType(int32_t type, int32_t cell_size, int32_t column) {
    EnemyTypeData& row = EnemyTypeTable[type];
    const int32_t saved[] = {row.CellSize, row.Column, row.BaseLP, row.BaseAttack,
                             row.BaseMagicAttack};
    restore_.push_back([&row, saved] {
      row.CellSize = saved[0];
      row.Column = saved[1];
      row.BaseLP = saved[2];
      row.BaseAttack = saved[3];
      row.BaseMagicAttack = saved[4];
    });
    row.CellSize = cell_size;
    row.Column = column;
    row.BaseLP = 100;
    row.BaseAttack = row.BaseMagicAttack = 100;
  }

  // Every enemy of the type has the ability from level 0.
  void GiveAbility(int32_t type, int32_t skill) {
    EnemyTypeData& row = EnemyTypeTable[type];
    const int32_t count = row.SkillCount;
    int32_t* ids = row.SkillIds;
    int32_t* mins = row.SkillMinLevels;
    int32_t* levels = row.SkillLevels;
    restore_.push_back([&row, count, ids, mins, levels] {
      row.SkillCount = count;
      row.SkillIds = ids;
      row.SkillMinLevels = mins;
      row.SkillLevels = levels;
    });
    ability_ids_[0] = EnemyTypeData::kAbilityBase + skill;
    row.SkillCount = 1;
    row.SkillIds = ability_ids_;
    row.SkillMinLevels = ability_zero_;
    row.SkillLevels = ability_zero_;
  }

  void SetSkill(int32_t id, int32_t type, int32_t value) {
    CSkillData saved = SkillTable[id];
    restore_.push_back([id, saved] { SkillTable[id] = saved; });
    SkillTable[id].Type = type;
    SkillTable[id].Value = value;
  }

  void SetMapEnemies(std::vector<int32_t> kinds) {
    MapEnemyCount = static_cast<int32_t>(kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) MapEnemyList[i] = kinds[i];
  }

  // The stream number that makes Random(n) give k.
  static double Draw(int k, int n) { return 1.0 + (k + 0.5) / n; }

  std::vector<std::function<void()>> restore_;
  int32_t ability_ids_[1] = {};
  int32_t ability_zero_[1] = {};
};
