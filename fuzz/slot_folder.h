#pragma once
// For readers that take a save slot number: the process works in a folder of
// its own under the working folder, with a "save" folder, and each input is
// written as slot 0.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

inline void EnterSlotFolder() {
  const std::filesystem::path folder =
      std::filesystem::current_path() / ("fuzz-slots-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder / "save");
  std::filesystem::current_path(folder);
}

inline void WriteSlotZero(const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen("save/save00", "wb");
  if (!f) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  if (std::fclose(f) != 0) std::abort();
}
