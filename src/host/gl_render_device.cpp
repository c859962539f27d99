#include "host/gl_render_device.h"

#include <SDL.h>
// Prototypes only for their types: every entry point is fetched from the context.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "host/strip_texels.h"
#include "host/texel_alpha.h"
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
  X(DrawArrays)                                     \
  X(GetError)                                         \
  X(Finish)                                             \
  X(Flush)                                              \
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
  X(SamplerParameteri)                       \
  X(TexImage3D)                                     \
  X(TexSubImage3D)                               \
  X(CopyTexSubImage3D)                       \
  X(FramebufferTextureLayer)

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
    // Optional: without it the back buffer is always a framebuffer object.
    if (SDL_GL_ExtensionSupported("GL_ARB_clip_control")) {
      ClipControl =
          reinterpret_cast<decltype(&glClipControl)>(SDL_GL_GetProcAddress("glClipControl"));
    }
    return true;
  }
  decltype(&glClipControl) ClipControl = nullptr;
};

// Positions arrive in the game's pixel space, where pixel centres lie on
// integers; GL puts them on halves, hence the +0.5. Screen row 0 maps to GL
// row 0 of every framebuffer, so a render-target texture holds its top row at
// v = 0 like every uploaded texture; only presenting flips the picture.
//
// Pictures of one size share a layer array (see "Layer arrays" below): with
// LAYERED defined, the shaders take the picture's layer from the vertex and
// sample the layer's texels exactly as a texture of its own.
//
// Every strip is flat (w = 1), so colours and texture coordinates are
// interpolated without perspective: the same values, without the software
// renderer's divide for every pixel.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec2 position;
layout(location = 1) in vec4 color;
layout(location = 2) in vec2 uv;
layout(location = 3) in vec2 mode;  // textured, vertex colour only: 0 or 1
uniform vec4 to_ndc;  // scale x, scale y, offset x, offset y
noperspective out vec4 v_color;
noperspective out vec2 v_uv;
flat out vec2 v_mode;
#ifdef LAYERED
layout(location = 4) in float layer;
flat out float v_layer;
#endif
void main() {
  gl_Position = vec4((position + 0.5) * to_ndc.xy + to_ndc.zw, 0.5, 1.0);
  v_color = color;
  v_uv = uv;
  v_mode = mode;
#ifdef LAYERED
  v_layer = layer;
#endif
}
)";

constexpr const char* kFragmentShader = R"(
noperspective in vec4 v_color;
noperspective in vec2 v_uv;
flat in vec2 v_mode;
#ifdef LAYERED
flat in float v_layer;
uniform sampler2DArray tex;
#define SAMPLE texture(tex, vec3(v_uv, v_layer))
#else
uniform sampler2D tex;
#define SAMPLE texture(tex, v_uv)
#endif
out vec4 frag;
void main() {
  vec4 t = v_mode.x != 0.0 ? SAMPLE : vec4(1.0);
  frag = v_mode.y != 0.0 ? vec4(v_color.rgb, t.a * v_color.a) : t * v_color;
}
)";

// What the shader above gives an untextured strip, without the texture
// lookup the renderer makes for every fragment whether used or not. The
// test of the mode keeps it off the software renderer's shortcut for a bare
// colour, which rounds gradients in the window's framebuffer otherwise.
constexpr const char* kColourFragmentShader = R"(
noperspective in vec4 v_color;
flat in vec2 v_mode;
out vec4 frag;
void main() {
  frag = v_mode.x == 0.0 ? v_color : vec4(0.0);
}
)";

// Pictures whose sides are at most kLayeredSide share layer arrays of at
// most kArrayLayers layers; larger ones keep textures of their own.
constexpr int kLayeredSide = 256;
constexpr int kArrayLayers = 16;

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

// The texture use and colour operation travel with each vertex, so that
// untextured strips and textured ones share a draw call.
struct GLVertex {
  float x, y;
  uint32_t color;  // 0xAARRGGBB: bytes B, G, R, A in memory
  float u, v;
  uint8_t textured, vertex_color_only;
  uint8_t layer;  // a picture's layer in its layer array
  uint8_t unused = 0;
};
static_assert(sizeof(GLVertex) == 24);

// What a draw call needs set: untextured strips care only for the blend.
struct BatchState {
  BlendFactor src_blend = BlendFactor::One;
  BlendFactor dst_blend = BlendFactor::Zero;
  AddressMode address = AddressMode::Wrap;  // with a texture only
  TextureId texture = kNoTexture;           // none while the batch has only untextured strips
  int array = -1;                           // the texture's layer array, if it has one
};

// Twice the signed area of the triangle as GL sees it (window rows go the
// same way as the screen's here); positive is GL's front face.
double Winding(const Vertex& a, const Vertex& b, const Vertex& c) {
  return (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
         (static_cast<double>(c.x) - a.x) * (static_cast<double>(b.y) - a.y);
}

// Whether the cull mode drops the triangle; culling is done here rather than
// by GL, so that a change of cull mode does not end a batch.
bool Culled(CullMode mode, double winding) {
  switch (mode) {
    case CullMode::None: return false;
    case CullMode::CounterClockwise: return winding < 0;
    case CullMode::Clockwise: return winding > 0;
  }
  return false;
}

// A target's size in pixels.
struct Extent {
  int width, height;
};

// The screen rectangle a strip's pixels lie in, widened by a pixel for
// rounding.
struct Box {
  float x0, y0, x1, y1;
  bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  void Add(const Box& o) {
    x0 = std::min(x0, o.x0);
    y0 = std::min(y0, o.y0);
    x1 = std::max(x1, o.x1);
    y1 = std::max(y1, o.y1);
  }
};

struct Point {
  float x, y;
};

// Whether two triangles come within `margin` pixels of each other (a pixel
// both draw has its centre inside both). Separating axes: the edge normals
// of either triangle.
bool TrianglesMeet(const Point (&a)[3], const Point (&b)[3], double margin) {
  auto separated = [margin](const Point (&p)[3], const Point (&q)[3]) {
    for (int e = 0; e < 3; ++e) {
      const Point& s = p[e];
      const Point& t = p[(e + 1) % 3];
      const double nx = static_cast<double>(t.y) - s.y, ny = static_cast<double>(s.x) - t.x;
      const double length = std::sqrt(nx * nx + ny * ny);
      if (length == 0) continue;
      double p0 = 1e300, p1 = -1e300, q0 = 1e300, q1 = -1e300;
      for (int i = 0; i < 3; ++i) {
        const double dp = nx * p[i].x + ny * p[i].y, dq = nx * q[i].x + ny * q[i].y;
        p0 = std::min(p0, dp);
        p1 = std::max(p1, dp);
        q0 = std::min(q0, dq);
        q1 = std::max(q1, dq);
      }
      if (p1 + margin * length < q0 || q1 + margin * length < p0) return true;
    }
    return false;
  };
  return !separated(a, b) && !separated(b, a);
}

// A strip as drawn: its kept triangles and the rectangle around them.
struct StripShape {
  Box box;
  Point triangles[2][3];
  int count = 0;
  bool Meets(const StripShape& o) const {
    if (!box.Overlaps(o.box)) return false;
    for (int i = 0; i < count; ++i) {
      for (int j = 0; j < o.count; ++j) {
        if (TrianglesMeet(triangles[i], o.triangles[j], 1.0)) return true;
      }
    }
    return false;
  }
};

// Strips gathered for one draw call until something other than drawing
// comes (a clear, a change of target, an upload, presenting).
struct OpenBatch {
  BatchState state;
  std::vector<GLVertex> vertices;
  std::vector<StripShape> shapes;  // one a strip
  Box bounds{};
  // The untextured strips before the first textured one: their vertices
  // and the pixels their boxes cover.
  uint32_t untextured_lead = 0;
  double untextured_lead_area = 0;
  // Every strip is in normal blending and gives alpha 255 at each of its pixels.
  bool opaque = true;
};

// Untextured strips covering this much go to the colour-only shader, at the
// price of a draw call of their own when textured strips follow.
constexpr double kColourOnlyArea = kBackBufferWidth * kBackBufferHeight / 4.0;

// An opaque strip whose box covers less than this joins a see-through batch
// it can reach (and is blended, to the same pixels) rather than start an
// opaque batch of its own: a map's small solid chips would otherwise split
// its batches.
constexpr double kOpaqueBatchArea = kBackBufferWidth * kBackBufferHeight / 32.0;

// How many open batches back a strip may go to find its own.
constexpr size_t kBatchLookBack = 16;

// Everything the render thread does, in the order the game asked for it.
struct Command {
  enum class Kind : uint8_t {
    Draw, Clear, SetTarget, Create, Upload, Fill, Destroy, Read, Present, Copy
  };
  Kind kind = Kind::Draw;
  bool render_target = false;  // Create
  BatchState batch;            // Draw
  bool colour_only = false;    // Draw: untextured strips only, drawn without the texture lookup
  TextureId id = kNoTexture;   // SetTarget, Create, Upload, Destroy, Read; Copy: the source
  uint32_t first = 0;          // Draw: first vertex; Upload: first texel in the list
  uint32_t count = 0;          // Draw: vertices, three a triangle
  int x = 0, y = 0, w = 0, h = 0;  // Create, Upload, Read, Copy; Present: the drawable size
  int from_x = 0, from_y = 0;      // Copy: the source's corner
  uint32_t color = 0;          // Clear, Fill
  uint32_t* out = nullptr;     // Read
  bool window = false;         // Read: the window's own pixels
  int array = -1, layer = 0;   // Create: a picture's place in a layer array
};

// Empties a list for reuse. Storage four times what the list last held
// goes back, so that one unusually large frame (or a large upload) does not
// keep its memory for the rest of the run; ordinary frames reuse theirs.
template <typename T>
void Recycle(std::vector<T>& v) {
  constexpr size_t kAlwaysKept = 64 * 1024 / sizeof(T);
  if (v.capacity() > kAlwaysKept && v.capacity() > 4 * v.size()) {
    std::vector<T> smaller;
    smaller.reserve(v.size());
    v.swap(smaller);
  } else {
    v.clear();
  }
}

struct CommandList {
  std::vector<Command> commands;
  std::vector<GLVertex> vertices;
  std::vector<uint32_t> texels;
  void Clear() {
    Recycle(commands);
    Recycle(vertices);
    Recycle(texels);
  }
  bool Empty() const { return commands.empty(); }
};

// The renderer sizes working storage to the largest draw it has made and
// keeps it: a huge batch goes out in draws of at most this many vertices.
constexpr uint32_t kMaxDrawVertices = 3 * 16384;

// A list this large goes to the render thread even before the frame ends:
// so many vertices, or so many texels to upload (a picture uploaded in
// bands then never has its texels in memory whole beside the texture).
constexpr size_t kSubmitVertices = 1 << 20;

// The software renderer bins a frame's triangles until it is told to
// draw: a busy battle's frame held 9 MB of bins at once. Drawing every
// few hundred strips keeps that down at no measurable cost.
constexpr uint32_t kFlushVertices = 1536;
constexpr size_t kSubmitTexels = 64 * 1024;

GLuint Compile(GL& gl, GLenum kind, const char* source, bool layered, std::string* error) {
  GLuint shader = gl.CreateShader(kind);
  const char* parts[] = {"#version 330 core\n", layered ? "#define LAYERED\n" : "", source};
  gl.ShaderSource(shader, 3, parts, nullptr);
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

// The vertex shader with the given fragment shader, both for layer arrays
// when `layered`; 0 and `error` set when either does not compile or they do
// not link.
GLuint Link(GL& gl, const char* fragment_source, bool layered, std::string* error) {
  GLuint vs = Compile(gl, GL_VERTEX_SHADER, kVertexShader, layered, error);
  if (!vs) return 0;
  GLuint fs = Compile(gl, GL_FRAGMENT_SHADER, fragment_source, layered, error);
  if (!fs) {
    gl.DeleteShader(vs);
    return 0;
  }
  GLuint program = gl.CreateProgram();
  gl.AttachShader(program, vs);
  gl.AttachShader(program, fs);
  gl.LinkProgram(program);
  gl.DeleteShader(vs);
  gl.DeleteShader(fs);
  GLint linked = 0;
  gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) {
    char log[1024] = {};
    gl.GetProgramInfoLog(program, sizeof log, nullptr, log);
    *error = std::string("shader does not link: ") + log;
    gl.DeleteProgram(program);
    return 0;
  }
  return program;
}

// The OpenGL side: owns the context and every GL object, and runs only on
// the render thread.
class GLExecutor {
 public:
  GLExecutor(Window& window, GLDeviceOptions options) : window_(window), options_(options) {}
  bool Init(SDL_GLContext context, std::string* error);
  void Execute(const CommandList& list);
  // One draw, off screen, with one of the blends the game uses and one
  // address mode (or one presenting copy): the renderer compiles that
  // shader variant now rather than on a frame that first needs it. False
  // once every step has been made.
  bool WarmUpStep(int step);
  void Shutdown();
  int MaxTextureSize() const { return max_texture_size_; }
  // Whether a frame presented on a drawable of this size is followed by one
  // drawn straight into the window. Fixed once Init has run.
  bool IntoWindow(int drawable_w, int drawable_h) const {
    return can_draw_into_window_ && drawable_w == kBackBufferWidth &&
           drawable_h == kBackBufferHeight;
  }
  // The way the first frame is drawn; read once Init has run.
  bool StartsIntoWindow() const { return into_window_; }

 private:
  struct Texture {
    GLuint name = 0;
    GLuint framebuffer = 0;  // render targets only
    int width = 0, height = 0;
    int array = -1, layer = 0;  // a picture in a layer array has no name of its own
  };
  Texture* Find(TextureId id) {
    return id != kNoTexture && id <= textures_.size() &&
                   (textures_[id - 1].name || textures_[id - 1].array >= 0)
               ? &textures_[id - 1]
               : nullptr;
  }
  void BindTarget(TextureId target);
  // The framebuffer that drawing into `target` goes to: a live render
  // target's own, else the back buffer's (0 while it is the window's).
  GLuint FramebufferOf(TextureId target);
  void SetClipOrigin(GLenum origin);
  void ReadBackBuffer(const Command& c);
  void Copy(const Command& c);
  void UseProgram(GLuint program) {
    if (program != current_program_) gl_.UseProgram(program);
    current_program_ = program;
  }
  // Both programs map the target's pixels the same way.
  void SetTargetSize(int w, int h) {
    const GLuint was = current_program_;
    UseProgram(colour_program_);
    gl_.Uniform4f(u_colour_to_ndc_, 2.0f / w, 2.0f / h, -1.0f, -1.0f);
    UseProgram(layer_program_);
    gl_.Uniform4f(u_layer_to_ndc_, 2.0f / w, 2.0f / h, -1.0f, -1.0f);
    UseProgram(program_);
    gl_.Uniform4f(u_to_ndc_, 2.0f / w, 2.0f / h, -1.0f, -1.0f);
    UseProgram(was ? was : program_);
  }
  void ApplyBatch(const BatchState& batch);
  // One and zero is no blending at all: the renderer then neither reads
  // the target nor blends.
  void SetBlend(BlendFactor src, BlendFactor dst) {
    if (src == BlendFactor::One && dst == BlendFactor::Zero) {
      gl_.Disable(GL_BLEND);
      return;
    }
    gl_.Enable(GL_BLEND);
    gl_.BlendFunc(BlendEnum(src), BlendEnum(dst));
  }
  // Layer arrays: the storage of pictures of one size.
  void CreateLayer(const Command& c);
  void AttachLayer(const Texture& t);
  bool WarmUpLayerStep(int step);
  // A cleared 8x8 target of the back buffer's format for a warming draw,
  // and the way back to the state the game's lists expect.
  void OpenScratchTarget(GLuint* texture, GLuint* framebuffer);
  void CloseScratchTarget(GLuint texture, GLuint framebuffer);
  void Create(const Command& c);
  void Destroy(TextureId id);
  void Fill(TextureId id, uint32_t argb);
  void Blit(int w, int h);
  void Present(int w, int h);

  Window& window_;
  GLDeviceOptions options_;
  SDL_GLContext context_ = nullptr;
  GL gl_;
  bool can_draw_into_window_ = false;
  bool into_window_ = false;           // the back buffer is the window's own this frame
  GLenum clip_origin_ = GL_LOWER_LEFT;
  GLuint program_ = 0, colour_program_ = 0, vao_ = 0, vbo_ = 0;
  GLuint current_program_ = 0;
  GLuint layer_program_ = 0;
  GLint u_layer_to_ndc_ = -1;
  struct LayerArray {
    GLuint name = 0;
    int width = 0, height = 0, layers = 0;
  };
  std::vector<LayerArray> arrays_;
  GLuint bound_array_ = 0;  // 0 when unknown
  GLuint samplers_[3] = {};
  GLint u_to_ndc_ = -1, u_tex_ = -1, u_colour_to_ndc_ = -1;
  GLuint back_texture_ = 0, back_framebuffer_ = 0;
  GLuint fill_framebuffer_ = 0;  // a texture is attached to it while it is filled
  int max_texture_size_ = 0;
  TextureId target_ = kNoTexture;
  BatchState blend_;
  bool blend_known_ = false;
  GLuint bound_texture_ = 0;  // 0 when unknown
  AddressMode bound_address_ = AddressMode::Wrap;
  bool sampler_known_ = false;
  std::vector<Texture> textures_;
};

bool GLExecutor::Init(SDL_GLContext context, std::string* error) {
  context_ = context;
  if (SDL_GL_MakeCurrent(window_.Sdl(), context_) != 0) {
    *error = std::string("cannot use the OpenGL context: ") + SDL_GetError();
    return false;
  }
  std::string missing;
  if (!gl_.Load(&missing)) {
    *error = "the OpenGL library lacks " + missing;
    return false;
  }
  // Presenting waits for the retrace, as the game's default presentation
  // does; a headless run must not be held to a display's rate.
  SDL_GL_SetSwapInterval(window_.Headless() ? 0 : 1);

  // The window's framebuffer can stand for the back buffer only in the
  // back buffer's own format. Drawn with its origin at the top left (clip
  // control), it rasterises exactly as the framebuffer object does: the
  // renderer keeps its rows in the same order and applies the same edge
  // rule to both.
  int red = 0, green = 0, blue = 0, alpha = 0;
  SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &red);
  SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &green);
  SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &blue);
  SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &alpha);
  can_draw_into_window_ = gl_.ClipControl && red == 8 && green == 8 && blue == 8 &&
                          alpha == 8 &&
                          (!window_.Headless() || options_.draw_into_headless_window);
  {
    int w = 0, h = 0;
    window_.DrawableSize(&w, &h);
    into_window_ = IntoWindow(w, h);
  }

  program_ = Link(gl_, kFragmentShader, false, error);
  if (!program_) return false;
  colour_program_ = Link(gl_, kColourFragmentShader, false, error);
  if (!colour_program_) return false;
  layer_program_ = Link(gl_, kFragmentShader, true, error);
  if (!layer_program_) return false;
  u_layer_to_ndc_ = gl_.GetUniformLocation(layer_program_, "to_ndc");
  UseProgram(layer_program_);
  gl_.Uniform1i(gl_.GetUniformLocation(layer_program_, "tex"), 0);
  u_to_ndc_ = gl_.GetUniformLocation(program_, "to_ndc");
  u_tex_ = gl_.GetUniformLocation(program_, "tex");
  u_colour_to_ndc_ = gl_.GetUniformLocation(colour_program_, "to_ndc");
  UseProgram(program_);
  gl_.Uniform1i(u_tex_, 0);

  gl_.GenVertexArrays(1, &vao_);
  gl_.BindVertexArray(vao_);
  gl_.GenBuffers(1, &vbo_);
  gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
  gl_.EnableVertexAttribArray(0);
  gl_.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(GLVertex),
                          reinterpret_cast<void*>(offsetof(GLVertex, x)));
  gl_.EnableVertexAttribArray(1);
  gl_.VertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GLVertex),
                          reinterpret_cast<void*>(offsetof(GLVertex, color)));
  gl_.EnableVertexAttribArray(2);
  gl_.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(GLVertex),
                          reinterpret_cast<void*>(offsetof(GLVertex, u)));
  gl_.EnableVertexAttribArray(3);
  gl_.VertexAttribPointer(3, 2, GL_UNSIGNED_BYTE, GL_FALSE, sizeof(GLVertex),
                          reinterpret_cast<void*>(offsetof(GLVertex, textured)));
  gl_.EnableVertexAttribArray(4);
  gl_.VertexAttribPointer(4, 1, GL_UNSIGNED_BYTE, GL_FALSE, sizeof(GLVertex),
                          reinterpret_cast<void*>(offsetof(GLVertex, layer)));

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
  gl_.GenFramebuffers(1, &fill_framebuffer_);
  gl_.Enable(GL_BLEND);
  gl_.Disable(GL_CULL_FACE);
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

void GLExecutor::Shutdown() {
  if (!context_) return;
  if (gl_.DeleteTextures) {
    for (Texture& t : textures_) {
      if (t.framebuffer) gl_.DeleteFramebuffers(1, &t.framebuffer);
      if (t.name) gl_.DeleteTextures(1, &t.name);
    }
    if (back_framebuffer_) gl_.DeleteFramebuffers(1, &back_framebuffer_);
    if (fill_framebuffer_) gl_.DeleteFramebuffers(1, &fill_framebuffer_);
    if (back_texture_) gl_.DeleteTextures(1, &back_texture_);
    if (samplers_[0]) gl_.DeleteSamplers(3, samplers_);
    if (vbo_) gl_.DeleteBuffers(1, &vbo_);
    if (vao_) gl_.DeleteVertexArrays(1, &vao_);
    if (program_) gl_.DeleteProgram(program_);
    if (colour_program_) gl_.DeleteProgram(colour_program_);
    if (layer_program_) gl_.DeleteProgram(layer_program_);
    for (LayerArray& a : arrays_) {
      if (a.name) gl_.DeleteTextures(1, &a.name);
    }
  }
  SDL_GL_MakeCurrent(window_.Sdl(), nullptr);
  SDL_GL_DeleteContext(context_);
  context_ = nullptr;
}

void GLExecutor::SetClipOrigin(GLenum origin) {
  if (origin == clip_origin_ || !gl_.ClipControl) return;
  gl_.ClipControl(origin, GL_NEGATIVE_ONE_TO_ONE);
  clip_origin_ = origin;
}

GLuint GLExecutor::FramebufferOf(TextureId target) {
  const Texture* t = Find(target);
  return t && t->framebuffer ? t->framebuffer : into_window_ ? 0 : back_framebuffer_;
}

void GLExecutor::BindTarget(TextureId target) {
  int w = kBackBufferWidth, h = kBackBufferHeight;
  const GLuint framebuffer = FramebufferOf(target);
  target_ = kNoTexture;
  if (Texture* t = Find(target); t && t->framebuffer) {
    w = t->width;
    h = t->height;
    target_ = target;
  }
  SetClipOrigin(framebuffer == 0 ? GL_UPPER_LEFT : GL_LOWER_LEFT);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  gl_.Viewport(0, 0, w, h);
  SetTargetSize(w, h);
}

void GLExecutor::ApplyBatch(const BatchState& b) {
  if (!blend_known_ || b.src_blend != blend_.src_blend || b.dst_blend != blend_.dst_blend) {
    SetBlend(b.src_blend, b.dst_blend);
    blend_ = b;
    blend_known_ = true;
  }
  // A batch without a texture samples nothing: whatever is bound may stay.
  const Texture* t = Find(b.texture);
  if (!t) return;
  if (t->array >= 0) {
    const GLuint name = arrays_[t->array].name;
    if (name != bound_array_) {
      gl_.BindTexture(GL_TEXTURE_2D_ARRAY, name);
      bound_array_ = name;
    }
  } else if (t->name != bound_texture_) {
    gl_.BindTexture(GL_TEXTURE_2D, t->name);
    bound_texture_ = t->name;
  }
  if (!sampler_known_ || b.address != bound_address_) {
    gl_.BindSampler(0, samplers_[static_cast<int>(b.address)]);
    bound_address_ = b.address;
    sampler_known_ = true;
  }
}

void GLExecutor::Create(const Command& c) {
  if (c.id > textures_.size()) textures_.resize(c.id);
  if (c.array >= 0) {
    CreateLayer(c);
    return;
  }
  Texture t;
  t.width = c.w;
  t.height = c.h;
  gl_.GenTextures(1, &t.name);
  gl_.BindTexture(GL_TEXTURE_2D, t.name);
  gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, c.w, c.h, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 nullptr);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  if (c.render_target) {
    gl_.GenFramebuffers(1, &t.framebuffer);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.name, 0);
    if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
      gl_.ClearColor(0, 0, 0, 0);
      gl_.Clear(GL_COLOR_BUFFER_BIT);
    }
  }
  textures_[c.id - 1] = t;
  bound_texture_ = 0;
  BindTarget(target_);
}

void GLExecutor::Destroy(TextureId id) {
  Texture* t = Find(id);
  if (!t) return;
  if (t->framebuffer) gl_.DeleteFramebuffers(1, &t->framebuffer);
  if (t->name) gl_.DeleteTextures(1, &t->name);
  *t = Texture{};
  bound_texture_ = 0;
  if (target_ == id) BindTarget(kNoTexture);
}

void GLExecutor::Fill(TextureId id, uint32_t argb) {
  Texture* t = Find(id);
  if (!t) return;
  gl_.BindFramebuffer(GL_FRAMEBUFFER, fill_framebuffer_);
  if (t->array >= 0) {
    AttachLayer(*t);
  } else {
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->name, 0);
  }
  if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
    gl_.Viewport(0, 0, t->width, t->height);
    gl_.ClearColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f,
                   (argb & 0xFF) / 255.0f, (argb >> 24) / 255.0f);
    gl_.Clear(GL_COLOR_BUFFER_BIT);
  }
  gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  BindTarget(target_);
}

// The blends the game uses, each warmed with each address mode.
constexpr BlendFactor kBlends[][2] = {
    {BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha}, {BlendFactor::One, BlendFactor::Zero},
    {BlendFactor::SrcAlpha, BlendFactor::One},       {BlendFactor::InvSrcAlpha, BlendFactor::SrcAlpha},
    {BlendFactor::Zero, BlendFactor::InvSrcColor},
};
constexpr int kSamplers = 3;  // one per address mode
constexpr int kBlendCount = static_cast<int>(std::size(kBlends));

// ---- Layer arrays ----------------------------------------------------------
// Pictures of one size (a side up to kLayeredSide) are layers of one array
// texture, so that strips from several of them share a draw call: a map's
// chip sheets are drawn interleaved wherever one sheet's blocks lie
// before another's. The layer program samples a layer exactly as the
// common one samples a texture of its own (the same coordinates, nearest
// texel, the sampler's address mode); the layer rides on each vertex.

void GLExecutor::AttachLayer(const Texture& t) {
  gl_.FramebufferTextureLayer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, arrays_[t.array].name, 0,
                              t.layer);
}

void GLExecutor::CreateLayer(const Command& c) {
  if (static_cast<size_t>(c.array) >= arrays_.size()) arrays_.resize(c.array + 1);
  LayerArray& a = arrays_[c.array];
  gl_.BindFramebuffer(GL_FRAMEBUFFER, fill_framebuffer_);
  if (c.layer >= a.layers) {
    // The array grows to just the layers in use, its pictures copied over:
    // the old and the new array stand side by side for a moment, and a
    // doubled array would keep memory nobody uses.
    LayerArray grown{0, c.w, c.h, c.layer + 1};
    gl_.GenTextures(1, &grown.name);
    gl_.BindTexture(GL_TEXTURE_2D_ARRAY, grown.name);
    gl_.TexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, c.w, c.h, grown.layers, 0, GL_BGRA,
                   GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    gl_.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, 0);
    for (int layer = 0; layer < a.layers; ++layer) {
      gl_.FramebufferTextureLayer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, a.name, 0, layer);
      gl_.CopyTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, layer, 0, 0, c.w, c.h);
    }
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    if (a.name) gl_.DeleteTextures(1, &a.name);
    a = grown;
  }
  Texture t;
  t.width = c.w;
  t.height = c.h;
  t.array = c.array;
  t.layer = c.layer;
  textures_[c.id - 1] = t;
  // A reused layer still holds its last picture: start transparent black,
  // as a fresh texture does.
  AttachLayer(t);
  if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
    gl_.ClearColor(0, 0, 0, 0);
    gl_.Clear(GL_COLOR_BUFFER_BIT);
  }
  gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  bound_array_ = 0;
  BindTarget(target_);
}

// The layer program with each blend and address mode, as WarmUpStep warms
// the common one. False once every step has been made.
bool GLExecutor::WarmUpLayerStep(int step) {
  if (step < 0 || step >= kBlendCount * kSamplers) return false;
  GLuint array = 0, target = 0, framebuffer = 0;
  gl_.GenTextures(1, &array);
  gl_.BindTexture(GL_TEXTURE_2D_ARRAY, array);
  gl_.TexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, 8, 8, 1, 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
  gl_.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, 0);
  OpenScratchTarget(&target, &framebuffer);
  const GLVertex v[3] = {
      {0, 0, 0xFFFFFFFF, 0, 0, 1, 0, 0, 0},
      {4, 0, 0xFFFFFFFF, 1, 0, 1, 0, 0, 0},
      {0, 4, 0xFFFFFFFF, 0, 1, 1, 1, 0, 0},
  };
  gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
  gl_.BufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STREAM_DRAW);
  gl_.BindTexture(GL_TEXTURE_2D_ARRAY, array);
  const auto& blend = kBlends[step / kSamplers];
  SetBlend(blend[0], blend[1]);
  gl_.BindSampler(0, samplers_[step % kSamplers]);
  UseProgram(layer_program_);
  gl_.DrawArrays(GL_TRIANGLES, 0, 3);
  UseProgram(program_);
  gl_.DeleteTextures(1, &array);
  CloseScratchTarget(target, framebuffer);
  return step + 1 < kBlendCount * kSamplers;
}
// ---- end of layer arrays ---------------------------------------------------

bool GLExecutor::WarmUpStep(int step) {
  // Each blend with each address mode, then each blend in the colour-only program.
  constexpr int kTexturedSteps = kBlendCount * kSamplers;
  constexpr int kDrawSteps = kTexturedSteps + kBlendCount;
  if (step < 0) return false;
  if (step > kDrawSteps) return WarmUpLayerStep(step - kDrawSteps - 1);
  GLuint texture = 0, framebuffer = 0;
  if (step == kDrawSteps) {
    // Drawing straight into the window needs no copy (and a copy now
    // would land in the frame being drawn there).
    if (!window_.Headless() && !into_window_) {
      int w = 0, h = 0;
      window_.DrawableSize(&w, &h);
      Blit(w, h);
    }
  } else {
    // One triangle textured and one untextured, sampled from the back
    // buffer's texture into a scratch target of the same format.
    OpenScratchTarget(&texture, &framebuffer);
    const GLVertex v[6] = {
        {0, 0, 0xFFFFFFFF, 0, 0, 1, 0, {}}, {4, 0, 0xFFFFFFFF, 1, 0, 1, 0, {}},
        {0, 4, 0xFFFFFFFF, 0, 1, 1, 1, {}}, {4, 4, 0x80FFFFFF, 0, 0, 0, 0, {}},
        {8, 4, 0x80FFFFFF, 0, 0, 0, 0, {}}, {4, 8, 0x80FFFFFF, 0, 0, 0, 0, {}},
    };
    gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl_.BufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STREAM_DRAW);
    gl_.BindTexture(GL_TEXTURE_2D, back_texture_);
    const bool textured = step < kTexturedSteps;
    const auto& blend = kBlends[textured ? step / kSamplers : step - kTexturedSteps];
    SetBlend(blend[0], blend[1]);
    gl_.BindSampler(0, samplers_[textured ? step % kSamplers : 0]);
    UseProgram(textured ? program_ : colour_program_);
    gl_.DrawArrays(GL_TRIANGLES, 0, textured ? 6 : 3);
    UseProgram(program_);
  }
  CloseScratchTarget(texture, framebuffer);
  return true;  // the layer arrays' steps follow
}

void GLExecutor::OpenScratchTarget(GLuint* texture, GLuint* framebuffer) {
  gl_.GenTextures(1, texture);
  gl_.BindTexture(GL_TEXTURE_2D, *texture);
  gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 8, 8, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 nullptr);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  gl_.GenFramebuffers(1, framebuffer);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, *framebuffer);
  gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, *texture, 0);
  gl_.Viewport(0, 0, 8, 8);
  SetTargetSize(8, 8);
  SetClipOrigin(GL_LOWER_LEFT);
  gl_.ClearColor(0, 0, 0, 0);
  gl_.Clear(GL_COLOR_BUFFER_BIT);
}

// Also after a warming step without one (0, 0).
void GLExecutor::CloseScratchTarget(GLuint texture, GLuint framebuffer) {
  if (framebuffer) {
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.DeleteFramebuffers(1, &framebuffer);
    gl_.DeleteTextures(1, &texture);
  }
  gl_.Finish();
  blend_known_ = sampler_known_ = false;
  bound_texture_ = bound_array_ = 0;
  BindTarget(target_);
}

void GLExecutor::Present(int w, int h) {
  // Nobody sees a headless window: the picture stays in the back buffer,
  // where reading it back finds it. It is still drawn now and waited for, as
  // on a display: the software renderer would otherwise put drawing off
  // until it is read, drop whole frames that the next clear covers, and
  // hold several frames' worth of work in memory.
  if (window_.Headless() && !options_.present_headless_window) {
    gl_.Finish();
  } else if (!into_window_) {
    Blit(w, h);
  }
  SDL_GL_SwapWindow(window_.Sdl());
  into_window_ = IntoWindow(w, h);
  BindTarget(target_);
}

// The window's rows run bottom-up in GL's terms, while the top-left origin
// kept the picture's top row at the top: read the rows mirrored, then put
// them back in order.
void GLExecutor::ReadBackBuffer(const Command& c) {
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl_.ReadPixels(c.x, kBackBufferHeight - c.y - c.h, c.w, c.h, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, c.out);
  const size_t row = static_cast<size_t>(c.w);
  for (int top = 0, bottom = c.h - 1; top < bottom; ++top, --bottom) {
    std::swap_ranges(c.out + top * row, c.out + (top + 1) * row, c.out + bottom * row);
  }
}

// A render target's pixels onto the target one to one, as a strip in
// replacing blending would put them, without shading a pixel.
void GLExecutor::Copy(const Command& c) {
  const Texture* from = Find(c.id);
  if (!from || !from->framebuffer) return;
  const GLuint to = FramebufferOf(target_);
  int top = c.y, bottom = c.y + c.h;
  if (to == 0) {  // the window's rows count from its bottom
    top = kBackBufferHeight - c.y;
    bottom = kBackBufferHeight - c.y - c.h;
  }
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, from->framebuffer);
  gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  gl_.BlitFramebuffer(c.from_x, c.from_y, c.from_x + c.w, c.from_y + c.h, c.x, top, c.x + c.w,
                      bottom, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  BindTarget(target_);
}

void GLExecutor::Blit(int w, int h) {
  gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, back_framebuffer_);
  gl_.Viewport(0, 0, w, h);
  const PicturePlace p = PictureInDrawable(w, h);
  if (p.bars) {
    gl_.ClearColor(0, 0, 0, 1);
    gl_.Clear(GL_COLOR_BUFFER_BIT);
  }
  // Back-buffer row 0 is the top of the picture; the window's row 0 is its
  // bottom (the picture is centred, so its place counts the same from there).
  gl_.BlitFramebuffer(0, 0, kBackBufferWidth, kBackBufferHeight, p.x, p.y + p.h, p.x + p.w, p.y,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void GLExecutor::Execute(const CommandList& list) {
  if (!list.vertices.empty()) {
    // New storage of just this list's size: the driver need not wait for
    // the previous list's drawing.
    gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl_.BufferData(GL_ARRAY_BUFFER, list.vertices.size() * sizeof(GLVertex),
                   list.vertices.data(), GL_STREAM_DRAW);
  }
  uint32_t flush_vertices = 0;
  for (const Command& c : list.commands) {
    switch (c.kind) {
      case Command::Kind::Draw:
        ApplyBatch(c.batch);
        UseProgram(c.colour_only        ? colour_program_
                   : c.batch.array >= 0 ? layer_program_
                                        : program_);
        for (uint32_t done = 0; done < c.count; done += kMaxDrawVertices) {
          gl_.DrawArrays(GL_TRIANGLES, static_cast<GLint>(c.first + done),
                         static_cast<GLsizei>(std::min(c.count - done, kMaxDrawVertices)));
        }
        flush_vertices += c.count;
        if (flush_vertices >= kFlushVertices) {
          gl_.Flush();
          flush_vertices = 0;
        }
        break;
      case Command::Kind::Clear:
        gl_.ClearColor(((c.color >> 16) & 0xFF) / 255.0f, ((c.color >> 8) & 0xFF) / 255.0f,
                       (c.color & 0xFF) / 255.0f, (c.color >> 24) / 255.0f);
        gl_.Clear(GL_COLOR_BUFFER_BIT);
        break;
      case Command::Kind::SetTarget: BindTarget(c.id); break;
      case Command::Kind::Create: Create(c); break;
      case Command::Kind::Upload:
        if (Texture* t = Find(c.id); t && t->array >= 0) {
          gl_.BindTexture(GL_TEXTURE_2D_ARRAY, arrays_[t->array].name);
          gl_.TexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, c.x, c.y, t->layer, c.w, c.h, 1, GL_BGRA,
                            GL_UNSIGNED_INT_8_8_8_8_REV, list.texels.data() + c.first);
          bound_array_ = 0;
        } else if (t) {
          gl_.BindTexture(GL_TEXTURE_2D, t->name);
          gl_.TexSubImage2D(GL_TEXTURE_2D, 0, c.x, c.y, c.w, c.h, GL_BGRA,
                            GL_UNSIGNED_INT_8_8_8_8_REV, list.texels.data() + c.first);
          bound_texture_ = 0;
        }
        break;
      case Command::Kind::Fill: Fill(c.id, c.color); break;
      case Command::Kind::Destroy: Destroy(c.id); break;
      case Command::Kind::Read: {
        if (c.id == kNoTexture && (into_window_ || c.window)) {
          ReadBackBuffer(c);
          BindTarget(target_);
          break;
        }
        GLuint framebuffer = back_framebuffer_;
        if (c.id != kNoTexture) {
          const Texture* t = Find(c.id);
          if (!t || !t->framebuffer) break;
          framebuffer = t->framebuffer;
        }
        gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        gl_.ReadPixels(c.x, c.y, c.w, c.h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, c.out);
        BindTarget(target_);
        break;
      }
      case Command::Kind::Present: Present(c.w, c.h); break;
      case Command::Kind::Copy: Copy(c); break;
    }
  }
}

// The game thread's side. It answers every question about state and
// textures at once and records the work; the render thread runs one list
// while the game records the next, so the game's thread does not wait for
// the rasteriser except where it reads pixels back.
class GLRenderDevice final : public RenderDevice {
 public:
  GLRenderDevice(Window& window, GLDeviceOptions options)
      : window_(window), executor_(window, options) {}
  ~GLRenderDevice() override;

  bool Init(std::string* error);

  void SetBlend(BlendFactor src, BlendFactor dst) override {
    state_.src_blend = src;
    state_.dst_blend = dst;
  }
  void SetColorOp(ColorOp op) override { state_.color_op = op; }
  void SetCullMode(CullMode mode) override { state_.cull = mode; }
  void SetAddressMode(AddressMode mode) override { state_.address = mode; }
  void SetTexture(TextureId texture) override {
    state_.texture = Find(texture) ? texture : kNoTexture;
  }
  const DrawState& State() const override { return state_; }

  bool SetRenderTarget(TextureId target) override;
  TextureId RenderTarget() const override { return target_; }
  void Clear(uint32_t argb) override;
  void DrawStrip(const Vertex (&v)[4]) override;
  TextureId CreateTexture(int width, int height, bool render_target) override;
  TextureId CreatePictureTexture(int width, int height) override;
  bool UploadTexture(TextureId texture, int x, int y, int w, int h, const uint32_t* argb,
                     int stride) override;
  bool FillTexture(TextureId texture, uint32_t argb) override;
  void DestroyTexture(TextureId texture) override;
  bool TextureSize(TextureId texture, int* width, int* height) const override;
  bool ReadPixels(TextureId target, int x, int y, int w, int h, uint32_t* argb) override;
  // What the window itself shows (a test's look behind presenting).
  bool ReadWindowPixels(int x, int y, int w, int h, uint32_t* argb);
  int MaxTextureSize() const override { return max_texture_size_; }
  void Present() override;
  int DrawCallsLastFrame() const override { return last_frame_draw_calls_; }
  bool IntoWindow() const { return into_window_; }

 private:
  struct TextureInfo {
    bool live = false;
    bool render_target = false;  // what is drawn into it is not followed
    int width = 0, height = 0;
    int array = -1, layer = 0;  // a picture's place in a layer array
    TexelAlpha alpha = {};
  };
  // A layer array: pictures of one size, a layer each.
  struct LayerArrayUse {
    int width = 0, height = 0;
    std::vector<bool> used;  // by layer
  };
  const TextureInfo* Find(TextureId id) const {
    if (id == kNoTexture || id > textures_.size()) return nullptr;
    const TextureInfo& t = textures_[id - 1];
    return t.live ? &t : nullptr;
  }
  TextureInfo* Find(TextureId id) {
    return const_cast<TextureInfo*>(std::as_const(*this).Find(id));
  }
  // Whether the strip, drawn in the current state, is in normal blending
  // and leaves alpha 255 at each pixel it covers.
  bool StripOpaque(const Vertex (&v)[4], Extent target) const;
  // Whether the blend in force leaves a pixel as it was where the source
  // alpha is 0 (normal, additive and flat blending).
  bool AlphaZeroChangesNothing() const;
  // The size of the target drawn into.
  Extent TargetSize() const;
  // Narrows an upright strip, drawn in a blend that a clear texel leaves
  // untouched, to the pixels that sample texels not known to be clear;
  // false when none are left.
  bool TrimClearMargins(Vertex (&v)[4], Extent target) const;
  // Records a strip that puts a render target's pixels one to one onto
  // the target in replacing blending as a copy; false when it is not one.
  bool CopyInstead(const Vertex (&v)[4], Extent target);
  // Has the render thread read a rectangle of `target` (or of the window)
  // into `argb`, and waits for it.
  void ReadBack(TextureId target, bool window, int x, int y, int w, int h, uint32_t* argb);
  Command& Push(Command::Kind kind) {
    CloseBatches();
    Command& c = recording_.commands.emplace_back();
    c.kind = kind;
    return c;
  }
  // Hands the recorded list to the render thread once it is done with the
  // previous one; with `wait`, returns only when this list has run too.
  void Submit(bool wait);
  // Records the open batches as draw commands, in their order.
  void CloseBatches();
  void RenderThread(SDL_GLContext context);

  Window& window_;
  GLExecutor executor_;
  int max_texture_size_ = 0;
  bool into_window_ = false;  // the render thread's choice for the frame being recorded
  DrawState state_;
  TextureId target_ = kNoTexture;
  std::vector<TextureInfo> textures_;
  std::vector<TextureId> free_ids_;
  std::vector<LayerArrayUse> arrays_;
  TextureId NewTextureId(const TextureInfo& info);
  CommandList recording_;
  std::vector<OpenBatch> open_;  // the first open_count_ are in use; the rest keep their storage
  size_t open_count_ = 0, open_vertices_ = 0;
  int frame_draw_calls_ = 0, last_frame_draw_calls_ = 0;

  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  CommandList executing_;  // the render thread's while busy_
  bool busy_ = false;
  bool stop_ = false;
  bool started_ = false;
  bool init_ok_ = false;
  std::string init_error_;
};

void GLRenderDevice::RenderThread(SDL_GLContext context) {
  std::string error;
  const bool ok = executor_.Init(context, &error);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    init_ok_ = ok;
    init_error_ = error;
    started_ = true;
  }
  changed_.notify_all();
  if (!ok) {
    executor_.Shutdown();
    SDL_TLSCleanup();
    return;
  }
  // Shader variants are warmed one at a time while there is nothing to draw
  // (start-up reading its files, the rest of each frame's time), so that no
  // list waits for more than one of them.
  int warm_step = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      if (warm_step >= 0 && !busy_ && !stop_) {
        lock.unlock();
        warm_step = executor_.WarmUpStep(warm_step) ? warm_step + 1 : -1;
        continue;
      }
      changed_.wait(lock, [this] { return busy_ || stop_; });
      if (!busy_ && stop_) break;
    }
    executor_.Execute(executing_);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      busy_ = false;
    }
    changed_.notify_all();
  }
  executor_.Shutdown();
  // SDL keeps the current context in thread-local storage it frees only for
  // its own threads.
  SDL_TLSCleanup();
}

bool GLRenderDevice::Init(std::string* error) {
  SDL_GLContext context = SDL_GL_CreateContext(window_.Sdl());
  if (!context) {
    *error = std::string("cannot make an OpenGL 3.3 core context: ") + SDL_GetError();
    return false;
  }
  // The context moves to the render thread, which alone uses it.
  SDL_GL_MakeCurrent(window_.Sdl(), nullptr);
  try {
    thread_ = std::thread([this, context] { RenderThread(context); });
  } catch (const std::system_error&) {
    SDL_GL_DeleteContext(context);
    *error = "cannot start the render thread";
    return false;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return started_; });
  if (!init_ok_) {
    *error = init_error_;
    return false;
  }
  max_texture_size_ = executor_.MaxTextureSize();
  into_window_ = executor_.StartsIntoWindow();
  return true;
}

GLRenderDevice::~GLRenderDevice() {
  if (!thread_.joinable()) return;
  if (started_ && init_ok_) Submit(true);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void GLRenderDevice::Submit(bool wait) {
  CloseBatches();
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return !busy_; });
  if (!recording_.Empty()) {
    std::swap(recording_, executing_);
    recording_.Clear();
    busy_ = true;
    changed_.notify_all();
  }
  if (wait) changed_.wait(lock, [this] { return !busy_; });
}

bool GLRenderDevice::SetRenderTarget(TextureId target) {
  if (target != kNoTexture) {
    const TextureInfo* t = Find(target);
    if (!t || !t->render_target) return false;
  }
  if (target == target_) return true;
  target_ = target;
  Push(Command::Kind::SetTarget).id = target;
  return true;
}

void GLRenderDevice::Clear(uint32_t argb) { Push(Command::Kind::Clear).color = argb; }

void GLRenderDevice::DrawStrip(const Vertex (&v)[4]) {
  // The strip's triangles (0 1 2) and (2 1 3), the second in the order a
  // strip gives its odd triangles, so each keeps the winding a strip gives it.
  static constexpr int kTriangles[2][3] = {{0, 1, 2}, {2, 1, 3}};
  bool kept[2];
  for (int t = 0; t < 2; ++t) {
    const int* i = kTriangles[t];
    kept[t] = !Culled(state_.cull, Winding(v[i[0]], v[i[1]], v[i[2]]));
  }
  if (!kept[0] && !kept[1]) return;
  const Extent target = TargetSize();
  if (kept[0] && kept[1] && CopyInstead(v, target)) return;
  // Weighted by a source alpha of 0 at every corner, the strip adds nothing
  // (a fading effect's last frames): the renderer need not shade it.
  if (AlphaZeroChangesNothing() &&
      std::all_of(std::begin(v), std::end(v), [](const Vertex& p) { return (p.color >> 24) == 0; })) {
    return;
  }
  Vertex trimmed[4];
  std::copy(std::begin(v), std::end(v), trimmed);
  if (kept[0] && kept[1] && !TrimClearMargins(trimmed, target)) return;
  StripShape shape;
  for (int t = 0; t < 2; ++t) {
    if (!kept[t]) continue;
    for (int k = 0; k < 3; ++k) {
      const Vertex& p = trimmed[kTriangles[t][k]];
      shape.triangles[shape.count][k] = Point{p.x, p.y};
    }
    ++shape.count;
  }
  Box box{trimmed[0].x, trimmed[0].y, trimmed[0].x, trimmed[0].y};
  for (const Vertex& p : trimmed) box.Add(Box{p.x, p.y, p.x, p.y});
  box = Box{box.x0 - 1, box.y0 - 1, box.x1 + 1, box.y1 + 1};
  shape.box = box;
  // A strip wholly outside the target draws nothing (a person walking in
  // from beyond the edge): it need not end a batch either.
  if (!box.Overlaps(Box{0, 0, static_cast<float>(target.width), static_cast<float>(target.height)})) {
    return;
  }

  // The strip joins the latest open batch that needs no change of blend,
  // texture or address mode (untextured strips fit any of the blend), as
  // long as it overlaps no strip of the batches after that one: then no
  // pixel sees the drawing in another order.
  const bool textured = state_.texture != kNoTexture;
  const TextureInfo* texture = textured ? Find(state_.texture) : nullptr;
  const int array = texture ? texture->array : -1;
  const uint8_t layer = texture && array >= 0 ? static_cast<uint8_t>(texture->layer) : 0;
  OpenBatch* batch = nullptr;
  OpenBatch* blended = nullptr;  // a see-through batch an opaque strip could join
  bool opaque = StripOpaque(trimmed, target);
  for (size_t n = open_count_; n > 0 && open_count_ - n < kBatchLookBack; --n) {
    OpenBatch& b = open_[n - 1];
    if (b.state.src_blend == state_.src_blend && b.state.dst_blend == state_.dst_blend &&
        (!textured || b.state.texture == kNoTexture ||
         (b.state.address == state_.address && b.state.array == array &&
          (array >= 0 || b.state.texture == state_.texture)))) {
      if (b.opaque == opaque) {
        batch = &b;
        break;
      }
      if (opaque && !blended) blended = &b;
    }
    if (b.bounds.Overlaps(box) && std::any_of(b.shapes.begin(), b.shapes.end(),
                                              [&](const StripShape& o) { return o.Meets(shape); })) {
      break;
    }
  }
  if (!batch && blended &&
      static_cast<double>(box.x1 - box.x0) * (box.y1 - box.y0) < kOpaqueBatchArea) {
    batch = blended;
    opaque = false;
  }
  if (!batch) {
    if (open_count_ == open_.size()) open_.emplace_back();
    batch = &open_[open_count_++];
    batch->state = BatchState{};
    batch->state.src_blend = state_.src_blend;
    batch->state.dst_blend = state_.dst_blend;
    batch->bounds = box;
    batch->untextured_lead = 0;
    batch->untextured_lead_area = 0;
    batch->opaque = opaque;
  }
  if (!textured && batch->state.texture == kNoTexture) {
    batch->untextured_lead += 3 * static_cast<uint32_t>(shape.count);
    batch->untextured_lead_area += static_cast<double>(box.x1 - box.x0) * (box.y1 - box.y0);
  }
  if (textured && batch->state.texture == kNoTexture) {
    batch->state.texture = state_.texture;
    batch->state.address = state_.address;
    batch->state.array = array;
  }
  batch->shapes.push_back(shape);
  batch->bounds.Add(box);
  const uint8_t vertex_color_only =
      textured && state_.color_op == ColorOp::VertexColor ? 1 : 0;
  for (int t = 0; t < 2; ++t) {
    if (!kept[t]) continue;
    for (int i : kTriangles[t]) {
      const Vertex& p = trimmed[i];
      batch->vertices.push_back(GLVertex{p.x, p.y, p.color, p.u, p.v,
                                         static_cast<uint8_t>(textured ? 1 : 0),
                                         vertex_color_only, layer, 0});
    }
    open_vertices_ += 3;
  }
  if (recording_.vertices.size() + open_vertices_ >= kSubmitVertices) Submit(false);
}

bool GLRenderDevice::AlphaZeroChangesNothing() const {
  return state_.src_blend == BlendFactor::SrcAlpha &&
         (state_.dst_blend == BlendFactor::One || state_.dst_blend == BlendFactor::InvSrcAlpha);
}

Extent GLRenderDevice::TargetSize() const {
  const TextureInfo* t = Find(target_);
  return t ? Extent{t->width, t->height} : Extent{kBackBufferWidth, kBackBufferHeight};
}

bool GLRenderDevice::TrimClearMargins(Vertex (&v)[4], Extent target) const {
  if (!AlphaZeroChangesNothing()) return true;
  const TextureInfo* t = Find(state_.texture);
  if (!t || t->render_target) return true;
  return NarrowToSeenTexels(t->alpha, t->width, t->height, state_.address, target.width,
                            target.height, v);
}

bool GLRenderDevice::CopyInstead(const Vertex (&v)[4], Extent target) {
  if (state_.src_blend != BlendFactor::One || state_.dst_blend != BlendFactor::Zero ||
      state_.color_op != ColorOp::Modulate || state_.texture == target_) {
    return false;
  }
  const TextureInfo* t = Find(state_.texture);
  if (!t || !t->render_target) return false;
  for (const Vertex& p : v) {
    if (p.color != 0xFFFFFFFF) return false;
  }
  if (!Upright(v)) return false;
  // Each pixel of the target the strip covers samples its own texel of the
  // source, the next pixel the next texel, well away from a texel's edge.
  TexelRun across, down;
  if (!OneTexelAPixel(v[0].x, v[1].x, static_cast<double>(v[0].u) * t->width,
                      static_cast<double>(v[1].u) * t->width, t->width, target.width, true, &across) ||
      !OneTexelAPixel(v[0].y, v[2].y, static_cast<double>(v[0].v) * t->height,
                      static_cast<double>(v[2].v) * t->height, t->height, target.height, false,
                      &down)) {
    return false;
  }
  if (across.first > across.last || down.first > down.last) return true;
  Command& c = Push(Command::Kind::Copy);
  c.id = state_.texture;
  c.x = across.first;
  c.y = down.first;
  c.w = across.last - across.first + 1;
  c.h = down.last - down.first + 1;
  c.from_x = across.texel;
  c.from_y = down.texel;
  return true;
}

bool GLRenderDevice::StripOpaque(const Vertex (&v)[4], Extent target) const {
  if (state_.src_blend != BlendFactor::SrcAlpha || state_.dst_blend != BlendFactor::InvSrcAlpha) {
    return false;
  }
  for (const Vertex& p : v) {
    if ((p.color >> 24) != 0xFF) return false;
  }
  if (state_.texture == kNoTexture) return true;
  const TextureInfo* t = Find(state_.texture);
  if (!t || t->render_target) return false;
  TexelBox sampled;
  if (TexelsSampled(t->width, t->height, state_.address, target.width, target.height, v,
                    &sampled)) {
    return t->alpha.AllOpaque(sampled);
  }
  // The texels nearest sampling can reach: every pixel centre's coordinates
  // lie within the corners' (an edge's own texel included), with a little
  // room for rounding. Beyond the texture, any texel can be reached.
  float u0 = v[0].u, u1 = v[0].u, v0 = v[0].v, v1 = v[0].v;
  for (const Vertex& p : v) {
    u0 = std::min(u0, p.u);
    u1 = std::max(u1, p.u);
    v0 = std::min(v0, p.v);
    v1 = std::max(v1, p.v);
  }
  constexpr double kRoom = 1.0 / 256;
  const auto texel = [](double at) {
    return at > -1e9 && at < 1e9 ? static_cast<int>(std::floor(at)) : -1;
  };
  return t->alpha.AllOpaque(TexelBox{texel(u0 * t->width - kRoom), texel(v0 * t->height - kRoom),
                                     texel(u1 * t->width + kRoom), texel(v1 * t->height + kRoom)});
}

void GLRenderDevice::CloseBatches() {
  auto draw = [this](const BatchState& state, bool colour_only, uint32_t first, uint32_t count) {
    Command& c = recording_.commands.emplace_back();
    c.kind = Command::Kind::Draw;
    c.batch = state;
    c.colour_only = colour_only;
    c.first = first;
    c.count = count;
    frame_draw_calls_ += static_cast<int>((count + kMaxDrawVertices - 1) / kMaxDrawVertices);
  };
  for (size_t n = 0; n < open_count_; ++n) {
    OpenBatch& b = open_[n];
    const auto first = static_cast<uint32_t>(recording_.vertices.size());
    const auto count = static_cast<uint32_t>(b.vertices.size());
    recording_.vertices.insert(recording_.vertices.end(), b.vertices.begin(), b.vertices.end());
    // With alpha 255 everywhere, normal blending gives the strips' own
    // colour: the renderer need not read what lies beneath.
    if (b.opaque) {
      b.state.src_blend = BlendFactor::One;
      b.state.dst_blend = BlendFactor::Zero;
    }
    if (b.state.texture == kNoTexture) {
      draw(b.state, true, first, count);
    } else if (b.untextured_lead > 0 && b.untextured_lead_area >= kColourOnlyArea) {
      BatchState lead = b.state;
      lead.texture = kNoTexture;
      lead.array = -1;
      draw(lead, true, first, b.untextured_lead);
      draw(b.state, false, first + b.untextured_lead, count - b.untextured_lead);
    } else {
      draw(b.state, false, first, count);
    }
    Recycle(b.vertices);
    Recycle(b.shapes);
  }
  open_count_ = 0;
  open_vertices_ = 0;
}

TextureId GLRenderDevice::NewTextureId(const TextureInfo& info) {
  TextureId id;
  if (!free_ids_.empty()) {
    id = free_ids_.back();
    free_ids_.pop_back();
  } else {
    textures_.emplace_back();
    id = static_cast<TextureId>(textures_.size());
  }
  textures_[id - 1] = info;
  if (!info.render_target) textures_[id - 1].alpha.Reset(info.width, info.height);
  return id;
}

TextureId GLRenderDevice::CreatePictureTexture(int width, int height) {
  if (width <= 0 || height <= 0 || width > kLayeredSide || height > kLayeredSide) {
    return CreateTexture(width, height, false);
  }
  // The first free layer of an array of this size; a new array when all are full.
  size_t a = 0, layer = 0;
  for (; a < arrays_.size(); ++a) {
    LayerArrayUse& use = arrays_[a];
    if (use.width != width || use.height != height) continue;
    layer = std::find(use.used.begin(), use.used.end(), false) - use.used.begin();
    if (layer < kArrayLayers) break;
  }
  if (a == arrays_.size()) {
    arrays_.push_back(LayerArrayUse{width, height, {}});
    layer = 0;
  }
  std::vector<bool>& used = arrays_[a].used;
  if (layer == used.size()) used.push_back(true);
  used[layer] = true;
  TextureInfo info{true, false, width, height};
  info.array = static_cast<int>(a);
  info.layer = static_cast<int>(layer);
  const TextureId id = NewTextureId(info);
  Command& c = Push(Command::Kind::Create);
  c.id = id;
  c.w = width;
  c.h = height;
  c.array = info.array;
  c.layer = info.layer;
  return id;
}

TextureId GLRenderDevice::CreateTexture(int width, int height, bool render_target) {
  if (width <= 0 || height <= 0 || width > max_texture_size_ || height > max_texture_size_) {
    return kNoTexture;
  }
  const TextureId id = NewTextureId(TextureInfo{true, render_target, width, height});
  Command& c = Push(Command::Kind::Create);
  c.id = id;
  c.w = width;
  c.h = height;
  c.render_target = render_target;
  return id;
}

bool GLRenderDevice::UploadTexture(TextureId texture, int x, int y, int w, int h,
                                   const uint32_t* argb, int stride) {
  TextureInfo* t = Find(texture);
  if (!t || !RectInside(x, y, w, h, t->width, t->height) || stride < w) return false;
  if (w == 0 || h == 0) return true;
  if (!t->render_target) t->alpha.Set(x, y, w, h, argb, stride);
  const size_t first = recording_.texels.size();
  for (int row = 0; row < h; ++row) {
    const uint32_t* src = argb + static_cast<size_t>(row) * stride;
    recording_.texels.insert(recording_.texels.end(), src, src + w);
  }
  Command& c = Push(Command::Kind::Upload);
  c.id = texture;
  c.first = static_cast<uint32_t>(first);
  c.x = x;
  c.y = y;
  c.w = w;
  c.h = h;
  if (recording_.texels.size() >= kSubmitTexels) Submit(false);
  return true;
}

bool GLRenderDevice::FillTexture(TextureId texture, uint32_t argb) {
  TextureInfo* t = Find(texture);
  if (!t) return false;
  if (!t->render_target) t->alpha.Fill(argb);
  Command& c = Push(Command::Kind::Fill);
  c.id = texture;
  c.color = argb;
  return true;
}

void GLRenderDevice::DestroyTexture(TextureId texture) {
  const TextureInfo* t = Find(texture);
  if (!t) return;
  if (t->array >= 0) arrays_[t->array].used[t->layer] = false;
  textures_[texture - 1] = TextureInfo{};
  free_ids_.push_back(texture);
  if (state_.texture == texture) state_.texture = kNoTexture;
  if (target_ == texture) target_ = kNoTexture;
  Push(Command::Kind::Destroy).id = texture;
}

bool GLRenderDevice::TextureSize(TextureId texture, int* width, int* height) const {
  const TextureInfo* t = Find(texture);
  if (!t) return false;
  if (width) *width = t->width;
  if (height) *height = t->height;
  return true;
}

bool GLRenderDevice::ReadWindowPixels(int x, int y, int w, int h, uint32_t* argb) {
  int width = 0, height = 0;
  window_.DrawableSize(&width, &height);
  if (width != kBackBufferWidth || height != kBackBufferHeight ||
      !RectInside(x, y, w, h, width, height)) {
    return false;
  }
  ReadBack(kNoTexture, true, x, y, w, h, argb);
  return true;
}

bool GLRenderDevice::ReadPixels(TextureId target, int x, int y, int w, int h, uint32_t* argb) {
  int width = kBackBufferWidth, height = kBackBufferHeight;
  if (target != kNoTexture) {
    const TextureInfo* t = Find(target);
    if (!t || !t->render_target) return false;
    width = t->width;
    height = t->height;
  }
  if (!RectInside(x, y, w, h, width, height)) return false;
  ReadBack(target, false, x, y, w, h, argb);
  return true;
}

void GLRenderDevice::ReadBack(TextureId target, bool window, int x, int y, int w, int h,
                              uint32_t* argb) {
  if (w == 0 || h == 0) return;
  Command& c = Push(Command::Kind::Read);
  c.id = target;
  c.window = window;
  c.x = x;
  c.y = y;
  c.w = w;
  c.h = h;
  c.out = argb;
  Submit(true);
}

void GLRenderDevice::Present() {
  int w = 0, h = 0;
  window_.DrawableSize(&w, &h);
  Command& c = Push(Command::Kind::Present);
  c.w = w;
  c.h = h;
  into_window_ = executor_.IntoWindow(w, h);
  last_frame_draw_calls_ = frame_draw_calls_;
  frame_draw_calls_ = 0;
  Submit(false);
}

}  // namespace

std::unique_ptr<RenderDevice> CreateGLRenderDevice(Window& window, std::string* error,
                                                   GLDeviceOptions options) {
  auto device = std::make_unique<GLRenderDevice>(window, options);
  std::string why;
  if (!device->Init(&why)) {
    if (error) *error = why;
    return nullptr;
  }
  return device;
}

bool DrawsIntoWindow(const RenderDevice& device) {
  const auto* gl = dynamic_cast<const GLRenderDevice*>(&device);
  return gl && gl->IntoWindow();
}

bool ReadWindowPixels(RenderDevice& device, int x, int y, int w, int h, uint32_t* argb) {
  auto* gl = dynamic_cast<GLRenderDevice*>(&device);
  return gl && gl->ReadWindowPixels(x, y, w, h, argb);
}

}  // namespace host
