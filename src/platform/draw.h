#pragma once
// The 2D drawing calls the whole game draws with. Every call draws at once
// into the current render target, in screen pixels (origin top left, pixel
// centres on integers), colours 32-bit ARGB. Each primitive is one strip of
// four vertices in the order top-left, top-right, bottom-left, bottom-right.
//
// Every primitive, blend change, render-target change and frame end closes the
// shared sprite batch first, so text (drawn through the open batch) and shapes
// keep their drawing order.
//
// The calls draw on the framework's device (platform/framework.h); without a
// device they draw nothing and return false where they return a result.

#include <cstdint>

#include "host/render_device.h"

class TextureHandle;

// The seven blend modes. SetBlendMode takes an int so that numbers from data
// reach it as they are; values outside 0-6 are refused.
enum BlendMode : int {
  BlendNormal = 0,        // texture x vertex; SRCALPHA, INVSRCALPHA (the start state)
  BlendOpaque = 1,        // texture x vertex; ONE, ZERO
  BlendAdditive = 2,      // texture x vertex; SRCALPHA, ONE
  BlendInverse = 3,       // texture x vertex; INVSRCALPHA, SRCALPHA
  BlendFlat = 4,          // vertex colour only; SRCALPHA, INVSRCALPHA
  BlendFlatAdditive = 5,  // vertex colour only; SRCALPHA, ONE
  BlendDarken = 6,        // texture x vertex; ZERO, INVSRCCOLOR
};

// Flip flags of the textured calls.
constexpr int kFlipVertical = 1;    // mirror top-bottom
constexpr int kFlipHorizontal = 2;  // mirror left-right

// What a drawing call needs of a texture. `width` and `height` are the
// texture's own (padded) size, from which texture coordinates are computed.
struct TextureView {
  host::TextureId texture = host::kNoTexture;  // kNoTexture: the handle holds no texture
  int width = 0;
  int height = 0;
  bool is_render_target = false;
};

// Defined by the texture cache: waits until the handle is loaded, then
// describes its texture (a view with kNoTexture when it holds no record).
TextureView ResolveTexture(TextureHandle& handle);

// Clears the whole current render target to 0x00000000.
void ClearScreen();

// Covers the pixels x1 .. x2-1 by y1 .. y2-1. Keeps the cull mode the previous
// primitive left.
bool FillGradientRect(int x1, int y1, int x2, int y2, uint32_t color_tl, uint32_t color_tr,
                      uint32_t color_bl, uint32_t color_br);

// Corners in strip order (triangles 1-2-3 and 2-3-4), exactly at the given
// points; culling off. A triangle repeats its last corner.
bool FillQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, uint32_t color1,
              uint32_t color2, uint32_t color3, uint32_t color4);

// A rectangle turned about its centre; a positive angle turns it
// counter-clockwise on the screen. Culling off.
bool FillRotatedRect(int center_x, int center_y, int width, int height, double angle,
                     uint32_t color);

// A line drawn as a quad of the given width; a line of zero length draws
// nothing. Culling off.
bool DrawThickLine(double x1, double y1, double x2, double y2, double width, uint32_t color);

// The source rectangle (texels) stretched over the destination rectangle.
// False, nothing drawn, when the handle holds no texture.
bool DrawTextureStretched(int flip, int src_x, int src_y, int src_w, int src_h, double dst_x,
                          double dst_y, double dst_w, double dst_h, uint32_t color_tl,
                          uint32_t color_tr, uint32_t color_bl, uint32_t color_br,
                          TextureHandle& texture);

// The source rectangle scaled to width x height about the centre and turned
// by the angle; a positive angle turns the picture clockwise on the screen.
bool DrawTextureRotated(int flip, int src_x, int src_y, int src_w, int src_h, int center_x,
                        int center_y, int width, int height, uint32_t color_tl,
                        uint32_t color_tr, uint32_t color_bl, uint32_t color_br, double angle,
                        TextureHandle& texture);

// DrawTextureStretched at the source size, all corners 0xFFFFFFFF.
bool DrawSpriteRect(TextureHandle& texture, int flip, int src_x, int src_y, int src_w, int src_h,
                    int dst_x, int dst_y);

// The same three calls on a texture described directly (the texture cache's
// handles resolve to these; tests draw device textures through them).
bool DrawTextureStretched(int flip, int src_x, int src_y, int src_w, int src_h, double dst_x,
                          double dst_y, double dst_w, double dst_h, uint32_t color_tl,
                          uint32_t color_tr, uint32_t color_bl, uint32_t color_br,
                          const TextureView& texture);
bool DrawTextureRotated(int flip, int src_x, int src_y, int src_w, int src_h, int center_x,
                        int center_y, int width, int height, uint32_t color_tl,
                        uint32_t color_tr, uint32_t color_bl, uint32_t color_br, double angle,
                        const TextureView& texture);
bool DrawSpriteRect(const TextureView& texture, int flip, int src_x, int src_y, int src_w,
                    int src_h, int dst_x, int dst_y);

// Sets the blend factors and colour operation of the mode; 0-6 → true. Any
// other value changes nothing (beyond closing the batch) and returns false.
bool SetBlendMode(int mode);
// The mode last set successfully.
int CurrentBlendMode();
// Puts the device into the blend state of mode 0-6 without making it the
// current mode. Text uses it: text always draws in normal mode, and the
// current mode's state is put back after it.
void ApplyBlendState(int mode);

// Opens the sprite batch with a state >= 0 (the caller's font slot) or closes
// it with a negative state. An open batch is not re-opened and keeps its
// stored state; a closed batch is not closed again.
void SetSpriteBatch(int state);
// -1 while the batch is closed, else the state it was opened with.
int SpriteBatchState();

// Each 8-bit channel (a * b) / 255, truncated, in its place.
uint32_t MultiplyColor(uint32_t a, uint32_t b);

// Chooses the render target: a render-target texture of the device, or
// kNoTexture for the back buffer (render size 640x480). With a surface the
// render size is left to the caller. The choice stays across frames: each
// frame begin chooses it again. `owns` is kept as the game passes it; the
// surface belongs to its texture, so nothing is released by it. Returns true.
bool SetRenderTargetSurface(host::TextureId surface = host::kNoTexture, bool owns = false);

// Draws into a render-target texture (render size its size), or with none
// into the back buffer again. False, nothing changed, when the handle holds no
// render-target texture.
bool SetRenderTargetTexture(TextureHandle* texture);
bool SetRenderTargetTexture(const TextureView& texture);

// Size of the current render target (text boxes of negative size reach it).
int RenderWidth();
int RenderHeight();
void SetRenderSize(int width, int height);

// The start state of a new device: batch closed, blend mode 0 with modulate,
// culling counter-clockwise, wrapped addressing, render size 640x480.
void ResetDrawState();
// Closes the sprite batch when it is open.
void CloseSpriteBatch();

// The handle forms resolve the handle (waiting while it loads) and draw
// through the view forms; the texture cache supplies ResolveTexture.
inline bool DrawTextureStretched(int flip, int src_x, int src_y, int src_w, int src_h,
                                 double dst_x, double dst_y, double dst_w, double dst_h,
                                 uint32_t color_tl, uint32_t color_tr, uint32_t color_bl,
                                 uint32_t color_br, TextureHandle& texture) {
  return DrawTextureStretched(flip, src_x, src_y, src_w, src_h, dst_x, dst_y, dst_w, dst_h,
                              color_tl, color_tr, color_bl, color_br, ResolveTexture(texture));
}
inline bool DrawTextureRotated(int flip, int src_x, int src_y, int src_w, int src_h,
                               int center_x, int center_y, int width, int height,
                               uint32_t color_tl, uint32_t color_tr, uint32_t color_bl,
                               uint32_t color_br, double angle, TextureHandle& texture) {
  return DrawTextureRotated(flip, src_x, src_y, src_w, src_h, center_x, center_y, width, height,
                            color_tl, color_tr, color_bl, color_br, angle,
                            ResolveTexture(texture));
}
inline bool DrawSpriteRect(TextureHandle& texture, int flip, int src_x, int src_y, int src_w,
                           int src_h, int dst_x, int dst_y) {
  return DrawSpriteRect(ResolveTexture(texture), flip, src_x, src_y, src_w, src_h, dst_x, dst_y);
}
inline bool SetRenderTargetTexture(TextureHandle* texture) {
  if (texture == nullptr) return SetRenderTargetSurface(host::kNoTexture, false);
  return SetRenderTargetTexture(ResolveTexture(*texture));
}
