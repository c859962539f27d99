#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "support/fake_links.h"
#include "ui/plane_window.h"
#include "window_fixture.h"

namespace {

using Call = host::RecordingDevice::Call;

// A window at (100, 50), 224 x 104: client origin (116, 66) on the screen,
// client area x -8 .. 200 and y -8 .. 80, i.e. screen x 108 .. 316, y 58 .. 146.
constexpr int kOriginX = 116;
constexpr int kOriginY = 66;
constexpr int kClientLeft = kOriginX - 8;
constexpr int kClientTop = kOriginY - 8;
constexpr int kClientRight = kOriginX + 200;
constexpr int kClientBottom = kOriginY + 80;

class WindowDrawing : public WindowDrawFixture {
 protected:
  void SetUp() override {
    WindowDrawFixture::SetUp();
    window.Open(100, 50, 224, 104);
    window.FinishOpening();
  }

  std::vector<Call> Glyphs(const std::vector<Call>& draws) {
    std::vector<Call> glyphs;
    for (const Call& c : draws) {
      if (IsGlyph(c)) glyphs.push_back(c);
    }
    return glyphs;
  }

  // The pixels all glyph strips cover together; {0,0,0,0} when none.
  PixelBox GlyphExtent(const std::vector<Call>& draws) {
    PixelBox box{0, 0, 0, 0};
    bool any = false;
    for (const Call& c : Glyphs(draws)) {
      const PixelBox p = Pixels(c);
      if (p.x1 <= p.x0 || p.y1 <= p.y0) continue;
      box = any ? PixelBox{std::min(box.x0, p.x0), std::min(box.y0, p.y0), std::max(box.x1, p.x1),
                           std::max(box.y1, p.y1)}
                : p;
      any = true;
    }
    return box;
  }

  CPlaneWindow window;
};

bool SameStrips(const std::vector<Call>& a, const std::vector<Call>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!(a[i].state == b[i].state)) return false;
    if (std::memcmp(a[i].v, b[i].v, sizeof a[i].v) != 0) return false;
  }
  return true;
}

TEST_F(WindowDrawing, FrameIsNinePiecesCutFromFourCells) {
  DrawWindowFrame(100, 50, 200, 104, 0xFF80FF80);
  const auto draws = TakeDraws();
  ASSERT_EQ(draws.size(), 9u);
  struct Piece {
    PixelBox pixels;
    int cell_x, cell_y, mirror;
  } pieces[] = {
      {{100, 50, 116, 66}, 0, 0, 0},     {{100, 66, 116, 138}, 0, 16, 0},
      {{100, 138, 116, 154}, 0, 0, 1},   {{116, 138, 284, 154}, 16, 0, 1},
      {{284, 138, 300, 154}, 0, 0, 3},   {{284, 66, 300, 138}, 0, 16, 2},
      {{284, 50, 300, 66}, 0, 0, 2},     {{116, 50, 284, 66}, 16, 0, 0},
      {{116, 66, 284, 138}, 16, 16, 0},
  };
  for (size_t i = 0; i < 9; ++i) {
    SCOPED_TRACE(testing::Message() << "piece " << i);
    const Call& c = draws[i];
    const Piece& want = pieces[i];
    EXPECT_EQ(c.state.texture, SheetTexture());
    const PixelBox p = Pixels(c);
    EXPECT_EQ(p.x0, want.pixels.x0);
    EXPECT_EQ(p.y0, want.pixels.y0);
    EXPECT_EQ(p.x1, want.pixels.x1);
    EXPECT_EQ(p.y1, want.pixels.y1);
    // The top-left vertex samples the cell corner that mirroring brings there.
    const float u_left = (want.cell_x + (want.mirror & 2 ? 16 : 0)) / 256.0f;
    const float v_top = (want.cell_y + (want.mirror & 1 ? 16 : 0)) / 256.0f;
    EXPECT_FLOAT_EQ(c.v[0].u, u_left);
    EXPECT_FLOAT_EQ(c.v[0].v, v_top);
    EXPECT_FLOAT_EQ(c.v[3].u, (want.cell_x + (want.mirror & 2 ? 0 : 16)) / 256.0f);
    for (const auto& v : c.v) EXPECT_EQ(v.color, 0xFF80FF80u);
  }
}

// The states a window goes through when it is opened and, once open,
// closed: the frame's size, whether a text shows and in which colour, and the
// size a 100 x 40 filled rectangle is scaled to.
TEST_F(WindowDrawing, TimelineOfFrameTextAndRectangles) {
  struct Row {
    int32_t state;
    int frame_w, frame_h;  // 0: no frame
    bool text_drawn;
    uint32_t text_colour;
    int fill_w, fill_h;  // -1: no rectangle
  };
  constexpr uint32_t kClear = 0x00FFFFFF;
  constexpr uint32_t kRed = 0xFFC00000;
  const Row rows[] = {
      {0, 32, 32, true, kClear, 0, 0},
      {6, 128, 68, true, kClear, 50, 20},
      {11, 208, 98, true, kClear, 91, 36},
      {12, 224, 104, true, kRed, 100, 40},
      {13, 224, 104, true, kRed, 91, 36},  // Close: the first closing state still shows text
      {14, 208, 98, false, 0, 83, 33},
      {20, 112, 62, false, 0, 33, 13},
      {24, 48, 38, false, 0, 0, 0},
      {25, 32, 32, false, 0, 0, 0},
      {26, 0, 0, false, 0, -1, -1},  // hidden
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "state " << row.state);
    CPlaneWindow w;
    w.Open(100, 50, 224, 104);
    for (int i = 0; i < std::min(row.state, 12); ++i) w.Update();
    if (row.state >= 13) {
      w.Close();
      for (int i = 13; i < row.state; ++i) w.Update();
    }
    ASSERT_EQ(w.OpenState, row.state);

    TakeDraws();
    w.Draw(0xFFFFFFFF);
    const auto frame_draws = TakeDraws();
    if (row.frame_w == 0) {
      EXPECT_TRUE(frame_draws.empty());
    } else {
      ASSERT_EQ(frame_draws.size(), 9u);
      EXPECT_EQ(Pixels(frame_draws[4]).x1 - 100, row.frame_w);  // bottom-right corner
      EXPECT_EQ(Pixels(frame_draws[4]).y1 - 50, row.frame_h);
    }

    DrawWindowText(&w, "窓", 0, 0, 0, kRed, 0);
    const auto text = Glyphs(TakeDraws());
    EXPECT_EQ(!text.empty(), row.text_drawn);
    for (const Call& c : text) EXPECT_EQ(c.v[0].color, row.text_colour);

    FillWindowRect(&w, 0, 0, 100, 40, 0xFF0000FF);
    const auto fill = TakeDraws();
    if (row.fill_w < 0) {
      EXPECT_TRUE(fill.empty());
    } else {
      ASSERT_EQ(fill.size(), 1u);
      const PixelBox p = Pixels(fill[0]);
      EXPECT_EQ(p.x0, kOriginX);
      EXPECT_EQ(p.y0, kOriginY);
      EXPECT_EQ(p.x1 - p.x0, row.fill_w);
      EXPECT_EQ(p.y1 - p.y0, row.fill_h);
    }
  }
}

TEST_F(WindowDrawing, RectanglesAreCutAtEachClientEdge) {
  struct Case {
    const char* edge;
    int x, y, w, h;
    bool drawn;
    PixelBox pixels;
  } cases[] = {
      {"inside", 10, 10, 20, 20, true, {126, 76, 146, 96}},
      {"left", -20, 10, 30, 5, true, {kClientLeft, 76, 126, 81}},
      {"top", 10, -30, 5, 40, true, {126, kClientTop, 131, 76}},
      {"right", 190, 10, 20, 5, true, {306, 76, kClientRight, 81}},
      {"bottom", 10, 70, 5, 20, true, {126, 136, 131, kClientBottom}},
      {"all sides", -100, -100, 1000, 1000, true, {kClientLeft, kClientTop, kClientRight, kClientBottom}},
      {"beyond the right", 300, 10, 20, 5, false, {}},
      {"above the top", 10, -50, 5, 20, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edge);
    FillWindowRect(&window, c.x, c.y, c.w, c.h, 0xFF00FF00);
    const auto draws = TakeDraws();
    ASSERT_EQ(draws.size(), c.drawn ? 1u : 0u);
    if (!c.drawn) continue;
    const PixelBox p = Pixels(draws[0]);
    EXPECT_EQ(p.x0, c.pixels.x0);
    EXPECT_EQ(p.y0, c.pixels.y0);
    EXPECT_EQ(p.x1, c.pixels.x1);
    EXPECT_EQ(p.y1, c.pixels.y1);
  }
}

// The source is trimmed on the side the destination lost, whatever the mirror.
TEST_F(WindowDrawing, ClippedSpritesAreCutAtEachClientEdge) {
  struct Case {
    const char* edge;
    int mirror, x, y;
    bool drawn;
    PixelBox pixels;
    int src_x0, src_y0, src_x1, src_y1;  // the source texels left after the cut
  } cases[] = {
      {"inside", 0, 10, 10, true, {126, 76, 158, 92}, 64, 144, 96, 160},
      {"left", 0, -20, 10, true, {kClientLeft, 76, 128, 92}, 76, 144, 96, 160},
      {"left, mirrored", 2, -20, 10, true, {kClientLeft, 76, 128, 92}, 76, 144, 96, 160},
      {"top", 0, 10, -12, true, {126, kClientTop, 158, 70}, 64, 148, 96, 160},
      {"right: 10 columns left", 0, 190, 10, true, {306, 76, kClientRight, 92}, 64, 144, 74, 160},
      {"bottom", 1, 10, 70, true, {126, 136, 158, kClientBottom}, 64, 144, 96, 154},
      {"beyond the right", 0, 300, 10, false, {}, 0, 0, 0, 0},
      {"below the bottom", 0, 10, 100, false, {}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edge);
    DrawWindowSpriteClipped(&window, FakeWindowSources().SystemSheet(), c.mirror, 64, 144, 32, 16,
                            c.x, c.y, 0xFFFFFFFF);
    const auto draws = TakeDraws();
    ASSERT_EQ(draws.size(), c.drawn ? 1u : 0u);
    if (!c.drawn) continue;
    const PixelBox p = Pixels(draws[0]);
    EXPECT_EQ(p.x0, c.pixels.x0);
    EXPECT_EQ(p.y0, c.pixels.y0);
    EXPECT_EQ(p.x1, c.pixels.x1);
    EXPECT_EQ(p.y1, c.pixels.y1);
    const auto& v = draws[0].v;
    const float u_min = std::min(v[0].u, v[3].u), u_max = std::max(v[0].u, v[3].u);
    const float v_min = std::min(v[0].v, v[3].v), v_max = std::max(v[0].v, v[3].v);
    EXPECT_FLOAT_EQ(u_min, c.src_x0 / 256.0f);
    EXPECT_FLOAT_EQ(u_max, c.src_x1 / 256.0f);
    EXPECT_FLOAT_EQ(v_min, c.src_y0 / 256.0f);
    EXPECT_FLOAT_EQ(v_max, c.src_y1 / 256.0f);
    EXPECT_EQ(v[0].u > v[3].u, (c.mirror & 2) != 0);
    EXPECT_EQ(v[0].v > v[3].v, (c.mirror & 1) != 0);
  }
}

TEST_F(WindowDrawing, StretchedSpritesAreNotClipped) {
  DrawWindowSprite(&window, FakeWindowSources().SystemSheet(), 0, 0, 0, 64, 64, 300, -48, 128,
                   128, 0xFFFFFFFF);
  const auto draws = TakeDraws();
  ASSERT_EQ(draws.size(), 1u);
  const PixelBox p = Pixels(draws[0]);
  EXPECT_EQ(p.x0, kOriginX + 300);
  EXPECT_EQ(p.y0, kOriginY - 48);
  EXPECT_EQ(p.x1, kOriginX + 428);
  EXPECT_EQ(p.y1, kOriginY + 80);
}

// A gliding window sits between pixels; its origin is truncated toward zero.
TEST_F(WindowDrawing, FractionalPositionsTruncateTowardZero) {
  window.X = -3.7;
  window.Y = 10.9;
  FillWindowRect(&window, 0, 0, 4, 4, 0xFFFFFFFF);
  window.Draw(0xFFFFFFFF);
  const auto draws = TakeDraws();
  ASSERT_EQ(draws.size(), 10u);
  EXPECT_EQ(Pixels(draws[0]).x0, -3 + 16);
  EXPECT_EQ(Pixels(draws[0]).y0, 10 + 16);
  EXPECT_EQ(Pixels(draws[1]).x0, -3) << "the frame's top-left corner";
  EXPECT_EQ(Pixels(draws[1]).y0, 10);
}

TEST_F(WindowDrawing, TextureQuadIsOneColourInScreenCoordinates) {
  DrawTextureQuad(FakeWindowSources().SystemSheet(), 3, 0, 0, 16, 16, 10.5, 20.25, 32, 8,
                  0x80FF0000);
  const auto draws = TakeDraws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_FLOAT_EQ(draws[0].v[0].x, 10.0f);
  EXPECT_FLOAT_EQ(draws[0].v[3].y, 28.25f);
  for (const auto& v : draws[0].v) EXPECT_EQ(v.color, 0x80FF0000u);
  EXPECT_GT(draws[0].v[0].u, draws[0].v[3].u) << "mirrored both ways";
  EXPECT_GT(draws[0].v[0].v, draws[0].v[3].v);
}

TEST_F(WindowDrawing, NothingIsDrawnForAHiddenOrMissingWindow) {
  CPlaneWindow hidden;
  hidden.Width = 200;
  hidden.Height = 100;
  hidden.OpenState = 12;
  TextureHandle& sheet = FakeWindowSources().SystemSheet();
  for (const CPlaneWindow* w : {static_cast<const CPlaneWindow*>(&hidden),
                                static_cast<const CPlaneWindow*>(nullptr)}) {
    DrawWindowText(w, "文字", 0, 0, 0, 0, 0);
    DrawWindowTextLines(w, "文字", 0, 0);
    FillWindowRect(w, 0, 0, 10, 10, 0xFFFFFFFF);
    DrawWindowSprite(w, sheet, 0, 0, 0, 16, 16, 0, 0, 16, 16, 0xFFFFFFFF);
    DrawWindowSpriteClipped(w, sheet, 0, 0, 0, 16, 16, 0, 0, 0xFFFFFFFF);
  }
  hidden.Draw(0xFFFFFFFF);
  EXPECT_TRUE(TakeDraws().empty());
}

TEST_F(WindowDrawing, SpritesFollowTheTextVisibility) {
  TextureHandle& sheet = FakeWindowSources().SystemSheet();
  struct Case {
    int32_t state;
    bool drawn;
    uint32_t colour;
  } cases[] = {{0, true, 0x00FFFFFF}, {11, true, 0x00FFFFFF}, {12, true, 0xFF123456},
               {13, true, 0xFF123456}, {14, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state);
    window.OpenState = c.state;
    DrawWindowSprite(&window, sheet, 0, 0, 0, 16, 16, 0, 0, 16, 16, 0xFF123456);
    DrawWindowSpriteClipped(&window, sheet, 0, 0, 0, 16, 16, 0, 0, 0xFF123456);
    const auto draws = TakeDraws();
    ASSERT_EQ(draws.size(), c.drawn ? 2u : 0u);
    for (const Call& d : draws) EXPECT_EQ(d.v[0].color, c.colour);
  }
}

// A long text at the right and bottom edges is cut there; on the left it is
// not cut, as the game has it (only right, bottom and the top rule clip).
TEST_F(WindowDrawing, TextIsCutAtTheRightAndBottomEdges) {
  const char* long_text = "右端で切れる長い日本語の文章です";
  DrawWindowText(&window, long_text, 0, 120, 10, 0, 0);
  const PixelBox right = GlyphExtent(TakeDraws());
  EXPECT_EQ(right.x1, kClientRight) << "the text runs up to the edge and stops there";
  EXPECT_GE(right.x0, kOriginX + 120);

  DrawWindowText(&window, "下端", 0, 10, 72, 0, 0);
  const PixelBox bottom = GlyphExtent(TakeDraws());
  EXPECT_GT(bottom.y1, bottom.y0);
  EXPECT_LE(bottom.y1, kClientBottom);
  DrawWindowText(&window, "下端", 0, 10, 40, 0, 0);
  const PixelBox whole = GlyphExtent(TakeDraws());
  EXPECT_GT(whole.y1 - whole.y0, bottom.y1 - bottom.y0) << "the glyphs lost their lower part";

  DrawWindowText(&window, "左端", 0, -20, 10, 0, 0);
  EXPECT_LT(GlyphExtent(TakeDraws()).x0, kClientLeft);
}

TEST_F(WindowDrawing, TextAboveTheClientAreaKeepsItsLowerPart) {
  int32_t height = 0;
  ASSERT_TRUE(MeasureFontText(0, nullptr, &height, "上端"));
  constexpr int kAbove = -14;
  DrawWindowText(&window, "上端", 0, 10, kAbove, 0, 0);
  const PixelBox cut = GlyphExtent(TakeDraws());
  ASSERT_GT(cut.y1, cut.y0);
  EXPECT_EQ(cut.y0, kClientTop);
  EXPECT_LE(cut.y1, kOriginY + kAbove + height);

  // Where it would have been: same bottom, more on top.
  CPlaneWindow lower;
  lower.Open(100, 50 + kAbove - 10, 224, 104);
  lower.FinishOpening();
  DrawWindowText(&lower, "上端", 0, 10, 10, 0, 0);  // the same screen position
  const PixelBox full = GlyphExtent(TakeDraws());
  EXPECT_EQ(full.y1, cut.y1);
  EXPECT_LT(full.y0, cut.y0);

  DrawWindowText(&window, "上端", 0, 10, -8 - height - 1, 0, 0);
  EXPECT_TRUE(Glyphs(TakeDraws()).empty()) << "a line wholly above draws nothing";
}

// Right-aligned: x is the distance of the text's end from the client area's
// right edge, so it lands where a left-aligned text of its width would start.
TEST_F(WindowDrawing, RightAlignedTextEndsXPixelsInsideTheRightEdge) {
  const char* text = "右寄せ 1 : 02 : 05";
  int32_t width = 0;
  ASSERT_TRUE(MeasureFontText(0, &width, nullptr, text));
  for (int x : {0, 10}) {
    SCOPED_TRACE(testing::Message() << "x " << x);
    DrawWindowText(&window, text, 0, x, 20, 0, 2);
    const auto right = Glyphs(TakeDraws());
    DrawWindowText(&window, text, 0, 200 - x - width, 20, 0, 0);
    const auto left = Glyphs(TakeDraws());
    ASSERT_FALSE(right.empty());
    EXPECT_TRUE(SameStrips(right, left));
  }
}

TEST_F(WindowDrawing, TextLinesAreSlotHeightPlusSixApart) {
  DrawWindowTextLines(&window, "一行目\n二行目\n三", 4, 2);
  const auto lines = Glyphs(TakeDraws());
  std::vector<Call> expected;
  for (auto [text, k] : {std::pair{"一行目", 0}, {"二行目", 1}, {"三", 2}}) {
    DrawWindowText(&window, text, 0, 4, 2 + k * (15 + 6), 0, 0);
    const auto line = Glyphs(TakeDraws());
    expected.insert(expected.end(), line.begin(), line.end());
  }
  EXPECT_TRUE(SameStrips(lines, expected));

  int32_t width = -1, height = -1, one_line = 0, widest = 0;
  MeasureMultilineText("一行目\n二行目\n三", &width, &height);
  ASSERT_TRUE(MeasureFontText(0, &widest, &one_line, "一行目\n二行目\n三"));
  EXPECT_EQ(width, widest);
  EXPECT_EQ(height, one_line + 12);
}

// Only the first 512 bytes are looked at: a line still running there is not
// drawn, the lines before it are.
TEST_F(WindowDrawing, TextLinesStopAtTheFirst512Bytes) {
  std::string text = "前\n" + std::string(600, 'a');
  DrawWindowTextLines(&window, text.c_str(), 0, 0);
  const auto drawn = Glyphs(TakeDraws());
  DrawWindowText(&window, "前", 0, 0, 0, 0, 0);
  EXPECT_TRUE(SameStrips(drawn, Glyphs(TakeDraws())));

  std::string exact(511, 'b');  // ends with its terminator at byte 512
  DrawWindowTextLines(&window, exact.c_str(), 0, 0);
  EXPECT_FALSE(Glyphs(TakeDraws()).empty());
  DrawWindowTextLines(&window, nullptr, 0, 0);
  int32_t w = 7, h = 7;
  MeasureMultilineText(nullptr, &w, &h);
  EXPECT_EQ(w, 7);
  EXPECT_TRUE(TakeDraws().empty());
}

TEST_F(WindowDrawing, TextInAnEmptyOrNegativeSlotDrawsNothing) {
  DrawWindowText(&window, "無", -1, 0, 0, 0, 0);
  DrawWindowText(&window, "無", 13, 0, 0, 0, 0);
  EXPECT_TRUE(TakeDraws().empty());
  ResetFontSlots();
  int32_t w = 7, h = 7;
  MeasureMultilineText("無", &w, &h);
  EXPECT_EQ(w, 7) << "slot 0 without a font measures nothing";
  EXPECT_EQ(h, 7);
}

}  // namespace
