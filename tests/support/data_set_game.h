#pragma once
// The real game on the generated data set for tests: the shell's own hooks,
// a silent fake sound device, textures loaded at once, fresh settings, frame,
// scene trace, menus and game state (start-up's new game keeps parts of the
// last one), and the test pattern's hooks put back afterwards.
//
// DataSetGameTest is the fixture: the set written (one music track) into a
// folder of the test's own under the test working folder
// ("scratch/<suite>.<test name>"); what the test writes there (pictures)
// stays unless it says otherwise, the data set goes once the test passes.
// DataSetGame starts the same game in the current folder, with the frame
// driver, and puts it back when it goes.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "frame_driver.h"
#include "key_tape.h"

namespace testing_support {

// What the game needs around it for a test, and the way back.
void InstallGameForTest();
void RemoveGameForTest();

// Sends the party to the first map's start as a new game's first chapter
// has it: in progress, its month start counted as shown, so that no menu
// opens over the map.
void GoToTheFirstMap();

class DataSetGame {
 public:
  struct Options {
    FrameDriver::Options driver;
    bool write_data_set = true;  // false when the folder already holds one
  };

  explicit DataSetGame(Options options);
  DataSetGame() : DataSetGame(Options{}) {}
  ~DataSetGame();
  DataSetGame(const DataSetGame&) = delete;
  DataSetGame& operator=(const DataSetGame&) = delete;

  bool Ok() const { return driver_ != nullptr && driver_->Ok(); }
  const std::string& Error() const { return driver_ ? driver_->Error() : error_; }
  FrameDriver& Driver() { return *driver_; }

 private:
  std::string error_;
  std::unique_ptr<FrameDriver> driver_;
};

}  // namespace testing_support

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
