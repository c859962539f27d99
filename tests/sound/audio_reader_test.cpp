/*
 * Writes small WAV and Ogg Vorbis files, opens them with CTWaveFile and CTOggFile, and checks the
 * format, the lengths and the bytes they deliver, as well as which reader the factory makes for an
 * extension. A read takes a time in milliseconds, kReadFromStart or kReadOn, and a count that goes
 * in as the room in the buffer and comes out as the bytes delivered, so it is set again before the
 * next read. The readers differ at the end of the data: the WAV one still returns true on a short
 * read and its data size counts down, while the Ogg one returns false and its data size stays the
 * total. The later Ogg tests take a direct vorbisfile decode as the reference.
 */
#include <gtest/gtest.h>

#include <memory>

#include "datagen/ogg_writer.h"
#include "datagen/tone_generator.h"
#include "datagen/wav_writer.h"
#include "host/file_system.h"
#include "sound/audio_file_factory.h"
#include "sound/ogg_file.h"
#include "sound/wave_file.h"
#include "sound_fixture.h"

namespace {

using datagen::WavChunk;
using datagen::WavLayout;
using soundtest::ScratchFolder;

// The values repeat only every 256 bytes, because 7 and 256 share no factor, so a read that starts
// up to 255 bytes off shows at once. A shorter pattern is the beginning of a longer one, which
// lets Pcm(64) stand for the start of any larger file.
std::vector<uint8_t> Pcm(size_t bytes) {
  std::vector<uint8_t> pcm(bytes);
  for (size_t i = 0; i < bytes; ++i) pcm[i] = static_cast<uint8_t>(i * 7);
  return pcm;
}

// A failed assertion here leaves only this helper, and the test goes on to its Open. The name goes
// through host::GamePath, while vorbisfile is later given the bare name, so both must lead to the
// same folder.
void Write(const char* name, const std::vector<uint8_t>& bytes) {
  ASSERT_TRUE(datagen::WriteFileBytes(host::GamePath(name), bytes));
}

TEST(WaveFile, GoodFilesGiveTheirFormatAndLength) {
  // Declared before the readers, so it is destroyed after them and no reader still has a file open
  // when the folder object goes.
  ScratchFolder scratch;
  struct Case {
    const char* what;
    WavLayout layout;
    size_t pcm_bytes;
    uint32_t data_size;
    uint32_t length_ms;
    uint32_t record_size;
  };
  // The format record is 18 bytes plus the extra ones, here 18 + 32 = 50. Lengths are cut to whole
  // milliseconds: 4000 bytes at 176400 a second are 22.67 ms and must give 22.
  WavLayout adpcm;
  adpcm.format_tag = 2;
  adpcm.extra.assign(32, 0xAB);
  // A chunk of odd size is followed by a pad byte that its size does not count, so the LIST chunk
  // takes 8 + 13 + 1 = 22 bytes. A reader that forgot the pad would look for the next chunk one
  // byte early. The empty chunk covers a size of 0.
  WavLayout listed;
  listed.chunks_before_data = {{"LIST", std::vector<uint8_t>(13, 'x')}, {"junk", {}}};
  listed.chunks_after_data = {{"smpl", std::vector<uint8_t>(60, 1)}};
  WavLayout mono8;
  mono8.channels = 1;
  mono8.bits_per_sample = 8;
  mono8.samples_per_sec = 22050;
  const Case cases[] = {
      {"8 s of CD audio", {}, 1411200, 1411200, 8000, 18},
      {"ten million bytes", {}, 10000000, 10000000, 56689, 18},
      {"tag 2 with 32 extra bytes", adpcm, 4000, 4000, 22, 50},
      {"chunks around the data, odd sizes padded", listed, 17640, 17640, 100, 18},
      {"8-bit mono", mono8, 22050, 22050, 1000, 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("good.wav", datagen::MakeWav(c.layout, Pcm(c.pcm_bytes)));
    CTWaveFile wav;
    ASSERT_TRUE(wav.Open("good.wav"));
    EXPECT_STREQ(wav.GetFileName(), "good.wav");
    EXPECT_EQ(wav.GetDataSize(), c.data_size);
    EXPECT_EQ(wav.GetLengthMs(), c.length_ms);
    const WaveFormat* f = wav.GetFormat();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->FormatTag, c.layout.format_tag);
    EXPECT_EQ(f->Channels, c.layout.channels);
    EXPECT_EQ(f->RecordSize(), c.record_size);
    EXPECT_EQ(f->Extra, c.layout.extra);
    std::vector<uint8_t> got(64);
    uint32_t n = 64;
    // Shows that the audio is taken from the data chunk and not from a chunk before it, whose
    // bytes would be 'x'.
    EXPECT_TRUE(wav.Read(kReadFromStart, got.data(), n));
    EXPECT_EQ(n, 64u);
    EXPECT_EQ(got, std::vector<uint8_t>(Pcm(64)));
    // The next round writes the same file name again, so the reader lets go of it first.
    EXPECT_TRUE(wav.Close());
    EXPECT_EQ(wav.GetFileName(), nullptr);
  }
  // Integer PCM has no extra bytes, whatever an 18-byte "fmt " chunk holds
  // after its 16.
  WavLayout pcm18;
  pcm18.fmt_size = 18;
  std::vector<uint8_t> bytes = datagen::MakeWav(pcm18, Pcm(400));
  // The RIFF header takes 12 bytes, the chunk's id and size 8 and its fixed fields 16, so the
  // extra size is at bytes 36 and 37. Taken at its word it would ask for 65535 bytes that the
  // chunk does not hold, and the file would be refused.
  bytes[36] = bytes[37] = 0xFF;  // the extra size of the header's other formats
  Write("pcm18.wav", bytes);
  CTWaveFile wav;
  ASSERT_TRUE(wav.Open("pcm18.wav"));
  EXPECT_EQ(wav.GetFormat()->RecordSize(), 18u);
  EXPECT_EQ(wav.GetDataSize(), 400u);
}

TEST(WaveFile, MalformedFilesDoNotOpen) {
  ScratchFolder scratch;
  const std::vector<uint8_t> pcm = Pcm(4000);
  // Changes a default layout, which makes a good file, so each case built with it is wrong only in
  // the fields it sets.
  auto layout = [](auto change) {
    WavLayout l;
    change(l);
    return l;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"empty file", {}},
      {"not RIFF", datagen::MakeWav(layout([](WavLayout& l) { l.riff_id = "RIFX"; }), pcm)},
      {"not WAVE", datagen::MakeWav(layout([](WavLayout& l) { l.form_type = "AVI "; }), pcm)},
      {"no fmt chunk", datagen::MakeWav(layout([](WavLayout& l) { l.write_fmt = false; }), pcm)},
      {"short fmt chunk", datagen::MakeWav(layout([](WavLayout& l) { l.fmt_size = 14; }), pcm)},
      {"no data chunk", datagen::MakeWav(layout([](WavLayout& l) { l.write_data = false; }), pcm)},
      {"0 bytes per second", datagen::MakeWav(layout([](WavLayout& l) { l.avg_bytes_per_sec = 0; }), pcm)},
      {"block align 0", datagen::MakeWav(layout([](WavLayout& l) { l.block_align = 0; }), pcm)},
      {"3 channels", datagen::MakeWav(layout([](WavLayout& l) { l.channels = 3; }), pcm)},
      {"0 channels", datagen::MakeWav(layout([](WavLayout& l) {
                                        l.channels = 0;
                                        // The usual 4 bytes a frame, so that the channel count is
                                        // what is wrong and not the block align with it.
                                        l.block_align = 4;
                                      }),
                                      pcm)},
      {"0 samples per second", datagen::MakeWav(layout([](WavLayout& l) {
                                                  l.samples_per_sec = 0;
                                                  // The rate of CD audio, so that the case does not
                                                  // turn into the one with 0 bytes per second.
                                                  l.avg_bytes_per_sec = 176400;
                                                }),
                                                pcm)},
      // The RIFF chunk holds the "fmt " chunk only; the data follows it.
      {"data after the end of the RIFF chunk", datagen::MakeWav(layout([](WavLayout& l) { l.riff_size = 4 + 24; }), pcm)},
      {"extra size beyond the fmt chunk",
       datagen::MakeWav(layout([](WavLayout& l) {
                          // A chunk of 22 bytes is 16 fixed ones, 2 for the extra size and 4 extra
                          // ones; all 8 would need 26.
                          l.format_tag = 2;
                          l.extra.assign(8, 0);
                          l.fmt_size = 22;  // room for 4 of the 8
                        }),
                        pcm)},
      {"extra size with no room for any extra byte",
       datagen::MakeWav(layout([](WavLayout& l) {
                          l.format_tag = 2;
                          l.extra.assign(2, 0);
                          l.fmt_size = 18;
                        }),
                        pcm)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("bad.wav", c.bytes);
    CTWaveFile wav;
    EXPECT_FALSE(wav.Open("bad.wav"));
    // A failed Open leaves no half-read format behind, and a read then sets the count to 0, so a
    // caller that looks only at the count does not take its buffer for audio.
    EXPECT_EQ(wav.GetFormat(), nullptr);
    uint8_t byte;
    uint32_t n = 1;
    EXPECT_FALSE(wav.Read(kReadFromStart, &byte, n));
    EXPECT_EQ(n, 0u);
  }
  CTWaveFile missing;
  EXPECT_FALSE(missing.Open("data\\se\\99.wav"));
  CTWaveFile unnamed;
  EXPECT_FALSE(unnamed.Open(nullptr));
}

TEST(WaveFile, ReadsCountDownAndSeekByWholeFrames) {
  ScratchFolder scratch;
  const std::vector<uint8_t> pcm = Pcm(176400);  // one second of CD audio
  Write("a.wav", datagen::MakeWav({}, pcm));
  CTWaveFile wav;
  ASSERT_TRUE(wav.Open("a.wav"));
  std::vector<uint8_t> buf(176400);
  uint32_t n = 176100;
  ASSERT_TRUE(wav.Read(kReadFromStart, buf.data(), n));
  // What is left after the read: 176400 - 176100 = 300.
  EXPECT_EQ(wav.GetDataSize(), 300u);
  n = 1000;
  // Asks for more than the 300 bytes left. For this reader that is no failure: the count alone
  // tells that the data ran out, and the next read gives true with 0.
  EXPECT_TRUE(wav.Read(kReadOn, buf.data(), n));
  EXPECT_EQ(n, 300u);
  EXPECT_TRUE(std::equal(buf.begin(), buf.begin() + 300, pcm.begin() + 176100));
  n = 1000;
  EXPECT_TRUE(wav.Read(kReadOn, buf.data(), n));
  EXPECT_EQ(n, 0u);
  // 13 ms is 2293.2 bytes: the seek lands on the frame at byte 2292, so the
  // channels keep their places.
  n = 8;
  ASSERT_TRUE(wav.Read(13, buf.data(), n));
  EXPECT_TRUE(std::equal(buf.begin(), buf.begin() + 8, pcm.begin() + 2292));
  // The seek counts from the whole data again, although the reads before had brought the size down
  // to 0: 176400 - 2292 - 8 = 174100.
  EXPECT_EQ(wav.GetDataSize(), 176400u - 2292 - 8);
  // Only a seek by time is rounded to whole frames. Reading on goes by bytes, so a single byte may
  // be taken, here the one at 2292 + 8 = 2300.
  n = 1;
  EXPECT_TRUE(wav.Read(kReadOn, buf.data(), n));
  EXPECT_EQ(n, 1u);
  EXPECT_EQ(buf[0], pcm[2300]);
  n = 8;
  ASSERT_TRUE(wav.Read(kReadFromStart, buf.data(), n));
  EXPECT_TRUE(std::equal(buf.begin(), buf.begin() + 8, pcm.begin()));
  // A time past the end leaves nothing to read.
  n = 8;
  EXPECT_TRUE(wav.Read(5000, buf.data(), n));
  EXPECT_EQ(n, 0u);
}

// Vorbis is lossy, so the decoded samples are not compared with the tone; this test holds the
// format and the sizes. The decoder's output is 16-bit, so 1500 ms are 264600 bytes in stereo at
// 44100 Hz and 66150 in mono at 22050 Hz.
TEST(OggFile, DecodesWhatTheWriterEncoded) {
  ScratchFolder scratch;
  struct Case {
    int channels;
    uint32_t rate;
  } cases[] = {{2, 44100}, {1, 22050}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.channels);
    datagen::ToneSpec tone;
    tone.ms = 1500;
    tone.rate = c.rate;
    tone.channels = c.channels;
    datagen::OggSpec spec;
    spec.channels = c.channels;
    spec.rate = c.rate;
    ASSERT_TRUE(datagen::WriteOggFile("t.ogg", datagen::MakeTone(tone), spec));
    CTOggFile ogg;
    ASSERT_TRUE(ogg.Open("t.ogg"));
    const WaveFormat* f = ogg.GetFormat();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->FormatTag, 1);
    EXPECT_EQ(f->Channels, c.channels);
    EXPECT_EQ(f->SamplesPerSec, c.rate);
    EXPECT_EQ(f->BitsPerSample, 16);
    EXPECT_EQ(f->BlockAlign, c.channels * 2);
    EXPECT_EQ(f->AvgBytesPerSec, c.rate * c.channels * 2);
    EXPECT_EQ(ogg.GetLengthMs(), 1500u);
    EXPECT_EQ(ogg.GetDataSize(), f->AvgBytesPerSec * 3 / 2);
    // Reading past the end: false, with what was decoded.
    std::vector<uint8_t> buf(f->AvgBytesPerSec * 2);
    // Room for two seconds where the file has one and a half, so the read must come short.
    uint32_t n = static_cast<uint32_t>(buf.size());
    EXPECT_FALSE(ogg.Read(kReadFromStart, buf.data(), n));
    EXPECT_EQ(n, ogg.GetDataSize());
    // A seek by time starts there.
    n = 4;
    // The read before ran into the end of the stream; a seek by time must make the reader deliver
    // again.
    EXPECT_TRUE(ogg.Read(1000, buf.data(), n));
    EXPECT_EQ(n, 4u);
    EXPECT_TRUE(ogg.Close());
  }
}

TEST(OggFile, MalformedStreamsDoNotOpen) {
  ScratchFolder scratch;
  std::vector<uint8_t> good;
  ASSERT_TRUE(datagen::EncodeOgg(datagen::MakeTone({}), {}, good));
  // Cut before the header packets are complete, without which vorbisfile cannot set up its
  // decoder.
  std::vector<uint8_t> headers_cut(good.begin(), good.begin() + 200);
  std::vector<uint8_t> garbage = Pcm(5000);
  std::vector<uint8_t> six_channels;
  datagen::OggSpec six;
  six.channels = 6;
  // One second of silence in a stream that encodes without error, so the refusal is about the
  // channel count and not about damaged data.
  ASSERT_TRUE(datagen::EncodeOgg(std::vector<int16_t>(44100 * 6), six, six_channels));
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"garbage", garbage},
      {"headers cut short", headers_cut},
      {"a WAV file", datagen::MakeWav({}, Pcm(4000))},
      {"more channels than the device plays", six_channels},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("bad.ogg", c.bytes);
    CTOggFile ogg;
    EXPECT_FALSE(ogg.Open("bad.ogg"));
    EXPECT_EQ(ogg.GetFormat(), nullptr);
    EXPECT_EQ(ogg.GetLengthMs(), 0u);
  }
  CTOggFile missing;
  EXPECT_FALSE(missing.Open("data\\bgm\\99.ogg"));
  EXPECT_FALSE(missing.Open(nullptr));
}

// The part after the last dot counts, with its case kept, and only up to 15 characters: the one of
// 16 gives an empty string, as does a name without a dot. The factory compares case too, so "WAV"
// and "Ogg" get no reader.
TEST(AudioFileFactory, ExtensionsAreMatchedExactly) {
  struct Case {
    const char* path;
    const char* extension;
  } cases[] = {
      {"music.ogg", "ogg"},
      {"noext", ""},
      {"a.b.wav", "wav"},
      {"data\\se\\00.wav", "wav"},
      {"x.OGG", "OGG"},
      {"f.123456789012345", "123456789012345"},
      {"f.1234567890123456", ""},
      {"trailing.", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(GetFileExtension(c.path), c.extension) << c.path;

  CAudioFileFactory& factory = GetAudioFileFactory();
  // The caller owns what the factory returns, so the pointers go straight into a unique_ptr.
  std::unique_ptr<CTIAudioFile> wav(factory.CreateByExtension("wav"));
  std::unique_ptr<CTIAudioFile> ogg(factory.CreateByExtension("ogg"));
  EXPECT_NE(dynamic_cast<CTWaveFile*>(wav.get()), nullptr);
  EXPECT_NE(dynamic_cast<CTOggFile*>(ogg.get()), nullptr);
  for (const char* unknown : {"WAV", "Ogg", "", "mp3"}) {
    EXPECT_EQ(factory.CreateByExtension(unknown), nullptr) << unknown;
  }
}

}  // namespace

#include <vorbis/vorbisfile.h>

namespace {

// Everything vorbisfile decodes from the position on, read directly.
std::vector<uint8_t> DecodeDirectly(const char* path, double seek_seconds) {
  OggVorbis_File vf;
  std::vector<uint8_t> all;
  // A file that does not open gives an empty result, which the size checks on the decoded streams
  // catch in the tests.
  if (ov_fopen(path, &vf) != 0) return all;
  if (seek_seconds > 0) ov_time_seek(&vf, seek_seconds);
  char chunk[4096];
  int section;
  // The arguments 0, 2, 1 of ov_read ask for little-endian, 16-bit, signed samples, the form the
  // reader delivers. The loop ends at the end of the stream (0) and also at an error (below 0),
  // OV_HOLE among them, so the test with a gap decodes in a loop of its own.
  long r;
  while ((r = ov_read(&vf, chunk, sizeof chunk, 0, 2, 1, &section)) > 0) all.insert(all.end(), chunk, chunk + r);
  ov_clear(&vf);
  return all;
}

// The reader decodes ahead on a thread of its own; what it delivers must be
// what decoding in each read would give, whatever the sizes of the reads.
TEST(OggFile, ReadsDeliverTheDecodedStreamInOrder) {
  ScratchFolder scratch;
  datagen::OggSpec spec;
  ASSERT_TRUE(datagen::WriteOggFile("m.ogg", datagen::MakeMelody(330, 5000, 100, 7, 44100, 2, 0.4), spec));
  const std::vector<uint8_t> whole = DecodeDirectly("m.ogg", 0);
  const std::vector<uint8_t> from_3s = DecodeDirectly("m.ogg", 3.0);
  // The read sizes below add up to 677474 bytes a round, so a stream of this length takes them
  // into a second round.
  ASSERT_GT(whole.size(), 800000u);

  CTOggFile ogg;
  ASSERT_TRUE(ogg.Open("m.ogg"));
  std::vector<uint8_t> got;
  // The sizes of 7 and 3 bytes leave the position in the middle of a sample, and the next read
  // must go on from exactly there.
  const uint32_t sizes[] = {1000, 7, 176400, 3, 500000, 64};
  size_t k = 0;
  for (;;) {
    std::vector<uint8_t> part(sizes[k++ % 6]);
    uint32_t n = static_cast<uint32_t>(part.size());
    const bool filled = ogg.Read(got.empty() ? kReadFromStart : kReadOn, part.data(), n);
    // Only the first n bytes are audio; the last read comes short and the rest of its part was
    // never filled.
    got.insert(got.end(), part.begin(), part.begin() + n);
    if (!filled) break;
  }
  EXPECT_TRUE(got == whole);

  // A hundred bytes more than the stream has left from 3 s, so the read returns false and still
  // delivers everything up to the end.
  std::vector<uint8_t> part(from_3s.size() + 100);
  uint32_t n = static_cast<uint32_t>(part.size());
  EXPECT_FALSE(ogg.Read(3000, part.data(), n));
  part.resize(n);
  EXPECT_TRUE(part == from_3s);
  n = 10;
  EXPECT_FALSE(ogg.Read(kReadOn, part.data(), n));
  EXPECT_EQ(n, 0u);

  // A read of no bytes only seeks (the decoder does it ahead); what follows,
  // read on or from the same place, starts there.
  for (int32_t then : {kReadOn, 3000}) {
    uint32_t none = 0;
    // No buffer is needed for a count of 0. The stream had been read to its end before the first
    // round, so the seek must also take the reader out of that state.
    EXPECT_TRUE(ogg.Read(3000, nullptr, none));
    std::vector<uint8_t> again(100000);
    n = static_cast<uint32_t>(again.size());
    EXPECT_TRUE(ogg.Read(then, again.data(), n));
    EXPECT_TRUE(std::equal(again.begin(), again.end(), from_3s.begin())) << then;
  }
}

// A chained file of a mono link and a stereo link at another rate plays its
// first link and ends there: the reported size is what the reads deliver,
// and nothing of the second link comes out in the first one's format.
TEST(OggFile, AChainedFilePlaysItsFirstLinkAndEndsThere) {
  ScratchFolder scratch;
  datagen::ToneSpec mono_tone;
  mono_tone.ms = 1000;
  mono_tone.channels = 1;
  mono_tone.rate = 22050;
  datagen::OggSpec mono;
  mono.channels = 1;
  mono.rate = 22050;
  // The links of a chained Ogg file need different serial numbers; that is how the start of the
  // second one is told from more pages of the first.
  mono.serial = 1;
  datagen::ToneSpec stereo_tone;
  stereo_tone.ms = 2000;
  stereo_tone.hz = 880;
  datagen::OggSpec stereo;
  stereo.serial = 2;
  std::vector<uint8_t> first, second;
  ASSERT_TRUE(datagen::EncodeOgg(datagen::MakeTone(mono_tone), mono, first));
  ASSERT_TRUE(datagen::EncodeOgg(datagen::MakeTone(stereo_tone), stereo, second));
  Write("first.ogg", first);
  // Two complete streams, one after the other, are all that a chained file is.
  std::vector<uint8_t> chained = first;
  chained.insert(chained.end(), second.begin(), second.end());
  Write("chained.ogg", chained);
  const std::vector<uint8_t> first_alone = DecodeDirectly("first.ogg", 0);
  ASSERT_EQ(first_alone.size(), 22050u * 2);

  CTOggFile ogg;
  ASSERT_TRUE(ogg.Open("chained.ogg"));
  const WaveFormat* f = ogg.GetFormat();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Channels, 1);
  EXPECT_EQ(f->SamplesPerSec, 22050u);
  EXPECT_EQ(ogg.GetDataSize(), 22050u * 2);
  EXPECT_EQ(ogg.GetLengthMs(), 1000u);
  // Four times the first link, 176400 bytes, so that there is room for audio of the second link to
  // show if the reader went on into it.
  std::vector<uint8_t> got(first_alone.size() * 4);
  uint32_t n = static_cast<uint32_t>(got.size());
  EXPECT_FALSE(ogg.Read(kReadFromStart, got.data(), n));
  EXPECT_EQ(n, ogg.GetDataSize());
  got.resize(n);
  EXPECT_TRUE(got == first_alone);
  // Reading on, or from a time inside the second link, gives nothing more.
  for (int32_t position : {kReadOn, 2000}) {
    uint8_t byte;
    n = 1;
    EXPECT_FALSE(ogg.Read(position, &byte, n)) << position;
    EXPECT_EQ(n, 0u) << position;
  }
  // A seek back into the first link plays from there to its end.
  got.assign(first_alone.size(), 0);
  n = static_cast<uint32_t>(got.size());
  EXPECT_FALSE(ogg.Read(500, got.data(), n));
  // Half of the first link's 44100 bytes is left from 500 ms on. The half delivered is as long as
  // the half skipped, so n is also the place in first_alone where the comparison starts.
  ASSERT_EQ(n, first_alone.size() / 2);
  EXPECT_TRUE(std::equal(got.begin(), got.begin() + n, first_alone.begin() + n));
}

// A stream with a page lost in the middle: a read stops at the gap with what
// came before it, as a direct decode does, and the next read goes on after it.
TEST(OggFile, AReadStopsAtAGapAndTheNextGoesOn) {
  ScratchFolder scratch;
  std::vector<uint8_t> whole;
  ASSERT_TRUE(datagen::EncodeOgg(datagen::MakeMelody(330, 12000, 100, 7, 44100, 2, 0.4), {}, whole));
  // The pages: a 27-byte header whose last byte counts the lacing values
  // that follow it, which add up to the body's size.
  std::vector<size_t> starts;
  for (size_t at = 0; at + 27 <= whole.size();) {
    starts.push_back(at);
    // A page with the lacing values 255, 255 and 10 is 27 + 3 + 520 = 550 bytes long, and the next
    // page starts right after it.
    const size_t segments = whole[at + 26];
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += whole[at + 27 + i];
    at += 27 + segments + body;
  }
  ASSERT_GT(starts.size(), 8u);
  // With at least 9 pages this is page 4 or later, counted from 0: away from the headers at the
  // front, and with a page after it to go on from.
  const size_t lost = starts.size() / 2;
  // The pages on either side stay whole, but their sequence numbers now skip one, which is how the
  // Ogg library notices the loss.
  std::vector<uint8_t> damaged(whole.begin(), whole.begin() + starts[lost]);
  damaged.insert(damaged.end(), whole.begin() + starts[lost + 1], whole.end());
  Write("gap.ogg", damaged);

  // What vorbisfile decodes on either side of the gap.
  std::vector<uint8_t> before, after;
  OggVorbis_File vf;
  ASSERT_EQ(ov_fopen("gap.ogg", &vf), 0);
  char chunk[4096];
  int section;
  long r;
  bool gap = false;
  while ((r = ov_read(&vf, chunk, sizeof chunk, 0, 2, 1, &section)) != 0) {
    // A hole is reported once as a negative result and decoding can go on after it; any other
    // negative result is a real error and fails the test.
    if (r == OV_HOLE) {
      gap = true;
      continue;
    }
    ASSERT_GT(r, 0);
    (gap ? after : before).insert((gap ? after : before).end(), chunk, chunk + r);
  }
  ov_clear(&vf);
  // Without a reported gap the comparisons below would not be testing one.
  ASSERT_TRUE(gap);
  ASSERT_FALSE(before.empty());
  ASSERT_FALSE(after.empty());

  CTOggFile ogg;
  ASSERT_TRUE(ogg.Open("gap.ogg"));
  // More than the whole melody, so the first read is stopped by the gap and not by a full buffer.
  std::vector<uint8_t> got(44100 * 4 * 13);  // 13 s of CD audio
  uint32_t n = static_cast<uint32_t>(got.size());
  // False means that the read came short, not that the stream is over: here it is the gap, and
  // only the next read runs to the end. A caller that stopped for good at the first false would
  // lose everything after the gap.
  EXPECT_FALSE(ogg.Read(kReadFromStart, got.data(), n));
  EXPECT_TRUE(n == before.size() && std::equal(before.begin(), before.end(), got.begin()));
  n = static_cast<uint32_t>(got.size());
  EXPECT_FALSE(ogg.Read(kReadOn, got.data(), n));
  EXPECT_TRUE(n == after.size() && std::equal(after.begin(), after.end(), got.begin()));
}

}  // namespace
