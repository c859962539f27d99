#pragma once
// The OpenGL 3.3 core render device on the main window. While the window's
// drawable is exactly 640x480 the back buffer is the window's own: drawing
// goes straight into it and presenting only swaps. Otherwise (full screen,
// a scaled desktop, a headless window) the back buffer is a 640x480
// framebuffer object that presenting scales into the window (aspect kept,
// nearest filtering). Either way reading the back buffer gives the same
// pixels. Presenting waits for the retrace unless the video driver is
// headless; the way chosen when presenting holds for the next frame. Strips are gathered into as few draw calls as the picture
// allows: a strip joins a batch of its blend and texture (untextured strips
// any batch of their blend) unless it touches a strip drawn after that batch
// began, so every pixel still sees the drawing in the game's order.
//
// The device is called from one thread (the game's). It records the calls
// and a render thread of its own, which alone holds the OpenGL context, runs
// them in order, one frame behind at most: Present hands the frame over and
// returns, ReadPixels waits until everything before it has been drawn. State
// and texture questions are answered at once from the game thread's copy.

#include <memory>
#include <string>

#include "host/render_device.h"

namespace host {

class Window;

struct GLDeviceOptions {
  // Tests: a headless 640x480 window is drawn into straight as well (it is
  // otherwise never drawn into), so that both ways run on the offscreen
  // driver.
  bool draw_into_headless_window = false;
  // Tests: presenting copies the back buffer into a headless window as into
  // a visible one, where ReadWindowPixels finds it.
  bool present_headless_window = false;
};

// Null, with the reason in `error`, when no OpenGL 3.3 core context can be
// made on the window. The window must outlive the device.
std::unique_ptr<RenderDevice> CreateGLRenderDevice(Window& window, std::string* error,
                                                   GLDeviceOptions options = {});

// Whether the frame being drawn on a device CreateGLRenderDevice made goes
// straight into the window; false for any other device.
bool DrawsIntoWindow(const RenderDevice& device);

// Tests: a rectangle of the window's own pixels, the top row first, as the
// last present (or drawing straight into it) left them. False for any other
// device, and unless the window's drawable is 640x480 and holds the
// rectangle.
bool ReadWindowPixels(RenderDevice& device, int x, int y, int w, int h, uint32_t* argb);

}  // namespace host
