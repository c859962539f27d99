/*
 * Checks how numbered entries, each closed by a star, are read from help files, first by path and
 * then by item id. Where no text can be read, the number of full stops in the placeholder tells
 * why: three for an entry not found, four for an over-long one, five for an unreadable file.
 */
#include "menus/help_texts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/help_files.h"
#include "support/scratch_folder.h"

namespace {

class HelpTexts : public ScratchFolderTest {
 protected:
  static void Write(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories("data/help");
    // Binary mode keeps the \r\n pairs and the 0xFF byte as given; the temporary stream closes
    // with the statement, so the bytes are on file before any read.
    std::ofstream("data/help/" + name, std::ios::binary) << bytes;
  }
};

TEST_F(HelpTexts, EntriesAndFallbacks) {
  Write("abc", "A*B*C*");
  Write("lines", "first\r\n\r\nsecond*");
  Write("open", "A*B");
  Write("ff", "A*B\xFF*");
  Write("long", "A*" + std::string(1024, 'x') + "*C*");
  // 1023 bytes is the longest entry that fits; the 1024 above fail even when only skipped to reach
  // entry 2.
  Write("longest", std::string(1023, 'y') + "*");
  struct Case {
    const char* file;
    int32_t n;
    bool lines;
    std::string text;
  } cases[] = {
      {"abc", 0, false, "A"},
      {"abc", 33, false, "B"},  // entry n % 32
      {"abc", 2, true, "C"},
      {"lines", 0, false, "first\r\n\r\nsecond"},
      {"lines", 0, true, "first\n"},  // an empty line ends the entry
      {"open", 1, false, "\n準備中です。。。"},  // no closing star
      {"abc", 5, false, "\n準備中です。。。"},
      {"ff", 1, false, "\n準備中です。。。"},    // 0xFF ends the file
      {"long", 2, false, "\n準備中です。。。。"},  // an over-long entry on the way
      {"long", 0, false, "A"},
      {"longest", 0, false, std::string(1023, 'y')},
      {"missing", 0, false, "\n準備中です。。。。。"},
  };
  for (const Case& c : cases) {
    const std::string path = std::string("data\\help\\") + c.file;
    auto text = c.lines ? ReadHelpTextLines(path.c_str(), c.n) : ReadHelpText(path.c_str(), c.n);
    // Stops here on null, since building a std::string from it is undefined.
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text.get()), c.text) << c.file << " " << c.n << " " << c.lines;
  }
}

TEST_F(HelpTexts, ItemTextsShareTheSeedEntryAndLoseTheirLineBreaks) {
  WriteItemHelpEntry(33, "剣の\n説明");
  WriteItemHelpEntry(384, "種の説明");
  EXPECT_STREQ(GetItemHelpText(33, false).get(), "剣の 説明");
  EXPECT_STREQ(GetItemHelpText(33, true).get(), "剣の\n説明");
  for (int32_t seed : {384, 400, 415}) EXPECT_STREQ(GetItemHelpText(seed, true).get(), "種の説明");
  // Ids 384 to 415 share one text; 416 gives null here, though the raw call still returns the seed
  // text.
  EXPECT_EQ(GetItemHelpText(416, true), nullptr);
  EXPECT_STREQ(GetItemHelpTextRaw(416).get(), "種の説明");
}

TEST_F(HelpTexts, OnlyRegularFilesAreRead) {
  // Item 1 is looked up in item00, so the folder must have that name.
  std::filesystem::create_directories("data/help/item00");  // a folder in a file's place
  EXPECT_STREQ(GetItemHelpText(1, true).get(), "\n準備中です。。。。。");
}

}  // namespace
