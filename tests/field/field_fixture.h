#pragma once
// A field of a map built in code: the grid loaded through the game's reader
// from a generated file, the object table empty, the event seam quiet, and
// images loaded on the calling thread. Step() runs one frame of every
// object's movement as the field update does.

#include <gtest/gtest.h>

#include "datagen/map_writer.h"
#include "field/field_event_service.h"
#include "field/field_map.h"
#include "field/map_object.h"
#include "platform/random.h"
#include "platform/texture_cache.h"

class FieldFixture : public ::testing::Test {
 public:
  void SetUp() override {
    SetTextureLoaderMode(TextureLoaderMode::Synchronous);
    DeleteMapObjects(0);
    ClearMapGrid(FieldMap);
    FieldZoom = 64.0;
    ResetFieldEventStandIn();
    SeedRandom(1);
    CrtSrand(1);
  }
  void TearDown() override {
    DeleteMapObjects(0);
    ClearMapGrid(FieldMap);
    ResetFieldEventStandIn();
    SetTextureLoaderMode(TextureLoaderMode::Threads);
  }

  // Loads the built map into FieldMap through the file format.
  void Load(const datagen::MapBuilder& map,
            datagen::MapLayout layout = datagen::MapLayout::RunLength) {
    ClearMapGrid(FieldMap);
    ASSERT_TRUE(LoadMapData(FieldMap, datagen::EncodeMap(map, layout)));
  }

  // A 10 x 10 map with a solid floor of chip 20 at level 0.
  static datagen::MapBuilder FlatMap() {
    datagen::MapBuilder map(10, 10);
    map.Floor(20);
    return map;
  }

  void Step(int frames = 1) {
    for (int f = 0; f < frames; ++f) {
      for (CMapObject* object : MapObjectTable) {
        if (object) object->Update(FieldMap.sizeX, FieldMap.sizeY, FieldMap, MapObjectTable);
      }
    }
  }

  // A walker (gravity mode 1, speed 16) on tile (x, y) of level z.
  static CMapObject* Walker(int n, int x, int y, int z, int gravity = 1, int speed = 16,
                            bool collides = true) {
    return CreateMapObject(n, x, y, z, 2, speed, 0, 1, collides, gravity, 0);
  }

  static int Fired(int type) {
    int count = 0;
    for (const auto& f : FieldEventStandInState().fired) count += f[0] == type;
    return count;
  }
};
