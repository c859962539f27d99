// The two weapon pose tables: the rows the game gives for character 0, the
// counts it states, and reads outside the tables.

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <utility>

#include "database/weapon_pose.h"

namespace {

// Adds up the visible fields, which gives a count because a shown entry holds exactly 1 there.
int32_t VisibleFrames(bool second, int32_t character) {
  int32_t n = 0;
  for (int32_t f = 0; f < kWeaponPoseFrames; ++f) n += GetWeaponPose(second, character, f).visible;
  return n;
}

// The angles are built with 3.141592 and not with a more exact pi. For 220 degrees that gives
// 3.839723556, while the exact value would be 3.839724354; the difference of about 8e-7 is far
// above the 1e-9 allowed, so swapping the constant fails here.
TEST(WeaponPoses, AnglesUseTheGamesPi) {
  EXPECT_DOUBLE_EQ(WeaponPoseDegrees(220), 220 * 3.141592 / 180);
  EXPECT_NEAR(WeaponPoseDegrees(220), 3.839723555, 1e-9);
  EXPECT_DOUBLE_EQ(SecondWeaponPoseTable[0][16].angle, WeaponPoseDegrees(220));
}

TEST(WeaponPoses, CharacterZeroAsTheGameGivesIt) {
  struct Case {
    int32_t frame, x, y, degrees, layer, mirror;
  } main_cases[] = {
      {0, 36, 35, 240, 0, 0},  {1, 36, 35, 240, 0, 0},  {2, 36, 35, 240, 0, 0},
      {3, 36, 35, 240, 0, 0},  {4, 34, 36, 310, 0, 0},  {8, 35, 36, 120, 1, 0},
      {12, 35, 36, 120, 1, 0}, {16, 37, 35, 290, 0, 0}, {20, 37, 35, 290, 0, 0},
      {24, 27, 47, 270, 0, 0}, {28, 8, 46, 230, 0, 0},  {32, 35, 25, 45, 1, 0},
      {36, 43, 31, 30, 1, 0},  {37, 43, 31, 75, 1, 1},  {38, 43, 31, 270, 0, 0},
  };
  Case second_cases[] = {
      {0, 30, 37, 240, 0, 0}, {16, 25, 36, 220, 1, 0}, {20, 25, 36, 220, 1, 0},
      {28, 9, 55, 320, 0, 0},
  };
  for (bool second : {false, true}) {
    // The two arrays differ in length and so in type; wrapping both in a span gives the
    // conditional one common type to loop over.
    for (const Case& c : second ? std::span<Case>(second_cases) : std::span<Case>(main_cases)) {
      const WeaponPoseEntry& e = GetWeaponPose(second, 0, c.frame);
      EXPECT_EQ(e.visible, 1) << second << " " << c.frame;
      EXPECT_EQ(e.x, c.x) << c.frame;
      EXPECT_EQ(e.y, c.y) << c.frame;
      // The cases are written in degrees, but the table stores radians, so they pass through the
      // same conversion as the table.
      EXPECT_DOUBLE_EQ(e.angle, WeaponPoseDegrees(c.degrees)) << c.frame;
      EXPECT_EQ(e.layer, c.layer) << c.frame;
      EXPECT_EQ(e.mirror, c.mirror) << c.frame;
    }
  }
  // Frames 5 to 7 hide the weapon although frame 4 shows it; so do 9-11,
  // 13-15 and 53-63.
  for (int32_t f : {5, 6, 7, 9, 10, 11, 13, 14, 15}) EXPECT_EQ(WeaponPoseTable[0][f].visible, 0) << f;
  // These frames are within the table and simply hidden, unlike frame 64, which is already outside
  // it.
  for (int32_t f = 53; f < 64; ++f) EXPECT_EQ(WeaponPoseTable[0][f].visible, 0) << f;
}

TEST(WeaponPoses, VisibleFrameCounts) {
  int32_t main_total = 0, second_total = 0;
  for (int32_t c = 0; c < kWeaponPoseCharacters; ++c) {
    const int32_t n = VisibleFrames(false, c);
    main_total += n;
    if (c == 13) {
      EXPECT_EQ(n, 0);  // character 13 never shows a weapon
    } else {
      EXPECT_GE(n, 22) << c;
      EXPECT_LE(n, 25) << c;
    }
    // The second table is counted for the same characters; 22 shown frames for characters 0 and 1
    // make the total of 44.
    const int32_t s = VisibleFrames(true, c);
    second_total += s;
    // Only characters 0 and 1 ever show a second weapon.
    EXPECT_EQ(s, c <= 1 ? 22 : 0) << c;
  }
  EXPECT_EQ(main_total, 341);
  EXPECT_EQ(second_total, 44);
}

// Hidden entries are all zero; shown ones stay inside the body cell.
TEST(WeaponPoses, EntriesAreWellFormed) {
  for (bool second : {false, true}) {
    for (int32_t c = 0; c < kWeaponPoseCharacters; ++c) {
      for (int32_t f = 0; f < kWeaponPoseFrames; ++f) {
        const WeaponPoseEntry& e = GetWeaponPose(second, c, f);
        if (!e.visible) {
          // A hidden entry must not keep a leftover position or angle, so exact comparison with
          // zero is right here, even for the floating-point angle.
          EXPECT_TRUE(e.x == 0 && e.y == 0 && e.angle == 0 && e.layer == 0 && e.mirror == 0)
              << c << " " << f;
        } else {
          EXPECT_TRUE(e.x >= 0 && e.x < 64 && e.y >= 0 && e.y < 64) << c << " " << f;
          EXPECT_TRUE(e.layer <= 1 && e.mirror <= 1) << c << " " << f;
          EXPECT_GE(e.angle, 0.0);
          // The upper limit uses the same shortened pi as the table. A full turn must be stored as
          // 0, since 360 degrees would equal the limit and fail.
          EXPECT_LT(e.angle, 2 * 3.141592);
        }
      }
    }
  }
}

TEST(WeaponPoses, ReadsOutsideTheTablesAreHidden) {
  // The first four pairs step just over one limit at a time, -1 and 15 for the character, -1 and
  // 64 for the frame, and the last breaks both. Only the first pair names its type; the list type
  // is deduced from it and the other braces convert to it.
  for (auto [c, f] : {std::pair{-1, 0}, {15, 0}, {0, -1}, {0, 64}, {100, 1000}}) {
    EXPECT_EQ(GetWeaponPose(false, c, f).visible, 0) << c << " " << f;
    EXPECT_EQ(GetWeaponPose(true, c, f).visible, 0) << c << " " << f;
  }
}

}  // namespace
