#include <gtest/gtest.h>

#include "sound/buffer_manager.h"
#include "sound/sound_buffer.h"
#include "sound/sound_calls.h"
#include "sound/vesk_sound.h"
#include "sound_fixture.h"

namespace {

using soundtest::SoundTest;

class SoundLibrary : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    datagen::ToneSpec tone;
    tone.ms = 200;
    WriteWav("data\\se\\00.wav", datagen::MakeTone(tone));
  }
};

TEST_F(SoundLibrary, UnusedNumbersWarnAndDoNothing) {
  struct Case {
    const char* what;
    void (*call)();
    const char* text;
  } cases[] = {
      {"play", [] { VeskSound_Play(5, false); },
       "VeskSound_Play: Warning! サウンド番号%uは使用されていません。何もせず次の処理に進みます。"},
      {"stop", [] { VeskSound_Stop(5); },
       "VeskSound_Stop: Warning! サウンド番号%uは使用されていません。何もせず次の処理に進みます。"},
      {"set volume", [] { VeskSound_SetVolume(5, 100); },
       "VeskSound_SetVolume: Warning! サウンド番号%uは使用されていません。何もせず次の処理に進みます。"},
      {"get volume", [] { EXPECT_EQ(VeskSound_GetVolume(5), 0); },
       "VeskSound_GetVolume: Warning! サウンド番号%uは使用されていません。0を返します。"},
      {"fade", [] { VeskSound_SetFade(5, 0, 100, 10); },
       "VeskSound_SetFade: Warning! サウンド番号%uは使用されていません。何もせず次の処理に進みます。"},
      {"fade out", [] { VeskSound_SetFadeOut(5, 100, 10); },
       "VeskSound_SetFadeOut: Warning! サウンド番号%uは使用されていません。何もせず次の処理に進みます。"},
      {"unload", [] { BufferManager::Unload(5); },
       "BufferManager::Unload: Warning! サウンド番号%uはまだ使用されていないか、既に破棄されています。"},
  };
  for (const Case& c : cases) {
    log_.clear();
    c.call();
    ASSERT_EQ(log_.size(), 1u) << c.what;
    EXPECT_EQ(log_[0], Format(c.text, 5u)) << c.what;
  }
  // Numbers past the slots index nothing.
  log_.clear();
  VeskSound_Play(300, false);
  EXPECT_TRUE(Logged(Format(cases[0].text, 300u)));
  EXPECT_FALSE(BufferManager::Load(300, "data\\se\\00.wav", false, 0));
}

TEST_F(SoundLibrary, LoadReplacesAndAFailedLoadLeavesTheNumberEmpty) {
  ASSERT_TRUE(BufferManager::Load(0, "data\\se\\00.wav", false, 0));
  EXPECT_TRUE(Logged(Format("BufferManager::Load: サウンド番号%uに\"%s\"を読み込みました。", 0u, "data\\se\\00.wav")));
  log_.clear();
  EXPECT_FALSE(BufferManager::Load(0, "data\\se\\01.wav", false, 0));
  const std::vector<std::string> expected = {
      "BufferManager::Load: Warning! サウンド番号0は既に使用されています。 元のサウンドを解放します。",
      "BufferManager::Unload: サウンド番号0を破棄しました。",
      "CTWaveFile()",
      "VeskSound: Error! ファイルを開けません。\"data\\se\\01.wav\"の読み込みは失敗しました。",
      "BufferManager::Load: Error! バッファの作成に失敗しました。 \"data\\se\\01.wav\"をサウンド番号0に読み込む処理は失敗しました。",
  };
  EXPECT_EQ(log_, expected);
  EXPECT_EQ(GetBufferManager().Get(0), nullptr);
}

TEST_F(SoundLibrary, BadFilesFailWithTheirTexts) {
  ASSERT_TRUE(datagen::WriteFileBytes("x.OGG", {1, 2, 3}));
  ASSERT_TRUE(datagen::WriteFileBytes("broken.wav", {'R', 'I', 'F', 'F'}));
  struct Case {
    const char* path;
    const char* text;
  } cases[] = {
      {"x.OGG", "VeskSound: Error! 未登録の拡張子です。フォーマット判別が行えません。\"x.OGG\"の読み込みは失敗しました。"},
      {"broken.wav", "VeskSound: Error! ファイルを開けません。\"broken.wav\"の読み込みは失敗しました。"},
      {"data\\bgm\\07.ogg", "VeskSound: Error! ファイルを開けません。\"data\\bgm\\07.ogg\"の読み込みは失敗しました。"},
  };
  for (const Case& c : cases) {
    log_.clear();
    EXPECT_FALSE(BufferManager::Load(9, c.path, true, 0));
    EXPECT_TRUE(Logged(c.text)) << c.path;
    EXPECT_EQ(GetBufferManager().Get(9), nullptr);
  }
}

TEST_F(SoundLibrary, KindFollowsLengthStreamingAndLoopStart) {
  WriteOgg("data\\bgm\\05.ogg", 5000);
  WriteOgg("data\\bgm\\09.ogg", 9000);
  struct Case {
    const char* path;
    bool streaming;
    int32_t loop_start;
    const char* kind;
    bool too_short;
  } cases[] = {
      {"data\\bgm\\05.ogg", true, 2000, "repeat", true},
      {"data\\bgm\\05.ogg", true, 0, "simple", true},
      {"data\\bgm\\05.ogg", false, 2000, "repeat", false},
      {"data\\bgm\\09.ogg", true, 2000, "stream", false},
      {"data\\bgm\\09.ogg", false, 0, "simple", false},
      {"data\\bgm\\09.ogg", true, -1, "stream", false},
      {"data\\se\\00.wav", false, -1, "simple", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + c.kind);
    log_.clear();
    ASSERT_TRUE(BufferManager::Load(0, c.path, c.streaming, c.loop_start));
    CVeskSoundBuffer* b = GetBufferManager().Get(0);
    const char* kind = dynamic_cast<CVeskSoundStreamBuffer*>(b)   ? "stream"
                       : dynamic_cast<CVeskSoundRepeatBuffer*>(b) ? "repeat"
                                                                  : "simple";
    EXPECT_STREQ(kind, c.kind);
    EXPECT_EQ(Logged(Format("VeskSound: Warning! %d秒未満のファイルをストリーミング再生することはできません。\"%s\"の読み込みは非ストリーミングモードで行います。",
                            8, c.path)),
              c.too_short);
  }
}

TEST_F(SoundLibrary, VolumesMapToHundredthsOfADecibel) {
  ASSERT_TRUE(BufferManager::Load(8, "data\\se\\00.wav", false, 0));
  host::SoundBuffer* device = GetBufferManager().Get(8)->DeviceBuffer();
  struct Case {
    int32_t volume, hundredths, read_back;
  } cases[] = {
      {7000, -309, 7006}, {10000, 0, 10000}, {5000, -602, 5000},
      // Above the top a gain would be asked for, which the device refuses:
      // the volume before stays.
      {12000, -602, 5000}, {20000000, -602, 5000},
      // Just above, the truncated gain is 0: full volume.
      {10001, 0, 10000},
      {1, -8000, 1},      {0, -10000, 0},    {-5, -10000, 0},
  };
  for (const Case& c : cases) {
    VeskSound_SetVolume(8, c.volume);
    EXPECT_EQ(device->GetVolume(), c.hundredths) << c.volume;
    EXPECT_EQ(VeskSound_GetVolume(8), c.read_back) << c.volume;
  }
  CVeskSoundBuffer* b = GetBufferManager().Get(8);
  b->SetVolumeRaw(10000 - 309);
  EXPECT_EQ(b->GetVolumeRaw(), 10000 - 309);
  EXPECT_EQ(b->GetVolume(), 7006);
}

TEST_F(SoundLibrary, FadesRunOnTheMillisecondClockWhilePlaying) {
  ASSERT_TRUE(BufferManager::Load(8, "data\\se\\00.wav", false, 0));
  VeskSound_Play(8, true);
  VeskSound_SetFade(8, 10000, 0, 1000);
  EXPECT_EQ(VeskSound_GetVolume(8), 10000);
  struct Step {
    uint32_t advance_ms;
    int32_t volume_set;  // what the fade asks for, before the round trip
  } steps[] = {{250, 7500}, {250, 5000}, {499, 10}, {1, 0}};
  for (const Step& s : steps) {
    clock_.AdvanceMilliseconds(s.advance_ms);
    VeskSound_Update();
    EXPECT_EQ(VeskSound_GetVolume(8), HundredthsDbToVolume(VolumeToHundredthsDb(s.volume_set))) << s.volume_set;
  }
  EXPECT_TRUE(GetBufferManager().Get(8)->IsPlaying());
  EXPECT_EQ(GetBufferManager().Get(8)->GetFadeState(), kNoFade);

  // A stopped sound keeps its fade but does not advance it; the time runs on.
  VeskSound_SetFade(8, 0, 10000, 1000);
  VeskSound_Stop(8);
  clock_.AdvanceMilliseconds(500);
  VeskSound_Update();
  EXPECT_EQ(VeskSound_GetVolume(8), 0);
  VeskSound_Play(8, true);
  clock_.AdvanceMilliseconds(250);
  VeskSound_Update();
  EXPECT_EQ(VeskSound_GetVolume(8), HundredthsDbToVolume(VolumeToHundredthsDb(7500)));

  // A fade of no duration lands on the next update.
  VeskSound_SetFade(8, 2000, 9000, 0);
  EXPECT_EQ(VeskSound_GetVolume(8), HundredthsDbToVolume(VolumeToHundredthsDb(2000)));
  VeskSound_Update();
  EXPECT_EQ(VeskSound_GetVolume(8), HundredthsDbToVolume(VolumeToHundredthsDb(9000)));
}

TEST_F(SoundLibrary, FadeOutStopsAStreamAndPlayStartsItAgain) {
  WriteWav("data\\bgm\\01.wav", soundtest::CountingFrames(44100 * 9));
  ASSERT_TRUE(BufferManager::Load(0, "data\\bgm\\01.wav", true, 0));
  auto* stream = dynamic_cast<CVeskSoundStreamBuffer*>(GetBufferManager().Get(0));
  ASSERT_NE(stream, nullptr);
  VeskSound_Play(0, true);
  RunFrames(90);  // about 1.5 s, so a refill has happened
  VeskSound_SetFadeOut(0, 7000, 1000);
  EXPECT_EQ(VeskSound_GetVolume(0), 7006);
  RunFrames(62);  // 992 ms
  EXPECT_TRUE(stream->IsPlaying());
  EXPECT_GT(VeskSound_GetVolume(0), 0);
  RunFrames(1);
  EXPECT_FALSE(stream->IsPlaying());
  EXPECT_FALSE(stream->IsPrimed());
  EXPECT_EQ(VeskSound_GetVolume(0), 0);

  VeskSound_SetVolume(0, 10000);
  device_->ClearOutput();
  VeskSound_Play(0, true);
  EXPECT_TRUE(stream->IsPrimed());
  device_->AdvanceFrames(100);
  for (uint32_t f = 0; f < 100; ++f) ASSERT_EQ(soundtest::FrameIndexAt(device_->Output(), f), f);
}

TEST_F(SoundLibrary, InitTwiceReportsAlreadyInitialized) {
  EXPECT_TRUE(Logged("VeskSound: 初期化処理完了"));
  log_.clear();
  EXPECT_FALSE(GetVeskSound().Init());
  EXPECT_EQ(log_, std::vector<std::string>{"VeskSound: Error! Already initialized\n"});
}

class AbsentSoundDevice : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    ResetSoundLibrary();
    host::InstallAbsentSoundDevice();
    log_.clear();
  }
};

TEST_F(AbsentSoundDevice, EveryLoadFailsAndTheGameGoesOnSilent) {
  datagen::ToneSpec tone;
  WriteWav("data\\se\\00.wav", datagen::MakeTone(tone));
  EXPECT_FALSE(GetVeskSound().Init());
  EXPECT_TRUE(Logged("VeskSound: Error! DirectSoundオブジェクトの生成に失敗しました。\n"));
  EXPECT_FALSE(BufferManager::Load(8, "data\\se\\00.wav", false, 0));
  EXPECT_TRUE(Logged(
      "BufferManager::Load: Error! バッファの作成に失敗しました。 \"data\\se\\00.wav\"をサウンド番号8に読み込む処理は失敗しました。"));
  VeskSound_Play(8, false);
  VeskSound_Update();
  EXPECT_EQ(VeskSound_GetVolume(8), 0);
  // Without a device a second start-up may try again.
  host::InstallSoundDevice(device_);
  EXPECT_TRUE(GetVeskSound().Init());
  EXPECT_TRUE(BufferManager::Load(8, "data\\se\\00.wav", false, 0));
}

}  // namespace
