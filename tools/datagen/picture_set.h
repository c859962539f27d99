#pragma once
// The placeholder pictures of the generated data set: flat colours, outlines
// and block-letter labels, one generator per kind of picture, each named after
// what it draws. Sprite sheets keep the cell layouts the game cuts them by.

#include <filesystem>
#include <string>
#include <vector>

#include "bmp_writer.h"

namespace datagen {

Picture StatusIconSheetPicture(int sheet);   // "otherimg\st%d": 2 groups of 8 statuses, 4 frames
Picture ItemIconSheetPicture(int sheet);     // "itemicon\icon%d": 64 icons of 32x32, 8 a row
Picture TitlePicture();                      // "otherimg\title", 640x480
Picture StaffRollPicture(int hard, int n);   // "otherimg\ed%d%d": two 128x256 halves
Picture EpiloguePicture(int n);              // "otherimg\ed2%d", 640x480
Picture EventPicture(int n);                 // "otherimg\img%02d", 320x240
Picture VillagePicture();                    // "otherimg\village", 1024x512
Picture CharacterSpriteSheetPicture(int n);  // "mapobject\mapobject%03d": 64x64 cells, 4x4
Picture TreasureBoxSheetPicture();           // "mapobject\mapobject100"
Picture TrapSheetPicture(int n);             // "mapobject\trap%02d"
Picture NumberedChipSheetPicture(int sheet);  // "mapchip\mapchip%02d": 20 blocks of 64x48
Picture FieldBackgroundPicture();            // "battlefield\fieldbg", scrolled and mirrored
Picture BattleFieldPicture(int n);           // "battlefield\field%02d", 320x240
Picture FieldEffectPicture();                // "battlefield\fieldeffect": four 32x32 cells

struct PictureFile {
  std::string path;  // under the root, with '/' separators, e.g. "data/otherimg/system"
  std::vector<uint8_t> bytes;
};

// Pictures of at most 256 colours as 8-bit BMP, so that both of the reader's
// depths are used; the rest as 24-bit.
std::vector<uint8_t> EncodePicture(const Picture& picture);

// Every picture of the data set (the battle's included), encoded.
std::vector<PictureFile> PictureSet();

// Writes PictureSet() and the system sheet under `root`; the folders are made.
bool WritePictureSet(const std::filesystem::path& root);

}  // namespace datagen
