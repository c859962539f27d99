// What a combatant draws on the recorder: its pose cell, turned to face its
// way, greyed when fallen; the bob of a flyer, the after-image of DOUBLE!,
// the white flash of a hit; its shadow, status icon and list row; and a party
// member's weapons around its body.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "battle/battle_scene.h"
#include "database/item_data.h"
#include "database/status_data.h"
#include "database/weapon_pose.h"
#include "datagen/system_sheet.h"
#include "game/database_links.h"
#include "effect_fixture.h"
#include "platform/font.h"
#include "platform/texture_cache.h"
#include "ui/plane_window.h"

namespace {

class CharacterDrawing : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    WriteSheet("data\\battlecharacter\\battlecharacter%03d", 100 + kSmallType,
               datagen::EnemyPoseSheetPicture(100 + kSmallType, 1));
    record_.MaxLP = 100;
    record_.CellSize = 1;
    fighter_.Data = &record_;
    ScriptRandom({Draw(1000, 4000)});
    fighter_.Setup(100 + kSmallType, 2, 1, 0);
  }
  void TearDown() override {
    fighter_.Image.Release();
    enemy_.Image.Release();
    EffectTest::TearDown();
  }

  // One body cell as the spec of the pose sheet places it, on the fighter's
  // own sheet.
  void Cell(CBattleCharacter& c, int flip, int code, int x, int y, uint32_t colour) {
    DrawTextureStretched(flip, (code / 4) % 4 * 64, code / 16 * 64, 64, 64, x, y, 128, 128, colour,
                         colour, colour, colour, c.Image);
  }

  CCharacterData record_;
  CBattleCharacter fighter_;  // party side, size 1, standing on (2, 1)
  CEnemyCharacter& enemy_ = BattleScene.EnemyPool[0];
};

TEST_F(CharacterDrawing, TheCellFacesItsWayAndGreysWhenFallen) {
  enemy_.LoadImage(enemy_.ImageId);
  struct Case {
    const char* what;
    bool enemy, turned;
    int32_t hp, fade;
    uint32_t colour, shown;
    int flip, code;
  };
  const Case cases[] = {
      {"party side: as the sheet faces", false, false, 100, 0, 0xFF102030, 0xFF102030, 0, 0},
      {"turned round", false, true, 100, 0, 0xFFFFFFFF, 0xFFFFFFFF, 2, 0},
      {"an enemy faces right", true, false, 100, 0, 0xFFFFFFFF, 0xFFFFFFFF, 2, 0},
      {"fallen: grey by the fade", true, false, 0, 32, 0xFFFFFFFF, 0xFFDFDFDF, 2, 28},
      {"fallen, fade not begun: white", true, false, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF, 2, 28},
      {"fallen, a colour of its own", true, false, 0, 32, 0xFF808080, 0xFF808080, 2, 28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CBattleCharacter& who = c.enemy ? static_cast<CBattleCharacter&>(enemy_) : fighter_;
    who.HP = c.hp;
    who.TurnAround = c.turned;
    who.SetDeathFade(c.fade);
    who.PoseFrames = -1;
    who.QueuedAction = -1;
    who.VelX = 0;
    who.MoveFrames = 0;
    ExpectDrawsOf([&] { who.DrawAt(100, 50, c.colour, 0); },
                  [&] { Cell(who, c.flip, c.code, 100, 50, c.shown); }, BlendOpaque);
  }
}

// Draw puts the cell at the screen position: a flyer bobs by its own rate,
// DOUBLE! draws an after-image first on even frames of the play time, and a
// hit's flash draws the body flat white every third frame of the shake.
TEST_F(CharacterDrawing, BobAfterImageAndFlash) {
  EXPECT_DOUBLE_EQ(fighter_.BobRate, 0.04) << "(3000 + 1000) / 100000";
  fighter_.Colour = 0xFF406080;
  const int x = 64 * 2, y = 64 + 32;  // size 1: the cell's pixel position, 32 lower
  struct Case {
    const char* what;
    int32_t status, play_time, flinch;
    bool flash;
  };
  const Case cases[] = {
      {"plain", -1, 0, 0, false},
      {"a flyer bobs", StatusId::SkyWalk, 0, 0, false},
      {"DOUBLE! on an even frame", StatusId::Double, 2, 0, false},
      {"DOUBLE! on an odd frame", StatusId::Double, 3, 0, false},
      {"a flash frame", -1, 0, 4, true},
      {"a shake frame without the flash", -1, 0, 4, false},
      {"a flash between flash frames", -1, 0, 6, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetStatusSlots(&fighter_);
    if (c.status >= 0) fighter_.AddStatus(c.status, 3);
    GameState.PlayTime = c.play_time;
    fighter_.FrameCounter = 10;
    fighter_.FlinchFrames = c.flinch;
    fighter_.Flash = c.flash;
    fighter_.PoseFrames = -1;
    const int shake = c.flinch > 0 && c.flinch % 2 == 1 ? -4 : 0;
    const int bob = c.status == StatusId::SkyWalk
                        ? static_cast<int>(std::sin(10 * 0.04) * 6 - 24)
                        : 0;
    ExpectDrawsOf([&] { fighter_.Draw(0, 0); },
                  [&] {
                    if (c.status == StatusId::Double && c.play_time % 2 == 0)
                      Cell(fighter_, 0, 0, x + 16, y - 4, 0xFF406080);
                    if (c.flash && c.flinch % 3 == 1) {
                      SetBlendMode(BlendFlat);
                      Cell(fighter_, 0, 0, x + shake, y, 0xFFFFFFFF);
                      SetBlendMode(BlendNormal);
                    } else {
                      Cell(fighter_, 0, 0, x + shake, y + bob, 0xFF406080);
                    }
                  },
                  c.flash && c.flinch % 3 == 1 ? BlendNormal : BlendOpaque);
  }
  // Turned round, the after-image trails on the other side.
  ResetStatusSlots(&fighter_);
  fighter_.AddStatus(StatusId::Double, 3);
  fighter_.TurnAround = true;
  GameState.PlayTime = 0;
  ExpectDrawsOf([&] { fighter_.Draw(0, 0); },
                [&] {
                  Cell(fighter_, 2, 0, x - 16, y - 4, 0xFF406080);
                  Cell(fighter_, 2, 0, x, y, 0xFF406080);
                },
                BlendOpaque);
}

// The shadow: the system sheet's 64 x 48 cell at (0, 144), grown with the
// cell size, under the feet whatever the height.
TEST_F(CharacterDrawing, TheShadowLiesUnderTheFeet) {
  std::filesystem::create_directories("data/otherimg");
  WriteSheet("data\\otherimg\\system", 0, datagen::SystemSheetPicture());
  LoadTextureAsync(SystemSheet, "data\\otherimg\\system", 0xFF008080);
  struct Case {
    int32_t size;
    int x, y, w, h;
  };
  for (const Case& c : {Case{1, 160, 176, 64, 48}, Case{2, 160, 192, 128, 96}}) {
    SCOPED_TRACE(c.size);
    record_.CellSize = c.size;
    fighter_.X = 128;
    fighter_.Y = 64;
    fighter_.Z = 5;
    ExpectDrawsOf([&] { fighter_.DrawShadow(); },
                  [&] {
                    DrawTextureStretched(0, 0, 144, 64, 48, c.x, c.y, c.w, c.h, 0x40000000,
                                         0x40000000, 0x40000000, 0x40000000, SystemSheet);
                  },
                  BlendOpaque);
  }
  SystemSheet.Release();
}

// The status icon over the head: the shown status takes turns every 64 play
// frames, its 32 x 32 cell steps through four frames every 16, and a shadow
// lies 2 pixels right and down of it; a flyer's icon rides 16 higher.
TEST_F(CharacterDrawing, TheStatusIconTakesTurnsOverTheHead) {
  std::filesystem::create_directories("data/otherimg");
  for (int n = 0; n < 2; ++n) {
    WriteSheet("data\\otherimg\\st%d", n, datagen::StatusIconSheetPicture(n));
    char path[32];
    std::snprintf(path, sizeof path, "data\\otherimg\\st%d", n);
    LoadTextureAsync(StatusIconSheets[n], path, 0xFF008080);
  }
  struct Case {
    const char* what;
    int32_t size, play_time;
    std::vector<int32_t> statuses;
    int32_t shown, source_x, source_y, x, y;  // the icon's top left
  };
  // Standing at (128, 64): the icon sits 16 left of the centre and 32s above it.
  const Case cases[] = {
      {"the first slot first", 1, 0, {StatusId::Poison, StatusId::Double}, 0, 0, 0, 176, 96},
      {"the first slot to frame 63, fourth icon frame", 1, 63, {StatusId::Poison, StatusId::Double},
       0, 0, 96, 176, 96},
      {"the second from frame 64", 1, 64, {StatusId::Poison, StatusId::Double}, StatusId::Double, 96,
       0, 176, 96},
      {"a flyer's icon is 16 higher", 1, 16, {StatusId::SkyWalk}, StatusId::SkyWalk, 160, 128 + 32,
       176, 80},
      {"a large body's icon", 2, 0, {StatusId::Ink}, StatusId::Ink, 64, 0, 208, 96},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    record_.CellSize = c.size;
    ResetStatusSlots(&fighter_);
    for (int32_t status : c.statuses) fighter_.AddStatus(status, 3);
    fighter_.X = 128;
    fighter_.Y = 64;
    fighter_.Z = 0;
    GameState.PlayTime = c.play_time;
    TextureHandle& sheet = StatusIconSheets[c.shown / 16];
    ExpectDrawsOf([&] { DrawStatusIcon(&fighter_); },
                  [&] {
                    DrawTextureStretched(0, c.source_x, c.source_y, 32, 32, c.x + 2, c.y + 2, 32,
                                         32, 0x80000000, 0x80000000, 0x80000000, 0x80000000,
                                         sheet);
                    DrawTextureStretched(0, c.source_x, c.source_y, 32, 32, c.x, c.y, 32, 32,
                                         0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, sheet);
                  },
                  BlendOpaque);
  }
  ResetStatusSlots(&fighter_);
  TakeDraws();
  DrawStatusIcon(&fighter_);
  EXPECT_TRUE(TakeDraws().empty()) << "no status, no icon";
  for (TextureHandle& sheet : StatusIconSheets) sheet.Release();
}

// A combatant as a list row: its name, then "Lv." and the level, or with
// flag 2 "撃破数 -" and the defeat count; flag 1 greys the row.
TEST_F(CharacterDrawing, ListRowsShowTheLevelOrTheDefeats) {
  ResetFontSlots();
  ASSERT_TRUE(CreateFontSlot(0, 15, 1000, false, "ＭＳ Ｐゴシック"));
  CPlaneWindow window;
  window.Open(100, 50, 400, 120);
  window.FinishOpening();
  GameState.BestiaryTable[kSmallType].DefeatCount = 12;
  struct Case {
    int32_t flags;
    uint32_t colour;
    bool defeats;
  };
  for (const Case& c : {Case{0, 0xFF000000, false}, Case{1, 0xFFB0B0B0, false},
                        Case{2, 0xFF000000, true}, Case{3, 0xFFB0B0B0, true}}) {
    SCOPED_TRACE(c.flags);
    ExpectDrawsOf([&] { enemy_.DrawInList(&window, 8, 4, c.flags, 0); },
                  [&] {
                    DrawWindowText(&window, enemy_.GetName(), 0, 8, 4, c.colour, 0);
                    if (c.defeats) {
                      DrawWindowText(&window, "撃破数 -", 0, 60, 4, c.colour, 2);
                      DrawWindowText(&window, "12", 0, 20, 4, c.colour, 2);
                    } else {
                      char level[16];
                      std::snprintf(level, sizeof level, "%d", enemy_.Enemy.Level);
                      DrawWindowText(&window, "Lv.", 0, 40, 4, c.colour, 2);
                      DrawWindowText(&window, level, 0, 20, 4, c.colour, 2);
                    }
                  },
                  BlendOpaque);
  }
  ResetFontSlots();
}

// A party member draws the weapon rows of its pose behind (layer 0) and in
// front of (layer 1) its body, each from its own pose table.
TEST_F(CharacterDrawing, APartyMembersWeaponsSitByTheirPoseTables) {
  CPlayerCharacter& member = BattleScene.PartyPool[0];
  CPlayerData* data = member.Member;
  ASSERT_NE(data, nullptr);
  // The first two rows hold two weapons of different cells (row 0 is the
  // main one: a row number of 0 is a real row).
  int32_t weapons[2] = {-1, -1};
  for (int32_t item = 0; item < ItemId::FirstProduce && weapons[1] < 0; ++item) {
    const CItemData* record = ItemTable[item];
    if (record == nullptr || record->Icon < 16) continue;  // a cell that is not its index
    if (weapons[0] < 0) {
      weapons[0] = item;
    } else if (record->Icon % 16 != ItemTable[weapons[0]]->Icon % 16) {
      weapons[1] = item;
    }
  }
  ASSERT_GE(weapons[1], 0);
  data->SetItemEntryCount(0, weapons[0], 1);
  data->SetItemEntryCount(1, weapons[1], 1);
  data->MainWeaponRow = 0;
  data->SecondWeaponRow = 1;
  TextureHandle sheets[2];
  for (int k = 0; k < 2; ++k) {
    const int32_t n = ItemTable[weapons[k]]->Icon / 16;
    WriteSheet("data\\battlecharacter\\weapon%02d", n, datagen::WeaponSheetPicture(n));
    char path[48];
    std::snprintf(path, sizeof path, "data\\battlecharacter\\weapon%02d", n);
    LoadTextureAsync(sheets[k], path, 0xFF008080);
  }
  member.LoadWeaponImages();
  ASSERT_TRUE(member.HasSecondWeapon());
  for (TextureHandle& sheet : sheets) ASSERT_NE(sheet.GetTexture(), host::kNoTexture);

  // A pose in which both weapons show, offset, at places that differ.
  const int32_t id = member.ImageId;
  int32_t code = -1;
  for (int32_t p = 0; p < 64 && code < 0; ++p) {
    const WeaponPoseEntry& a = GetWeaponPose(false, id, p);
    const WeaponPoseEntry& b = GetWeaponPose(true, id, p);
    if (a.visible && b.visible && a.y != 0 && a.x != b.x && a.y != b.y) code = p;
  }
  ASSERT_GE(code, 0);
  member.VelX = 0;
  member.MoveFrames = 0;
  member.PoseCode = code;
  member.PoseFrames = 5;
  member.SetWeaponAngle(0.25);

  for (bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored);
    member.TurnAround = mirrored;
    const int x = 100, y = 50;
    const uint32_t colour = 0xFFC0C0C0;
    auto weapon = [&](int layer, bool second) {
      const WeaponPoseEntry& pose = GetWeaponPose(second, id, code);
      if (pose.layer != layer) return;
      const int32_t cell = ItemTable[weapons[second ? 1 : 0]]->Icon % 16;
      const double angle = (0.25 + pose.angle) * (mirrored ? -1 : 1);
      const int cx = mirrored ? x + 128 - 2 * pose.x : x + 2 * pose.x;
      DrawTextureRotated(pose.mirror ? 2 : 0, (cell % 8) * 32, (cell / 8) * 128, 32, 128, cx,
                         y + 2 * pose.y, 32, 128, colour, colour, colour, colour, angle,
                         sheets[second ? 1 : 0]);
    };
    TakeDraws();
    member.DrawAt(x, y, colour, 1);
    EXPECT_EQ(TakeDraws().size(), 3u) << "both weapons and the body";
    ExpectDrawsOf([&] { member.DrawAt(x, y, colour, 1); },
                  [&] {
                    weapon(0, false);
                    weapon(0, true);
                    Cell(member, mirrored ? 2 : 0, code, x, y, colour);
                    weapon(1, false);
                    weapon(1, true);
                  },
                  BlendOpaque);
    ExpectDrawsOf([&] { member.DrawAt(x, y, colour, 0); },
                  [&] { Cell(member, mirrored ? 2 : 0, code, x, y, colour); }, BlendOpaque);
  }
  for (TextureHandle& sheet : sheets) sheet.Release();
  member.WeaponImage.Release();
  member.SecondWeaponImage.Release();
}

}  // namespace
