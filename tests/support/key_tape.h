#pragma once
// Keys played into a frame driver as a growing tape: a tap is down one frame
// and up the next, a hold stays down until the game reaches what the test
// waits for. Pictures of the frame go where the test names.

#include <cstdint>
#include <string>
#include <vector>

#include "frame_driver.h"

namespace testing_support {

class KeyTape {
 public:
  KeyTape() = default;
  explicit KeyTape(FrameDriver& driver) : driver_(&driver) {}

  // A fresh tape on this driver.
  void Drive(FrameDriver& driver) {
    driver_ = &driver;
    tape_.clear();
  }

  // A key pressed again the frame after it went up counts 0, not 1: the
  // settle frames keep taps apart.
  void Tap(uint8_t key, int settle = 3);
  void Taps(uint8_t key, int n);

  template <class Reached>
  bool StepUntil(Reached reached, int limit = 600) {
    for (int i = 0; i < limit && !reached(); ++i) driver_->Step(1);
    return reached();
  }
  // Down for `frames` frames, then `settle` more so that a walking leader
  // finishes the step it is on.
  void Hold(uint8_t key, int frames, int settle = 40);
  // Down until `reached` holds (at most 600 frames), then up and `settle`
  // more frames; false when it never held.
  template <class Reached>
  bool HoldUntil(uint8_t key, Reached reached, int settle = 0) {
    Press(key, true);
    const bool done = StepUntil(reached);
    Press(key, false);
    driver_->Step(settle);
    return done;
  }

  // Events at frames of the test's own choosing, added to the tape.
  void Add(const std::vector<TapeEvent>& events);

  void Save(const std::string& file);

  // Every event played so far, for playing the same tape again.
  const std::vector<TapeEvent>& Events() const { return tape_; }

 private:
  void Press(uint8_t key, bool down, int frame = 1);

  FrameDriver* driver_ = nullptr;
  std::vector<TapeEvent> tape_;
};

}  // namespace testing_support
