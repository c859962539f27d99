#pragma once
// The game names its files the Windows way ("data\mapdata\mapdata0001"),
// relative to the working directory. These calls map such names to paths and
// read and write whole files.

#include <cstdint>
#include <cstdio>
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
// read, is no regular file (a FIFO or device would block or never end), or
// is larger than `max_bytes`, which every reader sets to the largest file of
// its format.
bool ReadWholeFile(std::string_view game_name, std::vector<uint8_t>& out, size_t max_bytes);

// Opens a regular file for reading ("rb"); null for anything else, without
// waiting on a FIFO that has no writer.
std::FILE* OpenRegularFile(std::string_view game_name);

// Writes the file through a temporary file in the same folder ("<name>.tmp"
// and the process id, created exclusively) that is synced, renamed over the
// old one, and the folder synced after it, so a failed or killed write never
// leaves a half-written file. Temporaries that killed writers left behind are
// removed first. Does not create folders: a missing folder is a failed write.
bool WriteWholeFileAtomic(std::string_view game_name, const void* data, size_t size);

}  // namespace host
