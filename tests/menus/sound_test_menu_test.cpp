#include "menus/sound_test_menu.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "datagen/ogg_writer.h"
#include "datagen/tone_generator.h"
#include "game/game_state.h"
#include "game/global_settings.h"
#include "game/sound_helpers.h"
#include "host/clock.h"
#include "host/sound_device.h"
#include "platform/input.h"
#include "sound/buffer_manager.h"
#include "sound/sound_buffer.h"
#include "sound/sound_calls.h"
#include "sound/vesk_sound.h"
#include "support/menu_recorder.h"
#include "support/sound_effect_log.h"
#include "ui/golden_draws.h"

namespace {

void Frame(int key = -1) {
  UpdateMenusWithKey(key);
}

class SoundTestMenu : public GoldenDrawFixture {
 protected:
  void SetUp() override {
    GoldenDrawFixture::SetUp();
    ResetMenusForTest();
    ResetInput();
    InitGlobalSettings();
    GameState = {};
    NewGame(GameState);
    host::SetClock(&clock_);
    std::filesystem::create_directories("data/bgm");
    datagen::ToneSpec tone;
    tone.ms = 300;
    for (int track : {4, 16, 25}) {
      char path[32];
      std::snprintf(path, sizeof path, "data/bgm/%02d.ogg", track);
      ASSERT_TRUE(datagen::WriteOggFile(path, datagen::MakeTone(tone), datagen::OggSpec{}));
    }
  }
  void TearDown() override {
    ResetMenusForTest();
    ResetSoundLibrary();
    host::InstallSoundDevice(nullptr);
    host::SetClock(nullptr);
    InitGlobalSettings();
    GameState = {};
    GoldenDrawFixture::TearDown();
  }
  // After the effect log is made (it empties the sound library).
  void StartSound() {
    host::InstallSoundDevice(std::make_shared<host::FakeSoundDevice>());
    ASSERT_TRUE(GetVeskSound().Init());
  }
  static bool MusicPlaying() {
    CVeskSoundBuffer* music = GetBufferManager().Get(0);
    return music != nullptr && music->IsPlaying();
  }
  static CSoundTestMenu* Open() {
    return dynamic_cast<CSoundTestMenu*>(OpenMenu(MenuType::SoundTestMenu, MenuRoot, 0));
  }

  host::ManualClock clock_;
};

// Only heard tracks, by their key (the title's track, key 1, first); equal
// keys keep the tracks' order; a track keyed 65535 never shows.
TEST_F(SoundTestMenu, ListsTheHeardTracksInTheirOrder) {
  for (int track : {3, 29, 13, 25, 4, 16}) GlobalSettings.BGMHeard[track] = 1;
  CSoundTestMenu* menu = Open();
  ASSERT_NE(menu, nullptr);
  std::vector<std::string> names;
  for (CElement* row : menu->TrackList.Rows) names.emplace_back(row->Name);
  const std::vector<std::string> expected = {"Tavrosil", "Dungeon & Caverns", "Royal & Graves",
                                             "Invasion & Interception", "Battle 2"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(menu->TrackList.X, 120);
  EXPECT_EQ(menu->TrackList.Y, 70);
  EXPECT_EQ(menu->TrackList.Width, 300);
  EXPECT_EQ(menu->TrackList.VisibleRows, 14);
  EXPECT_TRUE(menu->TrackList.Paging);
  EXPECT_EQ(menu->NowPlayingWindow.X, 40);
  EXPECT_EQ(menu->NowPlayingWindow.Y, 20);
  EXPECT_EQ(menu->NowPlayingWindow.Width, 360);
  EXPECT_EQ(menu->NowPlayingWindow.Height, 50);
}

// Opening fades the title's music out; decide plays the row's track, even
// with music switched off; cancel first fades a playing track, then brings
// the title's music back and closes.
TEST_F(SoundTestMenu, DecidePlaysAndCancelFadesThenLeaves) {
  SoundEffectLog sounds;
  StartSound();
  GameState.MusicOn = 0;
  GlobalSettings.BGMHeard[4] = 1;
  GlobalSettings.BGMHeard[16] = 1;
  PlayBGM(25, true);
  ASSERT_TRUE(MusicPlaying());
  CSoundTestMenu* menu = Open();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(GameState.CurrentBGM, 0) << "the title's music fades out";
  Frame();
  sounds.Take();

  menu->TrackList.SetCursor(2);  // the title's track (heard now), 4, then "Battle 2"
  Frame(KeyDecide);
  EXPECT_EQ(GameState.CurrentBGM, 16);
  EXPECT_TRUE(MusicPlaying()) << "forced, though music is off";
  EXPECT_TRUE(sounds.Take().empty());

  Frame(KeyCancel);
  EXPECT_EQ(menu->State, 0) << "the first cancel only fades the track";
  EXPECT_EQ(GameState.CurrentBGM, 0);
  EXPECT_TRUE(sounds.Take().empty());

  GameState.MusicOn = 1;
  Frame(KeyCancel);
  EXPECT_EQ(menu->State, 1);
  EXPECT_EQ(GameState.CurrentBGM, 25) << "the title's music again";
  EXPECT_TRUE(MusicPlaying());
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{2});
}

// The opening fade lasts 20 frames (333 ms); decide on the first row plays
// it though music is off; with music off the title's music comes back
// silent when the screen is left.
TEST_F(SoundTestMenu, TheFadeTheFirstRowAndTheTitlesMusicWithMusicOff) {
  SoundEffectLog sounds;
  StartSound();
  GameState.MusicOn = 1;
  GlobalSettings.BGMHeard[4] = 1;
  PlayBGM(25, false);
  CSoundTestMenu* menu = Open();
  ASSERT_NE(menu, nullptr);
  clock_.AdvanceMilliseconds(330);
  VeskSound_Update();
  EXPECT_TRUE(MusicPlaying()) << "still fading";
  clock_.AdvanceMilliseconds(10);
  VeskSound_Update();
  EXPECT_FALSE(MusicPlaying()) << "faded out after 20 frames";

  GameState.MusicOn = 0;
  Frame();
  menu->TrackList.SetCursor(0);  // the title's track, key 1
  Frame(KeyDecide);
  EXPECT_EQ(GameState.CurrentBGM, 25);
  EXPECT_TRUE(MusicPlaying()) << "the sound test plays with music off";
  Frame(KeyCancel);
  clock_.AdvanceMilliseconds(340);
  VeskSound_Update();
  ASSERT_FALSE(MusicPlaying());
  Frame(KeyCancel);
  EXPECT_EQ(menu->State, 1);
  EXPECT_EQ(GameState.CurrentBGM, 25);
  EXPECT_FALSE(MusicPlaying()) << "the title's music is not forced";
}

TEST_F(SoundTestMenu, WithNothingHeardDecidePlaysNothing) {
  StartSound();
  CSoundTestMenu* menu = Open();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->TrackCount, 0);
  Frame();
  Frame(KeyDecide);
  EXPECT_EQ(GameState.CurrentBGM, 0);
  EXPECT_FALSE(MusicPlaying());
  EXPECT_EQ(menu->State, 0);

  // Nor does it cut short the fade of the music it opened on.
  ResetMenusForTest();
  PlayBGM(25, false);
  GlobalSettings.BGMHeard[25] = 0;
  menu = Open();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->TrackCount, 0);
  Frame();
  Frame(KeyDecide);
  EXPECT_TRUE(MusicPlaying()) << "still fading out";
}

TEST_F(SoundTestMenu, TheWindowNamesTheTrackPlaying) {
  GlobalSettings.BGMHeard[16] = 1;
  CSoundTestMenu* menu = Open();
  ASSERT_NE(menu, nullptr);
  menu->NowPlayingWindow.FinishOpening();
  menu->TrackList.FinishOpening();
  GameState.CurrentBGM = 16;
  TakeDraws();
  menu->Draw();
  ExpectDrawn({
      FrameAt(40, 20, 360, 50, 0xFFFFFFFF),
      TextAt(56, 39, 336, 23, 2, "再生中の曲：", 0),
      TextAt(136, 36, 256, 26, 0, "Battle 2", 0),
      PartBy([menu] { menu->TrackList.Draw(0xFFFFFFFF); }),
  });

  // Nothing playing shows the empty title of row 0; a number past the table
  // (an event may ask for any) shows no name.
  GameState.CurrentBGM = 0;
  menu->Draw();
  ExpectDrawn({
      FrameAt(40, 20, 360, 50, 0xFFFFFFFF),
      TextAt(56, 39, 336, 23, 2, "再生中の曲：", 0),
      TextAt(136, 36, 256, 26, 0, " - - - ", 0),
      PartBy([menu] { menu->TrackList.Draw(0xFFFFFFFF); }),
  });
  GameState.CurrentBGM = 40;
  menu->Draw();
  ExpectDrawn({
      FrameAt(40, 20, 360, 50, 0xFFFFFFFF),
      TextAt(56, 39, 336, 23, 2, "再生中の曲：", 0),
      PartBy([menu] { menu->TrackList.Draw(0xFFFFFFFF); }),
  });
}

}  // namespace
