#pragma once
// The system image "data\otherimg\system": a 256x256 sheet of the cells the
// window framework and the rows cut from it. The window frame is four 16x16
// cells (corner at (0,0), vertical edge at (0,16), horizontal edge at (16,0),
// centre at (16,16)) drawn in the colour key outside the rounded border, so
// the frame's corners show what lies beneath. The diary medals are 16x16 at
// (112,144) and (112,160); the blinking marker cells are 48x16 at (64,144+16k).
// The battle pop-up font holds the printable bytes in 8x12 cells from y 64.
// Everything else is a placeholder checker.

#include "bmp_writer.h"

namespace datagen {

inline constexpr uint32_t kSheetFrameBorder = 0xFF504030;
inline constexpr uint32_t kSheetFrameFill = 0xFFF4F0E0;

Picture SystemSheetPicture();

// Writes the sheet as a 24-bit BMP to "data\otherimg\system" (the folder
// must exist).
bool WriteSystemSheet();

}  // namespace datagen
