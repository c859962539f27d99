/*
 * Drives the drawing functions against a RecordingDevice and inspects the vertices and device
 * state each call leaves behind. A test sets some state, clears the recording, draws, and then
 * looks at the recorded draw, so leftovers from set-up do not count. The functions work on state
 * shared through the global Framework: the cull mode, the blend mode, the open sprite batch and
 * the chosen render target. Much of what is checked is therefore how one call changes that state
 * for the next, also when the call is refused.
 */
#include "platform/draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "host/input_device.h"
#include "host/render_device.h"
#include "platform/framework.h"
#include "platform/texture_cache.h"

namespace {

using host::BlendFactor;
using host::ColorOp;
using host::CullMode;
using host::RecordingDevice;

struct P {
  float x, y;
};

class DrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Framework is global, so whatever an earlier test left in it is released before a new device
    // goes in.
    Framework.Release(true);
    auto device = std::make_unique<RecordingDevice>();
    // Taken before the move, since Framework owns the device afterwards. The pointer must not be
    // used once Framework has been released.
    rec = device.get();
    ASSERT_TRUE(Framework.InitWithDevice(std::move(device), std::make_unique<host::ScriptedInput>()));
    // Initialising records calls of its own, such as the first clear, which would otherwise mix
    // with those of the test.
    rec->ClearCalls();
  }
  void TearDown() override { Framework.Release(true); }

  TextureView MakeTexture(int w, int h, bool render_target = false) {
    return TextureView{rec->CreateTexture(w, h, render_target), w, h, render_target};
  }
  RecordingDevice::Call OnlyDraw() {
    auto draws = rec->Draws();
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value. The
    // empty Call lets the caller go on to report its own mismatches.
    EXPECT_EQ(draws.size(), 1u);
    return draws.empty() ? RecordingDevice::Call{} : draws[0];
  }
  // The corners come in strip order: top left, top right, bottom left, bottom right for an
  // unrotated shape. The tolerance on x and y absorbs rounding from the sine and cosine of rotated
  // shapes.
  static void ExpectCorners(const RecordingDevice::Call& c, const P (&want)[4]) {
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(c.v[i].x, want[i].x, 1e-4) << "vertex " << i;
      EXPECT_NEAR(c.v[i].y, want[i].y, 1e-4) << "vertex " << i;
      EXPECT_FLOAT_EQ(c.v[i].z, 0.5f);
      EXPECT_FLOAT_EQ(c.v[i].rhw, 1.0f);
    }
  }

  RecordingDevice* rec = nullptr;
};

TEST_F(DrawTest, GradientRectCoversHalfOpenPixelRangeAndKeepsCullMode) {
  FillQuad(0, 0, 1, 0, 0, 1, 1, 1, 0, 0, 0, 0);  // leaves culling off
  rec->ClearCalls();
  EXPECT_TRUE(FillGradientRect(10, 20, 30, 40, 0x11111111, 0x22222222, 0x33333333, 0x44444444));
  auto c = OnlyDraw();
  // The arguments are edges, not sizes. Left and top move by -0.5 while right and bottom stay, so
  // 9.5 to 30 covers the pixels 10 to 29 and leaves out 30.
  ExpectCorners(c, {{9.5f, 19.5f}, {30, 19.5f}, {9.5f, 40}, {30, 40}});
  EXPECT_EQ(c.v[0].color, 0x11111111u);
  EXPECT_EQ(c.v[1].color, 0x22222222u);
  EXPECT_EQ(c.v[2].color, 0x33333333u);
  EXPECT_EQ(c.v[3].color, 0x44444444u);
  EXPECT_EQ(c.state.cull, CullMode::None);
  EXPECT_EQ(c.state.texture, host::kNoTexture);
}

TEST_F(DrawTest, UntexturedShapesHaveExactCornersAndNoCulling) {
  struct Case {
    const char* name;
    bool (*draw)();
    // Rotated rectangles are given by centre and size and are not shifted: 20 x 10 about (100, 50)
    // spans 90 to 110 and 45 to 55. Thick lines reach half their width to either side and then
    // move by -0.5 on both axes, so width 4 about y = 0 gives -2.5 and 1.5.
    P corners[4];
  } cases[] = {
      {"quad in strip order", [] { return FillQuad(1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4); },
       {{1, 2}, {3, 4}, {5, 6}, {7, 8}}},
      {"rotated rect, angle 0", [] { return FillRotatedRect(100, 50, 20, 10, 0.0, 0xFF00FF00); },
       {{90, 45}, {110, 45}, {90, 55}, {110, 55}}},
      // A positive angle turns counter-clockwise on the screen: the top-left
      // corner goes to the bottom left.
      {"rotated rect, quarter turn",
       [] { return FillRotatedRect(100, 100, 20, 10, std::acos(0.0), 0xFF00FF00); },
       {{95, 110}, {95, 90}, {105, 110}, {105, 90}}},
      {"thick line, horizontal", [] { return DrawThickLine(0, 0, 10, 0, 4, 0xFFFFFFFF); },
       {{-0.5f, -2.5f}, {9.5f, -2.5f}, {-0.5f, 1.5f}, {9.5f, 1.5f}}},
      {"thick line, downward", [] { return DrawThickLine(5, 5, 5, 15, 2, 0xFFFFFFFF); },
       {{5.5f, 4.5f}, {5.5f, 14.5f}, {3.5f, 4.5f}, {3.5f, 14.5f}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts from another mode, so that None afterwards proves the call itself set it.
    rec->SetCullMode(CullMode::Clockwise);
    rec->ClearCalls();
    EXPECT_TRUE(c.draw());
    auto call = OnlyDraw();
    ExpectCorners(call, c.corners);
    EXPECT_EQ(call.state.cull, CullMode::None);
    EXPECT_EQ(call.state.texture, host::kNoTexture);
  }
}

TEST_F(DrawTest, ZeroLengthLineDrawsNothing) {
  SetSpriteBatch(3);
  // Having nothing to draw counts as success, and the batch opened above is closed all the same.
  EXPECT_TRUE(DrawThickLine(4, 4, 4, 4, 3, 0xFFFFFFFF));
  EXPECT_TRUE(rec->Draws().empty());
  EXPECT_EQ(SpriteBatchState(), -1);
}

TEST_F(DrawTest, StretchedTextureCoordinatesFollowFlipFlags) {
  TextureView tex = MakeTexture(64, 32);
  // Texture coordinates are the source rectangle's edges divided by the texture size: x from 8 to
  // 8 + 16 = 24 of 64 gives 0.125 to 0.375, and y from 4 to 12 of 32 gives the same. A flip swaps
  // one pair and leaves the corners where they are; 3 combines both flips.
  const float l = 8 / 64.0f, r = 24 / 64.0f, t = 4 / 32.0f, b = 12 / 32.0f;
  struct Case {
    int flip;
    float ul, ur, vt, vb;
  } cases[] = {
      {0, l, r, t, b}, {kFlipVertical, l, r, b, t}, {kFlipHorizontal, r, l, t, b}, {3, r, l, b, t}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flip);
    rec->SetCullMode(CullMode::None);
    rec->ClearCalls();
    EXPECT_TRUE(DrawTextureStretched(c.flip, 8, 4, 16, 8, 100, 200, 32, 16, 1, 2, 3, 4, tex));
    auto call = OnlyDraw();
    ExpectCorners(call, {{99.5f, 199.5f}, {132, 199.5f}, {99.5f, 216}, {132, 216}});
    const float us[4] = {c.ul, c.ur, c.ul, c.ur}, vs[4] = {c.vt, c.vt, c.vb, c.vb};
    for (int i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(call.v[i].u, us[i]);
      EXPECT_FLOAT_EQ(call.v[i].v, vs[i]);
      // The four colours go to the vertices in strip order and do not move with a flip.
      EXPECT_EQ(call.v[i].color, static_cast<uint32_t>(i + 1));
    }
    EXPECT_EQ(call.state.cull, CullMode::CounterClockwise);
    EXPECT_EQ(call.state.texture, tex.texture);
  }
}

TEST_F(DrawTest, SpriteRectIsStretchAtSourceSizeInWhite) {
  TextureView tex = MakeTexture(16, 16);
  EXPECT_TRUE(DrawSpriteRect(tex, 0, 0, 0, 0, 0, 5, 6));  // zero source: one texel stretched
  auto call = OnlyDraw();
  // With a source width of 0 the right edge stays at 5 while the left still moves to 4.5, so a
  // strip half a pixel wide remains, and u is 0 at both ends.
  ExpectCorners(call, {{4.5f, 5.5f}, {5, 5.5f}, {4.5f, 6}, {5, 6}});
  for (const auto& v : call.v) {
    EXPECT_EQ(v.color, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(v.u, 0);
  }
}

TEST_F(DrawTest, RotatedTextureTurnsClockwiseWithoutHalfPixelShift) {
  TextureView tex = MakeTexture(32, 32);
  struct Case {
    double angle;
    P corners[4];
    // At angle 0 half a pixel is 0.5 / 20 = 0.025 of the texture across and 0.5 / 10 = 0.05 down.
    // After the quarter turn the same screen offset points up in the picture's axes, which makes
    // dv negative.
    double du, dv;
  } cases[] = {
      {0.0, {{40, 45}, {60, 45}, {40, 55}, {60, 55}}, 0.5 / 20, 0.5 / 10},
      // Clockwise on the screen: the top-left corner goes to the top right.
      {std::acos(0.0), {{55, 40}, {55, 60}, {45, 40}, {45, 60}}, 0.5 / 20, -0.5 / 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    rec->ClearCalls();
    EXPECT_TRUE(DrawTextureRotated(0, 0, 0, 32, 32, 50, 50, 20, 10, 0xFFFFFFFF, 0xFFFFFFFF,
                                   0xFFFFFFFF, 0xFFFFFFFF, c.angle, tex));
    auto call = OnlyDraw();
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(call.v[i].x, c.corners[i].x, 1e-3) << i;
      EXPECT_NEAR(call.v[i].y, c.corners[i].y, 1e-3) << i;
    }
    // Texel centres: half a pixel right and down turned into the picture's
    // axes, of a 20 x 10 destination over the whole 32 x 32 texture.
    EXPECT_NEAR(call.v[0].u, c.du, 1e-6);
    EXPECT_NEAR(call.v[3].u, 1.0 + c.du, 1e-6);
    EXPECT_NEAR(call.v[0].v, c.dv, 1e-6);
    EXPECT_NEAR(call.v[3].v, 1.0 + c.dv, 1e-6);
    EXPECT_EQ(call.state.cull, CullMode::CounterClockwise);
  }
}

TEST_F(DrawTest, TextureWithoutRecordDrawsNothingButClosesBatchAndResetsCulling) {
  // Culling starts off, so finding it counter-clockwise at the end shows that the refused calls
  // reset it.
  rec->SetCullMode(CullMode::None);
  SetSpriteBatch(1);
  EXPECT_FALSE(DrawTextureStretched(0, 0, 0, 8, 8, 0, 0, 8, 8, 0, 0, 0, 0, TextureView{}));
  EXPECT_FALSE(DrawTextureRotated(0, 0, 0, 8, 8, 0, 0, 8, 8, 0, 0, 0, 0, 1.0, TextureView{}));
  TextureHandle empty;  // as after a file that could not be read
  EXPECT_FALSE(DrawSpriteRect(empty, 0, 0, 0, 8, 8, 0, 0));
  EXPECT_FALSE(SetRenderTargetTexture(&empty));
  EXPECT_TRUE(rec->Draws().empty());
  EXPECT_EQ(SpriteBatchState(), -1);
  EXPECT_EQ(rec->State().cull, CullMode::CounterClockwise);
}

TEST_F(DrawTest, BlendModesSetFactorsAndColourOperation) {
  struct Case {
    int mode;
    ColorOp op;
    BlendFactor src, dst;
  } cases[] = {
      {0, ColorOp::Modulate, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha},
      {1, ColorOp::Modulate, BlendFactor::One, BlendFactor::Zero},
      {2, ColorOp::Modulate, BlendFactor::SrcAlpha, BlendFactor::One},
      {3, ColorOp::Modulate, BlendFactor::InvSrcAlpha, BlendFactor::SrcAlpha},
      {4, ColorOp::VertexColor, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha},
      {5, ColorOp::VertexColor, BlendFactor::SrcAlpha, BlendFactor::One},
      {6, ColorOp::Modulate, BlendFactor::Zero, BlendFactor::InvSrcColor},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // Opened anew for each mode, so that the -1 below shows SetBlendMode closing it.
    SetSpriteBatch(0);
    EXPECT_TRUE(SetBlendMode(c.mode));
    EXPECT_EQ(SpriteBatchState(), -1);
    EXPECT_EQ(rec->State().color_op, c.op);
    EXPECT_EQ(rec->State().src_blend, c.src);
    EXPECT_EQ(rec->State().dst_blend, c.dst);
    EXPECT_EQ(CurrentBlendMode(), c.mode);
  }
  for (int bad : {7, -1, 100}) {
    SCOPED_TRACE(bad);
    const host::DrawState before = rec->State();
    SetSpriteBatch(2);
    EXPECT_FALSE(SetBlendMode(bad));
    EXPECT_EQ(SpriteBatchState(), -1);  // still closed
    EXPECT_EQ(rec->State(), before);
    // 6 is the last mode of the table above; a refused mode leaves it in force.
    EXPECT_EQ(CurrentBlendMode(), 6);
  }
}

TEST_F(DrawTest, SpriteBatchOpensOnceAndClosesOnce) {
  EXPECT_EQ(SpriteBatchState(), -1);
  // -1 means that no batch is open. A negative value closes an open batch and otherwise does
  // nothing, and is not stored as given.
  SetSpriteBatch(-5);
  EXPECT_EQ(SpriteBatchState(), -1);
  SetSpriteBatch(7);
  EXPECT_EQ(SpriteBatchState(), 7);
  // An open batch keeps its first value until something closes it.
  SetSpriteBatch(2);  // not re-opened
  EXPECT_EQ(SpriteBatchState(), 7);
  SetSpriteBatch(-1);
  EXPECT_EQ(SpriteBatchState(), -1);
  // Every kind of drawing closes it.
  for (auto draw : {+[] { ClearScreen(); }, +[] { FillGradientRect(0, 0, 1, 1, 0, 0, 0, 0); },
                    +[] { SetRenderTargetSurface(); }, +[] { Framework.EndFrame(); }}) {
    // Opened again on every pass, because the draw before has closed it. The unary plus turns the
    // lambdas into plain function pointers, which gives the list a single element type.
    SetSpriteBatch(4);
    draw();
    EXPECT_EQ(SpriteBatchState(), -1);
  }
}

TEST_F(DrawTest, ClearsOfStartFrameAndScreen) {
  // The fixture has already cleared its recording, so a new device is set up here and its calls
  // are kept from the start. rec has to be pointed at it, as the old device is gone.
  Framework.Release(true);
  auto device = std::make_unique<RecordingDevice>();
  rec = device.get();
  ASSERT_TRUE(Framework.InitWithDevice(std::move(device), nullptr));
  TextureView target = MakeTexture(64, 64, true);
  Framework.BeginFrame();
  SetRenderTargetTexture(target);
  ClearScreen();
  Framework.EndFrame();
  // Three clears are expected in this order: one at initialisation and one from BeginFrame, both
  // on the back buffer, and then ClearScreen's on the chosen texture.
  std::vector<std::pair<host::TextureId, uint32_t>> clears;
  for (const auto& c : rec->Calls()) {
    if (c.op == RecordingDevice::Op::Clear) clears.push_back({c.target, c.color});
  }
  // The new device starts opaque black; frames and ClearScreen clear to transparent black.
  EXPECT_EQ(clears, (std::vector<std::pair<host::TextureId, uint32_t>>{
                        {host::kNoTexture, 0xFF000000}, {host::kNoTexture, 0}, {target.texture, 0}}));
  EXPECT_EQ(rec->Calls().back().op, RecordingDevice::Op::Present);
  EXPECT_EQ(rec->Calls().back().target, host::kNoTexture);
}

TEST(MultiplyColor, ChannelsMultiplyInPlaceTruncated) {
  struct Case {
    // The numbers fit a product divided by 255 with the fraction dropped: 0x80 * 0x80 / 255 is
    // 64.25 and gives 0x40, and 4 * 254 / 255 is 3.98 and gives 3. White therefore leaves the
    // other colour unchanged.
    uint32_t a, b, want;
  } cases[] = {
      {0xFFFFFFFF, 0x12345678, 0x12345678},
      {0x9ABCDEF0, 0xFFFFFFFF, 0x9ABCDEF0},
      {0x80808080, 0x80808080, 0x40404040},
      {0xFF000000, 0x00FFFFFF, 0x00000000},
      {0x01020304, 0xFEFEFEFE, 0x00010203},  // truncated, not rounded
      {0xFF00FF00, 0x80FF80FF, 0x80008000},
  };
  for (const auto& c : cases) EXPECT_EQ(MultiplyColor(c.a, c.b), c.want) << std::hex << c.a;
}

TEST_F(DrawTest, RenderTargetTextureStaysChosenAcrossFrames) {
  TextureView plain = MakeTexture(64, 64);
  TextureView target = MakeTexture(320, 240, true);
  // A texture not made as a render target is refused, and so is an empty view; the size and the
  // device's target stay as they were.
  EXPECT_FALSE(SetRenderTargetTexture(plain));
  EXPECT_FALSE(SetRenderTargetTexture(TextureView{}));
  EXPECT_EQ(RenderWidth(), 640);
  EXPECT_EQ(rec->RenderTarget(), host::kNoTexture);

  ASSERT_TRUE(SetRenderTargetTexture(target));
  EXPECT_EQ(RenderWidth(), 320);
  EXPECT_EQ(RenderHeight(), 240);
  EXPECT_EQ(rec->RenderTarget(), target.texture);

  Framework.EndFrame();
  EXPECT_EQ(rec->RenderTarget(), host::kNoTexture);  // presented from the back buffer
  Framework.BeginFrame();
  EXPECT_EQ(rec->RenderTarget(), target.texture);    // chosen again

  // A null pointer goes back to the back buffer. The cast picks the overload that takes a handle
  // pointer. The choice is forgotten as well, so the next BeginFrame does not bind the texture
  // again.
  EXPECT_TRUE(SetRenderTargetTexture(static_cast<TextureHandle*>(nullptr)));
  EXPECT_EQ(RenderWidth(), 640);
  EXPECT_EQ(RenderHeight(), 480);
  Framework.EndFrame();
  Framework.BeginFrame();
  EXPECT_EQ(rec->RenderTarget(), host::kNoTexture);
}

}  // namespace
