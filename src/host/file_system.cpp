#include "host/file_system.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

std::filesystem::path GamePath(std::string_view game_name) {
  std::string s(game_name);
  for (char& c : s) {
    if (c == '\\') c = '/';
  }
  return std::filesystem::path(s);
}

bool FileExists(std::string_view game_name) {
  std::error_code ec;
  return std::filesystem::is_regular_file(GamePath(game_name), ec);
}

namespace {

// O_NONBLOCK so that opening a FIFO without a writer does not wait; a regular
// file reads the same either way.
int OpenRegular(std::string_view game_name, struct stat* st) {
  const int fd = open(GamePath(game_name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  if (fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::FILE* OpenRegularFile(std::string_view game_name) {
  struct stat st;
  const int fd = OpenRegular(game_name, &st);
  if (fd < 0) return nullptr;
  std::FILE* f = fdopen(fd, "rb");
  if (!f) close(fd);
  return f;
}

bool ReadWholeFile(std::string_view game_name, std::vector<uint8_t>& out, size_t max_bytes) {
  out.clear();
  struct stat st;
  const int fd = OpenRegular(game_name, &st);
  if (fd < 0) return false;
  if (static_cast<uint64_t>(st.st_size) > max_bytes) {
    close(fd);
    return false;
  }
  std::FILE* f = fdopen(fd, "rb");
  if (!f) {
    close(fd);
    return false;
  }
  bool ok = true;
  uint8_t chunk[65536];
  for (;;) {
    size_t n = std::fread(chunk, 1, sizeof chunk, f);
    if (n > 0) {
      if (out.size() + n > max_bytes) {
        ok = false;
        break;
      }
      out.insert(out.end(), chunk, chunk + n);
    }
    if (n < sizeof chunk) {
      if (std::ferror(f)) ok = false;
      break;
    }
  }
  std::fclose(f);
  if (!ok) out.clear();
  return ok;
}

namespace {

// "<name>.tmp<pid>": the temporary of one writing process.
std::string TempSuffix(pid_t pid) { return ".tmp" + std::to_string(pid); }

// Temporaries of this file left by writers that were killed mid-write: their
// process is gone (or is this one, a pid used again). A live writer's, for
// example another test program's beside this one, is left alone.
void RemoveStaleTemporaries(const std::filesystem::path& target) {
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  const std::string prefix = target.filename().string() + ".tmp";
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string digits = name.substr(prefix.size());
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(digits));
    if (pid == getpid() || (kill(pid, 0) != 0 && errno == ESRCH)) unlink(it->path().c_str());
  }
}

bool WriteAll(int fd, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// After a rename the folder's entry is only durable once the folder is synced.
// A file system that cannot sync folders (EINVAL) has the file in place all
// the same; only an input/output error is a failed write.
bool SyncFolder(const std::filesystem::path& target) {
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return true;
  const bool ok = fsync(fd) == 0 || errno != EIO;
  close(fd);
  return ok;
}

}  // namespace

bool WriteWholeFileAtomic(std::string_view game_name, const void* data, size_t size) {
  const std::filesystem::path target = GamePath(game_name);
  RemoveStaleTemporaries(target);
  // One temporary per process, so that two processes writing the same file
  // (tests running side by side) never rename each other's half; created
  // exclusively, so that nothing already at that name is written through.
  std::filesystem::path temp = target;
  temp += TempSuffix(getpid());
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = size == 0 || WriteAll(fd, data, size);
  ok = fsync(fd) == 0 && ok;
  ok = close(fd) == 0 && ok;
  std::error_code ec;
  if (ok) {
    std::filesystem::rename(temp, target, ec);
    ok = !ec;
  }
  if (!ok) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  return SyncFolder(target);
}

}  // namespace host
