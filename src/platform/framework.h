#pragma once
// CFramework: the one platform object. It holds the render device and the
// current render target, the input devices with their counters, the ready and
// full-screen flags and the texture loader threads. The drawing calls
// (platform/draw.h) draw on its device.
//
// Callers may rely on:
// - Device() is non-null exactly while Ready is set.
// - Switching between windowed and full screen keeps every texture (images,
//   glyphs and render-target contents): with our device nothing is re-made.
//   Ready is false during the switch, which ends in one empty frame.
// - StartLoaderThread threads are closed by the frame loop once they end and
//   joined at shutdown before the device is released.

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <thread>

#include "host/render_device.h"

namespace host {
class Window;
class InputDevices;
}  // namespace host

// Frames held of one input: 0 idle, 1 on the press, counting up while held,
// -1 on the frame after a release.
using InputCounter = int32_t;

constexpr int kKeyCounterCount = 256;
constexpr int kMouseCounterCount = 4;
constexpr int kPadCounterCount = 36;  // 0-3 stick left, up, right, down; 4-35 buttons 0-31

class CFramework {
 public:
  CFramework();
  ~CFramework();
  CFramework(const CFramework&) = delete;
  CFramework& operator=(const CFramework&) = delete;

  // Makes the render device on the window (or takes the one given, for
  // tests), sets the start state (blend mode 0, modulate), clears to opaque
  // black and opens the input devices. False when no device can be made.
  bool InitDirect3D(host::Window* window);
  // Why the last InitDirect3D failed.
  std::string DeviceError;
  // The window the display switch and the cursor setting act on (none in
  // tests that draw on the recorder).
  void AttachWindow(host::Window* window) { window_ = window; }
  // Shows or hides the mouse cursor over the window.
  void SetCursorShown(bool shown);
  bool InitWithDevice(std::unique_ptr<host::RenderDevice> device,
                      std::unique_ptr<host::InputDevices> input);

  void BeginFrame();
  void EndFrame();
  // Runs BeginFrame, the draw hook and EndFrame when ready; else nothing.
  void DrawFrame();

  // The display switch for the current Fullscreen value; only when ready.
  void ResetDisplay();
  // Lets go of everything on the device. With textures, the texture cache's
  // release hooks run first.
  bool Release(bool with_textures);

  // The input devices of the window, or a scripted set in tests.
  void InitDirectInput();
  void PollInput();

  host::RenderDevice* Device() { return device_.get(); }
  host::Window* Window() { return window_; }
  host::InputDevices* Input() { return input_.get(); }

  // Starts a texture loader thread and lists it. False when no thread could
  // be started (the body does not run).
  bool StartLoaderThread(std::function<void()> body);
  // Closes every listed thread that has ended; returns how many stay.
  int CloseFinishedLoaderThreads();
  int LoaderThreadCount() const { return static_cast<int>(loader_threads_.size()); }
  // Waits for every listed thread and closes it.
  void JoinLoaderThreads();

  // Subsystems that keep objects on the device (the texture cache, the font
  // slots) register a hook that lets them go; Release runs them in order.
  void AddReleaseHook(std::function<void()> hook);

  // The render target chosen by SetRenderTargetSurface (kNoTexture: back buffer).
  host::TextureId OffscreenTarget = host::kNoTexture;
  bool OwnsOffscreenTarget = false;
  int BackBufferWidth = 0, BackBufferHeight = 0;

  InputCounter KeyCounters[kKeyCounterCount] = {};
  InputCounter MouseCounters[kMouseCounterCount] = {};
  InputCounter PadCounters[kPadCounterCount] = {};

  bool Ready = false;
  bool Fullscreen = false;
  bool CursorShown = true;
  bool WindowActive = false;

 private:
  struct LoaderThread {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };

  host::Window* window_ = nullptr;
  std::unique_ptr<host::RenderDevice> device_;
  std::unique_ptr<host::InputDevices> input_;
  std::list<LoaderThread> loader_threads_;
  std::list<std::function<void()>> release_hooks_;
};

// The framework object of the game.
extern CFramework Framework;
