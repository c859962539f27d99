#include "support/gl_test_device.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "host/gl_render_device.h"
#include "host/input_device.h"
#include "platform/framework.h"

namespace testing_support {

void UseHeadlessDrivers() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
}

host::GLDeviceOptions TestDeviceOptions() {
  host::GLDeviceOptions options;
  const char* into_window = std::getenv("TAVROSIL_DRAW_INTO_WINDOW");
  options.draw_into_headless_window = into_window && std::string(into_window) == "1";
  return options;
}

void ExpectBackBufferAsAsked(const host::RenderDevice& device, host::GLDeviceOptions options) {
  // A run asked to draw into the window that silently did not would prove nothing.
  if (options.draw_into_headless_window && !host::DrawsIntoWindow(device)) {
    ADD_FAILURE() << "the device was asked to draw into the window but draws into its own back buffer";
  }
}

GLTestDevice::GLTestDevice(host::GLDeviceOptions options) {
  UseHeadlessDrivers();
  Framework.Release(true);
  window_ = host::Window::Create("test", false, true, &error_);
  if (!window_) return;
  auto device = host::CreateGLRenderDevice(*window_, &error_, options);
  if (!device) {
    // A machine without a usable OpenGL 3.3 lets the tests skip; a device
    // that got its context and still failed to start is a fault of ours,
    // which would otherwise hide behind the skip.
    const bool no_opengl_here = error_.rfind("cannot make an OpenGL", 0) == 0 ||
                                error_.rfind("cannot use the OpenGL context", 0) == 0 ||
                                error_.rfind("the OpenGL library lacks", 0) == 0;
    if (!no_opengl_here) ADD_FAILURE() << "the OpenGL device did not start: " << error_;
    return;
  }
  ExpectBackBufferAsAsked(*device, options);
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

