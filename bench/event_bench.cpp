// The event script's per-frame cost: 32 contexts stepping a long script with
// far jumps (the Goto cache and the forward walk), a skipping frame of a
// loop that never yields, and reading a large event file.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "datagen/event_assembler.h"
#include "field/event_file.h"
#include "field/event_interpreter.h"
#include "game/game_state.h"
#include "game/scene_service.h"
#include "platform/binary_io.h"
#include "ui/menu_service.h"

namespace {

// 2000 lines of stores between a loop's head and its jump back.
std::string LongScript() {
  std::string s = "top:\nWait 1\n";
  for (int i = 0; i < 2000; ++i) s += "Store Flag[" + std::to_string(i % 100) + "] Flag[1]+k[" + std::to_string(i) + "]*3\n";
  s += "If Flag[0] 0-1 0 top\nGoto top\n";
  return s;
}

std::vector<uint8_t> LongFile() {
  std::vector<uint8_t> bytes;
  std::string error;
  AssembleEvent(LongScript(), &bytes, &error);
  return bytes;
}

void BM_RunEvents32Contexts(benchmark::State& state) {
  ResetEventInterpreter();
  EventFileContents contents;
  ReadEventFile(LongFile(), contents);
  InstallEventScript(std::move(contents));
  for (int i = 0; i < 32; ++i) StartEvent(0, i, 0, nullptr, false);
  for (auto _ : state) {
    ++FieldFrameCounter;
    RunEvents();
    benchmark::DoNotOptimize(GameState.Flag[1]);
  }
  ResetEventInterpreter();
}
BENCHMARK(BM_RunEvents32Contexts);

void BM_ReadEventFile(benchmark::State& state) {
  const std::vector<uint8_t> bytes = LongFile();
  for (auto _ : state) {
    EventFileContents contents;
    benchmark::DoNotOptimize(ReadEventFile(bytes, contents));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadEventFile);

// A file of n triggers, trigger i starting at line i of n Wait commands: each
// start is found by its line, so the read grows with n, not n squared.
void BM_ReadEventFileOfManyTriggers(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  BinaryWriter w;
  w.WriteByte(EncodeEventTextByte(0));
  w.WriteInt32(-1);
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t v : {2, i, -1, i}) w.WriteInt32(v);
  }
  w.WriteInt32(0);
  for (int32_t i = 0; i < n; ++i) {
    w.WriteInt32(6);
    w.WriteInt32(1);
    w.WriteByte(0);
  }
  w.WriteInt32(0);
  for (auto _ : state) {
    EventFileContents contents;
    benchmark::DoNotOptimize(ReadEventFile(w.Bytes(), contents));
  }
}
BENCHMARK(BM_ReadEventFileOfManyTriggers)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One skipping frame of a loop that never yields: the work bound decides
// how long such a frame holds the game. Bodies: 0 a store, 1 a change of
// every chip, 2 opening a menu.
void BM_SkippingFrameOfANeverEndingLoop(benchmark::State& state) {
  const char* bodies[] = {"Store Flag[0] Flag[0]+1", "ChangeAllChip 20 21", "Sell 0"};
  std::vector<uint8_t> bytes;
  std::string error;
  AssembleEvent(std::string("loop:\n") + bodies[state.range(0)] + "\nGoto loop", &bytes, &error);
  ResetEventInterpreter();
  EventFileContents contents;
  ReadEventFile(bytes, contents);
  InstallEventScript(std::move(contents));
  StartEvent(0, 0, 0, nullptr, false);
  for (auto _ : state) {
    EventSkipState = 0x80000020u;
    ++FieldFrameCounter;
    RunEvents();
    state.PauseTiming();
    ResetMenuChain();
    state.ResumeTiming();
  }
  ResetEventInterpreter();
}
BENCHMARK(BM_SkippingFrameOfANeverEndingLoop)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
