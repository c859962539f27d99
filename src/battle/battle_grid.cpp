/*
 * Fills and reads grids stored column by column, and moves combatants over them. Single cells are
 * written through SetCellValue, so a shape may run over the edge and is clipped there.
 * MoveCharacterOnGrid places the mover, then repeats three steps: BuildOccupancyGrid, GridBlockMax
 * to find an overlap, and PushToFreeCell to resolve it. FillAreaGrid first settles which half
 * applies, then draws its shape with local helpers. Positions come from
 * BattleScene.CharacterTable, whose slots must all point to a character beforehand.
 */
#include "battle/battle_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "database/action_data.h"
#include "game/sound_helpers.h"

namespace {

constexpr int32_t kSkillWholeSide = 402;
constexpr int32_t kSkillSplash = 290;
constexpr int32_t kMaxPushes = 128;
constexpr int32_t kMoveFrames = 10;

bool InGrid(int32_t column, int32_t row) {
  return column >= 0 && column < kGridColumns && row >= 0 && row < kGridRows;
}

void SetCellValue(int32_t* grid, int32_t column, int32_t row, int32_t value) {
  // With 4 rows, cell (5, 2) is index 5 * 4 + 2 = 22. Without the test a row of 4 would land in
  // the first cell of the next column.
  if (InGrid(column, row)) grid[column * kGridRows + row] = value;
}

bool IsEnemyIndex(int32_t index) { return index >= kEnemyFirst && index < kEnemyFirst + kEnemyCount; }

// Columns first..last of the half that holds the centre cell.
void AreaHalf(int32_t actor, int32_t centre_column, int32_t* first, int32_t* last) {
  bool right = centre_column > 4;
  if (centre_column == 4) right = IsEnemyIndex(actor);
  *first = right ? 4 : 0;
  *last = right ? 8 : 4;
}

}  // namespace

CBattleCharacter* CombatantAt(int32_t index) {
  return index >= 0 && index < kCombatants ? BattleScene.CharacterTable[index] : nullptr;
}

void BuildOccupancyGrid(const uint8_t* include, int32_t* grid) {
  std::fill(grid, grid + kGridCells, 0);
  for (int32_t i = 0; i < kCombatants; ++i) {
    CBattleCharacter* c = BattleScene.CharacterTable[i];
    if (!c->Present || (include != nullptr && include[i] == 0)) continue;
    const int32_t s = c->GetCellSize();
    for (int32_t dc = 0; dc < s; ++dc)
      for (int32_t dr = 0; dr < s; ++dr) SetCellValue(grid, c->Column + dc, c->Row + dr, 1);
  }
}

int32_t GridBlockMax(int32_t column, int32_t row, int32_t size, const int32_t* grid) {
  int32_t largest = 0;
  // Lets the first cell inside the grid replace the starting 0, so a block holding only -5 gives
  // -5, not 0.
  bool any = false;
  for (int32_t c = column; c < column + size; ++c) {
    for (int32_t r = row; r < row + size; ++r) {
      if (!InGrid(c, r)) continue;
      const int32_t v = grid[c * kGridRows + r];
      if (!any || v > largest) largest = v;
      any = true;
    }
  }
  return largest;
}

void FillAreaGrid(int32_t actor, int32_t column, int32_t row, int32_t size, int32_t area_type,
                  int32_t* grid, int32_t percent) {
  std::fill(grid, grid + kGridCells, 0);
  CBattleCharacter* acting = CombatantAt(actor);
  int32_t first = 0, last = 0;
  // The half is chosen with the whole-number centre: a size 2 block at column 4 counts as column
  // 4, though the distances below use 4.5.
  AreaHalf(actor, column + (size - 1) / 2, &first, &last);
  const double centre_column = column + (size - 1) / 2.0;
  const double centre_row = row + (size - 1) / 2.0;

  // Has to come before the switch. SingleSpread becomes WholeSide here too, so an actor with both
  // abilities gets no splash.
  if (area_type != AreaType::None && area_type != AreaType::Self &&
      area_type != AreaType::WholeGrid && acting != nullptr &&
      HasPassiveSkill(acting, kSkillWholeSide)) {
    area_type = AreaType::WholeSide;
  }

  auto fill_block = [&](int32_t c0, int32_t r0, int32_t s, int32_t value) {
    for (int32_t c = c0; c < c0 + s; ++c)
      for (int32_t r = r0; r < r0 + s; ++r) SetCellValue(grid, c, r, value);
  };
  // Every cell of the half for which `covered`(dx, dy) holds, measured from
  // the centre.
  auto fill_half = [&](auto covered, double from_column, double from_row, int32_t value) {
    for (int32_t c = first; c <= last; ++c)
      for (int32_t r = 0; r < kGridRows; ++r)
        if (covered(c - from_column, r - from_row)) SetCellValue(grid, c, r, value);
  };
  // Truncation decides for half-cell centres. Size 1 gives the cell and its four neighbours, as a
  // diagonal already makes 2. Size 2 gives just its own block: 0.25 + 0.25 is cut to 0, while the
  // next cell out makes 2.5, cut to 2.
  auto near_plus = [](double dx, double dy) { return static_cast<int32_t>(dx * dx + dy * dy) < 2; };

  switch (area_type) {
    case AreaType::None:
      break;
    case AreaType::Self:
      if (acting != nullptr) fill_block(acting->Column, acting->Row, size, percent);
      break;
    case AreaType::Column:
      for (int32_t r = 0; r < kGridRows; ++r) SetCellValue(grid, column + size - 1, r, percent);
      break;
    case AreaType::Row:
      for (int32_t c = first; c <= last; ++c) SetCellValue(grid, c, row + size - 1, percent);
      break;
    case AreaType::SmallArea:
      fill_half(near_plus, centre_column, centre_row, percent);
      break;
    case AreaType::LargeArea:
      fill_half(
          [](double dx, double dy) { return static_cast<int32_t>(std::fabs(dx) + std::fabs(dy)) < 3; },
          centre_column, centre_row, percent);
      break;
    case AreaType::WholeSide:
      fill_half([](double, double) { return true; }, 0, 0, percent);
      break;
    case AreaType::WholeGrid:
      std::fill(grid, grid + kGridCells, percent);
      break;
    default:
      if (area_type == AreaType::SingleSpread && size == 1 && acting != nullptr &&
          HasPassiveSkill(acting, kSkillSplash)) {
        // Written before the block, which then puts the full percent back on the centre cell. The
        // share is cut to a whole number: 75 gives 22.
        fill_half(near_plus, column, row, static_cast<int32_t>(percent * 0.3));
      }
      fill_block(column, row, size, percent);
      break;
  }
}

bool PushToFreeCell(int32_t first, int32_t c, int32_t end, const int32_t* grid, bool animate) {
  CBattleCharacter* pushed = CombatantAt(c);
  if (pushed == nullptr) return false;
  const int32_t s = pushed->GetCellSize();
  // Columns outer, rows inner: the order in which ties are counted.
  int32_t candidates[kGridCells];
  int32_t count = 0;
  for (int32_t column = first; column <= end - s; ++column) {
    for (int32_t row = 0; row <= kGridRows - s; ++row) {
      if (GridBlockMax(column, row, s, grid) != 0) continue;
      // Nearer is higher: 256 less the column and row distances. The score keeps to the low 16
      // bits, below column and row, so column 3, row 2 at distance 1 packs to 0x020300FF.
      const int32_t score = 256 - std::abs(column - pushed->Column) - std::abs(row - pushed->Row);
      candidates[count++] = score | column << 16 | row << 24;
    }
  }
  if (count == 0) return false;
  const int32_t best = candidates[PickRandomMaxIndex(count, candidates)];
  pushed->SetCell((best >> 16) & 0xFF, (best >> 24) & 0xFF, kMoveFrames, animate);
  return true;
}

void MoveCharacterOnGrid(int32_t column, int32_t c, int32_t row, bool animate) {
  CBattleCharacter* mover = CombatantAt(c);
  if (mover == nullptr) return;
  const bool enemy = IsEnemyIndex(c);
  const int32_t first = enemy ? 0 : 5;
  const int32_t end = enemy ? 4 : 9;
  const int32_t s = mover->GetCellSize();
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
  // not allow. A size 2 enemy is held to columns 0 to 2.
  column = std::clamp(column, first, std::max(first, end - s));
  row = std::clamp(row, 0, std::max(0, kGridRows - s));
  mover->SetCell(column, row, kMoveFrames, animate);

  // Characters already dealt with in this move. Only they fill the occupancy grid, so a pushed
  // character may land on one not yet handled, which the next pass then finds.
  uint8_t placed[kCombatants] = {};
  placed[c] = 1;
  BattleGrid occupied;
  for (int32_t push = 0; push < kMaxPushes; ++push) {
    BuildOccupancyGrid(placed, occupied);
    int32_t found = -1;
    for (int32_t i = enemy ? kEnemyFirst : 0; i < kCombatants && found < 0; ++i) {
      CBattleCharacter* other = BattleScene.CharacterTable[i];
      // The absent are not on the field: they neither push nor are pushed.
      if (placed[i] || !other->Present) continue;
      if (GridBlockMax(other->Column, other->Row, other->GetCellSize(), occupied) > 0) found = i;
    }
    if (found < 0) return;
    PushToFreeCell(first, found, end, occupied, animate);
    // Marked even if no free block was found; otherwise the same character would be found again on
    // each pass.
    placed[found] = 1;
  }
}

double ComputeStep(int32_t x1, int32_t y1, int32_t x0, int32_t y0, double speed, int32_t* dx,
                   int32_t* dy) {
  double ddx = x1 - x0;
  const double ddy = y1 - y0;
  if (ddx == 0 && ddy == 0) ddx = 1;
  // From (0, 0) to (30, 40) at speed 5 the length is 50, giving 10 frames and steps of 3 and 4.
  const double frames = std::hypot(ddx, ddy) / speed;
  if (dx != nullptr) *dx = static_cast<int32_t>(ddx / frames);
  if (dy != nullptr) *dy = static_cast<int32_t>(ddy / frames);
  return frames;
}

double ComputeStepToward(int32_t to, int32_t from, double speed, int32_t* dx, int32_t* dy) {
  CBattleCharacter* target = CombatantAt(to);
  CBattleCharacter* source = CombatantAt(from);
  // With a character missing, the equal points give a step of speed pixels in x and 1 / speed
  // frames.
  if (target == nullptr || source == nullptr) return ComputeStep(0, 0, 0, 0, speed, dx, dy);
  return ComputeStep(GetScreenCenterX(target), GetScreenCenterY(target), GetScreenCenterX(source),
                     GetScreenCenterY(source), speed, dx, dy);
}
