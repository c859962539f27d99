/*
 * Checks the full-screen menu wipe through the calls it makes on a recording render device, so no
 * picture is compared. The wipe's whole state is the global MenuWipeCounter: DrawMenuWipe advances
 * it one frame and draws, and RewindMenuWipe adjusts it without drawing. Tests set the counter to
 * one less than the frame they want, call the fixture's Draw, then look at the counter reached and
 * the corners recorded. Values up to 32 cover the screen, 33 to 64 uncover it, and larger ones are
 * idle.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "host/input_device.h"
#include "host/render_device.h"
#include "menus/menu_data.h"
#include "platform/draw.h"
#include "platform/framework.h"
#include "support/menu_recorder.h"

namespace {

class MenuWipe : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMenusForTest();
    Framework.Release(true);
    // The raw pointer has to be taken before the move, because afterwards the framework holds the
    // device and the unique_ptr here is empty.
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
    // Clearing first keeps the returned strips to this one frame; the counter is read after
    // drawing, so it is the value already advanced.
    rec->ClearCalls();
    DrawMenuWipe(uncover);
    return {MenuWipeCounter, rec->Draws()};
  }

  // Not owned: it points into the device handed to Framework and is for use only between SetUp and
  // TearDown.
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
  // Two frames more than the 32 needed, to see the counter held at 32 instead of running on into
  // the uncovering range.
  for (int i = 0; i < 34; ++i) {
    const Step s = Draw(false);
    covering.push_back({s.counter, s.draws.size()});
  }
  EXPECT_EQ(covering[0].counter, 1);
  // With whole-number division the condition means i + j <= 3, which holds for 1 + 2 + 3 + 4 = 10
  // tiles.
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
  // Frame 64 mirrors covering at 0, where only tiles with i + j <= 1 remain: 1 + 2 = 3.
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
  // The band keeps the tile's top-right and bottom-left corners, while the other two lie f from
  // the centre: 16 - 15 = 1 and 16 + 15 = 31.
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
  // Rewinding mirrors 33 to 63 around 32, so 40 becomes 64 - 40 = 24; 64 and 65 give 0, and values
  // up to 32 stay.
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
  // The counter stays at 10 instead of reaching 11, so disabling stops the counting as well as the
  // drawing.
  EXPECT_EQ(s.counter, 10);
  EXPECT_TRUE(s.draws.empty());
}

// Covering at 31 fills every tile whole, column by column, and at 32 the
// whole screen at once; the last tile (19, 14) is a band whose half-width is
// 6 at 20.
TEST_F(MenuWipe, TilesGoColumnByColumnInHalfTransparentOlive) {
  MenuWipeCounter = 30;
  const Step whole = Draw(false);
  // The expected tiles go through the same recorder; the wipe's own strips are already kept in the
  // Step.
  rec->ClearCalls();
  for (int i = 0; i < 20; ++i) {
    for (int j = 0; j < 15; ++j) {
      FillGradientRect(32 * i, 32 * j, 32 * i + 32, 32 * j + 32, 0x80404000, 0x80404000, 0x80404000,
                       0x80404000);
    }
  }
  const auto tiles = rec->Draws();
  ASSERT_EQ(whole.draws.size(), tiles.size());
  for (size_t k = 0; k < tiles.size(); ++k) {
    EXPECT_EQ(std::memcmp(whole.draws[k].v, tiles[k].v, sizeof tiles[k].v), 0) << "tile " << k;
  }

  MenuWipeCounter = 31;
  const Step covered = Draw(false);
  rec->ClearCalls();
  FillGradientRect(0, 0, 640, 480, 0x80404000, 0x80404000, 0x80404000, 0x80404000);
  ASSERT_EQ(covered.draws.size(), 1u);
  EXPECT_EQ(std::memcmp(covered.draws[0].v, rec->Draws()[0].v, sizeof covered.draws[0].v), 0)
      << "fully covered: one rectangle over the whole screen";

  MenuWipeCounter = 19;
  const Step band = Draw(false);  // c = 20: b = 20 - 33 / 2 = 4, f = 6
  ASSERT_EQ(band.draws.size(), 300u);
  const auto& v = band.draws.back().v;
  // The last tile starts at (608, 448), so its moving corners are at 16 - 6 = 10 and 16 + 6 = 22
  // from there.
  const float corners[4][2] = {{618, 458}, {640, 448}, {608, 480}, {630, 470}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(v[k].x, corners[k][0]) << k;
    EXPECT_EQ(v[k].y, corners[k][1]) << k;
  }

  // Every fill of a whole run, every corner, is 0x80404000.
  MenuWipeCounter = 65;
  RewindMenuWipe();
  // 35 covering frames reach 32 and hold it; 35 uncovering ones run from 33 to 67, the last three
  // drawing nothing.
  for (int frame = 0; frame < 70; ++frame) {
    for (const auto& call : Draw(frame >= 35).draws) {
      for (const auto& corner : call.v) ASSERT_EQ(corner.color, 0x80404000u) << frame;
    }
  }
}

// Uncovering at c shows what covering shows at 64 - c, and a wipe that turns
// back mid-way goes on from that same picture.
TEST_F(MenuWipe, TurningBackGoesOnFromTheSamePicture) {
  // Stops at 63 because the mirror of 64 is 0, which a covering frame does not reach: it starts at
  // 1.
  for (int32_t c = 33; c <= 63; ++c) {
    SCOPED_TRACE(c);
    MenuWipeCounter = c - 1;
    const Step uncovering = Draw(true);
    ASSERT_EQ(uncovering.counter, c);
    MenuWipeCounter = 63 - c;
    const Step covering = Draw(false);
    ASSERT_EQ(covering.counter, 64 - c);
    ASSERT_EQ(uncovering.draws.size(), covering.draws.size());
    for (size_t k = 0; k < covering.draws.size(); ++k) {
      EXPECT_EQ(std::memcmp(uncovering.draws[k].v, covering.draws[k].v, sizeof covering.draws[k].v), 0) << k;
    }
  }

  // A change of direction mirrors the counter first and then advances it: covering from 40 gives
  // 24 + 1 = 25, uncovering from 10 gives 54 + 1 = 55. Covering from 64 or beyond starts at 1, and
  // uncovering from 0 goes straight to the idle 65.
  struct Case {
    bool uncover;
    int32_t before, after;
  } turns[] = {
      {false, 40, 25}, {false, 33, 32}, {false, 63, 2},  {false, 64, 1},  {false, 65, 1},
      {false, 90, 1},  {false, 31, 32}, {false, 32, 32}, {true, 25, 40},  {true, 10, 55},
      {true, 31, 34},  {true, 32, 33},  {true, 0, 65},   {true, 64, 65},
  };
  for (const Case& t : turns) {
    MenuWipeCounter = t.before;
    EXPECT_EQ(Draw(t.uncover).counter, t.after) << (t.uncover ? "uncover from " : "cover from ") << t.before;
  }
}

}  // namespace
