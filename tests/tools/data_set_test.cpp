#include "datagen/data_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "database/action_data.h"
#include "database/bgm_data.h"
#include "database/character_data.h"
#include "database/enemy_type.h"
#include "database/item_data.h"
#include "database/pet_data.h"
#include "datagen/map_set.h"
#include "datagen/picture_set.h"
#include "datagen/tutorial_set.h"
#include "field/event_file.h"
#include "field/field_map.h"
#include "game/database_links.h"
#include "game/game_frame.h"
#include "game/global_settings.h"
#include "game/scene_service.h"
#include "game/start_up.h"
#include "host/file_system.h"
#include "host/sound_device.h"
#include "platform/bmp_reader.h"
#include "platform/framework.h"
#include "platform/game_hooks.h"
#include "platform/texture_cache.h"
#include "sound/buffer_manager.h"
#include "sound/ogg_file.h"
#include "sound/sound_calls.h"
#include "sound/vesk_sound.h"
#include "sound/wave_file.h"
#include "support/frame_driver.h"
#include "support/scratch_folder.h"
#include "support/shell_log.h"
#include "support/test_pattern_hooks.h"

namespace {

std::string Name(const char* format, int n) {
  char text[64];
  std::snprintf(text, sizeof text, format, n);
  return text;
}

// The pictures the start-up step and the first map load (chip sheets), as the
// game names them.
std::vector<std::string> StartUpPictures() {
  std::vector<std::string> names = {"data\\otherimg\\system", "data\\otherimg\\title"};
  for (int i = 0; i < 2; ++i) names.push_back(Name("data\\otherimg\\st%d", i));
  for (int i = 0; i < 5; ++i) names.push_back(Name("data\\itemicon\\icon%d", i));
  for (int i = 1; i <= 31; ++i) names.push_back(Name("data\\mapchip\\mapchip%02d", i));
  for (int i = 0; i < 15; ++i) names.push_back(Name("data\\mapobject\\mapobject%03d", i));
  names.push_back("data\\battlefield\\fieldbg");
  return names;
}

// Pictures the built-in tables name, with the square side their cell layout
// needs: party sheets, enemy and pet pose sheets (64 x 4 per cell side),
// the field enemies' sprites, the weapon sheets and the actions' effect sheets.
std::vector<std::pair<std::string, int>> TablePictures() {
  std::vector<std::pair<std::string, int>> names;
  for (int c = 0; c < kCharacterCount; ++c) {
    names.push_back({Name("data\\battlecharacter\\battlecharacter%03d", c), 256});
    names.push_back({Name("data\\mapobject\\mapobject%03d", c), 256});
  }
  for (int type = 0; type < kEnemyTypes; ++type) {
    const EnemyTypeData& row = EnemyTypeTable[type];
    names.push_back({Name("data\\battlecharacter\\battlecharacter%03d", 100 + type),
                     256 * std::max(1, row.CellSize)});
    if (row.Name) names.push_back({Name("data\\mapobject\\mapobject%03d", row.FieldImage), 256});
  }
  for (int pet = 0; pet < kPets; ++pet) {
    names.push_back({Name("data\\battlecharacter\\battlecharacter%03d", PetTable[pet].Image),
                     256 * PetTable[pet].CellSize});
  }
  for (int icon = 0; icon < CItemData::kIconCount; icon += 16)  // weapon sheets by icon / 16
    names.push_back({Name("data\\battlecharacter\\weapon%02d", icon / 16), 256});
  // The effects load their images by number: the set-up's halo (67) and
  // first-strike marks (49), the action scripts' images up to 80.
  for (int n = 0; n < 100; ++n)
    names.push_back({Name("data\\battleeffect\\battleeffect%02d", n), 256});
  for (int a = 0; a < 256; ++a) {
    for (int32_t image : ActionTable[a].EffectImages) {
      if (image < 0) break;
      names.push_back({Name("data\\battleeffect\\battleeffect%02d", image), 256});
    }
  }
  return names;
}

bool ReadsAsPicture(const std::string& name, int* side) {
  PaddedBmp padded;
  std::vector<uint32_t> argb;
  if (!ReadBmpPadded(name, padded) || !DecodeBmpImage(padded, 0xFF008080, argb)) return false;
  *side = padded.side;
  return argb.size() == static_cast<size_t>(padded.side) * padded.side;
}

class DataSet : public ScratchFolderTest {
 protected:
  void Generate(const datagen::DataSetOptions& options) {
    std::string failed;
    ASSERT_TRUE(datagen::WriteDataSet(".", options, &failed)) << failed;
  }
};

// Every file the game opens by name is there and is read back by the game's
// own readers: pictures, effects, the music tracks with their loop points
// inside the track, and the help files with their 32 entries.
TEST_F(DataSet, EveryFileTheGameNamesIsReadByTheGamesReaders) {
  Generate({});

  for (const std::string& name : StartUpPictures()) {
    int side = 0;
    EXPECT_TRUE(ReadsAsPicture(name, &side)) << name;
    EXPECT_GE(side, 256) << name;  // sheets keep the cell grids they are cut by
  }
  for (const auto& [name, side_wanted] : TablePictures()) {
    int side = 0;
    EXPECT_TRUE(ReadsAsPicture(name, &side)) << name;
    EXPECT_EQ(side, side_wanted) << name;
  }
  for (const datagen::PictureFile& file : datagen::PictureSet()) {
    std::string name = file.path;
    std::replace(name.begin(), name.end(), '/', '\\');
    int side = 0;
    EXPECT_TRUE(ReadsAsPicture(name, &side)) << name;
  }

  for (int n = 0; n < 64; ++n) {
    const std::string name = Name("data\\se\\%02d.wav", n);
    CTWaveFile wave;
    EXPECT_TRUE(wave.Open(name.c_str())) << name;
    EXPECT_GT(wave.GetDataSize(), 0u) << name;
  }
  for (int track = 1; track < kTrackCount; ++track) {
    const std::string name = Name("data\\bgm\\%02d.ogg", track);
    CTOggFile ogg;
    ASSERT_TRUE(ogg.Open(name.c_str())) << name;
    // The track must reach past its loop point, or the loop would jump nowhere.
    EXPECT_GT(static_cast<int64_t>(ogg.GetLengthMs()), BGMTable[track].LoopStart) << name;
    ogg.Close();
  }

  // Tutorials: title, page count, then per page a caption, a picture number
  // naming a picture that is there, text, and the '*' line.
  for (int t = 0; t < datagen::kTutorialCount; ++t) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(host::ReadWholeFile(Name("data\\tutorial\\tutorial%02d", t), bytes, 16 << 20)) << t;
    std::vector<std::string> lines;
    std::string line;
    for (uint8_t b : bytes) {
      if (b != '\n') {
        line += static_cast<char>(b);
        continue;
      }
      EXPECT_LE(line.size(), 255u);
      lines.push_back(line);
      line.clear();
    }
    ASSERT_GE(lines.size(), 3u);
    const int pages = std::stoi(lines[1]);
    const auto ends_page = [](const std::string& l) { return !l.empty() && l[0] == '*'; };
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), ends_page), pages + 1);
    for (size_t i = 0; i + 2 < lines.size(); ++i) {
      if (lines[i][0] != '*') continue;
      int side = 0;
      EXPECT_TRUE(ReadsAsPicture(Name("data\\tutorial\\%02d", std::stoi(lines[i + 2])), &side))
          << "tutorial " << t << " line " << i + 3;
    }
  }

  std::vector<std::string> help = {"data\\help\\status"};
  for (int n = 0; n < 13; ++n) help.push_back(Name("data\\help\\item%02d", n));
  for (int n = 0; n < 16; ++n) help.push_back(Name("data\\help\\skill%02d", n));
  for (int n = 0; n < 8; ++n) help.push_back(Name("data\\help\\comskill%02d", n));
  for (const std::string& name : help) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(host::ReadWholeFile(name, bytes, 16 << 20)) << name;
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '*'), 32) << name;
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0xFF), 0) << name;  // 0xFF ends a file
  }
}

// The first chapter's start map loads through the game's readers: ground under
// the start tile (4, 5, 3), a ledge one level up, a wall too high to climb, and
// the event file with the map's title.
TEST_F(DataSet, TheFirstMapHasGroundALedgeAndAWall) {
  ASSERT_TRUE(datagen::WriteMapSet("."));
  auto map = std::make_unique<FieldMapRecord>();
  ClearMapGrid(*map);
  ASSERT_TRUE(LoadMapDataFile(*map, datagen::kFirstMapNumber));
  EXPECT_EQ(map->sizeX, 16);
  EXPECT_EQ(map->sizeY, 16);
  struct Case {
    int x, y, ground;
  } cases[] = {{4, 5, 2}, {1, 1, 2}, {15, 15, 2}, {10, 4, 3}, {5, 12, 6}};
  for (const Case& c : cases) {
    EXPECT_EQ(GetGroundHeight(c.x, c.y, 30, *map), c.ground) << c.x << "," << c.y;
  }
  EXPECT_EQ(GetMapCell(4, 5, 3, *map), 0);  // the start cell is open
  EXPECT_EQ(GetMapCell(0, 5, 2, *map), 0);  // row x = 0 is never loaded
  EXPECT_NE(ChipAttributeOf(datagen::kWallChip) & 0x2, 0);  // solid

  std::vector<uint8_t> bytes;
  ASSERT_TRUE(host::ReadWholeFile(Name("data\\event\\event%04d", datagen::kFirstMapNumber), bytes, 16 << 20));
  EventFileContents events;
  ASSERT_TRUE(ReadEventFile(bytes, events));
  EXPECT_STREQ(events.Title, "はじまりの広場");
}

// The game started on the generated data finds every image and effect its
// start-up asks for.
TEST_F(DataSet, TheGameStartsOnItWithNothingMissing) {
  datagen::DataSetOptions options;
  options.sound.last_track = 0;  // one music track is enough here
  Generate(options);

  host::InstallSoundDevice(std::make_shared<host::FakeSoundDevice>());
  ResetSoundLibrary();
  SetTextureLoaderMode(TextureLoaderMode::Synchronous);
  InitGlobalSettings();
  ResetGameFrame();
  ResetSceneTrace();
  Framework.Fullscreen = false;
  InstallGameShell();
  {
    testing_support::FrameDriver driver;
    ASSERT_TRUE(driver.Ok()) << driver.Error();
    driver.Step(30);
    EXPECT_NE(SystemSheet.GetTexture(), host::kNoTexture);
    for (auto& sheet : StatusIconSheets) EXPECT_NE(sheet.GetTexture(), host::kNoTexture);
    for (auto& sheet : ItemIconSheets) EXPECT_NE(sheet.GetTexture(), host::kNoTexture);
    for (auto& sheet : FieldMap.chipSheets) EXPECT_NE(sheet.GetTexture(), host::kNoTexture);
    for (int n = 0; n < 64; ++n) EXPECT_NE(GetBufferManager().Get(n + 8), nullptr) << n;
  }
  SetGameHooks(TestPatternHooks());
  ResetSoundLibrary();
  host::InstallSoundDevice(nullptr);
}

}  // namespace
