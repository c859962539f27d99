#include <gtest/gtest.h>

#include "datagen/wav_writer.h"
#include "host/file_system.h"
#include "sound/audio_file_factory.h"
#include "sound/buffer_manager.h"
#include "sound/sound_buffer.h"
#include "sound/sound_calls.h"
#include "sound_fixture.h"

namespace {

using soundtest::CountingFrames;
using soundtest::FrameIndexAt;
using soundtest::SoundTest;

constexpr uint32_t kRate = 44100;
constexpr uint32_t kBytesPerSec = kRate * 4;

class SoundBuffers : public SoundTest {
 protected:
  // Loads a file of counting frames as sound number 0, at full volume so
  // that the fake device's output is the file's frames themselves.
  template <typename Kind>
  Kind* LoadCounting(uint32_t ms, bool streaming, int32_t loop_start) {
    WriteWav("data\\bgm\\01.wav", CountingFrames(kRate * ms / 1000));
    EXPECT_TRUE(BufferManager::Load(0, "data\\bgm\\01.wav", streaming, loop_start));
    auto* b = dynamic_cast<Kind*>(GetBufferManager().Get(0));
    EXPECT_NE(b, nullptr);
    VeskSound_SetVolume(0, 10000);
    return b;
  }

  // The output frames from `from` on must be the file's frames from `first`
  // on, wrapping to `loop_frame` after `end_frame`.
  void ExpectContinuous(size_t from, size_t count, uint32_t first, uint32_t end_frame,
                        uint32_t loop_frame) {
    uint32_t want = first;
    for (size_t f = from; f < from + count; ++f) {
      ASSERT_EQ(FrameIndexAt(device_->Output(), f), want) << "output frame " << f;
      if (++want == end_frame) want = loop_frame;
    }
  }
};

TEST_F(SoundBuffers, OneShotPlaysUntilItsCursorComesBackToZero) {
  auto* b = LoadCounting<CVeskSoundSimpleBuffer>(100, false, 0);
  VeskSound_Play(0, false);
  VeskSound_Update();
  EXPECT_TRUE(b->IsPlaying());
  RunFrames(6);  // 96 ms
  EXPECT_TRUE(b->IsPlaying());
  EXPECT_GT(b->GetPositionMs(), 90);
  RunFrames(1);
  EXPECT_FALSE(b->IsPlaying());
  EXPECT_EQ(b->GetPosition(), 0u);

  // An effect that ends between two updates, before any update saw it move,
  // is over all the same.
  WriteWav("data\\se\\01.wav", CountingFrames(100));
  ASSERT_TRUE(BufferManager::Load(9, "data\\se\\01.wav", false, 0));
  VeskSound_Play(9, false);
  RunFrames(1);
  EXPECT_FALSE(GetBufferManager().Get(9)->IsPlaying());
}

TEST_F(SoundBuffers, LoopingSimpleBufferRepeatsFromTheStart) {
  auto* b = LoadCounting<CVeskSoundSimpleBuffer>(100, false, 0);
  VeskSound_Play(0, true);
  RunFrames(20);
  EXPECT_TRUE(b->IsPlaying());
  ExpectContinuous(0, 20 * 16 * kRate / 1000, 0, 4410, 0);
  b->Pause();
  const uint32_t paused_at = static_cast<uint32_t>(device_->Output().size() / 2 % 4410);
  device_->AdvanceMilliseconds(50);
  EXPECT_FALSE(b->IsPlaying());
  const size_t resumed_from = device_->Output().size() / 2;
  b->Resume();
  device_->AdvanceFrames(100);
  ExpectContinuous(resumed_from, 100, paused_at, 4410, 0);
}

TEST_F(SoundBuffers, RepeatBufferJumpsBackToTheLoopPointSeamlessly) {
  auto* b = LoadCounting<CVeskSoundRepeatBuffer>(5000, false, 2000);
  EXPECT_EQ(b->GetDataSizeRead(), 5 * kBytesPerSec);
  EXPECT_EQ(b->GetLoopBytes(), 2 * kBytesPerSec);
  VeskSound_Play(0, false);  // always loops
  b->SetPosition(b->GetDataSizeRead() + 300);
  VeskSound_Update();
  EXPECT_EQ(b->GetPosition(), b->GetLoopBytes() + 300);

  // Played through: after the file's end comes the audio at 2 s, gapless,
  // the tail covering the time until the next update.
  VeskSound_Play(0, false);
  device_->ClearOutput();
  RunFrames(60 * 9);
  EXPECT_TRUE(b->IsPlaying());
  ExpectContinuous(0, device_->Output().size() / 2, 0, 5 * kRate, 2 * kRate);
}

TEST_F(SoundBuffers, StreamRefillsOnceASecondHasPlayed) {
  auto* s = LoadCounting<CVeskSoundStreamBuffer>(20000, true, 0);
  EXPECT_EQ(s->GetRingSize(), 8 * kBytesPerSec);
  EXPECT_EQ(s->GetWriteCursor(), 0u);  // the whole ring was primed
  VeskSound_Play(0, true);
  clock_.AdvanceMilliseconds(999);
  device_->AdvanceMilliseconds(999);
  VeskSound_Update();
  EXPECT_EQ(s->GetWriteCursor(), 0u);
  device_->AdvanceMilliseconds(1);
  VeskSound_Update();
  EXPECT_EQ(s->GetWriteCursor(), kBytesPerSec);
  EXPECT_EQ(s->GetPositionMs(), 1000);
  // Twelve more seconds of frames, all in order.
  RunFrames(60 * 12);
  ExpectContinuous(0, device_->Output().size() / 2, 0, 20 * kRate, 0);
  EXPECT_NEAR(s->GetPositionMs(), 1000 + 12 * 16 * 60, 1);  // 11.52 s after the first
}

TEST_F(SoundBuffers, LoopingStreamContinuesAtTheLoopStart) {
  auto* s = LoadCounting<CVeskSoundStreamBuffer>(20000, true, 12000);
  VeskSound_Play(0, true);
  device_->SetKeepOutput(false);
  RunFrames(60 * 19);  // 18.24 s
  device_->SetKeepOutput(true);
  const uint32_t from = static_cast<uint32_t>(s->GetPosition() / 4);
  RunFrames(60 * 4);  // past the end at 20 s
  ExpectContinuous(0, device_->Output().size() / 2, from, 20 * kRate, 12 * kRate);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_GT(s->GetPositionMs(), 12000);
  EXPECT_LT(s->GetPositionMs(), 16000);
}

TEST_F(SoundBuffers, StreamThatDoesNotLoopPlaysOutThenStops) {
  auto* s = LoadCounting<CVeskSoundStreamBuffer>(10000, true, 3000);
  VeskSound_Play(0, false);
  int frames = 0;
  while (s->IsPlaying() && frames < 60 * 20) {
    RunFrames(1);
    ++frames;
  }
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_FALSE(s->IsPrimed());
  // It stops on the first update after the end that finds a second of the
  // ring played, so within a second and a frame of the end.
  const size_t played = device_->Output().size() / 2;
  EXPECT_GE(played, 10u * kRate);
  EXPECT_LE(played, 11u * kRate + 16 * kRate / 1000);
  ExpectContinuous(0, 10 * kRate, 0, 10 * kRate, 0);
  for (size_t f = 10 * kRate; f < played; ++f) ASSERT_EQ(FrameIndexAt(device_->Output(), f), 0u) << f;
  // Played again, it starts from the beginning.
  device_->ClearOutput();
  VeskSound_Play(0, false);
  device_->AdvanceFrames(10);
  ExpectContinuous(0, 10, 0, 10 * kRate, 0);
}

TEST_F(SoundBuffers, StreamPositionsMoveTheCursorOrPrimeAgain) {
  auto* s = LoadCounting<CVeskSoundStreamBuffer>(20000, true, 0);
  VeskSound_Play(0, true);
  RunFrames(60);
  const int32_t at = s->GetPositionMs();
  s->SetPositionMs(at + 500);  // a small move goes through the ring
  EXPECT_NEAR(s->GetPositionMs(), at + 500, 1);
  s->SetPositionMs(15000);  // a large one reads the ring anew from there
  EXPECT_EQ(s->GetPositionMs(), 15000);
  device_->ClearOutput();
  device_->AdvanceFrames(10);
  ExpectContinuous(0, 10, 15 * kRate, 20 * kRate, 0);
}

TEST_F(SoundBuffers, LoopPointPastTheEndRepeatsFromTheStart) {
  auto* s = LoadCounting<CVeskSoundStreamBuffer>(9000, true, 30000);
  VeskSound_Play(0, true);
  RunFrames(60 * 11);
  ExpectContinuous(0, device_->Output().size() / 2, 0, 9 * kRate, 0);
  EXPECT_TRUE(s->IsPlaying());
}

// A repeat buffer whose loop point lies past the end of its data repeats
// from the start: the tail holds the opening audio and the jump lands there.
TEST_F(SoundBuffers, RepeatBufferWithItsLoopPointPastTheEndRepeatsFromTheStart) {
  auto* b = LoadCounting<CVeskSoundRepeatBuffer>(3000, false, 5000);
  EXPECT_EQ(b->GetLoopBytes(), 0u);
  VeskSound_Play(0, false);
  b->SetPosition(b->GetDataSizeRead() + 300);
  VeskSound_Update();
  EXPECT_EQ(b->GetPosition(), 300u);
  VeskSound_Play(0, false);
  device_->ClearOutput();
  RunFrames(60 * 7);
  EXPECT_TRUE(b->IsPlaying());
  ExpectContinuous(0, device_->Output().size() / 2, 0, 3 * kRate, 0);
}

// A file shorter than the eight-second ring (the library streams only files
// of 8 s or more, so this one is made directly): the priming read comes
// short, the rest of the ring plays silence and the stream stops after the
// data.
TEST_F(SoundBuffers, StreamShorterThanItsRingPlaysOutThenStops) {
  WriteWav("data\\bgm\\03.wav", CountingFrames(3 * kRate));
  CTIAudioFile* reader = GetAudioFileFactory().CreateByExtension("wav");
  ASSERT_NE(reader, nullptr);
  ASSERT_TRUE(reader->Open("data\\bgm\\03.wav"));
  CVeskSoundStreamBuffer s(*device_, reader, 0);
  s.SetVolume(10000);
  s.Play(false);
  int frames = 0;
  while (s.IsPlaying() && frames < 60 * 20) {
    clock_.AdvanceMilliseconds(16);
    device_->AdvanceMilliseconds(16);
    s.Update();
    ++frames;
  }
  EXPECT_FALSE(s.IsPlaying());
  const size_t played = device_->Output().size() / 2;
  EXPECT_GE(played, 3u * kRate);
  EXPECT_LE(played, 4u * kRate + 16 * kRate / 1000);
  ExpectContinuous(0, 3 * kRate, 0, 3 * kRate, 0);
  for (size_t f = 3 * kRate; f < played; ++f) ASSERT_EQ(FrameIndexAt(device_->Output(), f), 0u) << f;
}

// 8-bit samples are unsigned: the silence behind a stream's end is 128, which
// mixes to nothing (0 would be the loudest negative sample).
TEST_F(SoundBuffers, EightBitStreamEndsInItsOwnSilence) {
  datagen::WavLayout layout;
  layout.channels = 1;
  layout.samples_per_sec = 22050;
  layout.bits_per_sample = 8;
  std::vector<uint8_t> pcm(22050, 200);  // one second of a constant level
  ASSERT_TRUE(datagen::WriteFileBytes(host::GamePath("data\\bgm\\02.wav"), datagen::MakeWav(layout, pcm)));
  CTIAudioFile* reader = GetAudioFileFactory().CreateByExtension("wav");
  ASSERT_NE(reader, nullptr);
  ASSERT_TRUE(reader->Open("data\\bgm\\02.wav"));
  CVeskSoundStreamBuffer s(*device_, reader, 0);  // made directly, as above
  s.SetVolume(10000);
  s.Play(false);
  int frames = 0;
  while (s.IsPlaying() && frames < 60 * 20) {
    clock_.AdvanceMilliseconds(16);
    device_->AdvanceMilliseconds(16);
    s.Update();
    ++frames;
  }
  EXPECT_FALSE(s.IsPlaying());
  const std::vector<int16_t>& out = device_->Output();
  // It stops on the first update past the data: a few hundred frames of the
  // ring after the data were played.
  ASSERT_GT(out.size() / 2, kRate + 100);
  EXPECT_NE(out[2 * (kRate / 2)], 0) << "the data plays";
  int loud = 0;
  for (size_t f = kRate + 4; f < out.size() / 2; ++f) loud += out[2 * f] != 0 || out[2 * f + 1] != 0;
  EXPECT_EQ(loud, 0) << "after the data only silence";
}

}  // namespace
