#include "ui/window_sound.h"

#include "game/sound_helpers.h"

namespace {

std::vector<int32_t>& Plays() {
  static std::vector<int32_t> plays;
  return plays;
}

}  // namespace

void PlayWindowSE(int32_t n) {
  // Bounded, so a long game does not keep every cursor move.
  if (Plays().size() >= 1024) Plays().clear();
  Plays().push_back(n);
  PlaySE(n);
}

const std::vector<int32_t>& WindowSoundRequests() { return Plays(); }

void ResetWindowSoundRequests() { Plays().clear(); }
