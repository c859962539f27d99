#include <gtest/gtest.h>

#include <cstdlib>

#include <unistd.h>

#include "host/clock.h"
#include "sound/sound_buffer.h"
#include "sound_fixture.h"

namespace {

using soundtest::ScratchFolder;

// The library on SDL's dummy driver, in real time: an effect and a looping
// streamed track, updated at 60 frames a second as the game does.
TEST(SoundPlayback, EffectAndLoopingTrackPlayWithoutUnderruns) {
  ScratchFolder scratch;
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  host::SetClock(nullptr);
  host::InstallSoundDevice(nullptr);
  ResetSoundLibrary();
  ASSERT_TRUE(GetVeskSound().Init());

  datagen::ToneSpec effect;
  effect.hz = 880;
  effect.ms = 300;
  ASSERT_TRUE(datagen::WriteFileBytes("data/se/00.wav", datagen::MakeWav16(datagen::MakeTone(effect), 2, 44100)));
  datagen::OggSpec spec;
  // A track just longer than the ring: the first refill reaches its end and
  // the second reads from the loop point.
  ASSERT_TRUE(datagen::WriteOggFile("data/bgm/01.ogg",
                                    datagen::MakeMelody(220, 9000, 250, 8, 44100, 2, 0.3), spec));
  ASSERT_TRUE(BufferManager::Load(8, "data\\se\\00.wav", false, 0));
  ASSERT_TRUE(BufferManager::Load(0, "data\\bgm\\01.ogg", true, 2000));
  auto* stream = dynamic_cast<CVeskSoundStreamBuffer*>(GetBufferManager().Get(0));
  ASSERT_NE(stream, nullptr);
  const uint32_t ring = stream->GetRingSize();

  VeskSound_Play(0, true);
  VeskSound_SetVolume(0, 7000);
  VeskSound_Play(8, false);
  host::Clock& clock = host::GetClock();
  const uint32_t start = clock.Milliseconds();
  const uint64_t mixed_at_start = host::GetSoundOutputStats().frames_mixed;
  uint32_t least_ahead = ring;
  uint32_t next_frame = start;
  while (clock.Milliseconds() - start < 2600) {
    while (clock.Milliseconds() < next_frame) usleep(1000);
    next_frame += 16;
    VeskSound_Update();
    const uint32_t p = stream->DeviceBuffer()->GetCurrentPosition();
    uint32_t ahead = (stream->GetWriteCursor() - p + ring) % ring;
    if (ahead == 0) ahead = ring;
    least_ahead = std::min(least_ahead, ahead);
  }
  const uint32_t elapsed = clock.Milliseconds() - start;
  const uint64_t mixed = host::GetSoundOutputStats().frames_mixed - mixed_at_start;

  // The callback kept pace with real time (the dummy driver's own sleeps may
  // run a little late on a busy machine)...
  EXPECT_GE(mixed, uint64_t{elapsed} * 44100 / 1000 * 85 / 100);
  // ...and the ring never ran low: a refill came every second.
  EXPECT_GT(least_ahead, ring / 8 * 6);
  EXPECT_TRUE(stream->IsPlaying());
  EXPECT_GT(stream->GetWriteCursor(), ring / 16 * 3);  // two refills, the second from the loop point
  EXPECT_FALSE(GetBufferManager().Get(8)->IsPlaying());
  ResetSoundLibrary();
}

}  // namespace
