// Pixel tests of the drawing calls on the OpenGL device (Mesa's software
// renderer under SDL's offscreen driver). They skip when no offscreen OpenGL
// context can be made.

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "host/gl_render_device.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/framework.h"
#include "support/gl_test_device.h"

namespace {

using host::BlendFactor;

// Every test runs on both back buffers: the device's framebuffer object and
// the 640x480 window's own framebuffer.
enum class BackBuffer { FramebufferObject, Window };

host::GLDeviceOptions OptionsFor(BackBuffer back_buffer) {
  host::GLDeviceOptions options;
  options.draw_into_headless_window = back_buffer == BackBuffer::Window;
  return options;
}

class GLPixelTest : public ::testing::TestWithParam<BackBuffer> {
 protected:
  void SetUp() override {
    gl = std::make_unique<testing_support::GLTestDevice>(OptionsFor(GetParam()));
    if (!gl->Ok()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << gl->Error();
    dev = gl->Device();
    ASSERT_EQ(host::DrawsIntoWindow(*dev), GetParam() == BackBuffer::Window);
    dev->Clear(0x00000000);
  }
  void TearDown() override { gl.reset(); }

  std::vector<uint32_t> Read(int x, int y, int w, int h, host::TextureId target = 0) {
    std::vector<uint32_t> out(static_cast<size_t>(w) * h);
    EXPECT_TRUE(dev->ReadPixels(target, x, y, w, h, out.data()));
    return out;
  }
  uint32_t Pixel(int x, int y) { return Read(x, y, 1, 1)[0]; }

  TextureView Texture(int w, int h, const std::vector<uint32_t>& texels, bool rt = false) {
    TextureView t{dev->CreateTexture(w, h, rt), w, h, rt};
    EXPECT_NE(t.texture, host::kNoTexture);
    if (!texels.empty()) {
      EXPECT_TRUE(dev->UploadTexture(t.texture, 0, 0, w, h, texels.data(), w));
    }
    return t;
  }

  // A render target holding `texels`, the picture of `tex`, drawn into it
  // one to one; the screen is the target again.
  TextureView RenderTargetHolding(const TextureView& tex, const std::vector<uint32_t>& texels) {
    TextureView rt = Texture(tex.width, tex.height, {}, true);
    EXPECT_TRUE(SetRenderTargetTexture(rt));
    dev->Clear(0);
    EXPECT_TRUE(SetBlendMode(BlendOpaque));
    EXPECT_TRUE(DrawSpriteRect(tex, 0, 0, 0, tex.width, tex.height, 0, 0));
    EXPECT_EQ(Read(0, 0, tex.width, tex.height, rt.texture), texels);
    EXPECT_TRUE(SetRenderTargetSurface());
    return rt;
  }
  // A gradient over the whole target, then blend `mode` for what follows.
  void OverGradient(int mode) {
    ASSERT_TRUE(SetBlendMode(BlendOpaque));
    FillGradientRect(0, 0, 640, 480, 0xFF204060, 0xFFA0C0E0, 0xFF60A020, 0xFFE04080);
    ASSERT_TRUE(SetBlendMode(mode));
  }

  std::unique_ptr<testing_support::GLTestDevice> gl;
  host::RenderDevice* dev = nullptr;
};

// How many pixels two pictures of one area differ in.
int Differing(const std::vector<uint32_t> (&got)[2]) {
  int differ = 0;
  for (size_t i = 0; i < got[0].size(); ++i) differ += got[0][i] != got[1][i];
  return differ;
}

TEST_P(GLPixelTest, FullScreenRectCoversEveryPixelExactlyOnce) {
  // Adding the same colour twice would double it, so every pixel shows how
  // often it was covered.
  dev->SetBlend(BlendFactor::One, BlendFactor::One);
  EXPECT_TRUE(FillGradientRect(0, 0, 640, 480, 0x40404040, 0x40404040, 0x40404040, 0x40404040));
  const auto all = Read(0, 0, 640, 480);
  const auto wrong = std::count_if(all.begin(), all.end(), [](uint32_t p) { return p != 0x40404040; });
  EXPECT_EQ(wrong, 0);
}

// Only one and zero turns blending off: one and one, or source alpha and
// zero, still blend with what lies beneath.
TEST_P(GLPixelTest, BlendFactorsBesideOneAndZeroStillBlend) {
  struct Case {
    BlendFactor src, dst;
    uint32_t want;
  } cases[] = {
      {BlendFactor::One, BlendFactor::Zero, 0x80404040},
      {BlendFactor::One, BlendFactor::One, 0xFF506070},
      {BlendFactor::Zero, BlendFactor::One, 0xFF102030},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.src) << "/" << static_cast<int>(c.dst));
    dev->Clear(0xFF102030);
    dev->SetBlend(c.src, c.dst);
    EXPECT_TRUE(FillGradientRect(0, 0, 4, 4, 0x80404040, 0x80404040, 0x80404040, 0x80404040));
    EXPECT_EQ(Pixel(1, 1), c.want);
  }
}

TEST_P(GLPixelTest, RectCoversFromFirstCornerUpToSecondExclusive) {
  SetBlendMode(BlendOpaque);
  FillGradientRect(10, 20, 30, 40, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000);
  const auto area = Read(8, 18, 24, 24);
  for (int y = 18; y < 42; ++y) {
    for (int x = 8; x < 32; ++x) {
      const bool inside = x >= 10 && x < 30 && y >= 20 && y < 40;
      EXPECT_EQ(area[(y - 18) * 24 + (x - 8)], inside ? 0xFFFF0000u : 0u) << x << "," << y;
    }
  }
}

TEST_P(GLPixelTest, SpriteIsCopiedTexelForTexel) {
  std::vector<uint32_t> texels(64 * 64);
  for (size_t i = 0; i < texels.size(); ++i) texels[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
  TextureView tex = Texture(64, 64, texels);
  SetBlendMode(BlendOpaque);
  struct Case {
    int flip;
    bool mirror_x, mirror_y;
  } cases[] = {{0, false, false}, {kFlipHorizontal, true, false}, {kFlipVertical, false, true}, {3, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flip);
    ClearScreen();
    ASSERT_TRUE(DrawSpriteRect(tex, c.flip, 3, 5, 20, 17, 101, 53));
    const auto got = Read(101, 53, 20, 17);
    int mismatches = 0;
    for (int y = 0; y < 17; ++y) {
      for (int x = 0; x < 20; ++x) {
        const int sx = 3 + (c.mirror_x ? 19 - x : x), sy = 5 + (c.mirror_y ? 16 - y : y);
        mismatches += got[y * 20 + x] != texels[sy * 64 + sx];
      }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(Pixel(100, 53), 0u);
    EXPECT_EQ(Pixel(121, 53), 0u);
    EXPECT_EQ(Pixel(101, 70), 0u);
  }
}

// Distinct opaque texels, so a texel shown in the wrong place is seen.
std::vector<uint32_t> NumberedTexels(int w, int h) {
  std::vector<uint32_t> texels(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < texels.size(); ++i) texels[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
  return texels;
}

// Where every pixel of an area comes from: a texel (x, y) of the texture, or
// nothing (-1) for an untouched pixel.
struct Source {
  int x = -1, y = -1;
};

int CountWrongPixels(const std::vector<uint32_t>& got, int area_w, int area_h,
                     const std::vector<uint32_t>& texels, int tex_w,
                     const std::function<Source(int, int)>& source) {
  int wrong = 0;
  for (int y = 0; y < area_h; ++y) {
    for (int x = 0; x < area_w; ++x) {
      const Source s = source(x, y);
      const uint32_t want = s.x < 0 ? 0u : texels[s.y * tex_w + s.x];
      if (got[y * area_w + x] != want) {
        if (wrong < 5) ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << got[y * area_w + x] << " want " << want;
        ++wrong;
      }
    }
  }
  return wrong;
}

TEST_P(GLPixelTest, RotatedSpriteShowsEachTexelOnceAtAQuarterTurnsSteps) {
  const std::vector<uint32_t> texels = NumberedTexels(64, 64);
  TextureView tex = Texture(64, 64, texels);
  SetBlendMode(BlendOpaque);
  // A 16 x 12 source from (3, 5) drawn at its own size around (100, 60); the
  // area read is (88, 48) to (112, 72).
  const int sx = 3, sy = 5, w = 16, h = 12, cx = 100, cy = 60;
  struct Case {
    const char* name;
    int flip;
    double angle;
    std::function<Source(int, int)> source;  // screen offset from the centre -> texel
  } cases[] = {
      {"angle 0", 0, 0.0,
       [&](int dx, int dy) {
         const int px = dx + w / 2, py = dy + h / 2;
         return px >= 0 && px < w && py >= 0 && py < h ? Source{sx + px, sy + py} : Source{};
       }},
      {"angle 0, mirrored left-right", kFlipHorizontal, 0.0,
       [&](int dx, int dy) {
         const int px = dx + w / 2, py = dy + h / 2;
         return px >= 0 && px < w && py >= 0 && py < h ? Source{sx + w - 1 - px, sy + py} : Source{};
       }},
      // A quarter turn clockwise: the picture's top row becomes its right column.
      {"quarter turn", 0, std::acos(0.0),
       [&](int dx, int dy) {
         const int px = dy + w / 2, py = h / 2 - 1 - dx;
         return px >= 0 && px < w && py >= 0 && py < h ? Source{sx + px, sy + py} : Source{};
       }},
      {"half turn", 0, 2 * std::acos(0.0),
       [&](int dx, int dy) {
         const int px = w / 2 - 1 - dx, py = h / 2 - 1 - dy;
         return px >= 0 && px < w && py >= 0 && py < h ? Source{sx + px, sy + py} : Source{};
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearScreen();
    ASSERT_TRUE(DrawTextureRotated(c.flip, sx, sy, w, h, cx, cy, w, h, 0xFFFFFFFF, 0xFFFFFFFF,
                                   0xFFFFFFFF, 0xFFFFFFFF, c.angle, tex));
    const auto got = Read(cx - 12, cy - 12, 24, 24);
    EXPECT_EQ(CountWrongPixels(got, 24, 24, texels, 64,
                               [&](int x, int y) { return c.source(x - 12, y - 12); }),
              0);
  }
}

TEST_P(GLPixelTest, StretchedSpriteRepeatsEachTexelOverItsShare) {
  const std::vector<uint32_t> texels = NumberedTexels(16, 16);
  TextureView tex = Texture(16, 16, texels);
  SetBlendMode(BlendOpaque);
  struct Case {
    const char* name;
    int src_x, src_w;
    double dst_w;
    std::function<int(int)> texel_x;  // destination column -> source column
  } cases[] = {
      {"twice as wide", 2, 4, 8, [](int x) { return 2 + x / 2; }},
      {"three times as wide", 5, 3, 9, [](int x) { return 5 + x / 3; }},
      // (k + 0.5) / 4.5 of eight texels: 0, 2, 4, 6.
      {"half as wide", 0, 8, 4, [](int x) { return 2 * x; }},
      {"a source of zero width spreads one texel", 6, 0, 5, [](int) { return 6; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearScreen();
    // Two rows of the source stretched to four, from (40, 30).
    ASSERT_TRUE(DrawTextureStretched(0, c.src_x, 7, c.src_w, 2, 40, 30, c.dst_w, 4, 0xFFFFFFFF,
                                     0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, tex));
    const int dst_w = static_cast<int>(c.dst_w);
    const auto got = Read(39, 29, dst_w + 2, 6);
    EXPECT_EQ(CountWrongPixels(got, dst_w + 2, 6, texels, 16,
                               [&](int x, int y) {
                                 const int dx = x - 1, dy = y - 1;
                                 if (dx < 0 || dx >= dst_w || dy < 0 || dy >= 4) return Source{};
                                 return Source{c.texel_x(dx), 7 + dy / 2};
                               }),
              0);
  }
}

TEST_P(GLPixelTest, ThickLinesAndTurnedRectanglesCoverTheirPixels) {
  SetBlendMode(BlendOpaque);
  const uint32_t kInk = 0xFF20C040;
  struct Case {
    const char* name;
    std::function<bool()> draw;
    int x0, y0, x1, y1;  // the pixels covered, last ones inclusive
  } cases[] = {
      // Centred half a pixel up and left of the given ends: rows 18-21.
      {"horizontal line 4 wide", [&] { return DrawThickLine(10, 20, 30, 20, 4, kInk); }, 10, 18, 29, 21},
      {"line drawn backwards", [&] { return DrawThickLine(30, 20, 10, 20, 4, kInk); }, 10, 18, 29, 21},
      {"vertical line 2 wide", [&] { return DrawThickLine(5, 5, 5, 15, 2, kInk); }, 4, 5, 5, 14},
      {"rectangle at angle 0", [&] { return FillRotatedRect(100, 50, 20, 10, 0.0, kInk); }, 90, 45, 109, 54},
      // Odd sides put every edge between pixel centres.
      {"rectangle a quarter turned", [&] { return FillRotatedRect(100, 50, 21, 11, std::acos(0.0), kInk); },
       95, 40, 105, 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearScreen();
    ASSERT_TRUE(c.draw());
    const int ax = c.x0 - 3, ay = c.y0 - 3, aw = c.x1 - c.x0 + 7, ah = c.y1 - c.y0 + 7;
    const auto got = Read(ax, ay, aw, ah);
    int wrong = 0;
    for (int y = 0; y < ah; ++y) {
      for (int x = 0; x < aw; ++x) {
        const int px = ax + x, py = ay + y;
        const bool inside = px >= c.x0 && px <= c.x1 && py >= c.y0 && py <= c.y1;
        if (got[y * aw + x] != (inside ? kInk : 0u)) {
          if (wrong++ < 5) ADD_FAILURE() << "pixel " << px << "," << py << (inside ? " not covered" : " covered");
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
  ClearScreen();
  EXPECT_TRUE(DrawThickLine(40, 40, 40, 40, 6, kInk));
  const auto around = Read(34, 34, 12, 12);
  EXPECT_EQ(std::count(around.begin(), around.end(), kInk), 0) << "a line of zero length draws nothing";
}

// What the blend unit makes of one texel over one background pixel.
uint32_t ExpectedBlend(int mode, uint32_t texel, uint32_t vertex, uint32_t dst) {
  auto ch = [](uint32_t c, int s) { return ((c >> s) & 0xFF) / 255.0; };
  const bool flat = mode == 4 || mode == 5;
  double src[4], d[4];
  const int shifts[4] = {16, 8, 0, 24};  // r g b a
  for (int i = 0; i < 4; ++i) {
    const bool alpha = i == 3;
    src[i] = (flat && !alpha) ? ch(vertex, shifts[i]) : ch(texel, shifts[i]) * ch(vertex, shifts[i]);
    d[i] = ch(dst, shifts[i]);
  }
  auto factor = [&](BlendFactor f, int i) {
    switch (f) {
      case BlendFactor::Zero: return 0.0;
      case BlendFactor::One: return 1.0;
      case BlendFactor::SrcAlpha: return src[3];
      case BlendFactor::InvSrcAlpha: return 1 - src[3];
      case BlendFactor::SrcColor: return src[i];
      case BlendFactor::InvSrcColor: return 1 - src[i];
    }
    return 0.0;
  };
  const BlendFactor table[7][2] = {
      {BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha}, {BlendFactor::One, BlendFactor::Zero},
      {BlendFactor::SrcAlpha, BlendFactor::One},         {BlendFactor::InvSrcAlpha, BlendFactor::SrcAlpha},
      {BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha}, {BlendFactor::SrcAlpha, BlendFactor::One},
      {BlendFactor::Zero, BlendFactor::InvSrcColor}};
  uint32_t out = 0;
  for (int i = 0; i < 4; ++i) {
    double v = src[i] * factor(table[mode][0], i) + d[i] * factor(table[mode][1], i);
    v = std::clamp(v, 0.0, 1.0);
    out |= static_cast<uint32_t>(std::lround(v * 255)) << shifts[i];
  }
  return out;
}

TEST_P(GLPixelTest, EachBlendModeGivesItsPixel) {
  const uint32_t kTexel = 0x80C08040, kVertex = 0xC0FF80FF, kBackground = 0xFF2060A0;
  TextureView tex = Texture(4, 4, std::vector<uint32_t>(16, kTexel));
  dev->Clear(kBackground);
  for (int mode = 0; mode <= 6; ++mode) {
    ASSERT_TRUE(SetBlendMode(mode));
    DrawTextureStretched(0, 0, 0, 4, 4, mode * 10, 0, 4, 4, kVertex, kVertex, kVertex, kVertex, tex);
  }
  for (int mode = 0; mode <= 6; ++mode) {
    SCOPED_TRACE(mode);
    const uint32_t got = Pixel(mode * 10 + 1, 1), want = ExpectedBlend(mode, kTexel, kVertex, kBackground);
    for (int s = 0; s < 32; s += 8) {
      EXPECT_NEAR(static_cast<int>((got >> s) & 0xFF), static_cast<int>((want >> s) & 0xFF), 1)
          << std::hex << got << " want " << want;
    }
  }
}

// At alpha 0 in every corner a strip leaves the target as it was in the
// modes weighted by source alpha, and costs no draw call there; the other
// modes still draw it.
TEST_P(GLPixelTest, AStripOfAlphaZeroDrawsOnlyWhereItsModeIgnoresAlpha) {
  const uint32_t kTexel = 0xFFC08040, kClear = 0x00FF80FF, kBackground = 0xFF2060A0;
  TextureView tex = Texture(4, 4, std::vector<uint32_t>(16, kTexel));
  struct Case {
    int mode;
    int draw_calls;
  } cases[] = {{BlendNormal, 0}, {BlendOpaque, 1}, {2, 0}, {3, 1}, {4, 0}, {5, 0}, {6, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    dev->Clear(kBackground);
    dev->Present();
    dev->Clear(kBackground);
    ASSERT_TRUE(SetBlendMode(c.mode));
    DrawTextureStretched(0, 0, 0, 4, 4, 10, 10, 4, 4, kClear, kClear, kClear, kClear, tex);
    const uint32_t got = Pixel(11, 11), want = ExpectedBlend(c.mode, kTexel, kClear, kBackground);
    for (int s = 0; s < 32; s += 8) {
      EXPECT_NEAR(static_cast<int>((got >> s) & 0xFF), static_cast<int>((want >> s) & 0xFF), 1)
          << std::hex << got << " want " << want;
    }
    dev->Present();
    EXPECT_EQ(dev->DrawCallsLastFrame(), c.draw_calls);
  }
}

TEST_P(GLPixelTest, UntexturedDrawingCountsAsWhiteTexture) {
  SetBlendMode(BlendOpaque);
  FillGradientRect(0, 0, 2, 2, 0x80336699, 0x80336699, 0x80336699, 0x80336699);
  EXPECT_EQ(Pixel(0, 0), 0x80336699u);
}

TEST_P(GLPixelTest, RenderTargetSnapshotDrawnBackIsUpright) {
  TextureView snapshot = Texture(640, 480, {}, true);
  EXPECT_EQ(Read(0, 0, 1, 1, snapshot.texture)[0], 0u);  // starts transparent black
  SetBlendMode(BlendOpaque);
  ASSERT_TRUE(SetRenderTargetTexture(snapshot));
  ClearScreen();
  FillGradientRect(0, 0, 10, 10, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000);  // top left
  FillGradientRect(0, 470, 10, 480, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF);  // bottom left
  EXPECT_EQ(Read(5, 5, 1, 1, snapshot.texture)[0], 0xFFFF0000u);
  ASSERT_TRUE(SetRenderTargetSurface());
  ClearScreen();
  ASSERT_TRUE(DrawSpriteRect(snapshot, 0, 0, 0, 640, 480, 0, 0));
  EXPECT_EQ(Pixel(5, 5), 0xFFFF0000u);
  EXPECT_EQ(Pixel(5, 475), 0xFF0000FFu);
  EXPECT_EQ(Pixel(5, 240), 0u);
}

// A render target drawn one to one in replacing blending (the menu's
// picture of the field) is copied rather than shaded: each case shows the
// pixels that the same texels give from a picture of their own.
TEST_P(GLPixelTest, ARenderTargetDrawnOneToOneShowsItsOwnPixels) {
  std::vector<uint32_t> texels = NumberedTexels(640, 480);
  for (size_t i = 0; i < texels.size(); ++i) texels[i] = (texels[i] & 0xFFFFFF) | (i % 256) << 24;
  TextureView tex = Texture(640, 480, texels);
  TextureView rt = RenderTargetHolding(tex, texels);
  TextureView other = Texture(256, 128, {}, true);

  struct Case {
    const char* name;
    int src_x, src_y, src_w, src_h;
    double x, y, w, h;
    uint32_t color;
    bool into_other;
  };
  const Case cases[] = {
      {"the whole screen", 0, 0, 640, 480, 0, 0, 640, 480, 0xFFFFFFFF, false},
      {"a part elsewhere", 3, 5, 20, 17, 101, 53, 20, 17, 0xFFFFFFFF, false},
      {"past the top left corner", 0, 0, 64, 64, -6, -5, 64, 64, 0xFFFFFFFF, false},
      {"past the bottom right corner", 100, 200, 64, 64, 600, 440, 64, 64, 0xFFFFFFFF, false},
      {"into another render target", 10, 20, 256, 128, 0, 0, 256, 128, 0xFFFFFFFF, true},
      {"stretched", 0, 0, 64, 64, 30, 40, 80.25, 70.25, 0xFFFFFFFF, false},
      {"half a pixel over", 0, 0, 64, 64, 30.5, 40.5, 64, 64, 0xFFFFFFFF, false},
      {"at a colour", 0, 0, 640, 480, 0, 0, 640, 480, 0xFFC08040, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> got[2];
    for (int from = 0; from < 2; ++from) {
      ASSERT_TRUE(c.into_other ? SetRenderTargetTexture(other) : SetRenderTargetSurface());
      OverGradient(BlendOpaque);
      ASSERT_TRUE(DrawTextureStretched(0, c.src_x, c.src_y, c.src_w, c.src_h, c.x, c.y, c.w, c.h,
                                       c.color, c.color, c.color, c.color,
                                       from == 0 ? tex : rt));
      got[from] = c.into_other ? Read(0, 0, 256, 128, other.texture) : Read(0, 0, 640, 480);
    }
    ASSERT_TRUE(SetRenderTargetSurface());
    EXPECT_EQ(Differing(got), 0);
  }
  // The whole screen's copy takes no draw call.
  dev->Present();
  ASSERT_TRUE(SetBlendMode(BlendOpaque));
  ASSERT_TRUE(DrawSpriteRect(rt, 0, 0, 0, 640, 480, 0, 0));
  EXPECT_EQ(Read(0, 0, 640, 480), texels);
  dev->Present();
  EXPECT_EQ(dev->DrawCallsLastFrame(), 0);
}

TEST_P(GLPixelTest, MirroredQuadIsCulledOnlyWhereCullingIsOn) {
  TextureView tex = Texture(4, 4, std::vector<uint32_t>(16, 0xFFFFFFFF));
  SetBlendMode(BlendOpaque);
  // A negative width turns the strip counter-clockwise on the screen, which
  // the textured calls cull.
  EXPECT_TRUE(DrawTextureStretched(0, 0, 0, 4, 4, 50, 10, -8, 8, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                                   0xFFFFFFFF, tex));
  EXPECT_EQ(Pixel(45, 14), 0u);
  EXPECT_TRUE(DrawTextureStretched(0, 0, 0, 4, 4, 50, 10, 8, 8, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                                   0xFFFFFFFF, tex));
  EXPECT_EQ(Pixel(54, 14), 0xFFFFFFFFu);
  // FillQuad draws either winding.
  EXPECT_TRUE(FillQuad(110, 10, 100, 10, 110, 20, 100, 20, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00));
  EXPECT_EQ(Pixel(105, 15), 0xFF00FF00u);
  // The device's clockwise culling drops the ordinary winding instead.
  dev->SetCullMode(host::CullMode::Clockwise);
  dev->SetTexture(tex.texture);
  host::Vertex v[4];
  const float xs[4] = {200, 210, 200, 210}, ys[4] = {10, 10, 20, 20};
  for (int i = 0; i < 4; ++i) {
    v[i].x = xs[i];
    v[i].y = ys[i];
  }
  dev->DrawStrip(v);
  EXPECT_EQ(Pixel(205, 15), 0u);
}

TEST_P(GLPixelTest, MirrorAddressingReflectsBeyondTheEdge) {
  std::vector<uint32_t> texels = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004};
  TextureView tex = Texture(4, 1, texels);
  SetBlendMode(BlendOpaque);
  struct Case {
    host::AddressMode mode;
    uint32_t beyond[4];
  } cases[] = {{host::AddressMode::Wrap, {1, 2, 3, 4}}, {host::AddressMode::Mirror, {4, 3, 2, 1}}};
  for (const auto& c : cases) {
    dev->SetAddressMode(c.mode);
    // Source x 4..8 lies wholly past the right edge.
    DrawTextureStretched(0, 4, 0, 4, 1, 20, 30, 4, 1, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, tex);
    const auto got = Read(20, 30, 4, 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(got[i], 0xFF000000u | c.beyond[i]) << i;
  }
  dev->SetAddressMode(host::AddressMode::Wrap);
}

TEST_P(GLPixelTest, BatchedStripsKeepTheirOrder) {
  SetBlendMode(BlendOpaque);
  // Same state throughout, so these go out as one draw; the later one wins.
  FillGradientRect(0, 0, 20, 20, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000);
  FillGradientRect(10, 10, 30, 30, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00);
  FillGradientRect(5, 5, 15, 15, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF);
  EXPECT_EQ(Pixel(2, 2), 0xFFFF0000u);
  EXPECT_EQ(Pixel(12, 12), 0xFF0000FFu);
  EXPECT_EQ(Pixel(17, 17), 0xFF00FF00u);
}

// Textured and untextured strips, either colour operation and a culled
// strip between them need one draw call, and each keeps its own pixels.
TEST_P(GLPixelTest, StripsOfOneTextureAndBlendShareADrawCall) {
  TextureView tex = Texture(2, 2, std::vector<uint32_t>(4, 0xFF4080C0));
  const uint32_t white = 0xFFFFFFFF, red = 0xFFFF0000;
  SetBlendMode(BlendNormal);
  DrawTextureStretched(0, 0, 0, 2, 2, 0, 0, 8, 8, white, white, white, white, tex);
  FillGradientRect(10, 0, 18, 8, red, red, red, red);
  DrawTextureStretched(0, 0, 0, 2, 2, 40, 0, -8, 8, white, white, white, white, tex);  // culled
  SetBlendMode(BlendFlat);
  DrawTextureStretched(0, 0, 0, 2, 2, 20, 0, 8, 8, red, red, red, red, tex);
  dev->Present();
  EXPECT_EQ(dev->DrawCallsLastFrame(), 1);
  EXPECT_EQ(Pixel(4, 4), 0xFF4080C0u);
  EXPECT_EQ(Pixel(14, 4), red);
  EXPECT_EQ(Pixel(24, 4), red);  // vertex colour, texture alpha
  EXPECT_EQ(Pixel(36, 4), 0u);
}

// A strip may join an earlier batch of its texture only past strips it does
// not touch; the later strip stays on top wherever they meet. Strips wholly
// off the target cost nothing.
TEST_P(GLPixelTest, StripsJoinAnEarlierBatchOnlyPastStripsTheyDoNotTouch) {
  TextureView a = Texture(1, 1, {0xFFFF0000}), b = Texture(1, 1, {0xFF0000FF});
  const uint32_t w = 0xFFFFFFFF;
  struct Case {
    const char* what;
    float x, y;  // centre of the other texture's diamond, drawn between two squares
    int draws;
  } cases[] = {
      {"apart", 100, 100, 2},
      {"the boxes overlap, the shapes do not", 38, 12, 2},
      {"overlapping", 30, 5, 3},
      {"off the target", 700, 5, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetBlendMode(BlendOpaque);
    dev->Clear(0);
    DrawTextureStretched(0, 0, 0, 1, 1, 0, 0, 10, 10, w, w, w, w, a);
    dev->SetTexture(b.texture);
    dev->SetCullMode(host::CullMode::None);
    host::Vertex v[4];
    const float xs[4] = {c.x, c.x + 8, c.x - 8, c.x}, ys[4] = {c.y - 8, c.y, c.y, c.y + 8};
    for (int i = 0; i < 4; ++i) {
      v[i].x = xs[i];
      v[i].y = ys[i];
    }
    dev->DrawStrip(v);
    DrawTextureStretched(0, 0, 0, 1, 1, 20, 0, 10, 10, w, w, w, w, a);
    dev->Present();
    EXPECT_EQ(dev->DrawCallsLastFrame(), c.draws);
    EXPECT_EQ(Pixel(25, 5), 0xFFFF0000u);  // the last square stays on top
    if (c.x < 640) { EXPECT_EQ(Pixel(static_cast<int>(c.x) + 2, static_cast<int>(c.y)), 0xFF0000FFu); }
  }
}

// A large untextured lead of a batch (the screen's background) goes out in a
// draw call of its own by a shader without the texture lookup; its pixels and
// those of the strips after it are the ones one draw call gives.
TEST_P(GLPixelTest, ALargeUntexturedLeadDrawsAloneWithTheSamePixels) {
  const auto texels = NumberedTexels(32, 32);
  TextureView tex = Texture(32, 32, texels);
  TextureView target = Texture(400, 300, {}, true);
  const uint32_t top = 0xFF0010FF, bottom = 0xFFFFF000;
  struct Case {
    bool small_texture_first;  // the fill is no lead then
    int draws;
  };
  for (TextureView* t : {static_cast<TextureView*>(nullptr), &target}) {
    const int w = t ? t->width : 640, h = t ? t->height : 480;
    std::vector<uint32_t> pictures[2];
    for (const Case c : {Case{false, 2}, Case{true, 1}}) {
      SCOPED_TRACE(testing::Message() << (t ? "target " : "back buffer ") << c.small_texture_first);
      ASSERT_TRUE(t ? SetRenderTargetTexture(*t) : SetRenderTargetSurface());
      SetBlendMode(BlendNormal);
      dev->Clear(0);
      if (c.small_texture_first) DrawSpriteRect(tex, 0, 0, 0, 1, 1, 0, 0);
      FillGradientRect(0, 0, w, h, top, top, bottom, bottom);
      DrawSpriteRect(tex, 0, 0, 0, 32, 32, 50, 60);
      FillGradientRect(60, 70, 70, 80, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00);
      dev->Present();
      EXPECT_EQ(dev->DrawCallsLastFrame(), c.draws);
      pictures[c.small_texture_first] = Read(0, 0, w, h, t ? t->texture : 0);
      const auto& p = pictures[c.small_texture_first];
      EXPECT_EQ(p[60 * w + 50], texels[0]);
      EXPECT_EQ(p[91 * w + 81], texels[31 * 32 + 31]);
      EXPECT_EQ(p[75 * w + 65], 0xFF00FF00u);
      EXPECT_NE(p[0], p[(h - 1) * w]) << "a gradient";
    }
    EXPECT_TRUE(pictures[0] == pictures[1]);
  }
  SetRenderTargetSurface();
}

// Normal blending of wholly opaque texels is drawn without blending: the
// same pixels, so only see-through texels drawn as if opaque would show.
TEST_P(GLPixelTest, NormalBlendingBlendsEverySeeThroughTexel) {
  constexpr uint32_t kRed = 0xFFFF0000, kGlass = 0x80FFFFFF, kBackground = 0xFF0000FF;
  // Left two columns opaque red, right two see-through white.
  const std::vector<uint32_t> texels = {kRed, kRed, kGlass, kGlass, kRed, kRed, kGlass, kGlass};
  const uint32_t glass_over = ExpectedBlend(BlendNormal, kGlass, 0xFFFFFFFF, kBackground);
  const uint32_t faded_red = ExpectedBlend(BlendNormal, kRed, 0x80FFFFFF, kBackground);
  auto near = [](uint32_t got, uint32_t want) {
    for (int s = 0; s < 32; s += 8) {
      if (std::abs(static_cast<int>((got >> s) & 0xFF) - static_cast<int>((want >> s) & 0xFF)) > 1) {
        return false;
      }
    }
    return true;
  };
  struct Case {
    const char* name;
    int flip, src_x, src_w;
    uint32_t corners;
    uint32_t left, right;  // the first and last pixel drawn
  };
  const Case cases[] = {
      {"opaque texels", 0, 0, 2, 0xFFFFFFFF, kRed, kRed},
      {"see-through texels", 0, 2, 2, 0xFFFFFFFF, glass_over, glass_over},
      {"opaque texels faded by the corners", 0, 0, 2, 0x80FFFFFF, faded_red, faded_red},
      {"both, mirrored", kFlipHorizontal, 0, 4, 0xFFFFFFFF, glass_over, kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextureView tex = Texture(4, 2, texels);
    dev->Clear(kBackground);
    ASSERT_TRUE(SetBlendMode(BlendNormal));
    ASSERT_TRUE(DrawTextureStretched(c.flip, c.src_x, 0, c.src_w, 2, 10, 10, c.src_w, 2, c.corners,
                                     c.corners, c.corners, c.corners, tex));
    EXPECT_TRUE(near(Pixel(10, 10), c.left)) << std::hex << Pixel(10, 10) << " want " << c.left;
    EXPECT_TRUE(near(Pixel(9 + c.src_w, 11), c.right))
        << std::hex << Pixel(9 + c.src_w, 11) << " want " << c.right;
    dev->DestroyTexture(tex.texture);
  }
  {
    // Opaque and see-through strips of one texture in one frame, each way
    // round: each blends as it would alone.
    SCOPED_TRACE("in one frame");
    // Opaque texels with opaque ones all round, then see-through ones.
    std::vector<uint32_t> wide(32, kRed);
    for (int y = 0; y < 4; ++y) std::fill_n(wide.begin() + y * 8 + 4, 4, kGlass);
    TextureView tex = Texture(8, 4, wide);
    for (int first = 0; first < 2; ++first) {
      dev->Clear(kBackground);
      ASSERT_TRUE(SetBlendMode(BlendNormal));
      for (int n = 0; n < 2; ++n) {
        const int src_x = (n == first) ? 1 : 5;
        ASSERT_TRUE(DrawTextureStretched(0, src_x, 1, 2, 2, 10 + 10 * n, 10, 2, 2, 0xFFFFFFFF,
                                         0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, tex));
      }
      const uint32_t opaque_at = Pixel(first == 0 ? 10 : 20, 10);
      const uint32_t glass_at = Pixel(first == 0 ? 20 : 10, 10);
      EXPECT_EQ(opaque_at, kRed);
      EXPECT_TRUE(near(glass_at, glass_over)) << std::hex << glass_at << " want " << glass_over;
    }
    dev->DestroyTexture(tex.texture);
  }
  // What a texture holds now counts, not what it held.
  TextureView tex = Texture(4, 2, texels);
  const std::vector<uint32_t> glass(8, kGlass);
  ASSERT_TRUE(dev->UploadTexture(tex.texture, 0, 0, 2, 2, glass.data(), 2));
  dev->Clear(kBackground);
  ASSERT_TRUE(DrawSpriteRect(tex, 0, 0, 0, 2, 2, 10, 10));
  EXPECT_TRUE(near(Pixel(10, 10), glass_over)) << "uploaded see-through";
  ASSERT_TRUE(dev->FillTexture(tex.texture, kGlass));
  dev->Clear(kBackground);
  ASSERT_TRUE(DrawSpriteRect(tex, 0, 0, 0, 4, 2, 10, 10));
  EXPECT_TRUE(near(Pixel(10, 10), glass_over)) << "filled see-through";
  ASSERT_TRUE(dev->FillTexture(tex.texture, kRed));
  ASSERT_TRUE(DrawSpriteRect(tex, 0, 0, 0, 4, 2, 10, 10));
  EXPECT_EQ(Pixel(13, 11), kRed) << "filled opaque";
}

// A strip whose pixels sample only opaque texels is drawn without blending,
// however near its coordinates come to see-through ones: each case shows
// the pixels that the same texels give from a render target, which is
// always blended.
TEST_P(GLPixelTest, AStripOfOpaqueTexelsBesideSeeThroughOnesKeepsItsPixels) {
  constexpr int kW = 16, kH = 8;
  // An opaque cell (4, 2) to (11, 5) among see-through texels.
  std::vector<uint32_t> texels = NumberedTexels(kW, kH);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      if (x < 4 || x > 11 || y < 2 || y > 5) texels[y * kW + x] = (texels[y * kW + x] & 0xFFFFFF) | 0x80000000;
    }
  }
  TextureView tex = Texture(kW, kH, texels);
  TextureView copy = RenderTargetHolding(tex, texels);

  struct Case {
    const char* name;
    int flip, src_x, src_y, src_w, src_h;
    double x, y, w, h;
    uint32_t color;
  };
  const Case cases[] = {
      {"the opaque cell", 0, 4, 2, 8, 4, 100, 100, 8, 4, 0xFFFFFFFF},
      {"the opaque cell, its bottom off the pixel centres", 0, 4, 2, 8, 4, 100, 100, 8, 3.75,
       0xFFFFFFFF},
      {"a texel past each side", 0, 3, 1, 10, 6, 100, 100, 10, 6, 0xFFFFFFFF},
      {"a texel past the left side", 0, 3, 2, 9, 4, 100, 100, 9, 3.75, 0xFFFFFFFF},
      {"a texel past the right side", 0, 4, 2, 9, 4, 100, 100, 9, 3.75, 0xFFFFFFFF},
      {"a texel past the top", 0, 4, 1, 8, 5, 100, 100, 8, 4.75, 0xFFFFFFFF},
      {"a texel past the bottom", 0, 4, 2, 8, 5, 100, 100, 8, 4.75, 0xFFFFFFFF},
      {"stretched", 0, 4, 2, 8, 4, 100.25, 100.75, 13.7, 9, 0xFFFFFFFF},
      {"shrunk", 0, 4, 2, 8, 4, 100.25, 100.75, 5, 3, 0xFFFFFFFF},
      {"mirrored", kFlipHorizontal | kFlipVertical, 4, 2, 8, 4, 100, 100, 8, 4, 0xFFFFFFFF},
      {"the left side through pixel centres", 0, 4, 2, 8, 4, 100.5, 100, 8, 4, 0xFFFFFFFF},
      {"the top through pixel centres", 0, 4, 2, 8, 4, 100, 100.5, 8, 4, 0xFFFFFFFF},
      {"at a translucent colour", 0, 4, 2, 8, 4, 100, 100, 8, 4, 0x80FFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> got[2];
    for (int from = 0; from < 2; ++from) {
      OverGradient(BlendNormal);
      ASSERT_TRUE(DrawTextureStretched(c.flip, c.src_x, c.src_y, c.src_w, c.src_h, c.x, c.y, c.w,
                                       c.h, c.color, c.color, c.color, c.color,
                                       from == 0 ? tex : copy));
      got[from] = Read(96, 96, 24, 20);
    }
    EXPECT_EQ(Differing(got), 0);
  }
  // The opaque cell keeps to a batch of its own, apart from a see-through
  // strip of the same picture. (With its bottom on pixel centres the last
  // row might take the see-through texels below the cell.)
  dev->Present();
  ASSERT_TRUE(SetBlendMode(BlendNormal));
  ASSERT_TRUE(DrawTextureStretched(0, 4, 2, 8, 4, 100, 100, 8, 3.75, 0xFFFFFFFF, 0xFFFFFFFF,
                                   0xFFFFFFFF, 0xFFFFFFFF, tex));
  ASSERT_TRUE(DrawSpriteRect(tex, 0, 12, 0, 4, 8, 200, 100));
  dev->Present();
  EXPECT_EQ(dev->DrawCallsLastFrame(), 2);
  // After a see-through strip, a small opaque one is blended in its batch;
  // a large one (the cell stretched) still has a batch of its own.
  for (const double side : {40.0, 200.0}) {
    SCOPED_TRACE(side);
    ASSERT_TRUE(DrawSpriteRect(tex, 0, 12, 0, 4, 8, 20, 20));
    ASSERT_TRUE(DrawTextureStretched(0, 4, 2, 8, 4, 560, 300, side, side / 2 - 0.25, 0xFFFFFFFF,
                                     0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, tex));
    dev->Present();
    EXPECT_EQ(dev->DrawCallsLastFrame(), side < 100 ? 1 : 2);
  }
}

// The clear margins of a picture are left out in the blends a clear texel
// leaves untouched: every pixel is the one the whole strip gives, drawn
// from a render target that holds the same texels (the device never knows
// what a render target holds, so it draws those strips whole). Each blend
// mode, mirrored, stretched, shrunk, over a cell's edge, past the screen's
// edges and at a translucent colour.
TEST_P(GLPixelTest, AStripsClearMarginsAreLeftOutWithoutChangingAPixel) {
  constexpr int kW = 48, kH = 16;
  // Three 16x16 cells: see-through texels inside clear margins (a clear
  // column among them), texels everywhere, none at all.
  std::vector<uint32_t> texels(kW * kH, 0);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const uint32_t n = static_cast<uint32_t>((y * kW + x) * 2654435761u >> 8) & 0xFFFFFF;
      const uint32_t alpha = 1 + (static_cast<uint32_t>(x * 7 + y * 13) % 254);
      const bool inside = x >= 3 && x <= 11 && y >= 2 && y <= 13 && x != 7;
      if ((x < 16 && inside) || (x >= 16 && x < 32)) texels[y * kW + x] = alpha << 24 | n;
    }
  }
  TextureView tex = Texture(kW, kH, texels);
  TextureView copy = RenderTargetHolding(tex, texels);

  struct Case {
    const char* name;
    int flip, src_x, src_w;
    double x, y, w, h;
    uint32_t color;
    bool gradient = false;
  };
  const Case cases[] = {
      {"as large", 0, 0, 16, 20, 30, 16, 16, 0xFFFFFFFF},
      {"at a translucent colour", 0, 0, 16, 20, 30, 16, 16, 0x9060C0FF},
      {"mirrored", kFlipHorizontal | kFlipVertical, 0, 16, 20, 30, 16, 16, 0xFFFFFFFF},
      {"stretched", 0, 0, 16, 100.25, 50.75, 23.7, 40, 0xFFFFFFFF},
      {"shrunk", kFlipHorizontal, 0, 16, 100.25, 50.75, 7, 9, 0xC0FFFFFF},
      {"over the cell's edge", 0, 8, 16, 200, 30, 16, 16, 0xFFFFFFFF},
      {"past the top left corner", 0, 0, 16, -6, -5, 16, 16, 0xFFFFFFFF},
      {"past the bottom right corner", 0, 0, 16, 630, 470, 16, 16, 0xFFFFFFFF},
      {"the clear cell", 0, 32, 16, 300, 30, 16, 16, 0xFFFFFFFF},
      {"the clear cell and its neighbour's edge", 0, 31, 17, 300, 30, 16, 16, 0xFFFFFFFF},
      {"the left side through pixel centres", 0, 17, 15, 100.5, 80, 15, 14.75, 0xFFFFFFFF},
      {"the top through pixel centres", 0, 17, 15, 100, 80.5, 15, 15, 0xFFFFFFFF},
      {"a gradient", 0, 0, 16, 20, 80, 16, 16, 0xFFFFFFFF, true},
  };
  for (int mode = 0; mode <= 6; ++mode) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << ", " << c.name);
      const int x0 = std::max(static_cast<int>(c.x) - 2, 0), y0 = std::max(static_cast<int>(c.y) - 2, 0);
      const int x1 = std::min(static_cast<int>(c.x + c.w) + 3, 640);
      const int y1 = std::min(static_cast<int>(c.y + c.h) + 3, 480);
      std::vector<uint32_t> got[2];
      for (int from = 0; from < 2; ++from) {
        OverGradient(mode);
        const uint32_t other = c.gradient ? 0x40FF2080 : c.color;
        ASSERT_TRUE(DrawTextureStretched(c.flip, c.src_x, 0, c.src_w, kH, c.x, c.y, c.w, c.h,
                                         c.color, other, other, c.color,
                                         from == 0 ? tex : copy));
        got[from] = Read(x0, y0, x1 - x0, y1 - y0);
      }
      EXPECT_EQ(Differing(got), 0);
    }
  }
  // Turned strips, upright ones among them, the same way.
  for (const int mode : {static_cast<int>(BlendNormal), 2}) {
    for (const double angle : {30.0, 90.0, 180.0}) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << ", turned by " << angle);
      std::vector<uint32_t> got[2];
      for (int from = 0; from < 2; ++from) {
        OverGradient(mode);
        ASSERT_TRUE(DrawTextureRotated(0, 0, 0, 16, kH, 400, 200, 40, 36, 0xFFFFFFFF, 0xFFFFFFFF,
                                       0xFFFFFFFF, 0xFFFFFFFF, angle * M_PI / 180,
                                       from == 0 ? tex : copy));
        got[from] = Read(360, 160, 80, 80);
      }
      EXPECT_EQ(Differing(got), 0);
    }
  }
  // A strip that would show only clear texels costs no draw call.
  dev->Present();
  ASSERT_TRUE(SetBlendMode(BlendNormal));
  ASSERT_TRUE(DrawTextureStretched(0, 32, 0, 16, kH, 300, 30, 16, 16, 0xFFFFFFFF, 0xFFFFFFFF,
                                   0xFFFFFFFF, 0xFFFFFFFF, tex));
  dev->Present();
  EXPECT_EQ(dev->DrawCallsLastFrame(), 0);
}

// Pictures of one size share a draw call however they interleave, and every
// pixel is the one a texture of its own gives: stretched, past the edges in
// each address mode, over one another, at a translucent vertex colour.
TEST_P(GLPixelTest, PicturesOfOneSizeShareADrawCallWithTheirOwnTexels) {
  constexpr int kPictures = 3, kSide = 16;
  std::vector<uint32_t> texels[kPictures];
  for (int n = 0; n < kPictures; ++n) {
    texels[n] = NumberedTexels(kSide, kSide);
    for (uint32_t& t : texels[n]) t ^= static_cast<uint32_t>(n + 1) * 0x00404040u;
  }
  auto scene = [&](bool pictures) {
    TextureView tex[kPictures];
    for (int n = 0; n < kPictures; ++n) {
      const host::TextureId id = pictures ? dev->CreatePictureTexture(kSide, kSide)
                                          : dev->CreateTexture(kSide, kSide, false);
      EXPECT_TRUE(dev->UploadTexture(id, 0, 0, kSide, kSide, texels[n].data(), kSide));
      tex[n] = TextureView{id, kSide, kSide, false};
    }
    dev->Clear(0);
    SetBlendMode(BlendNormal);
    const host::AddressMode modes[] = {host::AddressMode::Wrap, host::AddressMode::Mirror,
                                       host::AddressMode::Clamp};
    for (int m = 0; m < 3; ++m) {
      dev->SetAddressMode(modes[m]);
      for (int k = 0; k < 6; ++k) {
        // Both translucent: an opaque strip would open a batch of its own.
        const uint32_t colour = k % 2 ? 0xC0FFFFFF : 0xF0FFFFFF;
        DrawTextureStretched(0, -8 + 3 * k, -5 + 2 * k, 24, 20, 10 + 13 * k + 200 * m, 10 + 7 * k,
                             37.5, 31, colour, colour, colour, colour, tex[k % kPictures]);
      }
    }
    dev->SetAddressMode(host::AddressMode::Wrap);
    dev->Present();
    const int draws = dev->DrawCallsLastFrame();
    std::vector<uint32_t> shot = Read(0, 0, 640, 100);
    for (const TextureView& t : tex) dev->DestroyTexture(t.texture);
    return std::make_pair(draws, shot);
  };
  const auto [own_draws, own] = scene(false);
  const auto [shared_draws, shared] = scene(true);
  EXPECT_GT(own_draws, 3);
  EXPECT_EQ(shared_draws, 3) << "one draw call an address mode";
  int wrong = 0;
  for (size_t i = 0; i < own.size(); ++i) wrong += own[i] != shared[i];
  EXPECT_EQ(wrong, 0);
  EXPECT_NE(own[40 * 640 + 40], 0u) << "the scene was drawn";
}

// Pictures keep their texels while more of their size arrive (past one
// array's 16 layers), when one of them is filled, and when a destroyed one's
// place goes to a new picture.
TEST_P(GLPixelTest, PicturesKeepTheirTexelsAsOthersComeAndGo) {
  constexpr int kPictures = 70;
  std::vector<host::TextureId> ids;
  auto colour = [](int n) { return 0xFF000000u | static_cast<uint32_t>(n * 0x030507 + 0x102030); };
  auto create = [&](int n) {
    const host::TextureId id = dev->CreatePictureTexture(2, 2);
    EXPECT_NE(id, host::kNoTexture);
    const std::vector<uint32_t> texels(4, colour(n));
    EXPECT_TRUE(dev->UploadTexture(id, 0, 0, 2, 2, texels.data(), 2));
    return id;
  };
  SetBlendMode(BlendOpaque);
  auto draw = [&](int n) {
    DrawTextureStretched(0, 0, 0, 2, 2, (n % 35) * 4, (n / 35) * 4, 2, 2, 0xFFFFFFFF, 0xFFFFFFFF,
                         0xFFFFFFFF, 0xFFFFFFFF, TextureView{ids[n], 2, 2, false});
  };
  // Drawn as they come: the later ones grow the array under the earlier ones' strips.
  for (int n = 0; n < kPictures; ++n) {
    ids.push_back(create(n));
    draw(n);
  }
  ASSERT_TRUE(dev->FillTexture(ids[5], 0xFF00FF00));
  dev->DestroyTexture(ids[3]);
  ids[3] = create(100);
  for (int n = 0; n < kPictures; ++n) draw(n);
  dev->Present();
  const std::vector<uint32_t> shot = Read(0, 0, 140, 8);
  for (int n = 0; n < kPictures; ++n) {
    const uint32_t want = n == 5 ? 0xFF00FF00u : colour(n == 3 ? 100 : n);
    EXPECT_EQ(shot[(n / 35) * 4 * 140 + (n % 35) * 4 + 1], want) << "picture " << n;
  }
  for (host::TextureId id : ids) dev->DestroyTexture(id);
}

// A picture given back leaves its layer to the next one of its size: pictures
// made and given back over a long run (a battle's effects, a map's sheets)
// keep to one array, rather than each round growing a new one that also
// splits their draw calls.
TEST_P(GLPixelTest, AGivenBackPicturesLayerGoesToTheNextOfItsSize) {
  constexpr int kLayers = 16;  // one array's
  auto colour = [](int n) { return 0xFF000000u | static_cast<uint32_t>(n * 0x0B0D11 + 0x204060); };
  std::vector<host::TextureId> ids(kLayers);
  for (host::TextureId& id : ids) id = dev->CreatePictureTexture(8, 8);
  for (int round = 0; round < 3; ++round) {
    for (int n = 1; n < kLayers; ++n) {
      dev->DestroyTexture(ids[n]);
      ids[n] = dev->CreatePictureTexture(8, 8);
    }
  }
  SetBlendMode(BlendOpaque);
  dev->Present();
  for (int n = 0; n < kLayers; ++n) {
    ASSERT_NE(ids[n], host::kNoTexture);
    const std::vector<uint32_t> texels(64, colour(n));
    ASSERT_TRUE(dev->UploadTexture(ids[n], 0, 0, 8, 8, texels.data(), 8));
  }
  for (int n = 0; n < kLayers; ++n) {
    ASSERT_TRUE(DrawSpriteRect(TextureView{ids[n], 8, 8, false}, 0, 0, 0, 8, 8, n * 10, 10));
  }
  dev->Present();
  EXPECT_EQ(dev->DrawCallsLastFrame(), 1);
  const std::vector<uint32_t> row = Read(0, 12, kLayers * 10, 1);
  for (int n = 0; n < kLayers; ++n) EXPECT_EQ(row[n * 10 + 3], colour(n)) << "picture " << n;
  for (host::TextureId id : ids) dev->DestroyTexture(id);
}

// A frame that goes from a picture in a layer array to one of its own, to
// untextured strips and back, each over the last, shows each as it is:
// every draw has the shader its batch needs.
TEST_P(GLPixelTest, EachKindOfBatchInAFrameShowsItsOwnPixels) {
  constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00;
  const std::vector<uint32_t> red(16 * 16, kRed), blue(300 * 16, kBlue);
  TextureView layered = Texture(16, 16, red);  // small enough for a layer array
  TextureView own = Texture(300, 16, blue);     // too wide for one
  SetBlendMode(BlendOpaque);
  dev->Present();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    dev->Clear(0xFFFFFFFF);
    ASSERT_TRUE(DrawSpriteRect(layered, 0, 0, 0, 16, 16, 10, 10));
    ASSERT_TRUE(DrawSpriteRect(own, 0, 0, 0, 16, 16, 20, 10));
    ASSERT_TRUE(FillGradientRect(30, 10, 46, 26, kGreen, kGreen, kGreen, kGreen));
    ASSERT_TRUE(DrawSpriteRect(layered, 0, 0, 0, 16, 16, 40, 10));
    ASSERT_TRUE(DrawSpriteRect(own, 0, 0, 0, 16, 16, 50, 10));
    const auto row = Read(0, 12, 80, 1);
    EXPECT_EQ(row[12], kRed);
    EXPECT_EQ(row[22], kBlue);
    EXPECT_EQ(row[32], kGreen);
    EXPECT_EQ(row[42], kRed);
    EXPECT_EQ(row[60], kBlue);
    dev->Present();
  }
}

// Pictures of two sizes (two arrays) drawn one over the other each show
// their own texels, and a picture not uploaded yet starts transparent black
// even in a layer an earlier picture left.
TEST_P(GLPixelTest, PicturesOfTwoSizesAndAFreshOneShowTheirOwnTexels) {
  constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF;
  auto picture = [&](int side, uint32_t colour) {
    const host::TextureId id = dev->CreatePictureTexture(side, side);
    EXPECT_NE(id, host::kNoTexture);
    const std::vector<uint32_t> texels(static_cast<size_t>(side) * side, colour);
    EXPECT_TRUE(dev->UploadTexture(id, 0, 0, side, side, texels.data(), side));
    return TextureView{id, side, side, false};
  };
  const TextureView small = picture(4, kRed), large = picture(8, kBlue);
  SetBlendMode(BlendOpaque);
  dev->Clear(0xFFFFFFFF);
  ASSERT_TRUE(DrawSpriteRect(large, 0, 0, 0, 8, 8, 10, 10));
  ASSERT_TRUE(DrawSpriteRect(small, 0, 0, 0, 4, 4, 12, 12));  // over the large one: a batch of its own
  ASSERT_TRUE(DrawSpriteRect(large, 0, 0, 0, 8, 8, 30, 10));
  EXPECT_EQ(Pixel(13, 13), kRed);
  EXPECT_EQ(Pixel(10, 10), kBlue);
  EXPECT_EQ(Pixel(31, 11), kBlue);
  // The small one's layer given back and taken by a picture with no texels yet.
  dev->DestroyTexture(small.texture);
  const TextureView fresh{dev->CreatePictureTexture(4, 4), 4, 4, false};
  ASSERT_NE(fresh.texture, host::kNoTexture);
  ASSERT_TRUE(DrawSpriteRect(fresh, 0, 0, 0, 4, 4, 50, 10));
  EXPECT_EQ(Pixel(51, 11), 0u);
  dev->DestroyTexture(fresh.texture);
  dev->DestroyTexture(large.texture);
}

TEST_P(GLPixelTest, FilledTextureHoldsTheColourEverywhere) {
  TextureView tex = Texture(64, 32, {});
  ASSERT_TRUE(dev->FillTexture(tex.texture, 0xFF20A040));
  EXPECT_FALSE(dev->FillTexture(tex.texture + 100, 0xFF20A040));
  SetBlendMode(BlendOpaque);
  ASSERT_TRUE(DrawSpriteRect(tex, 0, 0, 0, 64, 32, 100, 100));
  for (uint32_t p : Read(100, 100, 64, 32)) ASSERT_EQ(p, 0xFF20A040u);
}

// One frame of 100,000 strips (14 MB of vertices) and a large upload, then
// ordinary frames: the device's lists give that memory back, and the
// renderer keeps no working storage sized to one huge draw.
TEST_P(GLPixelTest, AnUnusuallyLargeFrameDoesNotKeepItsMemory) {
  auto in_use = [] {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
  };
  auto frame = [&](int strips) {
    for (int i = 0; i < strips; ++i) {
      FillGradientRect(i % 600, 0, i % 600 + 4, 4, 0xFF102030, 0xFF102030, 0xFF102030, 0xFF102030);
    }
    dev->Present();
  };
  TextureView big = Texture(1024, 1024, std::vector<uint32_t>(1024 * 1024, 0xFF000000));
  for (int i = 0; i < 4; ++i) frame(100);
  Pixel(0, 0);  // everything drawn
  const size_t before = in_use();
  frame(100'000);
  for (int i = 0; i < 3; ++i) frame(100);
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(dev->UploadTexture(big.texture, 0, 0, 1024, 1024,
                                   std::vector<uint32_t>(1024 * 1024, 0xFF000000).data(), 1024));
    frame(100);
  }
  for (int i = 0; i < 8; ++i) frame(100);
  Pixel(0, 0);
  EXPECT_LT(in_use(), before + 2 * 1024 * 1024);
}

TEST_P(GLPixelTest, DisplaySwitchKeepsRenderTargetContentAndTextures) {
  TextureView snapshot = Texture(640, 480, {}, true);
  TextureView sprite = Texture(2, 1, {0xFF112233, 0xFF445566});
  SetBlendMode(BlendOpaque);
  ASSERT_TRUE(SetRenderTargetTexture(snapshot));
  FillGradientRect(0, 0, 4, 4, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000);
  ASSERT_TRUE(SetRenderTargetSurface());
  for (bool fullscreen : {true, false}) {
    SCOPED_TRACE(fullscreen);
    Framework.Fullscreen = fullscreen;
    Framework.ResetDisplay();
    EXPECT_TRUE(Framework.Ready);
    EXPECT_EQ(Read(1, 1, 1, 1, snapshot.texture)[0], 0xFFFF0000u);
    EXPECT_EQ(Pixel(0, 0), 0u);  // the one empty frame
    SetBlendMode(BlendOpaque);
    ASSERT_TRUE(DrawSpriteRect(sprite, 0, 0, 0, 2, 1, 10, 10));
    EXPECT_EQ(Pixel(11, 10), 0xFF445566u);
  }
}

TEST_P(GLPixelTest, DrawsKeepTheTexelsTheyWereGivenAndIdsAreReusedInOrder) {
  SetBlendMode(BlendOpaque);
  TextureView tex = Texture(1, 1, {0xFF0000FF});
  DrawSpriteRect(tex, 0, 0, 0, 1, 1, 0, 0);
  const uint32_t green = 0xFF00FF00;
  ASSERT_TRUE(dev->UploadTexture(tex.texture, 0, 0, 1, 1, &green, 1));
  DrawSpriteRect(tex, 0, 0, 0, 1, 1, 1, 0);
  // A texture let go and another made in its place within the same frame.
  dev->DestroyTexture(tex.texture);
  TextureView next = Texture(1, 1, {0xFFFF0000});
  DrawSpriteRect(next, 0, 0, 0, 1, 1, 2, 0);
  const auto row = Read(0, 0, 3, 1);
  EXPECT_EQ(row, (std::vector<uint32_t>{0xFF0000FF, 0xFF00FF00, 0xFFFF0000}));
}

INSTANTIATE_TEST_SUITE_P(BackBuffers, GLPixelTest,
                         ::testing::Values(BackBuffer::FramebufferObject, BackBuffer::Window),
                         [](const ::testing::TestParamInfo<BackBuffer>& info) {
                           return info.param == BackBuffer::Window ? "Window" : "FramebufferObject";
                         });

// Edges on and between pixel centres, turned and stretched pictures, every
// blend mode, text and a render target drawn back: drawn into the window,
// the frame is the framebuffer object's pixel for pixel, read whole, in odd
// pieces, and after presenting.
TEST(GLBackBuffers, TheWindowShowsExactlyTheFramebufferObjectsPixels) {
  struct Frame {
    std::vector<uint32_t> whole, pieces, presented;
  };
  auto draw = [](BackBuffer back_buffer, Frame* out) {
    testing_support::GLTestDevice gl(OptionsFor(back_buffer));
    if (!gl.Ok()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << gl.Error();
    host::RenderDevice* dev = gl.Device();
    ASSERT_EQ(host::DrawsIntoWindow(*dev), back_buffer == BackBuffer::Window);
    CreateFontSlot(0, 16, 0, false, nullptr);
    std::vector<uint32_t> texels(64 * 64);
    for (size_t i = 0; i < texels.size(); ++i) {
      texels[i] = static_cast<uint32_t>(i * 2654435761u) | (i % 3 ? 0xFF000000u : 0x80000000u);
    }
    TextureView tex{dev->CreateTexture(64, 64, false), 64, 64, false};
    ASSERT_TRUE(dev->UploadTexture(tex.texture, 0, 0, 64, 64, texels.data(), 64));
    TextureView snapshot{dev->CreateTexture(640, 480, true), 640, 480, true};
    dev->Clear(0xFF203040);
    for (int mode = 0; mode < 5; ++mode) {
      SetBlendMode(mode);
      const double a = 0.37 * mode;
      DrawTextureRotated(mode % 2, 3, 5, 40, 30, 60 + 110 * mode, 70, 47 + mode, 33, 0xFFFFFFFF,
                         0xC0FF8040, 0xFF40FF80, 0x808080FF, a, tex);
      DrawTextureStretched(0, 0, 0, 64, 64, 20.5 + 100 * mode, 150.25, 77.3, 41.6, 0xFFFFFFFF,
                           0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, tex);
      FillRotatedRect(60 + 110 * mode, 260, 31, 12, -a, 0x90FFC020);
      DrawThickLine(10 + 100 * mode, 300.5, 90 + 100 * mode, 340, 3, 0xFF00FFFF);
      FillGradientRect(10 + 120 * mode, 360, 100 + 120 * mode, 400, 0xFF0000FF, 0x80FF0000,
                       0x4000FF00, 0xFFFFFFFF);
    }
    SetBlendMode(BlendNormal);
    DrawFontText(10, 420, 600, 40, 0, "Straight into the window", 0xFFFFFF00, TextLeft);
    ASSERT_TRUE(SetRenderTargetTexture(snapshot));
    dev->Clear(0x00000000);
    DrawSpriteRect(tex, 0, 0, 0, 64, 64, 5, 7);
    ASSERT_TRUE(SetRenderTargetSurface());
    DrawTextureStretched(0, 0, 0, 320, 240, 400, 400, 160, 60, 0xFFFFFFFF, 0xFFFFFFFF,
                         0xFFFFFFFF, 0xFFFFFFFF, snapshot);
    CloseSpriteBatch();
    out->whole.resize(640 * 480);
    ASSERT_TRUE(dev->ReadPixels(0, 0, 0, 640, 480, out->whole.data()));
    for (const auto& [x, y, w, h] : {std::array{0, 0, 1, 1}, std::array{639, 479, 1, 1},
                                     std::array{13, 101, 77, 3}, std::array{0, 0, 640, 1},
                                     std::array{200, 17, 5, 463}}) {
      std::vector<uint32_t> piece(static_cast<size_t>(w) * h);
      ASSERT_TRUE(dev->ReadPixels(0, x, y, w, h, piece.data()));
      out->pieces.insert(out->pieces.end(), piece.begin(), piece.end());
    }
    dev->Present();
    out->presented.resize(640 * 480);
    ASSERT_TRUE(dev->ReadPixels(0, 0, 0, 640, 480, out->presented.data()));
    ResetFontSlots();
  };
  Frame fbo, window;
  draw(BackBuffer::FramebufferObject, &fbo);
  if (HasFatalFailure() || IsSkipped()) return;
  draw(BackBuffer::Window, &window);
  if (HasFatalFailure() || IsSkipped()) return;
  const auto differing = [](const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    size_t n = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) n += a[i] != b[i];
    return n + (a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
  };
  EXPECT_EQ(differing(fbo.whole, window.whole), 0u);
  EXPECT_EQ(differing(fbo.pieces, window.pieces), 0u);
  EXPECT_EQ(differing(fbo.presented, window.presented), 0u);
  EXPECT_EQ(differing(fbo.whole, fbo.presented), 0u);
  // The scene is not blank, and not symmetric enough to hide a mirrored read.
  std::vector<uint32_t> mirrored(fbo.whole.size());
  for (int y = 0; y < 480; ++y) {
    std::copy_n(fbo.whole.begin() + (479 - y) * 640, 640, mirrored.begin() + y * 640);
  }
  EXPECT_GT(differing(fbo.whole, mirrored), 50000u);
}

// A frame drawn into the device's own back buffer reaches the window when
// presented, the right way up and pixel for pixel, and the next frame
// replaces it (a full screen of another shape shows the same copy scaled).
TEST(GLBackBuffers, PresentingCopiesTheBackBufferIntoTheWindowUpright) {
  host::GLDeviceOptions options;
  options.present_headless_window = true;
  testing_support::GLTestDevice gl(options);
  if (!gl.Ok()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << gl.Error();
  host::RenderDevice* dev = gl.Device();
  ASSERT_FALSE(host::DrawsIntoWindow(*dev));
  const std::vector<uint32_t> texels = NumberedTexels(640, 480);
  TextureView tex{dev->CreateTexture(640, 480, false), 640, 480, false};
  ASSERT_TRUE(dev->UploadTexture(tex.texture, 0, 0, 640, 480, texels.data(), 640));
  SetBlendMode(BlendOpaque);
  for (const uint32_t background : {0xFF102030u, 0xFF605040u}) {
    SCOPED_TRACE(testing::Message() << std::hex << background);
    dev->Clear(background);
    // The picture's lower right part, moved to the top left: not the same
    // the other way up or mirrored.
    ASSERT_TRUE(DrawSpriteRect(tex, 0, 200, 150, 440, 330, 0, 0));
    std::vector<uint32_t> drawn(640 * 480), shown(640 * 480);
    ASSERT_TRUE(dev->ReadPixels(0, 0, 0, 640, 480, drawn.data()));
    dev->Present();
    ASSERT_TRUE(host::ReadWindowPixels(*dev, 0, 0, 640, 480, shown.data()));
    EXPECT_EQ(drawn[0], texels[150 * 640 + 200]);
    EXPECT_EQ(drawn[479 * 640 + 639], background);
    size_t differ = 0;
    for (size_t i = 0; i < drawn.size(); ++i) differ += drawn[i] != shown[i];
    EXPECT_EQ(differ, 0u);
  }
  std::vector<uint32_t> outside(1);
  EXPECT_FALSE(host::ReadWindowPixels(*dev, 640, 0, 1, 1, outside.data()));
}

}  // namespace
