#pragma once
// The geometry of the 9 x 4 battle grid: which cells characters occupy,
// which cells an action's area covers and with what share of its strength,
// moves that push other characters aside, and the per-frame steps of a
// straight flight between two points.
//
// A character of cell size s covers the s x s block from its (Column, Row).
// The area of an action never leaves the half of the field that holds its
// centre cell: columns 0-4 for a centre below column 4, 4-8 above it, and for
// column 4 itself 4-8 when an enemy acts, 0-4 otherwise.

#include <cstdint>

#include "battle/battle_scene.h"

// The combatant of a CharacterIndex; null outside 0-26.
CBattleCharacter* CombatantAt(int32_t index);

// 1 under every present character, 0 elsewhere. With a mask (one byte per
// CharacterIndex) only the characters whose byte is set count.
void BuildOccupancyGrid(const uint8_t* include, int32_t* grid);
// The largest value of the size x size block at (column, row); cells outside
// the grid do not count, and a block wholly outside gives 0.
int32_t GridBlockMax(int32_t column, int32_t row, int32_t size, const int32_t* grid);

// Clears the grid and fills the shape of `area_type` (AreaType) around the
// target block (column, row, size) with `percent`. Ability 402 of the actor
// widens every shape but none, self and the whole field to the whole half;
// ability 290 splashes 30% of a single-target hit onto the four neighbours.
void FillAreaGrid(int32_t actor, int32_t column, int32_t row, int32_t size, int32_t area_type,
                  int32_t* grid, int32_t percent);

// Puts character c on (column, row), clamped to its half (enemies 0-3,
// everyone else 5-8), and pushes whoever it lands on, and whoever they land
// on, to the nearest free cells; at most 128 pushes.
void MoveCharacterOnGrid(int32_t column, int32_t c, int32_t row, bool animate);
// Walks character c to the nearest completely free block with its column in
// [first, end - size]; ties are drawn at random. False, and c stays, when no
// block is free.
bool PushToFreeCell(int32_t first, int32_t c, int32_t end, const int32_t* grid, bool animate);

// The per-frame step from (x0, y0) to (x1, y1) at `speed` pixels a frame,
// truncated toward zero into dx and dy (either may be null); returns the
// frame count, not rounded. Two equal points count as one pixel apart in x.
double ComputeStep(int32_t x1, int32_t y1, int32_t x0, int32_t y0, double speed, int32_t* dx,
                   int32_t* dy);
// The same from the centre of character `from` to the centre of `to`.
double ComputeStepToward(int32_t to, int32_t from, double speed, int32_t* dx, int32_t* dy);
