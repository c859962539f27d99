#pragma once
// Tells which sound effects a test made play: the sound library on the fake
// device with a short tone in each effect's buffer, written into a scratch
// folder of its own. The fake device never plays a buffer to its end, so an
// effect started stays "playing" until the probe is cleared.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "support/scratch_folder.h"

namespace host {
class FakeSoundDevice;
}

class SoundEffectProbe {
 public:
  explicit SoundEffectProbe(std::initializer_list<int32_t> effects);
  ~SoundEffectProbe();
  SoundEffectProbe(const SoundEffectProbe&) = delete;
  SoundEffectProbe& operator=(const SoundEffectProbe&) = delete;

  bool Ok() const { return ok_; }
  // The watched effects now playing, in the order given to the constructor.
  std::vector<int32_t> Playing() const;
  void Clear();

 private:
  ScratchFolder folder_;
  std::vector<int32_t> effects_;
  uint8_t sound_effects_on_ = 0;
  bool ok_ = false;
};
