#pragma once
// Map objects that move things or hurt the party: lifts that carry their
// riders, blocks the party leader pushes, floor traps that spring up and
// down, and the stone the leader throws.

#include <cstdint>
#include <vector>

#include "field/map_object.h"
#include "field/scenery_objects.h"

constexpr int kAbilityBlockPush = 296;
constexpr int kAbilityBlockPushPlus = 297;
constexpr int32_t kPutNeedsPush = 0x800;       // moves only with skill 296
constexpr int32_t kPutNeedsPushPlus = 0x1000;  // moves only with skill 297

class CLiftObject : public CMapObject {
 public:
  int Update(int sizeX, int sizeY, const FieldMapRecord& map, MapObjectList& table) override;
  uint32_t GetSortKey() override;
  int Touch(CMapObject& other, bool moving, int z) override;
  // With pushing, an object at or below the lift's height meets it as an
  // obstacle; otherwise only a rider over its square counts, and is carried
  // by the lift's last movement, once per movement however often it is
  // tested (a rider over a gap is tested twice a frame).
  int TestContact(CMapObject& other, bool moving, int z, bool pushing);
  // Records a movement of the lift (its Update does, each frame); every rider
  // may be carried by it once.
  void BeginMovement(double dx, double dy);

  double lastDx = 0, lastDy = 0;

 private:
  std::vector<const CMapObject*> carried_;  // riders carried by the last movement
};

class CPutObject : public CLiftObject {
 public:
  int Update(int sizeX, int sizeY, const FieldMapRecord& map, MapObjectList& table) override;
  uint32_t GetSortKey() override { return CMapObject::GetSortKey(); }
  int Touch(CMapObject& other, bool moving, int z) override;
  void GetSpriteCell(int& sx, int& sy, int& column, int& row, int& flip) override;

  int32_t bumpCounter = 0;  // frames of the refused push's lean; 0 none
};

class CNormalTrapObject : public CAniObject {
 public:
  int Update(int sizeX, int sizeY, const FieldMapRecord& map, MapObjectList& table) override;
  int Touch(CMapObject& other, bool moving, int z) override;

  int32_t period = 1;
  int32_t power = 0;
  int32_t sound = 0;
  int32_t counter = 0;
  bool armed = false;
};

class CStoneObject : public CMapObject {
 public:
  int Update(int sizeX, int sizeY, const FieldMapRecord& map, MapObjectList& table) override;
};

// Factories of the event commands; none (entry n kept) for n outside 0-99.
CLiftObject* CreateLiftObject(int n, int x, int y, int z, int dir, int speed, int wander,
                              int image, int flags);
CPutObject* CreatePutObject(int n, int x, int y, int z, int speed, int image, int flags);
CNormalTrapObject* CreateNormalTrapObject(int n, int x, int y, int z, int image, int period,
                                          int startTime, int power, int sound, int flags);
// CreateStoneObject (the leader's throw) is declared in object_kinds_service.h.
