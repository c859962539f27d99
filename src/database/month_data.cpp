/*
 * Builds the chapter records and lets each one draw itself, report its enemy level and open its
 * information menu. DestinationRows fills a static table on first use by passing each row through
 * Define, which splits one flat number list into two owned arrays. Opened boxes and difficulty are
 * read from the game state link on each call, so that link must be available before those methods
 * run. Drawing and help both test the record's Month against a mask in the row value.
 */
#include "database/month_data.h"

#include <algorithm>
#include <cstdio>

#include "database/game_state_link.h"
#include "platform/texture_cache.h"
#include "ui/menu_service.h"
#include "ui/plane_window.h"
#include "ui/window_sources.h"

namespace {

// Copies one list of `from` up to its first negative value or 256 entries;
// `from` moves past the terminator.
int32_t* TakeList(const int32_t*& from, const int32_t* end, int32_t* count) {
  const int32_t* start = from;
  int32_t n = 0;
  // The end test comes first so that a list without a terminator is never read past its end. For
  // 5, 9, -1, 2, -1 the first call returns 5, 9 and leaves `from` at 2; the second returns 2.
  while (from != end && *from >= 0 && n < CMonthData::kMaxListEntries) {
    ++from;
    ++n;
  }
  // Past a list cut at 256 the rest up to its terminator is not read as the
  // next list.
  while (from != end && *from >= 0) ++from;
  if (from != end) ++from;
  *count = n;
  // An empty list becomes null with count 0, so loops bounded by the count never touch the
  // pointer.
  if (n == 0) return nullptr;
  int32_t* list = new int32_t[n];
  std::copy_n(start, n, list);
  return list;
}

}  // namespace

CMonthData::~CMonthData() { Destroy(); }

// Resetting pointers and counts makes a second call harmless, which matters because both Define
// and the destructor call this.
void CMonthData::Destroy() {
  delete[] Boxes;
  delete[] EnemyTypes;
  Boxes = nullptr;
  EnemyTypes = nullptr;
  BoxCount = 0;
  EnemyTypeCount = 0;
}

void CMonthData::Define(const char* name, const char* title_card, int32_t id, int32_t month,
                        int32_t enemy_level_normal, int32_t enemy_level_hard, int32_t start_map,
                        int32_t start_x, int32_t start_y, int32_t start_z, int32_t party0,
                        int32_t party1, int32_t party2, int32_t party3, int32_t barred0,
                        int32_t barred1, int32_t barred2, int32_t barred3,
                        std::initializer_list<int32_t> lists) {
  // Frees the arrays of an earlier Define, which would leak once the pointers below are
  // overwritten.
  Destroy();
  Name = name;
  Value = id;
  // Only the pointer is kept, so the title card string must outlive the record.
  TitleCard = title_card;
  Month = month;
  EnemyLevelNormal = enemy_level_normal;
  EnemyLevelHard = enemy_level_hard;
  StartMap = start_map;
  StartX = start_x;
  StartY = start_y;
  StartZ = start_z;
  ChapterParty[0] = party0;
  ChapterParty[1] = party1;
  ChapterParty[2] = party2;
  ChapterParty[3] = party3;
  Barred[0] = barred0;
  Barred[1] = barred1;
  Barred[2] = barred2;
  Barred[3] = barred3;
  const int32_t* p = lists.begin();
  // Both calls advance the same p, so the boxes have to be taken before the enemy types.
  Boxes = TakeList(p, lists.end(), &BoxCount);
  EnemyTypes = TakeList(p, lists.end(), &EnemyTypeCount);
}

int32_t CMonthData::GetEnemyLevel() const {
  switch (GetGameStateLink().Difficulty()) {
    case 0:
      return EnemyLevelNormal;
    case 1:
      return EnemyLevelHard;
    default:
      return 60;
  }
}

int32_t CMonthData::CountOpenedBoxes() const {
  GameStateLink& state = GetGameStateLink();
  int32_t opened = 0;
  for (int32_t i = 0; i < BoxCount; ++i) {
    if (state.IsBoxOpened(Boxes[i])) ++opened;
  }
  return opened;
}

void CMonthData::DrawInList(CPlaneWindow* window, int32_t x, int32_t y, int32_t row_value,
                            uint32_t /*colour*/) {
  char text[32];
  std::snprintf(text, sizeof(text), "%d月", Month);
  DrawWindowText(window, text, 0, x, y + 6, 0, 0);
  DrawWindowText(window, Name, 5, x + 50, y + 6, 0, 0);
  // Only the low 16 bits decide whether the box part is drawn, while the test for a known month
  // below looks at all 32.
  if ((row_value & 0xFFFF) == 0) return;
  DrawWindowSpriteClipped(window, GetWindowSources().SystemSheet(), 0, 96, 112, 32, 32, x + 220, y,
                          0xFFFFFFFF);
  DrawWindowText(window, "/", 0, x + 290, y + 8, 0, 0);
  // A month beyond the mask's 32 bits is never in it.
  const bool known = Month >= 0 && Month < 32 && ((static_cast<uint32_t>(row_value) >> Month) & 1);
  if (known) {
    const int32_t opened = CountOpenedBoxes();
    std::snprintf(text, sizeof(text), "%d", opened);
    // A chapter without boxes gives 0 < 0, which is false, so its 0 is drawn in red like a
    // finished count.
    DrawWindowText(window, text, 0, x + 270, y + 8, opened < BoxCount ? 0xFF000000 : 0xFFFF0000, 0);
    std::snprintf(text, sizeof(text), "%d", BoxCount);
    DrawWindowText(window, text, 0, x + 300, y + 8, 0, 0);
  } else {
    DrawWindowText(window, "??", 0, x + 270, y + 8, 0, 0);
    DrawWindowText(window, "??", 0, x + 300, y + 8, 0, 0);
  }
}

int32_t CMonthData::GetRowHeight() { return 32; }

void CMonthData::ShowHelp(int32_t row_value) {
  // The range test guards the shift. The shift binds tighter than &, so month 3 with mask 0x0008
  // gives 8 >> 3 & 1 = 1 and the menu opens.
  if (Month < 0 || Month >= 16 || ((row_value & 0xFFFF) >> Month & 1) == 0) return;
  OpenMenu(MenuType::DInfoMenu, MenuRoot, Value);
}

CMonthData* DestinationRows() {
  static CMonthData* const rows = [] {
    static CMonthData table[kDestinations];
    // The included rows are compiled inside this lambda and use Row by name. `row` picks the place
    // in the table, while `id` becomes the element's Value.
    auto Row = [](int32_t row, const char* name, const char* title_card, int32_t id, int32_t month,
                  int32_t normal, int32_t hard, int32_t map, int32_t x, int32_t y, int32_t z,
                  int32_t p0, int32_t p1, int32_t p2, int32_t p3, int32_t b0, int32_t b1,
                  int32_t b2, int32_t b3, std::initializer_list<int32_t> lists) {
      table[row].Define(name, title_card, id, month, normal, hard, map, x, y, z, p0, p1, p2, p3, b0,
                        b1, b2, b3, lists);
    };
#include "database/data/months.inc"
    return table;
  }();
  return rows;
}

CMonthData* GetDestination(int32_t row) {
  if (!DestinationTable.Contains(row)) return nullptr;
  return &DestinationTable[row];
}
