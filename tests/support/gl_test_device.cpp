#include "support/gl_test_device.h"

#include <cstdlib>

#include "host/gl_render_device.h"
#include "host/input_device.h"
#include "platform/framework.h"

namespace testing_support {

void UseHeadlessDrivers() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
}

GLTestDevice::GLTestDevice() {
  UseHeadlessDrivers();
  Framework.Release(true);
  window_ = host::Window::Create("test", false, true, &error_);
  if (!window_) return;
  auto device = host::CreateGLRenderDevice(*window_, &error_);
  if (!device) return;
  device_ = device.get();
  if (!Framework.InitWithDevice(std::move(device), std::make_unique<host::ScriptedInput>())) {
    device_ = nullptr;
    error_ = "the framework refused the device";
    return;
  }
  Framework.AttachWindow(window_.get());
}

GLTestDevice::~GLTestDevice() {
  Framework.Release(true);
  window_.reset();
}

}  // namespace testing_support

