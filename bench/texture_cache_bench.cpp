// Loading 32 sheets of 256x256 (24-bit BMP) through the loader threads until
// every one is on the device, wall time, on the recorder and on the OpenGL
// device (software renderer).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "datagen/bmp_writer.h"
#include "host/input_device.h"
#include "host/render_device.h"
#include "platform/framework.h"
#include "platform/texture_cache.h"
#include "support/gl_test_device.h"

namespace {

constexpr int kSheets = 32;

// The writer and the loader both get their names from here, so the sheets loaded are the ones just
// written.
std::string SheetName(int i) { return "bench-data\\sheet" + std::to_string(i); }

void WriteSheets() {
  std::filesystem::create_directories("bench-data");
  for (int i = 0; i < kSheets; ++i) {
    // The index goes into the low bits of one colour, so sheet 5 gets 0xFF000005 and no two sheets
    // are given the same pair.
    datagen::WriteBmpFile(SheetName(i), datagen::EncodeBmp24(datagen::PlaceholderPicture(
                                            256, 256, 0xFF000000u | i, 0xFFFFFFFFu)));
  }
}

void LoadAll(benchmark::State& state) {
  SetTextureLoaderMode(TextureLoaderMode::Threads);
  for (auto _ : state) {
    state.PauseTiming();
    // Untimed, so that a pass does not meet the records the one before it left.
    DestroyTextureRecords();
    std::vector<std::unique_ptr<TextureHandle>> handles;
    // Each handle has its own allocation, so its address holds while the vector grows.
    for (int i = 0; i < kSheets; ++i) handles.push_back(std::make_unique<TextureHandle>());
    state.ResumeTiming();
    // All the requests go out before the first GetTexture, so the loader threads can overlap their
    // work.
    for (int i = 0; i < kSheets; ++i) {
      LoadTextureAsync(*handles[i], SheetName(i).c_str(), datagen::kColourKey);
    }
    for (auto& h : handles) benchmark::DoNotOptimize(h->GetTexture());
    Framework.JoinLoaderThreads();
    state.PauseTiming();
    // Releasing the handles is not timed; the clock must run again before the next pass pauses it.
    handles.clear();
    state.ResumeTiming();
  }
  DestroyTextureRecords();
}

void BM_Load32SheetsRecorder(benchmark::State& state) {
  WriteSheets();
  Framework.Release(true);
  Framework.InitWithDevice(std::make_unique<host::RecordingDevice>(),
                           std::make_unique<host::ScriptedInput>());
  LoadAll(state);
  Framework.Release(true);
}
// The loading runs on other threads, which the main thread's CPU time would miss.
BENCHMARK(BM_Load32SheetsRecorder)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Load32SheetsGL(benchmark::State& state) {
  WriteSheets();
  testing_support::GLTestDevice gl;
  if (!gl.Ok()) {
    state.SkipWithError(gl.Error().c_str());
    return;
  }
  LoadAll(state);
}
BENCHMARK(BM_Load32SheetsGL)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
