#pragma once
// TargetGrid: the window of party faces (and the storehouse) in which the
// village menus choose who receives or gives items. Up to 16 entries, eight
// to a column; entry i stands in column i / 8, row i % 8, columns 96 pixels
// apart and rows 44. Up and down move within the column with wrap-around,
// left and right switch columns when there are two, the help key opens a
// member's status page.

#include <cstdint>

#include "platform/texture_cache.h"
#include "ui/plane_window.h"

struct TargetGrid {
  static constexpr int32_t kMaxEntries = 16;
  static constexpr int32_t kStorehouse = 256;

  // Opens the 240 x 370 window at (x, y) over the active members, then the
  // reserve (while fewer than 15 entries stand), then the storehouse.
  void Setup(int32_t x, int32_t y, bool with_reserve, bool with_storehouse);
  // Only while the owner is top and in the grid's phase. The entry under the
  // cursor when the cursor moved this frame, else -1.
  int32_t Update();
  void Draw();
  // The entry under the cursor (-1 when there is none).
  int32_t Selected() const;

  bool Active = false;
  int32_t Entries[kMaxEntries] = {};
  TextureHandle Faces[kMaxEntries];
  int32_t Count = 0;
  int32_t Cursor = 0;
  CPlaneWindow Window;

 private:
  void Add(int32_t entry);
};
