/*
 * Checks how a CPlaneWindow opens, closes, glides toward a target and returns home. OpenState
 * drives the animation: it counts 0 to 12 while opening, rests at 12, runs from 13 to 25 while
 * closing and reaches 26 when the window hides. Update advances it and moves the window in the
 * same call. Open comes first in each test, since it sets size, position, home and state.
 */
#include "ui/plane_window.h"

#include <gtest/gtest.h>

namespace {

struct Size {
  int32_t width;
  int32_t height;
};

Size AnimatedSize(const CPlaneWindow& window) {
  // -1 is no window size, so an output left unwritten would show in the comparisons.
  Size size{-1, -1};
  GetAnimatedWindowSize(&window, &size.width, &size.height);
  return size;
}

// The whole life of a 200x104 window, one row per frame after Open.
TEST(PlaneWindowAnimation, OpenThenCloseTimeline) {
  struct Row {
    int frame;  // updates since Open
    int32_t state;
    bool visible;
    Size size;
  };
  // Side = 32 + trunc((full - 32) * step / 12) with step = state, or 25 - state.
  const Row rows[] = {
      {0, 0, true, {32, 32}},    {1, 1, true, {46, 38}},    {5, 5, true, {102, 62}},
      {11, 11, true, {186, 98}}, {12, 12, true, {200, 104}}, {20, 12, true, {200, 104}},
      // Close() is called before frame 21's update: 12 becomes 13.
      {21, 14, true, {186, 98}}, {31, 24, true, {46, 38}},   {32, 25, true, {32, 32}},
      {33, 26, false, {32, 32}}, {40, 26, false, {32, 32}},
  };
  CPlaneWindow window;
  window.Open(10, 20, 200, 104);
  int frame = 0;
  for (const Row& row : rows) {
    while (frame < row.frame) {
      // Runs once, after the checks for frame 20 and before update 21. Close turns 12 into 25 - 12
      // = 13 and that update makes it 14, so the width is 32 + 168 * 11 / 12 = 186.
      if (frame == 20) {
        EXPECT_EQ(window.Close(), 12);
        EXPECT_EQ(window.OpenState, 13);
        EXPECT_EQ(AnimatedSize(window).width, 200) << "full size on the first closing state";
      }
      window.Update();
      ++frame;
    }
    SCOPED_TRACE(testing::Message() << "frame " << row.frame);
    EXPECT_EQ(window.OpenState, row.state);
    EXPECT_EQ(window.Visible, row.visible);
    EXPECT_EQ(AnimatedSize(window).width, row.size.width);
    EXPECT_EQ(AnimatedSize(window).height, row.size.height);
  }
}

TEST(PlaneWindowAnimation, ClosingWhileOpeningShrinksFromTheSizeReached) {
  CPlaneWindow window;
  window.Open(0, 0, 128, 128);
  for (int i = 0; i < 5; ++i) window.Update();
  const Size reached = AnimatedSize(window);
  // Close returns the state it found and mirrors it to 25 - 5 = 20, whose step is 5 again, so the
  // size does not jump.
  EXPECT_EQ(window.Close(), 5);
  EXPECT_EQ(window.OpenState, 20);
  EXPECT_EQ(AnimatedSize(window).width, reached.width);
  for (int i = 0; i < 5; ++i) window.Update();
  EXPECT_TRUE(window.Visible);
  window.Update();  // the sixth update: 25 -> 26
  EXPECT_FALSE(window.Visible);
}

TEST(PlaneWindowAnimation, CloseAndFinishOpeningLeaveAClosingWindowAlone) {
  for (int32_t state = 13; state <= 25; ++state) {
    CPlaneWindow window;
    window.Open(0, 0, 64, 64);
    window.OpenState = state;
    EXPECT_EQ(window.Close(), state);
    EXPECT_EQ(window.OpenState, state);
    // The result is 12 even though the closing state stays, so it does not tell which state the
    // window is in.
    EXPECT_EQ(window.FinishOpening(), 12);
    EXPECT_EQ(window.OpenState, state);
  }
  CPlaneWindow opening;
  opening.Open(0, 0, 64, 64);
  opening.OpenState = 3;
  EXPECT_EQ(opening.FinishOpening(), 12);
  EXPECT_EQ(opening.OpenState, 12);
}

TEST(PlaneWindowAnimation, ReopeningRestartsFromZero) {
  CPlaneWindow window;
  window.Open(0, 0, 64, 64);
  window.OpenState = 30;
  window.Visible = false;
  window.Open(5, 6, 80, 90);
  EXPECT_EQ(window.OpenState, 0);
  EXPECT_TRUE(window.Visible);
  EXPECT_EQ(AnimatedSize(window).width, 32);
}

TEST(PlaneWindowMotion, GlidesAnEighthOfTheWayEachUpdate) {
  CPlaneWindow window;
  window.Open(0, 0, 64, 64);
  window.MoveTo(80, -16);
  // MoveTo sets the target and leaves X alone. The first update covers 80 / 8 = 10, the second 70
  // / 8 = 8.75.
  EXPECT_EQ(window.X, 0.0);
  window.Update();
  EXPECT_DOUBLE_EQ(window.X, 10.0);
  EXPECT_DOUBLE_EQ(window.Y, -2.0);
  window.Update();
  EXPECT_DOUBLE_EQ(window.X, 10.0 + 70.0 * 0.125);
}

TEST(PlaneWindowMotion, TheWindowStillGlidesOnTheFrameItHides) {
  CPlaneWindow window;
  window.Open(0, 0, 64, 64);
  window.OpenState = 25;
  window.MoveTo(8, 0);
  // State 25 becomes 26 and hides the window, yet the same call still moves X by 8 / 8 = 1.
  window.Update();
  EXPECT_FALSE(window.Visible);
  EXPECT_DOUBLE_EQ(window.X, 1.0);
  window.Update();  // hidden: neither animates nor moves
  EXPECT_DOUBLE_EQ(window.X, 1.0);
  EXPECT_EQ(window.OpenState, 26);
}

TEST(PlaneWindowMotion, PositionAndHome) {
  CPlaneWindow window;
  window.Open(10, 20, 64, 64);
  EXPECT_EQ(window.HomeX, 10);
  EXPECT_EQ(window.TargetY, 20);
  // Position and target move together, so the next update has nothing to glide; home stays at (10,
  // 20).
  window.SetPosition(100, 200);
  EXPECT_EQ(window.X, 100.0);
  EXPECT_EQ(window.TargetY, 200);
  window.Update();
  EXPECT_EQ(window.X, 100.0);
  window.ReturnHome();
  EXPECT_EQ(window.TargetX, 10);
  EXPECT_EQ(window.TargetY, 20);
  window.SetHome(-5, 7);
  EXPECT_EQ(window.TargetX, -5);
  EXPECT_EQ(window.TargetY, 7);
}

TEST(PlaneWindowMotion, SetHomeRunsAnOverriddenReturnHome) {
  struct Panel : CPlaneWindow {
    int returns = 0;
    void ReturnHome() override {
      ++returns;
      TargetX = HomeX + 1000;
    }
  } panel;
  panel.Open(0, 0, 64, 64);
  // The new home is stored before the virtual ReturnHome runs, so the override already sees HomeX
  // 3 and sets 1003.
  panel.SetHome(3, 4);
  EXPECT_EQ(panel.returns, 1);
  EXPECT_EQ(panel.TargetX, 1003);
}

}  // namespace
