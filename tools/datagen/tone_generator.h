#pragma once
// Generated audio for the data set and the tests: plain tones as interleaved
// 16-bit samples, easy to recognise when played or measured.

#include <cstdint>
#include <vector>

namespace datagen {

struct ToneSpec {
  double hz = 440.0;
  uint32_t ms = 1000;
  uint32_t rate = 44100;
  int channels = 2;
  double amplitude = 0.5;  // of full scale
  // Short ramps at both ends, so that starting and stopping do not click.
  uint32_t ramp_ms = 5;
};

std::vector<int16_t> MakeTone(const ToneSpec& spec);

// A tone whose pitch steps every `step_ms` through `steps` notes, so that the
// position in a track can be heard (and measured) from its pitch.
std::vector<int16_t> MakeMelody(double base_hz, uint32_t ms, uint32_t step_ms, int steps,
                                uint32_t rate, int channels, double amplitude);

// The samples as little-endian bytes.
std::vector<uint8_t> PcmBytes(const std::vector<int16_t>& samples);

}  // namespace datagen
