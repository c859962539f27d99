#pragma once
// Battle effects on the recorder, in a folder of their own that holds the
// generated effect sheets, the item icon sheets and the party's pose sheets,
// over a battle set up with one party member and one enemy. Effects are made
// on a list of the test's own; Replay draws an expected call list on the
// same recorder so that a test compares strips, not its own arithmetic.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_effect.h"
#include "battle/effect_classes.h"
#include "battle_fixture.h"
#include "datagen/battle_picture_set.h"
#include "datagen/picture_set.h"
#include "game/database_links.h"
#include "host/input_device.h"
#include "host/render_device.h"
#include "platform/draw.h"
#include "platform/framework.h"

class EffectTest : public BattleTest {
 protected:
  using Call = host::RecordingDevice::Call;

  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    previous_ = std::filesystem::current_path();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
      if (c == '/') c = '_';  // parameterised names
    folder_ = previous_ / "scratch" / name;
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "data" / "battleeffect");
    std::filesystem::create_directories(folder_ / "data" / "itemicon");
    std::filesystem::create_directories(folder_ / "data" / "battlecharacter");
    std::filesystem::current_path(folder_);
    for (int n = 0; n < 8; ++n) WriteSheet("data\\battleeffect\\battleeffect%02d", n,
                                           datagen::BattleEffectPicture(n));
    for (int n = 0; n < 5; ++n) WriteSheet("data\\itemicon\\icon%d", n, datagen::ItemIconSheetPicture(n));
    for (int n = 0; n < 4; ++n)
      WriteSheet("data\\battlecharacter\\battlecharacter%03d", n, datagen::PartyPoseSheetPicture(n));

    Framework.Release(true);
    auto device = std::make_unique<host::RecordingDevice>();
    rec = device.get();
    ASSERT_TRUE(Framework.InitWithDevice(std::move(device), std::make_unique<host::ScriptedInput>()));
    BattleTest::SetUp();
    for (int n = 0; n < 5; ++n) {
      char path[32];
      std::snprintf(path, sizeof path, "data\\itemicon\\icon%d", n);
      LoadTextureAsync(ItemIconSheets[n], path, 0xFF008080);
    }
    BattleRequest.Party = -1;
    BattleRequest.Leader = kSmallType;
    BattleRequest.Level = 8;
    BattleRequest.Count = 1;
    BattleScene.SetupBattle();
    BattleScene.PartyPool[0].LoadImage(GameState.PartySlots[0]);
    rec->ClearCalls();
  }

  void TearDown() override {
    ClearEffectList(&list);
    ClearEffectList(&BattleScene.FrontEffectList);
    ClearEffectList(&BattleScene.BackEffectList);
    for (TextureHandle& sheet : ItemIconSheets) sheet.Release();
    for (TextureHandle& sheet : sheets_) sheet.Release();
    BattleScene.PartyPool[0].Image.Release();
    BattleTest::TearDown();
    Framework.Release(true);
    std::filesystem::current_path(previous_);
  }

  static void WriteSheet(const char* format, int n, const datagen::Picture& picture) {
    char path[64];
    std::snprintf(path, sizeof path, format, n);
    ASSERT_TRUE(datagen::WriteBmpFile(path, datagen::EncodePicture(picture))) << path;
  }

  CBattleEffect* Make(int32_t type, int32_t x, int32_t y, int32_t c, int32_t d, int32_t blend = 2,
                      uint32_t colour = 0xFFFFFFFF) {
    return CreateBattleEffect(&list, type, x, y, c, d, blend, colour);
  }

  bool InList(const CBattleEffect* effect) const {
    for (const CBattleEffect* e = list.next; e != nullptr; e = e->next)
      if (e == effect) return true;
    return false;
  }

  // Updates (and draws, as the battle does after each update) until the
  // effect has left the list: the number of updates, or -1 when it still
  // lives after `cap`.
  int RunToEnd(CBattleEffect* effect, int cap = 400) {
    for (int n = 1; n <= cap; ++n) {
      UpdateEffectList(&list);
      if (!InList(effect)) return n;
      DrawEffectList(&list);
    }
    return -1;
  }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) UpdateEffectList(&list);
  }

  std::vector<Call> TakeDraws() {
    std::vector<Call> draws = rec->Draws();
    rec->ClearCalls();
    return draws;
  }

  // What the expected calls draw on this recorder.
  std::vector<Call> Replay(const std::function<void()>& calls) {
    TakeDraws();
    calls();
    return TakeDraws();
  }

  // The effect's drawing against the expected calls, strip by strip (state
  // and vertices), both started in blend mode 1 (so that a draw that forgets
  // to choose its mode shows); the effect leaves `mode_after` in force.
  void ExpectDraws(CBattleEffect* effect, const std::function<void()>& calls,
                   int mode_after = BlendNormal) {
    ExpectDrawsOf([effect] { effect->Draw(); }, calls, mode_after);
  }
  // The same for any drawing.
  void ExpectDrawsOf(const std::function<void()>& draw, const std::function<void()>& calls,
                     int mode_after = BlendNormal) {
    TakeDraws();
    SetBlendMode(BlendOpaque);
    TakeDraws();
    draw();
    const std::vector<Call> drawn = TakeDraws();
    EXPECT_EQ(CurrentBlendMode(), mode_after);
    SetBlendMode(BlendOpaque);
    const std::vector<Call> expected = Replay(calls);
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(drawn.size(), expected.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(drawn[i].state == expected[i].state) << "texture " << drawn[i].state.texture
                                                       << " vs " << expected[i].state.texture;
      for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(drawn[i].v[k].x, expected[i].v[k].x) << "vertex " << k;
        EXPECT_EQ(drawn[i].v[k].y, expected[i].v[k].y) << "vertex " << k;
        EXPECT_EQ(drawn[i].v[k].u, expected[i].v[k].u) << "vertex " << k;
        EXPECT_EQ(drawn[i].v[k].v, expected[i].v[k].v) << "vertex " << k;
        EXPECT_EQ(drawn[i].v[k].color, expected[i].v[k].color) << "vertex " << k;
      }
    }
  }

  // The texture a test's own handle holds for image n, to draw the expected
  // calls with.
  TextureHandle& Sheet(int n) {
    TextureHandle& handle = sheets_[n];
    LoadBattleEffectImage(handle, n);
    return handle;
  }

  CBattleEffect list;
  host::RecordingDevice* rec = nullptr;
  TextureHandle sheets_[8];

 private:
  std::filesystem::path previous_, folder_;
};
