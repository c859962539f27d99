// The grid's geometry: the shape of every area type on both halves and in
// the middle column, the abilities that widen an area, occupancy, pushes
// with their drawn tie-break, and the steps of a flight.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_grid.h"
#include "database/action_data.h"
#include "grid_battle_fixture.h"
#include "platform/random.h"

namespace {

using Rows = std::vector<std::string>;

// These index the combatants. Which one acts matters when the target stands in column 4, the
// middle column that belongs to both halves of the board.
constexpr int32_t kPartyActor = 0;
constexpr int32_t kEnemyActor = 4;

// Adds nothing to the fixture and only gives these tests a suite name of their own.
class GridGeometry : public GridBattleTest {};

TEST_F(GridGeometry, AreaShapes) {
  struct Case {
    const char* what;
    // The column and row name the target's top left cell and size is its side, so 1, 1, 2 covers
    // columns 1-2 and rows 1-2. The actor's own cell comes from where it was stood.
    int32_t actor, column, row, size, type;
    Rows picture;
  };
  // Each string is one row from the top, with columns 0 to 8 from left to right. The enemy half is
  // columns 0-4 and the party half columns 4-8. The target's column picks the half whoever acts:
  // an enemy aiming at column 3 still fills columns 0-4. Only for a target in column 4 does the
  // actor decide, and then the half opposite the actor is taken. For a 2 x 2 target, column and
  // row shapes run through its far edge: a target at 1, 1 gives 1 + 2 - 1 = 2 for both.
  const Case cases[] = {
      {"none", kPartyActor, 2, 1, 1, AreaType::None,
       {".........", ".........", ".........", "........."}},
      {"self: the actor's own cell", kPartyActor, 2, 1, 1, AreaType::Self,
       {".........", ".........", "......#..", "........."}},
      {"self of size 2: the block at the actor's cell", kPartyActor, 2, 1, 2, AreaType::Self,
       {".........", ".........", "......##.", "......##."}},
      {"single, a 2 x 2 target on the party half", kEnemyActor, 5, 0, 2, AreaType::Single,
       {".....##..", ".....##..", ".........", "........."}},
      {"column on the party half", kEnemyActor, 7, 3, 1, AreaType::Column,
       {".......#.", ".......#.", ".......#.", ".......#."}},
      {"whole side around a 2 x 2 target", kPartyActor, 1, 1, 2, AreaType::WholeSide,
       {"#####....", "#####....", "#####....", "#####...."}},
      {"whole side around a 2 x 2 target in columns 3-4", kEnemyActor, 3, 0, 2,
       AreaType::WholeSide, {"#####....", "#####....", "#####....", "#####...."}},
      {"whole side around a target in column 5", kEnemyActor, 5, 2, 1, AreaType::WholeSide,
       {"....#####", "....#####", "....#####", "....#####"}},
      {"single", kPartyActor, 2, 1, 1, AreaType::Single,
       {".........", "..#......", ".........", "........."}},
      {"single, a 2 x 2 target", kPartyActor, 1, 1, 2, AreaType::Single,
       {".........", ".##......", ".##......", "........."}},
      {"single with spread, no ability", kPartyActor, 2, 1, 1, AreaType::SingleSpread,
       {".........", "..#......", ".........", "........."}},
      {"column", kPartyActor, 2, 1, 1, AreaType::Column,
       {"..#......", "..#......", "..#......", "..#......"}},
      {"column of a 2 x 2 target: its right column", kPartyActor, 1, 1, 2, AreaType::Column,
       {"..#......", "..#......", "..#......", "..#......"}},
      {"row across the enemy half", kPartyActor, 2, 1, 1, AreaType::Row,
       {".........", "#####....", ".........", "........."}},
      {"row of a 2 x 2 target: its lower row", kPartyActor, 1, 1, 2, AreaType::Row,
       {".........", ".........", "#####....", "........."}},
      {"row across the party half", kEnemyActor, 6, 0, 1, AreaType::Row,
       {"....#####", ".........", ".........", "........."}},
      {"small area: a plus, no diagonals", kPartyActor, 2, 1, 1, AreaType::SmallArea,
       {"..#......", ".###.....", "..#......", "........."}},
      {"small area in a corner", kEnemyActor, 8, 3, 1, AreaType::SmallArea,
       {".........", ".........", "........#", ".......##"}},
      {"small area of a 2 x 2 target: its block", kPartyActor, 1, 1, 2, AreaType::SmallArea,
       {".........", ".##......", ".##......", "........."}},
      {"small area in column 4, an enemy acting: the party half", kEnemyActor, 4, 1, 1,
       AreaType::SmallArea, {"....#....", "....##...", "....#....", "........."}},
      {"small area in column 4, a member acting: the enemy half", kPartyActor, 4, 1, 1,
       AreaType::SmallArea, {"....#....", "...##....", "....#....", "........."}},
      {"large area: a diamond of radius 2 cut at the half", kPartyActor, 2, 1, 1,
       AreaType::LargeArea, {".###.....", "#####....", ".###.....", "..#......"}},
      {"large area of a 2 x 2 target", kPartyActor, 1, 1, 2, AreaType::LargeArea,
       {".##......", "####.....", "####.....", ".##......"}},
      {"large area on the party half", kEnemyActor, 7, 2, 1, AreaType::LargeArea,
       {".......#.", "......###", ".....####", "......###"}},
      {"whole side, enemies", kPartyActor, 2, 1, 1, AreaType::WholeSide,
       {"#####....", "#####....", "#####....", "#####...."}},
      {"whole side, party", kEnemyActor, 6, 1, 1, AreaType::WholeSide,
       {"....#####", "....#####", "....#####", "....#####"}},
      {"whole side from column 4, an enemy acting", kEnemyActor, 4, 1, 1, AreaType::WholeSide,
       {"....#####", "....#####", "....#####", "....#####"}},
      {"whole side from column 4, a member acting", kPartyActor, 4, 1, 1, AreaType::WholeSide,
       {"#####....", "#####....", "#####....", "#####...."}},
      {"whole field", kPartyActor, 2, 1, 1, AreaType::WholeGrid,
       {"#########", "#########", "#########", "#########"}},
  };
  // The self cases depend on this cell: they pass 2, 1 as the target, yet the picture must show
  // column 6, row 2.
  Stand(kPartyActor, 6, 2);
  Stand(kEnemyActor, 0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BattleGrid grid;
    // A cell that the fill failed to reset would keep 7, which is neither empty nor the 100
    // written for a hit.
    std::fill(std::begin(grid), std::end(grid), 7);  // cleared first
    FillAreaGrid(c.actor, c.column, c.row, c.size, c.type, grid, 100);
    EXPECT_EQ(Picture(grid, 100), c.picture);
  }
}

// Ability 402 widens to the target's half, but not none, self or the whole
// field; ability 290 splashes 30% around a single one-cell target only.
TEST_F(GridGeometry, AbilitiesThatWidenAnArea) {
  // There is no actor field because party member 0 acts in each case, so a target in column 4
  // resolves to the enemy half here.
  struct Case {
    const char* what;
    int32_t ability, column, row, size, type;
    Rows picture;
  };
  // The 402 column case aims a member at column 6 and expects columns 4-8: the widening follows
  // the target's half, not the side opposite the actor. In the 290 case at column 4 the neighbour
  // in column 3 is hit and the one in column 5 is not.
  const Case cases[] = {
      {"402: single to the whole half", 402, 2, 1, 1, AreaType::SingleSpread,
       {"#####....", "#####....", "#####....", "#####...."}},
      {"402: a column to the whole half", 402, 6, 1, 1, AreaType::Column,
       {"....#####", "....#####", "....#####", "....#####"}},
      {"402 leaves self alone", 402, 2, 1, 1, AreaType::Self,
       {".........", ".........", "......#..", "........."}},
      {"402 leaves none alone", 402, 2, 1, 1, AreaType::None,
       {".........", ".........", ".........", "........."}},
      {"402 leaves the whole field alone", 402, 2, 1, 1, AreaType::WholeGrid,
       {"#########", "#########", "#########", "#########"}},
      {"290: the four neighbours at 30%", 290, 2, 1, 1, AreaType::SingleSpread,
       {"..+......", ".+#+.....", "..+......", "........."}},
      {"290 in column 4 keeps to the half", 290, 4, 1, 1, AreaType::SingleSpread,
       {"....+....", "...+#....", "....+....", "........."}},
      {"290 does not splash around a 2 x 2 target", 290, 1, 1, 2, AreaType::SingleSpread,
       {".........", ".##......", ".##......", "........."}},
      {"290 does not splash a plain single target", 290, 2, 1, 1, AreaType::Single,
       {".........", "..#......", ".........", "........."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The game state has to be rebuilt for each case, or the ability given in the previous pass
    // would still be in force. Every extra call also saves the enemy rows again; the restores run
    // newest first, so the oldest values are written last.
    SetUp();
    Stand(kPartyActor, 6, 2);
    GiveCharacterAbility(kPartyActor, c.ability);
    BattleGrid grid;
    FillAreaGrid(kPartyActor, c.column, c.row, c.size, c.type, grid, 70);
    // The centre carries the full 70 and a splashed cell 30% of it: 70 * 30 / 100 = 21.
    EXPECT_EQ(Picture(grid, 70, 21), c.picture);
  }
}

TEST_F(GridGeometry, OccupancyAndBlockMaximum) {
  Stand(0, 6, 1);
  Stand(4, 1, 2);
  // The size is changed after the enemy was placed, so the occupancy must read it when the grid is
  // built. From 1, 2 the enemy then covers columns 1-2 and rows 2-3.
  At(4)->Data->CellSize = 2;  // the enemy's own record
  Stand(23, 4, 3);
  BattleGrid grid;
  // A null filter counts all placed characters.
  BuildOccupancyGrid(nullptr, grid);
  EXPECT_EQ(Picture(grid, 1), (Rows{".........", "......#..", ".##......", ".##.#...."}));

  // The filter is indexed by combatant, and a zero entry leaves that one out. Reusing the grid
  // also shows that the cells marked by the first call are cleared.
  uint8_t only_enemy[kCombatants] = {};
  only_enemy[4] = 1;
  BuildOccupancyGrid(only_enemy, grid);
  EXPECT_EQ(Picture(grid, 1), (Rows{".........", ".........", ".##......", ".##......"}));

  BattleGrid area = {};
  // Cells are stored column by column, so the index is column * kGridRows + row. This one is
  // column 2, row 3.
  area[2 * kGridRows + 3] = 49;
  area[1 * kGridRows + 2] = 100;
  // The 2 x 2 block at 1, 2 takes in both values, 100 at its top left and 49 at its bottom right,
  // and the larger one counts.
  EXPECT_EQ(GridBlockMax(1, 2, 2, area), 100);
  EXPECT_EQ(GridBlockMax(2, 3, 1, area), 49);
  EXPECT_EQ(GridBlockMax(8, 3, 2, area), 0) << "cells past the edge do not count";
  // A column left of the board has to give 0 rather than read in front of the array.
  EXPECT_EQ(GridBlockMax(-3, 0, 1, area), 0);
}

// A member moved onto another's cell pushes it to the nearest cell that the
// placed characters leave free; ties are drawn in the order columns, then
// rows. A push onto a third member pushes that one on.
TEST_F(GridGeometry, PushesWithTheDrawnTieBreak) {
  struct Case {
    const char* what;
    int32_t pick;  // of the four cells one step away: (5,1), (6,0), (6,2), (7,1)
    // Where members 1 and 2 end up; the mover, member 0, gets the requested cell in each case.
    int32_t column1, row1;
    int32_t column2, row2;
  };
  // Member 1 is pushed off 6, 1. Pick 2 sends it to 6, 2 and pick 1 to 6, 0, so member 2 keeps 5,
  // 1. Pick 0 sends it to 5, 1, and member 2 must leave in turn: the second scripted number picks
  // the first of its two free cells, 5, 0.
  const Case cases[] = {
      {"the third tie: below", 2, 6, 2, 5, 1},
      {"the second tie: above", 1, 6, 0, 5, 1},
      {"the first tie lands on member 2, who is pushed on", 0, 5, 1, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Positions from the previous case must not carry over, since they would change which cells
    // are free and so how many ties are drawn from.
    SetUp();
    Stand(0, 8, 3);
    Stand(1, 6, 1);
    Stand(2, 5, 1);
    // Member 2 then has (5,0) and (5,2) one step away, (4,1) is off the half.
    ScriptRandom({Draw(c.pick, 4), Draw(0, 2)});
    // The arguments are column, combatant, row, with the combatant in the middle.
    MoveCharacterOnGrid(6, 0, 1, false);
    EXPECT_EQ(At(0)->Column, 6);
    EXPECT_EQ(At(0)->Row, 1);
    EXPECT_EQ(At(1)->Column, c.column1);
    EXPECT_EQ(At(1)->Row, c.row1);
    EXPECT_EQ(At(2)->Column, c.column2);
    EXPECT_EQ(At(2)->Row, c.row2);
  }
}

TEST_F(GridGeometry, MovesAreClampedToTheMoversHalf) {
  Stand(0, 6, 1);
  Stand(4, 1, 1);
  // Members stop at column 5, not at the shared column 4, and row 7 becomes the last row, 3.
  MoveCharacterOnGrid(2, 0, 7, false);
  EXPECT_EQ(At(0)->Column, 5);
  EXPECT_EQ(At(0)->Row, 3);
  At(4)->Data->CellSize = 2;
  // Column 8 is cut to 3 - (2 - 1) = 2, so that the right half of the enemy still lies in column
  // 3; row -1 becomes 0.
  MoveCharacterOnGrid(8, 4, -1, false);
  EXPECT_EQ(At(4)->Column, 2) << "a 2 x 2 enemy stays inside columns 0-3";
  EXPECT_EQ(At(4)->Row, 0);
}

TEST_F(GridGeometry, APushWithNoFreeCellLeavesTheCharacter) {
  BattleGrid full;
  // Every cell is marked as taken, so the search finds no candidate.
  std::fill(std::begin(full), std::end(full), 1);
  Stand(1, 6, 1);
  const int64_t draws = RandomDraws();
  EXPECT_FALSE(PushToFreeCell(5, 1, 9, full, false));
  EXPECT_EQ(At(1)->Column, 6);
  // A failed push may not consume a random number, because that would shift each later draw from
  // the same stream.
  EXPECT_EQ(RandomDraws(), draws);
}

TEST_F(GridGeometry, StepTowardACharactersCentre) {
  Stand(0, 6, 1);
  Stand(4, 2, 1);
  // Positions are in pixels, 64 to a cell. Equal Y and Z leave a purely horizontal distance of 384
  // - 128 = 256.
  At(0)->X = 64 * 6;
  At(0)->Y = At(4)->Y = 64;
  At(4)->X = 64 * 2;
  At(0)->Z = At(4)->Z = 0;
  int32_t dx = 0, dy = 0;
  // The target comes first and the starting character second. The result is the number of frames,
  // 256 / 8 = 32, and the step per frame goes to dx and dy.
  EXPECT_DOUBLE_EQ(ComputeStepToward(4, 0, 8, &dx, &dy), 32);  // 256 pixels to the left
  EXPECT_EQ(dx, -8);
  EXPECT_EQ(dy, 0);
  // A shot whose actor has no target (-1) still gets a step.
  EXPECT_GT(ComputeStepToward(-1, 0, 8, &dx, &dy), 0);
}

// Needs no fixture, as the function works on the given coordinates alone.
TEST(BattleSteps, ComputeStep) {
  struct Case {
    // The destination comes before the start.
    int32_t x1, y1, x0, y0;
    double speed;
    double frames;
    int32_t dx, dy;
  };
  // Frames are distance / speed, and each step is the offset divided by the frames with the
  // fraction dropped. For 3, 4 the distance is 5, so 5 / 2 = 2.5 frames, and 3 / 2.5 = 1.2 and 4 /
  // 2.5 = 1.6 both become 1. Equal points would give zero frames to divide by; counted as one
  // pixel they give 1 / 4 = 0.25 frames and a step of 4.
  const Case cases[] = {
      {10, 0, 0, 0, 2, 5, 2, 0},
      {3, 4, 0, 0, 2, 2.5, 1, 1},
      {0, 0, 3, 4, 2, 2.5, -1, -1},  // toward zero
      {5, 5, 5, 5, 4, 0.25, 4, 0},   // equal points count as one pixel in x
  };
  for (const Case& c : cases) {
    // No case expects 99, so an output left unwritten fails the check.
    int32_t dx = 99, dy = 99;
    EXPECT_DOUBLE_EQ(ComputeStep(c.x1, c.y1, c.x0, c.y0, c.speed, &dx, &dy), c.frames);
    EXPECT_EQ(dx, c.dx);
    EXPECT_EQ(dy, c.dy);
  }
  // Both outputs may be null when only the frame count is wanted: distance 10 at speed 5 takes 2.
  EXPECT_DOUBLE_EQ(ComputeStep(6, 8, 0, 0, 5, nullptr, nullptr), 2);
}

}  // namespace
