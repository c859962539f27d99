/*
 * Replaces one entry of a help file by reading the entries, changing one and writing the file
 * anew. Entries end with '*', so the text itself must hold none.
 */
#include "support/help_files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

void WriteHelpEntry(const std::string& kind, int32_t n, const std::string& text) {
  char name[64];
  if (kind == "status") {
    std::snprintf(name, sizeof name, "data/help/status");
  } else {
    // 32 entries to a file: item 70 goes to item02 as entry 6.
    std::snprintf(name, sizeof name, "data/help/%s%02d", kind.c_str(), n / 32);
  }
  std::filesystem::create_directories("data/help");
  std::vector<std::string> entries;
  {
    // A file not there yet reads as empty. This scope closes it before it is opened again for
    // writing.
    std::ifstream in(name, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t start = 0;
    for (size_t star = bytes.find('*'); star != std::string::npos; star = bytes.find('*', start)) {
      entries.push_back(bytes.substr(start, star - start));
      start = star + 1;
    }
  }
  const size_t entry = static_cast<size_t>(n % 32);
  if (entries.size() <= entry) entries.resize(entry + 1);
  entries[entry] = text;
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  for (const std::string& e : entries) out << e << '*';
}

void WriteItemHelpEntry(int32_t item, const std::string& text) { WriteHelpEntry("item", item, text); }
