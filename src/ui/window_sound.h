#pragma once
// The sound the list and choice windows make: their cursor sound is sound
// effect 0, played through the shell's PlaySE (which plays nothing while the
// player has sound effects off). The effects asked for are also kept, in
// order, for tests to read.

#include <cstdint>
#include <vector>

inline constexpr int32_t kCursorSoundEffect = 0;

void PlayWindowSE(int32_t n);

// The effects asked for since the last reset.
const std::vector<int32_t>& WindowSoundRequests();
void ResetWindowSoundRequests();
