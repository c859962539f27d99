#include "host/gl_render_device.h"

#include <SDL.h>
// Prototypes only for their types: every entry point is fetched from the context.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "host/window.h"

namespace host {

namespace {

// The entry points we use, fetched from the context (no loader library).
#define TAVROSIL_GL_FUNCTIONS(X)                                         \
  X(GenTextures)                                   \
  X(DeleteTextures)                             \
  X(BindTexture)                                   \
  X(TexImage2D)                                     \
  X(TexSubImage2D)                               \
  X(TexParameteri)                               \
  X(PixelStorei)                                   \
  X(GetIntegerv)                                   \
  X(GetString)                                       \
  X(Viewport)                                         \
  X(ClearColor)                                     \
  X(Clear)                                               \
  X(Enable)                                             \
  X(Disable)                                           \
  X(BlendFunc)                                       \
  X(CullFace)                                         \
  X(FrontFace)                                       \
  X(ReadPixels)                                     \
  X(DrawElements)                                 \
  X(GetError)                                         \
  X(Finish)                                             \
  X(ActiveTexture)                               \
  X(GenBuffers)                                     \
  X(DeleteBuffers)                               \
  X(BindBuffer)                                     \
  X(BufferData)                                     \
  X(BufferSubData)                               \
  X(GenVertexArrays)                           \
  X(DeleteVertexArrays)                     \
  X(BindVertexArray)                           \
  X(EnableVertexAttribArray)           \
  X(VertexAttribPointer)                   \
  X(CreateShader)                                 \
  X(DeleteShader)                                 \
  X(ShaderSource)                                 \
  X(CompileShader)                               \
  X(GetShaderiv)                                   \
  X(GetShaderInfoLog)                         \
  X(CreateProgram)                               \
  X(DeleteProgram)                               \
  X(AttachShader)                                 \
  X(BindAttribLocation)                     \
  X(LinkProgram)                                   \
  X(GetProgramiv)                                 \
  X(GetProgramInfoLog)                       \
  X(UseProgram)                                     \
  X(GetUniformLocation)                     \
  X(Uniform1i)                                       \
  X(Uniform4f)                                       \
  X(GenFramebuffers)                           \
  X(DeleteFramebuffers)                     \
  X(BindFramebuffer)                           \
  X(FramebufferTexture2D)                 \
  X(CheckFramebufferStatus)             \
  X(BlitFramebuffer)                           \
  X(GenSamplers)                                   \
  X(DeleteSamplers)                             \
  X(BindSampler)                                   \
  X(SamplerParameteri)

struct GL {
#define TAVROSIL_GL_FIELD(name) decltype(&gl##name) name = nullptr;
  TAVROSIL_GL_FUNCTIONS(TAVROSIL_GL_FIELD)
#undef TAVROSIL_GL_FIELD

  bool Load(std::string* missing) {
#define TAVROSIL_GL_LOAD(name)                                              \
  name = reinterpret_cast<decltype(&gl##name)>(SDL_GL_GetProcAddress("gl" #name));               \
  if (!name) {                                                                    \
    *missing = "gl" #name;                                                        \
    return false;                                                                 \
  }
    TAVROSIL_GL_FUNCTIONS(TAVROSIL_GL_LOAD)
#undef TAVROSIL_GL_LOAD
    return true;
  }
};

// Positions arrive in the game's pixel space, where pixel centres lie on
// integers; GL puts them on halves, hence the +0.5. Screen row 0 maps to GL
// row 0 of every framebuffer, so a render-target texture holds its top row at
// v = 0 like every uploaded texture; only presenting flips the picture.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec4 color;
layout(location = 2) in vec2 uv;
uniform vec4 to_ndc;  // scale x, scale y, offset x, offset y
out vec4 v_color;
out vec2 v_uv;
void main() {
  gl_Position = vec4((position + 0.5) * to_ndc.xy + to_ndc.zw, 0.5, 1.0);
  v_color = color;
  v_uv = uv;
}
)";

constexpr const char* kFragmentShader = R"(#version 330 core
in vec4 v_color;
in vec2 v_uv;
uniform sampler2D tex;
uniform int textured;
uniform int vertex_color_only;
out vec4 frag;
void main() {
  vec4 t = textured != 0 ? texture(tex, v_uv) : vec4(1.0);
  frag = vertex_color_only != 0 ? vec4(v_color.rgb, t.a * v_color.a) : t * v_color;
}
)";

GLenum BlendEnum(BlendFactor f) {
  switch (f) {
    case BlendFactor::Zero: return GL_ZERO;
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
    case BlendFactor::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::SrcColor: return GL_SRC_COLOR;
    case BlendFactor::InvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
  }
  return GL_ONE;
}

struct GLVertex {
  float x, y;
  uint32_t color;  // 0xAARRGGBB: bytes B, G, R, A in memory
  float u, v;
};
static_assert(sizeof(GLVertex) == 20);

constexpr int kMaxBatchQuads = 4096;

class GLRenderDevice final : public RenderDevice {
 public:
  explicit GLRenderDevice(Window& window) : window_(window) {}
  ~GLRenderDevice() override;

  bool Init(std::string* error);

  void SetBlend(BlendFactor src, BlendFactor dst) override {
    if (state_.src_blend == src && state_.dst_blend == dst) return;
    Flush();
    state_.src_blend = src;
    state_.dst_blend = dst;
  }
  void SetColorOp(ColorOp op) override {
    if (state_.color_op == op) return;
    Flush();
    state_.color_op = op;
  }
  void SetCullMode(CullMode mode) override {
    if (state_.cull == mode) return;
    Flush();
    state_.cull = mode;
  }
  void SetAddressMode(AddressMode mode) override {
    if (state_.address == mode) return;
    Flush();
    state_.address = mode;
  }
  void SetTexture(TextureId texture) override {
    if (!Find(texture)) texture = kNoTexture;
    if (state_.texture == texture) return;
    Flush();
    state_.texture = texture;
  }
  const DrawState& State() const override { return state_; }

  bool SetRenderTarget(TextureId target) override;
  TextureId RenderTarget() const override { return target_; }
  void Clear(uint32_t argb) override;
  void DrawStrip(const Vertex (&v)[4]) override;
  TextureId CreateTexture(int width, int height, bool render_target) override;
  bool UploadTexture(TextureId texture, int x, int y, int w, int h, const uint32_t* argb,
                     int stride) override;
  void DestroyTexture(TextureId texture) override;
  bool TextureSize(TextureId texture, int* width, int* height) const override;
  bool ReadPixels(TextureId target, int x, int y, int w, int h, uint32_t* argb) override;
  int MaxTextureSize() const override { return max_texture_size_; }
  void Present() override;

 private:
  struct Texture {
    bool live = false;
    bool render_target = false;
    int width = 0, height = 0;
    GLuint name = 0;
    GLuint framebuffer = 0;  // render targets only
  };
  Texture* Find(TextureId id) {
    if (id == kNoTexture || id > textures_.size()) return nullptr;
    Texture& t = textures_[id - 1];
    return t.live ? &t : nullptr;
  }
  const Texture* Find(TextureId id) const { return const_cast<GLRenderDevice*>(this)->Find(id); }

  void Flush();
  void ApplyState();
  void BindTarget(TextureId target);

  Window& window_;
  SDL_GLContext context_ = nullptr;
  GL gl_;
  GLuint program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0;
  GLuint samplers_[3] = {};
  GLint u_to_ndc_ = -1, u_textured_ = -1, u_vertex_color_only_ = -1, u_tex_ = -1;
  GLuint back_texture_ = 0, back_framebuffer_ = 0;
  int max_texture_size_ = 0;

  DrawState state_;
  TextureId target_ = kNoTexture;
  std::vector<Texture> textures_;
  std::vector<TextureId> free_ids_;
  std::vector<GLVertex> pending_;  // four per strip
};

GLRenderDevice::~GLRenderDevice() {
  if (!context_) return;
  SDL_GL_MakeCurrent(window_.Sdl(), context_);
  for (Texture& t : textures_) {
    if (!t.live) continue;
    if (t.framebuffer) gl_.DeleteFramebuffers(1, &t.framebuffer);
    gl_.DeleteTextures(1, &t.name);
  }
  if (back_framebuffer_) gl_.DeleteFramebuffers(1, &back_framebuffer_);
  if (back_texture_) gl_.DeleteTextures(1, &back_texture_);
  if (samplers_[0]) gl_.DeleteSamplers(3, samplers_);
  if (vbo_) gl_.DeleteBuffers(1, &vbo_);
  if (ibo_) gl_.DeleteBuffers(1, &ibo_);
  if (vao_) gl_.DeleteVertexArrays(1, &vao_);
  if (program_) gl_.DeleteProgram(program_);
  SDL_GL_DeleteContext(context_);
}

GLuint Compile(GL& gl, GLenum kind, const char* source, std::string* error) {
  GLuint shader = gl.CreateShader(kind);
  gl.ShaderSource(shader, 1, &source, nullptr);
  gl.CompileShader(shader);
  GLint ok = 0;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
    *error = std::string("shader does not compile: ") + log;
    gl.DeleteShader(shader);
    return 0;
  }
  return shader;
}

bool GLRenderDevice::Init(std::string* error) {
  context_ = SDL_GL_CreateContext(window_.Sdl());
  if (!context_) {
    *error = std::string("cannot make an OpenGL 3.3 core context: ") + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(window_.Sdl(), context_);
  std::string missing;
  if (!gl_.Load(&missing)) {
    *error = "the OpenGL library lacks " + missing;
    return false;
  }
  // Presenting waits for the retrace, as the game's default presentation
  // does; a headless run must not be held to a display's rate.
  SDL_GL_SetSwapInterval(window_.Headless() ? 0 : 1);

  GLuint vs = Compile(gl_, GL_VERTEX_SHADER, kVertexShader, error);
  if (!vs) return false;
  GLuint fs = Compile(gl_, GL_FRAGMENT_SHADER, kFragmentShader, error);
  if (!fs) {
    gl_.DeleteShader(vs);
    return false;
  }
  program_ = gl_.CreateProgram();
  gl_.AttachShader(program_, vs);
  gl_.AttachShader(program_, fs);
  gl_.LinkProgram(program_);
  gl_.DeleteShader(vs);
  gl_.DeleteShader(fs);
  GLint linked = 0;
  gl_.GetProgramiv(program_, GL_LINK_STATUS, &linked);
  if (!linked) {
    char log[1024] = {};
    gl_.GetProgramInfoLog(program_, sizeof log, nullptr, log);
    *error = std::string("shader does not link: ") + log;
    return false;
  }
  u_to_ndc_ = gl_.GetUniformLocation(program_, "to_ndc");
  u_textured_ = gl_.GetUniformLocation(program_, "textured");
  u_vertex_color_only_ = gl_.GetUniformLocation(program_, "vertex_color_only");
  u_tex_ = gl_.GetUniformLocation(program_, "tex");
  gl_.UseProgram(program_);
  gl_.Uniform1i(u_tex_, 0);

  gl_.GenVertexArrays(1, &vao_);
  gl_.BindVertexArray(vao_);
  gl_.GenBuffers(1, &vbo_);
  gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
  gl_.BufferData(GL_ARRAY_BUFFER, kMaxBatchQuads * 4 * sizeof(GLVertex), nullptr, GL_STREAM_DRAW);
  gl_.EnableVertexAttribArray(0);
  gl_.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(GLVertex),
                          reinterpret_cast<void*>(offsetof(GLVertex, x)));
  gl_.EnableVertexAttribArray(1);
  gl_.VertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GLVertex),
                          reinterpret_cast<void*>(offsetof(GLVertex, color)));
  gl_.EnableVertexAttribArray(2);
  gl_.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(GLVertex),
                          reinterpret_cast<void*>(offsetof(GLVertex, u)));
  // Each strip v0 v1 v2 v3 is the triangles (0 1 2) and (2 1 3): the second
  // one in the order a strip gives its odd triangles, so culling sees the
  // same windings as a strip would.
  std::vector<GLuint> indices(kMaxBatchQuads * 6);
  for (GLuint q = 0; q < kMaxBatchQuads; ++q) {
    const GLuint b = q * 4;
    const GLuint tri[6] = {b, b + 1, b + 2, b + 2, b + 1, b + 3};
    std::copy(std::begin(tri), std::end(tri), indices.begin() + q * 6);
  }
  gl_.GenBuffers(1, &ibo_);
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(GLuint), indices.data(),
                 GL_STATIC_DRAW);

  gl_.GenSamplers(3, samplers_);
  const GLint wraps[3] = {GL_REPEAT, GL_MIRRORED_REPEAT, GL_CLAMP_TO_EDGE};
  for (int i = 0; i < 3; ++i) {
    gl_.SamplerParameteri(samplers_[i], GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl_.SamplerParameteri(samplers_[i], GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl_.SamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_S, wraps[i]);
    gl_.SamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_T, wraps[i]);
  }

  GLint max_size = 0;
  gl_.GetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
  max_texture_size_ = max_size;

  gl_.GenTextures(1, &back_texture_);
  gl_.BindTexture(GL_TEXTURE_2D, back_texture_);
  gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kBackBufferWidth, kBackBufferHeight, 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  gl_.GenFramebuffers(1, &back_framebuffer_);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, back_framebuffer_);
  gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, back_texture_, 0);
  if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    *error = "the back buffer cannot be made";
    return false;
  }
  gl_.Enable(GL_BLEND);
  gl_.FrontFace(GL_CCW);
  gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  gl_.PixelStorei(GL_PACK_ALIGNMENT, 4);
  BindTarget(kNoTexture);
  gl_.ClearColor(0, 0, 0, 0);
  gl_.Clear(GL_COLOR_BUFFER_BIT);
  if (gl_.GetError() != GL_NO_ERROR) {
    *error = "the OpenGL device reported an error while starting";
    return false;
  }
  return true;
}

void GLRenderDevice::BindTarget(TextureId target) {
  int w = kBackBufferWidth, h = kBackBufferHeight;
  GLuint framebuffer = back_framebuffer_;
  if (Texture* t = Find(target)) {
    w = t->width;
    h = t->height;
    framebuffer = t->framebuffer;
  }
  gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  gl_.Viewport(0, 0, w, h);
  gl_.Uniform4f(u_to_ndc_, 2.0f / w, 2.0f / h, -1.0f, -1.0f);
}

bool GLRenderDevice::SetRenderTarget(TextureId target) {
  if (target != kNoTexture) {
    const Texture* t = Find(target);
    if (!t || !t->render_target) return false;
  }
  if (target == target_) return true;
  Flush();
  target_ = target;
  BindTarget(target);
  return true;
}

void GLRenderDevice::Clear(uint32_t argb) {
  Flush();
  gl_.ClearColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f,
                 (argb & 0xFF) / 255.0f, (argb >> 24) / 255.0f);
  gl_.Clear(GL_COLOR_BUFFER_BIT);
}

void GLRenderDevice::DrawStrip(const Vertex (&v)[4]) {
  if (pending_.size() >= kMaxBatchQuads * 4) Flush();
  for (const Vertex& p : v) pending_.push_back(GLVertex{p.x, p.y, p.color, p.u, p.v});
}

void GLRenderDevice::ApplyState() {
  gl_.BlendFunc(BlendEnum(state_.src_blend), BlendEnum(state_.dst_blend));
  // Our positions keep the screen's y-down rows, so a triangle that turns
  // clockwise on the screen is counter-clockwise (front) to GL.
  switch (state_.cull) {
    case CullMode::None: gl_.Disable(GL_CULL_FACE); break;
    case CullMode::CounterClockwise:
      gl_.Enable(GL_CULL_FACE);
      gl_.CullFace(GL_BACK);
      break;
    case CullMode::Clockwise:
      gl_.Enable(GL_CULL_FACE);
      gl_.CullFace(GL_FRONT);
      break;
  }
  const Texture* t = Find(state_.texture);
  gl_.Uniform1i(u_textured_, t ? 1 : 0);
  gl_.Uniform1i(u_vertex_color_only_, state_.color_op == ColorOp::VertexColor ? 1 : 0);
  gl_.BindTexture(GL_TEXTURE_2D, t ? t->name : 0);
  gl_.BindSampler(0, samplers_[static_cast<int>(state_.address)]);
}

void GLRenderDevice::Flush() {
  if (pending_.empty()) return;
  ApplyState();
  // Orphan the buffer so the driver need not wait for the previous batch.
  gl_.BufferData(GL_ARRAY_BUFFER, kMaxBatchQuads * 4 * sizeof(GLVertex), nullptr, GL_STREAM_DRAW);
  gl_.BufferSubData(GL_ARRAY_BUFFER, 0, pending_.size() * sizeof(GLVertex), pending_.data());
  gl_.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(pending_.size() / 4 * 6), GL_UNSIGNED_INT,
                   nullptr);
  pending_.clear();
}

TextureId GLRenderDevice::CreateTexture(int width, int height, bool render_target) {
  if (width <= 0 || height <= 0 || width > max_texture_size_ || height > max_texture_size_) {
    return kNoTexture;
  }
  Flush();
  Texture t;
  t.live = true;
  t.render_target = render_target;
  t.width = width;
  t.height = height;
  gl_.GetError();
  gl_.GenTextures(1, &t.name);
  gl_.BindTexture(GL_TEXTURE_2D, t.name);
  gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  bool ok = gl_.GetError() == GL_NO_ERROR;
  if (ok && render_target) {
    gl_.GenFramebuffers(1, &t.framebuffer);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.name, 0);
    ok = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok) {
      gl_.ClearColor(0, 0, 0, 0);
      gl_.Clear(GL_COLOR_BUFFER_BIT);
    }
  }
  if (!ok) {
    if (t.framebuffer) gl_.DeleteFramebuffers(1, &t.framebuffer);
    gl_.DeleteTextures(1, &t.name);
  }
  gl_.BindTexture(GL_TEXTURE_2D, 0);
  BindTarget(target_);
  if (!ok) return kNoTexture;
  if (!free_ids_.empty()) {
    const TextureId id = free_ids_.back();
    free_ids_.pop_back();
    textures_[id - 1] = t;
    return id;
  }
  textures_.push_back(t);
  return static_cast<TextureId>(textures_.size());
}

bool GLRenderDevice::UploadTexture(TextureId texture, int x, int y, int w, int h,
                                   const uint32_t* argb, int stride) {
  Texture* t = Find(texture);
  if (!t || x < 0 || y < 0 || w < 0 || h < 0 || x + w > t->width || y + h > t->height ||
      stride < w) {
    return false;
  }
  if (w == 0 || h == 0) return true;
  Flush();  // strips already drawn use the old texels
  gl_.BindTexture(GL_TEXTURE_2D, t->name);
  gl_.PixelStorei(GL_UNPACK_ROW_LENGTH, stride);
  gl_.TexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, argb);
  gl_.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  gl_.BindTexture(GL_TEXTURE_2D, 0);
  return true;
}

void GLRenderDevice::DestroyTexture(TextureId texture) {
  Texture* t = Find(texture);
  if (!t) return;
  Flush();
  if (target_ == texture) {
    target_ = kNoTexture;
    BindTarget(kNoTexture);
  }
  if (state_.texture == texture) state_.texture = kNoTexture;
  if (t->framebuffer) gl_.DeleteFramebuffers(1, &t->framebuffer);
  gl_.DeleteTextures(1, &t->name);
  *t = Texture{};
  free_ids_.push_back(texture);
}

bool GLRenderDevice::TextureSize(TextureId texture, int* width, int* height) const {
  const Texture* t = Find(texture);
  if (!t) return false;
  if (width) *width = t->width;
  if (height) *height = t->height;
  return true;
}

bool GLRenderDevice::ReadPixels(TextureId target, int x, int y, int w, int h, uint32_t* argb) {
  int width = kBackBufferWidth, height = kBackBufferHeight;
  GLuint framebuffer = back_framebuffer_;
  if (target != kNoTexture) {
    const Texture* t = Find(target);
    if (!t || !t->render_target) return false;
    width = t->width;
    height = t->height;
    framebuffer = t->framebuffer;
  }
  if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > width || y + h > height) return false;
  if (w == 0 || h == 0) return true;
  Flush();
  gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  gl_.ReadPixels(x, y, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, argb);
  BindTarget(target_);
  return true;
}

void GLRenderDevice::Present() {
  Flush();
  int w = 0, h = 0;
  window_.DrawableSize(&w, &h);
  gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, back_framebuffer_);
  gl_.Viewport(0, 0, w, h);
  gl_.ClearColor(0, 0, 0, 1);
  gl_.Clear(GL_COLOR_BUFFER_BIT);
  // The largest picture of the back buffer's shape that fits, centred.
  int pw = w, ph = w * kBackBufferHeight / kBackBufferWidth;
  if (ph > h) {
    ph = h;
    pw = h * kBackBufferWidth / kBackBufferHeight;
  }
  const int px = (w - pw) / 2, py = (h - ph) / 2;
  // Back-buffer row 0 is the top of the picture; the window's row 0 is its bottom.
  gl_.BlitFramebuffer(0, 0, kBackBufferWidth, kBackBufferHeight, px, py + ph, px + pw, py,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
  SDL_GL_SwapWindow(window_.Sdl());
  BindTarget(target_);
}

}  // namespace

std::unique_ptr<RenderDevice> CreateGLRenderDevice(Window& window, std::string* error) {
  auto device = std::make_unique<GLRenderDevice>(window);
  std::string why;
  if (!device->Init(&why)) {
    if (error) *error = why;
    return nullptr;
  }
  return device;
}

}  // namespace host
