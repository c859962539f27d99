#pragma once
// The help texts under data\help: "item%02d", "skill%02d", "comskill%02d"
// (file number = id / 32) and "status". A file holds up to 32 entries, each
// ended by '*'; the entry for n is entry n % 32. A byte 0xFF ends the file.
// What cannot be read gives a notice text: the file ends before the entry is
// complete (three dots), an entry of 1024 characters or more is met (four),
// the file cannot be opened (five).

#include <cstdint>
#include <memory>

#include "ui/item_help_text.h"

// The entry as raw bytes, line breaks as they stand.
std::unique_ptr<char[]> ReadHelpText(const char* path, int32_t n);
// The same read in text mode (CR LF is one line break); inside the wanted
// entry an empty line also ends it, its first line break kept.
std::unique_ptr<char[]> ReadHelpTextLines(const char* path, int32_t n);

// The item's entry read with ReadHelpText, line breaks kept; ids above 384
// (416 too) read the entry of 384.
std::unique_ptr<char[]> GetItemHelpTextRaw(int32_t item);
