/*
 * Keeps one block-buffered dSFMT generator for the game's draws and a separate 32-bit seed for
 * CrtRand. Random and RandomDouble both go through Next, which serves scripted numbers first and
 * otherwise the block, refilling it when used up. A mark copies the whole state, so restoring it
 * also puts back the script and the draw count.
 */
#include "platform/random.h"

#include <dSFMT.h>

#include <deque>

#include "host/clock.h"

namespace {

constexpr int kBlockSize = 382;
static_assert(kBlockSize == DSFMT_N64, "the block holds one whole dSFMT-19937 state");

struct RandomState {
  dsfmt_t generator;
  // dsfmt_fill_array needs 16-byte alignment and an even size of at least DSFMT_N64.
  alignas(16) double block[kBlockSize];
  int index = kBlockSize;  // kBlockSize: the block is used up
  std::deque<double> script;
  int64_t draws = 0;

  RandomState() { Seed(host::GetClock().CalendarSeconds()); }

  void Seed(int64_t calendar_seconds) {
    dsfmt_init_gen_rand(&generator, static_cast<uint32_t>(calendar_seconds));
    index = kBlockSize;
    script.clear();
    // The script is already empty, so these discards come from the generator; they also add
    // 500,000 to draws, which seeding does not reset.
    for (int i = 0; i < 500000; ++i) Next();
  }

  double Next() {
    ++draws;
    if (!script.empty()) {
      const double x = script.front();
      script.pop_front();
      return x;
    }
    if (index >= kBlockSize) {
      dsfmt_fill_array_close1_open2(&generator, block, kBlockSize);
      index = 0;
    }
    return block[index++];
  }
};

RandomState& State() {
  static RandomState state;
  return state;
}

// Seeded at static construction, before the program's entry runs.
[[maybe_unused]] const bool g_seeded_at_start = (State(), true);

uint32_t g_crt_seed = 1;

}  // namespace

struct RandomStreamPosition {
  RandomState state;
};

RandomStreamMark::RandomStreamMark() : position_(new RandomStreamPosition{State()}) {}
RandomStreamMark::~RandomStreamMark() { delete position_; }
void RandomStreamMark::Restore() const { State() = position_->state; }

double RandomDouble() { return State().Next(); }

int Random(int n) {
  const double x = State().Next();
  // For x = 1.75, n = 10 gives 7 and n = -3 gives -2.
  return static_cast<int>((x - 1.0) * n);
}

void SeedRandom(int64_t calendar_seconds) { State().Seed(calendar_seconds); }

void ScriptRandom(std::vector<double> numbers) {
  State().script.assign(numbers.begin(), numbers.end());
}

int64_t RandomDraws() { return State().draws; }

int CrtRand() {
  // Unsigned arithmetic wraps modulo 2^32; seed 1 becomes 2745024, which returns 41.
  g_crt_seed = g_crt_seed * 214013u + 2531011u;
  return static_cast<int>((g_crt_seed >> 16) & 0x7FFF);
}

void CrtSrand(uint32_t seed) { g_crt_seed = seed; }
