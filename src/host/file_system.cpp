#include "host/file_system.h"

#include <cstdio>
#include <string>
#include <system_error>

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

bool ReadWholeFile(std::string_view game_name, std::vector<uint8_t>& out, size_t max_bytes) {
  out.clear();
  std::FILE* f = std::fopen(GamePath(game_name).c_str(), "rb");
  if (!f) return false;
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

bool WriteWholeFileAtomic(std::string_view game_name, const void* data, size_t size) {
  const std::filesystem::path target = GamePath(game_name);
  std::filesystem::path temp = target;
  // One temporary per process, so that two processes writing the same file
  // (tests running side by side) never rename each other's half.
  temp += ".tmp" + std::to_string(getpid());
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  ok = std::fflush(f) == 0 && ok;
  ok = fsync(fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  std::error_code ec;
  if (ok) {
    std::filesystem::rename(temp, target, ec);
    ok = !ec;
  }
  if (!ok) std::filesystem::remove(temp, ec);
  return ok;
}

}  // namespace host
