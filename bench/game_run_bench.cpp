// The whole game on the generated data set, as a player starts it, under
// SDL's offscreen driver and Mesa's software renderer: start-up to the first
// presented frame, the CPU the idle title costs every thread of the process
// together, and the peak memory of a run into the first map and of the
// busiest battle. Every run is a
// process of its own (forked before anything opens SDL or OpenGL), so no run
// inherits another's loaded driver, caches or heap.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "busy_battle.h"
#include "datagen/data_set.h"
#include "datagen/map_set.h"
#include "game/game_frame.h"
#include "game/start_up.h"
#include "host/input_device.h"
#include "host/render_device.h"
#include "host/window.h"
#include "platform/entry.h"
#include "platform/framework.h"
#include "support/data_set_game.h"
#include "support/gl_test_device.h"

namespace {

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}
double Seconds(double from) { return Now() - from; }

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The data set, written once for the whole program. The path is never
// destroyed, since the handler that removes the folder runs at exit.
const std::filesystem::path& PlayFolder() {
  static const std::filesystem::path& folder = *new std::filesystem::path([] {
    const auto path = std::filesystem::temp_directory_path() /
                      ("tavrosil_game_run_bench_" + std::to_string(getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path / "save");
    // Written by a child of its own, so that no run inherits its heap.
    const pid_t pid = fork();
    if (pid == 0) {
      datagen::DataSetOptions options;
      options.sound.last_track = 0;
      _exit(datagen::WriteDataSet(path, options) ? 0 : 1);
    }
    int status = 0;
    if (pid > 0) waitpid(pid, &status, 0);
    std::atexit([] { std::filesystem::remove_all(PlayFolder()); });
    return path;
  }());
  return folder;
}

// Runs `body` in a child process started in the play folder and returns
// the number it sends back; a negative number when the child failed.
template <typename Body>
double InChild(Body body) {
  const std::filesystem::path& folder = PlayFolder();
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    close(fds[0]);
    std::filesystem::remove_all(folder / "save");
    std::filesystem::create_directories(folder / "save");
    std::filesystem::current_path(folder);
    testing_support::UseHeadlessDrivers();
    InstallGameShell();
    const double value = body();
    (void)!write(fds[1], &value, sizeof value);
    _exit(0);
  }
  close(fds[1]);
  double value = -1;
  if (read(fds[0], &value, sizeof value) != sizeof value) value = -1;
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return value;
}

// Blocks until the device has drawn and shown everything handed to it.
void WaitForPresented() {
  uint32_t pixel = 0;
  Framework.Device()->ReadPixels(host::kNoTexture, 0, 0, 1, 1, &pixel);
}

// Start-up (window, device, fonts, the title's files) and the first frame,
// until the device has presented it; the median of the runs is the figure.
void BM_StartUpToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    const double seconds = InChild([] {
      const auto start = Now();
      std::string error;
      if (!StartGame(StartOptions{}, &error)) return -1.0;
      StepGameFrame(true);
      WaitForPresented();
      const double elapsed = Seconds(start);
      ShutDownGame();
      return elapsed;
    });
    if (seconds < 0) {
      state.SkipWithError("the game did not start");
      return;
    }
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_StartUpToFirstFrame)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The title left alone for two seconds in the game's own frame loop, once
// it is idle: its fade-in over (the list answers from frame 41) and the
// start-up's one-time work behind it done (the render thread compiles the
// shader variants in spare frame time over the first seconds). The
// process's CPU time over the wall time, in cores.
void BM_IdleTitleCores(benchmark::State& state) {
  double cores = 0;
  for (auto _ : state) {
    cores = InChild([] {
      std::string error;
      if (!StartGame(StartOptions{}, &error)) return -1.0;
      for (int i = 0; i < 120; ++i) StepGameFrame(true);
      WaitForPresented();
      const double cpu = ProcessCpuSeconds();
      const auto start = Now();
      RunMessageLoop([start](host::WindowEvent* message) {
        if (Seconds(start) < 2.0) return false;
        *message = host::WindowEvent{};
        message->type = host::WindowEventType::Quit;
        return true;
      });
      const double used = (ProcessCpuSeconds() - cpu) / Seconds(start);
      ShutDownGame();
      return used;
    });
    if (cores < 0) {
      state.SkipWithError("the game did not start");
      return;
    }
  }
  state.counters["cores"] = cores;
}
BENCHMARK(BM_IdleTitleCores)->Iterations(1)->Unit(benchmark::kSecond);

// Start-up, the title, then the first map shown and walked on for two
// seconds of frames: the process's peak resident memory.
void BM_FieldPeakMemory(benchmark::State& state) {
  double megabytes = 0;
  for (auto _ : state) {
    megabytes = InChild([] {
      std::string error;
      if (!StartGame(StartOptions{}, &error)) return -1.0;
      for (int i = 0; i < 30; ++i) StepGameFrame(true);
      testing_support::GoToTheFirstMap();
      for (int i = 0; i < 120; ++i) StepGameFrame(true);
      WaitForPresented();
      if (SceneState != kSceneField) return -1.0;
      rusage usage{};
      getrusage(RUSAGE_SELF, &usage);
      ShutDownGame();
      return usage.ru_maxrss / 1024.0;
    });
    if (megabytes < 0) {
      state.SkipWithError("the game did not reach the field");
      return;
    }
  }
  state.counters["peak_MB"] = megabytes;
}
BENCHMARK(BM_FieldPeakMemory)->Iterations(1)->Unit(benchmark::kSecond);

// The busiest battle (busy_battle.h) on the OpenGL device, fought for two
// seconds of frames: the process's peak resident memory.
void BM_BattlePeakMemory(benchmark::State& state) {
  double megabytes = 0;
  for (auto _ : state) {
    megabytes = InChild([] {
      testing_support::BattleHarness::Options options;
      options.device = testing_support::FrameDriver::Device::SoftwareGL;
      options.write_data_set = false;
      double result = -1.0;
      {
        testing_support::BattleHarness harness(options);
        bench::BusyBattle battle;
        if (!harness.Ok() || !bench::StartBusiestBattle(harness, &battle)) return -1.0;
        for (int i = 0; i < 120; ++i) {
          bench::KeepBusy(battle);
          harness.Step(1);
        }
        WaitForPresented();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        result = usage.ru_maxrss / 1024.0;
      }
      return result;
    });
    if (megabytes < 0) {
      state.SkipWithError("the busiest battle did not start");
      return;
    }
  }
  state.counters["peak_MB"] = megabytes;
}
BENCHMARK(BM_BattlePeakMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
