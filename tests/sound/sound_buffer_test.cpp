#include <gtest/gtest.h>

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

}  // namespace
