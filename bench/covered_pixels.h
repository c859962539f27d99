#pragma once
// What the software renderer pays for most: the screen pixels the strips'
// boxes cover, summed over the drawing calls of a frame on the recorder (a
// line's box counts whole, a turned strip's whole box).

#include <algorithm>
#include <vector>

#include "host/render_device.h"

namespace bench {

inline double CoveredPixels(const std::vector<host::RecordingDevice::Call>& draws) {
  double pixels = 0;
  for (const host::RecordingDevice::Call& c : draws) {
    float x0 = c.v[0].x, x1 = c.v[0].x, y0 = c.v[0].y, y1 = c.v[0].y;
    for (const host::Vertex& v : c.v) {
      x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
      y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    }
    const double w = std::clamp(x1, -0.5f, 639.5f) - std::clamp(x0, -0.5f, 639.5f);
    const double h = std::clamp(y1, -0.5f, 479.5f) - std::clamp(y0, -0.5f, 479.5f);
    pixels += w * h;
  }
  return pixels;
}

}  // namespace bench
