#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/clock.h"
#include "host/file_system.h"

namespace {

TEST(GamePath, MapsGameNamesRelativeToWorkingDirectory) {
  struct Case {
    const char* game;
    const char* path;
  } cases[] = {
      {"data\\mapdata\\mapdata0001", "data/mapdata/mapdata0001"},
      {"data\\mapdata\\mapdata-001", "data/mapdata/mapdata-001"},
      {"save\\gsave", "save/gsave"},
      {"data\\bgm\\03.ogg", "data/bgm/03.ogg"},
  };
  for (const auto& c : cases) EXPECT_EQ(host::GamePath(c.game), std::filesystem::path(c.path));
}

TEST(ManualClock, MovesOnlyWhenTold) {
  host::ManualClock clock;
  host::SetClock(&clock);
  EXPECT_EQ(host::GetClock().Counter(), 0);
  clock.AdvanceMilliseconds(1500);
  EXPECT_EQ(host::GetClock().Milliseconds(), 1500u);
  clock.SetYieldStep(10);
  host::GetClock().Yield();
  EXPECT_EQ(clock.YieldCount(), 1);
  EXPECT_EQ(host::GetClock().Counter(), 1'500'010);
  host::SetClock(nullptr);
  EXPECT_NE(&host::GetClock(), &clock);
}

TEST(WholeFile, AtomicWriteReplacesAndMissingFolderFails) {
  std::filesystem::remove_all("fs_test");
  std::filesystem::create_directories("fs_test");
  const char* name = "fs_test\\file";
  ASSERT_TRUE(host::WriteWholeFileAtomic(name, "old", 3));
  ASSERT_TRUE(host::WriteWholeFileAtomic(name, "newer", 5));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(host::ReadWholeFile(name, bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "newer");
  // No temporary is left beside the file, whatever its name.
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator("fs_test")) {
    left.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(left, std::vector<std::string>{"file"});

  EXPECT_FALSE(host::WriteWholeFileAtomic("no_such_folder\\file", "x", 1));
  EXPECT_FALSE(host::ReadWholeFile("no_such_folder\\file", bytes));
  EXPECT_TRUE(bytes.empty());
  EXPECT_FALSE(host::ReadWholeFile(name, bytes, 4));  // over the size limit
}

}  // namespace
