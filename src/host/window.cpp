#include "host/window.h"

#include <SDL.h>

#include <iconv.h>
#include <malloc.h>
#include <signal.h>

#include <cstdlib>
#include <cstring>

namespace host {

namespace {

// Captions come as the game's CP932 bytes; SDL wants UTF-8. Bytes that do
// not convert end the caption rather than garble it.
std::string CaptionUtf8(const std::string& cp932) {
  iconv_t cd = iconv_open("UTF-8", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) return cp932;
  std::string out(cp932.size() * 3 + 1, '\0');
  char* in = const_cast<char*>(cp932.data());
  size_t in_left = cp932.size();
  char* dst = out.data();
  size_t out_left = out.size();
  iconv(cd, &in, &in_left, &dst, &out_left);
  iconv_close(cd);
  out.resize(out.size() - out_left);
  return out;
}

// SDL unloads the OpenGL driver with the last window that used it, and the
// driver's lasting allocations would go unreachable with it. Holding one
// reference of our own keeps it loaded for the whole run (and spares tests
// loading it again for every window).
bool g_gl_library_held = false;

// SDL turns SIGINT and SIGTERM into a quit event; a hang-up (the terminal or
// session going away) would otherwise end the game without its settings.
volatile sig_atomic_t g_hang_up = 0;

void OnHangUp(int) { g_hang_up = 1; }

void CatchHangUp() {
  struct sigaction old_action {};
  if (sigaction(SIGHUP, nullptr, &old_action) != 0) return;
  // Started under nohup: the hang-up stays ignored.
  if (old_action.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = &OnHangUp;
  sigemptyset(&action.sa_mask);
  sigaction(SIGHUP, &action, nullptr);
}

bool VideoUp(std::string* error) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  // Closing the window is the game's decision (its window procedure), not SDL's.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = std::string("cannot start the video system: ") + SDL_GetError();
    return false;
  }
  CatchHangUp();
  return true;
}

}  // namespace

std::unique_ptr<Window> Window::Create(const std::string& caption, bool fullscreen, bool opengl,
                                       std::string* error) {
  if (!VideoUp(error)) return nullptr;
  Uint32 flags = SDL_WINDOW_SHOWN;
  if (opengl) {
    // Mesa's software renderer starts a rasteriser thread per core. For a
    // 640x480 picture none at all (our render thread rasterises) costs the
    // least CPU, and the busiest field frame still takes well under a frame's
    // time; more threads only add hand-over costs. It reads the setting when
    // the driver first opens, and a user's own choice stands.
    setenv("LP_NUM_THREADS", "0", 0);
    // Every thread that allocates (the render thread, the image loaders)
    // would otherwise get a heap of its own that keeps its freed pages: one
    // heap for all is 2.5 MB less at the field's peak, at no measurable cost
    // per frame or at start-up. A user's own choice stands here too.
    if (!std::getenv("MALLOC_ARENA_MAX")) mallopt(M_ARENA_MAX, 1);
    // The renderer allocates and frees several megabytes a frame: given back
    // to the system each time, they cost a tenth of the frame in page
    // faults. Kept, they stay within what the busiest frame already holds.
    if (!std::getenv("MALLOC_TRIM_THRESHOLD_")) mallopt(M_TRIM_THRESHOLD, 64 << 20);
    if (!std::getenv("MALLOC_MMAP_THRESHOLD_")) mallopt(M_MMAP_THRESHOLD, 32 << 20);
    if (!g_gl_library_held) g_gl_library_held = SDL_GL_LoadLibrary(nullptr) == 0;
    flags |= SDL_WINDOW_OPENGL;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    // The format of the device's own back buffer, so that a 640x480 window
    // can be drawn into straight with the same pixels, alpha included (SDL
    // keeps the window opaque on screen).
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  }
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* sdl = SDL_CreateWindow(CaptionUtf8(caption).c_str(), SDL_WINDOWPOS_UNDEFINED,
                                     SDL_WINDOWPOS_UNDEFINED, kClientWidth, kClientHeight, flags);
  if (!sdl && opengl) {
    // A display without such a format: any will do, the device then draws
    // into its own back buffer and copies it.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 3);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 3);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 2);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    sdl = SDL_CreateWindow(CaptionUtf8(caption).c_str(), SDL_WINDOWPOS_UNDEFINED,
                           SDL_WINDOWPOS_UNDEFINED, kClientWidth, kClientHeight, flags);
  }
  if (!sdl) {
    if (error) *error = std::string("cannot open the window: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<Window> window(new Window());
  window->window_ = sdl;
  window->fullscreen_ = fullscreen;
  const char* driver = SDL_GetCurrentVideoDriver();
  window->headless_ =
      driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  SDL_DisableScreenSaver();
  return window;
}

Window::~Window() {
  if (!window_) return;
  SDL_DestroyWindow(window_);
}

void Window::SetCaption(const std::string& caption) {
  SDL_SetWindowTitle(window_, CaptionUtf8(caption).c_str());
}

bool Window::SetFullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    return false;
  }
  if (!fullscreen) SDL_SetWindowSize(window_, kClientWidth, kClientHeight);
  fullscreen_ = fullscreen;
  return true;
}

void Window::ShowCursor(bool shown) { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }

void Window::DrawableSize(int* width, int* height) const {
  SDL_GL_GetDrawableSize(window_, width, height);
  if (*width <= 0 || *height <= 0) SDL_GetWindowSize(window_, width, height);
}

bool Window::PollEvent(WindowEvent* event) {
  if (g_hang_up) {
    // Ends the game as a quit from outside does.
    g_hang_up = 0;
    *event = WindowEvent{};
    event->type = WindowEventType::CloseRequested;
    return true;
  }
  SDL_Event e;
  if (!SDL_PollEvent(&e)) return false;
  *event = WindowEvent{};
  if (e.type == SDL_QUIT) {
    // A quit from outside (a signal, the session ending) closes the window
    // the way the user would, so the game still saves its settings.
    event->type = WindowEventType::CloseRequested;
  } else if (e.type == SDL_WINDOWEVENT) {
    switch (e.window.event) {
      case SDL_WINDOWEVENT_CLOSE: event->type = WindowEventType::CloseRequested; break;
      case SDL_WINDOWEVENT_FOCUS_GAINED: event->type = WindowEventType::Activated; break;
      case SDL_WINDOWEVENT_FOCUS_LOST: event->type = WindowEventType::Deactivated; break;
      default: break;
    }
  }
  return true;
}


}  // namespace host
