/*
 * Owns the device, the input set and the loader threads, and takes them from start-up through each
 * frame to release. InitDirect3D picks the display mode and makes the device, then InitWithDevice
 * puts it in its start state and sets Ready. DrawFrame and ResetDisplay do nothing until Ready is
 * set. Release can be followed by another Init call, since the hook list is kept.
 */
#include "platform/framework.h"

#include <system_error>

#include "host/gl_render_device.h"
#include "host/input_device.h"
#include "host/window.h"
#include "platform/draw.h"
#include "platform/game_hooks.h"

CFramework Framework;

CFramework::CFramework() = default;

// Threads are joined first because their bodies may still use the device that Release destroys.
CFramework::~CFramework() {
  JoinLoaderThreads();
  Release(true);
}

bool CFramework::InitWithDevice(std::unique_ptr<host::RenderDevice> device,
                                std::unique_ptr<host::InputDevices> input) {
  if (!device) return false;
  device_ = std::move(device);
  input_ = std::move(input);
  ResetDrawState();
  device_->SetRenderTarget(host::kNoTexture);
  device_->Clear(0xFF000000);
  OffscreenTarget = host::kNoTexture;
  OwnsOffscreenTarget = false;
  Ready = true;
  return true;
}

bool CFramework::InitDirect3D(host::Window* window) {
  window_ = window;
  DeviceError.clear();
  if (!window) {
    DeviceError = "there is no window to draw in";
    return false;
  }
  // When full screen is refused, the flag itself drops to false, so later code sees the mode
  // really in use.
  if (window->Fullscreen() != Fullscreen && !window->SetFullscreen(Fullscreen)) {
    Fullscreen = false;
    window->SetFullscreen(false);
  }
  auto device = host::CreateGLRenderDevice(*window, &DeviceError);
  if (!device) return false;
  // The null input drops any earlier set; InitDirectInput creates one only when none is held.
  InitWithDevice(std::move(device), nullptr);
  InitDirectInput();
  window->ShowCursor(CursorShown);
  return true;
}

// The setting is stored even without a window, and InitDirect3D applies it later.
void CFramework::SetCursorShown(bool shown) {
  CursorShown = shown;
  if (window_) window_->ShowCursor(shown);
}

void CFramework::ResetDisplay() {
  if (!Ready) return;
  Ready = false;
  CloseSpriteBatch();
  // Our device and its textures (images, glyphs, render-target contents)
  // live through the switch, so nothing is saved or made again.
  if (window_ && !window_->SetFullscreen(Fullscreen)) {
    Fullscreen = false;
    window_->SetFullscreen(false);
  }
  if (window_) window_->ShowCursor(CursorShown);
  Ready = device_ != nullptr;
  // Called directly, without the draw hook, so the frame presented is empty.
  BeginFrame();
  EndFrame();
}

void CFramework::BeginFrame() {
  if (!device_) return;
  BackBufferWidth = host::kBackBufferWidth;
  BackBufferHeight = host::kBackBufferHeight;
  device_->SetRenderTarget(host::kNoTexture);
  device_->Clear(0x00000000);
  // Only the back buffer was cleared; an offscreen target keeps its earlier contents.
  if (OffscreenTarget != host::kNoTexture) device_->SetRenderTarget(OffscreenTarget);
}

void CFramework::EndFrame() {
  if (!device_) return;
  if (OffscreenTarget != host::kNoTexture) device_->SetRenderTarget(host::kNoTexture);
  CloseSpriteBatch();
  device_->Present();
}

void CFramework::DrawFrame() {
  if (!Ready) return;
  BeginFrame();
  if (auto draw = CurrentGameHooks().DrawGame) draw();
  EndFrame();
}

bool CFramework::Release(bool with_textures) {
  Ready = false;
  if (with_textures) {
    // Hooks need the device alive: the font hook destroys its textures only while Device() still
    // matches its own.
    for (auto& hook : release_hooks_) hook();
  }
  input_.reset();
  CloseSpriteBatch();
  device_.reset();
  OffscreenTarget = host::kNoTexture;
  OwnsOffscreenTarget = false;
  return true;
}

void CFramework::AddReleaseHook(std::function<void()> hook) {
  release_hooks_.push_back(std::move(hook));
}

bool CFramework::StartLoaderThread(std::function<void()> body) {
  // The thread and its list entry share the flag, so it lives as long as either needs it.
  auto done = std::make_shared<std::atomic<bool>>(false);
  try {
    std::thread thread([body = std::move(body), done] {
      body();
      done->store(true, std::memory_order_release);
    });
    loader_threads_.push_back(LoaderThread{std::move(thread), done});
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

int CFramework::CloseFinishedLoaderThreads() {
  for (auto it = loader_threads_.begin(); it != loader_threads_.end();) {
    // A set flag means the body has returned, so the join hardly waits; threads still running are
    // skipped.
    if (it->done->load(std::memory_order_acquire)) {
      it->thread.join();
      it = loader_threads_.erase(it);
    } else {
      ++it;
    }
  }
  return static_cast<int>(loader_threads_.size());
}

void CFramework::JoinLoaderThreads() {
  for (auto& t : loader_threads_) {
    if (t.thread.joinable()) t.thread.join();
  }
  loader_threads_.clear();
}
