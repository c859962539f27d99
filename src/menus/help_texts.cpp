/*
 * Cuts single entries out of the help files. ReadStart loads a bounded first part of a file, Read
 * walks it byte by byte, counting '*' marks until it reaches the wanted entry, and the item
 * functions turn an item id into a file name and an entry number. When a read fails, the caller
 * gets a notice text instead of a null pointer, so the result can be drawn as it is.
 */
#include "menus/help_texts.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "database/item_data.h"
#include "host/file_system.h"

namespace {

constexpr int32_t kEntriesPerFile = 32;
constexpr size_t kLongestEntry = 1023;
// No wanted entry lies further in: entries 0-31 of at most 1023 characters,
// each with its star, and a CR before every line break in text mode.
constexpr size_t kBytesLookedAt = 2 * kEntriesPerFile * (kLongestEntry + 1) + 2;

constexpr const char* kFileEnded = "\n準備中です。。。";
constexpr const char* kEntryTooLong = "\n準備中です。。。。";
constexpr const char* kNoFile = "\n準備中です。。。。。";

std::unique_ptr<char[]> Copy(const std::string& text) {
  auto copy = std::make_unique<char[]>(text.size() + 1);
  std::memcpy(copy.get(), text.c_str(), text.size() + 1);
  return copy;
}

// Only regular files are opened, so a FIFO under data\ cannot hang a menu.
bool ReadStart(const char* path, std::vector<char>& bytes) {
  const std::filesystem::path file = host::GamePath(path);
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  bytes.resize(kBytesLookedAt);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file shorter than the limit sets the stream's fail state, but gcount still gives the bytes
  // read, so the buffer is cut to those.
  bytes.resize(static_cast<size_t>(in.gcount()));
  return true;
}

std::unique_ptr<char[]> Read(const char* path, int32_t n, bool text_mode) {
  std::vector<char> bytes;
  if (!ReadStart(path, bytes)) return Copy(kNoFile);
  // The second remainder keeps negative numbers in range: -1 gives 31, while 37 gives 5.
  const int32_t wanted = ((n % kEntriesPerFile) + kEntriesPerFile) % kEntriesPerFile;
  int32_t entry = 0;
  std::string text;
  size_t length = 0;  // characters of the entry being scanned
  for (size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (static_cast<unsigned char>(c) == 0xFF) break;
    if (text_mode && c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    if (c == '*') {
      if (entry == wanted) return Copy(text);
      ++entry;
      length = 0;
      continue;
    }
    // Skipped entries are measured too, so an overlong one ahead of the wanted entry also ends the
    // read with a notice.
    if (++length > kLongestEntry) return Copy(kEntryTooLong);
    if (entry != wanted) continue;
    // For "A\n\nB" the result is "A\n": the second break ends the entry and is not stored.
    if (text_mode && c == '\n' && !text.empty() && text.back() == '\n') return Copy(text);
    text.push_back(c);
  }
  return Copy(kFileEnded);
}

}  // namespace

std::unique_ptr<char[]> ReadHelpText(const char* path, int32_t n) { return Read(path, n, false); }

std::unique_ptr<char[]> ReadHelpTextLines(const char* path, int32_t n) {
  return Read(path, n, true);
}

std::unique_ptr<char[]> GetItemHelpText(int32_t item, bool keep_line_breaks) {
  // This null must be caught before the loop below, which reads through the pointer.
  if (item == ItemId::None) return nullptr;
  if (item > ItemId::FirstSeed) item = ItemId::FirstSeed;
  char path[40];
  std::snprintf(path, sizeof path, "data\\help\\item%02d", item / 32);
  std::unique_ptr<char[]> text = ReadHelpTextLines(path, item);
  if (!keep_line_breaks) {
    for (char* c = text.get(); *c != '\0'; ++c) {
      if (*c == '\n') *c = ' ';
    }
  }
  return text;
}

std::unique_ptr<char[]> GetItemHelpTextRaw(int32_t item) {
  if (item > ItemId::FirstSeed) item = ItemId::FirstSeed;
  char path[40];
  std::snprintf(path, sizeof path, "data\\help\\item%02d", item / 32);
  return ReadHelpText(path, item);
}
