#pragma once
// Event scripts assembled from text and run frame by frame the way the field
// update runs them: key-wait release, the choice's completion, the events,
// then the windows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datagen/event_assembler.h"
#include "field/event_file.h"
#include "field/event_interpreter.h"
#include "field/field_event_service.h"
#include "field/field_map.h"
#include "field/map_object.h"
#include "field/map_message.h"
#include "game/game_state.h"
#include "game/scene_service.h"
#include "platform/input.h"

inline std::vector<uint8_t> Assemble(const std::string& source) {
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(AssembleEvent(source, &bytes, &error)) << error;
  return bytes;
}

class EventFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEventInterpreter();
    ResetInput();
    GameState = GameStateRecord{};
    DeleteMapObjects(0);
    ClearMapGrid(FieldMap);
    FieldZoom = 64.0;
  }
  void TearDown() override {
    ResetEventInterpreter();
    DeleteMapObjects(0);
  }

  // A still object at a world position.
  static CMapObject* Object(int n, double x, double y, double z, int dir = 0) {
    CMapObject* o = CreateMapObject(n, 0, 0, 0, dir, 16, 0, 1, false, 0, 0);
    o->x = x;
    o->y = y;
    o->z = z;
    o->goalX = o->GetTileX();
    o->goalY = o->GetTileY();
    return o;
  }

  void Load(const std::string& source) {
    EventFileContents contents;
    ASSERT_TRUE(ReadEventFile(Assemble(source), contents));
    InstallEventScript(std::move(contents));
  }

  // One field frame; decide and cancel are pressed on it when asked.
  void Frame(bool decide = false, bool cancel = false) {
    GameSystem.VirtualKeyCounters[KeyDecide] = decide ? 1 : 0;
    GameSystem.VirtualKeyCounters[KeyCancel] = cancel ? 1 : 0;
    ++FieldFrameCounter;
    const bool choice_open = MapSelectWindow.Visible && MapSelectWindow.OpenState <= 12;
    if (!choice_open && (decide || cancel) && ReleaseKeyWaits()) NextIndicatorWindow.Close();
    UpdateMapSelectChoice();
    RunEvents();
    for (CMapMessage& m : MapMessages) m.Update();
    MapSelectWindow.Update();
  }

  int32_t& Flag(int n) { return GameState.Flag[n]; }
};
