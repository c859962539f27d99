/*
 * Plays effects and music through the game's sound helpers on a fake device, then looks at which
 * buffer plays, at what volume and in what fade state. Music sits in buffer 0 and effect n in
 * buffer n + 8. The switches in GameState go in; the current track and the heard marks come out.
 * Time moves by hand, and the fade tests call VeskSound_Update after a step of the clock so that
 * the library acts on it. The last test covers the random choice among equal maxima.
 */
#include "game/sound_helpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "database/bgm_data.h"
#include "datagen/ogg_writer.h"
#include "datagen/tone_generator.h"
#include "datagen/wav_writer.h"
#include "game/game_state.h"
#include "game/global_settings.h"
#include "host/clock.h"
#include "host/sound_device.h"
#include "platform/random.h"
#include "sound/buffer_manager.h"
#include "sound/sound_buffer.h"
#include "sound/sound_calls.h"
#include "sound/vesk_sound.h"
#include "support/scratch_folder.h"

namespace {

class SoundHelpers : public ScratchFolderTest {
 protected:
  // The device goes in before the library is reset and initialised, and GameState is cleared
  // before its two sound switches are turned on.
  void SetUp() override {
    ScratchFolderTest::SetUp();
    host::SetClock(&clock_);
    device_ = std::make_shared<host::FakeSoundDevice>();
    host::InstallSoundDevice(device_);
    ResetSoundLibrary();
    ASSERT_TRUE(GetVeskSound().Init());
    CVeskSound::SetLogSink([this](const char* line) { log_.emplace_back(line); });
    GameState = {};
    GameState.SoundEffectsOn = 1;
    GameState.MusicOn = 1;
    InitGlobalSettings();

    std::filesystem::create_directories("data/se");
    std::filesystem::create_directories("data/bgm");
    datagen::ToneSpec tone;
    tone.ms = 200;
    // Only effects 0, 1 and 63 exist, so buffers 8, 9 and 71 are filled and those between stay
    // empty. The files are written with forward slashes but loaded by a backslash path, the form
    // the library has to accept.
    for (int n : {0, 1, 63}) {
      char path[32];
      std::snprintf(path, sizeof path, "data/se/%02d.wav", n);
      ASSERT_TRUE(datagen::WriteFileBytes(path, datagen::MakeWav16(datagen::MakeTone(tone), 2, 44100)));
      std::snprintf(path, sizeof path, "data\\se\\%02d.wav", n);
      ASSERT_TRUE(BufferManager::Load(n + 8, path, false, 0));
    }
    // Half a second is short enough for a track that does not loop to run out within a test.
    tone.ms = 500;
    for (int track : {2, 4, 8}) {
      char path[32];
      std::snprintf(path, sizeof path, "data/bgm/%02d.ogg", track);
      ASSERT_TRUE(datagen::WriteOggFile(path, datagen::MakeTone(tone), datagen::OggSpec{}));
    }
    // Tests count log lines exactly, so whatever loading reported must not be left in the list.
    log_.clear();
  }
  // The sink captures this fixture and the host holds a pointer to clock_, so both are taken back
  // before the fixture dies. The library is reset while its device is still installed.
  void TearDown() override {
    CVeskSound::SetLogSink(nullptr);
    ResetSoundLibrary();
    host::InstallSoundDevice(nullptr);
    host::SetClock(nullptr);
    ScratchFolderTest::TearDown();
  }

  static CVeskSoundBuffer* Music() { return GetBufferManager().Get(0); }
  // False for an empty number as well as for a stopped buffer, so a test that must tell them apart
  // checks Music() for null.
  static bool Playing(SoundNumber n) {
    CVeskSoundBuffer* b = GetBufferManager().Get(n);
    return b != nullptr && b->IsPlaying();
  }

  // Fades follow this clock, while playback moves on by device_->AdvanceMilliseconds; advancing
  // one does not advance the other.
  host::ManualClock clock_;
  std::shared_ptr<host::FakeSoundDevice> device_;
  std::vector<std::string> log_;
};

TEST_F(SoundHelpers, PlaySEHonoursTheOptionAndTheNumberRange) {
  struct Case {
    int n;
    bool effects_on;
    int number_played;  // -1: nothing
  } cases[] = {
      {0, true, 8}, {1, true, 9}, {63, true, 71}, {1, false, -1}, {-1, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    // Effects from the case before may still sound and would be taken for this case's result. Get
    // gives null for the numbers never loaded.
    for (SoundNumber n = 8; n < 72; ++n)
      if (GetBufferManager().Get(n)) GetBufferManager().Get(n)->Stop();
    GameState.SoundEffectsOn = c.effects_on;
    PlaySE(c.n);
    for (SoundNumber n : {8u, 9u, 71u}) EXPECT_EQ(Playing(n), static_cast<int>(n) == c.number_played);
  }
  // An effect number past the loaded ones only warns; past 247 it is no
  // sound number at all and nothing is asked.
  log_.clear();
  PlaySE(40);
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_EQ(log_[0].rfind("VeskSound_Play: Warning!", 0), 0u);
  log_.clear();
  PlaySE(248);
  EXPECT_TRUE(log_.empty());
}

TEST_F(SoundHelpers, PlayBGMStartsStreamsAndMarksHeard) {
  PlayBGM(2, false);
  ASSERT_NE(Music(), nullptr);
  EXPECT_TRUE(Music()->IsPlaying());
  EXPECT_EQ(Music()->DeviceBuffer()->GetVolume(), VolumeToHundredthsDb(7000));
  EXPECT_EQ(GameState.CurrentBGM, 2);
  EXPECT_EQ(GlobalSettings.BGMHeard[2], 1);

  // The current track is neither restarted nor reloaded, but still marked.
  CVeskSoundBuffer* first = Music();
  // Clearing the mark by hand proves that the second call sets it again; the unchanged buffer
  // pointer shows that nothing was reloaded.
  GlobalSettings.BGMHeard[2] = 0;
  PlayBGM(2, false);
  EXPECT_EQ(Music(), first);
  EXPECT_EQ(GlobalSettings.BGMHeard[2], 1);

  PlayBGM(4, false);
  EXPECT_NE(Music(), nullptr);
  EXPECT_EQ(GameState.CurrentBGM, 4);
}

// With music off, track 2 is still recorded as current and heard although no buffer is made. The
// second argument of PlayBGM overrides the switch.
TEST_F(SoundHelpers, MusicOffChangesOnlyTheCurrentTrackUnlessForced) {
  GameState.MusicOn = 0;
  PlayBGM(2, false);
  EXPECT_EQ(Music(), nullptr);
  EXPECT_EQ(GameState.CurrentBGM, 2);
  EXPECT_EQ(GlobalSettings.BGMHeard[2], 1);
  PlayBGM(4, true);
  ASSERT_NE(Music(), nullptr);
  EXPECT_TRUE(Music()->IsPlaying());
  EXPECT_EQ(GameState.CurrentBGM, 4);
}

// The number is stored in CurrentBGM even when it names no playable track, so -1 and 32 are read
// back unchanged.
TEST_F(SoundHelpers, TracksOutsideTheTableStopTheMusic) {
  struct Case {
    int track;
  } cases[] = {{0}, {32}, {-1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.track);
    GameState.CurrentBGM = 0;
    PlayBGM(2, false);
    ASSERT_TRUE(Playing(0));
    PlayBGM(c.track, false);
    EXPECT_FALSE(Playing(0));
    EXPECT_EQ(GameState.CurrentBGM, c.track);
  }
  for (uint8_t heard : GlobalSettings.BGMHeard) EXPECT_LE(heard, 1);
  // With no music loaded the library only warns.
  ResetSoundLibrary();
  ASSERT_TRUE(GetVeskSound().Init());
  log_.clear();
  PlayBGM(0, false);
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_EQ(log_[0].rfind("VeskSound_Stop: Warning!", 0), 0u);
}

TEST_F(SoundHelpers, LoopStartFromTheTableDecidesLooping) {
  // Track 8 repeats from its loop point; a track with a negative loop start
  // plays once.
  ASSERT_GE(BGMTable[8].LoopStart, 0);
  PlayBGM(8, false);
  ASSERT_TRUE(Playing(0));
  const int32_t saved = BGMTable[4].LoopStart;
  // The table is global, so the entry is put back straight after PlayBGM, before an assertion can
  // leave the test. The playing stream keeps the choice made when it started.
  BGMTable[4].LoopStart = -1;
  PlayBGM(4, false);
  BGMTable[4].LoopStart = saved;
  ASSERT_TRUE(Playing(0));
  device_->AdvanceMilliseconds(1500);
  // The stream notices its end in VeskSound_Update, so time passes in small steps with an update
  // after each one.
  for (int i = 0; i < 10; ++i) {
    device_->AdvanceMilliseconds(100);
    VeskSound_Update();
  }
  EXPECT_FALSE(Playing(0));
}

TEST_F(SoundHelpers, FadeOutOverFramesInMilliseconds) {
  PlayBGM(2, false);
  FadeOutBGM(20);  // 333 ms
  // CurrentBGM is cleared at once, while the music still sounds until the fade is over.
  EXPECT_EQ(GameState.CurrentBGM, 0);
  EXPECT_EQ(Music()->GetFadeState(), kFadingThenStop);
  // One millisecond short of the 333 the music must still play; the next one ends it.
  clock_.AdvanceMilliseconds(332);
  VeskSound_Update();
  EXPECT_TRUE(Playing(0));
  clock_.AdvanceMilliseconds(1);
  VeskSound_Update();
  EXPECT_FALSE(Playing(0));

  // With nothing loaded the volume reads as 0 with a warning.
  ResetSoundLibrary();
  ASSERT_TRUE(GetVeskSound().Init());
  log_.clear();
  FadeOutBGM(20);
  ASSERT_GE(log_.size(), 1u);
  EXPECT_EQ(log_[0].rfind("VeskSound_GetVolume: Warning!", 0), 0u);
}

TEST_F(SoundHelpers, SetBGMVolumeAtOnceOrFaded) {
  PlayBGM(2, false);
  // The volume is a percentage of the music's normal 7000: 50 gives 3500 and 100 gives 7000. Zero
  // frames sets it without a fade.
  SetBGMVolume(50, 0);
  EXPECT_EQ(Music()->DeviceBuffer()->GetVolume(), VolumeToHundredthsDb(3500));
  SetBGMVolume(100, 60);  // 999 ms
  // kFading leaves the buffer playing at the end, unlike the kFadingThenStop of FadeOutBGM.
  EXPECT_EQ(Music()->GetFadeState(), kFading);
  clock_.AdvanceMilliseconds(1000);
  VeskSound_Update();
  EXPECT_EQ(Music()->DeviceBuffer()->GetVolume(), VolumeToHundredthsDb(7000));
  EXPECT_TRUE(Playing(0));
  EXPECT_EQ(Music()->GetFadeState(), kNoFade);
}

TEST_F(SoundHelpers, PickRandomMaxIndexChoosesAmongTheLargestLowHalves) {
  EXPECT_EQ(PickRandomMaxIndex(0, nullptr), -1);
  const int32_t one[] = {5};
  EXPECT_EQ(PickRandomMaxIndex(-3, one), -1);

  SeedRandom(1234);
  // Only the low 16 bits count: 7 + 65536 has the low half 7 and ties with the plain 7, though it
  // is far larger as a whole. The two share 2000 picks, about 1000 each, and the fixed seed makes
  // the counts repeatable.
  const int32_t values[] = {3, 7, 7 + 65536, 2};
  int seen[4] = {};
  for (int i = 0; i < 2000; ++i) ++seen[PickRandomMaxIndex(4, values)];
  EXPECT_EQ(seen[0], 0);
  EXPECT_EQ(seen[3], 0);
  EXPECT_GT(seen[1], 900);
  EXPECT_GT(seen[2], 900);

  // Exactly one draw of the stream per pick, even with one candidate.
  SeedRandom(99);
  // After one pick the next number must be the second of the stream for seed 99. A pick that
  // skipped the draw for a single candidate would give the first instead.
  PickRandomMaxIndex(1, one);
  const double after_pick = RandomDouble();
  SeedRandom(99);
  RandomDouble();
  EXPECT_EQ(RandomDouble(), after_pick);
}

}  // namespace
