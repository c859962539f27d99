/*
 * Appends key events to one growing tape and hands the whole tape to the driver each time, since
 * setting it replaces the former one. Frames count from the driver's current one.
 */
#include "key_tape.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace testing_support {

void KeyTape::Tap(uint8_t key, int settle) {
  const int f = driver_->FrameNumber() + 1;
  tape_.push_back({f, key, true});
  tape_.push_back({f + 1, key, false});
  driver_->SetTape(tape_);
  driver_->Step(settle);
}

void KeyTape::Taps(uint8_t key, int n) {
  for (int i = 0; i < n; ++i) Tap(key);
}

void KeyTape::Hold(uint8_t key, int frames, int settle) {
  Press(key, true);
  // Both presses count from the same frame: at frame 10 with frames 5, down at 11 and up at 16.
  Press(key, false, frames + 1);
  driver_->Step(frames + settle);
}

void KeyTape::Add(const std::vector<TapeEvent>& events) {
  tape_.insert(tape_.end(), events.begin(), events.end());
  driver_->SetTape(tape_);
}

void KeyTape::Press(uint8_t key, bool down, int frame) {
  tape_.push_back({driver_->FrameNumber() + frame, key, down});
  driver_->SetTape(tape_);
}

void KeyTape::Save(const std::string& file) {
  std::string error;
  EXPECT_TRUE(driver_->SaveFrameBmp(file, &error)) << error;
  std::printf("picture: %s\n", std::filesystem::absolute(file).c_str());
}

}  // namespace testing_support
