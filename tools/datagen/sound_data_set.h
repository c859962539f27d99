#pragma once
// The sound files of the generated data set: the 64 effects
// "data\se\00.wav".."63.wav" and the music tracks "data\bgm\01.ogg".."31.ogg".

#include <cstdint>
#include <filesystem>

namespace datagen {

struct SoundDataSetOptions {
  // Long enough that every track's loop point (the latest is 32 s in) lies
  // inside it, and at least the 8 seconds from which music streams.
  uint32_t track_ms = 36000;
  int first_track = 1;
  int last_track = 31;
};

// Writes under `root` (which holds the data folder); the folders are made.
bool WriteSoundDataSet(const std::filesystem::path& root, const SoundDataSetOptions& options = {});

}  // namespace datagen
