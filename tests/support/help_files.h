#pragma once
// Writes the help text of one item into "data/help/item%02d" under the
// current folder, keeping the file's other entries (missing ones empty).
// Tests that use it run in a scratch folder of their own.

#include <cstdint>
#include <string>

void WriteItemHelpEntry(int32_t item, const std::string& text);
