#include "game/sound_helpers.h"

#include "game/shell_stand_in_log.h"

// Stand-in until the sound library is in.
void UpdateSoundBuffers() { StandInLog("sound tick"); }
