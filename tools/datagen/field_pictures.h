#pragma once
// Placeholder pictures of the field: the 31 chip sheets (each sheet its own
// colour, every picture a shaded block whose blue channel numbers the cell)
// and map-object sprite sheets (64 x 64 cells, a figure of one colour, the
// front cells with eyes).

#include <cstdint>

#include "bmp_writer.h"

namespace datagen {

Picture ChipSheetPicture(int sheet);
Picture SpriteSheetPicture(uint32_t colour);

// Writes "data\mapchip\mapchip01" .. "31" and the sprite sheets
// "data\mapobject\mapobject000" .. "003" (folders made when missing).
bool WriteFieldPictures();

}  // namespace datagen
