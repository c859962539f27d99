/*
 * Swaps the framework that the base fixture set up for one on a recording render device, then
 * writes and loads the sheets and starts a new game with tint, background colour and camera all at
 * zero. A test draws, collects the recorded calls with TakeDraws, and narrows them to one texture
 * with Sheet and OfTexture.
 */
#pragma once
// The field on the recorder device with the generated chip sheets, object
// sprite sheets and system sheet, so that each draw can be told by its
// texture and source cell.

#include <filesystem>
#include <memory>

#include "datagen/bmp_writer.h"
#include "datagen/field_pictures.h"
#include "datagen/system_sheet.h"
#include "field/field_render.h"
#include "field/field_scene.h"
#include "field/player_object.h"
#include "field_fixture.h"
#include "game/database_links.h"
#include "game/game_state.h"
#include "game/scene_service.h"
#include "host/input_device.h"
#include "host/render_device.h"
#include "platform/draw.h"
#include "platform/framework.h"

class FieldRenderFixture : public FieldFixture {
 public:
  using Call = host::RecordingDevice::Call;

  void SetUp() override {
    FieldFixture::SetUp();
    Framework.Release(true);
    auto device = std::make_unique<host::RecordingDevice>();
    // Taken before the move, which gives the device to the framework and leaves the unique_ptr
    // null. rec only borrows it and must not be used once the framework has let the device go.
    rec = device.get();
    ASSERT_TRUE(Framework.InitWithDevice(std::move(device), std::make_unique<host::ScriptedInput>()));
    SetTextureLoaderMode(TextureLoaderMode::Synchronous);
    WriteFieldPictures();
    LoadChipSheets(FieldMap);
    LoadTextureAsync(SystemSheet, "data\\otherimg\\system", datagen::kColourKey);
    NewGame(GameState);
    ResetFieldScene();
    FieldMap.bgColor = 0;
    FieldMap.tint = 0;
    FieldMap.cameraX = FieldMap.cameraY = 0;
    FieldMap.cameraTargetX = FieldMap.cameraTargetY = 0;
    EventSkipState = 0;
    // Drops the calls recorded during set-up, so that the first TakeDraws holds the test's own
    // draws alone.
    rec->ClearCalls();
  }
  void TearDown() override {
    DeleteMapObjects(0);
    for (TextureHandle& h : FieldMap.chipSheets) h.Release();
    FieldMap.background.Release();
    SystemSheet.Release();
    Framework.Release(true);
    FieldFixture::TearDown();
  }

  static void WriteFieldPictures() {
    ASSERT_TRUE(datagen::WriteFieldPictures());
    std::filesystem::create_directories("data/otherimg");
    datagen::WriteBmpFile("data\\otherimg\\system", datagen::EncodeBmp24(datagen::SystemSheetPicture()));
  }
  static std::string host_path(std::string name) {
    for (char& c : name) {
      if (c == '\\') c = '/';
    }
    return name;
  }

  // Taking empties the recording, so a second call returns only what was drawn since the first.
  std::vector<Call> TakeDraws() {
    std::vector<Call> draws = rec->Draws();
    rec->ClearCalls();
    return draws;
  }
  // Sheets count from 1: Sheet(1) reads chipSheets[0], and 0 would index before the array.
  static host::TextureId Sheet(int sheet) { return FieldMap.chipSheets[sheet - 1].GetTexture(); }
  // Draws of the chip sheet `sheet`.
  static std::vector<Call> OfTexture(const std::vector<Call>& draws, host::TextureId t) {
    std::vector<Call> out;
    for (const Call& c : draws) {
      if (c.state.texture == t) out.push_back(c);
    }
    return out;
  }

  host::RecordingDevice* rec = nullptr;
};
