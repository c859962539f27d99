// The busiest menu frame: the whole game on the generated data, sent to the
// first map, with the main menu open, its item menu on the first member and
// the help of the member's first row over them. The game's frame (update and
// draw) on the OpenGL device of Mesa's software renderer, as whole-process
// CPU time, measured the way the field's and the battle's are; and its
// drawing calls on the recorder.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "covered_pixels.h"
#include "datagen/data_set.h"
#include "game/game_frame.h"
#include "game/scene_service.h"
#include "host/key_codes.h"
#include "menus/help_popups.h"
#include "support/data_set_game.h"
#include "support/frame_driver.h"
#include "support/gl_test_device.h"
#include "support/menu_recorder.h"
#include "ui/menu_service.h"

namespace {

using testing_support::FrameDriver;

// The count of open menus under MenuRoot.
int OpenMenus() {
  int n = 0;
  for (CMenuData* m = MenuRoot->Child; m != nullptr; m = m->Child) ++n;
  return n;
}

// Runs the game to the menus, or returns why it did not get there.
std::string OpenTheMenus(FrameDriver& driver) {
  std::vector<testing_support::TapeEvent> tape;
  auto tap = [&](uint8_t key, int settle) {
    const int f = driver.FrameNumber() + 1;
    tape.push_back({f, key, true});
    tape.push_back({f + 1, key, false});
    driver.SetTape(tape);
    driver.Step(settle);
  };
  driver.Step(2);
  testing_support::GoToTheFirstMap();
  driver.Step(60);
  if (SceneState != kSceneField) return "the game did not reach the field";
  tap(host::key::X, 20);  // the main menu
  if (FindOpenMenu(MenuType::StartMenu) == nullptr) return "the main menu did not open";
  tap(host::key::C, 3);   // its item command
  tap(host::key::C, 25);  // the first member
  if (FindOpenMenu(MenuType::ItemMenu) == nullptr) return "the item menu did not open";
  tap(host::key::X, 25);  // the first row's help
  CMenuData* top = MenuRoot;
  while (top->Child != nullptr) top = top->Child;
  if (dynamic_cast<CEquipmentHelp*>(top) == nullptr) return "the help did not open";
  return "";
}

// Runs `measure(driver)` with the menus open on the device, in a folder of
// its own that holds the data set.
template <class Measure>
void WithTheMenusOpen(benchmark::State& state, enum FrameDriver::Device device,
                      Measure measure) {
  testing_support::UseHeadlessDrivers();
  const auto previous = std::filesystem::current_path();
  const auto folder = std::filesystem::temp_directory_path() /
                      ("tavrosil_menu_bench_" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "save");
  std::filesystem::current_path(folder);
  datagen::DataSetOptions options;
  options.sound.last_track = 0;
  if (!datagen::WriteDataSet(".", options)) {
    state.SkipWithError("the data set could not be written");
  } else {
    testing_support::InstallGameForTest();
    {
      FrameDriver::Options driver_options;
      driver_options.device = device;
      FrameDriver driver(driver_options);
      const std::string failed = driver.Ok() ? OpenTheMenus(driver) : driver.Error();
      if (!failed.empty()) {
        state.SkipWithError(failed.c_str());
      } else {
        measure(driver);
        state.counters["menus"] = OpenMenus();
      }
    }
    testing_support::RemoveGameForTest();
  }
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(folder);
}

void BM_MenuFrameOnGL(benchmark::State& state) {
  WithTheMenusOpen(state, FrameDriver::Device::SoftwareGL, [&](FrameDriver& driver) {
    for (auto _ : state) driver.Step(1);
    state.counters["draws"] = driver.Device()->DrawCallsLastFrame();
  });
}
BENCHMARK(BM_MenuFrameOnGL)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The same frame on the recorder: its drawing calls and the pixels they
// cover, the renderer's work.
void BM_MenuFrameDrawCalls(benchmark::State& state) {
  WithTheMenusOpen(state, FrameDriver::Device::Recorder, [&](FrameDriver& driver) {
    for (auto _ : state) driver.Step(1);
    state.counters["draws"] = static_cast<double>(driver.Recorder()->Draws().size());
    state.counters["pixels"] = bench::CoveredPixels(driver.Recorder()->Draws());
  });
}
BENCHMARK(BM_MenuFrameDrawCalls)->Unit(benchmark::kMillisecond);

}  // namespace
