/*
 * Checks the host layer's path mapping, replaceable clock and whole-file access, the last against
 * real files under the working directory. Each file test first deletes and recreates a folder of
 * its own, so leftovers of an earlier run can't change the listing it compares. The host functions
 * are given names with backslashes, while the tests look at the results through plain paths. The
 * clock test puts a local clock into a slot the whole process shares and has to take it out again
 * before it returns.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
  // A millisecond is a thousand counts, so 1500 ms give 1,500,000, and the single yield adds its
  // step of 10.
  EXPECT_EQ(host::GetClock().Counter(), 1'500'010);
  // The clock is a local object, so the shared slot must let go of it before the test returns, or
  // later callers would reach a dead one.
  host::SetClock(nullptr);
  EXPECT_NE(&host::GetClock(), &clock);
}

// The names in a folder, sorted.
std::vector<std::string> Entries(const char* folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  // A directory iterator gives names in no set order; sorting lets the callers compare whole
  // lists.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(WholeFile, AtomicWriteReplacesAndMissingFolderFails) {
  std::filesystem::remove_all("fs_test");
  std::filesystem::create_directories("fs_test");
  const char* name = "fs_test\\file";
  ASSERT_TRUE(host::WriteWholeFileAtomic(name, "old", 3));
  ASSERT_TRUE(host::WriteWholeFileAtomic(name, "newer", 5));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(host::ReadWholeFile(name, bytes, 1 << 10));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "newer");
  EXPECT_EQ(Entries("fs_test"), std::vector<std::string>{"file"});  // no temporary left

  EXPECT_FALSE(host::WriteWholeFileAtomic("no_such_folder\\file", "x", 1));
  // The vector still holds "newer" from the read above, so finding it empty next shows that a
  // failed read clears it.
  EXPECT_FALSE(host::ReadWholeFile("no_such_folder\\file", bytes, 1 << 10));
  EXPECT_TRUE(bytes.empty());
  EXPECT_FALSE(host::ReadWholeFile(name, bytes, 4));  // over the size limit
}

// Temporaries of writers that died are removed by the next write; one of a
// live process (another program writing the same file) is left to it.
TEST(WholeFile, TemporariesOfDeadWritersAreRemoved) {
  std::filesystem::remove_all("fs_stale");
  std::filesystem::create_directories("fs_stale");
  // The child gives the test a process id that surely belonged to a process and no longer does. It
  // leaves by _exit so that it doesn't run the parent's exit handlers or flush its buffers, and
  // until waitpid collects it the id would still be taken.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(0);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  const std::string dead = "file.tmp" + std::to_string(child);
  const std::string ours = "file.tmp" + std::to_string(getpid());
  const std::string live = "file.tmp1";  // init never ends
  for (const std::string& n : {dead, ours, live, std::string("file.tmpx"), std::string("other.tmp5")}) {
    std::ofstream("fs_stale/" + n) << "half";
  }
  ASSERT_TRUE(host::WriteWholeFileAtomic("fs_stale\\file", "whole", 5));
  // The dead child's file and the one with this process's own id are gone. The last two names
  // stay, as one has no number after "tmp" and the other belongs to another file.
  std::vector<std::string> expected = {"file", live, "file.tmpx", "other.tmp5"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Entries("fs_stale"), expected);
}

// Only regular files are read: a FIFO without a writer or a folder fails at
// once instead of blocking or reading nothing.
TEST(WholeFile, OnlyRegularFilesAreRead) {
  std::filesystem::remove_all("fs_special");
  std::filesystem::create_directories("fs_special/folder");
  ASSERT_EQ(mkfifo("fs_special/fifo", 0600), 0);
  for (const char* name : {"fs_special\\fifo", "fs_special\\folder"}) {
    SCOPED_TRACE(name);
    // One byte to start with, so that the empty check below proves the vector was cleared.
    std::vector<uint8_t> bytes{1};
    EXPECT_FALSE(host::ReadWholeFile(name, bytes, 1 << 10));
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(host::OpenRegularFile(name), nullptr);
    EXPECT_FALSE(host::FileExists(name));
  }
}

}  // namespace
