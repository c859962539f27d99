#include "ui/pointer_cursor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/random.h"
#include "window_fixture.h"

namespace {

class PointerCursorTest : public ::testing::Test {
 protected:
  void SetUp() override { InitPointerCursor(); }
};

TEST_F(PointerCursorTest, StartsJustOffTheBottomRightCorner) {
  EXPECT_EQ(PointerCursor::X, 640.0);
  EXPECT_EQ(PointerCursor::Y, 480.0);
  EXPECT_EQ(PointerCursor::TargetX, 640);
  EXPECT_EQ(PointerCursor::TargetY, 480);
  EXPECT_EQ(PointerCursor::Counter, 4);
  EXPECT_EQ(PointerCursor::TrailIndex, 0);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(static_cast<uint32_t>(PointerCursor::TrailX[i]), 0x80808080u);
    EXPECT_EQ(static_cast<uint32_t>(PointerCursor::TrailY[i]), 0x80808080u);
  }
}

// Two draws from the shared stream, x first, on every update whose Counter is
// a multiple of 6, and none on the others.
TEST_F(PointerCursorTest, SparklesDrawTwoNumbersEverySixthUpdate) {
  PointerCursor::Counter = 0;
  PointerCursor::X = PointerCursor::Y = 0.0;
  PointerCursor::TargetX = 200;
  PointerCursor::TargetY = 100;
  SeedRandom(2024);
  const int updates = 40;  // Counter 0 .. 39: sparkles on 0, 6, ..., 36
  std::vector<double> xs, ys;
  for (int u = 0; u < updates; ++u) {
    if (PointerCursor::Counter % 6 == 0) {
      xs.push_back(PointerCursor::Counter >= 4 ? PointerCursor::X + (200 - PointerCursor::X) * 0.25
                                               : PointerCursor::X);
      ys.push_back(PointerCursor::Counter >= 4 ? PointerCursor::Y + (100 - PointerCursor::Y) * 0.25
                                               : PointerCursor::Y);
    }
    UpdatePointerCursor();
  }
  ASSERT_EQ(xs.size(), 7u);
  EXPECT_EQ(PointerCursor::TrailIndex, 7);

  SeedRandom(2024);
  for (size_t k = 0; k < xs.size(); ++k) {
    const int dx = Random(16);
    const int dy = Random(10);
    const int sunk = updates - static_cast<int>(k) * 6;  // the frames since it was laid, itself included
    EXPECT_EQ(PointerCursor::TrailX[k], static_cast<int32_t>(dx + xs[k])) << k;
    EXPECT_EQ(PointerCursor::TrailY[k], static_cast<int32_t>(dy + ys[k] + 6) + sunk) << k;
  }
  // The stream stands exactly 14 numbers on: the next one matches.
  const double next = RandomDouble();
  SeedRandom(2024);
  for (int i = 0; i < 14; ++i) RandomDouble();
  EXPECT_EQ(next, RandomDouble());
}

TEST_F(PointerCursorTest, TheSeventeenthSparkleReusesTheFirstSlot) {
  PointerCursor::Counter = 0;
  SeedRandom(1);
  for (int u = 0; u < 16 * 6; ++u) UpdatePointerCursor();
  EXPECT_EQ(PointerCursor::TrailIndex, 0);
  PointerCursor::X = 300.0;
  PointerCursor::TargetX = 300;
  UpdatePointerCursor();
  EXPECT_EQ(PointerCursor::TrailIndex, 1);
  EXPECT_GE(PointerCursor::TrailX[0], 300);
  EXPECT_LT(PointerCursor::TrailX[0], 316);
}

TEST_F(PointerCursorTest, PressHoldsStillForFourUpdatesThenEases) {
  PointerCursor::X = 100.0;
  PointerCursor::Y = 100.0;
  PointerCursor::TargetX = 200;
  PointerCursor::TargetY = 100;
  PointerCursor::Counter = 0;
  for (int u = 0; u < 4; ++u) {
    UpdatePointerCursor();
    EXPECT_EQ(PointerCursor::X, 100.0) << u;
  }
  int updates = 0;
  while (200.0 - PointerCursor::X > 1.0) {
    UpdatePointerCursor();
    ++updates;
  }
  EXPECT_EQ(updates, 17);  // 100 x 0.75^17 = 0.75
}

class PointerCursorDrawing : public WindowDrawFixture {};

TEST_F(PointerCursorDrawing, SparklesFadeByAgeAndThePointerShowsItsPose) {
  InitPointerCursor();
  PointerCursor::X = 50.7;
  PointerCursor::Y = 60.2;
  PointerCursor::TargetX = 50;
  PointerCursor::TargetY = 60;
  for (int i = 0; i < 16; ++i) {
    PointerCursor::TrailX[i] = 10 * i;
    PointerCursor::TrailY[i] = 200;
  }
  PointerCursor::TrailIndex = 5;

  struct Case {
    int32_t counter;
    int cell;
  } cases[] = {{0, 4}, {3, 4}, {4, 1}, {20, 2}, {40, 1}, {60, 3}, {80, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "counter " << c.counter);
    PointerCursor::Counter = c.counter;
    TakeDraws();
    SeedRandom(7);
    const double before = RandomDouble();
    SeedRandom(7);
    DrawPointerCursor();
    EXPECT_EQ(RandomDouble(), before) << "drawing takes nothing from the shared stream";
    const auto draws = TakeDraws();
    ASSERT_EQ(draws.size(), 17u);
    for (int i = 0; i < 16; ++i) {
      const int age = (i - 5 + 16) % 16;
      const PixelBox box = Pixels(draws[i]);
      EXPECT_EQ(box.x0, 10 * i);
      EXPECT_EQ(box.y0, 200);
      EXPECT_EQ(box.x1 - box.x0, 16);
      EXPECT_EQ(draws[i].v[0].color, (static_cast<uint32_t>(age * 8) << 24) | 0xFFFFFFu);
      const float u = std::min(draws[i].v[0].u, draws[i].v[3].u) * 256.0f;
      const float v = std::min(draws[i].v[0].v, draws[i].v[3].v) * 256.0f;
      EXPECT_TRUE(u == 160.0f || u == 176.0f) << u;
      EXPECT_TRUE(v == 0.0f || v == 16.0f) << v;
    }
    const PixelBox pointer = Pixels(draws[16]);
    EXPECT_EQ(pointer.x0, 50);
    EXPECT_EQ(pointer.y0, 60);
    EXPECT_EQ(pointer.x1 - pointer.x0, 32);
    EXPECT_EQ(draws[16].v[0].color, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(std::min(draws[16].v[0].u, draws[16].v[3].u) * 256.0f, c.cell * 32.0f);
  }
}

}  // namespace
