#pragma once
// The program's entry: start-up in the game's order, the frame loop with its
// pacing, and shutdown. Also the main window's globals and its window
// procedure, which the rest of the game reaches through the calls below.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "host/window.h"

namespace host {
class RenderDevice;
class InputDevices;
}  // namespace host

// The main window, or null while none stands.
extern host::Window* MainWindowHandle;
// The caption (CP932). Empty at first; the game's first start-up step sets it,
// so that every later window carries it.
extern char WindowTitle[256];
extern int32_t ScreenWidth, ScreenHeight;  // 640 and 480
// The frame period; the game's second start-up step sets 1000/60.
extern double FrameIntervalMs;
// Pacing of the next loop pass: set, the loop keeps 60 updates a second and
// catches up missed ones without drawing them; clear, a late frame costs only
// time. The game's update decides it every frame.
extern bool FixedStepFlag;

// Returns the process exit code: the quit code, or 1 when no device can be made.
int GameMain(int argc, char** argv);

// Opens the main window for the framework's full-screen flag, with
// WindowTitle as caption and the framework's cursor setting. False, with the
// reason in `error`, when no window can be made.
bool CreateMainWindow(std::string* error);
// Sets WindowTitle and the caption of the standing window.
void SetMainWindowTitle(const char* title);

// What the window procedure does with one message; the value it answers
// (1 refuses the screen saver).
int MainWndProc(const host::WindowEvent& message);
// The window closes: the main window posts the quit message, which ends the
// loop after the current pass.
void DestroyMainWindow();
// Queues the quit message, taken once no other message waits.
void PostQuitMessage(int code);

// Start-up steps 1-7. With `device` given, that device (and `input`) is used
// and no window is opened unless `window` is given; else the main window and
// the OpenGL device are made, falling back to windowed mode. False, with the
// reason in `error`, when no device can be made.
struct StartOptions {
  std::unique_ptr<host::RenderDevice> device;
  std::unique_ptr<host::InputDevices> input;
  std::unique_ptr<host::Window> window;  // with `device`: the window it draws in
};
bool StartGame(StartOptions options, std::string* error);

// One pass's worth of a frame as the fixed step runs it: input and update
// when ready, then the frame drawn if `draw`.
void StepGameFrame(bool draw);

// The loop: one message per pass, a frame on each pass that finds none,
// paced on host::GetClock(). Ends when the quit message is taken; returns
// its code. The source gives the next message, false when none waits.
using MessageSource = std::function<bool(host::WindowEvent*)>;
int RunMessageLoop(const MessageSource& source);
// The loop on the main window's queue.
int RunMessageLoop();

// Shutdown: the settings written, loader threads joined, the framework
// released, the window closed.
void ShutDownGame();
