// Fuzz target of a whole map load: the input is the map's event file, loaded
// by LoadMap with a small generated grid, then run through the game's own
// frames (update and draw) for a second of play, its load events first.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "field/event_interpreter.h"
#include "field/map_object.h"
#include "game/database_links.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/scene_service.h"
#include "game/start_up.h"
#include "host/input_device.h"
#include "host/render_device.h"
#include "host/sound_device.h"
#include "platform/entry.h"
#include "platform/framework.h"
#include "platform/random.h"
#include "platform/texture_cache.h"
#include "sound/sound_calls.h"
#include "ui/menu_service.h"

namespace {

// Must agree with the number in the names mapdata0002 and event0002 written below.
constexpr int32_t kMap = 2;
constexpr int kFrames = 60;

// Not owned: the framework holds the recorder, and this pointer only serves to clear its calls.
host::RecordingDevice* device = nullptr;
GameStateRecord* fresh = nullptr;

// Opening with "wb" empties the file, so a short input keeps no tail of a longer one before it. An
// empty input leaves an empty file, and any failure aborts rather than letting a run go on with
// stale bytes.
void WriteBytes(const char* path, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(path, "wb");
  if (!f) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  if (std::fclose(f) != 0) std::abort();
}

// An 8 x 8 raw grid with a floor of chip 20 at level 0.
void WriteGrid() {
  // Three leading values, then 31 for each cell. Both loops start at 1, so an 8 x 8 grid stores 7
  // x 7 cells: 3 + 49 * 31 = 1522 values, 6088 bytes.
  std::vector<int32_t> ints = {8, 8, 0};
  for (int x = 1; x < 8; ++x) {
    for (int y = 1; y < 8; ++y) {
      for (int z = 0; z < 31; ++z) ints.push_back(z == 0 ? 20 : 0);
    }
  }
  std::vector<uint8_t> bytes;
  for (int32_t v : ints) {
    // Low byte first whatever the host's order: 20 becomes 14 00 00 00 in hex.
    for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
  }
  WriteBytes("data/mapdata/mapdata0002", bytes.data(), bytes.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::filesystem::path folder =
      std::filesystem::current_path() / ("fuzz-map-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder / "data" / "event");
  std::filesystem::create_directories(folder / "data" / "mapdata");
  std::filesystem::create_directories(folder / "save");
  // The paths used from here on are relative, so this comes before the grid is written.
  std::filesystem::current_path(folder);
  WriteGrid();

  host::InstallAbsentSoundDevice();
  ResetSoundLibrary();
  auto recorder = std::make_unique<host::RecordingDevice>();
  // Taken before the move below, which leaves the unique_ptr empty.
  device = recorder.get();
  if (!Framework.InitWithDevice(std::move(recorder), std::make_unique<host::ScriptedInput>())) std::abort();
  SetTextureLoaderMode(TextureLoaderMode::Synchronous);
  InstallGameShell();
  InstallDatabaseLinks();
  fresh = new GameStateRecord();
  NewGame(*fresh);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteBytes("data/event/event0002", data, size);
  GameState = *fresh;
  // Both generators start from the same seed for every input, so a failing one can be replayed
  // alone.
  SeedRandom(1);
  CrtSrand(1);
  ResetGameFrame();
  ResetMenuChain();
  ResetEventInterpreter();
  DeleteMapObjects(0);
  SceneState = kSceneField;
  LoadMap(kMap, 3, 3, 1, 2);
  for (int frame = 0; frame < kFrames; ++frame) {
    StepGameFrame(true);
    // The recorder's calls are dropped after each frame so they do not pile up over the run.
    device->ClearCalls();
  }
  ResetMenuChain();
  ResetEventInterpreter();
  DeleteMapObjects(0);
  return 0;
}
