#pragma once
// Where a party member's weapon sits on its battle body, per character (0-14)
// and animation frame (0-63): one table for the main weapon and one for the
// second weapon of a dual-wielding member. Frame f shows body cell
// ((f / 4) mod 4, f / 16) of the character's 4 x 4 sheet. Both tables are
// filled before the program's entry and never change.

#include <cstdint>

#include "database/built_in_table.h"

struct WeaponPoseEntry {
  int32_t x = 0;  // pivot in the 64 x 64 body cell; the battle doubles it on screen
  int32_t y = 0;
  double angle = 0.0;   // radians, added to the fighter's swing angle
  uint8_t layer = 0;    // 0 drawn behind the body, 1 in front of it
  uint8_t visible = 0;  // 0: no weapon in this frame
  uint8_t mirror = 0;   // 1: the weapon sprite is mirrored
};

constexpr int32_t kWeaponPoseCharacters = 15;
constexpr int32_t kWeaponPoseFrames = 64;

using WeaponPoseRow = WeaponPoseEntry[kWeaponPoseFrames];
WeaponPoseRow* WeaponPoseRows();
WeaponPoseRow* SecondWeaponPoseRows();
// WeaponPoseTable[character][frame]: the main weapon; the second table serves
// the second weapon.
inline constexpr BuiltInTable<WeaponPoseRow, kWeaponPoseCharacters, &WeaponPoseRows>
    WeaponPoseTable{};
inline constexpr BuiltInTable<WeaponPoseRow, kWeaponPoseCharacters, &SecondWeaponPoseRows>
    SecondWeaponPoseTable{};

// The entry of a character and frame; a hidden entry outside the table.
const WeaponPoseEntry& GetWeaponPose(bool second_weapon, int32_t character, int32_t frame);

// The game writes its angles in degrees and converts them with 3.141592, not
// the full pi: 220 degrees is 3.839723555...
constexpr double WeaponPoseDegrees(double degrees) { return degrees * 3.141592 / 180.0; }
