#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host/input_device.h"
#include "host/render_device.h"
#include "menus/menu_data.h"
#include "platform/framework.h"
#include "support/menu_recorder.h"

namespace {

class MenuWipe : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMenusForTest();
    Framework.Release(true);
    auto device = std::make_unique<host::RecordingDevice>();
    rec = device.get();
    ASSERT_TRUE(Framework.InitWithDevice(std::move(device), std::make_unique<host::ScriptedInput>()));
  }
  void TearDown() override {
    Framework.Release(true);
    ResetMenusForTest();
  }
  // One wipe frame: the counter it reached and the strips it drew.
  struct Step {
    int32_t counter;
    std::vector<host::RecordingDevice::Call> draws;
  };
  Step Draw(bool uncover) {
    rec->ClearCalls();
    DrawMenuWipe(uncover);
    return {MenuWipeCounter, rec->Draws()};
  }

  host::RecordingDevice* rec = nullptr;
};

// Covering from idle takes 32 frames and then holds one full-screen
// rectangle; uncovering runs 33-64 and then draws nothing.
TEST_F(MenuWipe, CoversInThirtyTwoFramesAndUncoversInThirtyTwo) {
  RewindMenuWipe();
  ASSERT_EQ(MenuWipeCounter, 0) << "an idle wipe starts anew";
  struct Frame {
    int32_t counter;
    size_t strips;
  };
  std::vector<Frame> covering;
  for (int i = 0; i < 34; ++i) {
    const Step s = Draw(false);
    covering.push_back({s.counter, s.draws.size()});
  }
  EXPECT_EQ(covering[0].counter, 1);
  EXPECT_EQ(covering[0].strips, 10u) << "the tiles with (i + j) / 2 <= 1";
  EXPECT_EQ(covering[30].counter, 31);
  EXPECT_EQ(covering[30].strips, 300u) << "every tile";
  for (int i : {31, 32, 33}) {
    EXPECT_EQ(covering[i].counter, 32);
    EXPECT_EQ(covering[i].strips, 1u) << "one rectangle over the screen";
  }

  std::vector<Frame> uncovering;
  for (int i = 0; i < 34; ++i) {
    const Step s = Draw(true);
    uncovering.push_back({s.counter, s.draws.size()});
  }
  EXPECT_EQ(uncovering[0].counter, 33);
  EXPECT_EQ(uncovering[0].strips, 300u);
  EXPECT_EQ(uncovering[31].counter, 64);
  EXPECT_EQ(uncovering[31].strips, 3u) << "the three tiles nearest the top-left corner";
  EXPECT_EQ(uncovering[32].counter, 65);
  EXPECT_EQ(uncovering[32].strips, 0u);
  EXPECT_EQ(uncovering[33].counter, 66) << "keeps counting while idle";
}

TEST_F(MenuWipe, TheFirstTileFillsAlongItsDiagonal) {
  MenuWipeCounter = 13;
  Step s = Draw(false);  // c = 14: the band of the first tile, f = 15
  ASSERT_FALSE(s.draws.empty());
  const auto& v = s.draws[0].v;
  EXPECT_EQ(v[0].x, 1);
  EXPECT_EQ(v[0].y, 1);
  EXPECT_EQ(v[1].x, 32);
  EXPECT_EQ(v[1].y, 0);
  EXPECT_EQ(v[2].x, 0);
  EXPECT_EQ(v[2].y, 32);
  EXPECT_EQ(v[3].x, 31);
  EXPECT_EQ(v[3].y, 31);
  EXPECT_EQ(v[0].color, kMenuWipeColour);
}

TEST_F(MenuWipe, OpeningTurnsAnUncoveringWipeBackAndADisabledOneDrawsNothing) {
  struct Case {
    int32_t before, after;
  } cases[] = {{65, 0}, {64, 0}, {40, 24}, {33, 31}, {32, 32}, {10, 10}};
  for (const Case& c : cases) {
    MenuWipeCounter = c.before;
    RewindMenuWipe();
    EXPECT_EQ(MenuWipeCounter, c.after) << c.before;
  }
  MenuWipeEnabled = false;
  MenuWipeCounter = 10;
  const Step s = Draw(false);
  EXPECT_EQ(s.counter, 10);
  EXPECT_TRUE(s.draws.empty());
}

}  // namespace
