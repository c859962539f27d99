/*
 * Draws map messages and examines the recorded draw calls, measuring the revealed text by the
 * total width of its glyphs and finding a balloon's tail by its texture and size. A message has to
 * be fully opened through its updates before it is drawn. Recorded calls are taken once beforehand
 * and dropped, so that what is measured comes from one draw alone.
 */
#include <gtest/gtest.h>

#include "field/field_map.h"
#include "field/map_message.h"
#include "field/script_expression.h"
#include "ui/window_fixture.h"

namespace {

class MapMessageDrawing : public WindowDrawFixture {
 protected:
  void SetUp() override {
    WindowDrawFixture::SetUp();
    FieldZoom = 64.0;
  }
  void TearDown() override {
    HideMapWindows();
    WindowDrawFixture::TearDown();
  }

  // Opens the window fully and draws it with `revealed`; the glyphs' width.
  int GlyphWidth(CMapMessage& m, int revealed) {
    while (m.OpenState != CPlaneWindow::kOpenedState) m.Update();
    // Set after the opening loop, because updates advance this counter themselves.
    m.Revealed = revealed;
    TakeDraws();
    m.DrawText(0, 0);
    int width = 0;
    for (const Call& c : TakeDraws()) {
      if (IsGlyph(c)) width += Pixels(c).x1 - Pixels(c).x0;
    }
    return width;
  }

  ScriptExpression ax, ay, az;
};

}  // namespace

TEST_F(MapMessageDrawing, RevealedCharactersAndTwoByteCharacters) {
  CMapMessage& m = MapMessages[0];
  m.SetText("ABCDEFGHIJ", &ax, &ay, &az, 0, 0);
  // A value of n shows n + 1 characters: 1 shows two, 8 shows nine and 9 shows all ten.
  const int two = GlyphWidth(m, 1);
  const int nine = GlyphWidth(m, 8);
  const int all = GlyphWidth(m, 9);
  EXPECT_GT(two, 0);
  EXPECT_GT(nine, two);
  EXPECT_GT(all, nine);
  EXPECT_EQ(GlyphWidth(m, 40), all) << "nothing beyond the text";

  m.SetText("あいう", &ax, &ay, &az, 0, 0);
  const int one = GlyphWidth(m, 0);
  EXPECT_GT(one, 0) << "a whole two-byte character";
  EXPECT_GT(GlyphWidth(m, 1), one);
}

TEST_F(MapMessageDrawing, TheTailHangsByTheReferencePoint) {
  struct Case {
    int reference;
    bool tail;
    bool above;
    bool left;
  };
  const Case cases[] = {{0, true, false, false}, {0x11, true, true, true}, {256, false, false, false}};
  ax.Value = 64;
  ay.Value = 32;
  az.Value = 16;
  for (const Case& c : cases) {
    CMapMessage& m = MapMessages[1];
    m.SetText("Hello", &ax, &ay, &az, c.reference, 0);
    while (m.OpenState != CPlaneWindow::kOpenedState) m.Update();
    TakeDraws();
    m.DrawBalloon(0, 0);
    const int x = static_cast<int>(m.X), y = static_cast<int>(m.Y);
    int tails = 0;
    for (const Call& call : TakeDraws()) {
      if (call.state.texture != SheetTexture()) continue;
      const PixelBox b = Pixels(call);
      // The tail is the 16 x 32 piece of the sheet; other pieces of the balloon are passed over.
      if (b.x1 - b.x0 != 16 || b.y1 - b.y0 != 32) continue;
      ++tails;
      // The tail sits on the side facing the anchor: at the bottom when the balloon is above it,
      // and near the right edge when the balloon extends to the left.
      EXPECT_EQ(b.x0, c.left ? x + m.Width - 32 : x + 16) << c.reference;
      EXPECT_EQ(b.y0, c.above ? y + m.Height - 16 : y - 16) << c.reference;
    }
    EXPECT_EQ(tails, c.tail ? 1 : 0) << c.reference;
  }
}
