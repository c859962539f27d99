/*
 * Draws flat shapes and block letters straight into a picture's pixels. Rectangles are clipped
 * once and then filled, while discs and diamonds test each pixel through Put, so callers may pass
 * shapes that hang over the edge. Labels are built from small rectangles, one for each set bit of
 * a glyph, and the centred form measures the text first and draws it twice. The colour helpers are
 * plain integer arithmetic on ARGB words.
 */
#include "picture_drawing.h"

#include <algorithm>
#include <cstdlib>

namespace datagen {

namespace {

void Put(Picture& p, int x, int y, uint32_t colour) {
  if (x >= 0 && y >= 0 && x < p.width && y < p.height) p.At(x, y) = colour;
}

// Five rows of three bits each, top row in the high bits.
uint16_t GlyphBits(char c) {
  // Bit 14 is the top left cell and bit 0 the bottom right one. Lower case has no entries here;
  // DrawLabel folds it to capitals first.
  switch (c) {
    case '0': return 0b111'101'101'101'111;
    case '1': return 0b010'110'010'010'111;
    case '2': return 0b111'001'111'100'111;
    case '3': return 0b111'001'111'001'111;
    case '4': return 0b101'101'111'001'001;
    case '5': return 0b111'100'111'001'111;
    case '6': return 0b111'100'111'101'111;
    case '7': return 0b111'001'010'010'010;
    case '8': return 0b111'101'111'101'111;
    case '9': return 0b111'101'111'001'111;
    case 'A': return 0b010'101'111'101'101;
    case 'B': return 0b110'101'110'101'110;
    case 'C': return 0b011'100'100'100'011;
    case 'D': return 0b110'101'101'101'110;
    case 'E': return 0b111'100'110'100'111;
    case 'F': return 0b111'100'110'100'100;
    case 'G': return 0b011'100'101'101'011;
    case 'H': return 0b101'101'111'101'101;
    case 'I': return 0b111'010'010'010'111;
    case 'J': return 0b001'001'001'101'010;
    case 'K': return 0b101'110'100'110'101;
    case 'L': return 0b100'100'100'100'111;
    case 'M': return 0b101'111'111'101'101;
    case 'N': return 0b110'101'101'101'101;
    case 'O': return 0b010'101'101'101'010;
    case 'P': return 0b110'101'110'100'100;
    case 'Q': return 0b010'101'101'110'011;
    case 'R': return 0b110'101'110'101'101;
    case 'S': return 0b011'100'010'001'110;
    case 'T': return 0b111'010'010'010'010;
    case 'U': return 0b101'101'101'101'111;
    case 'V': return 0b101'101'101'101'010;
    case 'W': return 0b101'101'111'111'101;
    case 'X': return 0b101'101'010'101'101;
    case 'Y': return 0b101'101'010'010'010;
    case 'Z': return 0b111'001'010'100'111;
    case '-': return 0b000'000'111'000'000;
    case '!': return 0b010'010'010'000'010;
    case '.': return 0b000'000'000'000'010;
    case ' ': return 0;
    default: return 0b111'111'111'111'111;
  }
}

}  // namespace

void FillRect(Picture& p, int x, int y, int w, int h, uint32_t colour) {
  // With a width or height of zero or less the end does not pass the start, so nothing is drawn.
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + w, p.width), y1 = std::min(y + h, p.height);
  for (int yy = y0; yy < y1; ++yy)
    for (int xx = x0; xx < x1; ++xx) p.At(xx, yy) = colour;
}

void OutlineRect(Picture& p, int x, int y, int w, int h, uint32_t colour, int thickness) {
  // The four strips overlap at the corners, so an opaque colour is simply written twice there.
  FillRect(p, x, y, w, thickness, colour);
  FillRect(p, x, y + h - thickness, w, thickness, colour);
  FillRect(p, x, y, thickness, h, colour);
  FillRect(p, x + w - thickness, y, thickness, h, colour);
}

void FillDisc(Picture& p, int cx, int cy, int radius, uint32_t colour) {
  // The centre pixel counts, so the disc is 2 * radius + 1 pixels across; radius 0 gives one
  // pixel.
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx)
      if (dx * dx + dy * dy <= radius * radius) Put(p, cx + dx, cy + dy, colour);
}

void FillDiamond(Picture& p, int cx, int cy, int half_width, int half_height, uint32_t colour) {
  for (int dy = -half_height; dy < half_height; ++dy) {
    // Rows measured from the diamond's middle, so the shape is symmetric.
    const double v = (dy + 0.5) / half_height;
    // Half the row's width, rounded. With half sizes 32 and 16 the top row gets 1 (2 pixels) and
    // the two middle rows 31 (62 pixels).
    const int reach = static_cast<int>(half_width * (1.0 - std::abs(v)) + 0.5);
    for (int dx = -reach; dx < reach; ++dx) Put(p, cx + dx, cy + dy, colour);
  }
}

int LabelWidth(std::string_view text, int scale) {
  // A letter takes 3 cells and a gap; the gap after the last one is taken off. Two letters at
  // scale 2 give 2 * 8 - 2 = 14. Empty text is handled apart, as it would come out negative.
  return text.empty() ? 0 : static_cast<int>(text.size()) * 4 * scale - scale;
}

int DrawLabel(Picture& p, int x, int y, std::string_view text, int scale, uint32_t colour) {
  int pen = x;
  for (char c : text) {
    const uint16_t bits = GlyphBits(c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c);
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 3; ++col)
        if (bits & (1u << (14 - row * 3 - col)))
          FillRect(p, pen + col * scale, y + row * scale, scale, scale, colour);
    pen += 4 * scale;
  }
  return LabelWidth(text, scale);
}

void DrawLabelCentred(Picture& p, int x, int y, int w, int h, std::string_view text, int scale,
                      uint32_t colour, uint32_t shadow) {
  // Text wider than the rectangle gives a negative margin and hangs out on both sides; just the
  // picture's edge clips it.
  const int lx = x + (w - LabelWidth(text, scale)) / 2;
  const int ly = y + (h - 5 * scale) / 2;
  // Half a cell, but at least one pixel, so that the shadow still shows at scale 1. It is drawn
  // first and the label covers it.
  const int offset = std::max(1, scale / 2);
  DrawLabel(p, lx + offset, ly + offset, text, scale, shadow);
  DrawLabel(p, lx, ly, text, scale, colour);
}

uint32_t HueColour(int hue, int lightness) {
  // Brings any hue into 0-359, negative ones too: -30 becomes 330. Callers can therefore multiply
  // a number by a step without wrapping it themselves.
  hue = ((hue % 360) + 360) % 360;
  const int sector = hue / 60;
  // The channel that rises or falls within the 60-degree sector. Hue 30 at lightness 200 gives f =
  // 100 and lo = 50, hence (200, 100, 50). Lightness must stay within 0-255, or a channel would
  // spill into its neighbour.
  const int f = (hue % 60) * lightness / 60;
  const int lo = lightness / 4;
  int r = 0, g = 0, b = 0;
  switch (sector) {
    case 0: r = lightness; g = std::max(lo, f); b = lo; break;
    case 1: r = std::max(lo, lightness - f); g = lightness; b = lo; break;
    case 2: r = lo; g = lightness; b = std::max(lo, f); break;
    case 3: r = lo; g = std::max(lo, lightness - f); b = lightness; break;
    case 4: r = std::max(lo, f); g = lo; b = lightness; break;
    default: r = lightness; g = lo; b = std::max(lo, lightness - f); break;
  }
  return 0xFF000000u | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
         static_cast<uint32_t>(b);
}

uint32_t Darker(uint32_t colour) {
  // Halves the three colours in one shift and keeps alpha. The mask drops the bit that slides down
  // from the channel above: 0xC86432 becomes 0x643219.
  return (colour & 0xFF000000u) | ((colour >> 1) & 0x007F7F7Fu);
}

}  // namespace datagen
