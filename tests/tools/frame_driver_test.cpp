/*
 * Checks the key tape parser and the driver that runs the game frame by frame. Tape text goes in
 * and comes out as a list of key events, or as a message naming the line that failed. The driver
 * tests build a driver, check Ok() before anything else, step it, and then look at what the frames
 * left behind: key counters, recorded calls and texts, or pixels. Game hooks are process-wide
 * state, so a test that needs its own sets them before it builds the driver.
 */
#include "support/frame_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/key_codes.h"
#include "host/render_device.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/game_hooks.h"
#include "platform/input.h"
#include "support/test_pattern_hooks.h"

namespace {

using testing_support::FrameDriver;
using testing_support::ParseKeyTape;
using testing_support::TapeEvent;

TEST(KeyTape, ReadsEventsAndSkipsCommentsAndBlankLines) {
  std::vector<TapeEvent> events;
  std::string error;
  // Keys may be names in either case or hex codes: "c" gives C and 0x2c gives Z. A lone digit is
  // the key with that label, so "1" is Digit1, not key code 1.
  ASSERT_TRUE(ParseKeyTape("# a tape\n\n3 C down\n  10 c up   # decide again\n11 1 down\n12 0xCB down\n13 0x2c up\n",
                           &events, &error))
      << error;
  EXPECT_EQ(events, (std::vector<TapeEvent>{{3, host::key::C, true},
                                            {10, host::key::C, false},
                                            {11, host::key::Digit1, true},
                                            {12, host::key::Left, true},
                                            {13, host::key::Z, false}}));
}

// Frames count from 1, so 0 is refused. Hex codes must carry the 0x prefix: 44 is 0x2c in decimal,
// yet "44" is an unknown key. 0x100 no longer fits in one byte.
TEST(KeyTape, NamesTheFirstBadLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"1 Z down\n0 Z down\n", "line 2: bad frame number \"0\""},
      {"x Z down\n", "line 1: bad frame number \"x\""},
      {"4 Nope down\n", "line 1: unknown key \"Nope\""},
      {"4 0x100 down\n", "line 1: unknown key \"0x100\""},
      {"4 44 down\n", "line 1: unknown key \"44\""},
      {"4 Z held\n", "line 1: expected down or up, not \"held\""},
      {"4 Z\n", "line 1: expected \"FRAME KEY down|up\""},
      {"4 Z up now\n", "line 1: expected \"FRAME KEY down|up\""},
  };
  for (const auto& c : cases) {
    std::vector<TapeEvent> events;
    std::string error;
    EXPECT_FALSE(ParseKeyTape(c.text, &events, &error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

TEST(FrameDriver, TapeKeysReachTheGameOnTheirFrame) {
  FrameDriver driver;
  ASSERT_TRUE(driver.Ok()) << driver.Error();
  driver.SetTape({{3, host::key::C, true}, {5, host::key::C, false}});
  driver.Step(2);
  // Two frames have run, so the event for frame 3 must still be waiting; the next step delivers
  // it.
  EXPECT_EQ(GameSystem.VirtualKeyCounters[KeyDecide], 0);
  driver.Step(1);
  EXPECT_EQ(GameSystem.VirtualKeyCounters[KeyDecide], 1);
  driver.Step(2);
  EXPECT_EQ(GameSystem.VirtualKeyCounters[KeyDecide], 0);
  EXPECT_EQ(driver.FrameNumber(), 5);
  EXPECT_EQ(driver.Recorder()->PresentCount(), 5);
}

// A long run on the recorder keeps one frame of calls and texts, not all of
// them; a test that reads several frames together keeps them.
TEST(FrameDriver, EachFrameStartsEmptyUnlessFramesAreKept) {
  // Static storage lets the hook lambdas reach the counter without capturing it.
  static int frame = 0;
  GameHooks hooks = TestPatternHooks();
  hooks.InitResources = [] {
    frame = 0;
    CreateFontSlot(0, 15, 1000, false, "ＭＳ Ｐゴシック");
  };
  hooks.DrawGame = [] {
    FillGradientRect(0, 0, 10, 10, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
    DrawFontText(0, 0, -1, -1, 0, ("frame " + std::to_string(++frame)).c_str(), 0, 0);
  };
  SetGameHooks(hooks);
  FrameDriver driver;
  ASSERT_TRUE(driver.Ok()) << driver.Error();
  ASSERT_NE(GetFontSlot(0).Font, nullptr) << "the Japanese fonts are not installed";
  // Counts presents among the calls still held, unlike PresentCount(), which the test above reads
  // as a running total.
  auto presents = [&] {
    const auto& calls = driver.Recorder()->Calls();
    return std::count_if(calls.begin(), calls.end(),
                         [](const auto& c) { return c.op == host::RecordingDevice::Op::Present; });
  };

  // Eleven frames bring the counter to two digits, so "frame 11" and "frame 51" have equally many
  // characters and their call counts can be compared.
  driver.Step(11);
  const size_t one_frame = driver.Recorder()->Calls().size();  // a text of the same length
  driver.Step(40);
  EXPECT_EQ(driver.Recorder()->Calls().size(), one_frame);
  EXPECT_EQ(presents(), 1);
  ASSERT_EQ(driver.DrawnTexts().size(), 1u);
  EXPECT_EQ(driver.DrawnTexts()[0].text, "frame 51");
  EXPECT_TRUE(driver.DrewText("frame 51"));
  EXPECT_FALSE(driver.DrewText("frame 50"));

  // Turning this on drops nothing: frame 51 stays, and three more steps make four, 51 to 54.
  driver.KeepFrames(true);
  driver.Step(3);
  EXPECT_EQ(presents(), 4);
  ASSERT_EQ(driver.DrawnTexts().size(), 4u);
  EXPECT_EQ(driver.DrawnTexts()[0].text, "frame 51");
  EXPECT_EQ(driver.DrawnTexts()[3].text, "frame 54");

  // The next step clears the kept frames, leaving frame 55 alone.
  driver.KeepFrames(false);
  driver.Step(1);
  EXPECT_EQ(presents(), 1);
  ASSERT_EQ(driver.DrawnTexts().size(), 1u);
  EXPECT_EQ(driver.DrawnTexts()[0].text, "frame 55");
}

TEST(FrameDriver, SavesTheFrameAsBmp) {
  FrameDriver::Options options;
  // Reading pixels back needs a device that really draws.
  options.device = FrameDriver::Device::SoftwareGL;
  FrameDriver driver(options);
  if (!driver.Ok()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << driver.Error();
  driver.Step(1);
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(driver.ReadFrame(&pixels));
  EXPECT_EQ(pixels[0], 0xFFFFFFFFu);  // the test pattern's first colour bar
  std::string error;
  ASSERT_TRUE(driver.SaveFrameBmp("frame.bmp", &error)) << error;
  std::ifstream in("frame.bmp", std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // 54 bytes of headers, then 24-bit pixels. A row is 640 * 3 = 1920 bytes, a multiple of 4, so no
  // padding is added.
  ASSERT_EQ(bytes.size(), 54u + 640 * 480 * 3);
  EXPECT_EQ(bytes[0], 'B');
  // Bottom-up: the last row of the file is the top row of the picture.
  const size_t top_left = 54 + static_cast<size_t>(479) * 640 * 3;
  // The cast matters where char is signed, as 0xFF would otherwise compare as -1.
  EXPECT_EQ(static_cast<uint8_t>(bytes[top_left]), 0xFF);
  std::filesystem::remove("frame.bmp");
}

}  // namespace
