/*
 * Keeps one editable start per chapter row, filled before the first read and again on reset; a row
 * outside the table reads and writes row 0.
 */
#include "game/chapter_link.h"

namespace {

constexpr ChapterStart kFirstChapter = {2, 4, 5, 3, {0, 1, 2, 3}};
ChapterStart rows[kChapterRows];
bool filled = false;

void Fill() {
  for (ChapterStart& r : rows) r = kFirstChapter;
  filled = true;
}

}  // namespace

ChapterStart ChapterStartOf(int32_t row) {
  if (!filled) Fill();
  return rows[row >= 0 && row < kChapterRows ? row : 0];
}

ChapterStart& ChapterStandIn(int32_t row) {
  if (!filled) Fill();
  return rows[row >= 0 && row < kChapterRows ? row : 0];
}

void ResetChapterStandIn() { Fill(); }
