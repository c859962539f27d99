/*
 * Turns raw key, mouse and pad state into held-frame counters and checks them, first through the
 * counting step alone, then through the framework with a scripted device in place of hardware. A
 * test sets state on the device, runs a frame and reads the result: polling steps the counters of
 * each device, then the second call merges keyboard and pad into the logical keys. The counters
 * live in the globals Framework and GameSystem, so the fixture rebuilds and resets them for each
 * test.
 */
#include "platform/input.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host/input_device.h"
#include "host/key_codes.h"
#include "host/render_device.h"

namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Framework.Release(true);
    auto input = std::make_unique<host::ScriptedInput>();
    in = input.get();
    in->SetPadPresent(true);
    // The move passes on ownership but not a new address, so in still reaches the device that the
    // framework now polls.
    ASSERT_TRUE(Framework.InitWithDevice(std::make_unique<host::RecordingDevice>(), std::move(input)));
    // An inactive window keeps the counters at 0, so nothing would be counted without this.
    Framework.WindowActive = true;
    ResetInput();
  }
  void TearDown() override { Framework.Release(true); }

  // The order matters: logical keys are built from the counters that polling has just stepped, so
  // with the calls swapped they would lag one frame behind.
  void Frame() {
    Framework.PollInput();
    UpdateVirtualKeys();
  }

  host::ScriptedInput* in = nullptr;
};

TEST(InputCounter, CountsHeldFramesAndMarksTheReleaseOnce) {
  const bool held[] = {true, true, true, false, false, true, false, true, true, false};
  // A press right after the release mark only climbs from -1 to 0, so it shows as 1 a frame late:
  // frames 7 to 9 give -1, 0, 1.
  const int want[] = {1, 2, 3, -1, 0, 1, -1, 0, 1, -1};
  InputCounter c = 0;
  for (size_t i = 0; i < std::size(held); ++i) {
    c = StepInputCounter(c, held[i]);
    EXPECT_EQ(c, want[i]) << "frame " << i + 1;
  }
}

TEST_F(InputTest, KeyRepeatFiresOnPressThenEveryThirdFrameAfterTwenty) {
  in->SetKey(host::key::Down, true);
  std::vector<int> fired;
  for (int frame = 1; frame <= 30; ++frame) {
    Frame();
    EXPECT_EQ(GameSystem.VirtualKeyCounters[KeyDown], frame);
    if (KeyRepeat(KeyDown) == 1) fired.push_back(frame);
  }
  // The gaps are 20, 3, 3 and 3 frames, so 30 frames cover the long pause and three short repeats.
  EXPECT_EQ(fired, (std::vector<int>{1, 21, 24, 27, 30}));
  in->SetKey(host::key::Down, false);
  Frame();
  // The idle pad input (0) outweighs the keyboard's release mark (-1): a
  // logical key never shows a release frame.
  EXPECT_EQ(Framework.KeyCounters[host::key::Down], -1);
  EXPECT_EQ(KeyRepeat(KeyDown), 0);
}

TEST_F(InputTest, LogicalKeyTakesTheLongerOfKeyboardAndPad) {
  in->SetKey(host::key::C, true);  // decide on the keyboard
  Frame();
  Frame();
  in->SetPadButton(0, true);  // and on the pad (button 0 = input 4 = key 4's default)
  Frame();
  EXPECT_EQ(Framework.PadCounters[kPadFirstButton], 1);
  // The keyboard has counted 3 frames and the pad 1; the larger count wins.
  EXPECT_EQ(GameSystem.VirtualKeyCounters[KeyDecide], 3);
  in->SetKey(host::key::C, false);  // the pad still holds it: no release
  Frame();
  EXPECT_EQ(Framework.KeyCounters[host::key::C], -1);
  // The larger of -1 and 2: the key stays held, though its count steps back from 3.
  EXPECT_EQ(GameSystem.VirtualKeyCounters[KeyDecide], 2);
  in->SetPadButton(0, false);
  Frame();
  // The pad now carries the -1 and the keyboard has moved on to 0, so the larger is 0.
  EXPECT_EQ(GameSystem.VirtualKeyCounters[KeyDecide], 0);
}

TEST_F(InputTest, KeyboardKeysOfEveryLogicalKey) {
  struct Case {
    int key;
    uint8_t code;
  } cases[] = {{KeyLeft, host::key::Left},   {KeyUp, host::key::Up},       {KeyRight, host::key::Right},
               {KeyDown, host::key::Down},   {KeyDecide, host::key::C},    {KeyMenu, host::key::X},
               {KeyCancel, host::key::Z},    {7, host::key::Escape},       {15, host::key::Escape}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    ResetInput();
    in->ReleaseAll();
    in->SetPadPresent(true);
    in->SetKey(c.code, true);
    Frame();
    EXPECT_EQ(GameSystem.VirtualKeyCounters[c.key], 1);
  }
  ResetInput();
  in->ReleaseAll();
  // With every key code held, a logical key from 16 up can only stay 0 if no keyboard key is tied
  // to it.
  for (int code = 0; code < 256; ++code) in->SetKey(code, true);
  Frame();
  for (int key = 16; key < kVirtualKeyCount; ++key) EXPECT_EQ(GameSystem.VirtualKeyCounters[key], 0);
}

// The limit itself is still centre: 500 either way presses nothing, 501 does. Negative y is up.
TEST_F(InputTest, StickCountsOnlyBeyondFiveHundred) {
  struct Case {
    int x, y;
    bool left, up, right, down;
  } cases[] = {{-500, 500, false, false, false, false},   {500, -500, false, false, false, false},
               {-501, 0, true, false, false, false},      {0, -501, false, true, false, false},
               {501, 0, false, false, true, false},       {0, 1000, false, false, false, true},
               {-1000, -1000, true, true, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    ResetInput();
    in->SetPadAxes(c.x, c.y);
    Frame();
    EXPECT_EQ(GameSystem.VirtualKeyCounters[KeyLeft], c.left ? 1 : 0);
    EXPECT_EQ(GameSystem.VirtualKeyCounters[KeyUp], c.up ? 1 : 0);
    EXPECT_EQ(GameSystem.VirtualKeyCounters[KeyRight], c.right ? 1 : 0);
    EXPECT_EQ(GameSystem.VirtualKeyCounters[KeyDown], c.down ? 1 : 0);
  }
}

TEST_F(InputTest, PadMapOutsideTheInputsNeverCountsAsHeld) {
  for (int b = 0; b < 32; ++b) in->SetPadButton(b, true);
  in->SetPadAxes(-1000, -1000);
  // Buttons start at input 4 and there are 32 of them, so 35 is the last valid input and 36 the
  // first beyond it.
  for (int mapped : {-1, 36, 1000}) {
    SCOPED_TRACE(mapped);
    ResetInput();
    GameSystem.PadMap[KeyDecide] = mapped;
    Frame();
    EXPECT_EQ(GameSystem.VirtualKeyCounters[KeyDecide], 0);
  }
  ResetInput();
  GameSystem.PadMap[KeyDecide] = 35;  // button 31
  Frame();
  EXPECT_EQ(GameSystem.VirtualKeyCounters[KeyDecide], 1);
}

TEST_F(InputTest, LosingFocusDropsEveryCounterWithoutAReleaseFrame) {
  in->SetKey(host::key::Z, true);
  in->SetMouseButton(3, true);
  in->SetPadButton(31, true);
  Frame();
  Frame();
  EXPECT_EQ(Framework.MouseCounters[3], 2);
  Framework.WindowActive = false;
  // The device still holds all three inputs, yet the counters must go to 0 and not to -1, which
  // would read as a release.
  Frame();
  EXPECT_EQ(Framework.KeyCounters[host::key::Z], 0);
  EXPECT_EQ(Framework.MouseCounters[3], 0);
  EXPECT_EQ(Framework.PadCounters[35], 0);
  EXPECT_EQ(GameSystem.VirtualKeyCounters[KeyCancel], 0);
  Framework.WindowActive = true;
  Frame();
  EXPECT_EQ(GameSystem.VirtualKeyCounters[KeyCancel], 1);  // a fresh press
}

TEST_F(InputTest, MissingPadCountsNothing) {
  in->SetPadButton(0, true);
  in->SetPadPresent(false);
  Frame();
  EXPECT_EQ(Framework.PadCounters[kPadFirstButton], 0);
}

TEST(KeyCodes, NamesAndCodesRoundTrip) {
  EXPECT_EQ(host::key::CodeFromName("escape"), 0x01);
  EXPECT_EQ(host::key::CodeFromName("Z"), 0x2C);
  EXPECT_EQ(host::key::CodeFromName("left"), 0xCB);
  // An unknown name gives 0, which is why the loop below begins at code 1.
  EXPECT_EQ(host::key::CodeFromName("nonsense"), 0);
  for (int code = 1; code < 256; ++code) {
    const auto name = host::key::NameFromCode(static_cast<uint8_t>(code));
    // Codes without a name are skipped. A named code has to lead back to itself, so no two codes
    // may share a name.
    if (!name.empty()) {
      EXPECT_EQ(host::key::CodeFromName(name), code) << name;
    }
  }
}

}  // namespace
