#pragma once
// What the shell reads of a chapter row of DestinationTable: where the chapter
// starts and its ChapterParty (per active slot a character id, -1 a slot the
// player fills, -2 a slot kept for a member who joins). STAND-IN until the
// chapter table is in: row 0 holds the first chapter's values, the other rows
// start as row 0 and tests may set them.

#include <cstdint>

struct ChapterStart {
  int32_t Map = 0;
  int32_t X = 0, Y = 0, Z = 0;
  int32_t Party[4] = {-1, -1, -1, -1};
};

inline constexpr int32_t kChapterRows = 19;

// The row's start; row 0 for a row outside 0-18.
ChapterStart ChapterStartOf(int32_t row);

// Stand-in only.
ChapterStart& ChapterStandIn(int32_t row);
void ResetChapterStandIn();
