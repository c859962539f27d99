// The main of every test program: each test starts with the fake links
// installed and reset and the test pattern's game hooks in force, so no test
// sees what an earlier one left behind; a test that starts the game installs
// the shell and gets the game's own links from its start-up.

#include <gtest/gtest.h>

#include "support/fake_links.h"
#include "support/test_pattern_hooks.h"

namespace {

class FreshStart final : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    InstallFakeLinks();
    SetGameHooks(TestPatternHooks());
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStart);
  return RUN_ALL_TESTS();
}
