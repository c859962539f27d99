// A frame of 5,000 textured quads from 8 textures with 300 changes of state,
// drawn through the OpenGL device on Mesa's software renderer, and a frame
// with nothing drawn (what every frame pays before the first strip). The CPU
// time is the whole process's (render thread and the renderer's threads too).

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/draw.h"
#include "platform/framework.h"
#include "support/gl_test_device.h"

namespace {

constexpr int kQuads = 5000;
constexpr int kTextures = 8;

void BM_FrameOf5000TexturedQuads(benchmark::State& state) {
  const int kStateChanges = static_cast<int>(state.range(0));
  testing_support::GLTestDevice gl;
  if (!gl.Ok()) {
    state.SkipWithError(("no offscreen OpenGL context: " + gl.Error()).c_str());
    return;
  }
  std::vector<TextureView> textures;
  std::vector<uint32_t> texels(256 * 256);
  for (int t = 0; t < kTextures; ++t) {
    for (size_t i = 0; i < texels.size(); ++i) {
      texels[i] = 0xFF000000u | static_cast<uint32_t>((i * 2654435761u + t * 977u) >> 8);
    }
    TextureView view{gl.Device()->CreateTexture(256, 256, false), 256, 256, false};
    gl.Device()->UploadTexture(view.texture, 0, 0, 256, 256, texels.data(), 256);
    textures.push_back(view);
  }
  // Runs of quads with the same state; each run changes the texture and
  // every fifth one the blend mode too, so 300 changes of state in all.
  const int run_length = kQuads / kStateChanges + 1;
  for (auto _ : state) {
    Framework.BeginFrame();
    int run = 0;
    for (int q = 0; q < kQuads; ++q) {
      if (q % run_length == 0) {
        ++run;
        if (run % 5 == 0) SetBlendMode(run % 10 == 0 ? BlendNormal : BlendAdditive);
      }
      const TextureView& tex = textures[run % kTextures];
      const int x = (q * 37) % 608, y = (q * 53) % 448;
      DrawTextureStretched(0, (q * 8) % 224, (q * 16) % 224, 32, 32, x, y, 32, 32, 0xFFFFFFFF,
                           0xFFFFFFFF, 0xFFFFFFFF, 0xC0FFFFFF, tex);
    }
    Framework.EndFrame();
  }
  state.counters["quads"] = kQuads;
  state.counters["draws"] = gl.Device()->DrawCallsLastFrame();
}
BENCHMARK(BM_FrameOf5000TexturedQuads)
    ->Arg(300)
    ->Arg(1)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The frame's begin and end alone: clearing, presenting and the threads'
// hand-overs.
void BM_EmptyFrameOnGL(benchmark::State& state) {
  testing_support::GLTestDevice gl;
  if (!gl.Ok()) {
    state.SkipWithError(("no offscreen OpenGL context: " + gl.Error()).c_str());
    return;
  }
  for (auto _ : state) {
    Framework.BeginFrame();
    Framework.EndFrame();
  }
}
BENCHMARK(BM_EmptyFrameOnGL)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
