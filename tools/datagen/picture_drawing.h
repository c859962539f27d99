#pragma once
// Small drawing calls for the generated pictures: flat rectangles, outlines,
// discs, diamonds and block letters, so that every placeholder says plainly
// what it is. Everything clips to the picture.

#include <cstdint>
#include <string_view>

#include "bmp_writer.h"

namespace datagen {

void FillRect(Picture& p, int x, int y, int w, int h, uint32_t colour);
// A one-pixel-thick frame `thickness` pixels wide inside the rectangle.
void OutlineRect(Picture& p, int x, int y, int w, int h, uint32_t colour, int thickness = 1);
void FillDisc(Picture& p, int cx, int cy, int radius, uint32_t colour);
// A diamond (the top face of a field block) centred on (cx, cy).
void FillDiamond(Picture& p, int cx, int cy, int half_width, int half_height, uint32_t colour);

// Block letters 3 x 5 cells of `scale` pixels, one cell apart: digits, A-Z,
// space, '-', '!' and '.'; other characters draw as a filled box. Returns the width.
int DrawLabel(Picture& p, int x, int y, std::string_view text, int scale, uint32_t colour);
int LabelWidth(std::string_view text, int scale);
// The label centred in the rectangle, with a one-cell dark shadow for contrast.
void DrawLabelCentred(Picture& p, int x, int y, int w, int h, std::string_view text, int scale,
                      uint32_t colour, uint32_t shadow);

// A colour of the hue wheel (0-359), bright enough to read dark text on.
uint32_t HueColour(int hue, int lightness = 200);
uint32_t Darker(uint32_t colour);

}  // namespace datagen
