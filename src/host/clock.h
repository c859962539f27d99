#pragma once
// The time sources the game reads: a high-resolution counter for frame pacing,
// milliseconds since start for the sound library's fades, calendar seconds for
// seeding the random stream, a sleep and a zero-length yield. Tests install a
// ManualClock so that nothing depends on the wall clock.

#include <cstdint>

namespace host {

class Clock {
 public:
  virtual ~Clock() = default;
  // Ticks of the performance counter and their rate per second.
  virtual int64_t Counter() = 0;
  virtual int64_t Frequency() = 0;
  // Milliseconds since the clock started; wraps like a 32-bit millisecond timer.
  virtual uint32_t Milliseconds() = 0;
  // Seconds of calendar time (only the low 32 bits are used by the game).
  virtual int64_t CalendarSeconds() = 0;
  // Gives up the rest of the time slice (a zero-length sleep).
  virtual void Yield() = 0;
  // Sleeps for about `ticks` (the system may wake it a little later).
  virtual void Sleep(int64_t ticks) = 0;
};

class SystemClock final : public Clock {
 public:
  SystemClock();
  int64_t Counter() override;
  int64_t Frequency() override;
  uint32_t Milliseconds() override;
  int64_t CalendarSeconds() override;
  void Yield() override;
  void Sleep(int64_t ticks) override;

 private:
  int64_t start_;
};

// Time moves only when a test moves it. A yield may advance the counter by a
// fixed step so that loops that wait for time end; a sleep advances it by
// exactly its length.
class ManualClock final : public Clock {
 public:
  static constexpr int64_t kFrequency = 1'000'000;  // microsecond ticks

  int64_t Counter() override { return ticks_; }
  int64_t Frequency() override { return kFrequency; }
  uint32_t Milliseconds() override { return static_cast<uint32_t>(ticks_ / 1000); }
  int64_t CalendarSeconds() override { return calendar_; }
  void Yield() override;
  void Sleep(int64_t ticks) override {
    ++sleeps_;
    ticks_ += ticks;
  }

  void AdvanceTicks(int64_t ticks) { ticks_ += ticks; }
  void AdvanceMilliseconds(int64_t ms) { ticks_ += ms * 1000; }
  void SetCalendarSeconds(int64_t seconds) { calendar_ = seconds; }
  void SetYieldStep(int64_t ticks) { yield_step_ = ticks; }
  int64_t YieldCount() const { return yields_; }
  int64_t SleepCount() const { return sleeps_; }

 private:
  int64_t ticks_ = 0;
  int64_t calendar_ = 0;
  int64_t yield_step_ = 0;
  int64_t yields_ = 0;
  int64_t sleeps_ = 0;
};

// The clock every caller uses. Defaults to a SystemClock; SetClock(nullptr)
// returns to it. The installed clock must outlive its use.
Clock& GetClock();
void SetClock(Clock* clock);

}  // namespace host
