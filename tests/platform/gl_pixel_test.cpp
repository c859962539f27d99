// Pixel tests of the drawing calls on the OpenGL device (Mesa's software
// renderer under SDL's offscreen driver). They skip when no offscreen OpenGL
// context can be made.

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/draw.h"
#include "platform/framework.h"
#include "support/gl_test_device.h"

namespace {

using host::BlendFactor;

class GLPixelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gl = std::make_unique<testing_support::GLTestDevice>();
    if (!gl->Ok()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << gl->Error();
    dev = gl->Device();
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

  std::unique_ptr<testing_support::GLTestDevice> gl;
  host::RenderDevice* dev = nullptr;
};

TEST_F(GLPixelTest, FullScreenRectCoversEveryPixelExactlyOnce) {
  // Adding the same colour twice would double it, so every pixel shows how
  // often it was covered.
  dev->SetBlend(BlendFactor::One, BlendFactor::One);
  EXPECT_TRUE(FillGradientRect(0, 0, 640, 480, 0x40404040, 0x40404040, 0x40404040, 0x40404040));
  const auto all = Read(0, 0, 640, 480);
  const auto wrong = std::count_if(all.begin(), all.end(), [](uint32_t p) { return p != 0x40404040; });
  EXPECT_EQ(wrong, 0);
}

TEST_F(GLPixelTest, RectCoversFromFirstCornerUpToSecondExclusive) {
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

TEST_F(GLPixelTest, SpriteIsCopiedTexelForTexel) {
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

TEST_F(GLPixelTest, EachBlendModeGivesItsPixel) {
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

TEST_F(GLPixelTest, UntexturedDrawingCountsAsWhiteTexture) {
  SetBlendMode(BlendOpaque);
  FillGradientRect(0, 0, 2, 2, 0x80336699, 0x80336699, 0x80336699, 0x80336699);
  EXPECT_EQ(Pixel(0, 0), 0x80336699u);
}

TEST_F(GLPixelTest, RenderTargetSnapshotDrawnBackIsUpright) {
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

TEST_F(GLPixelTest, MirroredQuadIsCulledOnlyWhereCullingIsOn) {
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

TEST_F(GLPixelTest, MirrorAddressingReflectsBeyondTheEdge) {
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

TEST_F(GLPixelTest, BatchedStripsKeepTheirOrder) {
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
TEST_F(GLPixelTest, StripsOfOneTextureAndBlendShareADrawCall) {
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
TEST_F(GLPixelTest, StripsJoinAnEarlierBatchOnlyPastStripsTheyDoNotTouch) {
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
    if (c.x < 640) EXPECT_EQ(Pixel(static_cast<int>(c.x) + 2, static_cast<int>(c.y)), 0xFF0000FFu);
  }
}

TEST_F(GLPixelTest, FilledTextureHoldsTheColourEverywhere) {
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
TEST_F(GLPixelTest, AnUnusuallyLargeFrameDoesNotKeepItsMemory) {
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
  Pixel(0,0); fprintf(stderr, "huge %zd\n", (ssize_t)(in_use() - before));
  for (int i = 0; i < 3; ++i) { frame(100); Pixel(0,0); fprintf(stderr, "small %zd\n", (ssize_t)(in_use() - before)); }
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(dev->UploadTexture(big.texture, 0, 0, 1024, 1024,
                                   std::vector<uint32_t>(1024 * 1024, 0xFF000000).data(), 1024));
    frame(100);
  }
  Pixel(0,0); fprintf(stderr, "uploads %zd\n", (ssize_t)(in_use() - before));
  for (int i = 0; i < 8; ++i) frame(100);
  Pixel(0, 0);
  fprintf(stderr, "end %zd\n", (ssize_t)(in_use() - before));
  EXPECT_LT(in_use(), before + 2 * 1024 * 1024);
}

TEST_F(GLPixelTest, DisplaySwitchKeepsRenderTargetContentAndTextures) {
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

TEST_F(GLPixelTest, DrawsKeepTheTexelsTheyWereGivenAndIdsAreReusedInOrder) {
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

}  // namespace
