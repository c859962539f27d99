#pragma once
// Encodes generated audio as Ogg Vorbis, for the data set's music and the
// tests of the streaming reader.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace datagen {

struct OggSpec {
  int channels = 2;
  uint32_t rate = 44100;
  float quality = 0.1f;  // vorbisenc's -0.1..1 scale; small files, fast to decode
  uint32_t serial = 1;
};

// Interleaved 16-bit samples to a whole Ogg Vorbis stream. False when the
// encoder refuses the format.
bool EncodeOgg(const std::vector<int16_t>& samples, const OggSpec& spec, std::vector<uint8_t>& out);
bool WriteOggFile(const std::filesystem::path& path, const std::vector<int16_t>& samples,
                  const OggSpec& spec);

}  // namespace datagen
