#pragma once
// The window framework's own list rows. Each draws itself only through the
// window drawing functions, so it is clipped to the client area and follows
// the window's animation. Data they show from the shell, the database or the
// settings comes through window_sources.h.

#include <cstdint>

#include "platform/texture_cache.h"
#include "ui/element.h"

// The plain menu row: the name, in the row value's colour (0 the default,
// 0xFFB0B0B0 grey).
class CItem : public CElement {};

// A row with a 32x32 icon from the system sheet (cell Icon: column Icon mod 8,
// row (Icon / 8) mod 8; -1 none).
class CIconItem : public CElement {
 public:
  int32_t Icon = -1;

 protected:
  CIconItem() = default;
};

// A village menu entry: icon, a blinking marker when bit 0 of the row value
// is set, and the name. The village sets Name, Value and Icon.
class CVillageItem : public CIconItem {
 public:
  void DrawInList(CPlaneWindow* window, int32_t x, int32_t y, int32_t row_value,
                  uint32_t colour) override;
  int32_t GetRowHeight() override;
};

// One diary slot. The diary fills Value (the slot from 0) and the fields from
// the slot file; Month -1 (with Value -1) is the row that starts a new game
// without carrying anything over, Month 0 an empty slot, or with Damaged a
// slot whose file would not load.
class CSaveDataItem : public CElement {
 public:
  void DrawInList(CPlaneWindow* window, int32_t x, int32_t y, int32_t row_value,
                  uint32_t colour) override;
  int32_t GetRowHeight() override;

  int32_t Month = 0;
  int32_t Difficulty = 0;
  int32_t PlaySeconds = 0;
  int32_t ProgressFlags = 0;  // bit 0 and 1: the two endings seen
  bool Damaged = false;
};

// A difficulty choice: the character's portrait, the name and the hero's name.
// Construction starts loading the portrait; the menus build and destroy these.
class CSelectDifficultItem : public CItem {
 public:
  CSelectDifficultItem(const char* name, int32_t character);
  ~CSelectDifficultItem() override;

  void DrawInList(CPlaneWindow* window, int32_t x, int32_t y, int32_t row_value,
                  uint32_t colour) override;
  int32_t GetRowHeight() override;

  // Releases the portrait (after it has loaded).
  void Destroy();

  TextureHandle Portrait;
};

// A key configuration row: the action name and the pad input of logical key
// Value (4 decide, 5 menu and help, 6 cancel) in the settings.
class CKeyConfigItem : public CItem {
 public:
  void DrawInList(CPlaneWindow* window, int32_t x, int32_t y, int32_t row_value,
                  uint32_t colour) override;
};
