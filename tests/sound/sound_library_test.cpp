/*
 * Drives the sound library through its public calls and checks log lines, volumes, buffer kinds
 * and the samples that reach the fake device. Most tests are tables of cases run against one sound
 * number, with the log cleared between cases so that a line can only come from the case at hand.
 * Time moves only when a test moves it: fades read the manual clock, while playback follows the
 * device, and RunFrames advances both. Log texts are compared whole, including their line ends, so
 * a changed message breaks a test here.
 */
#include <gtest/gtest.h>

#include "sound/buffer_manager.h"
#include "sound/sound_buffer.h"
#include "sound/sound_calls.h"
#include "sound/vesk_sound.h"
#include "sound_fixture.h"

namespace {

using soundtest::SoundTest;

// Gives each test a 200 ms effect on disk as data\se\00.wav. Nothing is loaded yet, so every sound
// number starts out empty.
class SoundLibrary : public SoundTest {
 protected:
  void SetUp() override {
    // Must run first: it installs the clock and the device and starts the library.
    SoundTest::SetUp();
    datagen::ToneSpec tone;
    tone.ms = 200;
    WriteWav("data\\se\\00.wav", datagen::MakeTone(tone));
  }
};

// Every call on an empty number must log exactly one line, its own, and have no other effect.
// Number 5 is never loaded here, so the %u in each text becomes 5.
TEST_F(SoundLibrary, UnusedNumbersWarnAndDoNothing) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas capture nothing; the one for the volume does its
    // own check of the returned 0.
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
    // Start-up has already logged through the same sink, so even the first case needs an empty
    // log.
    log_.clear();
    c.call();
    // Stops the test if nothing was logged, since the next line indexes the first entry.
    ASSERT_EQ(log_.size(), 1u) << c.what;
    EXPECT_EQ(log_[0], Format(c.text, 5u)) << c.what;
  }
  // Numbers past the slots index nothing.
  log_.clear();
  // A number beyond the slots gets the same warning as an unused one, and loading into it is
  // refused although the file exists.
  VeskSound_Play(300, false);
  EXPECT_TRUE(Logged(Format(cases[0].text, 300u)));
  EXPECT_FALSE(BufferManager::Load(300, "data\\se\\00.wav", false, 0));
}

TEST_F(SoundLibrary, LoadReplacesAndAFailedLoadLeavesTheNumberEmpty) {
  ASSERT_TRUE(BufferManager::Load(0, "data\\se\\00.wav", false, 0));
  EXPECT_TRUE(Logged(Format("BufferManager::Load: サウンド番号%uに\"%s\"を読み込みました。", 0u, "data\\se\\00.wav")));
  log_.clear();
  // 01.wav was never written. The old sound is released before the new file is opened, so the
  // failure cannot bring it back and number 0 ends up empty.
  EXPECT_FALSE(BufferManager::Load(0, "data\\se\\01.wav", false, 0));
  const std::vector<std::string> expected = {
      "BufferManager::Load: Warning! サウンド番号0は既に使用されています。 元のサウンドを解放します。",
      "BufferManager::Unload: サウンド番号0を破棄しました。",
      "CTWaveFile()",
      "VeskSound: Error! ファイルを開けません。\"data\\se\\01.wav\"の読み込みは失敗しました。",
      "BufferManager::Load: Error! バッファの作成に失敗しました。 \"data\\se\\01.wav\"をサウンド番号0に読み込む処理は失敗しました。",
  };
  // Compares the whole log, so the order is checked too: the release comes before the attempt to
  // open the file.
  EXPECT_EQ(log_, expected);
  EXPECT_EQ(GetBufferManager().Get(0), nullptr);
}

TEST_F(SoundLibrary, BadFilesFailWithTheirTexts) {
  // The extension is matched by case: .OGG is turned away as unregistered, while the lower-case
  // .ogg below gets as far as opening the file.
  ASSERT_TRUE(datagen::WriteFileBytes("x.OGG", {1, 2, 3}));
  // Four bytes, a RIFF tag and nothing after it. A file that exists but has no usable header
  // reports the same text as one that is missing.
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

// The extra bytes of the extensible header: valid bits, speaker mask and the
// sub-format, whose first bytes name the kind of sample (1 integer PCM,
// 3 float) under the common tail of the format's identifiers.
std::vector<uint8_t> ExtensibleExtra(uint16_t valid_bits, uint8_t kind) {
  // 22 bytes in all: 2 of valid bits with the low byte first (12 gives 0x0C, 0x00), 4 of speaker
  // mask and 16 of sub-format.
  return {static_cast<uint8_t>(valid_bits), static_cast<uint8_t>(valid_bits >> 8),
          3, 0, 0, 0,  // front left and right
          kind, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
}

// Sets only the fields that every case varies. Sizes and block alignment keep the layout's
// defaults unless a case changes them through the with helper.
datagen::WavLayout Header(uint16_t tag, uint16_t channels, uint16_t bits, std::vector<uint8_t> extra = {}) {
  datagen::WavLayout l;
  l.format_tag = tag;
  l.channels = channels;
  l.bits_per_sample = bits;
  l.extra = std::move(extra);
  return l;
}

// What a player hears from a WAV of each kind of header: its samples on the
// mixer's output, or the load refused with the text of a file that does not
// open, never a silent sound that loaded.
TEST_F(SoundLibrary, WavHeadersPlayTheirSamplesOrFailToLoad) {
  // Five 16-bit stereo frames (multiples of 16, so that 12 valid bits hold
  // them), and four 8-bit mono ones around the unsigned silence of 128.
  const std::vector<int16_t> stereo = {1024, -512, 2048, -1024, 3072, -1536, 4096, -2048, 5120, -2560};
  const std::vector<uint8_t> stereo_pcm = datagen::PcmBytes(stereo);
  const std::vector<uint8_t> mono8_pcm = {0x90, 0x70, 0xA0, 0x60};
  // Each 8-bit sample loses its bias of 128, is scaled by 256 and goes to both channels: 0x90 is
  // 144, less 128 is 16, times 256 is 4096; 0x70 gives -4096 the same way.
  const std::vector<int16_t> mono8_heard = {4096, 4096, -4096, -4096, 8192, 8192, -8192, -8192};
  std::vector<uint8_t> wide_pcm(30, 0x11);  // five frames of 24-bit stereo

  // Works on a copy, so plain16 and ext16 stay as they are for the other cases.
  auto with = [](datagen::WavLayout l, auto change) {
    change(l);
    return l;
  };
  const datagen::WavLayout plain16 = Header(1, 2, 16);
  const datagen::WavLayout ext16 = Header(0xFFFE, 2, 16, ExtensibleExtra(16, 1));
  std::vector<uint8_t> cut_in_a_frame = stereo_pcm;
  // Leaves 18 of 20 bytes: four whole frames and half of the fifth. The header still claims 20,
  // and only the four whole frames are to be heard.
  cut_in_a_frame.resize(stereo_pcm.size() - 2);
  struct Case {
    const char* what;
    datagen::WavLayout layout;
    std::vector<uint8_t> pcm;
    std::vector<int16_t> heard;  // empty: the load fails
  } cases[] = {
      {"plain 16-bit stereo", plain16, stereo_pcm, stereo},
      {"extensible 16-bit stereo", ext16, stereo_pcm, stereo},
      {"extensible 16-bit stereo, 12 valid bits", Header(0xFFFE, 2, 16, ExtensibleExtra(12, 1)), stereo_pcm, stereo},
      {"plain 8-bit mono", Header(1, 1, 8), mono8_pcm, mono8_heard},
      {"extensible 8-bit mono", Header(0xFFFE, 1, 8, ExtensibleExtra(8, 1)), mono8_pcm, mono8_heard},
      {"plain 24-bit stereo", Header(1, 2, 24), wide_pcm, {}},
      {"extensible 24-bit stereo", Header(0xFFFE, 2, 24, ExtensibleExtra(24, 1)), wide_pcm, {}},
      {"extensible 32-bit stereo", Header(0xFFFE, 2, 32, ExtensibleExtra(32, 1)), wide_pcm, {}},
      {"32-bit float", Header(3, 2, 32), wide_pcm, {}},
      {"extensible 32-bit float", Header(0xFFFE, 2, 32, ExtensibleExtra(32, 3)), wide_pcm, {}},
      {"extensible float of 16 bits", Header(0xFFFE, 2, 16, ExtensibleExtra(16, 3)), stereo_pcm, {}},
      {"extensible with more valid bits than the sample", Header(0xFFFE, 2, 16, ExtensibleExtra(20, 1)),
       stereo_pcm, {}},
      {"extensible without its extra bytes", Header(0xFFFE, 2, 16), stereo_pcm, {}},
      {"IMA ADPCM", with(Header(0x11, 1, 4, {0xF9, 0x01}), [](auto& l) { l.block_align = 256; }),
       std::vector<uint8_t>(256, 0), {}},
      {"u-law", Header(7, 1, 8), mono8_pcm, {}},
      {"data chunk claiming 3 frames more than the file holds",
       with(plain16, [](auto& l) { l.data_size = 32; }), stereo_pcm, stereo},
      {"file cut within the last frame", with(plain16, [](auto& l) { l.data_size = 20; }), cut_in_a_frame,
       {stereo.begin(), stereo.end() - 2}},
      {"streaming writer's placeholder 0x7ffff000",
       with(ext16, [](auto& l) {
         // Claims almost 2 GB for 20 bytes of samples, so the buffer's size has to come from what
         // the file really holds.
         l.data_size = 0x7ffff000;
         l.riff_size = 0x7ffff024;
       }),
       stereo_pcm, stereo},
      {"streaming writer's placeholder 0xFFFFFFFF",
       with(plain16, [](auto& l) { l.data_size = l.riff_size = 0xFFFFFFFF; }), stereo_pcm, stereo},
  };
  // All cases reuse one file and number 13, so a case that must fail may follow one that loaded;
  // the number has to be empty afterwards all the same.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(datagen::WriteFileBytes("data/se/05.wav", datagen::MakeWav(c.layout, c.pcm)));
    log_.clear();
    // Makes the output start at this case's first frame, which the comparison below relies on.
    device_->ClearOutput();
    const bool loaded = BufferManager::Load(13, "data\\se\\05.wav", false, 0);
    if (c.heard.empty()) {
      EXPECT_FALSE(loaded);
      EXPECT_EQ(GetBufferManager().Get(13), nullptr);
      EXPECT_TRUE(Logged("VeskSound: Error! ファイルを開けません。\"data\\se\\05.wav\"の読み込みは失敗しました。"));
      EXPECT_TRUE(Logged(
          "BufferManager::Load: Error! バッファの作成に失敗しました。 \"data\\se\\05.wav\"をサウンド番号13に読み込む処理は失敗しました。"));
      continue;
    }
    CVeskSoundBuffer* sound = GetBufferManager().Get(13);
    host::SoundBuffer* played = sound ? sound->DeviceBuffer() : nullptr;
    EXPECT_TRUE(loaded);
    EXPECT_NE(played, nullptr);
    // Moves on instead of ending the test, so one bad header does not hide the results of the
    // rest.
    if (!played) continue;
    // It holds what the file holds, whatever the header claims.
    EXPECT_EQ(played->Size(), c.pcm.size());
    VeskSound_Play(13, false);
    const uint32_t frames = static_cast<uint32_t>(c.heard.size() / 2);
    // Three frames more than the sound has. Five frames heard make 10 samples, and the extra three
    // add 6 zeros to the expected output.
    device_->AdvanceFrames(frames + 3);
    std::vector<int16_t> expected = c.heard;
    expected.resize(expected.size() + 6, 0);  // then silence: the sound has ended
    EXPECT_EQ(device_->Output(), expected);
    EXPECT_FALSE(played->IsPlaying());
  }
}

// A file under 8 seconds is never streamed: asking for it logs a warning and loads it whole. A
// whole sound with a loop start above 0 becomes a repeat buffer, and with 0 or -1 a simple one.
// The 9 second track streams whenever asked, whatever its loop start.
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
    // A buffer that is neither a stream nor a repeat counts as simple.
    const char* kind = dynamic_cast<CVeskSoundStreamBuffer*>(b)   ? "stream"
                       : dynamic_cast<CVeskSoundRepeatBuffer*>(b) ? "repeat"
                                                                  : "simple";
    EXPECT_STREQ(kind, c.kind);
    // Compared with the flag rather than just expected, so the warning must also be absent where
    // the file is long enough or streaming was not asked for.
    EXPECT_EQ(Logged(Format("VeskSound: Warning! %d秒未満のファイルをストリーミング再生することはできません。\"%s\"の読み込みは非ストリーミングモードで行います。",
                            8, c.path)),
              c.too_short);
  }
}

// The scale is 2000 * log10(volume / 10000), cut toward zero. For 7000 that is -309.8, stored as
// -309, which reads back as 7006 and not 7000. Zero and negative volumes have no logarithm and go
// to the floor of -10000.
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
  // The order of the rows matters: the two refused volumes expect the -602 that the 5000 row left
  // on the device.
  for (const Case& c : cases) {
    VeskSound_SetVolume(8, c.volume);
    EXPECT_EQ(device->GetVolume(), c.hundredths) << c.volume;
    EXPECT_EQ(VeskSound_GetVolume(8), c.read_back) << c.volume;
  }
  CVeskSoundBuffer* b = GetBufferManager().Get(8);
  // The raw scale is hundredths of a decibel shifted up by 10000, so 9691 means -309 and comes
  // back exactly, without the rounding of the linear scale.
  b->SetVolumeRaw(10000 - 309);
  EXPECT_EQ(b->GetVolumeRaw(), 10000 - 309);
  EXPECT_EQ(b->GetVolume(), 7006);
}

// Only the clock is advanced here, never the device, so the fade depends on elapsed milliseconds
// alone and not on how far the sound has played.
TEST_F(SoundLibrary, FadesRunOnTheMillisecondClockWhilePlaying) {
  ASSERT_TRUE(BufferManager::Load(8, "data\\se\\00.wav", false, 0));
  VeskSound_Play(8, true);
  VeskSound_SetFade(8, 10000, 0, 1000);
  // The fade's starting volume applies at once, before any update.
  EXPECT_EQ(VeskSound_GetVolume(8), 10000);
  struct Step {
    uint32_t advance_ms;
    int32_t volume_set;  // what the fade asks for, before the round trip
  } steps[] = {{250, 7500}, {250, 5000}, {499, 10}, {1, 0}};
  // The advances add up to 250, 500, 999 and 1000 ms. At 999 ms the fall from 10000 leaves 10, and
  // only the last millisecond brings 0.
  for (const Step& s : steps) {
    clock_.AdvanceMilliseconds(s.advance_ms);
    VeskSound_Update();
    EXPECT_EQ(VeskSound_GetVolume(8), HundredthsDbToVolume(VolumeToHundredthsDb(s.volume_set))) << s.volume_set;
  }
  // Reaching 0 through a plain fade ends the fade but leaves the sound playing, unlike a fade-out.
  EXPECT_TRUE(GetBufferManager().Get(8)->IsPlaying());
  EXPECT_EQ(GetBufferManager().Get(8)->GetFadeState(), kNoFade);

  // A stopped sound keeps its fade but does not advance it; the time runs on.
  VeskSound_SetFade(8, 0, 10000, 1000);
  VeskSound_Stop(8);
  clock_.AdvanceMilliseconds(500);
  VeskSound_Update();
  EXPECT_EQ(VeskSound_GetVolume(8), 0);
  VeskSound_Play(8, true);
  // The 500 ms spent stopped count as well: 750 of 1000 ms have passed, which puts the rise from 0
  // to 10000 at 7500.
  clock_.AdvanceMilliseconds(250);
  VeskSound_Update();
  EXPECT_EQ(VeskSound_GetVolume(8), HundredthsDbToVolume(VolumeToHundredthsDb(7500)));

  // A fade of no duration lands on the next update.
  VeskSound_SetFade(8, 2000, 9000, 0);
  EXPECT_EQ(VeskSound_GetVolume(8), HundredthsDbToVolume(VolumeToHundredthsDb(2000)));
  // The clock has not moved since the fade was set, so the end volume comes from the zero duration
  // alone.
  VeskSound_Update();
  EXPECT_EQ(VeskSound_GetVolume(8), HundredthsDbToVolume(VolumeToHundredthsDb(9000)));
}

TEST_F(SoundLibrary, FadeOutStopsAStreamAndPlayStartsItAgain) {
  // Nine seconds, long enough to be streamed, with frames that carry their own number so that the
  // restart can be checked below.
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
  // One more frame makes 1008 ms, past the 1000 of the fade. The fade-out then stops the stream
  // and unprimes it, so the next play has to fill the ring anew.
  RunFrames(1);
  EXPECT_FALSE(stream->IsPlaying());
  EXPECT_FALSE(stream->IsPrimed());
  EXPECT_EQ(VeskSound_GetVolume(0), 0);

  // The fade-out left the volume at 0. Full volume is needed for the samples to reach the output
  // unscaled, or the frame numbers could not be read back.
  VeskSound_SetVolume(0, 10000);
  device_->ClearOutput();
  VeskSound_Play(0, true);
  EXPECT_TRUE(stream->IsPrimed());
  device_->AdvanceFrames(100);
  // Frames 0 to 99 in order prove that playing began at the start of the file, not where the
  // fade-out stopped.
  for (uint32_t f = 0; f < 100; ++f) ASSERT_EQ(soundtest::FrameIndexAt(device_->Output(), f), f);
}

TEST_F(SoundLibrary, InitTwiceReportsAlreadyInitialized) {
  EXPECT_TRUE(Logged("VeskSound: 初期化処理完了"));
  log_.clear();
  // SetUp has already started the library, so this is the second start; it must fail and log only
  // this one line.
  EXPECT_FALSE(GetVeskSound().Init());
  EXPECT_EQ(log_, std::vector<std::string>{"VeskSound: Error! Already initialized\n"});
}

// Starts the library on the fake device as usual, then resets it and swaps in the absent device,
// so each test begins before start-up. The fake stays in device_ for a test to install again.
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
  // With nothing loaded, playing, updating and reading the volume must still return normally, the
  // volume as 0.
  VeskSound_Play(8, false);
  VeskSound_Update();
  EXPECT_EQ(VeskSound_GetVolume(8), 0);
  // Without a device a second start-up may try again.
  host::InstallSoundDevice(device_);
  // The failed start must not count as a start, or this one would be refused as already
  // initialized.
  EXPECT_TRUE(GetVeskSound().Init());
  EXPECT_TRUE(BufferManager::Load(8, "data\\se\\00.wav", false, 0));
}

}  // namespace
