#include "scratch_folder.h"

#include <string>

namespace {

std::filesystem::path EnterFreshFolder(const std::filesystem::path& from) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path folder =
      from / "scratch" / (std::string(info->test_suite_name()) + "." + info->name());
  // The child of a death test runs the test again from the start: it shares
  // its parent's folder instead of wiping it, so the parent sees what it wrote.
  if (GTEST_FLAG_GET(internal_run_death_test).empty()) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "save");
  }
  std::filesystem::current_path(folder);
  return folder;
}

}  // namespace

void ScratchFolderTest::SetUp() {
  previous_ = std::filesystem::current_path();
  folder_ = EnterFreshFolder(previous_);
}

ScratchFolder::ScratchFolder() : previous_(std::filesystem::current_path()) {
  EnterFreshFolder(previous_);
}

ScratchFolder::~ScratchFolder() { std::filesystem::current_path(previous_); }

void ScratchFolderTest::TearDown() { std::filesystem::current_path(previous_); }
