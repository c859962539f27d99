#pragma once
// The real game on the generated data set, in a folder of the test's own
// under the test working folder ("scratch/<test name>"): the set written with
// one music track, the fake sound device, textures loaded at once, fresh
// settings, frame, scene trace and menus, and the shell installed. What the
// test writes there (pictures) stays; the data set goes once the test passes.

#include <gtest/gtest.h>

#include <filesystem>

class DataSetGameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::filesystem::path folder_;

 private:
  std::filesystem::path previous_;
};
