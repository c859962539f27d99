#pragma once
// What several menus share: a member's item rows, the storehouse's rows by
// category, the one-unit storehouse increment and the reserve's panels.

#include <cstdint>

#include "game/party_members.h"

class CListWindow;
class CPlayerData;

// The member's item rows: ids and flags for each row of its list (the rest
// left as no item, flags 0); returns the list size. Equipped rows (main
// weapon, armour, the accessory slots' rows) get KindBand, the others their
// count and Count (ItemRowFlags, database/item_data.h); the second weapon's
// row is SubWeapon whatever it was.
int32_t GetCharacterItems(const CPlayerData& member, int32_t (&items)[kMemberItemRows],
                          int32_t (&flags)[kMemberItemRows]);

// The rows of character 0-14 put into the list in place (cursor kept,
// pulled onto the last row); another character leaves the list alone.
void FillMemberItemList(int32_t character, CListWindow& list);

// Sets the list up anew at (x, 45), 320 wide, 15 rows visible, paging off:
// optionally a "no item" row first, then every item of the category (-1:
// all items) the storehouse holds, in id order, with StoreCount. A list that
// would be empty gets one "no item" row.
void FillStorehouseCategory(int32_t category, CListWindow& list, int32_t x, bool with_none_row);

// The same over every ItemCategoryTable row whose bit is set in the mask,
// in table order, put into the list in place. Row 0 spans all items.
void FillStorehouseByMask(CListWindow& list, int32_t category_mask, bool with_none_row);

// One more in the storehouse for equipment and 288-415, at most 99; the
// produce (256-287) and "no item" are left alone.
void IncItemCount(int32_t item);

// The reserve's panels (slots 4-18), each for the character in its slot,
// dimmed, waiting right of the screen at (650, 380).
void SetupRosterPanels();

class CElement;

// The row list of a help pop-up with rows (a granted skill, a pet's skill):
// where the rows begin (client y), the width of the left column, the rows
// and the one under the cursor.
struct HelpRows {
  static constexpr int32_t kMaxRows = 8;
  int32_t RowsY = 0;
  int32_t ColumnWidth = 0;
  int32_t RowCount = 0;
  int32_t RowCursor = 0;
  int32_t RowHeight = 0;
  CElement* Rows[kMaxRows] = {};
};

// Fills the record with up to eight rows, the cursor on the first; returns
// the height they take (count x the first row's height). Without rows the
// pointer cursor leaves the screen and 0 comes back.
int32_t SetHelpRows(int32_t rows_y, CElement* const* rows, int32_t count, HelpRows& record,
                    int32_t column_width);
