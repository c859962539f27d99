/*
 * Checks text output by its pixels: the strips that DrawFontText sends to a RecordingDevice are
 * replayed in software into an Ink image, and images are compared with each other. Expected images
 * are mostly built from simpler drawings, moved, cut and merged, so the tests hold no stored
 * reference pictures. Measuring, alignment, clipping and line breaks are checked against one
 * another this way. The font slots and Framework are global, so each test starts by resetting both
 * and creating slots 0, 3 and 5 again.
 */
#include "platform/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/input_device.h"
#include "host/render_device.h"
#include "platform/draw.h"
#include "platform/framework.h"

namespace {

using host::RecordingDevice;

// The render size the other tests also see by default; Render drops pixels outside it.
constexpr int kW = 640, kH = 480;

// Alpha of what the recorded text strips cover, pixel by pixel: the strips
// are axis-aligned and sampled nearest, so this is what the GL device shows.
struct Ink {
  std::vector<int> alpha = std::vector<int>(kW * kH, 0);
  std::map<uint32_t, int> colours;  // vertex colour -> strips
  // Has no bounds check, so callers must keep x and y inside kW x kH.
  int& At(int x, int y) { return alpha[y * kW + x]; }
  long Total() const {
    long t = 0;
    for (int a : alpha) t += a;
    return t;
  }
  struct Box {
    // Starts inside out, so the first inked pixel sets all four edges and a blank image stays
    // Empty. x1 and y1 lie one past the last inked pixel.
    int x0 = kW, y0 = kH, x1 = 0, y1 = 0;
    bool Empty() const { return x0 >= x1; }
  };
  // Not const because At is not, which is why tests copy a const image first, as in
  // Ink(left).Bounds().
  Box Bounds() {
    Box b;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (At(x, y)) {
          b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
          b.x1 = std::max(b.x1, x + 1), b.y1 = std::max(b.y1, y + 1);
        }
    return b;
  }
  // This ink moved by (dx, dy), cut to the box.
  Ink Shifted(int dx, int dy, int cx0 = 0, int cy0 = 0, int cx1 = kW, int cy1 = kH) const {
    // The cut applies to the new position, after the move. With an offset of 0 this only crops.
    Ink out;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const int a = alpha[y * kW + x];
        const int nx = x + dx, ny = y + dy;
        if (a && nx >= cx0 && ny >= cy0 && nx < cx1 && ny < cy1) out.At(nx, ny) = a;
      }
    return out;
  }
};

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Framework.Release(true);
    ResetFontSlots();
    auto device = std::make_unique<RecordingDevice>();
    rec = device.get();
    ASSERT_TRUE(Framework.InitWithDevice(std::move(device), std::make_unique<host::ScriptedInput>()));
    // Slots 0 and 3 differ only in weight, 1000 against 0, which the bold test relies on. Slot 5
    // has another typeface at the same height of 15.
    ASSERT_TRUE(CreateFontSlot(0, 15, 1000, false, "ＭＳ Ｐゴシック"));
    ASSERT_TRUE(CreateFontSlot(3, 15, 0, false, "ＭＳ Ｐゴシック"));
    ASSERT_TRUE(CreateFontSlot(5, 15, 1000, false, "ＭＳ 明朝"));
    ASSERT_NE(GetFontSlot(0).Font, nullptr) << "IPA fonts must be installed";
    rec->ClearCalls();
  }
  void TearDown() override {
    Framework.Release(true);
    ResetFontSlots();
  }

  // Replays every draw recorded since the last clear and then empties the recording, so each call
  // shows only what was drawn after the one before. Texels are read back now and not at draw time,
  // so the glyph textures must still hold what the strips used.
  Ink Render() {
    Ink ink;
    std::map<host::TextureId, std::vector<uint32_t>> texels;
    for (const auto& c : rec->Draws()) {
      const host::TextureId t = c.state.texture;
      int side = 0, h = 0;
      // Draws whose texture has no size to report are skipped.
      if (!rec->TextureSize(t, &side, &h)) continue;
      auto& tx = texels[t];
      if (tx.empty()) {
        tx.resize(static_cast<size_t>(side) * h);
        rec->ReadPixels(t, 0, 0, side, h, tx.data());
      }
      // Vertex 0 is the top left and vertex 3 the bottom right. Adding 0.5 and truncating undoes
      // the shift of the left and top edges: 9.5 becomes 10, while an unshifted 30 stays 30.
      const int x0 = static_cast<int>(c.v[0].x + 0.5f), y0 = static_cast<int>(c.v[0].y + 0.5f);
      const int x1 = static_cast<int>(c.v[3].x + 0.5f), y1 = static_cast<int>(c.v[3].y + 0.5f);
      ink.colours[c.v[0].color]++;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
          if (x < 0 || y < 0 || x >= kW || y >= kH) continue;
          // Samples at the pixel's centre: in a strip 10 pixels wide the first pixel lies 0.05 of
          // the way across.
          const float u = c.v[0].u + (x - x0 + 0.5f) / (x1 - x0) * (c.v[3].u - c.v[0].u);
          const float v = c.v[0].v + (y - y0 + 0.5f) / (y1 - y0) * (c.v[3].v - c.v[0].v);
          const uint32_t texel = tx[static_cast<size_t>(v * h) * side + static_cast<size_t>(u * side)];
          // Where strips overlap the stronger alpha wins, so the blank part of one glyph's cell
          // does not erase its neighbour.
          ink.At(x, y) = std::max(ink.At(x, y), static_cast<int>(texel >> 24));
        }
    }
    rec->ClearCalls();
    return ink;
  }
  Ink Draw(int x, int y, int w, int h, int slot, const char* text, int format = TextLeft,
           uint32_t colour = 0xFF000000) {
    EXPECT_TRUE(DrawFontText(x, y, w, h, slot, text, colour, format));
    return Render();
  }
  // Compares alpha only; vertex colours play no part.
  static void ExpectSameInk(const Ink& a, const Ink& b) {
    int differ = 0;
    for (size_t i = 0; i < a.alpha.size(); ++i) differ += a.alpha[i] != b.alpha[i];
    EXPECT_EQ(differ, 0) << "pixels that differ";
  }

  RecordingDevice* rec = nullptr;
};

// Text draws with normal alpha blending whatever mode is set (black text
// would vanish in the additive modes, and flat modes would fill its cells),
// and the mode set stays in force for what follows.
TEST_F(FontTest, TextDrawsInNormalModeAndLeavesTheModeSet) {
  using host::BlendFactor;
  for (int mode : {BlendAdditive, BlendFlat, BlendDarken, BlendOpaque}) {
    SCOPED_TRACE(mode);
    ASSERT_TRUE(SetBlendMode(mode));
    rec->ClearCalls();
    SetSpriteBatch(0);
    ASSERT_TRUE(DrawFontText(10, 10, -1, -1, 0, "黒い字", 0xFF000000, TextLeft));
    SetSpriteBatch(-1);
    const size_t text_draws = rec->Draws().size();
    ASSERT_GT(text_draws, 0u);
    // The first shape after the text must already be back in the mode that was set, without
    // another SetBlendMode.
    ASSERT_TRUE(FillGradientRect(0, 0, 4, 4, 0xFF102030, 0xFF102030, 0xFF102030, 0xFF102030));
    const auto& draws = rec->Draws();
    ASSERT_EQ(draws.size(), text_draws + 1);
    for (size_t i = 0; i < text_draws; ++i) {
      EXPECT_EQ(draws[i].state.src_blend, BlendFactor::SrcAlpha);
      EXPECT_EQ(draws[i].state.dst_blend, BlendFactor::InvSrcAlpha);
      EXPECT_EQ(draws[i].state.color_op, host::ColorOp::Modulate);
    }
    EXPECT_EQ(CurrentBlendMode(), mode);
    const host::DrawState after_text = draws.back().state;
    // The same fill straight after setting the mode gives the reference state.
    rec->ClearCalls();
    ASSERT_TRUE(SetBlendMode(mode));
    ASSERT_TRUE(FillGradientRect(0, 0, 4, 4, 0xFF102030, 0xFF102030, 0xFF102030, 0xFF102030));
    EXPECT_EQ(after_text, rec->Draws().back().state) << "the fill after the text keeps the mode";
  }
  SetBlendMode(BlendNormal);
}

TEST_F(FontTest, MeasuredBoxIsTheBoxTextIsLaidOutIn) {
  const char* texts[] = {"アイテム", "LV 99  HP 1234", "ショートソードⅡ★", "ｱｲｳ･ｴｵ", "二行の\n文章です"};
  for (int slot : {0, 3, 5}) {
    for (const char* text : texts) {
      SCOPED_TRACE(std::to_string(slot) + " " + std::to_string(std::string(text).size()));
      int w = -1, h = -1;
      ASSERT_TRUE(MeasureFontText(slot, &w, &h, text));
      EXPECT_GT(w, 0);
      const int lines = std::string(text).find('\n') == std::string::npos ? 1 : 2;
      EXPECT_EQ(h, 15 * lines);
      // Right-aligned in a box of exactly the measured width lands where
      // left-aligned text does; so do centred and bottom-aligned.
      const Ink left = Draw(100, 100, 300, 100, slot, text);
      const Ink::Box box = Ink(left).Bounds();
      ASSERT_FALSE(box.Empty());
      // Glyphs may stick out of the measured width by a pixel on either side, but not out of its
      // height.
      EXPECT_GE(box.x0, 100 - 1);
      EXPECT_LE(box.x1, 100 + w + 1);
      EXPECT_GE(box.y0, 100);
      EXPECT_LE(box.y1, 100 + h);
      for (int format : {int{TextRight}, int{TextCenter}, int{TextBottom}, TextVCenter | TextCenter}) {
        const Ink other = Draw(100, 100, w, h, slot, text, format);
        // In the two-line text the shorter line moves when centred or set right, so only single
        // lines can be compared with the left-aligned image. The crop is needed because the tight
        // box cuts off any overhang.
        if (std::string(text).find('\n') == std::string::npos) {
          ExpectSameInk(other, left.Shifted(0, 0, 100, 100, 100 + w, 100 + h));
        }
      }
    }
  }
}

TEST_F(FontTest, AlignmentPlacesEachLineInTheRectangle) {
  const char* text = "あ\nあいうえお";
  int w1 = 0, w2 = 0, h = 0;
  MeasureFontText(0, &w1, nullptr, "あ");
  MeasureFontText(0, &w2, &h, "あいうえお");
  // Replaces the 15 stored by the call above with the height of both lines, 30. The vertical
  // offsets below use it: (80 - 30) / 2 = 25 when centred and 80 - 30 = 50 at the bottom.
  ASSERT_TRUE(MeasureFontText(0, nullptr, &h, text));
  const Ink first = Draw(0, 0, -1, -1, 0, "あ");
  // Drawn at y = 15, one line height down, where the second line of the joined text falls.
  const Ink second = Draw(0, 15, -1, -1, 0, "あいうえお");
  struct Case {
    int format, dx1, dx2, dy;
  } cases[] = {
      {TextLeft, 0, 0, 0},
      {TextCenter, (200 - w1) / 2, (200 - w2) / 2, 0},
      {TextRight, 200 - w1, 200 - w2, 0},
      {TextVCenter, 0, 0, (80 - h) / 2},
      {TextBottom, 0, 0, 80 - h},
      {TextRight | TextBottom, 200 - w1, 200 - w2, 80 - h},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    Ink want = first.Shifted(100 + c.dx1, 50 + c.dy);
    const Ink lower = second.Shifted(100 + c.dx2, 50 + c.dy);
    // Merges the two separately placed lines into one expected image.
    for (size_t i = 0; i < want.alpha.size(); ++i) want.alpha[i] = std::max(want.alpha[i], lower.alpha[i]);
    ExpectSameInk(Draw(100, 50, 200, 80, 0, text, c.format), want);
  }
}

TEST_F(FontTest, ClipsToTheRectangleAtPixelLevel) {
  const char* text = "■■■■\n■■■■";
  struct Box {
    int x, y, w, h, format;
  } boxes[] = {{20, 20, 31, 22, TextLeft},   {27, 24, 5, 3, TextLeft},
               {20, 20, 1, 1, TextLeft},     {40, 30, 400, 400, TextLeft},
               {40, 30, 20, 20, TextCenter}, {40, 30, 20, 20, TextRight | TextBottom}};
  for (const Box& b : boxes) {
    SCOPED_TRACE(std::to_string(b.x) + "," + std::to_string(b.y) + " " + std::to_string(b.w));
    // The same layout in a rectangle far too large to clip anything, moved
    // back so that it lines up.
    int w = 0, h = 0;
    MeasureFontText(0, &w, &h, text);
    // Goes negative when the text is wider than the box: 60 pixels centred in 20 start 20 to the
    // left of it, and the box then cuts both ends. One offset serves both lines because they are
    // identical.
    const int dx = b.format & TextCenter ? (b.w - w) / 2 : b.format & TextRight ? b.w - w : 0;
    const int dy = b.format & TextBottom ? b.h - h : 0;
    const Ink whole = Draw(b.x + dx, b.y + dy, -1, -1, 0, text);
    ExpectSameInk(Draw(b.x, b.y, b.w, b.h, 0, text, b.format),
                  whole.Shifted(0, 0, b.x, b.y, b.x + b.w, b.y + b.h));
  }
  // A rectangle of no size draws nothing.
  EXPECT_EQ(Draw(20, 20, 0, 30, 0, text).Total(), 0);
}

TEST_F(FontTest, NegativeSizesReachTheRenderTargetsEdges) {
  SetRenderSize(320, 240);
  int w = 0, h = 0;
  MeasureFontText(0, &w, &h, "端");
  const Ink reach = Draw(200, 100, -1, -1, 0, "端", TextRight | TextBottom);
  // The size spelled out: 200 + 120 = 320 and 100 + 140 = 240, the edges of the render size set
  // above.
  const Ink sized = Draw(200, 100, 120, 140, 0, "端", TextRight | TextBottom);
  ExpectSameInk(reach, sized);
  EXPECT_LE(Ink(reach).Bounds().x1, 320);
  EXPECT_GE(Ink(reach).Bounds().x1, 320 - 2);
  SetRenderSize(640, 480);
}

TEST_F(FontTest, LineBreaks) {
  struct Case {
    const char* text;
    // "\r\n" counts as one break and a lone "\r" as one too. A break at the end opens an empty
    // last line that is counted, so "ab\n" is 30 high.
    int lines;
  } cases[] = {{"ab", 1}, {"ab\ncd", 2}, {"ab\r\ncd", 2}, {"ab\rcd", 2},
               {"ab\r\n\r\ncd", 3}, {"ab\n", 2}, {"\n", 2}};
  const Ink lf = Draw(0, 0, -1, -1, 0, "ab\ncd");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int h = 0;
    ASSERT_TRUE(MeasureFontText(0, nullptr, &h, c.text));
    EXPECT_EQ(h, 15 * c.lines);
  }
  ExpectSameInk(Draw(0, 0, -1, -1, 0, "ab\r\ncd"), lf);
  // Starts at 7 so that the zeros must have been written. Empty text measures 0 x 0 and still
  // succeeds, unlike a lone break, which counts as two lines.
  int w = 7, h = 7;
  ASSERT_TRUE(MeasureFontText(0, &w, &h, ""));
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
}

TEST_F(FontTest, ColourZeroIsTheSlotsDefaultAndOtherAlphasStay) {
  DefaultTextColour[0] = 0xFF123456;
  // The count of 1 shows that a single character is drawn as one strip.
  EXPECT_EQ(Draw(0, 0, -1, -1, 0, "色", TextLeft, 0x00000000).colours,
            (std::map<uint32_t, int>{{0xFF123456u, 1}}));
  // Only the exact value 0 selects the default; a colour with alpha 0 and
  // some colour is drawn as given (invisible).
  EXPECT_EQ(Draw(0, 0, -1, -1, 0, "色", TextLeft, 0x00FF0000).colours,
            (std::map<uint32_t, int>{{0x00FF0000u, 1}}));
  EXPECT_EQ(Draw(0, 0, -1, -1, 0, "色", TextLeft, 0x80FFFFFF).colours,
            (std::map<uint32_t, int>{{0x80FFFFFFu, 1}}));
}

TEST_F(FontTest, SlotsWithoutAFontDrawAndMeasureNothing) {
  // Slot 13 was never created, and 16 and -1 are out of range; all three are refused alike.
  EXPECT_FALSE(DrawFontText(0, 0, -1, -1, 13, "x", 0, 0));
  EXPECT_FALSE(DrawFontText(0, 0, -1, -1, 16, "x", 0, 0));
  EXPECT_FALSE(DrawFontText(0, 0, -1, -1, -1, "x", 0, 0));
  EXPECT_FALSE(MeasureFontText(13, nullptr, nullptr, "x"));
  EXPECT_FALSE(CreateFontSlot(16, 15, 0, false, nullptr));
  // A font that cannot be made: the slot is created, yet draws nothing.
  EXPECT_TRUE(CreateFontSlot(14, 0, 0, false, "ＭＳ 明朝"));
  // Created records that the slot was set up, not that it can draw; code that needs the font has
  // to test Font as well.
  EXPECT_TRUE(GetFontSlot(14).Created);
  EXPECT_EQ(GetFontSlot(14).Font, nullptr);
  EXPECT_FALSE(DrawFontText(0, 0, -1, -1, 14, "x", 0, 0));
  EXPECT_FALSE(MeasureFontText(14, nullptr, nullptr, "x"));
  EXPECT_TRUE(rec->Draws().empty());
}

TEST_F(FontTest, BoldSlotsCarryMoreInk) {
  const char* text = "太字の見本 Bold";
  const long bold = Draw(0, 0, -1, -1, 0, text).Total();
  const long plain = Draw(0, 0, -1, -1, 3, text).Total();
  // Asks for over a fifth more ink than the same text in the plain slot.
  EXPECT_GT(bold, plain * 6 / 5);
}

TEST_F(FontTest, LargeGlyphsAndReleaseKeepSettings) {
  ASSERT_TRUE(CreateFontSlot(11, 256, 1000, false, "ＭＳ Ｐ明朝"));
  const Ink big = Draw(0, 0, -1, -1, 11, "龍");
  const Ink::Box box = Ink(big).Bounds();
  EXPECT_GT(box.y1 - box.y0, 160);
  EXPECT_LE(box.y1, 256);
  // Releasing drops the fonts but keeps each slot's settings, so drawing fails until
  // RecreateFontSlots builds them again, and then must give the very same pixels.
  ReleaseFontSlots();
  EXPECT_TRUE(GetFontSlot(11).Created);
  EXPECT_FALSE(DrawFontText(0, 0, -1, -1, 11, "龍", 0, 0));
  RecreateFontSlots();
  ExpectSameInk(Draw(0, 0, -1, -1, 11, "龍"), big);
}

TEST_F(FontTest, TextKeepsItsPlaceAmongShapesAndLeavesTheirStateAlone) {
  SetBlendMode(BlendAdditive);
  FillGradientRect(0, 0, 50, 50, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF);
  SetSpriteBatch(0);
  EXPECT_TRUE(DrawFontText(0, 0, -1, -1, 0, "上", 0xFFFFFFFF, TextLeft));
  // Text leaves an open batch open, whereas the fill that follows closes it.
  EXPECT_EQ(SpriteBatchState(), 0);
  FillGradientRect(0, 0, 50, 50, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00);
  const auto draws = rec->Draws();
  // Exactly three draws in call order: the text is neither held back past the second fill nor
  // merged with a shape.
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[0].state.texture, host::kNoTexture);
  EXPECT_NE(draws[1].state.texture, host::kNoTexture);
  EXPECT_EQ(draws[2].state.texture, host::kNoTexture);
  // Text is drawn in normal mode; the shape after it in the mode in force.
  EXPECT_EQ(draws[1].state.dst_blend, host::BlendFactor::InvSrcAlpha);
  EXPECT_EQ(draws[2].state.dst_blend, host::BlendFactor::One);
  SetBlendMode(BlendNormal);
}

}  // namespace
