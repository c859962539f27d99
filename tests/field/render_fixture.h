#pragma once
// The field on the recorder device: generated chip sheets (each sheet one
// colour, every picture cell numbered by its blue channel), object sprite
// sheets and the system sheet, so that each draw can be told by its texture
// and source cell.

#include <filesystem>
#include <memory>

#include "datagen/bmp_writer.h"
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

inline datagen::Picture ChipSheetPicture(int sheet) {
  datagen::Picture p(256, 240, datagen::kColourKey);
  for (int cell = 0; cell < 20; ++cell) {
    const int cx = (cell % 4) * 64, cy = (cell / 4) * 48;
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 64; ++x) {
        // A diamond-topped block: top face and two sides.
        const int dx = x < 32 ? 32 - x : x - 31;
        if (y * 2 + 1 < dx) continue;
        if (y > 32 + 16 - dx / 2) continue;
        const uint32_t shade = y * 2 + 1 < 64 - dx ? 0xFF : (x < 32 ? 0xC0 : 0x90);
        p.At(cx + x, cy + y) = 0xFF000000u | ((sheet * 37 % 256 * shade / 255) << 16) |
                               ((sheet * 91 % 256 * shade / 255) << 8) | (cell * 12);
      }
    }
  }
  return p;
}

inline datagen::Picture SpriteSheetPicture(uint32_t colour) {
  datagen::Picture p(512, 256, datagen::kColourKey);
  for (int cell = 0; cell < 32; ++cell) {
    const int cx = (cell % 8) * 64, cy = (cell / 8) * 64;
    for (int y = 12; y < 62; ++y) {
      for (int x = 20; x < 44; ++x) {
        const bool face = y < 30 && ((cell % 8) % 2 == 0);  // front cells show a face
        p.At(cx + x, cy + y) = face && (x == 27 || x == 36) && y == 20 ? 0xFF000000 : colour;
      }
    }
  }
  return p;
}

class FieldRenderFixture : public FieldFixture {
 public:
  using Call = host::RecordingDevice::Call;

  void SetUp() override {
    FieldFixture::SetUp();
    Framework.Release(true);
    auto device = std::make_unique<host::RecordingDevice>();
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
    std::filesystem::create_directories("data/mapchip");
    std::filesystem::create_directories("data/mapobject");
    std::filesystem::create_directories("data/otherimg");
    std::filesystem::create_directories("data/battlefield");
    char name[64];
    for (int sheet = 1; sheet <= kChipSheetCount; ++sheet) {
      std::snprintf(name, sizeof name, "data\\mapchip\\mapchip%02d", sheet);
      if (!std::filesystem::exists(host_path(name))) {
        datagen::WriteBmpFile(name, datagen::EncodeBmp24(ChipSheetPicture(sheet)));
      }
    }
    const uint32_t colours[] = {0xFFE04040, 0xFF40A0E0, 0xFFE0C040, 0xFF40C060};
    for (int n = 0; n < 4; ++n) {
      std::snprintf(name, sizeof name, "data\\mapobject\\mapobject%03d", n);
      datagen::WriteBmpFile(name, datagen::EncodeBmp24(SpriteSheetPicture(colours[n])));
    }
    datagen::WriteBmpFile("data\\otherimg\\system", datagen::EncodeBmp24(datagen::SystemSheetPicture()));
  }
  static std::string host_path(std::string name) {
    for (char& c : name) {
      if (c == '\\') c = '/';
    }
    return name;
  }

  std::vector<Call> TakeDraws() {
    std::vector<Call> draws = rec->Draws();
    rec->ClearCalls();
    return draws;
  }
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
