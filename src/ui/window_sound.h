#pragma once
// The sound the list and choice windows make: their cursor sound is sound
// effect 0, played through the shell's PlaySE (which plays nothing while the
// player has sound effects off).
//
// STAND-IN until the shell's sound helpers are part of this build: the body
// of PlayWindowSE becomes a call of the shell's PlaySE(n). Meanwhile it keeps
// the effects asked for, in order, for tests to read.

#include <cstdint>
#include <vector>

inline constexpr int32_t kCursorSoundEffect = 0;

void PlayWindowSE(int32_t n);

// Stand-in only: the effects asked for since the last reset.
const std::vector<int32_t>& WindowSoundStandInPlays();
void ResetWindowSoundStandIn();
