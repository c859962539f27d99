#pragma once
// The party leader on the field: entry 0 of MapObjectTable, a walker that
// falls and climbs one level, with dashing, knock-back, a timed action pose
// (cutting a tree, throwing a stone), a changeable base speed, and the party's
// abilities that change how it moves (gliding, high steps, walking on water).

#include "field/map_object.h"

// Field state read by the leader's movement; reset by every map load.
extern int32_t MoveLockCountdown;  // > 0: the movement keys only turn the leader
extern bool ReverseControls;       // the movement keys point the opposite way

class CPlayerObject : public CMapObject {
 public:
  int Update(int sizeX, int sizeY, const FieldMapRecord& map, MapObjectList& table) override;
  void Draw(int scrollX, int scrollY) override;
  int Touch(CMapObject& other, bool moving, int z) override;
  int GetKind() override { return 1; }
  void SetDash(bool on) override;
  void KnockBack(CMapObject* source) override;
  bool StartHitBlink(int value) override;
  // The action's value in the one frame the timer stands at 24; minus the
  // frames left while the pose runs; 0 when none runs.
  int GetHitBlink() override;
  int GetBaseSpeed() override { return baseSpeed; }
  void SetBaseSpeed(int frames) override;
  void GetSpriteCell(int& sx, int& sy, int& column, int& row, int& flip) override;

  bool dashing = false;
  int32_t knockTimer = 0;
  int32_t actionTimer = 0;
  int32_t actionValue = 0;
  int32_t baseSpeed = -1;
};

// Replaces entry 0 with a new leader (image of the first party slot, speed 16,
// gravity 1, flags 1) and returns it.
CPlayerObject* CreatePlayerObject(int tileX, int tileY, int tileZ, int dir);
// The leader, or none when a script deleted it.
CPlayerObject* FieldLeader();
