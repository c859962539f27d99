#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/entry.h"

namespace {

[[noreturn]] void RunWithoutVideo() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);  // a driver that cannot hold an OpenGL context
  char name[] = "tavrosil";
  char* argv[] = {name, nullptr};
  std::exit(GameMain(1, argv));
}

// Without any video the program must not sit in a frozen window: it says why
// and ends with a failure.
TEST(StartUpDeathTest, NoDeviceAtAllEndsWithAMessageAndExitCodeOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, SDL untouched
  EXPECT_EXIT(RunWithoutVideo(), ::testing::ExitedWithCode(1), "cannot start: .*OpenGL");
}

}  // namespace
