#pragma once
// Counts the cursor sound (sound effect 0) the windows ask the shell for.

#include <cstddef>

#include "ui/window_sound.h"

class CursorSoundCounter {
 public:
  CursorSoundCounter() { ResetWindowSoundStandIn(); }
  ~CursorSoundCounter() { ResetWindowSoundStandIn(); }
  // Plays since the last call; any other effect fails the count.
  int Take() {
    int n = 0;
    for (int32_t effect : WindowSoundStandInPlays()) n += effect == kCursorSoundEffect ? 1 : 1000;
    ResetWindowSoundStandIn();
    return n;
  }
};
