#pragma once
// For readers that take only a file name: each input is written to a file in
// a folder private to this process, under the working folder.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

inline const std::string& WriteScratchFile(const uint8_t* data, size_t size) {
  static const std::string path = [] {
    const std::filesystem::path folder =
        std::filesystem::current_path() / ("fuzz-scratch-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    return (folder / "input").string();
  }();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  if (std::fclose(f) != 0) std::abort();
  return path;
}
