#pragma once
// The real game on the generated data set, in a folder of the test's own
// under the test working folder ("scratch/<suite>.<test name>"): the set written
// with one music track, the fake sound device, textures loaded at once, fresh
// settings, frame, scene trace and menus, and the shell installed. What the
// test writes there (pictures) stays unless it says otherwise; the data set
// goes once the test passes.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "frame_driver.h"
#include "key_tape.h"

class DataSetGameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs once the set is written, before the shell comes up: for a test
  // that plays on a changed file (an event script of its own).
  virtual void ChangeDataSet() {}

  std::filesystem::path folder_;
  // The folder's pictures stay after a passing test; without them the
  // whole folder goes.
  bool keep_pictures_ = true;
  // The test working folder the test came from.
  std::filesystem::path previous_;
};

// The same driven by keys: a frame driver on the device the test starts it
// on, with a fresh key tape, shut down before the game is put back.
class DataSetGameTapeTest : public DataSetGameTest {
 protected:
  void TearDown() override;

  bool Start(enum testing_support::FrameDriver::Device device);

  std::unique_ptr<testing_support::FrameDriver> driver_;
  testing_support::KeyTape keys_;
};
