#pragma once
// The game names its files the Windows way ("data\mapdata\mapdata0001"),
// relative to the working directory. These calls map such names to paths and
// read and write whole files.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// Turns a game file name into a path relative to the working directory:
// backslashes become separators, everything else is kept as it is.
std::filesystem::path GamePath(std::string_view game_name);

bool FileExists(std::string_view game_name);

// Reads the whole file. False (and `out` emptied) when it cannot be opened or
// read, or is larger than `max_bytes`.
bool ReadWholeFile(std::string_view game_name, std::vector<uint8_t>& out,
                   size_t max_bytes = size_t{1} << 30);

// Writes the file through a temporary file in the same folder that is renamed
// over the old one, so a failed write never leaves a half-written file. Does
// not create folders: a missing folder is a failed write.
bool WriteWholeFileAtomic(std::string_view game_name, const void* data, size_t size);

}  // namespace host
