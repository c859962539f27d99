#pragma once
// A field of a map built in code: the grid loaded through the game's reader
// from a generated file, the object table empty, the event seam quiet, images
// loaded on the calling thread, all inside a scratch folder of the test.
// Step() runs one frame of every object's movement as the field update does.

#include <gtest/gtest.h>

#include "datagen/map_writer.h"
#include "datagen/event_assembler.h"
#include "field/event_interpreter.h"
#include "field/field_event_service.h"
#include "field/field_map.h"
#include "field/map_object.h"
#include "platform/random.h"
#include "platform/texture_cache.h"
#include "support/scratch_folder.h"

class FieldFixture : public ScratchFolderTest {
 public:
  void SetUp() override {
    ScratchFolderTest::SetUp();  // the tests write the game's fixed file names
    SetTextureLoaderMode(TextureLoaderMode::Synchronous);
    DeleteMapObjects(0);
    ClearMapGrid(FieldMap);
    FieldZoom = 64.0;
    ResetEventInterpreter();
    ListenToTriggers(true);
    SeedRandom(1);
    CrtSrand(1);
  }
  void TearDown() override {
    DeleteMapObjects(0);
    ClearMapGrid(FieldMap);
    ResetEventInterpreter();
    SetTextureLoaderMode(TextureLoaderMode::Threads);
    ScratchFolderTest::TearDown();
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

  // A script with a trigger of every type the field raises. Each raised
  // trigger leaves a context with its type and parameters (FiredTriggers,
  // while nothing has run it); run, the event of type T counts itself in
  // Flag[100 + T] and leaves its paramA in Flag[120 + T]. Line "waiter" waits
  // for a key and then sets Flag[99]. Without talk, examining starts nothing.
  static void ListenToTriggers(bool talk, bool others = true) {
    std::string source, lines;
    std::vector<int> types;
    if (others) types = {1, 6, 9, 11};
    if (talk) types.push_back(2);
    for (int t : types) {
      const std::string n = std::to_string(t);
      source += "trigger " + n + " -1 -1 on" + n + "\n";
      lines += "on" + n + ":\nStore Flag[" + std::to_string(100 + t) + "] Flag[" +
               std::to_string(100 + t) + "]+1\nStore Flag[" + std::to_string(120 + t) +
               "] ParamA\nEnd\n";
    }
    source += "End\nwaiter:\nWait 0\nStore Flag[99] 1\nEnd\n" + lines;
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(AssembleEvent(source, &bytes, &error)) << error;
    EventFileContents contents;
    ASSERT_TRUE(ReadEventFile(bytes, contents));
    InstallEventScript(std::move(contents));
  }
  // Starts the key-waiting event of the listening script.
  static void StartWaiter() {
    EventContext* c = StartEvent(0, 0, 0, nullptr, false);
    ASSERT_NE(c, nullptr);
    EventGoto(*c, 1);
  }
  // The triggers raised so far, as {type, paramA, paramB}, oldest first.
  static std::vector<std::vector<int>> FiredTriggers() {
    std::vector<std::vector<int>> fired;
    for (const EventContext& c : EventContexts) fired.insert(fired.begin(), {c.Type, c.ParamA, c.ParamB});
    return fired;
  }
  static void ForgetFired() { EventContexts.clear(); }

  // Each step is a field frame of its own, so a trigger raised again starts again.
  void Step(int frames = 1) {
    for (int f = 0; f < frames; ++f) {
      ++FieldFrameCounter;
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
    for (const auto& f : FiredTriggers()) count += f[0] == type;
    return count;
  }
};
