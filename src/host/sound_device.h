#pragma once
// The sound device the sound library plays through: secondary buffers of PCM
// data that the device mixes to 44100 Hz, 16-bit stereo output.
//
// A buffer keeps its bytes at a fixed place for its whole life; Lock hands out
// pointers into them, so a caller may write the part of a playing buffer
// behind its play cursor while the mixer reads ahead of it. Cursors, flags and
// volumes are shared with the mixer under a short lock.
//
// Three devices exist: the SDL one (mixed in SDL's audio callback), a fake
// whose cursors move only when a test advances it, and the absent device (no
// audio output): OpenSoundDevice then gives null and nothing can be created.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace host {

inline constexpr uint16_t kFormatPcm = 1;
inline constexpr uint16_t kFormatExtensible = 0xFFFE;
// The extensible header's sub-format of integer PCM, as the file stores it.
inline constexpr std::array<uint8_t, 16> kSubFormatPcm = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                                         0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// The PCM format of a buffer, as the wave format of a file states it.
struct PcmFormat {
  uint16_t format_tag = kFormatPcm;  // or kFormatExtensible, with the fields below
  uint16_t channels = 2;
  uint32_t samples_per_sec = 44100;
  uint32_t avg_bytes_per_sec = 176400;
  uint16_t block_align = 4;
  uint16_t bits_per_sample = 16;
  // Of the extensible header: the bits of each sample that carry sound (the
  // high ones) and the kind of sample. Its speaker mask is not kept: the
  // channels play as left and right.
  uint16_t valid_bits_per_sample = 0;
  std::array<uint8_t, 16> sub_format{};
};

// Integer PCM of 8 or 16 bits, 1 or 2 channels, 100..200000 Hz, with a
// consistent block size and rate; under the extensible header also with the
// PCM sub-format and no more valid bits than each sample holds.
bool PlaysFormat(const PcmFormat& format);

// Attenuations are in hundredths of a decibel.
inline constexpr int32_t kSilentVolume = -10000;
inline constexpr int32_t kFullVolume = 0;
inline constexpr int32_t kPanRange = 10000;
inline constexpr uint32_t kOutputRate = 44100;

class SoundMixer;
struct SoundVoice;

class SoundBuffer {
 public:
  SoundBuffer(std::shared_ptr<SoundMixer> mixer, SoundVoice* voice);
  ~SoundBuffer();
  SoundBuffer(const SoundBuffer&) = delete;
  SoundBuffer& operator=(const SoundBuffer&) = delete;

  uint32_t Size() const;
  const PcmFormat& Format() const;

  // Up to two regions: from `offset` to the end of the buffer, then from its
  // start when `bytes` wraps around. False for an offset outside the buffer
  // or more bytes than it holds; the regions are then empty.
  bool Lock(uint32_t offset, uint32_t bytes, uint8_t** region1, uint32_t* size1,
            uint8_t** region2, uint32_t* size2);
  void Unlock(uint8_t* region1, uint32_t size1, uint8_t* region2, uint32_t size2);

  void Play(bool looping);
  void Stop();
  bool IsPlaying() const;
  bool IsLooping() const;

  // Byte offset of the next frame to play. A one-shot buffer that has played
  // to its end stops with its cursor back at 0.
  uint32_t GetCurrentPosition() const;
  // Refused (false, nothing changes) outside the buffer; rounded down to a
  // whole frame.
  bool SetCurrentPosition(uint32_t offset);

  // -10000..0; a positive or lower value is refused.
  bool SetVolume(int32_t hundredths_db);
  int32_t GetVolume() const;
  // -10000 (right silent) .. 10000 (left silent); outside is refused.
  bool SetPan(int32_t pan);
  int32_t GetPan() const;
  // Playback rate in Hz; 0 returns to the format's own rate. Refused outside
  // 100..200000.
  bool SetFrequency(uint32_t hz);
  uint32_t GetFrequency() const;

 private:
  std::shared_ptr<SoundMixer> mixer_;
  SoundVoice* voice_;
};

class SoundDevice {
 public:
  SoundDevice();
  virtual ~SoundDevice();

  // Null when the format is not one the device plays (PlaysFormat) or the
  // size is 0 or too large. The buffer's bytes start as silence.
  std::unique_ptr<SoundBuffer> CreateBuffer(const PcmFormat& format, uint32_t bytes);

  // Attenuation of the whole output (the primary volume).
  void SetMasterVolume(int32_t hundredths_db);

 protected:
  std::shared_ptr<SoundMixer> mixer_;
};

// Advances only when told; keeps what it mixed so tests can inspect it.
class FakeSoundDevice final : public SoundDevice {
 public:
  // Mixes `frames` output frames (44100 per second) and advances every
  // playing buffer's cursor accordingly.
  void AdvanceFrames(uint32_t frames);
  // Keeps the fraction of a frame over, so that many small steps add up to
  // exactly the frames of their total time.
  void AdvanceMilliseconds(uint32_t ms);
  // Interleaved stereo samples of everything mixed since the last Clear.
  const std::vector<int16_t>& Output() const { return output_; }
  void ClearOutput() { output_.clear(); }
  void SetKeepOutput(bool keep) { keep_output_ = keep; }

 private:
  std::vector<int16_t> output_;
  bool keep_output_ = true;
  uint64_t ms_advanced_ = 0;
  uint64_t frames_for_ms_ = 0;
};

// Figures of the real device, for tests and diagnostics.
struct SoundOutputStats {
  uint64_t frames_mixed = 0;
  uint64_t callbacks = 0;
};

// The device start-up opens: an installed one, or SDL's default audio output.
// Null for the absent device or when no audio output opens.
std::shared_ptr<SoundDevice> OpenSoundDevice();
// Tests: make OpenSoundDevice return `device`; null returns to SDL's.
void InstallSoundDevice(std::shared_ptr<SoundDevice> device);
// Tests: make OpenSoundDevice behave as on a machine without audio output.
void InstallAbsentSoundDevice();
// Of the SDL device when one is open; zeros otherwise.
SoundOutputStats GetSoundOutputStats();

}  // namespace host
