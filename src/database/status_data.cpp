/*
 * Draws a status as a list row and opens its help from the same id. Value, the StatusId, picks
 * both the icon and the help page, while the play time picks the animation frame.
 */
#include "database/status_data.h"

#include <cstdio>

#include "database/record_sources.h"
#include "ui/menu_service.h"
#include "ui/plane_window.h"
#include "ui/window_sources.h"

CStatusData::CStatusData(const char* name, int32_t id, const char* english_name,
                         int32_t default_turns, uint8_t negative, uint8_t show_count,
                         uint32_t colour, int32_t sound)
    : EnglishName(english_name),
      DefaultTurns(default_turns),
      Negative(negative),
      ShowCount(show_count),
      Colour(colour),
      Sound(sound) {
  // Name and Value belong to CElement, so they cannot stand in the initialiser list above.
  Name = name;
  Value = id;
}

int32_t CStatusData::GetRowHeight() { return 26; }

void CStatusData::DrawInList(CPlaneWindow* window, int32_t x, int32_t y, int32_t row_value,
                             uint32_t) {
  RecordSources& sources = GetRecordSources();
  // The icon steps every 16 frames through four frames side by side.
  const int32_t frame = (GetWindowSources().PlayTime() / 16) % 4;
  // A sheet holds 16 icons in two blocks of eight rows, each block four frames wide. Status 26
  // lies on sheet 1, row 2, in columns 4 to 7.
  const int32_t column = frame + 4 * ((Value / 8) % 2);
  const int32_t row = Value % 8;
  DrawWindowSpriteClipped(window, sources.StatusIconSheet(Value / 16), 0, 32 * column, 32 * row,
                          32, 32, x, y - 2, 0xFFFFFFFF);
  DrawWindowText(window, Name, 0, x + 40, y + 6, 0, 0);
  if (ShowCount == 1) {
    char text[32];
    std::snprintf(text, sizeof text, "( %d )", row_value);
    DrawWindowText(window, text, 0, 30, y + 6, 0, 2);
  }
}

void CStatusData::ShowHelp(int32_t) { OpenMenu(MenuType::StatusHelp, MenuRoot, Value); }
