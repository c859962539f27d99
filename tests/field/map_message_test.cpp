/*
 * Checks map messages, choice windows, popups and the event image, both by calling them directly
 * and through scripts run by the event interpreter. A message's text has its codes expanded when
 * it is set; updates then open the window and reveal the text, and closing is a further phase
 * before it vanishes. Choice windows hold their event until a key answers, then send it to the
 * chosen line. Windows, flags and events are shared globals, so cases that reuse them reset what
 * they depend on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "event_fixture.h"
#include "field/script_expression.h"
#include "game/database_links.h"
#include "support/fake_links.h"
#include "ui/window_sources.h"

namespace {

class MapMessages_ : public EventFixture {
 protected:
  void SetUp() override {
    EventFixture::SetUp();
    // Character names come from this fake, which knows numbers 2 and 3. The expansion cases count
    // on other numbers having no name.
    InstallWindowSources(&FakeWindowSources());
    FakeWindowSources().SetCharacter(2, "Mira", "");
    FakeWindowSources().SetCharacter(3, "Oren", "");
  }
};

ScriptExpression Constant(int32_t v) {
  ScriptExpression e;
  e.Value = v;
  return e;
}

}  // namespace

// A code is a dollar sign, a letter and optional digits. With "$mf5" the number is itself read
// from a flag: flag 5 holds 2, so character 2's name appears. An unknown letter loses its dollar
// sign and stays as text.
TEST_F(MapMessages_, TextCodesExpand) {
  GameState.Flag[12] = -3;
  GameState.Flag[5] = 2;
  struct Case {
    const char* text;
    std::string expanded;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"$f12 left", "-3 left"},
      {"[$f]", "[0]"},  // no digits: flag 0
      {"$m3!", "Oren!"},
      {"$m0|$m15|", "||"},
      {"$mf5", "Mira"},
      {"$$", "$"},
      {"a$nb$sc", "a\nb c"},
      {"$x", "x"},
      {"$f200.", "."},  // beyond the 128 flags: nothing
      {"end$", "end"},
  };
  for (const Case& c : cases) {
    MapMessages[0].SetText(c.text, nullptr, nullptr, nullptr, 0, 0);
    EXPECT_EQ(std::string(MapMessages[0].Text), c.expanded) << c.text;
  }
}

// With the game's own links a message names the characters of the character
// table, and in chapter 17 those that have a title by their title.
TEST_F(MapMessages_, TheGamesLinksNameTheCharactersOfTheTable) {
  // Replaces the fake names from SetUp for this test, so the table's characters are looked up
  // instead.
  InstallDatabaseLinks();
  struct Case {
    int32_t month;
    const char* text;
    std::string expanded;
  };
  const Case cases[] = {
      {0, "$m1と$m4", "レーナとボルテ"},
      {0, "$m12!", "レーナ!"},
      {17, "$m4と$m9", "壮年と剣士"},
      {17, "$m1", "レーナ"},  // no title
      {16, "$m4", "ボルテ"},
  };
  for (const Case& c : cases) {
    GameState.CurrentMonth = c.month;
    MapMessages[0].SetText(c.text, nullptr, nullptr, nullptr, 0, 0);
    EXPECT_EQ(std::string(MapMessages[0].Text), c.expanded) << c.text << " in month " << c.month;
  }
}

// 255 characters fit besides the terminator. An expanded number is cut just like plain text: after
// 250 letters there is room for 5 characters of -2000000000, which leaves "-2000".
TEST_F(MapMessages_, LongTextsStayTerminated) {
  const std::string long_text(300, 'a');
  MapMessages[1].SetText(long_text.c_str(), nullptr, nullptr, nullptr, 0, 0);
  EXPECT_EQ(std::string(MapMessages[1].Text), std::string(255, 'a'));
  GameState.Flag[1] = -2000000000;
  std::string near_limit(250, 'b');
  near_limit += "$f1";
  MapMessages[1].SetText(near_limit.c_str(), nullptr, nullptr, nullptr, 0, 0);
  EXPECT_EQ(std::string(MapMessages[1].Text), std::string(250, 'b') + "-2000");
}

TEST_F(MapMessages_, OpensAndRevealsOneCharacterPerFrame) {
  CMapMessage& m = MapMessages[2];
  m.SetText("0123456789", nullptr, nullptr, nullptr, 0, 0);
  EXPECT_TRUE(m.Visible);
  EXPECT_EQ(m.OpenState, 0);
  EXPECT_EQ(m.Revealed, 0);
  int32_t frames = 0;
  while (m.OpenState != CPlaneWindow::kOpenedState) {
    m.Update();
    ++frames;
  }
  // The counter has already reached 1 by the end of the opening, which is why 8 further updates,
  // not 9, bring it to 9.
  EXPECT_EQ(frames, 12);
  // Fully open from here; revealed + 1 characters show.
  int32_t until_full = 0;
  while (m.Revealed + 1 < 10) {
    m.Update();
    ++until_full;
  }
  EXPECT_EQ(m.Revealed, 9);
  EXPECT_EQ(until_full, 8);
  // A closing window stops revealing, so the counter stays where it was.
  m.Close();
  const int32_t revealed = m.Revealed;
  m.Update();
  EXPECT_EQ(m.Revealed, revealed);
}

// Bit 0x1 puts the balloon above the anchor, 0x10 extends it to the left, and 256 centres it on
// the anchor. For reference 0 this gives x = 94 and y = 92.
TEST_F(MapMessages_, BalloonsSitByTheirReferencePoint) {
  ScriptExpression ax = Constant(64), ay = Constant(32), az = Constant(16);
  struct Case {
    int32_t reference;
    double x, y;
  };
  // zoom 64: sx = (64 - 32 + 32) * 2 = 128, sy = (48 - 16 + 16) * 2 = 96;
  // the balloon is 100 x 60; the scroll is (10, 20).
  const Case cases[] = {
      {0, 128 - 24 - 10, 96 + 16 - 20},            // below, to the right
      {0x11, 128 - 100 + 24 - 10, 96 - (48 + 60) - 20},  // above, to the left
      {0x1, 128 - 24 - 10, 96 - (48 + 60) - 20},
      {256, 128 - 50 - 10, 96 - 30 - 20},           // centred
  };
  for (const Case& c : cases) {
    CMapMessage& m = MapMessages[3];
    m.SetText("x", &ax, &ay, &az, c.reference, 0);
    m.PlaceAtAnchor(100, 60, 10, 20);
    EXPECT_DOUBLE_EQ(m.X, c.x) << c.reference;
    EXPECT_DOUBLE_EQ(m.Y, c.y) << c.reference;
    EXPECT_EQ(m.TargetX, static_cast<int32_t>(c.x));
  }
}

// An anchor at the ends of the int range puts the balloon far off screen,
// at a place an int still holds.
TEST_F(MapMessages_, BalloonsAnchoredAtTheIntRangesEndsStayRepresentable) {
  for (int32_t v : {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}) {
    SCOPED_TRACE(v);
    ScriptExpression ax = Constant(v), ay = Constant(0), az = Constant(v);
    CMapMessage& m = MapMessages[3];
    m.SetText("x", &ax, &ay, &az, 0, 0);
    m.PlaceAtAnchor(100, 60, 0, 0);
    EXPECT_EQ(std::abs(m.X), 1e9);
    EXPECT_LE(std::abs(m.Y), 1e9);
    EXPECT_EQ(m.TargetX, static_cast<int32_t>(m.X));
  }
}

// The first number after the text is the line that cancel stands for, here 1, so cancelling leads
// to "no" and flag value 2.
TEST_F(MapMessages_, ATwoWayChoiceJumpsToTheChosenLine) {
  const std::string script =
      "Select2 \"Yes\\nNo\" 1 0 0 0 0 yes no\nyes:\nStore Flag[0] 1\nEnd\nno:\nStore Flag[0] 2\nEnd";
  struct Case {
    bool down, decide, cancel;
    int32_t flag;
  };
  const Case cases[] = {
      {false, true, false, 1},
      {true, true, false, 2},
      {false, false, true, 2},  // cancel takes choice 1
      {false, true, true, 2},   // cancel is tested after decide: its line is taken last
  };
  for (const Case& c : cases) {
    // The previous case leaves a closing window and a finished event behind, so each case starts
    // over.
    ResetEventInterpreter();
    ResetInput();
    Flag(0) = 0;
    Load(script);
    StartEvent(kTriggerTalk, 0, -1, nullptr, false);
    Frame();
    ASSERT_TRUE(MapSelectWindow.Visible);
    EXPECT_EQ(MapSelectWindow.Count, 2);
    EXPECT_STREQ(MapSelectWindow.Text + MapSelectWindow.LineOffsets[1], "No");
    EXPECT_EQ(MapSelectWindow.Height, 22 * 2 + 32);
    // Opening takes 12 frames, so after 15 the window is ready for an answer, and the unchanged
    // flag shows the event is still waiting.
    for (int i = 0; i < 15; ++i) Frame();
    EXPECT_EQ(Flag(0), 0);  // blocked until answered
    if (c.down) {
      // The counter is 1 for this one direct update and cleared right after, so the cursor moves
      // exactly one line before the answer is given.
      GameSystem.VirtualKeyCounters[KeyDown] = 1;
      MapSelectWindow.Update();
      GameSystem.VirtualKeyCounters[KeyDown] = 0;
    }
    Frame(c.decide, c.cancel);
    EXPECT_EQ(Flag(0), c.flag);
    EXPECT_GT(MapSelectWindow.OpenState, CPlaneWindow::kOpenedState);  // closing
  }
}

TEST_F(MapMessages_, ACancelChoiceOutsideTheLinesIsIgnored) {
  Load("Select3 \"a\\nb\\nc\" 5 0 0 0 0 1 1 1\nEnd");
  StartEvent(kTriggerTalk, 0, -1, nullptr, false);
  for (int i = 0; i < 14; ++i) Frame();
  Frame(false, true);
  EXPECT_TRUE(MapSelectWindow.Visible);
  EXPECT_LE(MapSelectWindow.OpenState, CPlaneWindow::kOpenedState);
  // The cursor wraps: up from the first line goes to the third.
  GameSystem.VirtualKeyCounters[KeyUp] = 1;
  MapSelectWindow.Update();
  EXPECT_EQ(MapSelectWindow.Cursor, 2);
  GameSystem.VirtualKeyCounters[KeyUp] = 0;
  GameSystem.VirtualKeyCounters[KeyDown] = 1;
  MapSelectWindow.Update();
  EXPECT_EQ(MapSelectWindow.Cursor, 0);
}

// The script stops at each Wait 1, so its effects are checked in batches. After SetMes come the
// message number, the three anchor values, the reference point and the parameters.
TEST_F(MapMessages_, MessageAndTitleCommands) {
  Load("SetMes \"Hi\" 4 10 20 0 1 16\nMapTitle\nMonthTitle\nChangeMapTitle \"New name\"\nWait 1\n"
       "DelMes 4\nWait 1\nSetMes \"Again\" 4 0 0 0 0 0\nDelMesQ 4\nMapTitle\nEnd");
  StartEvent(kTriggerTalk, 0, -1, nullptr, false);
  ++FieldFrameCounter;
  RunEvents();
  EXPECT_TRUE(MapMessages[4].Visible);
  EXPECT_STREQ(MapMessages[4].Text, "Hi");
  EXPECT_EQ(MapMessages[4].ReferencePoint, 1);
  EXPECT_EQ(MapMessages[4].Parameters, 16);
  EXPECT_EQ(EvalScriptExpression(MapMessages[4].AnchorY), 20);
  EXPECT_EQ(MapTitleTimer, 4);
  EXPECT_EQ(MonthTitleTimer, 1);
  EXPECT_EQ(MapTitle, "New name");
  // A value the command itself would not set: starting a title gives 4, so a 9 at the end shows
  // that the last MapTitle left the running one alone.
  MapTitleTimer = 9;
  RunEvents();
  RunEvents();
  // DelMes starts the closing phase and the message is still there, unlike DelMesQ further down.
  EXPECT_GT(MapMessages[4].OpenState, CPlaneWindow::kOpenedState);  // closing
  RunEvents();
  RunEvents();
  EXPECT_FALSE(MapMessages[4].Visible);  // DelMesQ hides at once
  EXPECT_EQ(MapTitleTimer, 9);           // a running banner is not restarted
}

// A popup lives through 64 updates, rising 0.3 each time from 10 to 29.2, and the 65th removes it.
TEST_F(MapMessages_, PopupsRiseFadeAndGo) {
  AddMapPopup("LP -5", 32, 64, 10, 0xFFFF0000);
  for (int i = 0; i < 64; ++i) UpdateMapPopups();
  ASSERT_EQ(MapPopupList.size(), 1u);
  EXPECT_EQ(MapPopupList.front().Age, 64);
  EXPECT_NEAR(MapPopupList.front().Height, 10.0 + 64 * 0.3, 1e-9);
  UpdateMapPopups();
  EXPECT_TRUE(MapPopupList.empty());
}

TEST_F(MapMessages_, ShowImageLoadsUnlessSkippingAndZeroRemoves) {
  Load("ShowImage 3\nWait 1\nShowImage 0\nWait 1\nShowImage 3\nEnd");
  StartEvent(kTriggerTalk, 0, -1, nullptr, false);
  Frame();
  EXPECT_TRUE(EventImageShown());
  Frame();
  Frame();
  EXPECT_FALSE(EventImageShown());
  EventSkipState = 0x80000020u;
  Frame();
  EXPECT_FALSE(EventImageShown()) << "nothing loads while skipping";
  // The image is shared beyond this test, so it is waited for and then released here instead of
  // being left to the next one.
  EventImage.WaitUntilLoaded();
  EventImage.Release();
}
