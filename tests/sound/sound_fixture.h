#pragma once
// A fresh sound library on the fake device and a manual clock, in a scratch
// folder of the test's own, with the library's log lines captured.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "datagen/ogg_writer.h"
#include "datagen/tone_generator.h"
#include "datagen/wav_writer.h"
#include "host/clock.h"
#include "host/file_system.h"
#include "host/sound_device.h"
#include "sound/sound_calls.h"
#include "sound/vesk_sound.h"

namespace soundtest {

// 16-bit stereo frames that carry their own index (left: low 15 bits, right:
// the rest), so the fake device's output shows which frame of a file played.
inline std::vector<int16_t> CountingFrames(uint32_t frames) {
  std::vector<int16_t> s(size_t{frames} * 2);
  for (uint32_t i = 0; i < frames; ++i) {
    s[2 * i] = static_cast<int16_t>(i & 0x7FFF);
    s[2 * i + 1] = static_cast<int16_t>(i >> 15);
  }
  return s;
}

inline uint32_t FrameIndexAt(const std::vector<int16_t>& out, size_t frame) {
  return static_cast<uint32_t>(out[2 * frame]) | (static_cast<uint32_t>(out[2 * frame + 1]) << 15);
}

// The folder tests run in, their own under the shared scratch folder.
class ScratchFolder {
 public:
  ScratchFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    old_ = std::filesystem::current_path();
    dir_ = old_ / "sound_scratch" / (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "data" / "se");
    std::filesystem::create_directories(dir_ / "data" / "bgm");
    std::filesystem::current_path(dir_);
  }
  ~ScratchFolder() {
    std::filesystem::current_path(old_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

 private:
  std::filesystem::path old_;
  std::filesystem::path dir_;
};

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::SetClock(&clock_);
    device_ = std::make_shared<host::FakeSoundDevice>();
    host::InstallSoundDevice(device_);
    ResetSoundLibrary();
    CVeskSound::SetLogSink([this](const char* line) { log_.emplace_back(line); });
    ASSERT_TRUE(GetVeskSound().Init());
  }

  void TearDown() override {
    ResetSoundLibrary();
    CVeskSound::SetLogSink(nullptr);
    host::InstallSoundDevice(nullptr);
    host::SetClock(nullptr);
  }

  // Real time passes for the clock and the device alike, in frames of the
  // game's 60 per second, with the library's update after each.
  void RunFrames(int frames, uint32_t ms_per_frame = 16) {
    for (int i = 0; i < frames; ++i) {
      clock_.AdvanceMilliseconds(ms_per_frame);
      device_->AdvanceMilliseconds(ms_per_frame);
      VeskSound_Update();
    }
  }

  bool Logged(const std::string& line) const {
    for (const auto& l : log_) {
      if (l == line) return true;
    }
    return false;
  }

  template <typename... Args>
  static std::string Format(const char* format, Args... args) {
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
  }

  static void WriteWav(const char* game_name, const std::vector<int16_t>& samples, int channels = 2,
                       uint32_t rate = 44100) {
    ASSERT_TRUE(datagen::WriteFileBytes(host::GamePath(game_name), datagen::MakeWav16(samples, channels, rate)));
  }

  static void WriteOgg(const char* game_name, uint32_t ms, int channels = 2, uint32_t rate = 44100) {
    datagen::ToneSpec tone;
    tone.ms = ms;
    tone.channels = channels;
    tone.rate = rate;
    datagen::OggSpec spec;
    spec.channels = channels;
    spec.rate = rate;
    ASSERT_TRUE(datagen::WriteOggFile(host::GamePath(game_name), datagen::MakeTone(tone), spec));
  }

  ScratchFolder scratch_;
  host::ManualClock clock_;
  std::shared_ptr<host::FakeSoundDevice> device_;
  std::vector<std::string> log_;
};

}  // namespace soundtest
