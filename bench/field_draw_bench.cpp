// One field frame (DrawField) on a dense generated 60 x 60 map of hills and
// walls with all 100 map objects, drawn on the recording device: the CPU time of
// the field's own pass (keys, sorting, cell tests, outlines), the drawing
// calls and the pixels they cover, without a GPU.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "covered_pixels.h"
#include "datagen/bmp_writer.h"
#include "datagen/field_pictures.h"
#include "datagen/map_writer.h"
#include "field/field_map.h"
#include "field/field_scene.h"
#include "field/map_object.h"
#include "field/player_object.h"
#include "game/database_links.h"
#include "game/game_state.h"
#include "game/scene_service.h"
#include "host/input_device.h"
#include "host/render_device.h"
#include "platform/framework.h"
#include "platform/texture_cache.h"
#include "support/gl_test_device.h"

namespace {

datagen::MapBuilder DenseMap() {
  datagen::MapBuilder map(60, 60, 0);
  for (int x = 1; x < 60; ++x) {
    for (int y = 1; y < 60; ++y) {
      const int height = 1 + ((x * 7 + y * 13) % 11 == 0 ? 4 : (x / 6 + y / 9) % 4);
      for (int z = 0; z < height; ++z) map.At(x, y, z) = 20 + 20 * ((x + y + z) % 6) + z % 4;
      if ((x + 2 * y) % 17 == 0) map.At(x, y, height) = 14 * 20 + 1;  // animated
      if ((x * y) % 23 == 0) map.At(x, y, height + 2) = 20;           // overhang: top shade
    }
  }
  return map;
}

// The leader on (30, 30) and the other 99 objects of the table on the rest
// of the 10 x 10 tiles around it, in view together, a third of them with
// flag 0x80.
void PlaceHundredObjects() {
  CreatePlayerObject(30, 30, GetGroundHeight(30, 30, 30, FieldMap) + 1, 3);
  for (int tile = 0, n = 1; tile < 100; ++tile) {
    const int x = 25 + tile % 10, y = 25 + tile / 10;
    if (x == 30 && y == 30) continue;
    CreateMapObject(n, x, y, GetGroundHeight(x, y, 30, FieldMap) + 1, n % 4, 16, 0, n % 4, true,
                    1, n % 3 == 0 ? 0x80 : 0);
    ++n;
  }
}

void BM_DrawFieldDenseMap(benchmark::State& state) {
  InstallDatabaseLinks();
  const auto previous = std::filesystem::current_path();
  const auto folder = std::filesystem::temp_directory_path() /
                      ("tavrosil_field_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  {
    auto device = std::make_unique<host::RecordingDevice>();
    host::RecordingDevice* rec = device.get();
    Framework.InitWithDevice(std::move(device), std::make_unique<host::ScriptedInput>());
    SetTextureLoaderMode(TextureLoaderMode::Synchronous);
    datagen::WriteFieldPictures();
    LoadChipSheets(FieldMap);
    NewGame(GameState);
    ResetFieldScene();
    ClearMapGrid(FieldMap);
    LoadMapData(FieldMap, datagen::EncodeMap(DenseMap(), datagen::MapLayout::RunLength));
    PlaceHundredObjects();
    int64_t draws = 0;
    for (auto _ : state) {
      rec->ClearCalls();
      ++FieldFrameCounter;
      DrawField();
      draws = static_cast<int64_t>(rec->Calls().size());
    }
    state.counters["draws"] = static_cast<double>(draws);
    state.counters["pixels"] = bench::CoveredPixels(rec->Draws());
    DeleteMapObjects(0);
    for (TextureHandle& h : FieldMap.chipSheets) h.Release();
    Framework.Release(true);
  }
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_DrawFieldDenseMap)->Unit(benchmark::kMillisecond);

// The busiest field scene a player meets: the same dense map with its 100
// objects, UpdateField and DrawField each frame on the OpenGL device (Mesa's
// software renderer under the offscreen driver), between the frame's begin
// and end.
// The CPU time is the whole process's: the game thread, the render thread
// and the renderer's own threads.
void BM_FieldFrameOnGL(benchmark::State& state) {
  InstallDatabaseLinks();
  testing_support::UseHeadlessDrivers();
  const auto previous = std::filesystem::current_path();
  const auto folder = std::filesystem::temp_directory_path() /
                      ("tavrosil_field_gl_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  {
    testing_support::GLTestDevice gl;
    if (!gl.Ok()) {
      state.SkipWithError(gl.Error().c_str());
    } else {
      SetTextureLoaderMode(TextureLoaderMode::Synchronous);
      datagen::WriteFieldPictures();
      LoadChipSheets(FieldMap);
      NewGame(GameState);
      ResetFieldScene();
      ClearMapGrid(FieldMap);
      LoadMapData(FieldMap, datagen::EncodeMap(DenseMap(), datagen::MapLayout::RunLength));
      PlaceHundredObjects();
      for (auto _ : state) {
        Framework.BeginFrame();
        UpdateField();
        DrawField();
        Framework.EndFrame();
      }
      state.counters["draws"] = Framework.Device()->DrawCallsLastFrame();
      DeleteMapObjects(0);
      for (TextureHandle& h : FieldMap.chipSheets) h.Release();
    }
  }
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FieldFrameOnGL)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
