/*
 * Draws the chip sheets and sprite sheets by formula and writes them as bitmaps into the game's
 * data folders. Pixels that no formula covers keep the colour key the picture is filled with.
 */
#include "field_pictures.h"

#include <cstdio>
#include <filesystem>

#include "host/file_system.h"

namespace datagen {

Picture ChipSheetPicture(int sheet) {
  Picture p(256, 240, kColourKey);
  // 37 has no factor in common with 200, so the 31 sheets get 31 different reds; sheet 1 has red
  // 77 and green 131.
  const uint32_t red = static_cast<uint32_t>(sheet * 37 % 200 + 40);
  const uint32_t green = static_cast<uint32_t>(sheet * 91 % 200 + 40);
  for (int cell = 0; cell < 20; ++cell) {
    const int cx = (cell % 4) * 64, cy = (cell / 4) * 48;
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 64; ++x) {
        // The block's outline: a diamond top 32 high and sides 16 high.
        const int dx = x < 32 ? 31 - x : x - 32;
        // dx is the distance from the middle, 0 to 31. The middle columns fill rows 0 to 47, the
        // outermost only 15 to 32, and the lowest 16 rows of each column are the side.
        if (y < dx / 2 || y > 47 - dx / 2) continue;
        const bool top_face = y < 32 - dx / 2;
        const uint32_t shade = top_face ? 255 : (x < 32 ? 190 : 140);
        // Blue is left unshaded, so that cell = blue / 12 holds on all faces.
        p.At(cx + x, cy + y) = 0xFF000000u | ((red * shade / 255) << 16) |
                               ((green * shade / 255) << 8) | static_cast<uint32_t>(cell * 12);
      }
    }
  }
  return p;
}

Picture SpriteSheetPicture(uint32_t colour) {
  Picture p(512, 256, kColourKey);
  for (int cell = 0; cell < 32; ++cell) {
    const int cx = (cell % 8) * 64, cy = (cell / 8) * 64;
    const bool front = (cell % 8) % 2 == 0;
    for (int y = 12; y < 62; ++y) {
      for (int x = 20; x < 44; ++x) {
        const bool eye = front && y >= 20 && y < 24 && (x == 26 || x == 27 || x == 36 || x == 37);
        p.At(cx + x, cy + y) = eye ? 0xFF000000u : colour;
      }
    }
  }
  return p;
}

bool WriteFieldPictures() {
  std::error_code error;
  std::filesystem::create_directories(host::GamePath("data\\mapchip"), error);
  std::filesystem::create_directories(host::GamePath("data\\mapobject"), error);
  char name[64];
  bool ok = true;
  for (int sheet = 1; sheet <= 31; ++sheet) {
    std::snprintf(name, sizeof name, "data\\mapchip\\mapchip%02d", sheet);
    // `&=` still calls the writer after a failure, so one bad file does not keep back the others.
    ok &= WriteBmpFile(name, EncodeBmp24(ChipSheetPicture(sheet)));
  }
  const uint32_t colours[] = {0xFFE04040, 0xFF40A0E0, 0xFFE0C040, 0xFF40C060};
  for (int n = 0; n < 4; ++n) {
    std::snprintf(name, sizeof name, "data\\mapobject\\mapobject%03d", n);
    ok &= WriteBmpFile(name, EncodeBmp24(SpriteSheetPicture(colours[n])));
  }
  return ok;
}

}  // namespace datagen
