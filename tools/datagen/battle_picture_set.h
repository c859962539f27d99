#pragma once
// The battle's placeholder pictures: pose sheets of the party characters,
// the enemy types and the pets, and the battle-effect sheets, numbered as the
// built-in tables name them.

#include <vector>

#include "picture_set.h"

namespace datagen {

// "battlecharacter\battlecharacter%03d": cells of 64s x 64s pixels (s the
// cell size), four to a row and four rows; pose code p is in column
// (p / 4) mod 4 and row p / 16, and each cell shows its code at its top left.
// Sheets face left; the battle turns enemies round, so their cells are drawn
// mirrored and read the right way on the field.
Picture PartyPoseSheetPicture(int character);
Picture EnemyPoseSheetPicture(int image, int cell_size);
// "battlecharacter\weapon%02d" of sheet n (icon index / 16): 16 cells of
// 32 x 128, 8 to a row; a blade on a hilt, named by its icon index.
Picture WeaponSheetPicture(int n);
// "battleeffect\battleeffect%02d" (00-99): 4 x 4 cells of 64 pixels, a
// burst that grows from cell to cell; cell 0 holds four 32-pixel balls for
// the classes that read 32-pixel cells.
Picture BattleEffectPicture(int n);

std::vector<PictureFile> BattlePictureSet();

}  // namespace datagen
