#pragma once
// The map object kinds the base field code makes. STAND-IN:
// object_kinds_stand_in.cpp makes a plain map object where the kinds are not
// built yet; the object kinds replace it.

class CMapObject;

// The thrown stone, in entry 99, leaving tile (x, y, z) toward dir.
CMapObject* CreateStoneObject(int x, int y, int z, int dir);
