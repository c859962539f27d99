/*
 * Turns the playing voices into clamped 16-bit stereo. Mix works in chunks: it clears a float
 * accumulator, lets each playing voice add its resampled and scaled frames, then applies the
 * master gain and converts. A voice's position, a 32.32 fixed-point frame number, is saved after
 * each chunk, so chunk borders are not audible. Voices are borrowed pointers, so each must be
 * removed before it is deleted.
 */
#include "host/sound_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace host {

namespace {

constexpr uint64_t kOne = uint64_t{1} << 32;
constexpr uint32_t kChunkFrames = 2048;

// Reads one frame at 16-bit scale, copying mono to both sides. Unsigned 8-bit samples are centred
// on 128 first, so 0 becomes -32768 and 255 becomes 32512. The memcpy avoids reading bytes through
// an int16_t pointer.
template <int kBits, int kChannels>
inline void Fetch(const uint8_t* data, uint32_t frame, float& left, float& right) {
  if constexpr (kBits == 16) {
    const uint8_t* p = data + size_t{frame} * (2 * kChannels);
    int16_t s0;
    std::memcpy(&s0, p, 2);
    left = s0;
    if constexpr (kChannels == 2) {
      int16_t s1;
      std::memcpy(&s1, p + 2, 2);
      right = s1;
    } else {
      right = left;
    }
  } else {
    const uint8_t* p = data + size_t{frame} * kChannels;
    left = static_cast<float>((p[0] - 128) * 256);
    right = kChannels == 2 ? static_cast<float>((p[1] - 128) * 256) : left;
  }
}

// Linear interpolation between neighbouring frames; a rate equal to the
// output's takes the copying path.
template <int kBits, int kChannels>
void MixVoice(SoundVoice& v, float* acc, uint32_t frames) {
  // Source frames per output frame in 32.32 fixed point: 22050 Hz gives exactly half a frame, 1 <<
  // 31.
  const uint64_t step = (uint64_t{v.rate} << 32) / kOutputRate;
  const uint64_t n = v.frames;
  const uint64_t end = n << 32;
  const float gl = v.gain_left;
  const float gr = v.gain_right;
  const uint8_t* data = v.data.get();
  uint64_t pos = v.position;
  uint32_t i = 0;
  while (i < frames) {
    if (pos >= end) {
      if (!v.looping) {
        v.playing = false;
        pos = 0;
        break;
      }
      // Keeps the overshoot so a loop stays in time: in a 4-frame buffer, position 4.5 becomes
      // 0.5.
      pos %= end;
    }
    const uint32_t idx = static_cast<uint32_t>(pos >> 32);
    float l, r;
    // The fraction must be zero too: after a spell at another rate the cursor can rest between
    // frames, and the voice then goes on interpolating even at the output's rate.
    if (step == kOne && (pos & 0xFFFFFFFFu) == 0) {
      const uint32_t run = static_cast<uint32_t>(std::min<uint64_t>(frames - i, n - idx));
      float* out = acc + size_t{i} * 2;
      for (uint32_t k = 0; k < run; ++k) {
        Fetch<kBits, kChannels>(data, idx + k, l, r);
        out[2 * k] += l * gl;
        out[2 * k + 1] += r * gr;
      }
      i += run;
      pos += uint64_t{run} << 32;
      continue;
    }
    if (uint64_t{idx} + 1 < n) {
      // Frames until the next one would need the frame after the last.
      const uint64_t limit = (n - 1) << 32;
      // Counts the steps whose position is still below limit, so at + 1 stays inside the data.
      // With 4 frames, position 0 and a step of one half, limit is 3 and k is 6, for positions 0
      // to 2.5. The subtraction cannot wrap, as pos is below limit here.
      const uint64_t k = (limit - pos - 1) / step + 1;
      const uint32_t run = static_cast<uint32_t>(std::min<uint64_t>(frames - i, k));
      float* out = acc + size_t{i} * 2;
      for (uint32_t j = 0; j < run; ++j) {
        const uint32_t at = static_cast<uint32_t>(pos >> 32);
        const float frac = static_cast<float>(pos & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
        float l1, r1;
        Fetch<kBits, kChannels>(data, at, l, r);
        Fetch<kBits, kChannels>(data, at + 1, l1, r1);
        out[2 * j] += (l + (l1 - l) * frac) * gl;
        out[2 * j + 1] += (r + (r1 - r) * frac) * gr;
        pos += step;
      }
      i += run;
      continue;
    }
    // The last frame leans toward the first when the buffer loops.
    const float frac = static_cast<float>(pos & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
    float l1, r1;
    Fetch<kBits, kChannels>(data, idx, l, r);
    // A one-shot voice has nothing to lean toward, so it holds its last frame's value.
    Fetch<kBits, kChannels>(data, v.looping ? 0 : idx, l1, r1);
    acc[size_t{i} * 2] += (l + (l1 - l) * frac) * gl;
    acc[size_t{i} * 2 + 1] += (r + (r1 - r) * frac) * gr;
    pos += step;
    ++i;
  }
  v.position = pos;
}

// Picks the sample layout once per voice and chunk, so the inner loops carry no format tests.
// PlaysFormat admits just these four combinations.
void MixAny(SoundVoice& v, float* acc, uint32_t frames) {
  const bool wide = v.format.bits_per_sample == 16;
  if (v.format.channels == 2) {
    wide ? MixVoice<16, 2>(v, acc, frames) : MixVoice<8, 2>(v, acc, frames);
  } else {
    wide ? MixVoice<16, 1>(v, acc, frames) : MixVoice<8, 1>(v, acc, frames);
  }
}

}  // namespace

float GainOfHundredthsDb(int32_t hundredths_db) {
  if (hundredths_db <= kSilentVolume) return 0.0f;
  // Amplitude falls tenfold for every 20 dB: -2000 gives 0.1. The lowest volume is cut to true
  // zero above.
  return static_cast<float>(std::pow(10.0, hundredths_db / 2000.0));
}

void SoundMixer::Add(SoundVoice* voice) { voices_.push_back(voice); }

void SoundMixer::Remove(SoundVoice* voice) {
  voices_.erase(std::remove(voices_.begin(), voices_.end(), voice), voices_.end());
}

void SoundMixer::SetMasterVolume(int32_t hundredths_db) {
  master_gain_ = GainOfHundredthsDb(std::clamp(hundredths_db, kSilentVolume, kFullVolume));
}

// Pan only attenuates the side it moves away from, on top of the volume. Volume -2000 with pan
// 2000 gives 0.01 on the left and 0.1 on the right.
void SoundMixer::UpdateGains(SoundVoice& voice) {
  const float gain = GainOfHundredthsDb(voice.volume);
  voice.gain_left = gain * (voice.pan > 0 ? GainOfHundredthsDb(-voice.pan) : 1.0f);
  voice.gain_right = gain * (voice.pan < 0 ? GainOfHundredthsDb(voice.pan) : 1.0f);
}

void SoundMixer::Mix(int16_t* out, uint32_t frames) {
  // Grows on the first call only; later calls reuse the memory.
  if (accumulator_.size() < size_t{kChunkFrames} * 2) accumulator_.resize(size_t{kChunkFrames} * 2);
  while (frames > 0) {
    const uint32_t chunk = std::min(frames, kChunkFrames);
    float* acc = accumulator_.data();
    std::fill(acc, acc + size_t{chunk} * 2, 0.0f);
    for (SoundVoice* v : voices_) {
      if (v->playing) MixAny(*v, acc, chunk);
    }
    for (uint32_t k = 0; k < chunk * 2; ++k) {
      const float s = acc[k] * master_gain_;
      // Clamping waits until all voices are summed and scaled, so loud voices may pass the 16-bit
      // range in between. Two samples of 30000 under a master gain of 0.5 come out as 30000, not
      // clipped.
      out[k] = static_cast<int16_t>(std::clamp(s, -32768.0f, 32767.0f));
    }
    out += size_t{chunk} * 2;
    frames -= chunk;
  }
}

}  // namespace host
