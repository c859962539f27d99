#pragma once
// Writes help texts into "data/help" under the current folder, keeping each
// file's other entries (missing ones empty). Tests that use it run in a
// scratch folder of their own.

#include <cstdint>
#include <string>

// Entry n of a numbered help file: kind "item", "skill" or "comskill" gives
// "<kind>%02d" with n / 32; "status" is the one status file.
void WriteHelpEntry(const std::string& kind, int32_t n, const std::string& text);
void WriteItemHelpEntry(int32_t item, const std::string& text);
