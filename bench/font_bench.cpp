// A frame of text: 2,000 glyphs from the glyph cache (40 lines of 50
// characters in the start-up slot 0), on the recorder (layout and submission
// alone) and on the OpenGL device (software renderer; the picture is drawn at
// the frame's end, outside the timing).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "host/input_device.h"
#include "host/render_device.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/framework.h"
#include "support/gl_test_device.h"

namespace {

std::vector<std::string> SampleLines() {
  const std::string base = "冒険の書Ⅱ･★ABC123アイテム攻撃力＋１２ステータス";  // no blanks: every character is a strip
  std::vector<std::string> lines;
  for (int i = 0; i < 40; ++i) {
    // 50 characters: rotate the sample so lines differ.
    std::string line;
    size_t at = (i * 3) % base.size();
    int chars = 0;
    while (chars < 50) {
      if (at >= base.size()) at = 0;
      const unsigned char c = base[at];
      const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
      if (lead && at + 1 >= base.size()) {
        at = 0;
        continue;
      }
      line.append(base, at, lead ? 2 : 1);
      at += lead ? 2 : 1;
      ++chars;
    }
    lines.push_back(line);
  }
  return lines;
}

void DrawLines(const std::vector<std::string>& lines) {
  SetSpriteBatch(0);
  for (size_t i = 0; i < lines.size(); ++i) {
    DrawFontText(2, static_cast<int>(i) * 12, -1, -1, 0, lines[i].c_str(), 0xFFFFFFFF, TextLeft);
  }
  SetSpriteBatch(-1);
}

void BM_TextFrameRecorder(benchmark::State& state) {
  Framework.Release(true);
  auto device = std::make_unique<host::RecordingDevice>();
  host::RecordingDevice* rec = device.get();
  Framework.InitWithDevice(std::move(device), std::make_unique<host::ScriptedInput>());
  ResetFontSlots();
  CreateFontSlot(0, 15, 1000, false, "ＭＳ Ｐゴシック");
  const auto lines = SampleLines();
  DrawLines(lines);  // fills the glyph cache
  for (auto _ : state) {
    rec->ClearCalls();
    DrawLines(lines);
  }
  state.counters["strips"] = static_cast<double>(rec->Draws().size());
  Framework.Release(true);
  ResetFontSlots();
}
BENCHMARK(BM_TextFrameRecorder)->Unit(benchmark::kMicrosecond);

void BM_TextFrameGL(benchmark::State& state) {
  ResetFontSlots();
  testing_support::GLTestDevice gl;
  if (!gl.Ok()) {
    state.SkipWithError(gl.Error().c_str());
    return;
  }
  CreateFontSlot(0, 15, 1000, false, "ＭＳ Ｐゴシック");
  const auto lines = SampleLines();
  DrawLines(lines);
  gl.Device()->Present();
  for (auto _ : state) {
    DrawLines(lines);
    state.PauseTiming();
    gl.Device()->Present();
    state.ResumeTiming();
  }
  ResetFontSlots();
}
BENCHMARK(BM_TextFrameGL)->Unit(benchmark::kMicrosecond);

// The first glyph of a slot with 256-pixel cells (the month banner's): the
// game thread's wall time for rasterising it and making and filling its page.
void BM_FirstGlyphOfTheBannerSlotGL(benchmark::State& state) {
  ResetFontSlots();
  testing_support::GLTestDevice gl;
  if (!gl.Ok()) {
    state.SkipWithError(gl.Error().c_str());
    return;
  }
  for (auto _ : state) {
    CreateFontSlot(11, 256, 1000, false, "ＭＳ Ｐ明朝");  // drops the slot's pages and glyphs
    DrawFontText(0, 0, -1, -1, 11, "月", 0xFFFFFFFF, TextLeft);
    state.PauseTiming();
    gl.Device()->Present();
    uint32_t pixel = 0;
    gl.Device()->ReadPixels(host::kNoTexture, 0, 0, 1, 1, &pixel);  // drawn before the next
    state.ResumeTiming();
  }
  ResetFontSlots();
}
BENCHMARK(BM_FirstGlyphOfTheBannerSlotGL)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
