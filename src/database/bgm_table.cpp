// The music rows 0-29; tracks 30 and 31 stay default rows.

#include "database/bgm_data.h"

namespace {

// BGMRows passes these fields to the CBGMData constructor by name, but kRows fills them by
// position, so their order here must match its columns.
struct BGMRow {
  const char* Title;
  int32_t Track;
  int32_t LoopStart;
  int32_t SoundTestKey;
};

// Title, track, loop start in ms (-1 plays once), sound-test key (65535 left out).
constexpr BGMRow kRows[] = {
    {" - - - ", 0, 0, 65535},
    {"Lecture & Tutorial", 1, 6000, 4000},
    {"Home Town", 2, 0, 1000},
    {"砂漠", 3, 0, 65535},
    {"Dungeon & Caverns", 4, 4001, 2050},
    {"Ruins & Labylinth", 5, 4365, 2070},
    {"Fairy & Forest", 6, 20571, 2020},
    {"砂漠の町", 7, 0, 65535},
    {"Battle 1", 8, 8929, 3000},
    {"Village & Breeze", 9, 10591, 1010},
    {"", 10, 0, 65535},
    {"Field & Adventure", 11, 1933, 2000},
    {"Mermaid & Whirls", 12, 10270, 2040},
    {"Royal & Graves", 13, 3871, 2050},
    {"南の島", 14, 0, 65535},
    {"Ancient & Calling", 15, 8000, 4035},
    {"Battle 2", 16, 0, 3010},
    {"", 17, 0, 65535},
    {"Last Battle", 18, 23167, 3020},
    {"", 19, 0, 65535},
    {"Knocked & Carriage", 20, 31314, 4005},
    {"Dusky & Night", 21, 4800, 4030},
    {"Rainy & Regret", 22, 26174, 4040},
    {"Staff & Roll", 23, -1, 5010},
    {"イベント・喜び", 24, 0, 65535},
    {"Tavrosil", 25, 32005, 1},
    {"Hearty & Courage", 26, 29204, 4100},
    {"Tavrosil (off melody)", 27, 10667, 5500},
    {"Wicked & Boding", 28, 4800, 4004},
    {"Invasion & Interception", 29, 9500, 2080},
};

constexpr int32_t kDefinedRows = sizeof(kRows) / sizeof(kRows[0]);
// Adding or dropping a row stops the build until this number is changed too.
static_assert(kDefinedRows == 30);

}  // namespace

CBGMData* BGMRows() {
  static CBGMData* const rows = [] {
    // All 32 rows start as default rows and the loop fills the first 30; the last two keep key
    // 65535, which ListSoundTestTracks cuts off.
    static CBGMData table[BGMTable.Count];
    for (int32_t i = 0; i < kDefinedRows; ++i) {
      const BGMRow& r = kRows[i];
      // Stored by position, not by Track, so kRows must stay in track order for BGMTable[n] to
      // give track n.
      table[i] = CBGMData(r.Title, r.Track, r.LoopStart, r.SoundTestKey);
    }
    return table;
  }();
  return rows;
}
