/*
 * Opens one shared SDL audio device that pulls 16-bit stereo from the mixer. SDL runs the callback
 * on its own audio thread, so mixing happens under the mixer's lock and the counters are atomic.
 * Callers share the device through shared_ptr, and it closes when the last one lets go.
 */
#include "host/sdl_sound_device.h"

#include <SDL.h>

#include <atomic>

#include "host/sound_mixer.h"

namespace host {

namespace {

std::atomic<uint64_t> g_frames_mixed{0};
std::atomic<uint64_t> g_callbacks{0};

class SdlSoundDevice final : public SoundDevice {
 public:
  bool Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // Recorded at once, so the destructor also undoes a start whose device then failed to open.
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(kOutputRate);
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    // About 23 ms a period: short enough for effects to start on the frame
    // they are asked for, long enough that a busy frame does not starve it.
    want.samples = 1024;
    want.callback = &SdlSoundDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // SDL converts when the hardware wants something else.
    id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id_ == 0) return false;
    // SDL opens devices paused, so the counters are zeroed before the first callback can add to
    // them.
    g_frames_mixed = 0;
    g_callbacks = 0;
    SDL_PauseAudioDevice(id_, 0);
    return true;
  }

  ~SdlSoundDevice() override {
    // Closing comes first: it ends the callbacks, which use this object and its mixer.
    if (id_ != 0) SDL_CloseAudioDevice(id_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

 private:
  static void Callback(void* userdata, Uint8* stream, int len) {
    auto* self = static_cast<SdlSoundDevice*>(userdata);
    // A frame is two channels of two bytes, so 4096 bytes make 1024 frames.
    const uint32_t frames = static_cast<uint32_t>(len) / 4;
    {
      std::lock_guard lock(self->mixer_->Lock());
      self->mixer_->Mix(reinterpret_cast<int16_t*>(stream), frames);
    }
    g_frames_mixed.fetch_add(frames, std::memory_order_relaxed);
    g_callbacks.fetch_add(1, std::memory_order_relaxed);
  }

  SDL_AudioDeviceID id_ = 0;
  bool subsystem_ = false;
};

// Weak, so this reference alone does not keep the device open.
std::weak_ptr<SoundDevice> g_open;

}  // namespace

std::shared_ptr<SoundDevice> OpenSdlSoundDevice() {
  if (auto existing = g_open.lock()) return existing;
  auto device = std::make_shared<SdlSoundDevice>();
  if (!device->Open()) return nullptr;
  // Stored only after success, so a failed open is tried afresh on the next call.
  g_open = device;
  return device;
}

SoundOutputStats GetSoundOutputStats() {
  SoundOutputStats stats;
  // Without an open device, counts left by an earlier one are not reported.
  if (g_open.expired()) return stats;
  stats.frames_mixed = g_frames_mixed.load(std::memory_order_relaxed);
  stats.callbacks = g_callbacks.load(std::memory_order_relaxed);
  return stats;
}

}  // namespace host
