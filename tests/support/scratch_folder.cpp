#include "scratch_folder.h"

#include <string>

void ScratchFolderTest::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  previous_ = std::filesystem::current_path();
  folder_ = previous_ / "scratch" / (std::string(info->test_suite_name()) + "." + info->name());
  // The child of a death test runs the test again from the start: it shares
  // its parent's folder instead of wiping it, so the parent sees what it wrote.
  if (GTEST_FLAG_GET(internal_run_death_test).empty()) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "save");
  }
  std::filesystem::current_path(folder_);
}

void ScratchFolderTest::TearDown() { std::filesystem::current_path(previous_); }
