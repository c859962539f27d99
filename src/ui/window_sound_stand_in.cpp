/*
 * Records each requested effect number without playing it; it defines PlayWindowSE, so link it
 * instead of window_sound.cpp.
 */
#include "ui/window_sound.h"

namespace {

std::vector<int32_t>& Plays() {
  static std::vector<int32_t> plays;
  return plays;
}

}  // namespace

void PlayWindowSE(int32_t n) { Plays().push_back(n); }

const std::vector<int32_t>& WindowSoundStandInPlays() { return Plays(); }

void ResetWindowSoundStandIn() { Plays().clear(); }
