/*
 * Writes tutorial files, opens them through OpenMenu and checks what the menu holds, which sounds
 * it plays and what it draws. Most tests build the file text by hand, open it by number, run a
 * frame without a key and then page with single key frames. The fixture gives each test a new game
 * and a freshly generated tutorial set. Sounds are read from a log that covers only what happens
 * after its creation, so where a test creates it relative to Open decides whether the opening is
 * in it.
 */
#include "menus/tutorial_menu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "datagen/tutorial_set.h"
#include "game/game_state.h"
#include "platform/input.h"
#include "support/menu_recorder.h"
#include "support/sound_effect_log.h"
#include "ui/golden_draws.h"

namespace {

void Frame(int key = -1) {
  UpdateMenusWithKey(key);
}

// The directory data/tutorial has to exist already, since ofstream creates only the file. Binary
// mode keeps LF and CR LF exactly as given, which the tests on line ends and byte counts depend
// on.
void WriteTutorial(int tutorial, const std::string& text) {
  char name[48];
  std::snprintf(name, sizeof name, "data/tutorial/tutorial%02d", tutorial);
  std::ofstream(name, std::ios::binary) << text;
}

// Page k: caption "Pk", picture k, text "text k\n".
std::string Pages(const std::string& count, int pages) {
  // The count is free text and independent of the pages written, so a test can pair "99999999999"
  // with one page. The line before the first asterisk belongs to no page.
  std::string text = "Title\n" + count + "\nnotes before the pages\n*\n";
  for (int k = 0; k < pages; ++k) {
    text += "P" + std::to_string(k) + "\n" + std::to_string(k) + "\ntext " + std::to_string(k) + "\n*\n";
  }
  return text;
}

class TutorialMenu : public GoldenDrawFixture {
 protected:
  void SetUp() override {
    GoldenDrawFixture::SetUp();
    // Slot 10 is the font the page's caption is drawn with in APageDraws.
    ASSERT_TRUE(CreateFontSlot(10, 18, 1000, false, "ＭＳ Ｐゴシック"));
    ResetMenusForTest();
    ResetInput();
    GameState = {};
    NewGame(GameState);
    // Writes below the working directory, where WriteTutorial's relative paths point as well.
    ASSERT_TRUE(datagen::WriteTutorialSet("."));
  }
  void TearDown() override {
    ResetMenusForTest();
    ResetInput();
    // An observer left set would go on receiving the draws of later tests.
    DrawnTextObserver = nullptr;
    GameState = {};
    GoldenDrawFixture::TearDown();
  }
  static CTutorialMenu* Open(int32_t tutorial) {
    // The cast gives null for a menu of another type, so callers assert the pointer before using
    // it.
    return dynamic_cast<CTutorialMenu*>(OpenMenu(MenuType::TutorialMenu, MenuRoot, tutorial));
  }
};

TEST_F(TutorialMenu, AGeneratedTutorialReadsPageByPage) {
  CTutorialMenu* menu = Open(3);
  ASSERT_NE(menu, nullptr);
  EXPECT_STREQ(menu->Title, "チュートリアル 03");
  EXPECT_EQ(menu->PageCount, 2);
  EXPECT_EQ(menu->CurrentPage, 0);
  EXPECT_STREQ(menu->Caption, "1 ページ目");
  EXPECT_STREQ(menu->PageText, "生成されたデータの仮のページです。\n二行目の文。\n")
      << "the text keeps its line breaks";
  EXPECT_NE(menu->Picture.GetTexture(), host::kNoTexture);
  EXPECT_EQ(menu->PageWindow.X, 20);
  EXPECT_EQ(menu->PageWindow.Y, 80);
  EXPECT_EQ(menu->PageWindow.Width, 600);
  EXPECT_EQ(menu->PageWindow.Height, 320);
  EXPECT_EQ(menu->PageWindow.TargetX, 20);
  EXPECT_EQ(menu->PageWindow.HomeY, 80);
  Frame();

  // Created after Open, so the opening sound is not in the log and the first Take holds the page
  // turn only.
  SoundEffectLog sounds;
  Frame(KeyDecide);
  EXPECT_EQ(menu->CurrentPage, 1);
  EXPECT_STREQ(menu->Caption, "2 ページ目");
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{0});
  Frame(KeyDecide);
  EXPECT_EQ(menu->State, 1) << "past the last page it closes";
  EXPECT_EQ(menu->CurrentPage, 1);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{2});
}

// Forward with decide or right, back with cancel or left; back never leaves
// the first page and never closes, forward past the last page closes.
TEST_F(TutorialMenu, PagingForwardAndBack) {
  WriteTutorial(20, Pages("3", 3));
  struct Step {
    int key;
    int32_t page;
    int32_t sound;
    int32_t state;
  } steps[] = {
      {KeyCancel, 0, 0, 0}, {KeyLeft, 0, 0, 0},  {KeyRight, 1, 0, 0}, {KeyDecide, 2, 0, 0},
      {KeyLeft, 1, 0, 0},   {KeyCancel, 0, 0, 0}, {KeyRight, 1, 0, 0}, {KeyRight, 2, 0, 0},
      {KeyUp, 2, -1, 0},    {KeyDecide, 2, 2, 1},
  };
  CTutorialMenu* menu = Open(20);
  ASSERT_NE(menu, nullptr);
  Frame();
  SoundEffectLog sounds;
  int n = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(n++);
    Frame(s.key);
    EXPECT_EQ(menu->CurrentPage, s.page);
    EXPECT_EQ(menu->Caption, "P" + std::to_string(s.page));
    EXPECT_EQ(menu->PageText, "text " + std::to_string(s.page) + "\n");
    // A sound of -1 stands for silence: the up key must leave the log empty as well as the page
    // unchanged.
    EXPECT_EQ(sounds.Take(), s.sound >= 0 ? std::vector<int32_t>{s.sound} : std::vector<int32_t>{});
    EXPECT_EQ(menu->State, s.state);
  }
}

// A count below 1 counts as 1: the first page's decide closes. A count past
// the pages the file holds shows empty pages, no picture.
TEST_F(TutorialMenu, BadPageCounts) {
  struct Case {
    std::string file;
    int32_t count;
  } cases[] = {
      {Pages("0", 2), 1},         {Pages("-7", 2), 1},       {Pages("two", 2), 1},
      {"Title", 1},               {Pages(" 2", 2), 2},       {Pages("99999999999", 1), 2147483647},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.substr(0, 12));
    // Closes the previous case's menu before file 21 is rewritten and opened again.
    ResetMenusForTest();
    WriteTutorial(21, c.file);
    CTutorialMenu* menu = Open(21);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->PageCount, c.count);
    Frame();
    SoundEffectLog sounds;
    Frame(KeyDecide);
    // With one page, decide on page 0 is already past the end and closes. With 2 or 2147483647 it
    // moves to page 1, whether or not the file holds that page.
    if (c.count == 1) {
      EXPECT_EQ(menu->State, 1);
      EXPECT_EQ(sounds.Take(), std::vector<int32_t>{2});
    } else {
      EXPECT_EQ(menu->State, 0);
      EXPECT_EQ(menu->CurrentPage, 1);
    }
  }

  WriteTutorial(22, Pages("4", 2));
  CTutorialMenu* menu = Open(22);
  ASSERT_NE(menu, nullptr);
  Frame();
  // The file holds pages 0 and 1 but declares 4. Two decides reach page 2, which is empty; the
  // third goes to page 3 and the fourth closes, so the declared count sets the end.
  Frame(KeyDecide);
  Frame(KeyDecide);
  EXPECT_EQ(menu->CurrentPage, 2);
  EXPECT_STREQ(menu->Caption, "");
  EXPECT_STREQ(menu->PageText, "");
  EXPECT_FALSE(menu->Picture.HasRecord());
  Frame(KeyDecide);
  Frame(KeyDecide);
  EXPECT_EQ(menu->State, 1);
}

TEST_F(TutorialMenu, AMissingFileClosesAtOnceAndAVanishedOneSaysSo) {
  // Created before Open, unlike in the other tests, because the opening's own sounds are checked
  // here.
  SoundEffectLog sounds;
  CTutorialMenu* menu = Open(40);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(sounds.Take(), (std::vector<int32_t>{1, 4})) << "the opening, then the refusal";
  EXPECT_EQ(menu->State, 1);
  EXPECT_FALSE(menu->PageWindow.Visible);

  ResetMenusForTest();
  WriteTutorial(23, Pages("2", 2));
  menu = Open(23);
  ASSERT_NE(menu, nullptr);
  Frame();
  // Removed while page 0 is shown: the turn to page 1 reads the file again and finds it gone. The
  // page count from the opening still holds, so the key turns the page and the menu stays open.
  std::filesystem::remove("data/tutorial/tutorial23");
  Frame(KeyRight);
  EXPECT_EQ(menu->CurrentPage, 1);
  EXPECT_STREQ(menu->Caption, "エラー：ファイルが存在しません。");
  EXPECT_STREQ(menu->PageText, "");
  EXPECT_FALSE(menu->Picture.HasRecord());
  EXPECT_EQ(menu->State, 0);
}

// Texts longer than their buffers keep the whole characters that fit; a
// file with CR LF line ends reads as one with LF.
TEST_F(TutorialMenu, LongTextsAreCutAtWholeCharacters) {
  std::string caption;
  for (int i = 0; i < 40; ++i) caption += "字";  // 80 bytes
  std::string text;
  for (int line = 0; line < 12; ++line) {  // 101 bytes a line: byte 1026 leads a character
    for (int i = 0; i < 50; ++i) text += "文";
    text += "\r\n";
  }
  WriteTutorial(24, "T\r\n1\r\n*\r\n" + caption + "\r\n0\r\n" + text + "*\r\n");
  CTutorialMenu* menu = Open(24);
  ASSERT_NE(menu, nullptr);
  EXPECT_STREQ(menu->Title, "T");
  EXPECT_EQ(menu->PageCount, 1);
  // 62 bytes are 31 characters of two bytes; a 63rd byte would be half of the next one.
  EXPECT_EQ(std::strlen(menu->Caption), 62u);
  EXPECT_EQ(std::string(menu->Caption), caption.substr(0, 62));
  const std::string kept = menu->PageText;
  const std::string lf_text = [&] {
    std::string t = text;
    // Erases only the CR of each pair, so each pass leaves one pair fewer and the loop ends.
    for (size_t p; (p = t.find("\r\n")) != std::string::npos;) t.erase(p, 1);
    return t;
  }();
  // Ten lines of 100 text bytes and an LF make 1010 bytes; eight more characters of the eleventh
  // line bring it to 1026.
  EXPECT_EQ(kept.size(), 1026u) << "1027 would split a character";
  EXPECT_EQ(kept, lf_text.substr(0, 1026));
  EXPECT_NE(menu->Picture.GetTexture(), host::kNoTexture);
}

// A file that ends in the middle of its last page, without a line break:
// the last line is still read and drawn.
TEST_F(TutorialMenu, ALastLineWithoutItsLineBreakIsKept) {
  WriteTutorial(26, "T\n1\n*\ncap\n0\nfirst\nlast");
  CTutorialMenu* menu = Open(26);
  ASSERT_NE(menu, nullptr);
  EXPECT_STREQ(menu->PageText, "first\nlast");
  menu->PageWindow.FinishOpening();
  // Static so that the lambda reaches it without a capture; it outlives the test body and is
  // therefore cleared before use.
  static std::vector<std::string> texts;
  texts.clear();
  DrawnTextObserver = [](const DrawnText& t) { texts.emplace_back(t.Text); };
  menu->Draw();
  DrawnTextObserver = nullptr;
  // The caption gets its page number, counted from 1, as a prefix, and each line of the page text
  // is a draw of its own.
  const std::vector<std::string> expected = {"T", "1.cap", "first", "last", "Page 1 / 1"};
  EXPECT_EQ(texts, expected);
}

// The page on the recorder: the title bar, the numbered caption in red,
// the rule, the text lines, the picture in its frame and the page count.
TEST_F(TutorialMenu, APageDraws) {
  WriteTutorial(25, "使い方\n2\n*\n歩く\n5\n一行目\n二行目\n*\n走る\n6\n三行目\n*\n");
  CTutorialMenu* menu = Open(25);
  ASSERT_NE(menu, nullptr);
  menu->PageWindow.FinishOpening();
  const int pitch = GetFontSlot(0).Height + 6;
  TakeDraws();
  menu->Draw();
  // The client area starts 16 pixels inside the window, at (36, 96), and is 576 by 296. A text's
  // box runs to its far edges: the caption, 10 right and 35 down, gets 566 by 261. The picture's
  // backing is 2 pixels larger on each side than the 200 by 240 sprite.
  ExpectDrawn({
      FrameAt(20, 80, 600, 320, 0xFFFFFFFF),
      FillAt(28, 112, 320, 8, 0x8080FFB0),
      TextAt(36, 96, 576, 296, 6, "使い方", 0),
      TextAt(46, 131, 566, 261, 10, "1.歩く", 0xFFB00000),
      FillAt(46, 151, 320, 2, 0xFFB0B080),
      TextAt(56, 161, 556, 231, 0, "一行目", 0),
      TextAt(56, 161 + pitch, 556, 231 - pitch, 0, "二行目", 0),
      FillAt(384, 104, 204, 244, 0xFFB08020),
      SpriteAt(0, 0, 200, 240, 386, 106, 200, 240, 0xFFFFFFFF, 0, &menu->Picture),
      TextAt(366, 366, 246, 26, 0, "Page 1 / 2", 0, TextCenter),
  });

  static std::vector<uint32_t> alphas;
  DrawnTextObserver = [](const DrawnText& t) { alphas.push_back(t.Colour >> 24); };
  // Puts the window back into a partly opened state after the full draw above.
  menu->PageWindow.OpenState = 5;
  menu->Draw();
  DrawnTextObserver = nullptr;
  // Without this, a draw that sent no texts would pass the loop below unchecked.
  ASSERT_FALSE(alphas.empty());
  for (uint32_t alpha : alphas) EXPECT_EQ(alpha, 0u) << "texts are transparent while it opens";
}

}  // namespace
