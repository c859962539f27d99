/*
 * Fills the weapon poses of both hands once and answers lookups by character and frame. The two
 * row functions share one build, so whichever is called first fills both tables.
 */
#include "database/weapon_pose.h"

namespace {

struct PoseTables {
  WeaponPoseRow Main[kWeaponPoseCharacters];
  WeaponPoseRow Second[kWeaponPoseCharacters];
};

// Setting a pose is also what makes it visible: an entry that is never set keeps visible 0 and
// shows no weapon. An angle of 90 degrees is stored as 1.570796.
void Set(WeaponPoseRow* table, int32_t character, int32_t frame, int32_t x, int32_t y,
         int32_t degrees, int32_t layer, int32_t mirror) {
  WeaponPoseEntry& e = table[character][frame];
  e.x = x;
  e.y = y;
  e.angle = WeaponPoseDegrees(degrees);
  e.layer = static_cast<uint8_t>(layer);
  e.visible = 1;
  e.mirror = static_cast<uint8_t>(mirror);
}

PoseTables& Tables() {
  static PoseTables* const tables = [] {
    static PoseTables t;
    auto Main = [](int32_t c, int32_t f, int32_t x, int32_t y, int32_t deg, int32_t layer,
                   int32_t mirror) { Set(t.Main, c, f, x, y, deg, layer, mirror); };
    auto Second = [](int32_t c, int32_t f, int32_t x, int32_t y, int32_t deg, int32_t layer,
                     int32_t mirror) { Set(t.Second, c, f, x, y, deg, layer, mirror); };
#include "database/data/weapon_poses.inc"
    return &t;
  }();
  return *tables;
}

const WeaponPoseEntry kHidden{};

}  // namespace

WeaponPoseRow* WeaponPoseRows() { return Tables().Main; }
WeaponPoseRow* SecondWeaponPoseRows() { return Tables().Second; }

const WeaponPoseEntry& GetWeaponPose(bool second_weapon, int32_t character, int32_t frame) {
  // One Contains test serves both tables, as they have the same number of characters. The frame
  // needs its own test because a row is a plain array.
  if (!WeaponPoseTable.Contains(character) || frame < 0 || frame >= kWeaponPoseFrames) {
    return kHidden;
  }
  return second_weapon ? SecondWeaponPoseTable[character][frame]
                       : WeaponPoseTable[character][frame];
}
