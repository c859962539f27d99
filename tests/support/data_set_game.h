#pragma once
// The real game started on the generated data set (written into the current
// folder, which should be the test's own scratch folder) and driven by the
// frame driver with its fixed seed: the shell's own hooks, a silent sound
// device, textures loaded at once, and nothing of an earlier game kept. The
// game is shut down and the test pattern's hooks put back when it goes.

#include <memory>
#include <string>

#include "support/frame_driver.h"

namespace testing_support {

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
