#include "battle_picture_set.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>

#include "database/action_data.h"
#include "database/character_data.h"
#include "database/enemy_type.h"
#include "database/pet_data.h"
#include "picture_drawing.h"

namespace datagen {

namespace {

constexpr uint32_t kInk = 0xFF202020;
constexpr uint32_t kWhite = 0xFFFFFFFF;

std::string Label(const char* format, int n) {
  char text[64];
  std::snprintf(text, sizeof text, format, n);
  return text;
}

// Turns a rectangle of the picture into its mirror image.
void MirrorRect(Picture& p, int x, int y, int w, int h) {
  for (int row = y; row < y + h; ++row)
    for (int i = 0; i < w / 2; ++i) std::swap(p.At(x + i, row), p.At(x + w - 1 - i, row));
}

// The cell's pose code (cell x 4) in small letters at its top left, so that a
// picture of the battle says which pose each combatant shows.
void DrawPoseCode(Picture& p, int x0, int y0, int cell) {
  DrawLabel(p, x0 + 2, y0 + 2, Label("%d", cell * 4), 1, kInk);
}

// A figure seen from the side, facing left (toward the enemies), in a cell of
// 64 pixels; each cell of a row raises its weapon arm a little higher. The
// fallen pose (code 28) lies on the ground.
void DrawSideFigure(Picture& p, int x0, int y0, uint32_t colour, int cell, int number) {
  if (cell == 7) {
    FillRect(p, x0 + 14, y0 + 46, 36, 14, colour);
    OutlineRect(p, x0 + 14, y0 + 46, 36, 14, Darker(colour));
    FillDisc(p, x0 + 8, y0 + 52, 8, 0xFFF0C8A0);
    DrawLabelCentred(p, x0 + 14, y0 + 46, 36, 14, Label("%d", number), 1, kWhite, kInk);
    DrawPoseCode(p, x0, y0, cell);
    return;
  }
  const int lift = (cell % 4) * 6;
  FillRect(p, x0 + 24, y0 + 48, 6, 14, kInk);
  FillRect(p, x0 + 34, y0 + 48, 6, 14, kInk);
  FillRect(p, x0 + 20, y0 + 24, 24, 26, colour);
  OutlineRect(p, x0 + 20, y0 + 24, 24, 26, Darker(colour));
  FillRect(p, x0 + 6, y0 + 30 - lift, 16, 5, colour);  // the weapon arm, out to the left
  FillRect(p, x0 + 2, y0 + 14 - lift, 4, 20, 0xFFD0D0D0);  // the blade
  FillDisc(p, x0 + 32, y0 + 14, 10, 0xFFF0C8A0);
  FillRect(p, x0 + 24, y0 + 12, 3, 3, kInk);  // one eye, on the facing side
  DrawLabelCentred(p, x0 + 20, y0 + 26, 24, 22, Label("%d", number), 1, kWhite, kInk);
  DrawPoseCode(p, x0, y0, cell);  // last: the raised blade would hide it
}

}  // namespace

Picture PartyPoseSheetPicture(int character) {
  Picture p(256, 256, kColourKey);
  const uint32_t colour = HueColour(character * 47);
  for (int cell = 0; cell < 16; ++cell)
    DrawSideFigure(p, (cell % 4) * 64, (cell / 4) * 64, colour, cell, character);
  return p;
}

Picture EnemyPoseSheetPicture(int image, int cell_size) {
  const int s = std::clamp(cell_size, 1, 2);
  const int cell = 64 * s;
  Picture p(4 * cell, 4 * cell, kColourKey);
  const uint32_t colour = HueColour(image * 29 + 15, 180);
  for (int c = 0; c < 16; ++c) {
    const int x = (c % 4) * cell, y = (c / 4) * cell;
    const int squash = (c % 4) * 2 * s;  // a bounce across the row
    FillDisc(p, x + cell / 2, y + cell / 2 + squash, cell / 2 - 6 * s, Darker(colour));
    FillDisc(p, x + cell / 2, y + cell / 2 + squash, cell / 2 - 8 * s, colour);
    FillRect(p, x + cell / 2 - 4 * s, y + cell / 2 - 8 * s, 6 * s, 6 * s, kWhite);  // eyes look right
    FillRect(p, x + cell / 2 + 8 * s, y + cell / 2 - 8 * s, 6 * s, 6 * s, kWhite);
    DrawLabelCentred(p, x, y + cell / 2, cell, cell / 2 - 8 * s, Label("%d", image), s, kWhite, kInk);
    DrawPoseCode(p, x, y, c);
    // Sheets face left and the battle turns enemies round: mirrored here, the
    // enemy looks right and its labels read the right way on the field.
    MirrorRect(p, x, y, cell, cell);
  }
  return p;
}

Picture WeaponSheetPicture(int n) {
  Picture p(256, 256, kColourKey);
  for (int cell = 0; cell < 16; ++cell) {
    const int icon = n * 16 + cell;
    const int x = (cell % 8) * 32, y = (cell / 8) * 128;
    const uint32_t blade = HueColour(icon * 23, 220);
    FillRect(p, x + 12, y + 8, 8, 84, blade);  // the blade, point up
    OutlineRect(p, x + 12, y + 8, 8, 84, Darker(blade));
    FillRect(p, x + 4, y + 92, 24, 6, 0xFFC09020);  // the guard
    FillRect(p, x + 13, y + 98, 6, 22, 0xFF704020);  // the grip
    DrawLabelCentred(p, x, y + 30, 32, 30, Label("%d", icon), 1, kInk, kWhite);
  }
  return p;
}

Picture BattleEffectPicture(int n) {
  Picture p(256, 256, kColourKey);
  const uint32_t colour = HueColour(n * 53, 230);
  for (int c = 0; c < 16; ++c) {
    const int x = (c % 4) * 64, y = (c / 4) * 64;
    FillDisc(p, x + 32, y + 32, 4 + c * 27 / 15, colour);
    FillDisc(p, x + 32, y + 32, 2 + c * 12 / 15, 0xFFFFFFF0);
  }
  DrawLabel(p, 2, 2, Label("%02d", n), 2, kInk);
  return p;
}

std::vector<PictureFile> BattlePictureSet() {
  std::vector<PictureFile> set;
  auto add = [&](const std::string& path, const Picture& picture) {
    set.push_back({path, EncodePicture(picture)});
  };
  for (int c = 0; c < kCharacterCount; ++c)
    add(Label("data/battlecharacter/battlecharacter%03d", c), PartyPoseSheetPicture(c));
  // Enemies use image 100 + type; the pets name enemy images of their own size.
  std::set<std::pair<int, int>> enemies;
  for (int type = 0; type < kEnemyTypes; ++type)
    enemies.insert({100 + type, EnemyTypeTable[type].CellSize});
  for (int pet = 0; pet < kPets; ++pet) enemies.insert({PetTable[pet].Image, PetTable[pet].CellSize});
  std::set<int> written;
  for (const auto& [image, size] : enemies) {
    if (image < kCharacterCount || image > 999 || !written.insert(image).second) continue;
    add(Label("data/battlecharacter/battlecharacter%03d", image), EnemyPoseSheetPicture(image, size));
  }
  for (int n = 0; n < 20; ++n)  // icon indices 0-319, sixteen to a sheet
    add(Label("data/battlecharacter/weapon%02d", n), WeaponSheetPicture(n));
  std::set<int> effects;
  for (int n = 0; n < 64; ++n) effects.insert(n);
  for (int a = 0; a < 256; ++a)
    for (int32_t image : ActionTable[a].EffectImages)
      if (image >= 0 && image < 100) effects.insert(image);
  for (int n : effects) add(Label("data/battleeffect/battleeffect%02d", n), BattleEffectPicture(n));
  return set;
}

}  // namespace datagen
