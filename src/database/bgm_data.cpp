#include "database/bgm_data.h"

CBGMData::CBGMData(const char* title, int32_t track, int32_t loop_start, int32_t sound_test_key)
    : LoopStart(loop_start), SoundTestKey(sound_test_key) {
  Name = title;
  Value = track;
}

int32_t CBGMData::GetRowHeight() { return 25; }

int32_t ListSoundTestTracks(const uint8_t heard[kTrackCount], int32_t tracks[kTrackCount]) {
  int32_t count = 0;
  for (int32_t track = 0; track < kTrackCount; ++track) {
    if (heard[track]) tracks[count++] = track;
  }
  // A bubble sort that swaps only on a strictly smaller later key, so tracks
  // of equal keys (4 and 13) keep their track order.
  for (int32_t pass = 0; pass + 1 < count; ++pass) {
    for (int32_t i = 0; i + 1 < count - pass; ++i) {
      if (BGMTable[tracks[i + 1]].SoundTestKey < BGMTable[tracks[i]].SoundTestKey) {
        const int32_t swap = tracks[i];
        tracks[i] = tracks[i + 1];
        tracks[i + 1] = swap;
      }
    }
  }
  int32_t listed = 0;
  while (listed < count && BGMTable[tracks[listed]].SoundTestKey <= 65534) ++listed;
  return listed;
}
