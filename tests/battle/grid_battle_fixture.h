#pragma once
// A set-up battle whose combatants the test stands where it wants them: the
// new game's party of four against a random group of one-cell enemies, every
// combatant then moved by hand and the rest made absent.

#include <initializer_list>

#include "battle/battle_grid.h"
#include "battle_fixture.h"
#include "database/character_data.h"

class GridBattleTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    SetMapEnemies({kSmallType, kOtherSmallType});
    BattleRequest.Party = -1;
    BattleRequest.Leader = kSmallType;
    BattleRequest.Level = 8;
    BattleRequest.Count = 6;
    BattleScene.SetupBattle();
    for (int32_t i = 0; i < kCombatants; ++i) At(i)->Present = false;
  }

  static CBattleCharacter* At(int32_t i) { return BattleScene.CharacterTable[i]; }

  // Present and standing on (column, row); every enemy used must be one the
  // set-up made (4-9), walls are set up here.
  static CBattleCharacter* Stand(int32_t i, int32_t column, int32_t row) {
    CBattleCharacter* c = At(i);
    if (i >= kWallFirst) BattleScene.WallPool[i - kWallFirst].Setup(100, row, 0);
    c->Present = true;
    c->HP = CurrentLP(c);
    c->Column = column;
    c->Row = row;
    return c;
  }

  static void GiveCharacterAbility(int32_t i, int32_t skill) {
    CCharacterData* data = At(i)->Data;
    for (int32_t& slot : data->Abilities) {
      if (slot != -1) continue;
      slot = skill;
      return;
    }
  }

  // The grid as four rows of nine: '.' for 0, '#' for `full`, '+' for
  // `splash`, '?' for anything else.
  static std::vector<std::string> Picture(const int32_t* grid, int32_t full, int32_t splash = -1) {
    std::vector<std::string> rows(kGridRows, std::string(kGridColumns, '.'));
    for (int32_t c = 0; c < kGridColumns; ++c) {
      for (int32_t r = 0; r < kGridRows; ++r) {
        const int32_t v = grid[c * kGridRows + r];
        rows[r][c] = v == 0 ? '.' : v == full ? '#' : v == splash ? '+' : '?';
      }
    }
    return rows;
  }
};
