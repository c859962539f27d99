#include "datagen/sound_data_set.h"

#include <cstdio>
#include <system_error>

#include "datagen/ogg_writer.h"
#include "datagen/tone_generator.h"
#include "datagen/wav_writer.h"

namespace datagen {

bool WriteSoundDataSet(const std::filesystem::path& root, const SoundDataSetOptions& options) {
  std::error_code ec;
  std::filesystem::create_directories(root / "data" / "se", ec);
  std::filesystem::create_directories(root / "data" / "bgm", ec);
  if (ec) return false;
  // Each effect its own pitch and length, so that they can be told apart.
  for (int n = 0; n < 64; ++n) {
    ToneSpec tone;
    tone.hz = 440.0 * (1.0 + n / 16.0);
    tone.ms = 80 + 10 * static_cast<uint32_t>(n % 24);
    tone.amplitude = 0.4;
    char name[32];
    std::snprintf(name, sizeof name, "%02d.wav", n);
    if (!WriteFileBytes(root / "data" / "se" / name, MakeWav16(MakeTone(tone), 2, 44100))) return false;
  }
  for (int t = options.first_track; t <= options.last_track; ++t) {
    const std::vector<int16_t> melody =
        MakeMelody(110.0 + 10.0 * t, options.track_ms, 250, 4 + t % 9, 22050, 1, 0.3);
    OggSpec spec;
    // Placeholder music: mono at 22050 Hz keeps the generator quick; the
    // device plays any rate.
    spec.channels = 1;
    spec.rate = 22050;
    spec.quality = 0.0f;
    spec.serial = static_cast<uint32_t>(t);
    char name[32];
    std::snprintf(name, sizeof name, "%02d.ogg", t);
    if (!WriteOggFile(root / "data" / "bgm" / name, melody, spec)) return false;
  }
  return true;
}

}  // namespace datagen
