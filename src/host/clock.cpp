/*
 * Hands every caller one time source: the clock last given to SetClock, or a steady-clock one
 * counting nanoseconds from its own construction.
 */
#include "host/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace host {

namespace {
int64_t SteadyNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
Clock* g_installed = nullptr;
}  // namespace

SystemClock::SystemClock() : start_(SteadyNanoseconds()) {}

int64_t SystemClock::Counter() { return SteadyNanoseconds() - start_; }
int64_t SystemClock::Frequency() { return 1'000'000'000; }
uint32_t SystemClock::Milliseconds() {
  // The cast keeps the low 32 bits, so the value returns to 0 after 4,294,967,296 ms, about 49.7
  // days.
  return static_cast<uint32_t>(Counter() / 1'000'000);
}
int64_t SystemClock::CalendarSeconds() { return static_cast<int64_t>(std::time(nullptr)); }
void SystemClock::Yield() { std::this_thread::yield(); }
void SystemClock::Sleep(int64_t ticks) {
  // Ticks pass as nanoseconds unconverted because Frequency is 1'000'000'000; zero or less returns
  // at once.
  if (ticks > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(ticks));
}

void ManualClock::Yield() {
  ++yields_;
  ticks_ += yield_step_;
}

Clock& GetClock() {
  // Built on the first call, even with another clock installed, so its zero is that moment.
  static SystemClock system_clock;
  return g_installed ? *g_installed : system_clock;
}

void SetClock(Clock* clock) { g_installed = clock; }

}  // namespace host
