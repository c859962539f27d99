/*
 * Turns shapes and texture regions into four-vertex strips and sends them straight to the
 * framework's device; nothing is queued here. Untextured shapes end in DrawUntextured, while
 * textured ones start with BeginTextured and get their coordinates from SourceCoords. The
 * file-level variables remember the batch state, blend mode and render size, and the functions
 * here set them even when there is no device. Cull mode is not remembered: it lives in the device
 * and carries over from one call to the next.
 */
#include "platform/draw.h"

#include <cmath>
#include <utility>

#include "platform/framework.h"

namespace {

using host::BlendFactor;
using host::ColorOp;
using host::CullMode;
using host::Vertex;

int g_sprite_batch_state = -1;
// Holds what SetBlendMode last accepted. The device can differ from it for a while after
// ApplyBlendState, which leaves this value alone.
int g_blend_mode = BlendNormal;
int g_render_width = host::kBackBufferWidth;
int g_render_height = host::kBackBufferHeight;

struct BlendRow {
  ColorOp op;
  BlendFactor src, dst;
};
// Indexed directly by mode number, so the rows must stay in BlendMode order and the 0 to 6 checks
// must match the row count. The last row computes destination x (1 - source): a white source turns
// the target black, a black one leaves it unchanged.
constexpr BlendRow kBlendModes[7] = {
    {ColorOp::Modulate, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha},
    {ColorOp::Modulate, BlendFactor::One, BlendFactor::Zero},
    {ColorOp::Modulate, BlendFactor::SrcAlpha, BlendFactor::One},
    {ColorOp::Modulate, BlendFactor::InvSrcAlpha, BlendFactor::SrcAlpha},
    {ColorOp::VertexColor, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha},
    {ColorOp::VertexColor, BlendFactor::SrcAlpha, BlendFactor::One},
    {ColorOp::Modulate, BlendFactor::Zero, BlendFactor::InvSrcColor},
};

// Callers compute positions in double; they are narrowed to float only here. Untextured shapes
// leave u and v at 0.
Vertex V(double x, double y, uint32_t color, float u = 0, float v = 0) {
  Vertex out;
  out.x = static_cast<float>(x);
  out.y = static_cast<float>(y);
  out.color = color;
  out.u = u;
  out.v = v;
  return out;
}

// Unbinds whatever texture an earlier textured call left bound before drawing.
void DrawUntextured(host::RenderDevice* device, const Vertex (&v)[4]) {
  device->SetTexture(host::kNoTexture);
  device->DrawStrip(v);
}

struct TexCoords {
  float left, right, top, bottom;
};

// Divides texels by the full texture size: with width 256, sx 64 and sw 32 give left 0.25 and
// right 0.375, and a horizontal flip swaps the two. Flipping changes coordinates, not positions,
// so the strip keeps its winding and is not culled. Width and height must be non-zero, and
// rectangles reaching past the texture are not clamped.
TexCoords SourceCoords(const TextureView& t, int flip, int sx, int sy, int sw, int sh) {
  const float w = static_cast<float>(t.width), h = static_cast<float>(t.height);
  TexCoords c{sx / w, (sx + sw) / w, sy / h, (sy + sh) / h};
  if (flip & kFlipHorizontal) std::swap(c.left, c.right);
  if (flip & kFlipVertical) std::swap(c.top, c.bottom);
  return c;
}

// Common opening of the textured calls: the batch closed and culling back to
// the device default, also when nothing is drawn.
host::RenderDevice* BeginTextured(const TextureView& texture) {
  host::RenderDevice* device = Framework.Device();
  CloseSpriteBatch();
  if (!device) return nullptr;
  device->SetCullMode(CullMode::CounterClockwise);
  // Also keeps the divisions in SourceCoords away from zero. It comes after the cull reset because
  // a later FillGradientRect inherits that mode even if this draw is refused.
  if (texture.texture == host::kNoTexture || texture.width <= 0 || texture.height <= 0) {
    return nullptr;
  }
  return device;
}

}  // namespace

void CloseSpriteBatch() { g_sprite_batch_state = -1; }

void ResetDrawState() {
  g_sprite_batch_state = -1;
  g_render_width = host::kBackBufferWidth;
  g_render_height = host::kBackBufferHeight;
  if (host::RenderDevice* device = Framework.Device()) {
    device->SetCullMode(CullMode::CounterClockwise);
    device->SetAddressMode(host::AddressMode::Wrap);
  }
  g_blend_mode = -1;
  // Going through SetBlendMode sets the device and the remembered mode together.
  SetBlendMode(BlendNormal);
}

void ClearScreen() {
  CloseSpriteBatch();
  if (host::RenderDevice* device = Framework.Device()) device->Clear(0x00000000);
}

bool FillGradientRect(int x1, int y1, int x2, int y2, uint32_t color_tl, uint32_t color_tr,
                      uint32_t color_bl, uint32_t color_br) {
  CloseSpriteBatch();
  host::RenderDevice* device = Framework.Device();
  if (!device) return false;
  // Only the left and top edges move by half a pixel. With x1 = 10 and x2 = 12 the quad spans 9.5
  // to 12, which covers the centres 10 and 11 but leaves out 12, on the right edge.
  const Vertex v[4] = {V(x1 - 0.5, y1 - 0.5, color_tl), V(x2, y1 - 0.5, color_tr),
                       V(x1 - 0.5, y2, color_bl), V(x2, y2, color_br)};
  DrawUntextured(device, v);
  return true;
}

bool FillQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, uint32_t color1,
              uint32_t color2, uint32_t color3, uint32_t color4) {
  CloseSpriteBatch();
  host::RenderDevice* device = Framework.Device();
  if (!device) return false;
  const Vertex v[4] = {V(x1, y1, color1), V(x2, y2, color2), V(x3, y3, color3),
                       V(x4, y4, color4)};
  // The caller's corners may wind either way, so culling would drop some quads. It stays off
  // afterwards until a textured call or ResetDrawState turns it back on.
  device->SetCullMode(CullMode::None);
  DrawUntextured(device, v);
  return true;
}

bool FillRotatedRect(int center_x, int center_y, int width, int height, double angle,
                     uint32_t color) {
  CloseSpriteBatch();
  host::RenderDevice* device = Framework.Device();
  if (!device) return false;
  const double c = std::cos(angle), s = std::sin(angle);
  const double hw = width / 2.0, hh = height / 2.0;
  const double offsets[4][2] = {{-hw, -hh}, {hw, -hh}, {-hw, hh}, {hw, hh}};
  Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    const double dx = offsets[i][0], dy = offsets[i][1];
    // The angle is in radians, and y grows downwards. For a 20 x 10 rectangle at a quarter turn,
    // the top-right offset (10, -5) becomes (-5, -10), which is a counter-clockwise turn on the
    // screen.
    v[i] = V(center_x + dx * c + dy * s, center_y - dx * s + dy * c, color);
  }
  device->SetCullMode(CullMode::None);
  DrawUntextured(device, v);
  return true;
}

bool DrawThickLine(double x1, double y1, double x2, double y2, double width, uint32_t color) {
  CloseSpriteBatch();
  host::RenderDevice* device = Framework.Device();
  if (!device) return false;
  const double dx = x2 - x1, dy = y2 - y1;
  const double length = std::sqrt(dx * dx + dy * dy);
  // Must come before the divisions by length below. An empty line counts as success.
  if (length == 0) return true;
  // Half the width along the line's normal. From (0, 0) to (10, 0) with width 4 this is (0, -2),
  // so after the half-pixel shift the quad spans y -2.5 to 1.5, four pixel rows.
  const double nx = width / 2 * (dy / length), ny = width / 2 * (-dx / length);
  const double p1x = x1 - 0.5, p1y = y1 - 0.5, p2x = x2 - 0.5, p2y = y2 - 0.5;
  const Vertex v[4] = {V(p1x + nx, p1y + ny, color), V(p2x + nx, p2y + ny, color),
                       V(p1x - nx, p1y - ny, color), V(p2x - nx, p2y - ny, color)};
  device->SetCullMode(CullMode::None);
  DrawUntextured(device, v);
  return true;
}

bool DrawTextureStretched(int flip, int src_x, int src_y, int src_w, int src_h, double dst_x,
                          double dst_y, double dst_w, double dst_h, uint32_t color_tl,
                          uint32_t color_tr, uint32_t color_bl, uint32_t color_br,
                          const TextureView& texture) {
  host::RenderDevice* device = BeginTextured(texture);
  if (!device) return false;
  const TexCoords t = SourceCoords(texture, flip, src_x, src_y, src_w, src_h);
  // The quad is half a pixel larger than the destination on the left and top. Drawing 32 texels at
  // dst_x 100 with dst_w 32 spans 99.5 to 132: pixel 100 samples at about texel 0.49 and pixel 131
  // at about 31.02, so each pixel stays within its own texel.
  const Vertex v[4] = {V(dst_x - 0.5, dst_y - 0.5, color_tl, t.left, t.top),
                       V(dst_x + dst_w, dst_y - 0.5, color_tr, t.right, t.top),
                       V(dst_x - 0.5, dst_y + dst_h, color_bl, t.left, t.bottom),
                       V(dst_x + dst_w, dst_y + dst_h, color_br, t.right, t.bottom)};
  device->SetTexture(texture.texture);
  device->DrawStrip(v);
  return true;
}

bool DrawTextureRotated(int flip, int src_x, int src_y, int src_w, int src_h, int center_x,
                        int center_y, int width, int height, uint32_t color_tl,
                        uint32_t color_tr, uint32_t color_bl, uint32_t color_br, double angle,
                        const TextureView& texture) {
  host::RenderDevice* device = BeginTextured(texture);
  if (!device) return false;
  const TexCoords t = SourceCoords(texture, flip, src_x, src_y, src_w, src_h);
  // The game's own rounding: the angle in single precision and pi as 3.141592.
  constexpr float kPi = 3.141592f;
  const float a = static_cast<float>(angle);
  const float hw = width / 2.0f, hh = height / 2.0f;
  const float r = std::sqrt(hw * hw + hh * hh);
  const float base = std::atan2(static_cast<float>(height), static_cast<float>(width));
  // Corners are placed by radius and direction from the centre, in strip order. With y downwards,
  // base points to the bottom-right and growing angles turn clockwise. A 30 x 40 picture has r =
  // 25, and at angle 0 its top-left lands at (-15, -20) from the centre.
  const float corner_angles[4] = {base + kPi + a, a - base, kPi - base + a, base + a};
  const uint32_t colors[4] = {color_tl, color_tr, color_bl, color_br};
  // Without the half-pixel shift every pixel centre falls on a texel edge,
  // where rounding picks either neighbour (at angle 0 the first column showed
  // the last texel column). The coordinates move by what half a pixel right
  // and down, turned into the picture's own axes, adds: texel centres are
  // sampled, as from a quad shifted like the stretched one; the covered
  // pixels stay the same.
  const float cos_a = std::cos(a), sin_a = std::sin(a);
  // At angle 0, 32 texels of a 256-wide texture drawn 32 wide give 0.125 x 0.5 / 32 = 1/512, half
  // a texel. A flipped picture has right below left, so the shift changes sign with it. Zero sizes
  // skip the division.
  const float du = width != 0 ? (t.right - t.left) * 0.5f * (cos_a + sin_a) / width : 0.0f;
  const float dv = height != 0 ? (t.bottom - t.top) * 0.5f * (cos_a - sin_a) / height : 0.0f;
  const float us[4] = {t.left + du, t.right + du, t.left + du, t.right + du};
  const float vs[4] = {t.top + dv, t.top + dv, t.bottom + dv, t.bottom + dv};
  Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    v[i].x = center_x + r * std::cos(corner_angles[i]);
    v[i].y = center_y + r * std::sin(corner_angles[i]);
    v[i].color = colors[i];
    v[i].u = us[i];
    v[i].v = vs[i];
  }
  device->SetTexture(texture.texture);
  device->DrawStrip(v);
  return true;
}

bool DrawSpriteRect(const TextureView& texture, int flip, int src_x, int src_y, int src_w,
                    int src_h, int dst_x, int dst_y) {
  return DrawTextureStretched(flip, src_x, src_y, src_w, src_h, dst_x, dst_y, src_w, src_h,
                              0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, texture);
}

bool SetBlendMode(int mode) {
  // Closes the batch before the range check, so a refused mode ends it too.
  CloseSpriteBatch();
  if (mode < 0 || mode > 6) return false;
  if (host::RenderDevice* device = Framework.Device()) {
    const BlendRow& row = kBlendModes[mode];
    device->SetColorOp(row.op);
    device->SetBlend(row.src, row.dst);
  }
  // Recorded without a device as well, and the call still returns true.
  g_blend_mode = mode;
  return true;
}

int CurrentBlendMode() { return g_blend_mode; }

// Leaves the batch open, unlike SetBlendMode, so text can switch states while drawing through it.
// Passing CurrentBlendMode() afterwards restores the device.
void ApplyBlendState(int mode) {
  host::RenderDevice* device = Framework.Device();
  if (!device || mode < 0 || mode > 6) return;
  device->SetColorOp(kBlendModes[mode].op);
  device->SetBlend(kBlendModes[mode].src, kBlendModes[mode].dst);
}

// Acts only on a change between open and closed: 2 followed by 5 stays 2 until a negative state
// comes between them.
void SetSpriteBatch(int state) {
  if (g_sprite_batch_state >= 0 && state < 0) {
    g_sprite_batch_state = -1;
  } else if (g_sprite_batch_state < 0 && state >= 0) {
    g_sprite_batch_state = state;
  }
}

int SpriteBatchState() { return g_sprite_batch_state; }

uint32_t MultiplyColor(uint32_t a, uint32_t b) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    // 0xFF leaves the other channel unchanged, and 0x80 with 0x80 gives 16384 / 255 = 64, or 0x40.
    // Alpha is multiplied like the colours.
    out |= (ca * cb / 255) << shift;
  }
  return out;
}

bool SetRenderTargetSurface(host::TextureId surface, bool owns) {
  CloseSpriteBatch();
  host::RenderDevice* device = Framework.Device();
  // Returning to the back buffer succeeds even without a device. A surface needs one that accepts
  // it; otherwise the framework's recorded target stays as it was, though the batch is already
  // closed.
  if (surface == host::kNoTexture) {
    g_render_width = host::kBackBufferWidth;
    g_render_height = host::kBackBufferHeight;
    if (device) device->SetRenderTarget(host::kNoTexture);
  } else if (!device || !device->SetRenderTarget(surface)) {
    // Not a render target of this device: nothing is chosen.
    return false;
  }
  Framework.OffscreenTarget = surface;
  Framework.OwnsOffscreenTarget = owns;
  return true;
}

bool SetRenderTargetTexture(const TextureView& texture) {
  if (texture.texture == host::kNoTexture || !texture.is_render_target) return false;
  host::RenderDevice* device = Framework.Device();
  if (!device) return false;
  int w = 0, h = 0;
  // Only the success of this query matters; the render size comes from the view.
  if (!device->TextureSize(texture.texture, &w, &h)) return false;
  // The size is set before the target is switched, so the old one is kept to put back if the
  // device refuses.
  const int old_w = g_render_width, old_h = g_render_height;
  g_render_width = texture.width;
  g_render_height = texture.height;
  if (!SetRenderTargetSurface(texture.texture, true)) {
    g_render_width = old_w;
    g_render_height = old_h;
    return false;
  }
  return true;
}

int RenderWidth() { return g_render_width; }
int RenderHeight() { return g_render_height; }
// Changes only the remembered size and leaves the device alone; for use after
// SetRenderTargetSurface with a surface, which does not set it.
void SetRenderSize(int width, int height) {
  g_render_width = width;
  g_render_height = height;
}
