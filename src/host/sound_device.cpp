/*
 * Checks wave formats, hands out buffers that control voices in a shared mixer, and chooses which
 * device gets opened. A buffer and its device both hold the mixer, so a buffer stays usable after
 * the device is gone. Cursor, flags, volume, pan and rate are read and written under the mixer's
 * lock, because Mix uses them too. A voice's size, format and data pointer are set before the
 * mixer sees it and stay fixed, so they are read without the lock.
 */
#include "host/sound_device.h"

#include <algorithm>

#include "host/sdl_sound_device.h"
#include "host/sound_mixer.h"

namespace host {

namespace {

constexpr uint32_t kMinRate = 100;
constexpr uint32_t kMaxRate = 200000;
// Eight seconds of the richest format is 12.8 MB; this leaves room for long
// effects without letting a bad header ask for gigabytes.
constexpr uint32_t kMaxBufferBytes = uint32_t{1} << 28;

// Kept apart from g_installed because a null pointer alone could not tell the absent device from
// the system one.
enum class Choice { kSystem, kInstalled, kAbsent };
Choice g_choice = Choice::kSystem;
std::shared_ptr<SoundDevice> g_installed;

}  // namespace

// The mixer relies on these checks: it handles just 8 and 16 bits, one or two channels, and
// divides by nothing that could be zero here.
bool PlaysFormat(const PcmFormat& f) {
  if (f.format_tag == kFormatExtensible) {
    if (f.sub_format != kSubFormatPcm) return false;
    if (f.valid_bits_per_sample == 0 || f.valid_bits_per_sample > f.bits_per_sample) return false;
  } else if (f.format_tag != kFormatPcm) {
    return false;
  }
  if (f.channels < 1 || f.channels > 2) return false;
  if (f.bits_per_sample != 8 && f.bits_per_sample != 16) return false;
  if (f.samples_per_sec < kMinRate || f.samples_per_sec > kMaxRate) return false;
  // For 16-bit stereo, 2 * 16 / 8 gives 4 bytes a frame, and at 44100 Hz the byte rate must then
  // be 176400.
  if (f.block_align != f.channels * f.bits_per_sample / 8) return false;
  return f.avg_bytes_per_sec == f.samples_per_sec * f.block_align;
}

SoundBuffer::SoundBuffer(std::shared_ptr<SoundMixer> mixer, SoundVoice* voice)
    : mixer_(std::move(mixer)), voice_(voice) {}

// The voice leaves the mixer under the lock, so no Mix can be reading it when it is deleted
// afterwards. This buffer's share of the mixer keeps the mutex alive until the guard has let go.
SoundBuffer::~SoundBuffer() {
  {
    std::lock_guard lock(mixer_->Lock());
    mixer_->Remove(voice_);
  }
  delete voice_;
}

uint32_t SoundBuffer::Size() const { return voice_->bytes; }
const PcmFormat& SoundBuffer::Format() const { return voice_->format; }

bool SoundBuffer::Lock(uint32_t offset, uint32_t bytes, uint8_t** region1, uint32_t* size1,
                       uint8_t** region2, uint32_t* size2) {
  *region1 = nullptr;
  *size1 = 0;
  if (region2) *region2 = nullptr;
  if (size2) *size2 = 0;
  if (offset >= voice_->bytes || bytes == 0 || bytes > voice_->bytes) return false;
  // The first region stops at the buffer's end. In a 100-byte buffer, 30 bytes from offset 80 give
  // 20 bytes there and 10 at the start.
  const uint32_t first = std::min(bytes, voice_->bytes - offset);
  *region1 = voice_->data.get() + offset;
  *size1 = first;
  if (first < bytes) {
    if (!region2 || !size2) return false;
    *region2 = voice_->data.get();
    *size2 = bytes - first;
  }
  return true;
}

// The bytes were written in place; there is nothing to copy.
void SoundBuffer::Unlock(uint8_t*, uint32_t, uint8_t*, uint32_t) {}

// The cursor is left alone, so a stopped buffer resumes where Stop left it, and calling this while
// it plays changes only the looping flag.
void SoundBuffer::Play(bool looping) {
  std::lock_guard lock(mixer_->Lock());
  voice_->looping = looping;
  voice_->playing = true;
}

void SoundBuffer::Stop() {
  std::lock_guard lock(mixer_->Lock());
  voice_->playing = false;
}

bool SoundBuffer::IsPlaying() const {
  std::lock_guard lock(mixer_->Lock());
  return voice_->playing;
}

bool SoundBuffer::IsLooping() const {
  std::lock_guard lock(mixer_->Lock());
  return voice_->looping;
}

uint32_t SoundBuffer::GetCurrentPosition() const {
  std::lock_guard lock(mixer_->Lock());
  // The upper half of position is the frame index, so the fraction is dropped: frame 3.5 of 16-bit
  // stereo reads as byte 12.
  return static_cast<uint32_t>(voice_->position >> 32) * voice_->format.block_align;
}

bool SoundBuffer::SetCurrentPosition(uint32_t offset) {
  if (offset >= voice_->bytes) return false;
  const uint32_t frame = offset / voice_->format.block_align;
  // A size that is no multiple of the block leaves a tail that is never played. With 10 bytes and
  // 4-byte frames there are 2 frames, so offset 9 passes the first check but is refused here.
  if (frame >= voice_->frames) return false;
  std::lock_guard lock(mixer_->Lock());
  voice_->position = uint64_t{frame} << 32;
  return true;
}

bool SoundBuffer::SetVolume(int32_t hundredths_db) {
  if (hundredths_db > kFullVolume || hundredths_db < kSilentVolume) return false;
  std::lock_guard lock(mixer_->Lock());
  voice_->volume = hundredths_db;
  // Mix reads just the computed gains, so they must be refreshed under the same lock as the volume
  // or pan they come from.
  SoundMixer::UpdateGains(*voice_);
  return true;
}

int32_t SoundBuffer::GetVolume() const {
  std::lock_guard lock(mixer_->Lock());
  return voice_->volume;
}

bool SoundBuffer::SetPan(int32_t pan) {
  if (pan > kPanRange || pan < -kPanRange) return false;
  std::lock_guard lock(mixer_->Lock());
  voice_->pan = pan;
  SoundMixer::UpdateGains(*voice_);
  return true;
}

int32_t SoundBuffer::GetPan() const {
  std::lock_guard lock(mixer_->Lock());
  return voice_->pan;
}

bool SoundBuffer::SetFrequency(uint32_t hz) {
  if (hz == 0) hz = voice_->format.samples_per_sec;
  if (hz < kMinRate || hz > kMaxRate) return false;
  std::lock_guard lock(mixer_->Lock());
  // The cursor keeps its place and fraction; the next Mix steps on from there at the new rate.
  voice_->rate = hz;
  return true;
}

uint32_t SoundBuffer::GetFrequency() const {
  std::lock_guard lock(mixer_->Lock());
  return voice_->rate;
}

SoundDevice::SoundDevice() : mixer_(std::make_shared<SoundMixer>()) {}
SoundDevice::~SoundDevice() = default;

std::unique_ptr<SoundBuffer> SoundDevice::CreateBuffer(const PcmFormat& format, uint32_t bytes) {
  // At least one whole frame is required, since a looping voice wraps its cursor modulo its length
  // and zero would divide by zero. PlaysFormat runs first, so block_align is not zero in the
  // division below.
  if (!PlaysFormat(format) || bytes < format.block_align || bytes > kMaxBufferBytes) return nullptr;
  auto* voice = new SoundVoice;
  voice->format = format;
  voice->bytes = bytes;
  voice->frames = bytes / format.block_align;
  voice->data = std::make_unique<uint8_t[]>(bytes);
  // 8-bit samples are unsigned: their silence is 128.
  std::fill_n(voice->data.get(), bytes, format.bits_per_sample == 8 ? 128 : 0);
  voice->rate = format.samples_per_sec;
  {
    // Added only once every field is filled in, as a Mix may run as soon as the lock is free.
    std::lock_guard lock(mixer_->Lock());
    mixer_->Add(voice);
  }
  return std::make_unique<SoundBuffer>(mixer_, voice);
}

void SoundDevice::SetMasterVolume(int32_t hundredths_db) {
  std::lock_guard lock(mixer_->Lock());
  mixer_->SetMasterVolume(hundredths_db);
}

void FakeSoundDevice::AdvanceFrames(uint32_t frames) {
  // Two samples, left and right, for each frame.
  std::vector<int16_t> block(size_t{frames} * 2);
  {
    std::lock_guard lock(mixer_->Lock());
    mixer_->Mix(block.data(), frames);
  }
  if (keep_output_) output_.insert(output_.end(), block.begin(), block.end());
}

void FakeSoundDevice::AdvanceMilliseconds(uint32_t ms) {
  ms_advanced_ += ms;
  // Works from the total time, not from this step, so rounding never builds up. Steps of 1 ms give
  // 44 frames each until the tenth, when the total reaches 441 and that step gives 45.
  const uint64_t due = ms_advanced_ * kOutputRate / 1000;
  const uint64_t frames = due - frames_for_ms_;
  frames_for_ms_ = due;
  AdvanceFrames(static_cast<uint32_t>(frames));
}

std::shared_ptr<SoundDevice> OpenSoundDevice() {
  switch (g_choice) {
    case Choice::kInstalled:
      return g_installed;
    case Choice::kAbsent:
      return nullptr;
    case Choice::kSystem:
      break;
  }
  return OpenSdlSoundDevice();
}

void InstallSoundDevice(std::shared_ptr<SoundDevice> device) {
  g_installed = std::move(device);
  // Tests the member after the move, so a null argument both drops the earlier device and returns
  // to the system's.
  g_choice = g_installed ? Choice::kInstalled : Choice::kSystem;
}

void InstallAbsentSoundDevice() {
  g_installed.reset();
  g_choice = Choice::kAbsent;
}

}  // namespace host
