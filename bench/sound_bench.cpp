// The sound library's two costs: mixing in the audio callback (64 effects
// and the music stream) and refilling a second of Ogg music on the game
// thread.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <vector>

#include <time.h>
#include <unistd.h>

#include "datagen/ogg_writer.h"
#include "datagen/tone_generator.h"
#include "host/clock.h"
#include "host/sound_device.h"
#include "host/sound_mixer.h"
#include "sound/buffer_manager.h"
#include "sound/ogg_file.h"
#include "sound/sound_buffer.h"
#include "sound/sound_calls.h"
#include "sound/vesk_sound.h"

namespace {

// The mixing path of the SDL callback, without SDL.
class BenchDevice final : public host::SoundDevice {
 public:
  void Mix(int16_t* out, uint32_t frames) {
    std::lock_guard lock(mixer_->Lock());
    mixer_->Mix(out, frames);
  }
};

host::PcmFormat Format(uint16_t channels, uint32_t rate) {
  host::PcmFormat f;
  f.channels = channels;
  f.samples_per_sec = rate;
  f.block_align = static_cast<uint16_t>(channels * 2);
  f.avg_bytes_per_sec = rate * f.block_align;
  return f;
}

int64_t ThreadCpuNs() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

// Music with some noise in it, so the encoder spends bits as on real music.
std::vector<int16_t> Music(uint32_t ms) {
  std::vector<int16_t> s = datagen::MakeMelody(220, ms, 180, 12, 44100, 2, 0.4);
  uint32_t x = 12345;
  for (int16_t& v : s) {
    x = x * 1103515245u + 12345u;
    v = static_cast<int16_t>(v + static_cast<int16_t>((x >> 16) & 0x7FF) - 0x400);
  }
  return s;
}

// One period of the SDL device (1024 frames) with 64 effects playing, in the
// formats effects come in (half resampled), and an 8-second music ring.
void BM_Mix64VoicesAndStream(benchmark::State& state) {
  BenchDevice device;
  std::vector<std::unique_ptr<host::SoundBuffer>> voices;
  for (int i = 0; i < 64; ++i) {
    const host::PcmFormat f = i % 2 ? Format(2, 44100) : Format(1, i % 4 ? 22050 : 32000);
    auto b = device.CreateBuffer(f, f.avg_bytes_per_sec / 2);
    b->SetVolume(-309);
    b->Play(true);
    voices.push_back(std::move(b));
  }
  auto music = device.CreateBuffer(Format(2, 44100), 44100 * 4 * 8);
  music->Play(true);
  constexpr uint32_t kPeriod = 1024;
  std::vector<int16_t> out(kPeriod * 2);
  for (auto _ : state) {
    device.Mix(out.data(), kPeriod);
    benchmark::DoNotOptimize(out.data());
  }
  // Seconds of one core per second of audio.
  state.counters["core_share"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kPeriod / 44100.0,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Mix64VoicesAndStream);

class MusicFile {
 public:
  MusicFile() {
    dir_ = std::filesystem::temp_directory_path() / "tavrosil_sound_bench";
    std::filesystem::create_directories(dir_);
    path_ = (dir_ / "music.ogg").string();
    datagen::OggSpec spec;
    spec.quality = 0.4f;  // about 128 kbit/s, as game music is encoded
    datagen::WriteOggFile(path_, Music(30000), spec);
  }
  ~MusicFile() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const char* Path() const { return path_.c_str(); }

 private:
  std::filesystem::path dir_;
  std::string path_;
};

// The decoding of one second of 44.1 kHz stereo music.
void BM_DecodeOneSecondOfOgg(benchmark::State& state) {
  MusicFile file;
  CTOggFile ogg;
  if (!ogg.Open(file.Path())) {
    state.SkipWithError("cannot open the music");
    return;
  }
  std::vector<uint8_t> second(176400);
  for (auto _ : state) {
    uint32_t n = 176400;
    if (!ogg.Read(kReadOn, second.data(), n)) {
      state.PauseTiming();
      n = 0;
      ogg.Read(kReadFromStart, second.data(), n);
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(second.data());
  }
  ogg.Close();
}
BENCHMARK(BM_DecodeOneSecondOfOgg)->Unit(benchmark::kMillisecond);

// The refill after a pass of the track: the seek to the loop point and the
// second read from there, which the decoder could not run ahead for.
void BM_SeekToLoopPointAndReadOneSecond(benchmark::State& state) {
  MusicFile file;
  CTOggFile ogg;
  if (!ogg.Open(file.Path())) {
    state.SkipWithError("cannot open the music");
    return;
  }
  std::vector<uint8_t> second(176400);
  for (auto _ : state) {
    uint32_t n = 176400;
    ogg.Read(2000, second.data(), n);
    benchmark::DoNotOptimize(second.data());
  }
  ogg.Close();
}
BENCHMARK(BM_SeekToLoopPointAndReadOneSecond)->Unit(benchmark::kMillisecond);

// The whole refill as the game thread meets it: the per-frame update that
// finds a second of the ring played and fills it from the Ogg reader, whose
// decoder has run ahead meanwhile.
void BM_RefillOneSecondOfOggMusic(benchmark::State& state) {
  MusicFile file;
  host::ManualClock clock;
  host::SetClock(&clock);
  auto device = std::make_shared<host::FakeSoundDevice>();
  device->SetKeepOutput(false);
  host::InstallSoundDevice(device);
  ResetSoundLibrary();
  GetVeskSound().Init();
  BufferManager::Load(0, file.Path(), true, 2000);
  auto* stream = dynamic_cast<CVeskSoundStreamBuffer*>(GetBufferManager().Get(0));
  if (!stream) {
    state.SkipWithError("no stream");
    return;
  }
  VeskSound_Play(0, true);
  host::SystemClock wall;
  int64_t worst = 0;
  int64_t worst_cpu = 0;
  // Every update is timed as it comes, also the one that finds the end of
  // the file and the one after it that reads from the loop point.
  for (auto _ : state) {
    state.PauseTiming();
    device->AdvanceMilliseconds(1000);
    // A second passes between refills in the game; the decoder uses it.
    usleep(30000);
    state.ResumeTiming();
    const int64_t from = wall.Counter();
    const int64_t cpu_from = ThreadCpuNs();
    VeskSound_Update();
    const int64_t took = wall.Counter() - from;
    const int64_t cpu = ThreadCpuNs() - cpu_from;
    if (took > worst) {
      worst = took;
      worst_cpu = cpu;
    }
  }
  // The slowest refill, which includes those after a pass of the track.
  state.counters["worst_ms"] = static_cast<double>(worst) * 1000.0 / static_cast<double>(wall.Frequency());
  state.counters["worst_cpu_ms"] = static_cast<double>(worst_cpu) / 1e6;
  ResetSoundLibrary();
  host::InstallSoundDevice(nullptr);
  host::SetClock(nullptr);
}
// A fixed count: each refill waits out its second of decoding time untimed.
BENCHMARK(BM_RefillOneSecondOfOggMusic)->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace
