#pragma once
// The sound library's public calls by sound number. A number that holds no
// sound logs a warning and changes nothing.

#include <cstdint>

#include "sound/buffer_manager.h"

void VeskSound_Play(SoundNumber number, bool loop);
void VeskSound_Stop(SoundNumber number);
void VeskSound_SetVolume(SoundNumber number, int32_t volume);
// 0 when the number holds no sound.
int32_t VeskSound_GetVolume(SoundNumber number);
// Fades from `from` to `to` over `ms` real milliseconds; the volume is `from`
// at once.
void VeskSound_SetFade(SoundNumber number, int32_t from, int32_t to, uint32_t ms);
// Fades to 0 and stops the sound at the end.
void VeskSound_SetFadeOut(SoundNumber number, int32_t from, uint32_t ms);
// The per-frame update of every loaded buffer, in number order.
void VeskSound_Update();

// Tests: every buffer unloaded and the device released, as at a new start.
void ResetSoundLibrary();
