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

struct Kind {
  int32_t type, c, d;
};

// A spread of every family, with lives long enough that most stay on.
const Kind* Kinds(int* count) {
  static const Kind kinds[] = {
      {kEffectStandard, 1, 0},
      {kEffectAnimation, 2, 0},
      {kEffectLarge, 3, 2},
      {kEffectItem, PackPair(400, 300), 256},
      {kEffectMove, PackEffectVector(1.5, -0.5), 4},
      {kEffectTailMove, PackEffectVector(-1, 0.25), 5},
      {kEffectStretchFadeMove, PackEffectVector(0.5, 0.5), PackPair(6, 90)},
      {kEffectMagicStart, 0x00FF8040, 0},
      {kEffectSmallShot, PackEffectVector(2, 1), 1},
      {kEffectSmallMoveSpin, PackEffectVector(-1, -1), PackPair(2, 12)},
      {kEffectParticle, PackEffectVector(0.25, -1), PackPair(3, 120)},
      {kEffectFadeInParticle, PackEffectVector(-0.25, -1), PackPair(4, 120)},
      {kEffectSpinParticle, PackEffectVector(0.5, 0), PackPair(5, 120)},
      {kEffectFallParticle, PackEffectVector(1, -6), PackPair(6, 60)},
      {kEffectConcentrate, PackPair(45, 200), PackPair(7, 60)},
      {kEffectStretch, PackPair(1, 0), PackPair(96, 48)},
      {kEffectSpread, 2, PackPair(160, 60)},
      {kEffectTurnSpread, PackPair(3, 30), PackPair(160, 60)},
      {kEffectRotate, PackPair(4, 45), PackPair(64, 120)},
      {kEffectStretchRotate, PackPair(5, 20), PackPair(64, 96)},
      {kEffectFlash, 60, 0},
      {kEffectBox, 40, 20},
      {kEffectGradationV, 300, static_cast<int32_t>(0x800000FF)},
      {kEffectLine, 600, 50},
      {kEffectTailLine, PackEffectVector(0.5, 0.25), PackPair(32, 2)},
      {kEffectBreak, PackEffectVector(1, -3), PackPair(6, 5)},
      {kEffectTornade, PackPair(30, 120), 0},
      {kEffectTornadeSpin, PackPair(60, 100), 7},
      {kEffectTornadeLine, PackPair(90, 110), PackPair(24, 2)},
      {kEffectBlackHole, PackPair(1, 15), 200},
      {kEffectThunder, 3, 0},
      {kEffectSnowMan, PackEffectVector(1, -1), PackPair(2, 0)},
      {kEffectSpotLight, 3, PackPair(120, 10)},
      {kEffectLaserCanon, PackPair(4, 90), PackPair(100, 300)},
      {kEffectFieldColor, 30, static_cast<int32_t>(0x40FF0000)},
  };
  *count = static_cast<int>(sizeof kinds / sizeof kinds[0]);
  return kinds;
}

int CountEffects(const CBattleEffect& head) {
  int n = 0;
  for (const CBattleEffect* e = head.next; e != nullptr; e = e->next) ++n;
  return n;
}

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
    int kind_count = 0;
    const Kind* kinds = Kinds(&kind_count);
    CBattleEffect list;
    int next_kind = 0, made = 0;
    auto top_up = [&] {
      for (int n = CountEffects(list); n < kLive; ++n, ++made) {
        const Kind& k = kinds[next_kind++ % kind_count];
        CreateBattleEffect(&list, k.type, 64 + (made * 37) % 512, 96 + (made * 53) % 256, k.c,
                           k.d, 2, 0xC0FFFFFF);
      }
    };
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
