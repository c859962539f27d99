// The busiest battle frame (busy_battle.h: the party with its pets, sixteen
// enemies, the earth walls, 200 effects and the pop-ups): the game's frame
// (update and draw) on the OpenGL device of Mesa's software renderer, as
// whole-process CPU time, beside the busiest field frame measured the same
// way (field_draw_bench.cpp); and the drawing calls of one battle frame on
// the recorder.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "battle/battle_drawing.h"
#include "busy_battle.h"
#include "covered_pixels.h"
#include "game/battle_service.h"
#include "host/render_device.h"
#include "support/battle_harness.h"

namespace {

using testing_support::BattleHarness;
using testing_support::FrameDriver;

class ScratchDir {
 public:
  explicit ScratchDir(const char* name)
      : previous_(std::filesystem::current_path()),
        folder_(std::filesystem::temp_directory_path() /
                (std::string(name) + "_" + std::to_string(getpid()))) {
    std::filesystem::create_directories(folder_);
    std::filesystem::current_path(folder_);
  }
  ~ScratchDir() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }

 private:
  std::filesystem::path previous_, folder_;
};

void BM_BattleFrameOnGL(benchmark::State& state) {
  ScratchDir dir("tavrosil_battle_gl_bench");
  BattleHarness::Options options;
  options.device = FrameDriver::Device::SoftwareGL;
  BattleHarness harness(options);
  bench::BusyBattle battle;
  if (!harness.Ok()) {
    state.SkipWithError(harness.Error().c_str());
    return;
  }
  if (!bench::StartBusiestBattle(harness, &battle)) {
    state.SkipWithError("the battle did not start");
    return;
  }
  for (auto _ : state) {
    bench::KeepBusy(battle);
    harness.Step(1);
  }
  bench::ReportBusyBattle(battle, state);
  state.counters["draws"] = harness.Driver().Device()->DrawCallsLastFrame();
}
BENCHMARK(BM_BattleFrameOnGL)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The drawing calls of one battle frame, counted the way the field's are.
void BM_BattleFrameDrawCalls(benchmark::State& state) {
  ScratchDir dir("tavrosil_battle_rec_bench");
  BattleHarness harness;
  bench::BusyBattle battle;
  if (!harness.Ok() || !bench::StartBusiestBattle(harness, &battle)) {
    state.SkipWithError("the battle did not start");
    return;
  }
  host::RecordingDevice* rec = harness.Driver().Recorder();
  int64_t calls = 0, draws = 0;
  for (auto _ : state) {
    bench::KeepBusy(battle);
    rec->ClearCalls();
    DrawBattle();
    calls = static_cast<int64_t>(rec->Calls().size());
    draws = static_cast<int64_t>(rec->Draws().size());
  }
  state.counters["pixels"] = bench::CoveredPixels(rec->Draws());
  state.counters["calls"] = static_cast<double>(calls);
  state.counters["draws"] = static_cast<double>(draws);
  bench::ReportBusyBattle(battle, state);
}
BENCHMARK(BM_BattleFrameDrawCalls)->Unit(benchmark::kMillisecond);

}  // namespace
