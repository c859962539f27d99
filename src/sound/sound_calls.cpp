/*
 * Routes calls by sound number to the buffer in that slot of the buffer manager. Fades and stream
 * refills advance only in VeskSound_Update, so it has to keep running while sounds play.
 */
#include "sound/sound_calls.h"

#include "sound/sound_buffer.h"
#include "sound/vesk_sound.h"

namespace {

// `warning` is a format string whose %u receives the number.
CVeskSoundBuffer* Find(SoundNumber number, const char* warning) {
  CVeskSoundBuffer* b = GetBufferManager().Get(number);
  if (!b) GetVeskSound().Log(warning, number);
  return b;
}

}  // namespace

void VeskSound_Play(SoundNumber number, bool loop) {
  if (auto* b = Find(number, "VeskSound_Play: Warning! サウンド番号%uは使用されていません。何もせず次の処理に進みます。")) {
    b->Play(loop);
  }
}

void VeskSound_Stop(SoundNumber number) {
  if (auto* b = Find(number, "VeskSound_Stop: Warning! サウンド番号%uは使用されていません。何もせず次の処理に進みます。")) {
    b->Stop();
  }
}

void VeskSound_SetVolume(SoundNumber number, int32_t volume) {
  if (auto* b = Find(number, "VeskSound_SetVolume: Warning! サウンド番号%uは使用されていません。何もせず次の処理に進みます。")) {
    // A running fade overwrites this volume at its next step.
    b->SetVolume(volume);
  }
}

int32_t VeskSound_GetVolume(SoundNumber number) {
  auto* b = Find(number, "VeskSound_GetVolume: Warning! サウンド番号%uは使用されていません。0を返します。");
  return b ? b->GetVolume() : 0;
}

void VeskSound_SetFade(SoundNumber number, int32_t from, int32_t to, uint32_t ms) {
  if (auto* b = Find(number, "VeskSound_SetFade: Warning! サウンド番号%uは使用されていません。何もせず次の処理に進みます。")) {
    // Time counts from this call, but steps run only while playing: with a 1000 ms fade set 400 ms
    // before Play, an update right after Play lands at 40%.
    b->StartFade(from, to, ms, kFading);
  }
}

void VeskSound_SetFadeOut(SoundNumber number, int32_t from, uint32_t ms) {
  if (auto* b = Find(number, "VeskSound_SetFadeOut: Warning! サウンド番号%uは使用されていません。何もせず次の処理に進みます。")) {
    // The volume stays at 0 after the stop, so a later Play is silent until it is set again.
    b->StartFade(from, 0, ms, kFadingThenStop);
  }
}

void VeskSound_Update() {
  CBufferManager& m = GetBufferManager();
  for (SoundNumber n = 0; n < kSoundSlots; ++n) {
    // Empty slots bypass Find, which would log a warning for each one per update.
    if (CVeskSoundBuffer* b = m.Get(n)) b->Update();
  }
}

void ResetSoundLibrary() {
  // Buffers go before the device that created them.
  for (SoundNumber n = 0; n < kSoundSlots; ++n) GetBufferManager().Release(n);
  GetVeskSound().ReleaseDevice();
}
