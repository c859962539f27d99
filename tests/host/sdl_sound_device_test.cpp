/*
 * Plays a short tone through the SDL device and waits in real time for it to end by itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "host/clock.h"
#include "host/sdl_sound_device.h"

namespace {

// SDL's dummy driver mixes in real time without any hardware.
TEST(SdlSoundDevice, PlaysAToneThroughTheDummyDriver) {
  // Must come before the device is opened, as SDL reads the variable when it starts audio.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto device = host::OpenSdlSoundDevice();
  ASSERT_TRUE(device);
  EXPECT_EQ(host::OpenSdlSoundDevice(), device);  // one at a time

  host::PcmFormat f;  // 44100 Hz 16-bit stereo
  auto tone = device->CreateBuffer(f, f.avg_bytes_per_sec / 5);  // 200 ms
  ASSERT_TRUE(tone);
  uint8_t *r1, *r2;
  uint32_t n1, n2;
  ASSERT_TRUE(tone->Lock(0, tone->Size(), &r1, &n1, &r2, &n2));
  for (uint32_t i = 0; i < n1 / 4; ++i) {
    // A step of 0.0627 radians a frame is about 440 Hz at 44100 frames a second.
    const int16_t s = static_cast<int16_t>(8000 * std::sin(i * 0.0627));
    std::memcpy(r1 + 4 * i, &s, 2);
    std::memcpy(r1 + 4 * i + 2, &s, 2);
  }
  tone->Unlock(r1, n1, r2, n2);
  tone->Play(false);

  host::SystemClock clock;
  // The wait gives up after 2000 ms, ten times the tone's length, so a stuck device fails the test
  // instead of hanging it.
  const uint32_t start = clock.Milliseconds();
  while (tone->IsPlaying() && clock.Milliseconds() - start < 2000) usleep(2000);
  EXPECT_FALSE(tone->IsPlaying());
  EXPECT_EQ(tone->GetCurrentPosition(), 0u);
  const host::SoundOutputStats stats = host::GetSoundOutputStats();
  EXPECT_GE(stats.frames_mixed, 44100u / 5);
  EXPECT_GT(stats.callbacks, 0u);
}

}  // namespace
