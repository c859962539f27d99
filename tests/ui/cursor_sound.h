#pragma once
// Counts the cursor sound (sound effect 0) the windows ask the shell for.

#include <cstddef>

#include "ui/window_sound.h"

class CursorSoundCounter {
 public:
  CursorSoundCounter() { ResetWindowSoundRequests(); }
  ~CursorSoundCounter() { ResetWindowSoundRequests(); }
  // Plays since the last call; any other effect fails the count.
  int Take() {
    int n = 0;
    for (int32_t effect : WindowSoundRequests()) n += effect == kCursorSoundEffect ? 1 : 1000;
    ResetWindowSoundRequests();
    return n;
  }
};
