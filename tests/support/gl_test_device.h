#pragma once
// The OpenGL device on Mesa's software renderer under SDL's offscreen video
// driver, for pixel tests, benchmarks and tools. Installs it into Framework.

#include <memory>
#include <string>

#include "host/gl_render_device.h"
#include "host/render_device.h"
#include "host/window.h"

namespace testing_support {

// Chooses SDL's offscreen video driver, Mesa's software renderer and no
// audio, unless the caller's environment already chose a driver.
void UseHeadlessDrivers();

// The device options tests run with: TAVROSIL_DRAW_INTO_WINDOW=1 in the
// environment has the headless window drawn into straight, so that a suite
// runs again on that way of presenting.
host::GLDeviceOptions TestDeviceOptions();

// A test failure when the options asked for drawing into the window and the
// device does not.
void ExpectBackBufferAsAsked(const host::RenderDevice& device, host::GLDeviceOptions options);

class GLTestDevice {
 public:
  // Opens a hidden window and the GL device and installs them into the
  // framework with a scripted input set. Check Ok() (and Error()) after.
  explicit GLTestDevice(host::GLDeviceOptions options = TestDeviceOptions());
  ~GLTestDevice();

  bool Ok() const { return device_ != nullptr; }
  const std::string& Error() const { return error_; }
  host::RenderDevice* Device() { return device_; }
  host::Window* Window() { return window_.get(); }

 private:
  std::unique_ptr<host::Window> window_;
  host::RenderDevice* device_ = nullptr;
  std::string error_;
};

}  // namespace testing_support
