#pragma once
// The OpenGL 3.3 core render device on the main window. The back buffer is
// a 640x480 framebuffer object; presenting scales it into the window (aspect
// kept, nearest filtering) and waits for the retrace unless the video driver
// is headless. Strips are gathered into as few draw calls as the picture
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

// Null, with the reason in `error`, when no OpenGL 3.3 core context can be
// made on the window. The window must outlive the device.
std::unique_ptr<RenderDevice> CreateGLRenderDevice(Window& window, std::string* error);

}  // namespace host
