#include "field/object_kinds_service.h"

#include "field/map_object.h"

// STAND-IN for the thrown stone: a plain, non-colliding object in entry 99
// that flies four tiles ahead; the object kinds replace it.
CMapObject* CreateStoneObject(int x, int y, int z, int dir) {
  CMapObject* stone = CreateMapObject(kStoneObjectNumber, x, y, z, dir, 4, 0, 0, false, 3, 0);
  if (stone) stone->SetGoalByDirection(dir, 4);
  return stone;
}
