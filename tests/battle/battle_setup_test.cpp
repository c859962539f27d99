// The battle set-up: party slots and formation, random and fixed enemy
// groups with their placement, order and levels, the music, the marks and
// halos, and requests whose numbers came from event files or saves.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "battle/battle_scene.h"
#include "battle/effect_classes.h"
#include "battle_fixture.h"
#include "database/enemy_party.h"
#include "database/month_data.h"
#include "database/status_data.h"
#include "game/game_state.h"
#include "platform/draw.h"

namespace {

class BattleSetup : public BattleTest {
 protected:
  void RandomGroup(int32_t leader, int32_t count, int32_t level = 8) {
    BattleRequest.Party = -1;
    BattleRequest.Leader = leader;
    BattleRequest.Level = level;
    BattleRequest.Count = count;
    BattleScene.SetupBattle();
  }
  static std::vector<int32_t> PresentEnemySlots() {
    std::vector<int32_t> slots;
    for (int32_t i = 0; i < kEnemyCount; ++i)
      if (BattleScene.EnemyPool[i].Present) slots.push_back(i);
    return slots;
  }
  static int32_t TakenCells() {
    return static_cast<int32_t>(std::count(std::begin(EnemyPlacementGrid),
                                           std::end(EnemyPlacementGrid), 1));
  }
};

TEST_F(BattleSetup, PartySlotsAndFormation) {
  GameState.PartySlots[0] = 3;
  GameState.PartySlots[1] = 15;  // past the last character: from a bad save
  GameState.PartySlots[2] = -1;
  GameState.PartySlots[3] = 7;
  GameState.FormationColumn[0] = 9;  // clamped to the party's half
  GameState.FormationRow[0] = -4;
  GameState.FormationColumn[3] = 0;  // the column nearest the enemies
  GameState.FormationRow[3] = 2;
  GameState.Characters[7].Damage = GameState.Characters[7].MaxLP + 5;
  RandomGroup(kSmallType, 1);

  CBattleCharacter** table = BattleScene.CharacterTable;
  EXPECT_TRUE(table[0]->Present);
  EXPECT_FALSE(table[1]->Present);
  EXPECT_FALSE(table[2]->Present);
  EXPECT_TRUE(table[3]->Present);
  EXPECT_EQ(table[0]->GetId(), 3);
  EXPECT_EQ(table[3]->GetId(), 7);
  EXPECT_EQ(table[3]->Value, 3);  // the members keep their slot's index
  EXPECT_EQ(table[0]->Column, 8);
  EXPECT_EQ(table[0]->Row, 0);
  EXPECT_EQ(table[3]->Column, 5);
  EXPECT_EQ(table[3]->Row, 2);
  EXPECT_EQ(table[3]->HP, 1) << "damage past max LP leaves 1 LP";
  EXPECT_EQ(table[3]->Data, &GameState.Characters[7]) << "members fight with their own record";
}

// Slot accounting of random groups, on the seeded stream: the leader always
// stands in slot 0, 2 x 2 kinds use three slots, slots 8 and up stay empty.
TEST_F(BattleSetup, RandomGroupSlots) {
  struct Case {
    const char* what;
    std::vector<int32_t> kinds;
    int32_t count;
    std::vector<int32_t> slots;
  };
  const Case cases[] = {
      {"the leader alone", {kOtherSmallType}, 1, {0}},
      {"a count of 10 never fills slots 8 and 9", {kOtherSmallType, kSmallType}, 10,
       {0, 1, 2, 3, 4, 5, 6, 7}},
      {"two 2 x 2 kinds: the second three slots after the first", {kLargeType}, 7, {0, 1, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BattleScene.LoadBattleField();
    SetMapEnemies(c.kinds);
    RandomGroup(kSmallType, c.count);
    EXPECT_EQ(PresentEnemySlots(), c.slots);
    EXPECT_EQ(BattleScene.CharacterTable[kEnemyFirst], &BattleScene.EnemyPool[0]);
    for (int32_t slot : c.slots)
      EXPECT_EQ(BattleScene.EnemyPool[slot].Enemy.Level, 8 + BattleBaseLevel());
  }
}

// Among the members, higher columns come first, then lower rows; the leader
// keeps index 4 wherever it stands.
TEST_F(BattleSetup, RandomGroupOrder) {
  SetMapEnemies({kSmallType, kOtherSmallType});
  for (int64_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    SeedRandom(seed);
    BattleScene.LoadBattleField();
    RandomGroup(kOtherSmallType, 7);
    CBattleCharacter** table = BattleScene.CharacterTable;
    EXPECT_EQ(table[kEnemyFirst], &BattleScene.EnemyPool[0]);
    int32_t last_key = 1 << 30;
    for (int32_t i = kEnemyFirst + 1; i < kEnemyFirst + 7; ++i) {
      if (!table[i]->Present) continue;
      const int32_t key = 4 * table[i]->Column - table[i]->Row;
      EXPECT_LE(key, last_key) << "index " << i;
      last_key = key;
      EXPECT_EQ(table[i]->Value, i);
    }
  }
}

// Scripted draws: where an enemy lands, what a full grid costs, what a
// placement takes of the grid.
TEST_F(BattleSetup, PlaceEnemyOnGridDraws) {
  struct Case {
    const char* what;
    int32_t type;
    std::vector<int32_t> taken;  // cells taken beforehand
    std::vector<double> script;
    int32_t used, column, row;
    int64_t draws;  // the placement's own, the enemy's bob rate included
  };
  const Case cases[] = {
      {"preferred column minus the spread draw, row drawn", kSmallType, {},
       {Draw(1, 2), Draw(2, 4)}, 1, 2, 2, 3},
      {"a 2 x 2 block is kept inside the field", kLargeType, {}, {Draw(0, 2), Draw(3, 4)}, 3, 2,
       2, 3},
      {"a taken block moves the enemy by one draw each", kSmallType, {3 * 4 + 0, 3 * 4 + 1},
       {Draw(0, 2), Draw(0, 4), Draw(2, 4), Draw(2, 4)}, 1, 3, 2, 5},
      {"a full grid: eight moves drawn, nobody placed", kSmallType,
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {}, 0, -1, -1, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int32_t grid[16] = {};
    for (int32_t cell : c.taken) grid[cell] = 1;
    BattleScene.EnemyPool[1].Present = false;
    ScriptRandom(c.script);
    const int64_t before = RandomDraws();
    EXPECT_EQ(BattleScene.PlaceEnemyOnGrid(1, c.type, 5, grid, 0, 2), c.used);
    EXPECT_EQ(RandomDraws() - before, c.draws);
    EXPECT_EQ(BattleScene.EnemyPool[1].Present, c.used > 0);
    if (c.used == 0) continue;
    EXPECT_EQ(BattleScene.EnemyPool[1].Column, c.column);
    EXPECT_EQ(BattleScene.EnemyPool[1].Row, c.row);
    const int32_t size = c.used == 3 ? 2 : 1;
    for (int32_t dc = 0; dc < size; ++dc)
      for (int32_t dr = 0; dr < size; ++dr) EXPECT_EQ(grid[(c.column + dc) * 4 + c.row + dr], 1);
  }
}

TEST_F(BattleSetup, LevelsByDifficultyAndMonth) {
  const CMonthData& first = DestinationTable[0];
  const CMonthData& third = DestinationTable[2];
  struct Case {
    int32_t difficulty, month, bonus, leader_level;
    int32_t level;
  };
  const Case cases[] = {
      {0, 0, 0, 4, first.EnemyLevelNormal + 4},
      {1, 0, 0, 4, first.EnemyLevelHard + 4},
      {0, 2, 3, 0, third.EnemyLevelNormal + 3},
      {2, 0, 0, 0, 60},
      {7, 0, -10, 0, 50},
      {0, -1, 2, 4, 6},  // between chapters: no chapter level
      {1, 2, 40, 40, 60},  // a random group is held at 60
      // Sums past the int range are held there, not wrapped to level 0.
      {0, 0, 0, INT_MAX, 60},
      {0, 0, INT_MAX, 4, 60},
      {1, 2, INT_MAX, INT_MAX, 60},
      {0, 0, INT_MIN, INT_MIN, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " month " << c.month);
    GameState.Difficulty = c.difficulty;
    GameState.CurrentMonth = c.month;
    BattleRequest.LevelBonus = c.bonus;
    RandomGroup(kSmallType, 1, c.leader_level);
    EXPECT_EQ(BattleScene.EnemyPool[0].Enemy.Level, c.level);
  }
}

TEST_F(BattleSetup, FixedGroupTakesItsRowsCells) {
  int32_t row = -1;
  for (int32_t r = 0; r < kEnemyParties && row < 0; ++r)
    if (EnemyPartyTable[r].CountMembers() >= 2) row = r;
  ASSERT_GE(row, 0);
  const EnemyPartyData& party = EnemyPartyTable[row];
  BattleRequest.Party = row;
  BattleRequest.LevelBonus = 1;
  BattleScene.SetupBattle();
  const int32_t base = BattleBaseLevel() + 1;
  const int32_t members = party.CountMembers();
  EXPECT_EQ(static_cast<int32_t>(PresentEnemySlots().size()), members);
  for (int32_t j = 0; j < members; ++j) {
    SCOPED_TRACE(j);
    const CEnemyCharacter& enemy = BattleScene.EnemyPool[j];
    EXPECT_EQ(enemy.ImageId, 100 + party.MemberTypes[j]);
    EXPECT_EQ(enemy.Column, party.MemberColumns[j]);
    EXPECT_EQ(enemy.Row, party.MemberRows[j]);
    EXPECT_EQ(enemy.Enemy.Level, std::min(party.MemberLevels[j] + base, 60));
  }
  // A bonus at the top of the int range gives the strongest group, not the weakest.
  BattleRequest.LevelBonus = INT_MAX;
  BattleScene.SetupBattle();
  for (int32_t j = 0; j < members; ++j) EXPECT_EQ(BattleScene.EnemyPool[j].Enemy.Level, 60) << j;
}

TEST_F(BattleSetup, Music) {
  struct Case {
    int32_t flags;
    int32_t music;
  };
  const Case cases[] = {
      {0, 8},
      {0x8000, 16},
      {0x100000, 18},
      {0x200000, 18},
      {0x8000 | 0x200000, 16},
      {0x8000000 | 0x200000, 5},  // the field's music plays on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    GameState.FieldBGM = 5;
    GameState.CurrentBGM = 5;
    BattleRequest.Flags = c.flags;
    RandomGroup(kSmallType, 1);
    EXPECT_EQ(GameState.CurrentBGM, c.music);
    EXPECT_EQ(BattleScene.Flags, c.flags);
    EXPECT_EQ(BattleScene.State, 0);
  }
}

TEST_F(BattleSetup, FirstStrikeMarksAndHalos) {
  SetMapEnemies({kLargeType});
  BattleRequest.Flags = 0x8;
  RandomGroup(kSmallType, 2);
  // One small shot per enemy, in CharacterTable order, flying down-left.
  std::vector<std::vector<double>> marks;
  for (CBattleEffect* e = BattleScene.FrontEffectList.next; e != nullptr; e = e->next) {
    EXPECT_NE(dynamic_cast<CSmallShotEffect*>(e), nullptr);
    EXPECT_EQ(e->blend, BlendNormal);
    EXPECT_EQ(e->colour, 0xFFFFFFFFu);
    double vx = 0, vy = 0;
    e->GetParamF(&vx, &vy);
    marks.push_back({e->x, e->y, vx, vy});
  }
  std::vector<std::vector<double>> expected;
  for (int32_t i = kEnemyFirst; i < kEnemyFirst + kEnemyCount; ++i) {
    CBattleCharacter* c = BattleScene.CharacterTable[i];
    if (!c->Present) continue;
    const int32_t s = c->GetCellSize();
    expected.push_back({(s + 2.0 * c->Column + 10) * 32, (s + 2.0 * c->Row - 9) * 32 + 32, -16, 16});
  }
  EXPECT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks, expected);
  EXPECT_EQ(BattleScene.BackEffectList.next, nullptr);

  // Halos: combatants with ability 385, present ones only. A pool object of
  // an earlier battle keeps its record, but takes no part in this one.
  GiveAbility(kSmallType, 385);
  CEnemyCharacter& leftover = BattleScene.EnemyPool[9];
  leftover.Enemy.Abilities[0] = 385;
  BattleRequest.Flags = 0;
  RandomGroup(kSmallType, 1);
  ASSERT_FALSE(leftover.Present);
  CBattleEffect* halo = BattleScene.BackEffectList.next;
  ASSERT_NE(halo, nullptr);
  EXPECT_EQ(halo->next, nullptr) << "one halo";
  ASSERT_NE(dynamic_cast<CHaloEffect*>(halo), nullptr);
  EXPECT_EQ(halo->blend, BlendNormal);
  EXPECT_EQ(halo->colour, 0xFFFFFFFFu);
  // It stands over its own character once updated.
  const CBattleCharacter* leader = BattleScene.CharacterTable[kEnemyFirst];
  UpdateEffectList(&BattleScene.BackEffectList);
  EXPECT_EQ(halo->x, std::trunc(leader->X) + 64);
  EXPECT_EQ(halo->y, std::trunc(leader->Y) - std::trunc(leader->Z) + 96);
  EXPECT_EQ(GameState.BestiaryTable[kSmallType].Flags[71], 1) << "the ability counts as applied";
  EXPECT_EQ(BattleScene.FrontEffectList.next, nullptr) << "the last battle's marks are gone";
}

TEST_F(BattleSetup, ResetsTheLastBattlesState) {
  BattleScene.AreaGrid[5] = 100;
  BattleScene.TerrainGrid[7] = 0x10000005;
  BattleScene.MoveReserved[2] = true;
  BattleScene.Round = 4;
  BattleScene.EscapeAttempts = 2;
  BattleScene.TintFrames = 3;
  BattleScene.FieldMagic = 2;
  BattleScene.ShakeX = 4;
  BattleScene.TargetLineFrom = 3;
  BattleScene.ActionSerial = 9;
  GameState.BattleCursorMemory[4][9] = 7;
  GameState.BattleCursorMemory[4][10] = 7;
  GameState.BattleCursorMemory[4][8] = 7;
  RandomGroup(kSmallType, 1);
  EXPECT_EQ(BattleScene.AreaGrid[5], 0);
  EXPECT_EQ(BattleScene.TerrainGrid[7], 0);
  EXPECT_FALSE(BattleScene.MoveReserved[2]);
  EXPECT_EQ(BattleScene.Round, 0);
  EXPECT_EQ(BattleScene.EscapeAttempts, 0);
  EXPECT_EQ(BattleScene.TintFrames, -1);
  EXPECT_EQ(BattleScene.FieldMagic, 0);
  EXPECT_EQ(BattleScene.ShakeX, 0);
  EXPECT_EQ(BattleScene.TargetLineFrom, -1);
  EXPECT_EQ(BattleScene.ActionSerial, 0);
  // Members 8 and 9 (ints 9 and 10) are not saved and start each battle empty.
  EXPECT_EQ(GameState.BattleCursorMemory[4][9], -1);
  EXPECT_EQ(GameState.BattleCursorMemory[4][10], -1);
  EXPECT_EQ(GameState.BattleCursorMemory[4][8], 7);
  EXPECT_TRUE(BattleScene.PartyStatusWindow.Visible);
  EXPECT_EQ(BattleScene.PartyStatusWindow.OpenState, 12);
  EXPECT_EQ(BattleScene.PartyStatusWindow.X, 205);
  EXPECT_EQ(BattleScene.PartyStatusWindow.Y, 415);
}

TEST_F(BattleSetup, LoadBattleFieldResetsTheCombatants) {
  SetMapEnemies({kSmallType, kOtherSmallType});
  RandomGroup(kOtherSmallType, 6);
  BattleScene.PetPool[1].Present = true;
  BattleScene.EnemyPool[0].AddStatus(StatusId::Poison, 3);
  BattleRequest.Field = 4;
  BattleScene.LoadBattleField();
  for (int32_t i = 0; i < kEnemyCount; ++i)
    EXPECT_EQ(BattleScene.CharacterTable[kEnemyFirst + i], &BattleScene.EnemyPool[i]);
  EXPECT_EQ(BattleScene.CharacterTable[kPetFirst + 1], &BattleScene.PetPool[1]);
  EXPECT_EQ(BattleScene.CharacterTable[kWallFirst + 3], &BattleScene.WallPool[3]);
  for (CBattleCharacter* c : BattleScene.CharacterTable) {
    EXPECT_FALSE(c->Present);
    EXPECT_EQ(ListStatuses(c, nullptr, nullptr), 0);
  }
}

// Numbers from event files and saves that index tables: each gives a safe
// battle and writes nothing outside the tables.
TEST_F(BattleSetup, BadRequestValues) {
  struct Case {
    const char* what;
    int32_t party, leader, count;
    std::vector<int32_t> kinds;
    size_t enemies;
  };
  const Case cases[] = {
      {"a leader type past the table places nobody", -1, 500, 1, {}, 0},
      {"a negative leader type places nobody", -1, -3, 1, {}, 0},
      {"a count of 0 is the leader alone", -1, kSmallType, 0, {kSmallType}, 1},
      {"a count of -7 is the leader alone", -1, kSmallType, -7, {kSmallType}, 1},
      {"a count of 99 fills at most 8 slots", -1, kOtherSmallType, 99, {kSmallType}, 8},
      {"map kinds past the table are skipped", -1, kSmallType, 6, {300, -2}, 1},
      {"no map kinds: the leader alone", -1, kSmallType, 6, {}, 1},
      {"a party row past the table", 999, 0, 0, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BattleScene.LoadBattleField();
    SetMapEnemies(c.kinds);
    BattleRequest.Party = c.party;
    BattleRequest.Leader = c.leader;
    BattleRequest.Count = c.count;
    BattleScene.SetupBattle();
    EXPECT_EQ(PresentEnemySlots().size(), c.enemies);
    // A random group's grid holds the blocks of the enemies placed, and nothing more.
    int32_t cells = 0;
    for (int32_t slot : PresentEnemySlots()) {
      const int32_t size = BattleScene.EnemyPool[slot].GetCellSize();
      cells += size * size;
    }
    if (c.party < 0) {
      EXPECT_EQ(TakenCells(), cells);
    }
    for (int32_t i = 0; i < kPartyCount; ++i) EXPECT_TRUE(BattleScene.PartyPool[i].Present);
  }
}

}  // namespace
