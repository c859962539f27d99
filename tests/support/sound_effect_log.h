#pragma once
// The sound effects the game asks for (PlaySE n), in order. With no sound
// loaded under a number, every play of it writes the sound library's warning
// with that number; this log reads those lines. Sound effects are switched
// on for its lifetime (PlaySE plays nothing while they are off).

#include <cstdint>
#include <vector>

class SoundEffectLog {
 public:
  SoundEffectLog();
  ~SoundEffectLog();
  SoundEffectLog(const SoundEffectLog&) = delete;
  SoundEffectLog& operator=(const SoundEffectLog&) = delete;

  // The effects played since the last call (or since the log was made).
  std::vector<int32_t> Take();

 private:
  std::vector<int32_t> played_;
  uint8_t effects_were_on_ = 0;
};
