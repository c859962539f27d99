/*
 * Draws the placeholder pictures of the data set and writes them as bitmap files. Each picture
 * function returns a finished Picture for a number, and PictureSet pairs these with their paths
 * and encodes them, adding the battle pictures at the end. WritePictureSet adds the system sheet,
 * makes the folders and saves the files. Colours and labels are derived from the picture's number,
 * so a wrong index shows on the screen, and sheets are filled with the colour key first so that
 * the space around their cells stays see-through.
 */
#include "picture_set.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <system_error>

#include "battle_picture_set.h"
#include "database/enemy_type.h"
#include "field/field_map.h"
#include "picture_drawing.h"
#include "system_sheet.h"
#include "wav_writer.h"

namespace datagen {

namespace {

constexpr uint32_t kInk = 0xFF202020;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// A format with one conversion ignores b. Text past 63 characters is cut off, so paths must stay
// shorter than that.
std::string Format(const char* format, int a, int b = 0) {
  char text[64];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

// One field block in a 64x48 cell: a diamond top over two side faces.
void DrawBlock(Picture& p, int x0, int y0, uint32_t colour, int side_height) {
  // Raising bit 4 of each channel before halving keeps the side faces of a very dark block from
  // turning fully black.
  const uint32_t left = Darker(colour | 0x00101010);
  const uint32_t right = Darker(left);
  for (int x = 0; x < 64; ++x) {
    const int edge = 32 - std::abs(x * 2 + 1 - 64) / 4;  // lower edge of the top face
    // Each column starts one pixel inside the top face, which is drawn afterwards, so no gap shows
    // along the slanted edge. The lower edge runs from 17 at the sides to 32 in the middle; with a
    // side height of 16 the block ends exactly at the cell's 48 rows.
    FillRect(p, x0 + x, y0 + edge - 1, 1, side_height + 1, x < 32 ? left : right);
  }
  FillDiamond(p, x0 + 32, y0 + 16, 32, 16, colour);
}

// A standing figure in a 64x64 cell; `back` shows the back of the head, and
// the raised arm on the figure's right makes mirrored cells visible.
void DrawFigure(Picture& p, int x0, int y0, uint32_t colour, int pose, bool back, int number) {
  // The legs move in opposite directions: pose 1 brings them together (x 28 and 30), pose 3
  // spreads them (20 and 38).
  const int legs = (pose == 1) ? 4 : (pose == 3) ? -4 : 0;
  // Poses 4 and 5 look alike, with both arms up, and so do 6 and 7, with one arm stretched out.
  // That arm ends at x 61, still inside the 64-pixel cell.
  const bool falling = pose == 4 || pose == 5;
  const bool acting = pose == 6 || pose == 7;
  FillRect(p, x0 + 24 + legs, y0 + 50, 6, 12, kInk);  // legs
  FillRect(p, x0 + 34 - legs, y0 + 50, 6, 12, kInk);
  FillRect(p, x0 + 20, y0 + 26, 24, 26, colour);  // body
  OutlineRect(p, x0 + 20, y0 + 26, 24, 26, Darker(colour));
  if (falling) {
    FillRect(p, x0 + 14, y0 + 10, 5, 18, colour);
    FillRect(p, x0 + 45, y0 + 10, 5, 18, colour);
  } else {
    FillRect(p, x0 + 45, y0 + (acting ? 22 : 28), acting ? 16 : 5, 5, colour);
  }
  FillDisc(p, x0 + 32, y0 + 16 + (pose == 2 ? 1 : 0), 11, 0xFFF0C8A0);  // head
  if (back) {
    // Sits two pixels above the usual head centre, so a rim of skin stays visible at the neck.
    FillDisc(p, x0 + 32, y0 + 14, 11, Darker(colour));
  } else {
    FillRect(p, x0 + 27, y0 + 14, 3, 3, kInk);  // eyes
    FillRect(p, x0 + 35, y0 + 14, 3, 3, kInk);
  }
  DrawLabelCentred(p, x0 + 20, y0 + 28, 24, 22, Format("%d", number), 1, kWhite, kInk);
}

}  // namespace

std::vector<uint8_t> EncodePicture(const Picture& p) {
  // Colours get their palette index in order of first appearance. The index cast wraps to 0 for a
  // 257th colour, but the function leaves before using it.
  std::map<uint32_t, uint8_t> index;
  std::vector<uint32_t> palette;
  std::vector<uint8_t> indices;
  indices.reserve(p.argb.size());
  for (uint32_t c : p.argb) {
    auto [it, added] = index.try_emplace(c, static_cast<uint8_t>(palette.size()));
    if (added) {
      // Exactly 256 colours still fit the 8-bit form; one more and the whole picture is encoded
      // again as 24-bit.
      if (palette.size() == 256) return EncodeBmp24(p);
      palette.push_back(c);
    }
    indices.push_back(it->second);
  }
  return EncodeBmp8(p.width, p.height, indices, palette);
}

Picture StatusIconSheetPicture(int sheet) {
  Picture p(256, 256, kColourKey);
  for (int group = 0; group < 2; ++group) {
    for (int i = 0; i < 8; ++i) {
      // A sheet holds 16 icons in two groups of 8, the second group 128 pixels down. Sheet 1,
      // group 1, column 7 is number 31.
      const int status = sheet * 16 + group * 8 + i;
      // The step of 67 degrees keeps neighbouring numbers well apart in colour.
      const uint32_t colour = HueColour(status * 67);
      for (int frame = 0; frame < 4; ++frame) {
        const int x = i * 32, y = (group * 4 + frame) * 32;
        // The ring grows and shrinks over the four frames.
        const int radius = 12 + (frame == 1 || frame == 3 ? 1 : frame == 2 ? 2 : 0);
        // The larger dark disc leaves a two-pixel ring around the lighter one. At its widest the
        // outer radius is 15, which just stays within the 32-pixel cell.
        FillDisc(p, x + 16, y + 16, radius + 1, Darker(colour));
        FillDisc(p, x + 16, y + 16, radius - 1, colour);
        DrawLabelCentred(p, x, y, 32, 32, Format("%d", status), 2, kInk, kWhite);
      }
    }
  }
  return p;
}

Picture ItemIconSheetPicture(int sheet) {
  Picture p(256, 256, kColourKey);
  for (int cell = 0; cell < 64; ++cell) {
    const int icon = sheet * 64 + cell;
    // The last cell of sheet 4 (4 * 64 + 63); it keeps the colour key.
    if (icon == 319) continue;  // the blank cell
    const int x = (cell % 8) * 32, y = (cell / 8) * 32;
    // Sixteen icons, two rows of the sheet, share a hue.
    const uint32_t colour = HueColour((icon / 16) * 53);
    FillRect(p, x + 2, y + 2, 28, 28, colour);
    OutlineRect(p, x + 2, y + 2, 28, 28, Darker(colour), 2);
    // Three digits at scale 1 take 11 pixels, two digits at scale 2 take 14.
    DrawLabelCentred(p, x, y, 32, 32, Format("%d", icon), icon < 100 ? 2 : 1, kInk, kWhite);
  }
  return p;
}

Picture TitlePicture() {
  Picture p(640, 480, 0xFF102040);
  OutlineRect(p, 16, 16, 608, 448, 0xFFE0C060, 4);
  FillRect(p, 0, 300, 640, 4, 0xFFE0C060);
  DrawLabelCentred(p, 0, 100, 640, 120, "TAVROSIL", 12, 0xFFF0E0A0, 0xFF000000);
  DrawLabelCentred(p, 0, 330, 640, 40, "GENERATED DATA", 4, 0xFFA0B0D0, 0xFF000000);
  return p;
}

Picture StaffRollPicture(int hard, int n) {
  Picture p(256, 256, 0xFF000000);
  for (int half = 0; half < 2; ++half) {
    // Five sheets at 72 degrees go once round the wheel. The second half is shifted by 30 and the
    // hard set by 180, the opposite side.
    const uint32_t colour = HueColour(n * 72 + half * 30 + hard * 180, 160);
    FillRect(p, half * 128, 0, 128, 256, colour);
    OutlineRect(p, half * 128, 0, 128, 256, kWhite, 2);
    DrawLabelCentred(p, half * 128, 60, 128, 40, Format("ED%d%d", hard, n), 4, kWhite, kInk);
    DrawLabelCentred(p, half * 128, 140, 128, 40, half == 0 ? "A" : "B", 6, kWhite, kInk);
  }
  return p;
}

Picture EpiloguePicture(int n) {
  // Number 0 is the ordinary ending; any other number gives the true one.
  Picture p(640, 480, n == 0 ? 0xFF403060 : 0xFF605020);
  OutlineRect(p, 20, 20, 600, 440, kWhite, 3);
  DrawLabelCentred(p, 0, 140, 640, 100, n == 0 ? "THE END" : "TRUE END", 10, kWhite, kInk);
  DrawLabelCentred(p, 0, 300, 640, 40, Format("ED2%d", n), 5, 0xFFC0C0C0, kInk);
  return p;
}

Picture EventPicture(int n) {
  // 41 has no factor in common with 360, so the twenty pictures get different hues.
  const uint32_t colour = HueColour(n * 41, 150);
  Picture p(320, 240, colour);
  OutlineRect(p, 4, 4, 312, 232, kWhite, 2);
  DrawLabelCentred(p, 0, 60, 320, 50, "EVENT", 8, kWhite, kInk);
  DrawLabelCentred(p, 0, 140, 320, 50, Format("%02d", n), 8, kWhite, kInk);
  return p;
}

Picture VillagePicture() {
  // Painted from back to front: the sky and the road cover parts of the grass, and the houses come
  // on top.
  Picture p(1024, 512, 0xFF60A040);  // grass
  FillRect(p, 0, 0, 1024, 140, 0xFF90C8F0);  // sky
  FillRect(p, 0, 360, 1024, 40, 0xFFC0A070);  // the road
  for (int house = 0; house < 8; ++house) {
    // The eighth house starts at 908 and its wall ends at 998, inside the 1024 pixels.
    const int x = 40 + house * 124, y = 200;
    const uint32_t wall = HueColour(house * 45, 210);
    FillRect(p, x, y, 90, 100, wall);
    OutlineRect(p, x, y, 90, 100, Darker(wall), 2);
    // Row 0 has no width; row 39 is 107 pixels wide and begins 8 left of the wall, giving the
    // eaves. Multiplying before dividing keeps the slope, which integer division would otherwise
    // flatten to steps of 1 and 2.
    for (int row = 0; row < 40; ++row)  // the roof
      FillRect(p, x + 45 - row * 55 / 40, y - 40 + row, row * 110 / 40, 1, 0xFF903020);
    FillRect(p, x + 35, y + 60, 20, 40, 0xFF604020);  // the door
    DrawLabelCentred(p, x, y + 10, 90, 40, Format("%d", house + 1), 5, kInk, kWhite);
  }
  DrawLabelCentred(p, 0, 420, 1024, 60, "VILLAGE", 8, kWhite, kInk);
  return p;
}

Picture CharacterSpriteSheetPicture(int n) {
  Picture p(256, 256, kColourKey);
  const uint32_t colour = HueColour(n * 47);
  for (int pose = 0; pose < 8; ++pose) {
    for (int back = 0; back < 2; ++back) {
      // Poses 0-3 fill the left two columns and 4-7 the right two, front beside back. Pose 5 from
      // behind lands in column 3, row 1.
      const int column = (pose / 4) * 2 + back, row = pose % 4;
      DrawFigure(p, column * 64, row * 64, colour, pose, back == 1, n);
    }
  }
  return p;
}

Picture TreasureBoxSheetPicture() {
  Picture p(256, 256, kColourKey);
  for (int cell = 0; cell < 16; ++cell) {
    const int x = (cell % 4) * 64, y = (cell / 4) * 64;
    const int lid = cell % 4;  // the lid opens across a row
    FillRect(p, x + 8, y + 28, 48, 30, 0xFFA06020);
    OutlineRect(p, x + 8, y + 28, 48, 30, 0xFF603010, 2);
    // Each step lifts the lid 4 pixels, from resting on the box at lid 0 to a 12-pixel gap at lid
    // 3. The row does not matter, so the four rows are alike.
    FillRect(p, x + 8, y + 16 - lid * 4, 48, 12, 0xFFC08030);
    OutlineRect(p, x + 8, y + 16 - lid * 4, 48, 12, 0xFF603010, 2);
    // Drawn last, as it overlaps both the box and the closed lid.
    FillRect(p, x + 28, y + 26, 8, 8, 0xFFE0C040);
  }
  return p;
}

Picture TrapSheetPicture(int n) {
  Picture p(128, 128, kColourKey);
  // Number 6 comes round to hue 10 again, the same as number 0, so those two differ by their label
  // alone.
  const uint32_t colour = HueColour(n * 60 + 10);
  for (int cell = 0; cell < 8; ++cell) {
    // The small cells take the top 32 rows; the large disc and its frame use the 96 below.
    const int x = (cell % 4) * 32, y = (cell / 4) * 16;
    FillRect(p, x + 1, y + 1, 30, 14, colour);
    OutlineRect(p, x + 1, y + 1, 30, 14, Darker(colour));
  }
  FillDisc(p, 64, 84, 36, colour);
  OutlineRect(p, 0, 32, 128, 96, Darker(colour), 2);
  DrawLabelCentred(p, 0, 60, 128, 48, Format("T%d", n), 6, kWhite, kInk);
  return p;
}

Picture NumberedChipSheetPicture(int sheet) {
  Picture p(256, 256, kColourKey);
  // The sheet's attribute word decides the look: water is blue, see-through
  // sheets are a thin slab so that what lies behind shows.
  const int attributes = ChipAttributeOf(sheet * 20);  // every chip of a sheet shares it
  const uint32_t colour = (attributes & ChipWater) ? HueColour(210 + sheet * 3, 220)
                                                   : HueColour(sheet * 37, 200);
  // Four columns of 64 and five rows of 48 fill 240 rows; the bottom 16 stay colour key.
  for (int picture = 0; picture < 20; ++picture) {
    const int x = (picture % 4) * 64, y = (picture / 4) * 48;
    // Every other cell of a row is paler, so that animated sheets visibly
    // cycle and neighbouring ground cells can be told apart.
    const uint32_t shade = picture % 2 == 0 ? colour : 0xFF000000u | (((colour & 0xFEFEFE) >> 1) + 0x404040);
    DrawBlock(p, x, y, shade, (attributes & ChipSeeThrough) ? 4 : 16);
    DrawLabelCentred(p, x + 16, y + 6, 32, 20, Format("%d", sheet), 2, kInk, kWhite);
    DrawLabel(p, x + 6, y + 30, Format("%d", picture), 1, kWhite);
  }
  return p;
}

Picture FieldBackgroundPicture() {
  Picture p(256, 256, 0xFF70A8E0);
  for (int band = 0; band < 4; ++band) FillRect(p, 0, 160 + band * 24, 256, 12, 0xFF5890D0);
  // Centre x, centre y and radius. Overlapping discs make one cloud, and they are drawn over the
  // bands.
  const int clouds[][3] = {{40, 40, 18}, {64, 48, 14}, {170, 90, 20}, {196, 100, 14}, {110, 200, 16}};
  for (const auto& c : clouds) FillDisc(p, c[0], c[1], c[2], 0xFFF0F4FF);
  DrawLabel(p, 8, 236, "FIELD BG", 2, 0xFF305080);
  return p;
}

Picture BattleFieldPicture(int n) {
  Picture p(320, 240, HueColour(200 + n * 5, 210));
  // The step of 23 shares no factor with 360, so the 32 grounds differ in hue.
  const uint32_t ground = HueColour(90 + n * 23, 140);
  FillRect(p, 0, 100, 320, 140, ground);
  for (int line = 0; line < 5; ++line) FillRect(p, 0, 120 + line * 24, 320, 2, Darker(ground));
  DrawLabelCentred(p, 0, 20, 320, 50, Format("FIELD %02d", n), 5, kWhite, kInk);
  return p;
}

Picture FieldEffectPicture() {
  Picture p(128, 32, kColourKey);
  for (int cell = 0; cell < 4; ++cell) {
    // The flame grows from radius 6 to 15 over the cells; the last one still fits its 32 pixels.
    FillDisc(p, cell * 32 + 16, 16, 6 + cell * 3, 0xFFE06020);
    FillDisc(p, cell * 32 + 16, 16, 3 + cell * 2, 0xFFFFD040);
  }
  return p;
}

std::vector<PictureFile> PictureSet() {
  std::vector<PictureFile> set;
  // Encodes at once, so the set holds file bytes and the drawn picture can be dropped. The paths
  // are relative and carry no extension.
  auto add = [&](const std::string& path, const Picture& picture) {
    set.push_back({path, EncodePicture(picture)});
  };
  for (int i = 0; i < 2; ++i) add(Format("data/otherimg/st%d", i), StatusIconSheetPicture(i));
  for (int i = 0; i < 5; ++i) add(Format("data/itemicon/icon%d", i), ItemIconSheetPicture(i));
  add("data/otherimg/title", TitlePicture());
  for (int hard = 0; hard < 2; ++hard)
    for (int n = 0; n < 5; ++n) add(Format("data/otherimg/ed%d%d", hard, n), StaffRollPicture(hard, n));
  for (int n = 0; n < 2; ++n) add(Format("data/otherimg/ed2%d", n), EpiloguePicture(n));
  for (int n = 1; n <= 20; ++n) add(Format("data/otherimg/img%02d", n), EventPicture(n));
  add("data/otherimg/village", VillagePicture());
  // The fifteen party characters, the other sprite numbers the events may
  // name, and those of the wandering field enemies.
  std::set<int> sprites;
  // A set, because enemy types may share a sprite or use one below 100; each file is then written
  // once.
  for (int n = 0; n < 100; ++n) sprites.insert(n);
  for (int type = 0; type < kEnemyTypes; ++type) sprites.insert(EnemyTypeTable[type].FieldImage);
  // Taken out so that the loop below does not write a figure under the path that the box gets
  // afterwards.
  sprites.erase(100);  // the treasure box
  for (int n : sprites)
    if (n >= 0 && n <= 999) add(Format("data/mapobject/mapobject%03d", n), CharacterSpriteSheetPicture(n));
  add("data/mapobject/mapobject100", TreasureBoxSheetPicture());
  // Numbers 4 and 5 are left out, so no files of those names come from here.
  for (int n : {0, 1, 2, 3, 6}) add(Format("data/mapobject/trap%02d", n), TrapSheetPicture(n));
  for (int sheet = 1; sheet <= 31; ++sheet)
    add(Format("data/mapchip/mapchip%02d", sheet), NumberedChipSheetPicture(sheet));
  add("data/battlefield/fieldbg", FieldBackgroundPicture());
  add("data/battlefield/fieldeffect", FieldEffectPicture());
  for (int n = 0; n < 32; ++n) add(Format("data/battlefield/field%02d", n), BattleFieldPicture(n));
  for (PictureFile& file : BattlePictureSet()) set.push_back(std::move(file));
  return set;
}

bool WritePictureSet(const std::filesystem::path& root) {
  std::vector<PictureFile> set = PictureSet();
  // Encoded as 24-bit directly, without the palette attempt of EncodePicture.
  set.push_back({"data/otherimg/system", EncodeBmp24(SystemSheetPicture())});
  for (const PictureFile& file : set) {
    const std::filesystem::path path = root / file.path;
    std::error_code ec;
    // The error code overload does not throw, and its result is not looked at: a folder that could
    // not be made shows up as a failed write on the next line.
    std::filesystem::create_directories(path.parent_path(), ec);
    // Stops at the first failure; files already written stay on the disk.
    if (!WriteFileBytes(path, file.bytes)) return false;
  }
  return true;
}

}  // namespace datagen
