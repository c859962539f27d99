#pragma once
// CListWindow: the scrolling list of the game. A window of CElement rows, one
// int per row (passed to the row's DrawInList and ShowHelp, never read here),
// a cursor moved by up and down with key repeat and wrap-around, optional
// paging with left and right, a highlight bar under the selected row, a
// smooth scroll and a scroll bar. While the list has the input the pointer
// cursor follows its selected row, the decide key restarts the pointer's
// press pose and the help key asks the selected row for its help.
//
// Owners call UpdateCursor every frame instead of Update (input enabled only
// while they have the input) and keep calling it after Close until the window
// hides. They may read and write Cursor, Count, Rows and RowValues directly;
// every access here is checked against the rows actually held, so a row
// outside them reads nothing. The rows are not owned: owners replace them
// before the records they point at change.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "database/built_in_table.h"
#include "ui/element.h"
#include "ui/plane_window.h"

// A table of records laid out one after another (a built-in table, an array of
// rows): record i is the i-th element. Size is the number of records when it
// is known (-1 when not); an index outside a known size gives no row.
// Arrays and built-in tables bring their size along.
class ElementArray {
 public:
  ElementArray() = default;
  template <class Record>
  ElementArray(Record* records, int32_t size)
      : base_(reinterpret_cast<char*>(records)),
        stride_(sizeof(Record)),
        size_(records == nullptr ? 0 : size),
        element_(&ElementOf<Record>) {}
  template <class Record, size_t N>
  ElementArray(Record (&records)[N]) : ElementArray(records, static_cast<int32_t>(N)) {}
  // A built-in table of the database, whole.
  template <class Row, int32_t N, Row* (*Rows)()>
  ElementArray(const BuiltInTable<Row, N, Rows>& table) : ElementArray(table.begin(), N) {}

  // Null for an index outside the table.
  CElement* At(int32_t index) const {
    if (base_ == nullptr || index < 0 || (size_ >= 0 && index >= size_)) return nullptr;
    return element_(base_ + static_cast<std::ptrdiff_t>(index) * stride_);
  }

 private:
  template <class Record>
  static CElement* ElementOf(char* record) {
    return static_cast<CElement*>(reinterpret_cast<Record*>(record));
  }

  char* base_ = nullptr;
  std::ptrdiff_t stride_ = 0;
  int32_t size_ = 0;
  CElement* (*element_)(char*) = nullptr;
};

class CPlayerData;

class CListWindow : public CPlaneWindow {
 public:
  static constexpr uint32_t kHighlightColour = 0x8080FFB0;

  CListWindow() = default;
  ~CListWindow() override;

  void Draw(uint32_t colour) override;

  // Row i is table record indices[i], or record i without indices. Row
  // values are copied (count ints), or all 0 without them.
  virtual void SetupFromArray(int32_t x, int32_t y, int32_t width, const ElementArray& table,
                              const int32_t* indices, int32_t count, int32_t visible_rows,
                              const int32_t* row_values, bool paging);
  // Row i is pointers[indices[i]], or pointers[i] without indices.
  virtual void SetupFromPointers(int32_t x, int32_t y, int32_t width, CElement* const* pointers,
                                 const int32_t* indices, int32_t count, int32_t visible_rows,
                                 const int32_t* row_values, bool paging);
  // The per-frame operation: animates like Update, handles the keys when
  // input is enabled, eases the scroll. Returns the new Cursor when this call
  // moved it, else -1 (at once for a hidden window).
  virtual int32_t UpdateCursor(bool input_enabled);
  // The pointer's place for the selected row; either output may be null.
  virtual void GetCursorPos(int32_t* x, int32_t* y);

  // "はい" (0) and "いいえ" (1): two rows, both visible, paging on.
  void SetupYesNo(int32_t x, int32_t y, int32_t width);
  // Replace the rows of a list already set up; position, size, state and
  // cursor stay (the cursor is pulled onto the last row when beyond it).
  void SetElementsFromArray(const ElementArray& table, const int32_t* indices, int32_t count,
                            const int32_t* row_values);
  void SetElementsFromPointers(CElement* const* pointers, const int32_t* indices, int32_t count,
                               const int32_t* row_values);
  // Selects a row (clamped to the rows) and brings it into view; the scroll
  // eases there on the following updates.
  void SetCursor(int32_t index);
  // The selected row; null when Cursor is outside the rows.
  CElement* GetSelected();
  // The destructor's body: lets go of the two arrays.
  void Destroy();

  // The row a list with no rows shows: "項目がありません。".
  static CElement& EmptyListRow();

  std::vector<CElement*> Rows;     // empty until set up
  std::vector<int32_t> RowValues;  // one per row
  int32_t RowHeight = 0;
  int32_t VisibleRows = 0;
  int32_t Count = 0;
  int32_t Cursor = 0;
  bool Highlight = true;
  int32_t Top = 0;
  double Scroll = 0.0;
  bool Paging = false;

 protected:
  // The row at i, or null outside the rows held.
  CElement* RowAt(int32_t i) const;
  int32_t RowValueAt(int32_t i) const;
  void DrawScrollBar(uint32_t colour);
  // Open at (x, y) with the height for the visible rows and the first rows.
  void BeginSetup(int32_t x, int32_t y, int32_t width, CElement* first_row, int32_t visible_rows,
                  bool paging);

 private:
  void KeepCursorInView();
  void SetRows(std::vector<CElement*> rows, const int32_t* row_values);
};

// The list of a party member's item rows: rows 0-2 the weapons, 3 the armour,
// then the member's accessory rows and the use items, with a header before
// each group ("Weapon", "Armor", "Accessory", "Use Item"). The window is 38
// pixels taller for the headers, and the pointer is moved down past them.
class CItemListWindow : public CListWindow {
 public:
  static constexpr int32_t kHeaderRoom = 38;

  void Draw(uint32_t colour) override;
  void SetupFromArray(int32_t x, int32_t y, int32_t width, const ElementArray& table,
                      const int32_t* indices, int32_t count, int32_t visible_rows,
                      const int32_t* row_values, bool paging) override;
  void SetupFromPointers(int32_t x, int32_t y, int32_t width, CElement* const* pointers,
                         const int32_t* indices, int32_t count, int32_t visible_rows,
                         const int32_t* row_values, bool paging) override;
  void GetCursorPos(int32_t* x, int32_t* y) override;

  // Whose list is shown; without one there is no "Use Item" header.
  const CPlayerData* Member = nullptr;

 private:
  void DrawHeader(int32_t row, int32_t offset, const char* text, uint32_t colour);
};
