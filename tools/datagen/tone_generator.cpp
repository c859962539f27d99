/*
 * Computes sine samples frame by frame, scales them to 16 bits and repeats each one for all
 * channels. MakeTone fades its ends with Envelope, while MakeMelody steps the pitch and carries
 * its phase along. Both return interleaved samples, which PcmBytes can turn into bytes for a file.
 */
#include "datagen/tone_generator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace datagen {

namespace {

// frame must be below frames, or the unsigned subtraction wraps. With a ramp of 220, frame 110
// gives 0.5 and both end frames give 0; a tone shorter than two ramps peaks below full level.
double Envelope(size_t frame, size_t frames, size_t ramp) {
  if (ramp == 0) return 1.0;
  const size_t from_end = frames - 1 - frame;
  const size_t nearest = std::min(frame, from_end);
  return nearest >= ramp ? 1.0 : static_cast<double>(nearest) / static_cast<double>(ramp);
}

// Clamping before scaling by 32767 keeps the cast in range; -1.0 becomes -32767.
int16_t ToSample(double v) {
  return static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
}

}  // namespace

std::vector<int16_t> MakeTone(const ToneSpec& spec) {
  const size_t frames = size_t{spec.rate} * spec.ms / 1000;
  const size_t ramp = size_t{spec.rate} * spec.ramp_ms / 1000;
  std::vector<int16_t> out(frames * spec.channels);
  for (size_t i = 0; i < frames; ++i) {
    const double phase = 2.0 * std::numbers::pi * spec.hz * static_cast<double>(i) / spec.rate;
    const int16_t s = ToSample(std::sin(phase) * spec.amplitude * Envelope(i, frames, ramp));
    for (int c = 0; c < spec.channels; ++c) out[i * spec.channels + c] = s;
  }
  return out;
}

std::vector<int16_t> MakeMelody(double base_hz, uint32_t ms, uint32_t step_ms, int steps,
                                uint32_t rate, int channels, double amplitude) {
  const size_t frames = size_t{rate} * ms / 1000;
  // At least one frame per step, so that a tiny step_ms cannot cause a division by zero below.
  const size_t step_frames = std::max<size_t>(1, size_t{rate} * step_ms / 1000);
  std::vector<int16_t> out(frames * channels);
  double phase = 0.0;
  for (size_t i = 0; i < frames; ++i) {
    const int note = static_cast<int>((i / step_frames) % static_cast<size_t>(std::max(steps, 1)));
    const double hz = base_hz * std::pow(2.0, note / 12.0);
    // Summing the phase keeps the wave unbroken where the pitch steps; computing it from i, as
    // MakeTone does, would make it jump there.
    phase += 2.0 * std::numbers::pi * hz / rate;
    const int16_t s = ToSample(std::sin(phase) * amplitude);
    for (int c = 0; c < channels; ++c) out[i * channels + c] = s;
  }
  return out;
}

std::vector<uint8_t> PcmBytes(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> out(samples.size() * 2);
  for (size_t i = 0; i < samples.size(); ++i) {
    const uint16_t u = static_cast<uint16_t>(samples[i]);
    out[2 * i] = static_cast<uint8_t>(u & 0xFF);
    out[2 * i + 1] = static_cast<uint8_t>(u >> 8);
  }
  return out;
}

}  // namespace datagen
