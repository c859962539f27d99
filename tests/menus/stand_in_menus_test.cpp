/*
 * Plays the difficulty choice, the save diary and the exit question through the live menu chain
 * under MenuRoot, one simulated frame at a time. The tests open a menu, press logical keys through
 * Frame, then read the menu objects, the recorded OpenMenu calls, SceneChangeFade and
 * PendingDestination. Sound effects are judged by whether their buffers are playing on a fake
 * device, so earlier ones have to be stopped before the key press under test. Menus, input, frame
 * state and sound are globals, which is why setup and teardown both reset them.
 */
#include "menus/stand_in_menus.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "database/month_data.h"
#include "datagen/tone_generator.h"
#include "datagen/wav_writer.h"
#include "game/database_links.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/global_settings.h"
#include "game/save_slots.h"
#include "game/scene_service.h"
#include "game/title_scene.h"
#include "host/key_codes.h"
#include "host/sound_device.h"
#include "platform/framework.h"
#include "platform/input.h"
#include "platform/random.h"
#include "sound/buffer_manager.h"
#include "sound/sound_buffer.h"
#include "sound/sound_calls.h"
#include "sound/vesk_sound.h"
#include "support/menu_recorder.h"
#include "support/scratch_folder.h"
#include "support/shell_log.h"
#include "ui/menu_service.h"

namespace {

class StandInMenus : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    InstallDatabaseLinks();
    ResetSceneTrace();
    ResetMenusForTest();
    ResetGameFrame();
    ResetInput();
    InitGlobalSettings();
    SeedRandom(5);
    GameState = {};
    NewGame(GameState);
    GameState.SoundEffectsOn = 1;

    device_ = std::make_shared<host::FakeSoundDevice>();
    host::InstallSoundDevice(device_);
    ResetSoundLibrary();
    ASSERT_TRUE(GetVeskSound().Init());
    std::filesystem::create_directories("data/se");
    datagen::ToneSpec tone;
    tone.ms = 200;
    // Effect n goes into buffer n + 8, so effect 4 plays from buffer 12. EffectPlaying and
    // StopEffects depend on the same offset.
    for (int n : {1, 2, 4}) {
      char path[32];
      std::snprintf(path, sizeof path, "data/se/%02d.wav", n);
      ASSERT_TRUE(datagen::WriteFileBytes(path, datagen::MakeWav16(datagen::MakeTone(tone), 2, 44100)));
      std::snprintf(path, sizeof path, "data\\se\\%02d.wav", n);
      ASSERT_TRUE(BufferManager::Load(n + 8, path, false, 0));
    }
  }
  void TearDown() override {
    ResetMenusForTest();
    ResetInput();
    ResetGameFrame();
    ResetSoundLibrary();
    host::InstallSoundDevice(nullptr);
    GameState = {};
    ScratchFolderTest::TearDown();
  }

  // A missing buffer counts as silent, so a false result alone does not prove that the effect was
  // loaded.
  static bool EffectPlaying(int32_t n) {
    CVeskSoundBuffer* b = GetBufferManager().Get(n + 8);
    return b != nullptr && b->IsPlaying();
  }
  // There is no null check, so this relies on SetUp having loaded all three buffers.
  static void StopEffects() {
    for (int n : {1, 2, 4}) GetBufferManager().Get(n + 8)->Stop();
  }

  // One frame of the chain with a logical key pressed this frame (-1 none).
  static bool Frame(int key = -1) {
    // A counter of 1 means pressed on this frame. It is cleared again after the update, so the key
    // does not carry over into later frames.
    if (key >= 0) GameSystem.VirtualKeyCounters[key] = 1;
    const bool scene_runs = MenuRoot->Update();
    if (key >= 0) GameSystem.VirtualKeyCounters[key] = 0;
    MenuRoot->Draw();
    return scene_runs;
  }
  // Frames until the chain is empty; false when it is not within 20.
  static bool RunUntilEmpty() {
    // Closing takes several frames. The limit turns a menu that stays open into a failed test
    // instead of an endless loop.
    for (int i = 0; i < 20; ++i) {
      Frame();
      if (MenuRoot->Child == nullptr) return true;
    }
    return false;
  }

  std::shared_ptr<host::FakeSoundDevice> device_;
};

// The road of a new game: the title's New Game, Hard, then the fresh start.
TEST_F(StandInMenus, NewGameHardStartsTheFirstChapter) {
  InitTitle();
  while (TitleScene.TitleFrame < 41) UpdateTitle();
  // The title is driven by UpdateTitle, so the key is set by hand. Left at 1, it would also reach
  // the difficulty menu on the next Frame.
  GameSystem.VirtualKeyCounters[KeyDecide] = 1;
  UpdateTitle();
  GameSystem.VirtualKeyCounters[KeyDecide] = 0;
  auto* difficulty = dynamic_cast<CSelectDifficult*>(MenuRoot->Child);
  ASSERT_NE(difficulty, nullptr);
  EXPECT_EQ(FindOpenMenu(MenuType::SelectDifficult), difficulty);

  EXPECT_FALSE(Frame(KeyDown));
  EXPECT_EQ(difficulty->DifficultyList.Cursor, 1);
  // Silences whatever is still playing, so effect 1 heard below must come from the decide press.
  StopEffects();
  EXPECT_FALSE(Frame(KeyDecide));
  EXPECT_EQ(GameState.Difficulty, 1);
  EXPECT_TRUE(EffectPlaying(1));
  const auto& calls = OpenMenuCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].type, MenuType::SuccessSaveDataMenu);
  // The parent passed is MenuRoot, yet the diary is found below the difficulty menu: opening on
  // the root appends to the end of the chain.
  EXPECT_EQ(calls[1].parent, MenuRoot);
  EXPECT_EQ(calls[1].parameter, 0);
  auto* diary = dynamic_cast<CSuccessSaveDataMenu*>(difficulty->Child);
  ASSERT_NE(diary, nullptr);
  // The key that opened the diary is not read by it as well.
  EXPECT_EQ(diary->State, 0);
  EXPECT_FALSE(SceneChangeFade.Active);
  // Row 0 is the fresh start, marked by -1 in both fields. An empty slot's row has month 0
  // instead.
  EXPECT_EQ(diary->Rows[0].Month, -1);
  EXPECT_EQ(diary->Rows[0].Value, -1);

  // Only the top menu reads input: the difficulty list stays on Hard.
  Frame(KeyUp);
  EXPECT_EQ(difficulty->DifficultyList.Cursor, 1);
  // The KeyUp above went to the diary and may have moved its cursor, so the fresh start row is
  // chosen explicitly.
  diary->SlotList.SetCursor(0);
  Frame(KeyDecide);
  EXPECT_TRUE(SceneChangeFade.Active);
  EXPECT_EQ(PendingDestination.Map, DestinationTable[0].StartMap);
  EXPECT_EQ(GameState.CurrentMonth, 0);
  EXPECT_TRUE(RunUntilEmpty());
  EXPECT_TRUE(Frame());
}

TEST_F(StandInMenus, CancelInTheDifficultyChoiceGoesBackToTheTitle) {
  OpenMenu(MenuType::SelectDifficult, MenuRoot, 0);
  StopEffects();
  Frame(KeyCancel);
  EXPECT_TRUE(EffectPlaying(2));
  EXPECT_EQ(OpenMenuCalls().size(), 1u);
  EXPECT_FALSE(SceneChangeFade.Active);
  EXPECT_TRUE(RunUntilEmpty());
  EXPECT_TRUE(Frame());
}

// A slot that cannot be inherited keeps the diary open; a good one starts.
TEST_F(StandInMenus, InheritingASlot) {
  // Play time is kept in frames, 60 to the second: 223500 frames must show as 3725 seconds in the
  // diary row.
  GameState.PlayTime = 3725 * 60;
  ASSERT_TRUE(WriteSaveSlot(2));
  std::filesystem::create_directories("save");
  // Slot 5 gets a file too short to be a save, while slot 0 has no file, so the two refusals have
  // different causes.
  std::ofstream("save/save05", std::ios::binary) << "bad";
  ResetGameFrame();
  struct Case {
    int32_t slot;
    bool starts;
  } cases[] = {{0, false}, {5, false}, {2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    ResetMenusForTest();
    ResetGameFrame();
    OpenMenu(MenuType::SuccessSaveDataMenu, MenuRoot, 0);
    auto* diary = dynamic_cast<CSuccessSaveDataMenu*>(MenuRoot->Child);
    ASSERT_NE(diary, nullptr);
    EXPECT_NE(diary->Rows[1 + 2].Month, 0);  // a saved slot, not an empty row
    EXPECT_EQ(diary->Rows[1 + 2].PlaySeconds, 3725) << "the slot keeps frames";
    EXPECT_EQ(diary->Rows[1 + 0].Month, 0);
    // The fresh start occupies row 0, so slot n stands at row n + 1; slot 2 is row 3.
    diary->SlotList.SetCursor(1 + c.slot);
    StopEffects();
    Frame(KeyDecide);
    EXPECT_EQ(EffectPlaying(4), !c.starts);
    EXPECT_EQ(SceneChangeFade.Active, c.starts);
    if (c.starts) {
      EXPECT_EQ(PendingDestination.Map, DestinationTable[0].StartMap);
      EXPECT_TRUE(RunUntilEmpty());
    } else {
      // Runs as many frames as RunUntilEmpty allows, so a diary that had begun to close would be
      // gone by the check.
      for (int i = 0; i < 20; ++i) Frame();
      EXPECT_EQ(MenuRoot->Child, diary);
      EXPECT_EQ(diary->State, 0);
    }
  }
}

TEST_F(StandInMenus, ExitQuestion) {
  enum Press { DecideAtOnce, UpThenDecide, Cancel, EscapeAgain };
  struct Case {
    Press press;
    bool to_title;
  } cases[] = {{DecideAtOnce, false}, {UpThenDecide, true}, {Cancel, false}, {EscapeAgain, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.press);
    ResetMenusForTest();
    ResetGameFrame();
    OpenMenu(MenuType::StartMenu, MenuRoot, 0);  // a menu under the question
    OpenMenu(MenuType::ExitYesNo, MenuRoot, 0);
    auto* question = dynamic_cast<CExitYesNo*>(MenuRoot->Child->Child);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->YesNoList.Cursor, 1);  // "いいえ" first
    switch (c.press) {
      case DecideAtOnce: Frame(KeyDecide); break;
      case UpThenDecide: Frame(KeyUp); Frame(KeyDecide); break;
      case Cancel: Frame(KeyCancel); break;
      case EscapeAgain:
        // Escape is read from the raw key counters, not the logical ones that Frame sets, so it is
        // pressed and released by hand.
        Framework.KeyCounters[host::key::Escape] = 1;
        Frame();
        Framework.KeyCounters[host::key::Escape] = 0;
        break;
    }
    EXPECT_EQ(SceneChangeFade.Active, c.to_title);
    if (c.to_title) { EXPECT_EQ(PendingDestination.Map, -2); }
    for (int i = 0; i < 20; ++i) Frame();
    // No closes the question alone; yes closes every menu.
    EXPECT_EQ(FindOpenMenu(MenuType::ExitYesNo), nullptr);
    EXPECT_EQ(MenuRoot->Child == nullptr, c.to_title);
  }
}

}  // namespace
