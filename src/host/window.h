#pragma once
// The main window and its event queue (SDL2). The client area is 640x480 and
// not resizable; full screen is the desktop's full screen with the picture
// scaled to fit, aspect kept. The screen saver is held off while the window
// lives. Events are taken one per call, as the game takes its messages.

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

namespace host {

enum class WindowEventType : uint8_t {
  Quit,                // the quit message posted by PostQuit (or by the system)
  CloseRequested,      // the user closed the window
  Activated,           // the window gained the input focus
  Deactivated,         // the window lost it
  ScreenSaverRequest,  // the system asks to start the screen saver
  Other,               // anything else (mouse motion, key presses, exposure)
};

struct WindowEvent {
  WindowEventType type = WindowEventType::Other;
  int quit_code = 0;  // Quit
};

class Window {
 public:
  static constexpr int kClientWidth = 640;
  static constexpr int kClientHeight = 480;

  // Starts SDL's video subsystem on first use. Null with a message in
  // `error` when no window can be made. `opengl` asks for a window that can
  // hold an OpenGL context.
  static std::unique_ptr<Window> Create(const std::string& caption, bool fullscreen,
                                        bool opengl, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Captions are the game's CP932 bytes.
  void SetCaption(const std::string& caption);
  // Desktop full screen, or windowed at 640x480. False when the system refused.
  bool SetFullscreen(bool fullscreen);
  bool Fullscreen() const { return fullscreen_; }
  void ShowCursor(bool shown);
  // The size of the drawable area in pixels (the window's, or the screen's
  // in full screen).
  void DrawableSize(int* width, int* height) const;

  // Takes one pending event; false when the queue is empty.
  bool PollEvent(WindowEvent* event);
  // Puts a quit event with the code at the end of the queue.
  static void PostQuit(int code);

  // Whether the video driver shows anything (false for the offscreen and
  // dummy drivers: presenting then never waits for the retrace).
  bool Headless() const { return headless_; }

  SDL_Window* Sdl() const { return window_; }

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  bool fullscreen_ = false;
  bool headless_ = false;
};

}  // namespace host
