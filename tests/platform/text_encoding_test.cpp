#include <gtest/gtest.h>

#include <string_view>

namespace {

// Literals are compiled to CP932, so the game's byte counts hold.
TEST(TextEncoding, LiteralsAreCp932Bytes) {
  struct Case {
    std::string_view text;
    std::string_view bytes;
  } cases[] = {
      {"表", "\x95\x5C"},
      {"ソ", "\x83\x5C"},
      {"あ", "\x82\xA0"},
      {"Ⅱ", "\x87\x55"},
      {"･", "\xA5"},
      {"★", "\x81\x9A"},
      {"data\\se\\%02d.wav", "data\x5Cse\x5C%02d.wav"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.text, c.bytes) << "case of " << c.bytes.size() << " bytes";
  }
}

}  // namespace
