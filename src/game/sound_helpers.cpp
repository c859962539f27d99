/*
 * Turns requests for effects and music into calls on numbered slots of the sound library. An
 * effect must pass the range and option checks before the observer hears of it, while a track or a
 * fade-out is reported first and then acted on. CurrentBGM ties the music calls together: PlayBGM
 * compares against it to leave a playing track alone, and FadeOutBGM clears it so that the same
 * track can be started again.
 */
#include "game/sound_helpers.h"

#include <cstdio>

#include "database/bgm_data.h"
#include "game/game_state.h"
#include "game/global_settings.h"
#include "platform/random.h"
#include "sound/sound_calls.h"

namespace {

constexpr SoundNumber kMusicNumber = 0;
constexpr int32_t kLastSoundEffect = 247;  // n + 8 must stay a sound number
constexpr double kFrameMs = 16.66666;

uint32_t FramesToMs(int32_t frames) {
  // 20 frames give 333.33 ms, which is cut to 333.
  const double ms = frames * kFrameMs;
  return ms > 0 ? static_cast<uint32_t>(ms) : 0;  // truncated; negative frames: at once
}

SoundCallObserver sound_call_observer = nullptr;

void Heard(char kind, int32_t number) {
  if (sound_call_observer != nullptr) sound_call_observer(kind, number);
}

}  // namespace

void SetSoundCallObserver(SoundCallObserver observer) { sound_call_observer = observer; }

void PlaySE(int32_t n) {
  if (n < 0 || n > kLastSoundEffect || !GameState.SoundEffectsOn) return;
  Heard('S', n);
  VeskSound_Play(static_cast<SoundNumber>(n + kFirstSoundEffectNumber), false);
}

void PlayBGM(int32_t track, bool force) {
  Heard('M', track);
  if (track < 1 || track >= kTrackCount) {
    VeskSound_Stop(kMusicNumber);
    GameState.CurrentBGM = track;
    return;
  }
  GlobalSettings.BGMHeard[track] = 1;
  // The force flag overrides only the music option below, not this check. The heard mark above is
  // set even when the track is not restarted.
  if (track == GameState.CurrentBGM) return;  // a playing track is not restarted
  if (GameState.MusicOn || force) {
    // The music reuses one slot, so the old track is unloaded before the next is loaded into it.
    BufferManager::Unload(kMusicNumber);
    const int32_t loop_start = BGMTable[track].LoopStart;
    char path[32];
    std::snprintf(path, sizeof path, "data\\bgm\\%02d.ogg", track);
    BufferManager::Load(kMusicNumber, path, true, loop_start < 0 ? 0 : loop_start);
    VeskSound_Play(kMusicNumber, loop_start >= 0);
    VeskSound_SetVolume(kMusicNumber, kMusicVolume);
  }
  GameState.CurrentBGM = track;
}

void FadeOutBGM(int32_t frames) {
  Heard('F', frames);
  const int32_t from = VeskSound_GetVolume(kMusicNumber);
  VeskSound_SetFadeOut(kMusicNumber, from, FramesToMs(frames));
  GameState.CurrentBGM = 0;
}

void SetBGMVolume(int32_t percent, int32_t frames) {
  // 50 percent gives 3500.
  const int32_t target = percent * kMusicVolume / 100;
  if (frames == 0) {
    VeskSound_SetVolume(kMusicNumber, target);
    return;
  }
  const int32_t from = VeskSound_GetVolume(kMusicNumber);
  VeskSound_SetFade(kMusicNumber, from, target, FramesToMs(frames));
}

int32_t PickRandomMaxIndex(int32_t count, const int32_t* values) {
  if (count <= 0) return -1;
  int32_t largest = 0;
  for (int32_t i = 0; i < count; ++i) {
    // The mask makes a negative value count by its low bits: -1 counts as 65535.
    const int32_t low = values[i] & 0xFFFF;
    if (low > largest) largest = low;
  }
  int32_t collected = 0;
  for (int32_t i = 0; i < count; ++i) {
    if ((values[i] & 0xFFFF) == largest) ++collected;
  }
  // Every value's low 16 bits are at least 0, so at least one index is collected.
  int32_t pick = Random(collected);
  // pick drops only at indices that hold the largest value. For {5, 9, 9} and a draw of 1, index 1
  // lowers it to 0 and index 2 is returned.
  for (int32_t i = 0; i < count; ++i) {
    if ((values[i] & 0xFFFF) == largest && pick-- == 0) return i;
  }
  return -1;
}

void UpdateSoundBuffers() { VeskSound_Update(); }
