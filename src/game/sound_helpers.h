#pragma once
// The shell's sound calls, through which the rest of the game plays sound,
// on top of the sound library's numbered slots:
//   sound number 0      the music, one streamed Ogg track "data\bgm\%02d.ogg"
//   sound number n + 8  sound effect n (0-63), "data\se\%02d.wav", loaded at
//                       start-up at volume 7000
// They honour the player's options (GameState SoundEffectsOn, MusicOn) and
// keep GameState CurrentBGM and the heard marks of GlobalSettings. Fades are
// given in frames and run in real milliseconds (a frame is 16.66666 ms).

#include <cstdint>

inline constexpr int32_t kMusicVolume = 7000;
inline constexpr int32_t kSoundEffectVolume = 7000;
inline constexpr int32_t kFirstSoundEffectNumber = 8;

// Sound effect n, once; nothing while sound effects are off or n is no effect.
void PlaySE(int32_t n);

// Track 1-31: marks it heard and, unless it is the current track, streams it
// (looping from its loop start, or once when that is negative) — with music
// off only when forced; CurrentBGM becomes the track either way. Any other
// track stops the music.
void PlayBGM(int32_t track, bool force);

// Fades the music out and stops it; CurrentBGM becomes 0.
void FadeOutBGM(int32_t frames);

// The music's volume to percent of full (7000), at once or over frames.
void SetBGMVolume(int32_t percent, int32_t frames);

// Among the values whose low 16 bits are the largest, one index picked with
// one draw of the random stream; -1 when count is 0 or less.
int32_t PickRandomMaxIndex(int32_t count, const int32_t* values);

// Tests: hears every sound effect played ('S', its number), every track
// asked for ('M', the track) and every fade-out ('F', its frames); null for
// none, as in the game.
using SoundCallObserver = void (*)(char kind, int32_t number);
void SetSoundCallObserver(SoundCallObserver observer);

// The sound library's per-frame update of every sound number in use.
void UpdateSoundBuffers();
