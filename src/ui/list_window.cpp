/*
 * Fills, moves and paints a scrolling list of rows it does not own. Both setups go through
 * BeginSetup, which takes the row height, opens the window and resets the cursor, and then through
 * SetRows, which stores the row pointers and their values. Each frame UpdateCursor moves Cursor,
 * derives Top, the first row in view, from it and eases Scroll towards Top; drawing and the
 * pointer position follow Scroll, so they glide while Top jumps. The item list reuses all of this
 * and shifts its rows down to make room for group headers.
 */
#include "ui/list_window.h"

#include <utility>

#include "database/character_data.h"
#include "platform/input.h"
#include "ui/pointer_cursor.h"
#include "ui/window_sound.h"
#include "ui/window_sources.h"

namespace {

constexpr int32_t kRowX = 20;
constexpr uint32_t kTrackColour = 0xFF808040;
// The resting scroll for Top 0, since UpdateCursor eases towards Top * RowHeight - 10. Starting
// there opens the list at rest, with row 0 drawn at y 2.
constexpr double kStartScroll = -10.0;

int32_t Trunc(double value) {
  // The negated test also catches NaN, which becomes 0. Values beyond the int range are clamped,
  // because casting them is undefined behaviour.
  if (!(value > -2147483648.0)) return value != value ? 0 : INT32_MIN;
  if (value >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(value);
}

bool Fires(int key) { return KeyRepeat(key) == 1; }
// Reads the counter without KeyRepeat, so key repeat plays no part in decide and help.
bool Pressed(int key) { return GameSystem.VirtualKeyCounters[key] == 1; }

CElement MakeRow(const char* name, int32_t value) {
  CElement row;
  row.Name = name;
  row.Value = value;
  return row;
}

// Shared by all lists that show them and alive for the whole program, so the pointers kept in Rows
// stay valid; a change to one of these rows shows in all those lists.
CElement yes_no_rows[2] = {MakeRow("はい", 0), MakeRow("いいえ", 1)};
CElement empty_list_row = MakeRow("項目がありません。", 0);

}  // namespace

CElement& CListWindow::EmptyListRow() { return empty_list_row; }

CListWindow::~CListWindow() { Destroy(); }

void CListWindow::Destroy() {
  Rows.clear();
  Rows.shrink_to_fit();
  RowValues.clear();
  RowValues.shrink_to_fit();
  CPlaneWindow::Destroy();
}

CElement* CListWindow::RowAt(int32_t i) const {
  // Count is public and may differ from the number of pointers held, so both limits are tested.
  // After Destroy, Rows is empty and this gives null although Count is unchanged.
  if (i < 0 || i >= Count || i >= static_cast<int32_t>(Rows.size())) return nullptr;
  return Rows[static_cast<size_t>(i)];
}

int32_t CListWindow::RowValueAt(int32_t i) const {
  if (i < 0 || i >= static_cast<int32_t>(RowValues.size())) return 0;
  return RowValues[static_cast<size_t>(i)];
}

CElement* CListWindow::GetSelected() { return RowAt(Cursor); }

void CListWindow::BeginSetup(int32_t x, int32_t y, int32_t width, CElement* first_row,
                             int32_t visible_rows, bool paging) {
  // A table without a first record takes the empty-list row's height rather
  // than reading a record that is not there.
  RowHeight = (first_row != nullptr ? first_row : &empty_list_row)->GetRowHeight();
  // Five rows of 34 pixels give 202; DrawScrollBar takes the same 32 off again to get the track
  // length.
  Open(x, y, width, visible_rows * RowHeight + 32);
  Scroll = kStartScroll;
  Cursor = 0;
  Top = 0;
  VisibleRows = visible_rows;
  Paging = paging;
}

void CListWindow::SetupFromArray(int32_t x, int32_t y, int32_t width, const ElementArray& table,
                                 const int32_t* indices, int32_t count, int32_t visible_rows,
                                 const int32_t* row_values, bool paging) {
  // The height comes from record 0 even when the indices start elsewhere, and it then spaces all
  // rows, so the records should share one height.
  BeginSetup(x, y, width, table.At(0), visible_rows, paging);
  SetElementsFromArray(table, indices, count, row_values);
}

void CListWindow::SetupFromPointers(int32_t x, int32_t y, int32_t width,
                                    CElement* const* pointers, const int32_t* indices,
                                    int32_t count, int32_t visible_rows,
                                    const int32_t* row_values, bool paging) {
  CElement* first = pointers != nullptr && count > 0 ? pointers[0] : nullptr;
  BeginSetup(x, y, width, first, visible_rows, paging);
  SetElementsFromPointers(pointers, indices, count, row_values);
}

void CListWindow::SetupYesNo(int32_t x, int32_t y, int32_t width) {
  SetupFromArray(x, y, width, ElementArray(yes_no_rows, 2), nullptr, 2, 2, nullptr, true);
}

void CListWindow::SetRows(std::vector<CElement*> rows, const int32_t* row_values) {
  if (rows.empty()) {
    // Always one row, so that Rows[Cursor] exists whatever the owner gave.
    Rows.assign(1, &empty_list_row);
    RowValues.assign(1, 0);
  } else {
    // Sized and copied before the move below, after which rows.size() can no longer be relied on.
    // A given row_values must hold one int per row.
    RowValues.assign(rows.size(), 0);
    if (row_values != nullptr) RowValues.assign(row_values, row_values + rows.size());
    Rows = std::move(rows);
  }
  Count = static_cast<int32_t>(Rows.size());
  if (Cursor >= Count) Cursor = Count - 1;
}

void CListWindow::SetElementsFromArray(const ElementArray& table, const int32_t* indices,
                                       int32_t count, const int32_t* row_values) {
  std::vector<CElement*> rows;
  // An index outside the table stores a null that keeps its place in the list: the row can be
  // selected but draws nothing.
  for (int32_t i = 0; i < count; ++i) rows.push_back(table.At(indices ? indices[i] : i));
  SetRows(std::move(rows), row_values);
}

void CListWindow::SetElementsFromPointers(CElement* const* pointers, const int32_t* indices,
                                          int32_t count, const int32_t* row_values) {
  std::vector<CElement*> rows;
  if (pointers != nullptr) {
    for (int32_t i = 0; i < count; ++i) rows.push_back(pointers[indices ? indices[i] : i]);
  }
  SetRows(std::move(rows), row_values);
}

void CListWindow::KeepCursorInView() {
  // The game's order of the four rules: the last two win.
  if (Top > Count - VisibleRows - 1) Top = Count - VisibleRows;
  if (Top < 0) Top = 0;
  if (Cursor >= Top + VisibleRows) Top = Cursor - VisibleRows + 1;
  if (Cursor < Top) Top = Cursor;
}

void CListWindow::SetCursor(int32_t index) {
  // The upper limit comes first, so a Count of 0 gives -1 here and the next line raises it to 0.
  if (index > Count - 1) index = Count - 1;
  if (index < 0) index = 0;
  Cursor = index;
  KeepCursorInView();
}

int32_t CListWindow::UpdateCursor(bool input_enabled) {
  if (!Visible) return -1;
  CPlaneWindow::Update();
  const int32_t before = Cursor;
  if (input_enabled) {
    if (Fires(KeyUp)) {
      if (--Cursor < 0) Cursor = Count - 1;
      PlayWindowSE(kCursorSoundEffect);
    }
    if (Fires(KeyDown)) {
      if (++Cursor > Count - 1) Cursor = 0;
      PlayWindowSE(kCursorSoundEffect);
    }
    if (Paging && Count > VisibleRows) {
      if (Fires(KeyLeft)) {
        // Paging moves Cursor and Top together, so the selection keeps its place on screen, and it
        // stops at the ends instead of wrapping. An overshooting Top is corrected by
        // KeepCursorInView below.
        Cursor -= VisibleRows;
        Top -= VisibleRows;
        if (Cursor < 0) Cursor = 0;
        PlayWindowSE(kCursorSoundEffect);
      }
      if (Fires(KeyRight)) {
        Cursor += VisibleRows;
        Top += VisibleRows;
        if (Cursor > Count - 1) Cursor = Count - 1;
        PlayWindowSE(kCursorSoundEffect);
      }
    }
    KeepCursorInView();
    if (Visible && OpenState <= kOpenedState) {
      // A virtual call, so the item list's pointer takes its header offsets into account.
      GetCursorPos(&PointerCursor::TargetX, &PointerCursor::TargetY);
      if (Pressed(KeyDecide)) PointerCursor::Counter = 0;
      if (Pressed(KeyMenu)) {
        if (CElement* row = RowAt(Cursor)) row->ShowHelp(RowValueAt(Cursor));
      }
    }
  }
  // Covers a quarter of the remaining way per call, with or without input. With rows of 34 and Top
  // going from 0 to 1 the goal is 24, and Scroll runs -10, -1.5, 4.875.
  Scroll -= (Scroll - Top * RowHeight + 10) * 0.25;
  return Cursor != before ? Cursor : -1;
}

void CListWindow::GetCursorPos(int32_t* x, int32_t* y) {
  int32_t a = Trunc((Cursor + 1) * RowHeight - Scroll - 8);
  if (a > Height) a = Height;
  if (a < 0) a = 0;
  if (x != nullptr) *x = Trunc(X);
  if (y != nullptr) *y = Trunc(Y) + a;
}

void CListWindow::Draw(uint32_t colour) {
  if (!Visible) return;
  CPlaneWindow::Draw(colour);
  if (Rows.empty()) return;
  const int32_t scroll = Trunc(Scroll);
  const int32_t first = RowHeight > 0 ? Trunc(Scroll / RowHeight) : 0;
  // Two rows more than fit are tried, to cover those partly in view while scrolling; RowAt gives
  // null for the ones past the end.
  for (int32_t i = first; i <= first + VisibleRows + 1; ++i) {
    if (i == Cursor && Highlight) {
      FillWindowRect(this, 0, (i + 1) * RowHeight - scroll - 22, Width - 32, 8, kHighlightColour);
    }
    if (CElement* row = RowAt(i)) {
      row->DrawInList(this, kRowX, i * RowHeight - scroll - 8, RowValueAt(i), colour);
    }
  }
  DrawScrollBar(colour);
}

void CListWindow::DrawScrollBar(uint32_t colour) {
  if (Count <= VisibleRows) return;
  FillWindowRect(this, Width - 30, 0, 2, Height - 32, kTrackColour);
  const double range = static_cast<double>(Count - VisibleRows) * RowHeight;
  // Adding 10 cancels the resting offset, and the 8 centres the 16-pixel knob. With 10 rows of 34,
  // 4 visible and Scroll 92, it is halfway down the 136-pixel track, at y 60.
  const int32_t knob_y = range > 0 ? Trunc((Height - 32) * (Scroll + 10) / range - 8) : -8;
  DrawWindowSpriteClipped(this, GetWindowSources().SystemSheet(), 0, 16, 32, 16, 16, Width - 37,
                          knob_y, colour);
}

void CItemListWindow::SetupFromArray(int32_t x, int32_t y, int32_t width,
                                     const ElementArray& table, const int32_t* indices,
                                     int32_t count, int32_t visible_rows,
                                     const int32_t* row_values, bool paging) {
  CListWindow::SetupFromArray(x, y, width, table, indices, count, visible_rows, row_values,
                              paging);
  // Added after the base setup, which opens the window with the plain height. The scroll bar's
  // track grows with it.
  Height += kHeaderRoom;
}

void CItemListWindow::SetupFromPointers(int32_t x, int32_t y, int32_t width,
                                        CElement* const* pointers, const int32_t* indices,
                                        int32_t count, int32_t visible_rows,
                                        const int32_t* row_values, bool paging) {
  CListWindow::SetupFromPointers(x, y, width, pointers, indices, count, visible_rows, row_values,
                                 paging);
  Height += kHeaderRoom;
}

void CItemListWindow::GetCursorPos(int32_t* x, int32_t* y) {
  int32_t base_y = 0;
  CListWindow::GetCursorPos(x, &base_y);
  // Must match the offset Draw has reached at the same row: 6 for the weapons, 18 for the armour,
  // 30 for accessories and 42 for use items.
  int32_t offset = 6;
  if (Cursor >= 3) offset += 12;
  if (Cursor >= 4) offset += 12;
  if (Member != nullptr && Cursor >= Member->AccessorySlots + 4) offset += 12;
  if (y != nullptr) *y = base_y + offset;
}

void CItemListWindow::DrawHeader(int32_t row, int32_t offset, const char* text,
                                 uint32_t colour) {
  const int32_t top = Trunc(row * RowHeight - Scroll) + offset;
  FillWindowRect(this, 0, top + 2, Width / 3, 2, kTrackColour);
  DrawWindowText(this, text, 2, -8, top - 9, colour, 0);
}

void CItemListWindow::Draw(uint32_t colour) {
  if (!Visible) return;
  CPlaneWindow::Draw(colour);
  if (Rows.empty()) return;
  int32_t offset = -6;
  // Always from row 0: the headers are placed by counting the groups above.
  for (int32_t i = 0; i <= VisibleRows + 1; ++i) {
    const char* header = nullptr;
    uint32_t header_colour = 0;
    if (i == 0) {
      header = "Weapon";
      header_colour = 0xFFD00000;
    } else if (i == 3) {
      header = "Armor";
      header_colour = 0xFF0000D0;
    } else if (i == 4) {
      header = "Accessory";
      header_colour = 0xFF00B000;
    }
    if (header != nullptr) {
      DrawHeader(i, offset, header, header_colour);
      offset += 12;
    }
    // A separate test, since with no accessory slots row 4 gets both headers, the second 12 pixels
    // below the first.
    if (Member != nullptr && i == Member->AccessorySlots + 4) {
      DrawHeader(i, offset, "Use Item", 0xFF0080D0);
      offset += 12;
    }
    if (i == Cursor && Highlight) {
      FillWindowRect(this, 0, Trunc((i + 1) * RowHeight - Scroll - 22) + offset, Width - 32, 8,
                     kHighlightColour);
    }
    if (CElement* row = RowAt(i)) {
      row->DrawInList(this, kRowX, Trunc(i * RowHeight - Scroll - 8 + offset), RowValueAt(i),
                      colour);
    }
  }
  DrawScrollBar(colour);
}
