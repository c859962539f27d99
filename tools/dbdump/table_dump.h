#pragma once
// Writes tables as tab-separated UTF-8 text: a section line "[Name]", a line
// of column names starting with "index", then one line per row, its index
// first. The game's texts are CP932 and are converted; a null text prints as
// "(null)".

#include <cstdint>
#include <cstdio>
#include <string>

class TableDump {
 public:
  explicit TableDump(std::FILE* out);
  ~TableDump();
  TableDump(const TableDump&) = delete;
  TableDump& operator=(const TableDump&) = delete;

  void Section(const char* name, const char* columns);
  void Row(int32_t index);
  void Text(const char* cp932);
  void Int(int64_t value);
  void Hex(uint32_t value);
  // Numbers joined by commas, as one field.
  void IntList(const int32_t* values, int32_t count);
  void EndRow();

 private:
  std::string ToUtf8(const char* cp932);

  std::FILE* out_;
  void* converter_;  // iconv_t
};
