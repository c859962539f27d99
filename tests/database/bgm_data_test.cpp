/*
 * Checks the music table's rows and the order in which the sound test lists the tracks heard so
 * far. Heard tracks are sorted by ascending SoundTestKey, and those with key 65535 are left out.
 */
#include "database/bgm_data.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

// Sets one flag for each heard track, so the order of the argument has no effect. Only the first
// count entries of the output are filled in and copied.
std::vector<int32_t> SoundTest(std::initializer_list<int32_t> heard_tracks) {
  uint8_t heard[kTrackCount] = {};
  for (int32_t track : heard_tracks) heard[track] = 1;
  int32_t tracks[kTrackCount];
  const int32_t count = ListSoundTestTracks(heard, tracks);
  return std::vector<int32_t>(tracks, tracks + count);
}

TEST(MusicTable, Rows) {
  struct Case {
    int32_t track;
    std::string_view title;
    int32_t loop, key;
  } cases[] = {
      {0, " - - - ", 0, 65535},     {1, "Lecture & Tutorial", 6000, 4000},
      {2, "Home Town", 0, 1000},    {3, "砂漠", 0, 65535},
      {10, "", 0, 65535},           {23, "Staff & Roll", -1, 5010},
      {25, "Tavrosil", 32005, 1},   {27, "Tavrosil (off melody)", 10667, 5500},
      {29, "Invasion & Interception", 9500, 2080},
      {30, "", 0, 65535},           {31, "", 0, 65535},
  };
  for (const Case& c : cases) {
    const CBGMData& row = BGMTable[c.track];
    EXPECT_EQ(row.Name, c.title) << c.track;
    EXPECT_EQ(row.LoopStart, c.loop) << c.track;
    EXPECT_EQ(row.SoundTestKey, c.key) << c.track;
  }
  // Value matches the index up to track 29, and row 30 falls back to 0. An empty title does not
  // mean an unused row: track 10 has none but keeps its own Value.
  for (int32_t track = 0; track < 30; ++track) EXPECT_EQ(BGMTable[track].Value, track);
  EXPECT_EQ(BGMTable[30].Value, 0);
  EXPECT_EQ(BGMTable[9].LoopStart, 10591);
  EXPECT_EQ(BGMTable[9].SoundTestKey, 1010);
  EXPECT_NE(std::string_view(BGMTable[9].Name).find(" & "), std::string_view::npos);
  EXPECT_EQ(BGMTable[0].GetRowHeight(), 25);
}

TEST(MusicTable, SoundTestOrder) {
  struct Case {
    std::initializer_list<int32_t> heard;
    std::vector<int32_t> listed;
  } cases[] = {
      {{}, {}},
      {{2}, {2}},
      {{25, 2, 9}, {25, 2, 9}},
      // Equal keys keep the track order.
      {{13, 4}, {4, 13}},
      // Tracks out of the sound test are never listed.
      {{3, 7, 14, 24, 0, 10}, {}},
      {{3, 23, 1, 8}, {8, 1, 23}},
      {{29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 18, 16, 15, 13, 12, 11, 9, 8, 6, 5, 4, 2, 1},
       {25, 2, 9, 11, 6, 12, 4, 13, 5, 29, 8, 16, 18, 1, 28, 20, 21, 15, 22, 26, 23, 27}},
  };
  // Worked example: tracks 25, 2 and 9 have the keys 1, 1000 and 1010, so they come in that order.
  // In the last case 23 tracks are heard but 22 listed, because 24 drops out.
  for (const Case& c : cases) EXPECT_EQ(SoundTest(c.heard), c.listed);
}

}  // namespace
