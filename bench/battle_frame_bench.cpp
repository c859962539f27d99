// One battle frame with the whole party and sixteen enemies standing and a
// dozen pop-ups showing: the game's frame (update and draw) on the OpenGL
// device of Mesa's software renderer, as whole-process CPU time, beside the
// busiest field frame measured the same way (field_draw_bench.cpp); and the
// drawing calls of one battle frame on the recorder.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "battle/battle_drawing.h"
#include "game/battle_service.h"
#include "battle/battle_message.h"
#include "battle/battle_scene.h"
#include "database/enemy_type.h"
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

// Sixteen one-cell enemies fill the enemy half; a dozen pop-ups over them.
bool StartFullBattle(BattleHarness& harness, int32_t* enemies) {
  int32_t kind = -1;
  for (int32_t type = 0; type < kDefinedEnemyTypes && kind < 0; ++type)
    if (EnemyTypeTable[type].CellSize == 1) kind = type;
  if (kind < 0) return false;
  harness.SetMapEnemies({kind});
  BattleRequestRecord request;
  request.Party = -1;
  request.Leader = kind;
  request.Level = 8;
  request.Count = 16;
  request.Field = 3;
  if (!harness.StartBattle(request)) return false;
  // A random group seldom fills all sixteen cells: the rest join by hand.
  for (int32_t cell = 0, slot = 0; cell < 16; ++cell) {
    if (EnemyPlacementGrid[cell] != 0) continue;
    while (slot < kEnemyCount && BattleScene.EnemyPool[slot].Present) ++slot;
    if (slot == kEnemyCount) break;
    BattleScene.EnemyPool[slot].Setup(8, kind, cell / 4, cell % 4, BattleScene.Flags, false);
    EnemyPlacementGrid[cell] = 1;
  }
  harness.Step(30);
  *enemies = 0;
  for (int32_t i = kEnemyFirst; i < kEnemyFirst + kEnemyCount; ++i)
    if (IsStanding(harness.Combatant(i))) ++*enemies;
  for (int32_t n = 0; n < 12; ++n)
    ShowBattleNumber(n < 8 ? kEnemyFirst + n : n - 8, 100 + n, n % 3, "123", n % 10, 1);
  harness.Step(20);
  return true;
}

// Pop-ups that would fade start again at full strength, so that a dozen
// stay up however long the benchmark runs.
void KeepPopUps() {
  for (CBattleMessage* m = BattleScene.BattleMessageList.Next; m != nullptr; m = m->Next)
    if (m->Age > 100) m->Age = 20;
}

void BM_BattleFrameOnGL(benchmark::State& state) {
  ScratchDir dir("tavrosil_battle_gl_bench");
  BattleHarness::Options options;
  options.device = FrameDriver::Device::SoftwareGL;
  BattleHarness harness(options);
  int32_t enemies = 0;
  if (!harness.Ok()) {
    state.SkipWithError(harness.Error().c_str());
    return;
  }
  if (!StartFullBattle(harness, &enemies)) {
    state.SkipWithError("the battle did not start");
    return;
  }
  for (auto _ : state) {
    KeepPopUps();
    harness.Step(1);
  }
  state.counters["enemies"] = enemies;
}
BENCHMARK(BM_BattleFrameOnGL)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The drawing calls of one battle frame, counted the way the field's are.
void BM_BattleFrameDrawCalls(benchmark::State& state) {
  ScratchDir dir("tavrosil_battle_rec_bench");
  BattleHarness harness;
  int32_t enemies = 0;
  if (!harness.Ok() || !StartFullBattle(harness, &enemies)) {
    state.SkipWithError("the battle did not start");
    return;
  }
  host::RecordingDevice* rec = harness.Driver().Recorder();
  int64_t calls = 0, draws = 0;
  for (auto _ : state) {
    KeepPopUps();
    rec->ClearCalls();
    DrawBattle();
    calls = static_cast<int64_t>(rec->Calls().size());
    draws = static_cast<int64_t>(rec->Draws().size());
  }
  state.counters["calls"] = static_cast<double>(calls);
  state.counters["draws"] = static_cast<double>(draws);
  state.counters["enemies"] = enemies;
}
BENCHMARK(BM_BattleFrameDrawCalls)->Unit(benchmark::kMillisecond);

}  // namespace
