#pragma once
// The mixer behind every sound device: the voices (one per buffer) and the
// mixing of the playing ones into 44100 Hz 16-bit stereo. The SDL device calls
// Mix from its audio callback, the fake device when a test advances it.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "host/sound_device.h"

namespace host {

struct SoundVoice {
  PcmFormat format;
  std::unique_ptr<uint8_t[]> data;  // never moves while the voice lives
  uint32_t bytes = 0;
  uint32_t frames = 0;  // whole frames in `bytes`

  // Guarded by the mixer's lock.
  uint64_t position = 0;  // frame index << 32 | fraction
  uint32_t rate = 0;      // playback rate in Hz
  bool playing = false;
  bool looping = false;
  int32_t volume = kFullVolume;
  int32_t pan = 0;
  float gain_left = 1.0f;
  float gain_right = 1.0f;
};

class SoundMixer {
 public:
  std::mutex& Lock() { return mutex_; }

  // Caller holds the lock.
  void Add(SoundVoice* voice);
  void Remove(SoundVoice* voice);
  void SetMasterVolume(int32_t hundredths_db);
  static void UpdateGains(SoundVoice& voice);

  // Mixes `frames` frames of interleaved stereo into `out` and advances the
  // playing voices. Caller holds the lock.
  void Mix(int16_t* out, uint32_t frames);

 private:
  std::mutex mutex_;
  std::vector<SoundVoice*> voices_;
  std::vector<float> accumulator_;
  float master_gain_ = 1.0f;
};

// Gain of an attenuation in hundredths of a decibel; -10000 is silence.
float GainOfHundredthsDb(int32_t hundredths_db);

}  // namespace host
