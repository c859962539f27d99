#pragma once
// The OpenGL device on Mesa's software renderer under SDL's offscreen video
// driver, for pixel tests, benchmarks and tools. Installs it into Framework.

#include <memory>
#include <string>

#include "host/render_device.h"
#include "host/window.h"

namespace testing_support {

// Chooses SDL's offscreen video driver, Mesa's software renderer and no
// audio, unless the caller's environment already chose a driver.
void UseHeadlessDrivers();

class GLTestDevice {
 public:
  // Opens a hidden window and the GL device and installs them into the
  // framework with a scripted input set. Check Ok() (and Error()) after.
  GLTestDevice();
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
