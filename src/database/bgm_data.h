#pragma once
// The music tracks 0-31 (track n is "data\bgm\%02d.ogg"): title, loop point
// and place in the sound test. Track 0 stands for no music.

#include <cstdint>

#include "database/built_in_table.h"
#include "ui/element.h"

// A track record. Value of CElement is the track number; the row draws as a
// CElement (the title in the row value's colour) and has no help.
class CBGMData : public CElement {
 public:
  static constexpr int32_t kNotInSoundTest = 65535;
  static constexpr int32_t kPlayOnce = -1;

  // The empty title, id 0, repeating from the start, out of the sound test.
  CBGMData() = default;
  CBGMData(const char* title, int32_t track, int32_t loop_start, int32_t sound_test_key);

  int32_t GetRowHeight() override;  // 25

  int32_t LoopStart = 0;  // ms the track repeats from at its end; 0 the start, -1 plays once
  int32_t SoundTestKey = kNotInSoundTest;  // smallest first; 65535 keeps it out
};

CBGMData* BGMRows();
inline constexpr int32_t kTrackCount = 32;
inline constexpr BuiltInTable<CBGMData, kTrackCount, &BGMRows> BGMTable{};

// The sound test's list: the heard tracks (heard[n] for track n), in track
// order, bubble-sorted by key (a swap only for a strictly smaller later key,
// so equal keys keep track order), cut before the first key above 65534.
// Writes the track numbers to `tracks` and returns how many.
int32_t ListSoundTestTracks(const uint8_t heard[kTrackCount], int32_t tracks[kTrackCount]);
