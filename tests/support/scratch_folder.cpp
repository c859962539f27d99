#include "scratch_folder.h"

#include <string>
#include <system_error>

namespace {

bool InDeathTestChild() { return !GTEST_FLAG_GET(internal_run_death_test).empty(); }

std::filesystem::path EnterFreshFolder(const std::filesystem::path& from) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path folder =
      from / "scratch" / (std::string(info->test_suite_name()) + "." + info->name());
  // The child of a death test runs the test again from the start: it shares
  // its parent's folder instead of wiping it, so the parent sees what it wrote.
  if (!InDeathTestChild()) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "save");
  }
  std::filesystem::current_path(folder);
  return folder;
}

// Some tests write a whole data set; the suite, run twice in CI, would keep
// gigabytes of them. A failed test keeps its folder to be looked at.
void LeaveFolder(const std::filesystem::path& previous, const std::filesystem::path& folder) {
  std::filesystem::current_path(previous);
  if (InDeathTestChild() || ::testing::Test::HasFailure()) return;
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace

void ScratchFolderTest::SetUp() {
  previous_ = std::filesystem::current_path();
  folder_ = EnterFreshFolder(previous_);
}

void ScratchFolderTest::TearDown() { LeaveFolder(previous_, folder_); }

ScratchFolder::ScratchFolder()
    : previous_(std::filesystem::current_path()), folder_(EnterFreshFolder(previous_)) {}

ScratchFolder::~ScratchFolder() { LeaveFolder(previous_, folder_); }
