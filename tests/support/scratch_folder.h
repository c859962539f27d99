#pragma once
// Runs a test inside a fresh folder of its own under the test working folder,
// so that tests writing the game's fixed file names ("save\gsave") can run in
// parallel. The folder holds an empty "save" folder unless asked otherwise,
// and is removed when the test passes.

#include <gtest/gtest.h>

#include <filesystem>

class ScratchFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::filesystem::path folder_;
  std::filesystem::path previous_;
};

// The same for fixtures with another base: a member that moves into a fresh
// folder named after the running test and back out when it goes.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

 private:
  std::filesystem::path previous_;
  std::filesystem::path folder_;
};
