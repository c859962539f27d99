/*
 * Writes small map and event files into a scratch folder, loads them as the game would, and checks
 * what a load replaces, keeps or refuses. A load builds the map, the leader and the triggers, then
 * runs one field update, so the load event has already progressed when the call returns. Most
 * event files come from the assembler, while those past its limits are written byte by byte. The
 * interpreter, object table and map grid are global, so they are cleared between tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "datagen/event_assembler.h"
#include "datagen/map_writer.h"
#include "field/event_interpreter.h"
#include "field/field_event_service.h"
#include "field/field_map.h"
#include "field/field_scene.h"
#include "field/map_loading.h"
#include "field/map_message.h"
#include "field/map_object.h"
#include "field/script_expression.h"
#include "game/game_state.h"
#include "game/scene_service.h"
#include "platform/binary_io.h"
#include "platform/input.h"
#include "platform/texture_cache.h"
#include "support/scratch_folder.h"

namespace {

// Maps 5 and 6 are identical 10 x 10 floors and neither has an event file at first. A test gives
// map 5 one by calling Write, and map 6 stays without.
class MapLoading : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    std::filesystem::create_directories("data/event");
    std::filesystem::create_directories("data/mapdata");
    // Textures load within the call, so no loader thread is at work while a test checks results or
    // clears the map. TearDown switches back, since the mode is shared with other tests.
    SetTextureLoaderMode(TextureLoaderMode::Synchronous);
    ResetEventInterpreter();
    ResetInput();
    NewGame(GameState);
    datagen::MapBuilder map(10, 10);
    map.Floor(20);
    ASSERT_TRUE(datagen::WriteMapFile(5, map, datagen::MapLayout::RunLength));
    ASSERT_TRUE(datagen::WriteMapFile(6, map, datagen::MapLayout::RunLength));
  }
  void TearDown() override {
    ResetEventInterpreter();
    DeleteMapObjects(0);
    ClearMapGrid(FieldMap);
    SetTextureLoaderMode(TextureLoaderMode::Threads);
    ScratchFolderTest::TearDown();
  }
  void Write(int number, const std::string& source) {
    std::string error;
    ASSERT_TRUE(WriteEventFile(number, source, &error)) << error;
  }
};

}  // namespace

// Values left over from before are planted first, to show what a load resets. Map flag 0 holds 4,
// so the event would store 5 if it weren't cleared; it stores 0 + 1 = 1.
TEST_F(MapLoading, ReadsTheEventFileAndRunsTheFirstLoadEvent) {
  Write(5,
        "title \"Old mill\"\nenemies 101 104\n"
        "trigger LoadMap 1 0 never\ntrigger LoadMap -1 0 load\ntrigger LoadMap 0 0 never\n"
        "never:\nStore Flag[1] 1\nEnd\n"
        "load:\nStore Flag[0] MFlag[0]+1\nStore MFlag[0] 9\nWait 1\nStore Flag[0] 2\nEnd");
  FieldMap.flags[0] = 4;
  GameState.Flag[7] = 3;
  StopMode = 2;
  MapTitleTimer = 30;
  LoadMap(5, 2, 3, 1, 2);

  EXPECT_EQ(FieldMap.number, 5);
  EXPECT_EQ(FieldMap.sizeX, 10);
  ASSERT_NE(MapObjectTable[0], nullptr);
  EXPECT_EQ(MapObjectTable[0]->GetTileX(), 2);
  EXPECT_EQ(MapTitle, "Old mill");
  EXPECT_EQ(MapEnemyCount, 2);
  EXPECT_EQ(MapEnemyList[1], 104);
  EXPECT_EQ(StopMode, 0);
  EXPECT_EQ(MapTitleTimer, 1) << "reset, then counted by the one field update";
  // The load event ran up to its Wait inside the load, with MFlag cleared.
  EXPECT_EQ(GameState.Flag[0], 1);
  EXPECT_EQ(FieldMap.flags[0], 9);
  EXPECT_EQ(GameState.Flag[7], 3) << "script flags live in the game state";
  EXPECT_EQ(EventTriggers.size(), 5u) << "three of the file and the two built-in ones";
  UpdateField();
  UpdateField();
  EXPECT_EQ(GameState.Flag[0], 2);
  EXPECT_EQ(GameState.Flag[1], 0) << "only the first load trigger without parameters runs";

  // Entering again rebuilds everything from the files.
  LoadMap(5, 2, 3, 1, 2);
  // The map flag was 9 before this second load. Flag 0 being 1 again, not 10, shows that it was
  // cleared once more before the event ran.
  EXPECT_EQ(FieldMap.flags[0], 9);
  EXPECT_EQ(GameState.Flag[0], 1);
}

// Without an event file the triggers and messages of the previous map are dropped, but its title
// and enemy list remain. Firing a trigger then finds nothing and returns -1.
TEST_F(MapLoading, AMapWithoutAnEventFileHasNoTriggers) {
  Write(5, "title \"First\"\nenemies 3\ntrigger Talk -1 -1 0\nEnd");
  LoadMap(5, 1, 1, 1, 0);
  ASSERT_EQ(EventTriggers.size(), 3u);
  MapMessages[2].Visible = true;
  LoadMap(6, 1, 1, 1, 0);
  EXPECT_TRUE(EventTriggers.empty()) << "not even the built-in ones";
  EXPECT_EQ(FireTrigger(kTriggerEncount, 4, -1), -1);
  EXPECT_EQ(MapTitle, "First") << "the previous map's title stays";
  EXPECT_EQ(MapEnemyCount, 1);
  EXPECT_FALSE(MapMessages[2].Visible);
}

namespace {

// Files the assembler refuses, written here: a title, triggers of type Talk
// at line 0, a Wait whose argument nests `depth` indexes, End.
void WriteRawEventFile(const char* title, int32_t triggers, int32_t depth) {
  std::vector<uint8_t> bytes;
  AppendEventText(title, &bytes);
  BinaryWriter w;
  w.WriteInt32(-1);
  for (int32_t i = 0; i < triggers; ++i) {
    for (int32_t v : {2, -1, -1, 0}) w.WriteInt32(v);
  }
  for (int32_t v : {0, 6}) w.WriteInt32(v);
  for (int32_t i = 0; i < depth; ++i) w.WriteInt32(-100);
  w.WriteInt32(1);
  // One byte for each of the depth + 1 values written just before, hence the inclusive bound.
  for (int32_t i = 0; i <= depth; ++i) w.WriteByte(0);
  for (int32_t v : {1, 0}) w.WriteInt32(v);
  bytes.insert(bytes.end(), w.Bytes().begin(), w.Bytes().end());
  std::ofstream("data/event/event0005", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

// Two limits with different outcomes. One trigger too many rejects the whole file, title included,
// while an index nested one level too deep still loads, with both commands in place.
TEST_F(MapLoading, AFilePastItsBoundsCountsAsMissingAndDeepIndexesDoNot) {
  WriteRawEventFile("Many", kMaxEventTriggers + 1, 0);
  LoadMap(5, 1, 1, 1, 0);
  EXPECT_TRUE(EventTriggers.empty());
  EXPECT_TRUE(EventScript.Commands.empty());
  EXPECT_NE(MapTitle, "Many");

  WriteRawEventFile("Deep", 1, kMaxScriptIndexDepth + 1);
  LoadMap(5, 1, 1, 1, 0);
  EXPECT_EQ(MapTitle, "Deep");
  EXPECT_EQ(EventTriggers.size(), 3u) << "the file's and the two built-in ones";
  EXPECT_EQ(EventScript.Commands.size(), 2u);
}

TEST_F(MapLoading, AnEmptyCommandSectionEndsEveryEventAtOnce) {
  Write(5, "trigger LoadMap 0 0 0\ntrigger Talk -1 -1 3");
  LoadMap(5, 1, 1, 1, 0);
  ASSERT_EQ(EventContexts.size(), 1u);
  EXPECT_TRUE(EventContexts.front().Finished);
  EXPECT_GE(FireTrigger(kTriggerTalk, 1, -1), 0);
  UpdateField();
  EXPECT_TRUE(EventContexts.front().Finished);
}
