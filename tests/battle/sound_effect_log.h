#pragma once
// The sound effects played while it lives, in order. These tests load no
// sound, so every PlaySE(n) leaves the sound library's warning about sound
// number n + 8 not being in use; the log reads them back.

#include <cstdlib>
#include <cstring>
#include <vector>

#include "sound/sound_calls.h"
#include "sound/vesk_sound.h"

class SoundEffectLog {
 public:
  SoundEffectLog() {
    ResetSoundLibrary();  // no effect loaded by an earlier test
    CVeskSound::SetLogSink([this](const char* line) {
      static constexpr char kPlay[] = "VeskSound_Play:";
      if (std::strncmp(line, kPlay, sizeof kPlay - 1) != 0) return;
      // The first digits of the line are the sound number.
      const char* p = line + sizeof kPlay - 1;
      while (*p != '\0' && (*p < '0' || *p > '9')) ++p;
      if (*p != '\0') played_.push_back(std::atoi(p) - 8);
    });
  }
  ~SoundEffectLog() { CVeskSound::SetLogSink(nullptr); }
  SoundEffectLog(const SoundEffectLog&) = delete;
  SoundEffectLog& operator=(const SoundEffectLog&) = delete;

  // Effect numbers (PlaySE's n) since the start or the last Take.
  std::vector<int> Take() {
    std::vector<int> out;
    out.swap(played_);
    return out;
  }

 private:
  std::vector<int> played_;
};
