/*
 * Paints several kinds of list row at the client position the owning list passes in, and gives the
 * fixed height for most of them. A row's content comes partly from its own fields, filled
 * beforehand, and partly from GetWindowSources(), asked again on each draw, so play time, chapter,
 * hero name and pad settings are not copied here. The row value is read by the village row as
 * flags and by the key row as its text colour.
 */
#include "ui/list_rows.h"

#include <cstdio>

#include "ui/plane_window.h"
#include "ui/window_sources.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;

}  // namespace

void CVillageItem::DrawInList(CPlaneWindow* window, int32_t x, int32_t y, int32_t row_value,
                              uint32_t /*colour*/) {
  TextureHandle& sheet = GetWindowSources().SystemSheet();
  if (Icon >= 0) {
    // Icon 13 is cut from (160, 32), column 5 of row 1. The second mod 8 wraps the row, so 64
    // shows cell 0 again.
    DrawWindowSpriteClipped(window, sheet, 0, Icon % 8 * 32, Icon / 8 % 8 * 32, 32, 32, x, y - 4,
                            kWhite);
  }
  if (row_value & 1) {
    // Cells 1, 0, 2, 0 for ten frames each.
    const int32_t phase = GetWindowSources().PlayTime() / 10 % 4;
    const int32_t cell = phase == 0 ? 1 : phase == 2 ? 2 : 0;
    // Cell 0 starts at y 144 of the sheet; at play time 25 the phase is 2 and the strip comes from
    // y 176.
    DrawWindowSpriteClipped(window, sheet, 0, 64, (cell + 9) * 16, 48, 16, x - 20, y + 20, kWhite);
  }
  DrawWindowText(window, Name, 0, x + 40, y + 10, 0, 0);
}

int32_t CVillageItem::GetRowHeight() { return 34; }

void CSaveDataItem::DrawInList(CPlaneWindow* window, int32_t x, int32_t y, int32_t /*row_value*/,
                               uint32_t /*colour*/) {
  FillWindowRect(window, x, y, 320, 2, 0xFF808040);
  // Tested first because this row's Value of -1 would otherwise be titled "0 page", and its Month
  // would pass the test against 19 below.
  if (Month == -1) {
    DrawWindowText(window, "継承しない！", 0, x + 20, y + 22, 0xFFB00000, 0);
    return;
  }
  char text[64];
  std::snprintf(text, sizeof text, "%d page", Value + 1);
  DrawWindowText(window, text, 2, x + 10, y + 4, 0, 0);
  if (Month == 0) {
    // A file that would not load is told from an empty slot, so that the
    // player knows a game was there.
    if (Damaged) {
      DrawWindowText(window, "--- DAMAGED DATA ---", 0, x + 60, y + 24, 0xFFB00000, 0);
    } else {
      DrawWindowText(window, "--- NO DATA ---", 0, x + 60, y + 24, 0xFFB0B0B0, 0);
    }
    return;
  }
  if (Month < 19) {
    // A slot file with a month or difficulty outside the chapter order finds
    // no record and shows no chapter, instead of reading past the table.
    if (CElement* chapter = GetWindowSources().ChapterRecord(Difficulty, Month)) {
      chapter->DrawInList(window, x + 40, y + 18, 0, kWhite);
    }
  }
  if (Difficulty == 0) {
    DrawWindowText(window, "Normal", 2, x + 70, y + 4, 0xFF008000, 0);
  } else if (Difficulty == 1) {
    DrawWindowText(window, "Hard", 2, x + 70, y + 4, 0xFFB00000, 0);
  } else {
    DrawWindowText(window, "Extra", 2, x + 70, y + 4, 0xFFFF00FF, 0);
  }
  // 7325 seconds print as "2 : 02 : 05"; the hours are not wrapped at 24.
  std::snprintf(text, sizeof text, "%d : %02d : %02d", PlaySeconds / 3600, PlaySeconds / 60 % 60,
                PlaySeconds % 60);
  // Right-aligned 50 pixels in from the client's right edge, whatever x is.
  DrawWindowText(window, text, 2, 50, y + 4, 0, 2);
  TextureHandle& sheet = GetWindowSources().SystemSheet();
  for (int32_t k = 0; k < 2; ++k) {
    // With ProgressFlags 2 the first medal gets the faint colour and the second is drawn in full.
    const uint32_t medal = (ProgressFlags >> k) & 1 ? kWhite : 0x40000000;
    DrawWindowSpriteClipped(window, sheet, 0, 112, 144 + 16 * k, 16, 16, x + 280 + 20 * k, y + 24,
                            medal);
  }
}

int32_t CSaveDataItem::GetRowHeight() { return 48; }

CSelectDifficultItem::CSelectDifficultItem(const char* name, int32_t character) {
  Name = name != nullptr ? name : "";
  Value = character;
  char path[64];
  std::snprintf(path, sizeof path, "data\\mapobject\\mapobject%03d", character);
  LoadTextureAsync(Portrait, path, 0xFF008080);
}

CSelectDifficultItem::~CSelectDifficultItem() { Destroy(); }

void CSelectDifficultItem::Destroy() {
  Portrait.Release();
  CElement::Destroy();
}

void CSelectDifficultItem::DrawInList(CPlaneWindow* window, int32_t x, int32_t y,
                                      int32_t /*row_value*/, uint32_t /*colour*/) {
  // The 64-pixel cell is doubled to 128, more than the row's 80: it starts 28 pixels above y and
  // ends 20 below the row.
  DrawWindowSprite(window, Portrait, 0, 0, 0, 64, 64, x - 48, y - 28, 128, 128, kWhite);
  DrawWindowText(window, Name, 6, x + 50, y + 24, 0, 0);
  // Stays an empty string when the record or its name is missing, so that %s below is not handed a
  // null pointer.
  const char* hero = "";
  if (CElement* base = GetWindowSources().CharacterBase(Value)) {
    if (const char* name = base->GetName()) hero = name;
  }
  char text[256];
  std::snprintf(text, sizeof text, "主人公：%s", hero);
  DrawWindowText(window, text, 0, x + 110, y + 55, 0, 0);
}

int32_t CSelectDifficultItem::GetRowHeight() { return 80; }

void CKeyConfigItem::DrawInList(CPlaneWindow* window, int32_t x, int32_t y, int32_t row_value,
                                uint32_t /*colour*/) {
  const uint32_t text_colour = static_cast<uint32_t>(row_value);
  DrawWindowText(window, Name, 0, x + 20, y, text_colour, 0);
  int32_t pad = 0;
  // A key outside the settings' seven entries has no pad input to show.
  if (!GetWindowSources().PadButton(Value, &pad)) return;
  static const char* const kDirections[4] = {"←", "↑", "→", "↓"};
  char text[32];
  // Inputs 0 to 3 are directions and buttons count from 4, so 4 is shown as button 1.
  if (pad >= 0 && pad <= 3) {
    std::snprintf(text, sizeof text, "%s", kDirections[pad]);
  } else {
    std::snprintf(text, sizeof text, "ボタン %d", pad - 3);
  }
  DrawWindowText(window, text, 0, 260, y, text_colour, 0);
}
