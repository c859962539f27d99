#pragma once
// The map object kind the base field code makes itself (mechanism_objects.cpp).

class CMapObject;

// The thrown stone, in entry 99, leaving tile (x, y, z) toward dir.
CMapObject* CreateStoneObject(int x, int y, int z, int dir);
