/*
 * Writes tables as tab-separated text to a stream that it does not close. A section is a title and
 * a header line, followed by rows made of Row, the field calls and EndRow in that order. Each
 * field writes its own leading tab, so no tab is left over at the end of a row. Texts are
 * converted through one iconv handle kept for the object's lifetime.
 */
#include "table_dump.h"

#include <string>

#include <iconv.h>

#include <cerrno>
#include <vector>

TableDump::TableDump(std::FILE* out) : out_(out) {
  iconv_t cd = iconv_open("UTF-8", "CP932");
  // iconv_open reports failure as -1; null stands for that here, and ToUtf8 then returns the bytes
  // unconverted.
  converter_ = cd == reinterpret_cast<iconv_t>(-1) ? nullptr : cd;
}

TableDump::~TableDump() {
  if (converter_ != nullptr) iconv_close(static_cast<iconv_t>(converter_));
}

void TableDump::Section(const char* name, const char* columns) {
  std::fprintf(out_, "[%s]\nindex\t%s\n", name, columns);
}

void TableDump::Row(int32_t index) { std::fprintf(out_, "%d", index); }

void TableDump::Text(const char* cp932) {
  const std::string text = cp932 == nullptr ? "(null)" : ToUtf8(cp932);
  std::fprintf(out_, "\t%s", text.c_str());
}

void TableDump::Int(int64_t value) { std::fprintf(out_, "\t%lld", static_cast<long long>(value)); }

void TableDump::Hex(uint32_t value) { std::fprintf(out_, "\t0x%08X", value); }

void TableDump::IntList(const int32_t* values, int32_t count) {
  std::string text;
  for (int32_t i = 0; i < count; ++i) {
    if (i > 0) text += ',';
    text += std::to_string(values[i]);
  }
  Text(text.c_str());
}

void TableDump::EndRow() { std::fputc('\n', out_); }

// A byte that does not convert prints as "\xNN", so a bad text still shows.
std::string TableDump::ToUtf8(const char* cp932) {
  std::string in(cp932);
  std::string result;
  if (converter_ == nullptr) return in;
  iconv_t cd = static_cast<iconv_t>(converter_);
  // Resets the handle, so that no state from an earlier text carries over.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* src = in.data();
  size_t src_left = in.size();
  std::vector<char> buffer(in.size() * 4 + 16);
  while (src_left > 0) {
    char* dst = buffer.data();
    size_t dst_left = buffer.size();
    const size_t done = iconv(cd, &src, &src_left, &dst, &dst_left);
    result.append(buffer.data(), dst - buffer.data());
    // E2BIG only means that the buffer is full, so the loop goes on with it emptied. After any
    // other failure the byte at src is printed as hex and stepped over, which lets the loop end: a
    // text cut off after the lead byte 0x83 ends in "\x83".
    if (done == static_cast<size_t>(-1) && errno != E2BIG) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(*src));
      result += escaped;
      ++src;
      --src_left;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return result;
}
