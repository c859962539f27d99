#pragma once
// The render device: the small part of a 3D device the game's 2D drawing
// needs. It is shaped like the state the game sets: blend factors, a colour
// operation, cull mode, texture address mode, a render target, and strips of
// four pre-transformed vertices. Two implementations: OpenGL 3.3 core (the
// game and the pixel tests) and a recorder that keeps every call for tests.
//
// Conventions callers may rely on:
// - Positions are screen pixels with pixel centres on integers (a vertex at
//   (0, 0) lies on the centre of the top-left pixel), origin top left.
// - Colours and texels are 32-bit ARGB (0xAARRGGBB) as a uint32_t.
// - Texture coordinates run 0..1 over the whole texture, v = 0 at its top row;
//   sampling is nearest, without mipmaps.
// - The back buffer is 640x480. A render-target texture shows what was drawn
//   into it the right way up: row 0 is the top row drawn.
// - The state set stays in force until changed, for every later strip.

#include <cstdint>
#include <vector>

namespace host {

enum class BlendFactor : uint8_t {
  Zero,
  One,
  SrcAlpha,
  InvSrcAlpha,
  SrcColor,
  InvSrcColor,
};

// Modulate: texture colour and alpha times vertex colour and alpha (an
// untextured strip counts as a white texture). VertexColor: the colour is the
// vertex colour alone, the alpha is still texture alpha times vertex alpha.
enum class ColorOp : uint8_t { Modulate, VertexColor };

// Which triangles are dropped, by their winding as seen on the screen
// (y down). The device starts with CounterClockwise.
enum class CullMode : uint8_t { None, Clockwise, CounterClockwise };

// Texture coordinates outside 0..1. The device starts with Wrap.
enum class AddressMode : uint8_t { Wrap, Mirror, Clamp };

// A texture on the device; 0 is no texture (untextured drawing) and, as a
// render target, the back buffer.
using TextureId = uint32_t;
constexpr TextureId kNoTexture = 0;

constexpr int kBackBufferWidth = 640;
constexpr int kBackBufferHeight = 480;

// Where the back buffer's picture sits in a window's drawable of `width` x
// `height` pixels: the largest of its shape that fits, centred, with bars
// on the rest.
struct PicturePlace {
  int x, y, w, h;
  bool bars;  // the picture leaves some of the drawable
};
inline PicturePlace PictureInDrawable(int width, int height) {
  int w = width, h = width * kBackBufferHeight / kBackBufferWidth;
  if (h > height) {
    h = height;
    w = height * kBackBufferWidth / kBackBufferHeight;
  }
  return {(width - w) / 2, (height - h) / 2, w, h, w != width || h != height};
}

// Whether a w x h rectangle at (x, y) lies inside a width x height texture
// or target; an empty one too, where its corner does.
inline bool RectInside(int x, int y, int w, int h, int width, int height) {
  return x >= 0 && y >= 0 && w >= 0 && h >= 0 && int64_t{x} + w <= width &&
         int64_t{y} + h <= height;
}

// One pre-transformed vertex, 28 bytes as the game lays them out.
struct Vertex {
  float x = 0, y = 0;
  float z = 0.5f;
  float rhw = 1.0f;
  uint32_t color = 0xFFFFFFFF;
  float u = 0, v = 0;
};
static_assert(sizeof(Vertex) == 28);

// The whole state a strip is drawn with.
struct DrawState {
  BlendFactor src_blend = BlendFactor::SrcAlpha;
  BlendFactor dst_blend = BlendFactor::InvSrcAlpha;
  ColorOp color_op = ColorOp::Modulate;
  CullMode cull = CullMode::CounterClockwise;
  AddressMode address = AddressMode::Wrap;
  TextureId texture = kNoTexture;
  bool operator==(const DrawState&) const = default;
};

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;

  virtual void SetBlend(BlendFactor src, BlendFactor dst) = 0;
  virtual void SetColorOp(ColorOp op) = 0;
  virtual void SetCullMode(CullMode mode) = 0;
  virtual void SetAddressMode(AddressMode mode) = 0;
  // kNoTexture draws untextured. An id that is not a live texture also draws
  // untextured.
  virtual void SetTexture(TextureId texture) = 0;
  virtual const DrawState& State() const = 0;

  // kNoTexture chooses the back buffer. False, and nothing changes, when the
  // id is not a live render-target texture.
  virtual bool SetRenderTarget(TextureId target) = 0;
  virtual TextureId RenderTarget() const = 0;

  // Fills the whole current render target with the colour (no blending).
  virtual void Clear(uint32_t argb) = 0;

  // Draws the strip v0 v1 v2, v1 v2 v3 (top-left, top-right, bottom-left,
  // bottom-right for a rectangle) with the current state.
  virtual void DrawStrip(const Vertex (&v)[4]) = 0;

  // A texture of the given size, its content undefined until uploaded; a
  // render-target texture starts transparent black. kNoTexture on failure
  // (zero or negative size, larger than MaxTextureSize, out of memory).
  virtual TextureId CreateTexture(int width, int height, bool render_target) = 0;
  // The same for a picture that is only uploaded and drawn (never a target):
  // the device may keep pictures of one size together, so that drawing from
  // several of them costs no more draw calls than drawing from one.
  virtual TextureId CreatePictureTexture(int width, int height) {
    return CreateTexture(width, height, false);
  }
  // Writes a rectangle of texels; `argb` holds h rows of `stride` texels, the
  // top row first. False when the rectangle is not inside the texture.
  virtual bool UploadTexture(TextureId texture, int x, int y, int w, int h,
                             const uint32_t* argb, int stride) = 0;
  // Sets every texel of the texture to the colour, on the device (no
  // upload). False for an id that is not a live texture.
  virtual bool FillTexture(TextureId texture, uint32_t argb) = 0;
  virtual void DestroyTexture(TextureId texture) = 0;
  // Width and height of a live texture; false for any other id.
  virtual bool TextureSize(TextureId texture, int* width, int* height) const = 0;

  // Copies a rectangle of the back buffer (kNoTexture) or of a render-target
  // texture into `argb`, w*h texels, the top row first. Pending strips are
  // drawn first. False when the rectangle is not inside the target.
  virtual bool ReadPixels(TextureId target, int x, int y, int w, int h, uint32_t* argb) = 0;

  virtual int MaxTextureSize() const = 0;

  // Shows the back buffer in the window (the recorder only counts frames).
  virtual void Present() = 0;
  // Draw calls the frame that was presented last cost the device (the
  // recorder makes one per strip).
  virtual int DrawCallsLastFrame() const = 0;
};

// A device that keeps every call, for tests. Textures live in memory;
// ReadPixels returns what was uploaded to a texture, or the last clear colour
// of a render target (the recorder rasterises nothing).
class RecordingDevice final : public RenderDevice {
 public:
  enum class Op : uint8_t { Clear, Draw, SetRenderTarget, Present };
  struct Call {
    Op op;
    DrawState state;        // the state in force (Draw)
    TextureId target = 0;   // the render target in force
    Vertex v[4] = {};       // Draw
    uint32_t color = 0;     // Clear
  };

  void SetBlend(BlendFactor src, BlendFactor dst) override;
  void SetColorOp(ColorOp op) override;
  void SetCullMode(CullMode mode) override;
  void SetAddressMode(AddressMode mode) override;
  void SetTexture(TextureId texture) override;
  const DrawState& State() const override { return state_; }
  bool SetRenderTarget(TextureId target) override;
  TextureId RenderTarget() const override { return target_; }
  void Clear(uint32_t argb) override;
  void DrawStrip(const Vertex (&v)[4]) override;
  TextureId CreateTexture(int width, int height, bool render_target) override;
  bool UploadTexture(TextureId texture, int x, int y, int w, int h, const uint32_t* argb,
                     int stride) override;
  bool FillTexture(TextureId texture, uint32_t argb) override;
  void DestroyTexture(TextureId texture) override;
  bool TextureSize(TextureId texture, int* width, int* height) const override;
  bool ReadPixels(TextureId target, int x, int y, int w, int h, uint32_t* argb) override;
  int MaxTextureSize() const override { return max_texture_size_; }
  void Present() override;
  int DrawCallsLastFrame() const override { return last_frame_draws_; }

  const std::vector<Call>& Calls() const { return calls_; }
  // Only the Draw calls, in order.
  std::vector<Call> Draws() const;
  void ClearCalls() { calls_.clear(); }
  int PresentCount() const { return presents_; }
  int LiveTextureCount() const;
  // The texels the live textures keep in memory.
  int64_t LiveTextureBytes() const;
  void SetMaxTextureSize(int size) { max_texture_size_ = size; }

 private:
  struct Texture {
    bool live = false;
    bool render_target = false;
    int width = 0, height = 0;
    std::vector<uint32_t> texels;
  };
  Texture* Find(TextureId id);
  const Texture* Find(TextureId id) const;

  DrawState state_;
  TextureId target_ = kNoTexture;
  uint32_t back_buffer_clear_ = 0;
  std::vector<Texture> textures_;  // id - 1
  std::vector<Call> calls_;
  int presents_ = 0;
  int frame_draws_ = 0, last_frame_draws_ = 0;
  int max_texture_size_ = 4096;
};

}  // namespace host
