#pragma once
// Draws one list row on the recorder and compares it strip by strip with the
// window drawing calls it is expected to make, replayed on the same window: a
// window at (100, 50), 400 x 120, fully open, the row at client (20, 10).

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "ui/element.h"
#include "ui/plane_window.h"
#include "ui/window_fixture.h"

class RowDrawFixture : public WindowDrawFixture {
 protected:
  void SetUp() override {
    WindowDrawFixture::SetUp();
    ASSERT_TRUE(CreateFontSlot(5, 16, 1000, false, "ＭＳ Ｐゴシック"));
    window.Open(100, 50, 400, 120);
    window.FinishOpening();
    TakeDraws();
  }

  std::vector<Call> Drawn(CElement& row, int32_t row_value) {
    TakeDraws();
    row.DrawInList(&window, 20, 10, row_value, 0xFF123456);
    return TakeDraws();
  }

  std::vector<Call> Replay(const std::function<void()>& calls) {
    TakeDraws();
    calls();
    return TakeDraws();
  }

  void ExpectDraws(CElement& row, int32_t row_value, const std::function<void()>& expected_calls) {
    const std::vector<Call> drawn = Drawn(row, row_value);
    const std::vector<Call> expected = Replay(expected_calls);
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(drawn.size(), expected.size()) << "row value " << std::hex << row_value;
    for (size_t i = 0; i < drawn.size(); ++i) {
      const bool same = drawn[i].state == expected[i].state &&
                        std::memcmp(drawn[i].v, expected[i].v, sizeof drawn[i].v) == 0;
      EXPECT_TRUE(same) << "row value " << std::hex << row_value << std::dec << ", strip " << i;
      if (!same) return;
    }
  }

  void Text(const char* text, int32_t slot, int32_t x, int32_t y, uint32_t colour,
            int32_t format = 0) {
    DrawWindowText(&window, text, slot, x, y, colour, format);
  }

  CPlaneWindow window;
};
