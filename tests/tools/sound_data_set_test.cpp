/*
 * Writes a generated sound data set into a scratch folder, makes that folder current so the
 * relative data paths resolve, and loads it through BufferManager on a fake device. The dynamic
 * type of the buffer tells whether a file became static or streamed.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "datagen/sound_data_set.h"
#include "host/clock.h"
#include "host/sound_device.h"
#include "sound/buffer_manager.h"
#include "sound/sound_buffer.h"
#include "sound/sound_calls.h"
#include "sound/vesk_sound.h"

namespace {

// The generated effects and music load as the game loads them: the effects
// into static buffers, the music as streams.
TEST(SoundDataSet, LoadsAsTheGameLoadsIt) {
  const std::filesystem::path root = std::filesystem::current_path() / "sound_data_set";
  std::filesystem::remove_all(root);
  datagen::SoundDataSetOptions options;
  options.first_track = 1;
  options.last_track = 2;
  options.track_ms = 9000;
  ASSERT_TRUE(datagen::WriteSoundDataSet(root, options));
  const auto old = std::filesystem::current_path();
  std::filesystem::current_path(root);

  auto device = std::make_shared<host::FakeSoundDevice>();
  host::InstallSoundDevice(device);
  ResetSoundLibrary();
  ASSERT_TRUE(GetVeskSound().Init());
  char name[32];
  // Effect n goes into slot n + 8, so the 64 effects take slots 8 to 71 and leave slot 0 to the
  // music.
  for (int n = 0; n < 64; ++n) {
    std::snprintf(name, sizeof name, "data\\se\\%02d.wav", n);
    EXPECT_TRUE(BufferManager::Load(n + 8, name, false, 0)) << name;
    EXPECT_NE(dynamic_cast<CVeskSoundSimpleBuffer*>(GetBufferManager().Get(n + 8)), nullptr);
  }
  // Both tracks load into slot 0, the second over the first.
  for (int t = 1; t <= 2; ++t) {
    std::snprintf(name, sizeof name, "data\\bgm\\%02d.ogg", t);
    EXPECT_TRUE(BufferManager::Load(0, name, true, 4000)) << name;
    EXPECT_NE(dynamic_cast<CVeskSoundStreamBuffer*>(GetBufferManager().Get(0)), nullptr);
  }
  ResetSoundLibrary();
  host::InstallSoundDevice(nullptr);
  std::filesystem::current_path(old);
  std::filesystem::remove_all(root);
}

}  // namespace
