/*
 * Puts a playable tone behind every watched effect number, so that Playing and Clear can ask the
 * sound library's own buffers. The constructor sets up the device and library, then writes and
 * loads one file per effect; ok_ turns true only after the last load, so a test checks Ok before
 * relying on the rest.
 */
#include "support/sound_effect_probe.h"

#include <cstdio>
#include <filesystem>

#include "datagen/tone_generator.h"
#include "datagen/wav_writer.h"
#include "game/game_state.h"
#include "host/sound_device.h"
#include "sound/buffer_manager.h"
#include "sound/sound_buffer.h"
#include "sound/sound_calls.h"
#include "sound/vesk_sound.h"

SoundEffectProbe::SoundEffectProbe(std::initializer_list<int32_t> effects) : effects_(effects) {
  sound_effects_on_ = GameState.SoundEffectsOn;
  GameState.SoundEffectsOn = 1;
  host::InstallSoundDevice(std::make_shared<host::FakeSoundDevice>());
  ResetSoundLibrary();
  if (!GetVeskSound().Init()) return;
  std::filesystem::create_directories("data/se");
  datagen::ToneSpec tone;
  tone.ms = 100;
  const auto wav = datagen::MakeWav16(datagen::MakeTone(tone), 2, 44100);
  for (int32_t n : effects_) {
    char path[32];
    std::snprintf(path, sizeof path, "data/se/%02d.wav", n);
    if (!datagen::WriteFileBytes(path, wav)) return;
    // The same file under the backslash form of its path: effect 3 is written as data/se/03.wav
    // and loaded as data\se\03.wav into buffer 11, the n + 8 that Playing and Clear look up.
    std::snprintf(path, sizeof path, "data\\se\\%02d.wav", n);
    if (!BufferManager::Load(n + 8, path, false, 0)) return;
  }
  ok_ = true;
}

SoundEffectProbe::~SoundEffectProbe() {
  ResetSoundLibrary();
  host::InstallSoundDevice(nullptr);
  GameState.SoundEffectsOn = sound_effects_on_;
}

std::vector<int32_t> SoundEffectProbe::Playing() const {
  std::vector<int32_t> playing;
  for (int32_t n : effects_) {
    CVeskSoundBuffer* b = GetBufferManager().Get(n + 8);
    if (b != nullptr && b->IsPlaying()) playing.push_back(n);
  }
  return playing;
}

void SoundEffectProbe::Clear() {
  for (int32_t n : effects_)
    if (CVeskSoundBuffer* b = GetBufferManager().Get(n + 8)) b->Stop();
}
