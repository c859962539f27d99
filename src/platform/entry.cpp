#include "platform/entry.h"

#include <cstdio>
#include <cstring>

#include "host/clock.h"
#include "host/input_device.h"
#include "host/render_device.h"
#include "platform/font.h"
#include "platform/framework.h"
#include "platform/game_hooks.h"

host::Window* MainWindowHandle = nullptr;
char WindowTitle[256] = "";
int32_t ScreenWidth = 640, ScreenHeight = 480;
double FrameIntervalMs = 16.66666666666;
bool FixedStepFlag = false;

namespace {

std::unique_ptr<host::Window> g_main_window;
bool g_quit_pending = false;
int g_quit_code = 0;
// Only a window that lost the focus falls back from full screen when it gets
// it again; SDL also reports the focus a new window gets on its own.
bool g_was_deactivated = false;

void Call(void (*hook)()) {
  if (hook) hook();
}

}  // namespace

bool CreateMainWindow(std::string* error) {
  g_main_window = host::Window::Create(WindowTitle, Framework.Fullscreen, true, error);
  MainWindowHandle = g_main_window.get();
  if (!g_main_window) return false;
  g_main_window->ShowCursor(Framework.CursorShown);
  return true;
}

void SetMainWindowTitle(const char* title) {
  std::snprintf(WindowTitle, sizeof WindowTitle, "%s", title);
  if (MainWindowHandle) MainWindowHandle->SetCaption(WindowTitle);
}

void PostQuitMessage(int code) {
  g_quit_pending = true;
  g_quit_code = code;
}

void DestroyMainWindow() {
  if (!MainWindowHandle) return;
  // The window stays open underneath until shutdown, as the device draws in
  // it; to the game it is gone.
  MainWindowHandle = nullptr;
  PostQuitMessage(0);
}

int MainWndProc(const host::WindowEvent& message) {
  switch (message.type) {
    case host::WindowEventType::CloseRequested:
      DestroyMainWindow();
      return 0;
    case host::WindowEventType::Activated:
      Framework.WindowActive = true;
      if (Framework.Fullscreen && Framework.Ready && g_was_deactivated) {
        // The saved setting stays as it is; only this run goes windowed.
        Framework.Fullscreen = false;
        Framework.ResetDisplay();
      }
      g_was_deactivated = false;
      return 0;
    case host::WindowEventType::Deactivated:
      Framework.WindowActive = false;
      g_was_deactivated = true;
      return 0;
    case host::WindowEventType::ScreenSaverRequest:
      return 1;
    default:
      return 0;
  }
}

namespace {

bool MakeDevice(StartOptions& options, std::string* error) {
  if (options.device) {
    g_main_window = std::move(options.window);
    MainWindowHandle = g_main_window.get();
    if (!Framework.InitWithDevice(std::move(options.device), std::move(options.input))) {
      *error = "the device was refused";
      return false;
    }
    Framework.AttachWindow(MainWindowHandle);
    return true;
  }
  if (Framework.InitDirect3D(MainWindowHandle)) return true;
  *error = Framework.DeviceError;
  if (!Framework.Fullscreen) return false;
  // A full-screen device that cannot be made: try once more in a window.
  std::fprintf(stderr, "%s: full screen failed (%s); trying a window\n", WindowTitle,
               error->c_str());
  Framework.Fullscreen = false;
  g_main_window.reset();
  MainWindowHandle = nullptr;
  if (!CreateMainWindow(error)) return false;
  if (Framework.InitDirect3D(MainWindowHandle)) return true;
  *error = Framework.DeviceError;
  return false;
}

}  // namespace

bool StartGame(StartOptions options, std::string* error) {
  g_quit_pending = false;
  g_was_deactivated = false;
  std::string why;
  if (!options.device && !CreateMainWindow(&why)) {
    if (error) *error = why;
    return false;
  }
  Call(CurrentGameHooks().InitBeforeDevice);
  if (!MakeDevice(options, &why)) {
    if (error) *error = why;
    return false;
  }
  // Slot 0 for whatever start-up draws before the game makes its fonts;
  // the second start-up step makes it anew.
  CreateFontSlot(0, 15, 0, false, nullptr);
  Call(CurrentGameHooks().InitResources);
  Framework.WindowActive = true;
  return true;
}

void StepGameFrame(bool draw) {
  if (Framework.Ready) {
    Framework.PollInput();
    Call(CurrentGameHooks().UpdateGame);
  }
  if (draw) Framework.DrawFrame();
}

int RunMessageLoop(const MessageSource& source) {
  host::Clock& clock = host::GetClock();
  const int64_t frequency = clock.Frequency();
  int64_t reference = clock.Counter();
  for (;;) {
    host::WindowEvent message;
    if (source && source(&message)) {
      if (message.type == host::WindowEventType::Quit) return message.quit_code;
      MainWndProc(message);
      continue;
    }
    if (g_quit_pending) {
      g_quit_pending = false;
      return g_quit_code;
    }
    // Sleep until shortly before the frame's time, then give up time slices
    // until it comes: the frame starts within a fraction of a millisecond
    // of its time, a sleep may wake late, and waiting costs next to no CPU.
    const double interval = static_cast<double>(frequency) * FrameIntervalMs / 1000.0;
    const int64_t margin = frequency / 1000;
    int64_t now = 0;
    for (;;) {
      now = clock.Counter();
      const double left = interval - static_cast<double>(now - reference);
      if (left <= 0) break;
      Framework.CloseFinishedLoaderThreads();
      if (left > 2.0 * static_cast<double>(margin)) {
        clock.Sleep(static_cast<int64_t>(left) - margin);
      } else {
        clock.Yield();
      }
    }
    // The mode is the one the previous update left.
    if (FixedStepFlag) {
      if (Framework.Ready) {
        Framework.PollInput();
        Call(CurrentGameHooks().UpdateGame);
      }
      const int64_t step =
          static_cast<int64_t>(static_cast<double>(frequency) * FrameIntervalMs / 1000.0);
      reference += step;
      // A frame a whole interval late is updated but not drawn.
      if (now < reference + step) Framework.DrawFrame();
    } else {
      reference = clock.Counter();
      StepGameFrame(true);
    }
  }
}

int RunMessageLoop() {
  return RunMessageLoop([](host::WindowEvent* message) {
    return g_main_window && g_main_window->PollEvent(message);
  });
}

void ShutDownGame() {
  Call(CurrentGameHooks().WriteGlobalSettings);
  Framework.JoinLoaderThreads();
  Framework.Release(true);
  Framework.AttachWindow(nullptr);
  MainWindowHandle = nullptr;
  g_main_window.reset();
}

int GameMain(int /*argc*/, char** /*argv*/) {
  std::string error;
  if (!StartGame(StartOptions{}, &error)) {
    // A window left open with no device would show nothing and never say
    // why: the failure is reported and the program ends instead.
    std::fprintf(stderr, "%s: cannot start: %s\n", WindowTitle[0] ? WindowTitle : "tavrosil",
                 error.c_str());
    // Nothing ran, so nothing is saved: only what start-up made is let go.
    Framework.Release(true);
    Framework.AttachWindow(nullptr);
    MainWindowHandle = nullptr;
    g_main_window.reset();
    return 1;
  }
  const int code = RunMessageLoop();
  ShutDownGame();
  return code;
}
