#pragma once
// Golden call lists: what a window is expected to draw, written as the
// platform calls in screen coordinates, replayed through those very calls on
// the recorder and compared strip by strip with what the window drew.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/font.h"
#include "support/fake_links.h"
#include "ui/plane_window.h"
#include "ui/window_sources.h"
#include "window_fixture.h"

struct Expected {
  enum Kind { Fill, Text, Sprite, Line, Frame, Part } kind = Fill;
  int x = 0, y = 0, w = 0, h = 0;  // Fill: pixels; Text: the box; Sprite: the destination
  uint32_t colour = 0;
  int slot = 0, format = 0;
  std::string text;
  int mirror = 0, sx = 0, sy = 0, sw = 0, sh = 0;
  TextureHandle* texture = nullptr;  // Sprite; null: the system sheet
  double x2 = 0, y2 = 0, width = 0;  // Line: from (x, y)
  std::function<void()> part;        // Part: draws a piece tested on its own
};

inline Expected FillAt(int x, int y, int w, int h, uint32_t colour) {
  Expected e;
  e.kind = Expected::Fill;
  e.x = x, e.y = y, e.w = w, e.h = h, e.colour = colour;
  return e;
}
inline Expected TextAt(int x, int y, int w, int h, int slot, std::string text, uint32_t colour,
                       int format = 0) {
  Expected e;
  e.kind = Expected::Text;
  e.x = x, e.y = y, e.w = w, e.h = h, e.colour = colour;
  e.slot = slot, e.format = format, e.text = std::move(text);
  return e;
}
inline Expected SpriteAt(int sx, int sy, int sw, int sh, int x, int y, int w, int h,
                         uint32_t colour, int mirror = 0, TextureHandle* texture = nullptr) {
  Expected e;
  e.kind = Expected::Sprite;
  e.x = x, e.y = y, e.w = w, e.h = h, e.colour = colour;
  e.sx = sx, e.sy = sy, e.sw = sw, e.sh = sh, e.mirror = mirror, e.texture = texture;
  return e;
}
inline Expected LineAt(double x1, double y1, double x2, double y2, double width, uint32_t colour) {
  Expected e;
  e.kind = Expected::Line;
  e.x = static_cast<int>(x1), e.y = static_cast<int>(y1), e.x2 = x2, e.y2 = y2;
  e.width = width, e.colour = colour;
  return e;
}

// The window frame (its nine pieces) at a screen rectangle.
inline Expected FrameAt(int x, int y, int w, int h, uint32_t colour) {
  Expected e;
  e.kind = Expected::Frame;
  e.x = x, e.y = y, e.w = w, e.h = h, e.colour = colour;
  return e;
}

// A piece with tests of its own (a record's list row): the golden names the
// call that places it, and the replay runs that call.
inline Expected PartBy(std::function<void()> part) {
  Expected e;
  e.kind = Expected::Part;
  e.part = std::move(part);
  return e;
}

class GoldenDrawFixture : public WindowDrawFixture {
 protected:
  std::vector<Call> Replay(const std::vector<Expected>& golden) {
    TakeDraws();
    for (const Expected& e : golden) {
      switch (e.kind) {
        case Expected::Fill:
          FillGradientRect(e.x, e.y, e.x + e.w, e.y + e.h, e.colour, e.colour, e.colour, e.colour);
          break;
        case Expected::Text:
          SetSpriteBatch(e.slot);
          DrawFontText(e.x, e.y, e.w, e.h, e.slot, e.text.c_str(), e.colour, e.format);
          break;
        case Expected::Sprite:
          DrawTextureStretched(e.mirror, e.sx, e.sy, e.sw, e.sh, e.x, e.y, e.w, e.h, e.colour,
                               e.colour, e.colour, e.colour,
                               e.texture ? *e.texture : FakeWindowSources().SystemSheet());
          break;
        case Expected::Frame:
          DrawWindowFrame(e.x, e.y, e.w, e.h, e.colour);
          break;
        case Expected::Part:
          e.part();
          break;
        case Expected::Line:
          DrawThickLine(e.x, e.y, e.x2, e.y2, e.width, e.colour);
          break;
      }
    }
    return TakeDraws();
  }

  // Compares the strips drawn since the last TakeDraws with the golden list.
  void ExpectDrawn(const std::vector<Expected>& golden) {
    const auto drawn = TakeDraws();
    const auto expected = Replay(golden);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(drawn.size(), expected.size());
    for (size_t i = 0; i < std::min(drawn.size(), expected.size()); ++i) {
      const bool same = drawn[i].state == expected[i].state &&
                        std::memcmp(drawn[i].v, expected[i].v, sizeof drawn[i].v) == 0;
      if (!same) {
        const PixelBox d = Pixels(drawn[i]), e = Pixels(expected[i]);
        ADD_FAILURE() << "strip " << i << " drawn at " << d.x0 << "," << d.y0 << "-" << d.x1
                      << "," << d.y1 << " colour " << std::hex << drawn[i].v[0].color << std::dec
                      << " texture " << drawn[i].state.texture << ", expected " << e.x0 << ","
                      << e.y0 << "-" << e.x1 << "," << e.y1 << " colour " << std::hex
                      << expected[i].v[0].color << std::dec << " texture "
                      << expected[i].state.texture;
        return;
      }
    }
  }
};
