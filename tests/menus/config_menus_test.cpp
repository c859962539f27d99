/*
 * Drives three settings screens, the in-game options, the key configuration and a small global
 * one, and checks their effect on GameState, GlobalSettings, the input map, the framework and the
 * settings file. A test opens a screen through OpenMenu, runs frames with keys or pad counters,
 * and reads back the state the screen changed. Selectors take their values when a screen opens, so
 * options are set first and the menus reset before another opening. ConfigMusic adds a sound
 * device and a track on disk, and ConfigDrawing compares recorded draws and text instead of state.
 */
#include "menus/config_menus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "datagen/ogg_writer.h"
#include "datagen/tone_generator.h"
#include "game/database_links.h"
#include "game/game_state.h"
#include "game/global_settings.h"
#include "game/sound_helpers.h"
#include "host/clock.h"
#include "host/file_system.h"
#include "host/sound_device.h"
#include "platform/framework.h"
#include "platform/input.h"
#include "sound/buffer_manager.h"
#include "sound/sound_buffer.h"
#include "sound/sound_calls.h"
#include "sound/vesk_sound.h"
#include "support/menu_recorder.h"
#include "support/scratch_folder.h"
#include "support/shell_platform_recorder.h"
#include "support/sound_effect_log.h"
#include "ui/golden_draws.h"

namespace {

// One frame of the chain with a logical key pressed (-1 none).
void Frame(int key = -1) {
  UpdateMenusWithKey(key);
}

// The settings file as the next start-up would read it.
GlobalSettingsRecord SettingsOnDisk() {
  std::vector<uint8_t> bytes;
  // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros need a function returning void.
  // After a failed read the decoder still runs on whatever the buffer holds.
  EXPECT_TRUE(host::ReadWholeFile(kGlobalSettingsFile, bytes, 4096)) << "no settings file";
  return DecodeGlobalSettings(bytes);
}

class ConfigMenus : public ScratchFolderTest {
 protected:
  // The screens write to globals that outlive a test, so both SetUp and TearDown put them back.
  // The base SetUp runs first and its TearDown last, which keeps all of this within the scratch
  // folder's lifetime.
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ResetMenusForTest();
    ResetInput();
    InitGlobalSettings();
    GameState = {};
    NewGame(GameState);
    Framework.Fullscreen = false;
    // Starts with the pointer shown, so that going to full screen makes one counted cursor change.
    Framework.CursorShown = true;
  }
  void TearDown() override {
    ResetMenusForTest();
    ResetInput();
    InitGlobalSettings();
    Framework.Fullscreen = false;
    GameState = {};
    ScratchFolderTest::TearDown();
  }

  template <class Menu>
  static Menu* Open(MenuType type) {
    // A menu of another class gives null here rather than a wrongly typed pointer.
    return dynamic_cast<Menu*>(OpenMenu(type, MenuRoot, 0));
  }

  // As a member it is built before SetUp and destroyed after TearDown, so it covers the resets as
  // well.
  ShellPlatformRecorder platform_;
};

const char* ChoiceName(CSelectWindow& selector) {
  CElement* choice = selector.GetSelected();
  return choice != nullptr ? choice->Name : "(none)";
}

// Each selector opens on the choice that shows the option's value, the
// first listed being the one shown first; an out-of-range cursor memory
// still lands on one of its three choices.
TEST_F(ConfigMenus, EachSelectorOpensOnTheCurrentValue) {
  // The memory value is held to 0 to 2: 7 shows the choice for 2 and -4 the one for 0. The shown
  // texts follow the order of the option rows.
  struct Case {
    uint8_t music, effects;
    int32_t cursor_memory;
    uint8_t brisk, angle, dash, fullscreen;
    const char* shown[7];
  } cases[] = {
      {1, 1, 1, 1, 0, 0, 0,
       {"再生する", "再生する", "カテゴリのみ記憶", "テキパキ", "右に45°", "歩き", "ウインドウ"}},
      {0, 0, 2, 0, 1, 1, 1,
       {"再生しない", "再生しない", "全て記憶", "まったり", "左に45°", "ダッシュ", "フルスクリーン"}},
      {1, 0, 0, 1, 1, 0, 0,
       {"再生する", "再生しない", "記憶しない", "テキパキ", "左に45°", "歩き", "ウインドウ"}},
      {1, 1, 7, 1, 0, 0, 0,
       {"再生する", "再生する", "全て記憶", "テキパキ", "右に45°", "歩き", "ウインドウ"}},
      {1, 1, -4, 1, 0, 0, 0,
       {"再生する", "再生する", "記憶しない", "テキパキ", "右に45°", "歩き", "ウインドウ"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cursor_memory);
    // Each case needs a fresh menu, since the selectors pick their choices as the menu opens.
    ResetMenusForTest();
    GameState.MusicOn = c.music;
    GameState.SoundEffectsOn = c.effects;
    GameState.BattleCursorMode = c.cursor_memory;
    GameState.BriskBattle = c.brisk;
    GameState.MapAngleLeft = c.angle;
    GameState.DashByDefault = c.dash;
    GlobalSettings.Fullscreen = c.fullscreen;
    auto* menu = Open<CConfigMenu>(MenuType::ConfigMenu);
    ASSERT_NE(menu, nullptr);
    for (int32_t k = 0; k < 7; ++k) EXPECT_STREQ(ChoiceName(menu->Selectors[k]), c.shown[k]) << k;
  }
}

TEST_F(ConfigMenus, TheWindowsStandWhereTheScreenPutsThem) {
  auto* menu = Open<CConfigMenu>(MenuType::ConfigMenu);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->OptionList.X, 40);
  EXPECT_EQ(menu->OptionList.Y, 20);
  EXPECT_EQ(menu->OptionList.Width, 520);
  EXPECT_EQ(menu->OptionList.Count, 8);
  EXPECT_EQ(menu->OptionList.VisibleRows, 8);
  EXPECT_EQ(menu->OptionList.RowHeight, 40);
  const char* rows[8] = {"ＢＧＭの再生",     "効果音の再生",   "カーソルの記憶(戦闘中)",
                         "戦闘スピード",     "マップ移動の角度", "通常の移動方法",
                         "フルスクリーン",   "ゲームパッドの設定"};
  for (int32_t i = 0; i < 8; ++i) EXPECT_STREQ(menu->OptionList.Rows[i]->Name, rows[i]) << i;
  for (int32_t k = 0; k < 7; ++k) {
    EXPECT_EQ(menu->Selectors[k].X, 290) << k;
    // One selector stands beside each option row, at the row height of 40: the first at 40, the
    // seventh at 280. The eighth row, for the pad, has none.
    EXPECT_EQ(menu->Selectors[k].Y, 40 + 40 * k) << k;
    EXPECT_EQ(menu->Selectors[k].Width, 220) << k;
    EXPECT_EQ(menu->Selectors[k].Count, k == 2 ? 3 : 2) << k;
  }
  // Right under the list, and in place at once.
  EXPECT_EQ(menu->HelpWindow.X, 40);
  // The list starts at 20 and is 352 high, eight rows of 40 and 32 more, so the help begins at
  // 372. Y, TargetY and HomeY agree, so it does not slide in.
  EXPECT_EQ(menu->HelpWindow.Y, 372);
  EXPECT_EQ(menu->HelpWindow.TargetY, 372);
  EXPECT_EQ(menu->HelpWindow.HomeY, 372);
  EXPECT_EQ(menu->HelpWindow.Width, 520);
  EXPECT_EQ(menu->HelpWindow.Height, 90);
  EXPECT_TRUE(menu->HelpWindow.Visible);
  EXPECT_EQ(menu->HelpWindow.OpenState, 0);
}

// Left and right on a row change that option at once, the selector's step
// sound plays, and the settings file is written again; the other rows'
// selectors do not move.
TEST_F(ConfigMenus, LeftAndRightChangeTheCursorRowsOptionAndRewriteTheFile) {
  // Choices wrap at both ends. The cursor memory runs 2, 1, 0 to the right, so from 1 a step right
  // gives 0 and a step left gives 2.
  struct Case {
    int32_t row;
    int key;
    const char* field;
    int32_t before, after;
  } cases[] = {
      {1, KeyRight, "effects", 1, 0}, {2, KeyRight, "cursor memory", 1, 0},
      {2, KeyLeft, "cursor memory", 1, 2}, {3, KeyLeft, "battle speed", 1, 0},
      {4, KeyRight, "map angle", 0, 1},     {5, KeyRight, "movement", 0, 1},
      {6, KeyLeft, "full screen", 0, 1},
  };
  // A name without its own branch falls through to the full screen setting, so a case for a new
  // option needs a new branch here.
  auto read = [](const char* field) -> int32_t {
    const std::string f = field;
    if (f == "effects") return GameState.SoundEffectsOn;
    if (f == "cursor memory") return GameState.BattleCursorMode;
    if (f == "battle speed") return GameState.BriskBattle;
    if (f == "map angle") return GameState.MapAngleLeft;
    if (f == "movement") return GameState.DashByDefault;
    return GlobalSettings.Fullscreen;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    ResetMenusForTest();
    GameState = {};
    NewGame(GameState);
    InitGlobalSettings();
    // With the old file gone, the read after the key press can only succeed if the change wrote a
    // new one.
    std::filesystem::remove("save/gsave");
    auto* menu = Open<CConfigMenu>(MenuType::ConfigMenu);
    ASSERT_NE(menu, nullptr);
    Frame();
    menu->OptionList.SetCursor(c.row);
    ASSERT_EQ(read(c.field), c.before);
    SoundEffectLog sounds;
    GameState.SoundEffectsOn = 1;  // the log switched effects on; keep the option's value
    Frame(c.key);
    EXPECT_EQ(sounds.Take(), std::vector<int32_t>{0}) << "the selector's step";
    EXPECT_EQ(read(c.field), c.after);
    EXPECT_EQ(SettingsOnDisk().Fullscreen, GlobalSettings.Fullscreen) << "written at the change";
    // SlideFrames stays 0 on a selector that was not stepped, so a key that also reached another
    // row shows up here.
    for (int32_t k = 0; k < 7; ++k) {
      if (k != c.row) {
        EXPECT_EQ(menu->Selectors[k].SlideFrames, 0) << "selector " << k << " moved";
      }
    }
    EXPECT_EQ(menu->State, 0);
  }
  EXPECT_EQ(Framework.Fullscreen, true) << "the last case switched to full screen";
  // The full screen case comes last and the count is not reset between cases, so 1 also shows that
  // no earlier option touched the pointer.
  EXPECT_EQ(platform_.cursor_changes, 1) << "the pointer hides in full screen";
}

// Stepping right through every choice of a row sets each choice's value in
// turn, back to the first.
TEST_F(ConfigMenus, EveryChoiceSetsItsValue) {
  struct Case {
    int32_t row;
    std::vector<int32_t> values;  // after each step right from the first choice
  } cases[] = {
      {0, {0, 1}}, {1, {0, 1}}, {2, {1, 0, 2}}, {3, {0, 1}}, {4, {0, 1}}, {5, {0, 1}}, {6, {0, 1}},
  };
  auto read = [](int32_t row) -> int32_t {
    switch (row) {
      case 0: return GameState.MusicOn;
      case 1: return GameState.SoundEffectsOn;
      case 2: return GameState.BattleCursorMode;
      case 3: return GameState.BriskBattle;
      case 4: return GameState.MapAngleLeft;
      case 5: return GameState.DashByDefault;
      default: return GlobalSettings.Fullscreen;
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    ResetMenusForTest();
    // Each option starts at the value of its first listed choice. For the cursor memory that is 2,
    // and three steps right give 1, 0 and 2 again.
    GameState.MusicOn = 1;
    GameState.SoundEffectsOn = 1;
    GameState.BattleCursorMode = 2;
    GameState.BriskBattle = 1;
    GameState.MapAngleLeft = 1;
    GameState.DashByDefault = 1;
    GlobalSettings.Fullscreen = 1;
    auto* menu = Open<CConfigMenu>(MenuType::ConfigMenu);
    ASSERT_NE(menu, nullptr);
    Frame();
    menu->OptionList.SetCursor(c.row);
    for (size_t step = 0; step < c.values.size(); ++step) {
      // The presses come on consecutive frames, so a step must count even while the selector is
      // still sliding from the one before.
      Frame(KeyRight);
      EXPECT_EQ(read(c.row), c.values[step]) << "step " << step;
    }
  }
}

TEST_F(ConfigMenus, DecideOnThePadRowOpensTheKeyConfigurationAndCancelCloses) {
  auto* menu = Open<CConfigMenu>(MenuType::ConfigMenu);
  ASSERT_NE(menu, nullptr);
  Frame();
  SoundEffectLog sounds;
  // Decide is tried on the seven option rows; the one menu call counted afterwards is the opening
  // of this menu itself.
  for (int32_t row = 0; row < 7; ++row) {
    menu->OptionList.SetCursor(row);
    Frame(KeyDecide);
  }
  EXPECT_EQ(OpenMenuCalls().size(), 1u) << "decide on an option row does nothing";
  EXPECT_TRUE(sounds.Take().empty());

  menu->OptionList.SetCursor(7);
  Frame(KeyDecide);
  ASSERT_EQ(OpenMenuCalls().size(), 2u);
  EXPECT_EQ(OpenMenuCalls()[1].type, MenuType::KeyConfigMenu);
  EXPECT_EQ(OpenMenuCalls()[1].parent, menu);
  EXPECT_EQ(OpenMenuCalls()[1].parameter, 0);
  EXPECT_NE(dynamic_cast<CKeyConfigMenu*>(menu->Child), nullptr);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{1});

  // Under the key configuration the options take no keys.
  const int32_t cursor = menu->OptionList.Cursor;
  Frame(KeyUp);
  EXPECT_EQ(menu->OptionList.Cursor, cursor);
  menu->Child->Close();
  // The child stays attached while it closes; fifteen frames are enough for it to go and for Child
  // to become null.
  for (int i = 0; i < 15; ++i) Frame();
  EXPECT_EQ(menu->Child, nullptr);

  sounds.Take();  // the key list's own cursor step
  std::filesystem::remove("save/gsave");
  GameState.MapAngleLeft = 1;  // an event changed it behind the menu: the close takes the selector's
  Frame(KeyCancel);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{2});
  EXPECT_EQ(menu->State, 1);
  EXPECT_EQ(GameState.MapAngleLeft, 0) << "the close applies every selector once more";
  EXPECT_TRUE(std::filesystem::exists("save/gsave")) << "and writes the settings";
  // A window is open at 12 and closing above it, so 13 is where a fully open window stands once
  // the close has begun. The selectors need only be past 12.
  EXPECT_EQ(menu->OptionList.OpenState, 25 - 12);
  EXPECT_EQ(menu->HelpWindow.OpenState, 25 - 12);
  for (CSelectWindow& selector : menu->Selectors) EXPECT_GT(selector.OpenState, 12);
}

// Only the cursor row's selector animates its arrows; the others stand still.
TEST_F(ConfigMenus, OnlyTheCursorRowsSelectorCountsItsFrames) {
  auto* menu = Open<CConfigMenu>(MenuType::ConfigMenu);
  ASSERT_NE(menu, nullptr);
  // Row 0 has the cursor at first, so five frames count to 5. Once the cursor leaves, that counter
  // goes back to 0 instead of stopping at 5, and the new row's selector starts at 1.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(menu->Selectors[0].FrameCounter, 5);
  menu->OptionList.SetCursor(3);
  Frame();
  EXPECT_EQ(menu->Selectors[0].FrameCounter, 0);
  EXPECT_EQ(menu->Selectors[3].FrameCounter, 1);
}

// The music option: off stops the playing track at once, on starts the
// current track again from its beginning.
class ConfigMusic : public ConfigMenus {
 protected:
  // The clock and the fake device are in place before Init, so the sound library starts on them
  // and not on real ones. The track is written after the base SetUp because its path is relative
  // to the test's folder.
  void SetUp() override {
    ConfigMenus::SetUp();
    host::SetClock(&clock_);
    host::InstallSoundDevice(std::make_shared<host::FakeSoundDevice>());
    ResetSoundLibrary();
    ASSERT_TRUE(GetVeskSound().Init());
    std::filesystem::create_directories("data/bgm");
    datagen::ToneSpec tone;
    tone.ms = 500;
    ASSERT_TRUE(datagen::WriteOggFile("data/bgm/04.ogg", datagen::MakeTone(tone), datagen::OggSpec{}));
  }
  void TearDown() override {
    // Undone in the reverse order, with the clock taken out before clock_ is destroyed along with
    // the fixture.
    ResetSoundLibrary();
    host::InstallSoundDevice(nullptr);
    host::SetClock(nullptr);
    ConfigMenus::TearDown();
  }
  // Relies on the music sitting in buffer 0. The test asserts that the result is not null before
  // it uses it.
  static CVeskSoundBuffer* Music() { return GetBufferManager().Get(0); }

  host::ManualClock clock_;
};

TEST_F(ConfigMusic, MusicOffStopsTheTrackAndOnRestartsIt) {
  PlayBGM(4, false);
  ASSERT_NE(Music(), nullptr);
  // Kept only to compare addresses. It must not be used as a buffer after the restart, which puts
  // another one in its place.
  CVeskSoundBuffer* first = Music();
  auto* menu = Open<CConfigMenu>(MenuType::ConfigMenu);
  ASSERT_NE(menu, nullptr);
  Frame();
  // The cursor opens on the music row, so right steps straight from on to off.
  Frame(KeyRight);
  EXPECT_EQ(GameState.MusicOn, 0);
  // Off stops the buffer but leaves it in place, and the track number is kept so that switching on
  // knows what to start.
  ASSERT_NE(Music(), nullptr);
  EXPECT_FALSE(Music()->IsPlaying());
  EXPECT_EQ(GameState.CurrentBGM, 4) << "the track is still the current one";

  for (int i = 0; i < 13; ++i) Frame();  // the slide ends
  Frame(KeyLeft);
  EXPECT_EQ(GameState.MusicOn, 1);
  ASSERT_NE(Music(), nullptr);
  EXPECT_NE(Music(), first) << "loaded again, so it starts from its beginning";
  EXPECT_TRUE(Music()->IsPlaying());
  EXPECT_EQ(GameState.CurrentBGM, 4);
}

// The key configuration: the pad input pressed on a key row is that key's.
TEST_F(ConfigMenus, APadButtonPressedOnAKeyRowBecomesThatKeys) {
  // The cases mark 4 and 19 as the ends of the range that is accepted. Inputs 0 to 3 and input 20
  // are passed over, and of several pressed together the lowest accepted one wins: 9 and 12 give
  // 9, 3 and 7 give 7.
  struct Case {
    int32_t row;
    std::vector<int32_t> pressed;  // pad inputs whose counter is 1
    int32_t key;
    int32_t stored;  // -1: unchanged
  } cases[] = {
      {0, {8}, KeyDecide, 8},        {1, {19}, KeyMenu, 19},   {2, {4}, KeyCancel, 4},
      {0, {9, 12}, KeyDecide, 9},    {0, {0, 1, 2, 3}, KeyDecide, -1},
      {1, {20}, KeyMenu, -1},        {2, {3, 7}, KeyCancel, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "row " << c.row << " first input " << c.pressed[0]);
    ResetMenusForTest();
    InitGlobalSettings();
    // Init resets the settings record, while Apply puts it in force, so that PadMap does not still
    // hold the previous case's button.
    ApplyGlobalSettings(GlobalSettings);
    std::filesystem::remove("save/gsave");
    auto* menu = Open<CKeyConfigMenu>(MenuType::KeyConfigMenu);
    ASSERT_NE(menu, nullptr);
    Frame();
    menu->KeyList.SetCursor(c.row);
    SoundEffectLog sounds;
    // The counters are set by hand and cleared after the frame, so each input counts as newly
    // pressed for that frame alone.
    for (int32_t input : c.pressed) Framework.PadCounters[input] = 1;
    Frame();
    for (int32_t input : c.pressed) Framework.PadCounters[input] = 0;
    // An unchanged key still has its default, the input with the key's own number: 4, 5 or 6.
    const int32_t expected = c.stored >= 0 ? c.stored : c.key;
    EXPECT_EQ(GlobalSettings.PadButtons[c.key], expected);
    if (c.stored >= 0) {
      EXPECT_EQ(sounds.Take(), std::vector<int32_t>{1});
      EXPECT_EQ(SettingsOnDisk().PadButtons[c.key], c.stored) << "written at once";
      EXPECT_EQ(GameSystem.PadMap[c.key], c.stored) << "and in force";
    } else {
      EXPECT_TRUE(sounds.Take().empty());
      // The file was removed above, so its absence shows that a refused input writes nothing.
      EXPECT_FALSE(std::filesystem::exists("save/gsave"));
    }
    EXPECT_EQ(menu->State, 0);
  }
}

// A held pad input counts only on its first frame.
TEST_F(ConfigMenus, AHeldPadButtonIsTakenOnce) {
  auto* menu = Open<CKeyConfigMenu>(MenuType::KeyConfigMenu);
  ASSERT_NE(menu, nullptr);
  Frame();
  SoundEffectLog sounds;
  // A counter of 5 stands for an input already held for some frames; only a counter of 1 is taken
  // as a press.
  Framework.PadCounters[10] = 5;
  Frame();
  EXPECT_TRUE(sounds.Take().empty());
  EXPECT_EQ(GlobalSettings.PadButtons[KeyDecide], KeyDecide);
}

TEST_F(ConfigMenus, TheEndRowClosesOnAnyDecideCountAndCancelDoesNothing) {
  // A count other than 0 closes: a fresh press, a long hold of 30 and the -1 case alike.
  struct Case {
    int32_t decide_counter;
    bool closes;
  } cases[] = {{1, true}, {30, true}, {-1, true}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.decide_counter);
    ResetMenusForTest();
    auto* menu = Open<CKeyConfigMenu>(MenuType::KeyConfigMenu);
    ASSERT_NE(menu, nullptr);
    Frame();
    menu->KeyList.SetCursor(3);
    SoundEffectLog sounds;
    Frame(KeyCancel);
    EXPECT_EQ(menu->State, 0) << "cancel does nothing here";
    // Written straight into the counter, because the cases need more than the fresh press that
    // Frame gives.
    GameSystem.VirtualKeyCounters[KeyDecide] = c.decide_counter;
    Frame();
    GameSystem.VirtualKeyCounters[KeyDecide] = 0;
    EXPECT_EQ(menu->State, c.closes ? 1 : 0);
    // Closing from this row plays sound 21, where cancel on the other two screens plays 2.
    EXPECT_EQ(sounds.Take(), c.closes ? std::vector<int32_t>{21} : std::vector<int32_t>{});
    if (c.closes) {
      EXPECT_GT(menu->KeyList.OpenState, 12);
    }
  }
}

// The decide key held down while the cursor comes onto "終了" closes the
// screen on that very frame.
TEST_F(ConfigMenus, ArrivingOnTheEndRowWithDecideHeldCloses) {
  auto* menu = Open<CKeyConfigMenu>(MenuType::KeyConfigMenu);
  ASSERT_NE(menu, nullptr);
  Frame();
  menu->KeyList.SetCursor(2);
  GameSystem.VirtualKeyCounters[KeyDecide] = 40;
  // Moves from row 2 to 3. The list must take its key before the end row is checked, or the close
  // would come a frame later.
  Frame(KeyDown);
  GameSystem.VirtualKeyCounters[KeyDecide] = 0;
  EXPECT_EQ(menu->KeyList.Cursor, 3);
  EXPECT_EQ(menu->State, 1);
}

// Under a menu opened over it, the key configuration neither moves its
// cursor nor takes a pad button.
TEST_F(ConfigMenus, TheKeyConfigurationTakesInputOnlyAsTheTopMenu) {
  auto* menu = Open<CKeyConfigMenu>(MenuType::KeyConfigMenu);
  ASSERT_NE(menu, nullptr);
  Frame();
  AppendTraceMenu("over");
  Frame(KeyDown);
  EXPECT_EQ(menu->KeyList.Cursor, 0);
  // Input 8 on this row is accepted when the screen is on top, so it is the menu above that keeps
  // the default in place.
  Framework.PadCounters[8] = 1;
  Frame();
  Framework.PadCounters[8] = 0;
  EXPECT_EQ(GlobalSettings.PadButtons[KeyDecide], KeyDecide);
}

// A key given its button survives the restart: the next start-up reads it
// from the settings file and puts it in force.
TEST_F(ConfigMenus, AChangedKeySurvivesARestart) {
  auto* menu = Open<CKeyConfigMenu>(MenuType::KeyConfigMenu);
  ASSERT_NE(menu, nullptr);
  Frame();
  menu->KeyList.SetCursor(2);
  Framework.PadCounters[11] = 1;
  Frame();
  Framework.PadCounters[11] = 0;
  ResetMenusForTest();

  // Stands for the restart: the settings and the input map go back to their defaults in memory,
  // and the saved file stays.
  InitGlobalSettings();
  ResetInput();
  // Without this check, a map that had simply kept 11 would pass the test below.
  ASSERT_EQ(GameSystem.PadMap[KeyCancel], KeyCancel);
  ReadGlobalSettings();
  EXPECT_EQ(GlobalSettings.PadButtons[KeyCancel], 11);
  EXPECT_EQ(GlobalSettings.PadButtons[KeyDecide], 4);
  EXPECT_EQ(GameSystem.PadMap[KeyCancel], 11);
}

TEST_F(ConfigMenus, TheKeyListStandsAtItsPlace) {
  auto* menu = Open<CKeyConfigMenu>(MenuType::KeyConfigMenu);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->KeyList.X, 160);
  EXPECT_EQ(menu->KeyList.Y, 80);
  EXPECT_EQ(menu->KeyList.Width, 420);
  EXPECT_EQ(menu->KeyList.VisibleRows, 4);
  ASSERT_EQ(menu->KeyList.Count, 4);
  const char* names[4] = {"決定・調べる", "メニュー・ヘルプ", "キャンセル・ダッシュ", "終了"};
  // The values are the key numbers that index PadButtons; the end row belongs to no key and has
  // -1.
  const int32_t values[4] = {4, 5, 6, -1};
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_STREQ(menu->KeyList.Rows[i]->Name, names[i]);
    EXPECT_EQ(menu->KeyList.Rows[i]->Value, values[i]);
  }
}

// The small screen: full screen and the pad only.
TEST_F(ConfigMenus, TheGlobalScreenSetsFullScreenOnCloseAndOpensTheKeys) {
  for (uint8_t fullscreen : {0, 1}) {
    // Without the cast the uint8_t would be printed as a character.
    SCOPED_TRACE(static_cast<int>(fullscreen));
    ResetMenusForTest();
    GlobalSettings.Fullscreen = fullscreen;
    auto* menu = Open<CGlobalConfigMenu>(MenuType::GlobalConfigMenu);
    ASSERT_NE(menu, nullptr);
    EXPECT_STREQ(ChoiceName(menu->ScreenSelector), fullscreen ? "する" : "しない");
    EXPECT_EQ(menu->ScreenSelector.X, 260);
    EXPECT_EQ(menu->ScreenSelector.Y, 60);
    EXPECT_EQ(menu->ScreenSelector.Width, 170);
    EXPECT_EQ(menu->GlobalList.X, 40);
    EXPECT_EQ(menu->GlobalList.Y, 40);
    EXPECT_EQ(menu->GlobalList.Width, 420);
    ASSERT_EQ(menu->GlobalList.Count, 2);
    EXPECT_STREQ(menu->GlobalList.Rows[0]->Name, "フルスクリーン");
    EXPECT_STREQ(menu->GlobalList.Rows[1]->Name, "ゲームパッドの設定");
  }
  ResetMenusForTest();
  GlobalSettings.Fullscreen = 0;
  auto* menu = Open<CGlobalConfigMenu>(MenuType::GlobalConfigMenu);
  Frame();
  menu->GlobalList.SetCursor(1);
  Frame(KeyRight);
  EXPECT_STREQ(ChoiceName(menu->ScreenSelector), "しない") << "only on the first row";
  SoundEffectLog sounds;
  Frame(KeyDecide);
  // Two calls are the global screen's own opening and this one, as ResetMenusForTest clears the
  // record of earlier ones.
  ASSERT_EQ(OpenMenuCalls().size(), 2u);
  EXPECT_EQ(OpenMenuCalls()[1].type, MenuType::KeyConfigMenu);
  EXPECT_EQ(OpenMenuCalls()[1].parent, menu);
  menu->Child->Close();
  // Gives the child time to close before the keys go to this screen again.
  for (int i = 0; i < 15; ++i) Frame();

  menu->GlobalList.SetCursor(0);
  Frame(KeyRight);
  EXPECT_STREQ(ChoiceName(menu->ScreenSelector), "する");
  EXPECT_EQ(GlobalSettings.Fullscreen, 0) << "taken only at the close";
  sounds.Take();
  // Cancel keeps the change rather than dropping it: it applies the selector, writes the file and
  // switches the window mode.
  Frame(KeyCancel);
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{2});
  EXPECT_EQ(menu->State, 1);
  EXPECT_EQ(GlobalSettings.Fullscreen, 1);
  EXPECT_EQ(SettingsOnDisk().Fullscreen, 1);
  EXPECT_TRUE(Framework.Fullscreen);

  // And back: "しない" is the window.
  ResetMenusForTest();
  menu = Open<CGlobalConfigMenu>(MenuType::GlobalConfigMenu);
  Frame();
  // The setting is still 1 from the last close, so the screen opens on "する" and one step right
  // changes it.
  Frame(KeyRight);
  EXPECT_STREQ(ChoiceName(menu->ScreenSelector), "しない");
  Frame(KeyCancel);
  EXPECT_EQ(GlobalSettings.Fullscreen, 0);
  EXPECT_EQ(SettingsOnDisk().Fullscreen, 0);
  EXPECT_FALSE(Framework.Fullscreen);
}

// What the screens draw, on the recorder.
class ConfigDrawing : public GoldenDrawFixture {
 protected:
  void SetUp() override {
    GoldenDrawFixture::SetUp();
    ResetMenusForTest();
    ResetInput();
    InitGlobalSettings();
    GameState = {};
    NewGame(GameState);
  }
  void TearDown() override {
    ResetMenusForTest();
    // A test that stops at a failed assertion skips its own clean-up, so the observer is removed
    // here as well.
    DrawnTextObserver = nullptr;
    GameState = {};
    InitGlobalSettings();
    GoldenDrawFixture::TearDown();
  }
};

TEST_F(ConfigDrawing, ALargeRowDrawsItsNameElevenPixelsDown) {
  CPlaneWindow window;
  window.Open(40, 20, 520, 352);
  window.FinishOpening();
  CLargeItem row;
  row.Name = "戦闘スピード";
  EXPECT_EQ(row.GetRowHeight(), 40);
  TakeDraws();
  row.DrawInList(&window, 20, 80, 0xFFB0B0B0, 0xFFFFFFFF);
  // The client area starts 16 in from the window's corner and the row sits at (20, 80) in it: x is
  // 40 + 16 + 20 = 76, y is 20 + 16 + 80 + 11 = 127. The sizes are what remains of the window less
  // 24: 520 - 24 - 20 = 476 and 352 - 24 - 91 = 237.
  ExpectDrawn({TextAt(76, 127, 476, 237, 0, "戦闘スピード", 0xFFB0B0B0)});
}

// Under the list and the selectors, the help window with the cursor row's
// text, line by line from client (0, 0).
TEST_F(ConfigDrawing, TheHelpWindowShowsTheCursorRowsText) {
  auto* menu = dynamic_cast<CConfigMenu*>(OpenMenu(MenuType::ConfigMenu, MenuRoot, 0));
  ASSERT_NE(menu, nullptr);
  // Skips the opening, during which the help text is still transparent.
  menu->OptionList.FinishOpening();
  menu->HelpWindow.FinishOpening();
  for (CSelectWindow& selector : menu->Selectors) selector.FinishOpening();
  struct Case {
    int32_t row;
    std::vector<std::string> lines;
  } cases[] = {
      {0, {"ＢＧＭを再生するかどうかを決めます。"}},
      {3, {"戦闘スピードを設定します。", "", "　（注）設定により、戦闘結果に多少影響があります。"}},
      {6, {"フルスクリーンで遊ぶか、ウインドウモードで遊ぶかを決めます。", "全セーブデータで共用です。"}},
      {7, {"ゲームパッドの設定を行います。", "全セーブデータで共用です。"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    menu->OptionList.SetCursor(c.row);
    // The expected draws are listed in the order the menu makes them: the list, the seven
    // selectors, then the help frame and its text. The list and selectors are drawn on their own
    // here to get their part.
    std::vector<Expected> golden = {PartBy([menu] { menu->OptionList.Draw(0xFFFFFFFF); })};
    for (int32_t k = 0; k < 7; ++k) {
      golden.push_back(PartBy([menu, k] { menu->Selectors[k].Draw(0xFFFFFFFF); }));
    }
    golden.push_back(FrameAt(40, 372, 520, 90, 0xFFFFFFFF));
    const int pitch = GetFontSlot(0).Height + 6;
    for (size_t i = 0; i < c.lines.size(); ++i) {
      const int y = static_cast<int>(i) * pitch;
      // An empty line draws nothing but still takes up its pitch, so the third line of row 3
      // stands two pitches down. The height left shrinks by the same y.
      if (!c.lines[i].empty()) golden.push_back(TextAt(56, 388 + y, 496, 66 - y, 0, c.lines[i], 0));
    }
    TakeDraws();
    menu->Draw();
    ExpectDrawn(golden);
  }
}

TEST_F(ConfigDrawing, TheHelpTextIsInvisibleWhileItsWindowOpens) {
  auto* menu = dynamic_cast<CConfigMenu*>(OpenMenu(MenuType::ConfigMenu, MenuRoot, 0));
  ASSERT_NE(menu, nullptr);
  // Static, so the lambda can reach it without a capture; it is emptied before each state so that
  // one draw means a size of 1.
  static std::vector<uint32_t> colours;
  DrawnTextObserver = [](const DrawnText& t) {
    // Keeps only the help text, so row names and choices do not add to the count.
    if (std::string(t.Text) == "ＢＧＭを再生するかどうかを決めます。") colours.push_back(t.Colour);
  };
  for (int32_t state : {0, 11, 12}) {
    SCOPED_TRACE(state);
    colours.clear();
    menu->HelpWindow.OpenState = state;
    menu->Draw();
    // The text is drawn once in every state; only the top byte of its colour, the alpha, changes,
    // from 0 to 0xFF at state 12.
    ASSERT_EQ(colours.size(), 1u);
    EXPECT_EQ(colours[0] >> 24, state < 12 ? 0u : 0xFFu);
  }
  DrawnTextObserver = nullptr;
}

// The key rows show the button each key has: the stick's four directions as
// arrows, buttons counted from 1.
TEST_F(ConfigDrawing, TheKeyRowsShowTheirButtons) {
  InstallDatabaseLinks();
  // Inputs 0 to 3 are the stick and the first button is input 4, so 8 shows as 8 - 4 + 1 = 5, 4
  // shows as 1, and 2 as the right arrow.
  GlobalSettings.PadButtons[KeyDecide] = 8;
  GlobalSettings.PadButtons[KeyMenu] = 2;
  GlobalSettings.PadButtons[KeyCancel] = 4;
  auto* menu = dynamic_cast<CKeyConfigMenu*>(OpenMenu(MenuType::KeyConfigMenu, MenuRoot, 0));
  ASSERT_NE(menu, nullptr);
  menu->KeyList.FinishOpening();
  static std::vector<std::string> texts;
  texts.clear();
  DrawnTextObserver = [](const DrawnText& t) { texts.emplace_back(t.Text); };
  menu->Draw();
  DrawnTextObserver = nullptr;
  // The texts come row by row, a name and then its button; the end row has a name only.
  const std::vector<std::string> expected = {"決定・調べる", "ボタン 5", "メニュー・ヘルプ", "→",
                                             "キャンセル・ダッシュ", "ボタン 1", "終了"};
  EXPECT_EQ(texts, expected);
}

}  // namespace
