// One battle frame of 400 live effects of mixed types, updated and drawn on
// the recording device: the CPU time of the effects' own work and of the
// drawing calls they make, without a GPU. Effects that end are replaced at
// the tail each frame, as a busy action keeps making them.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "battle/battle_effect.h"
#include "effect_mix.h"
#include "datagen/battle_picture_set.h"
#include "datagen/bmp_writer.h"
#include "datagen/picture_set.h"
#include "host/input_device.h"
#include "host/render_device.h"
#include "platform/framework.h"
#include "platform/random.h"
#include "platform/texture_cache.h"

namespace {

constexpr int kLive = 400;

void BM_UpdateAndDraw400Effects(benchmark::State& state) {
  const auto previous = std::filesystem::current_path();
  const auto folder = std::filesystem::temp_directory_path() /
                      ("tavrosil_effect_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder / "data" / "battleeffect");
  std::filesystem::current_path(folder);
  {
    auto device = std::make_unique<host::RecordingDevice>();
    host::RecordingDevice* rec = device.get();
    Framework.InitWithDevice(std::move(device), std::make_unique<host::ScriptedInput>());
    SetTextureLoaderMode(TextureLoaderMode::Synchronous);
    SeedRandom(1);
    for (int n = 0; n < 8; ++n) {
      char path[48];
      std::snprintf(path, sizeof path, "data\\battleeffect\\battleeffect%02d", n);
      datagen::WriteBmpFile(path, datagen::EncodePicture(datagen::BattleEffectPicture(n)));
    }
    CBattleEffect list;
    int made = 0;
    auto top_up = [&] { bench::TopUpEffects(&list, kLive, &made); };
    top_up();
    for (int warm = 0; warm < 200; ++warm) {  // into the steady mix of ages
      UpdateEffectList(&list);
      top_up();
    }
    int64_t frames = 0, strips = 0;
    for (auto _ : state) {
      UpdateEffectList(&list);
      top_up();
      DrawEffectList(&list);
      strips += static_cast<int64_t>(rec->Draws().size());
      rec->ClearCalls();
      ++frames;
    }
    state.counters["strips/frame"] = static_cast<double>(strips) / static_cast<double>(frames);
    ClearEffectList(&list);
    Framework.Release(true);
    SetTextureLoaderMode(TextureLoaderMode::Threads);
  }
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_UpdateAndDraw400Effects)->Unit(benchmark::kMillisecond);

}  // namespace
