/*
 * Checks the rules of sound buffers and the mixing behind them on a fake device, where time passes
 * only by AdvanceFrames and the mixed samples can be read back from Output. The usual path is to
 * create a buffer, fill it through Lock and Unlock, play it, advance some frames and then compare
 * cursor and output. Cursors count bytes of the buffer, while the output is 44100 Hz with left and
 * right samples in turn, so output frame n is at 2n and 2n + 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "host/sound_device.h"

namespace {

using host::FakeSoundDevice;
using host::PcmFormat;

// Derives the dependent fields so that they agree, as the device refuses a format where they
// don't: 2 channels of 16 bits give 4 bytes a frame and, at 44100 Hz, 176400 bytes a second.
PcmFormat Format(uint16_t channels, uint32_t rate, uint16_t bits = 16) {
  PcmFormat f;
  f.channels = channels;
  f.samples_per_sec = rate;
  f.bits_per_sample = bits;
  f.block_align = static_cast<uint16_t>(channels * bits / 8);
  f.avg_bytes_per_sec = rate * f.block_align;
  return f;
}

// Fills a 16-bit buffer with one value per frame (both channels).
void Fill(host::SoundBuffer& b, int16_t (*value)(uint32_t frame)) {
  uint8_t *r1, *r2;
  uint32_t n1, n2;
  // Locking the whole buffer from offset 0 gives one region, so the loop needs to write only the
  // first.
  ASSERT_TRUE(b.Lock(0, b.Size(), &r1, &n1, &r2, &n2));
  const uint32_t channels = b.Format().channels;
  for (uint32_t i = 0; i < n1 / 2; ++i) {
    const int16_t v = value(i / channels);
    std::memcpy(r1 + 2 * i, &v, 2);
  }
  b.Unlock(r1, n1, r2, n2);
}

TEST(SoundDevice, RefusesFormatsItCannotPlay) {
  FakeSoundDevice device;
  PcmFormat adpcm = Format(2, 44100);
  adpcm.format_tag = 2;
  PcmFormat wrong_rate = Format(2, 44100);
  wrong_rate.avg_bytes_per_sec = 1;
  PcmFormat wrong_block = Format(2, 44100);
  wrong_block.block_align = 3;
  // The extensible header: integer PCM is the sub-format 00000001-0000-0010-8000-00AA00389B71.
  auto extensible = [](PcmFormat f, uint8_t kind, uint16_t valid_bits) {
    // This tag moves the decision to the sub-format and the count of valid bits, which may be
    // lower than the stored bits but neither zero nor higher.
    f.format_tag = 0xFFFE;
    f.valid_bits_per_sample = valid_bits;
    f.sub_format = {kind, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    return f;
  };
  struct Case {
    const char* what;
    PcmFormat format;
    uint32_t bytes;
    bool made;
  } cases[] = {
      {"CD audio", Format(2, 44100), 176400, true},
      {"8-bit mono at 8 kHz", Format(1, 8000, 8), 8000, true},
      {"not integer PCM", adpcm, 1000, false},
      {"extensible 16-bit PCM", extensible(Format(2, 44100), 1, 16), 1000, true},
      {"extensible 8-bit PCM, 6 valid bits", extensible(Format(1, 8000, 8), 1, 6), 1000, true},
      {"extensible float", extensible(Format(2, 44100), 3, 16), 1000, false},
      {"extensible 24-bit PCM", extensible(Format(2, 44100, 24), 1, 24), 1200, false},
      {"extensible PCM, more valid bits than stored", extensible(Format(2, 44100), 1, 17), 1000, false},
      {"extensible PCM, no valid bits", extensible(Format(2, 44100), 1, 0), 1000, false},
      {"a sub-format of another family that begins as PCM's", [&] {
         PcmFormat f = extensible(Format(2, 44100), 1, 16);
         // Only the last byte changes, so a check of the leading bytes alone would wrongly accept
         // this format.
         f.sub_format[15] = 0x72;
         return f;
       }(), 1000, false},
      {"3 channels", Format(3, 44100), 1200, false},
      {"24 bits", Format(2, 44100, 24), 1200, false},
      {"rate below 100 Hz", Format(2, 99), 400, false},
      {"average bytes that do not match", wrong_rate, 400, false},
      {"block size that does not match", wrong_block, 400, false},
      {"no bytes", Format(2, 44100), 0, false},
      {"less than a frame", Format(2, 44100), 3, false},
      {"a gigabyte", Format(2, 44100), 1u << 30, false},
  };
  // Refused cases are meant to break one rule each: the 1200 bytes of the 24-bit stereo case are
  // 200 whole frames of 6 bytes, so its size can't be what is refused.
  for (const Case& c : cases) {
    EXPECT_EQ(device.CreateBuffer(c.format, c.bytes) != nullptr, c.made) << c.what;
  }
}

TEST(SoundDevice, LockGivesUpToTwoRegions) {
  FakeSoundDevice device;
  auto b = device.CreateBuffer(Format(2, 44100), 1000);
  ASSERT_TRUE(b);
  struct Case {
    uint32_t offset, bytes;
    bool ok;
    uint32_t size1, size2;
  } cases[] = {
      {0, 1000, true, 1000, 0}, {200, 300, true, 300, 0}, {800, 400, true, 200, 200},
      {999, 1000, true, 1, 999}, {1000, 4, false, 0, 0}, {0, 1001, false, 0, 0}, {0, 0, false, 0, 0},
  };
  // A lock past the end goes on at the start: 400 bytes from 800 in a buffer of 1000 are 200 up to
  // the end and 200 from the beginning. The offset must lie inside the buffer and the length be
  // from 1 to its size; a refused lock reports both sizes as 0.
  for (const Case& c : cases) {
    uint8_t *r1, *r2;
    uint32_t n1, n2;
    EXPECT_EQ(b->Lock(c.offset, c.bytes, &r1, &n1, &r2, &n2), c.ok) << c.offset << "+" << c.bytes;
    EXPECT_EQ(n1, c.size1);
    EXPECT_EQ(n2, c.size2);
    b->Unlock(r1, n1, r2, n2);
  }
}

TEST(SoundDevice, RefusesCursorsOutsideAndPositiveVolumes) {
  FakeSoundDevice device;
  auto b = device.CreateBuffer(Format(2, 44100), 1000);
  ASSERT_TRUE(b);
  EXPECT_TRUE(b->SetCurrentPosition(998));
  // A frame is 4 bytes, so 998 is rounded down to 996.
  EXPECT_EQ(b->GetCurrentPosition(), 996u);  // whole frames
  EXPECT_FALSE(b->SetCurrentPosition(1000));
  EXPECT_FALSE(b->SetCurrentPosition(0xFFFFFFF0u));
  EXPECT_EQ(b->GetCurrentPosition(), 996u);
  // Volumes are hundredths of a decibel from -10000 to 0; a refused value leaves the last good one
  // in place.
  EXPECT_TRUE(b->SetVolume(-309));
  EXPECT_FALSE(b->SetVolume(1));
  EXPECT_FALSE(b->SetVolume(-10001));
  EXPECT_EQ(b->GetVolume(), -309);
  EXPECT_FALSE(b->SetPan(10001));
  EXPECT_FALSE(b->SetFrequency(99));
  EXPECT_TRUE(b->SetFrequency(22050));
  // Zero isn't refused like 99 but brings back the rate of the buffer's own format.
  EXPECT_TRUE(b->SetFrequency(0));
  EXPECT_EQ(b->GetFrequency(), 44100u);
}

TEST(SoundDevice, OneShotEndsWithCursorAtZeroAndLoopsWrap) {
  FakeSoundDevice device;
  auto once = device.CreateBuffer(Format(2, 44100), 441 * 4);  // 10 ms
  auto loop = device.CreateBuffer(Format(2, 44100), 441 * 4);
  // Frame f holds f + 1, so no frame is zero and a zero in the output can only be silence.
  Fill(*once, [](uint32_t f) { return static_cast<int16_t>(f + 1); });
  Fill(*loop, [](uint32_t f) { return static_cast<int16_t>(f + 1); });
  once->Play(false);
  device.AdvanceFrames(400);
  EXPECT_TRUE(once->IsPlaying());
  EXPECT_EQ(once->GetCurrentPosition(), 1600u);
  device.AdvanceFrames(100);
  EXPECT_FALSE(once->IsPlaying());
  EXPECT_EQ(once->GetCurrentPosition(), 0u);
  // After the end the output is silent.
  const auto& out = device.Output();
  EXPECT_EQ(out[2 * 440], 441);
  EXPECT_EQ(out[2 * 441], 0);

  device.ClearOutput();
  once.reset();
  loop->Play(true);
  // The first 441 frames are one full pass and the other 41 lead into the second, which puts the
  // cursor at 164 bytes.
  device.AdvanceFrames(441 + 41);
  EXPECT_TRUE(loop->IsPlaying());
  EXPECT_EQ(loop->GetCurrentPosition(), 41u * 4);
  EXPECT_EQ(device.Output()[2 * 441], 1);  // the first frame again
}

TEST(SoundDevice, VolumePanAndMasterAreGains) {
  FakeSoundDevice device;
  auto b = device.CreateBuffer(Format(2, 44100), 4000);
  Fill(*b, [](uint32_t) { return int16_t{20000}; });
  struct Case {
    int32_t volume, pan, master;
    double left, right;
  } cases[] = {
      {0, 0, 0, 20000, 20000},
      {-602, 0, 0, 10000, 10000},   // -6.02 dB halves
      {-2000, 0, 0, 2000, 2000},    // -20 dB is a tenth
      {-10000, 0, 0, 0, 0},         // silence
      {0, 602, 0, 10000, 20000},    // pan right quiets the left
      {0, -2000, 0, 20000, 2000},
      {-602, 0, -602, 5000, 5000},  // the master comes on top
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(b->SetVolume(c.volume));
    ASSERT_TRUE(b->SetPan(c.pan));
    // The master volume belongs to the device and outlasts a case, so each case sets it anew. In
    // the last one the two halvings multiply: 20000 becomes 10000, then 5000.
    device.SetMasterVolume(c.master);
    device.ClearOutput();
    b->SetCurrentPosition(0);
    b->Play(false);
    device.AdvanceFrames(10);
    // Samples 10 and 11 are the left and right of frame 5. The tolerance is there because -602 is
    // not exactly a half: it gives about 10000.7.
    EXPECT_NEAR(device.Output()[10], c.left, 2.5) << c.volume << " " << c.pan;
    EXPECT_NEAR(device.Output()[11], c.right, 2.5) << c.volume << " " << c.pan;
  }
}

TEST(SoundDevice, OtherRatesAreResampledToTheOutput) {
  FakeSoundDevice device;
  // A ramp at 22050 Hz plays at half speed with the midpoints interpolated.
  auto slow = device.CreateBuffer(Format(1, 22050), 22050 * 2);
  // The ramp leaves the 16-bit range after frame 3276, but the samples compared below come from
  // around frame 50.
  Fill(*slow, [](uint32_t f) { return static_cast<int16_t>(f * 10); });
  slow->Play(false);
  // Half a second of output uses up 11025 source frames of 2 bytes.
  device.AdvanceFrames(44100 / 2);
  EXPECT_EQ(slow->GetCurrentPosition(), 11025u * 2);
  const auto& out = device.Output();
  EXPECT_EQ(out[2 * 100], 500);
  // Output frame 101 falls at source frame 50.5, halfway between 500 and 510.
  EXPECT_EQ(out[2 * 101], 505);
  EXPECT_EQ(out[2 * 101 + 1], 505);  // mono goes to both sides
  // Another 22050 frames reach the buffer's end, and the 10 more carry playback past it.
  device.AdvanceFrames(44100 / 2 + 10);
  EXPECT_FALSE(slow->IsPlaying());

  // Twice the rate covers twice the frames; the frequency can change in play.
  auto fast = device.CreateBuffer(Format(2, 44100), 44100 * 4);
  fast->Play(true);
  ASSERT_TRUE(fast->SetFrequency(88200));
  device.AdvanceFrames(1000);
  // At 88200 Hz each output frame moves two source frames on, so 1000 become 2000 frames of 4
  // bytes.
  EXPECT_EQ(fast->GetCurrentPosition(), 2000u * 4);
}

}  // namespace
