#pragma once
// The sound device on SDL's default audio output, mixed in SDL's audio
// callback. Only one is open at a time; it closes when the last holder lets
// go of it.

#include <memory>

#include "host/sound_device.h"

namespace host {

// Null when SDL's audio cannot start or no output opens.
std::shared_ptr<SoundDevice> OpenSdlSoundDevice();

}  // namespace host
