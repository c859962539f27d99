#pragma once
// The shell's sound calls, through which the rest of the game plays sound.

// The sound library's per-frame update of every sound number that holds a
// buffer (streaming refills and fades).
void UpdateSoundBuffers();
