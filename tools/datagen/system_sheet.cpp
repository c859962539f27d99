#include "system_sheet.h"

#include <cmath>
#include <string>

#include "picture_drawing.h"

namespace datagen {

namespace {

// One frame pixel by its distance into the frame: outside, border or fill.
uint32_t FramePixel(double depth) {
  if (depth < 1.0) return kColourKey;
  if (depth < 3.0) return kSheetFrameBorder;
  return kSheetFrameFill;
}

void Fill(Picture& p, int x0, int y0, int w, int h, uint32_t colour) {
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) p.At(x, y) = colour;
}

void Disc(Picture& p, int x0, int y0, int size, uint32_t colour) {
  const double c = size / 2.0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if (std::hypot(x + 0.5 - c, y + 0.5 - c) < c - 1) p.At(x0 + x, y0 + y) = colour;
}

}  // namespace

Picture SystemSheetPicture() {
  Picture p = PlaceholderPicture(256, 256, 0xFF8090A0, 0xFF607080);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // The corner is rounded about the cell's inner corner (16,16).
      const double distance = std::hypot(16.0 - (x + 0.5), 16.0 - (y + 0.5));
      p.At(x, y) = FramePixel(16.0 - distance + 0.5);
      p.At(x, 16 + y) = FramePixel(x);       // left edge
      p.At(16 + x, y) = FramePixel(y);       // top edge
      p.At(16 + x, 16 + y) = kSheetFrameFill;
    }
  }
  Fill(p, 112, 144, 16, 32, kColourKey);
  Disc(p, 112, 144, 16, 0xFFE0B000);  // the first ending's medal
  Disc(p, 112, 160, 16, 0xFFB0B0C0);  // the second's
  for (int k = 0; k < 3; ++k) {
    Fill(p, 64, 144 + 16 * k, 48, 16, kColourKey);
    // A right-pointing marker, nudged by the cell so that it blinks.
    for (int y = 0; y < 16; ++y) {
      const int reach = 8 - std::abs(y - 8) + 4 * k;
      for (int x = 0; x < reach && x < 48; ++x) p.At(64 + 8 + x, 144 + 16 * k + y) = 0xFFD04020;
    }
  }
  // The pointer's poses, cells 1-4 of the top row (4 is the press pose):
  // an arrow pointing right, bobbing by a pixel or two between poses. The
  // game puts the cell's top-left corner on the chosen row's bar, so the
  // arrow sits in the cell's top rows with its tip at y 4, level with the
  // row's text.
  for (int cell = 1; cell <= 4; ++cell) {
    Fill(p, cell * 32, 0, 32, 32, kColourKey);
    const int nudge = cell == 2 ? 2 : cell == 3 ? -1 : cell == 4 ? 4 : 0;
    for (int y = 0; y < 9; ++y) {
      const int reach = 22 - 4 * std::abs(y - 4);
      for (int x = 0; x < reach; ++x) {
        const bool edge = x == 0 || x >= reach - 2 || y == 0 || y == 8;
        p.At(cell * 32 + 4 + nudge + x, y) = edge ? 0xFF402000 : 0xFFFFD040;
      }
    }
  }
  // The balloon's tail, 16x32 at (0, 32): its upper half covers the
  // balloon's lower edge, its lower half narrows to the point it hangs from.
  Fill(p, 0, 32, 16, 32, kColourKey);
  for (int y = 0; y < 32; ++y) {
    const int half = y < 14 ? 8 : 8 - (y - 14) * 8 / 18;
    for (int x = 8 - half; x < 8 + half; ++x) {
      const bool edge = y >= 14 && (x == 8 - half || x == 8 + half - 1 || x == 8 - half + 1 || x == 8 + half - 2);
      p.At(x, 32 + y) = edge ? kSheetFrameBorder : kSheetFrameFill;
    }
  }
  // The key-wait arrows, 32x16 cells 2-4 at y 32: a downward arrow, bobbing.
  for (int cell = 2; cell <= 4; ++cell) {
    Fill(p, cell * 32, 32, 32, 16, kColourKey);
    const int drop = cell == 3 ? 2 : cell == 4 ? 4 : 0;
    for (int y = 0; y + drop < 12; ++y) {
      const int half = 8 - y * 8 / 11;
      for (int x = 16 - half; x < 16 + half; ++x) {
        const bool edge = x == 16 - half || x == 16 + half - 1 || y == 0;
        p.At(cell * 32 + x, 32 + 2 + drop + y) = edge ? 0xFF402000 : 0xFFFFD040;
      }
    }
  }
  // The trail's sparkles: four 16x16 cells, small diamonds of two sizes.
  for (int cell = 0; cell < 4; ++cell) {
    const int x0 = 160 + 16 * (cell & 1), y0 = 16 * (cell >> 1);
    Fill(p, x0, y0, 16, 16, kColourKey);
    const int r = cell == 0 || cell == 3 ? 5 : 3;
    for (int y = -r; y <= r; ++y)
      for (int x = -r; x <= r; ++x)
        if (std::abs(x) + std::abs(y) <= r) p.At(x0 + 8 + x, y0 + 8 + y) = 0xFFFFF0A0;
  }
  // The battle pop-up font: byte b in the 8x12 cell (8 (b mod 32), 52 + 12 (b / 32)),
  // white over a dark shadow so that the pop-up's colours tint it.
  for (int b = 32; b < 128; ++b) {
    const int x0 = 8 * (b % 32), y0 = 52 + 12 * (b / 32);
    Fill(p, x0, y0, 8, 12, kColourKey);
    if (b == ' ') continue;
    const std::string glyph(1, static_cast<char>(b));
    DrawLabel(p, x0 + 2, y0 + 2, glyph, 2, 0xFF202020);
    DrawLabel(p, x0 + 1, y0 + 1, glyph, 2, 0xFFFFFFFF);
  }
  return p;
}

bool WriteSystemSheet() {
  return WriteBmpFile("data\\otherimg\\system", EncodeBmp24(SystemSheetPicture()));
}

}  // namespace datagen
