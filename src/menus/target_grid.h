#pragma once
// TargetGrid: the window of party faces and the storehouse in which the
// trade menus (and the storehouse) choose who receives or gives items. Entry
// i stands in column i / 8, row i % 8; columns are 96 pixels apart, rows 44.
// Up and down step within a column, left and right switch columns once
// there are more than eight entries, and the help key on a member shows its
// status page.

#include <cstdint>

#include "platform/texture_cache.h"
#include "ui/plane_window.h"

struct TargetGrid {
  static constexpr int32_t kMaxEntries = 16;
  static constexpr int32_t kStorehouse = 256;  // the entry that stands for the storehouse
  static constexpr int32_t kWidth = 240, kHeight = 370;

  bool Active = false;
  int32_t Entries[kMaxEntries] = {};  // a character index 0-14, or kStorehouse
  int32_t Slots[kMaxEntries] = {};    // the party slot of each character entry; -1 the storehouse
  TextureHandle Faces[kMaxEntries];
  int32_t Count = 0;
  int32_t Cursor = 0;
  CPlaneWindow Window;

  // Opens the window at (x, y): the active members, then (with_reserve) the
  // reserve's until there are 15 entries, then (with_storehouse) the
  // storehouse. Each member's face sheet starts loading.
  void Setup(int32_t x, int32_t y, bool with_reserve, bool with_storehouse);
  // Reads the keys (call only while the grid has the input); the entry under
  // the cursor when the cursor moved this frame, else -1.
  int32_t Update();
  void Draw();
  // The entry under the cursor (kStorehouse when there is none).
  int32_t Selected() const;
};
