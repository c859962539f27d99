#include "sound/sound_buffer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "host/clock.h"
#include "platform/binary_io.h"
#include "sound/vesk_sound.h"

namespace {

std::unique_ptr<host::SoundBuffer> MakeDeviceBuffer(host::SoundDevice& device, CTIAudioFile* reader,
                                                    uint64_t bytes, const char* error) {
  const WaveFormat* f = reader->GetFormat();
  std::unique_ptr<host::SoundBuffer> b;
  if (f && bytes <= UINT32_MAX) b = device.CreateBuffer(DeviceFormat(*f), static_cast<uint32_t>(bytes));
  if (!b) GetVeskSound().Log("%s", error);
  return b;
}

// Silence of the buffer's sample kind (8-bit samples are unsigned).
uint8_t SilenceByte(const host::SoundBuffer& b) { return b.Format().bits_per_sample == 8 ? 128 : 0; }

int32_t MsOfBytes(uint32_t bytes, uint32_t avg) {
  return static_cast<int32_t>(bytes / (avg / 1000.0));
}

uint32_t BytesOfMs(int64_t ms, uint32_t avg) {
  return static_cast<uint32_t>(ms * avg / 1000);
}

}  // namespace

host::PcmFormat DeviceFormat(const WaveFormat& f) {
  host::PcmFormat p;
  p.format_tag = f.FormatTag;
  p.channels = f.Channels;
  p.samples_per_sec = f.SamplesPerSec;
  p.avg_bytes_per_sec = f.AvgBytesPerSec;
  p.block_align = f.BlockAlign;
  p.bits_per_sample = f.BitsPerSample;
  // The extensible header's extra bytes: valid bits, speaker mask, sub-format.
  // Fewer than those leave the sub-format unknown, which no device plays.
  if (f.FormatTag == host::kFormatExtensible && f.Extra.size() >= 22) {
    BinaryReader r(f.Extra);
    p.valid_bits_per_sample = static_cast<uint16_t>(r.ReadInt16());
    r.Skip(4);  // the speaker mask
    r.ReadBytes(p.sub_format.data(), p.sub_format.size());
  }
  return p;
}

int32_t VolumeToHundredthsDb(int32_t volume) {
  // Above full volume this is a gain, which the device refuses: the volume
  // set before stays, as the game has it.
  const double x = volume / 10000.0;
  if (x <= 0.0) return host::kSilentVolume;
  return static_cast<int32_t>(2000.0 * std::log10(x));
}

int32_t HundredthsDbToVolume(int32_t hundredths_db) {
  return static_cast<int32_t>(std::pow(10.0, hundredths_db / 2000.0) * 10000.0);
}

CVeskSoundBuffer::CVeskSoundBuffer(CTIAudioFile* reader) : Reader(reader) {}

CVeskSoundBuffer::~CVeskSoundBuffer() {
  DSBuffer.reset();
  if (Reader) {
    Reader->Close();
    delete Reader;
  }
}

uint32_t CVeskSoundBuffer::AvgBytesPerSec() const {
  const WaveFormat* f = Reader ? Reader->GetFormat() : nullptr;
  return f ? f->AvgBytesPerSec : 0;
}

uint32_t CVeskSoundBuffer::ReadInto(uint32_t offset, uint32_t bytes, int32_t position) {
  uint8_t* r1;
  uint8_t* r2;
  uint32_t n1, n2;
  if (!DSBuffer || !DSBuffer->Lock(offset, bytes, &r1, &n1, &r2, &n2)) return 0;
  uint32_t n = n1;
  Reader->Read(position, r1, n);
  DSBuffer->Unlock(r1, n, r2, 0);
  return n;
}

void CVeskSoundBuffer::Update() { FadeStep(); }

void CVeskSoundBuffer::FadeStep() {
  if (!IsPlaying() || FadeState == kNoFade) return;
  const uint32_t now = host::GetClock().Milliseconds();
  // A zero duration ends at once, as any time past the end does.
  const double t = FadeMs == 0 ? 1.0 : static_cast<double>(now - FadeStart) / FadeMs;
  if (t < 1.0) {
    SetVolume(static_cast<int32_t>(t * (FadeTo - FadeFrom) + FadeFrom));
    return;
  }
  SetVolume(FadeTo);
  if (FadeState == kFadingThenStop) Stop();
  FadeState = kNoFade;
}

void CVeskSoundBuffer::StartFade(int32_t from, int32_t to, uint32_t ms, FadeMode mode) {
  FadeFrom = from;
  FadeTo = to;
  FadeMs = ms;
  FadeState = kFading;
  FadeStart = host::GetClock().Milliseconds();
  SetVolume(from);
  FadeState = mode;
}

int32_t CVeskSoundBuffer::GetVolume() {
  if (!DSBuffer) return 0;
  return HundredthsDbToVolume(DSBuffer->GetVolume());
}

void CVeskSoundBuffer::SetVolume(int32_t volume) {
  if (DSBuffer) DSBuffer->SetVolume(VolumeToHundredthsDb(volume));
}

int32_t CVeskSoundBuffer::GetPan() { return DSBuffer ? DSBuffer->GetPan() : 0; }
void CVeskSoundBuffer::SetPan(int32_t pan) {
  if (DSBuffer) DSBuffer->SetPan(pan);
}
uint32_t CVeskSoundBuffer::GetFrequency() { return DSBuffer ? DSBuffer->GetFrequency() : 0; }
void CVeskSoundBuffer::SetFrequency(uint32_t hz) {
  if (DSBuffer) DSBuffer->SetFrequency(hz);
}
int32_t CVeskSoundBuffer::GetVolumeRaw() { return DSBuffer ? DSBuffer->GetVolume() + 10000 : 0; }
void CVeskSoundBuffer::SetVolumeRaw(int32_t value) {
  if (DSBuffer) DSBuffer->SetVolume(value - 10000);
}

// The simple buffer.

CVeskSoundSimpleBuffer::CVeskSoundSimpleBuffer(host::SoundDevice& device, CTIAudioFile* reader)
    : CVeskSoundBuffer(reader) {
  DSBuffer = MakeDeviceBuffer(device, reader, reader->GetDataSize(),
                              "VeskSoundSimpleBuffer: Error! セカンドバッファの生成に失敗しました。");
  if (DSBuffer) ReadInto(0, DSBuffer->Size(), kReadFromStart);
}

void CVeskSoundSimpleBuffer::Play(bool loop) {
  if (!DSBuffer) return;
  Stop();
  DSBuffer->SetCurrentPosition(0);
  Loop = loop;
  DSBuffer->Play(loop);
  PausedCursor = 0;
  Playing = true;
  LastCursor = 0;
}

void CVeskSoundSimpleBuffer::Stop() {
  if (!DSBuffer) return;
  DSBuffer->Stop();
  PausedCursor = 0;
  Playing = false;
}

void CVeskSoundSimpleBuffer::Update() {
  CVeskSoundBuffer::Update();
  if (!DSBuffer || !Playing || Loop) return;
  const uint32_t c = DSBuffer->GetCurrentPosition();
  // The device's own flag also catches an effect so short that it ended
  // before any update saw its cursor move, which would otherwise count as
  // playing until it is played again.
  if ((c == 0 && LastCursor > 0) || !DSBuffer->IsPlaying()) Playing = false;
  LastCursor = c;
}

void CVeskSoundSimpleBuffer::Pause() {
  if (!DSBuffer) return;
  PausedCursor = DSBuffer->GetCurrentPosition();
  DSBuffer->Stop();
  Playing = false;
}

void CVeskSoundSimpleBuffer::Resume() {
  if (!DSBuffer) return;
  DSBuffer->SetCurrentPosition(PausedCursor);
  DSBuffer->Play(Loop);
  LastCursor = PausedCursor;
  PausedCursor = 0;
  Playing = true;
}

uint32_t CVeskSoundSimpleBuffer::GetPosition() { return DSBuffer ? DSBuffer->GetCurrentPosition() : 0; }

void CVeskSoundSimpleBuffer::SetPosition(uint32_t bytes) {
  if (DSBuffer) DSBuffer->SetCurrentPosition(bytes);
}

int32_t CVeskSoundSimpleBuffer::GetPositionMs() {
  return DSBuffer ? MsOfBytes(GetPosition(), AvgBytesPerSec()) : 0;
}

void CVeskSoundSimpleBuffer::SetPositionMs(int32_t ms) {
  if (DSBuffer) SetPosition(BytesOfMs(ms, AvgBytesPerSec()));
}

// The repeat buffer.

CVeskSoundRepeatBuffer::CVeskSoundRepeatBuffer(host::SoundDevice& device, CTIAudioFile* reader,
                                               int32_t loop_start_ms)
    : CVeskSoundBuffer(reader) {
  const uint32_t avg = AvgBytesPerSec();
  const uint32_t size = reader->GetDataSize();
  // A loop point at or past the end would repeat nothing but the silent
  // tail; such a sound repeats from its start instead.
  if (loop_start_ms < 0 || static_cast<uint32_t>(loop_start_ms) >= reader->GetLengthMs()) loop_start_ms = 0;
  DSBuffer = MakeDeviceBuffer(device, reader, uint64_t{size} + uint64_t{kTailSeconds} * avg,
                              "VeskSoundRepeatBuffer: Error! セカンドバッファの生成に失敗しました。");
  LoopBytes = static_cast<uint32_t>(avg / 1000.0 * loop_start_ms);
  if (!DSBuffer) return;
  DataSize = size > 0 ? ReadInto(0, size, kReadFromStart) : 0;
  ReadInto(DataSize, kTailSeconds * avg, loop_start_ms);
}

void CVeskSoundRepeatBuffer::Play(bool) {
  if (!DSBuffer) return;
  DSBuffer->SetCurrentPosition(0);
  DSBuffer->Play(true);
  PausedCursor = 0;
  Playing = true;
}

void CVeskSoundRepeatBuffer::Stop() {
  if (!DSBuffer) return;
  DSBuffer->Stop();
  PausedCursor = 0;
  Playing = false;
}

void CVeskSoundRepeatBuffer::Update() {
  CVeskSoundBuffer::Update();
  if (!DSBuffer) return;
  const uint32_t c = DSBuffer->GetCurrentPosition();
  // The tail holds the audio after the loop point, so the same audio inside
  // the file data continues without a seam.
  if (c > DataSize) DSBuffer->SetCurrentPosition(c - DataSize + LoopBytes);
}

void CVeskSoundRepeatBuffer::Pause() {
  if (!DSBuffer) return;
  PausedCursor = DSBuffer->GetCurrentPosition();
  DSBuffer->Stop();
  Playing = false;
}

void CVeskSoundRepeatBuffer::Resume() {
  if (!DSBuffer) return;
  DSBuffer->SetCurrentPosition(PausedCursor);
  DSBuffer->Play(true);
  PausedCursor = 0;
  Playing = true;
}

uint32_t CVeskSoundRepeatBuffer::GetPosition() { return DSBuffer ? DSBuffer->GetCurrentPosition() : 0; }

void CVeskSoundRepeatBuffer::SetPosition(uint32_t bytes) {
  if (DSBuffer) DSBuffer->SetCurrentPosition(bytes);
}

int32_t CVeskSoundRepeatBuffer::GetPositionMs() {
  return DSBuffer ? MsOfBytes(GetPosition(), AvgBytesPerSec()) : 0;
}

void CVeskSoundRepeatBuffer::SetPositionMs(int32_t ms) {
  if (DSBuffer) SetPosition(BytesOfMs(ms, AvgBytesPerSec()));
}

// The stream buffer.

CVeskSoundStreamBuffer::CVeskSoundStreamBuffer(host::SoundDevice& device, CTIAudioFile* reader,
                                               int32_t loop_start_ms)
    : CVeskSoundBuffer(reader) {
  const uint64_t ring = uint64_t{AvgBytesPerSec()} * kRingSeconds;
  DataSize = reader->GetDataSize();
  DSBuffer = MakeDeviceBuffer(device, reader, ring,
                              "VeskSoundStreamBuffer: Error! セカンドバッファの生成に失敗しました。");
  RingSize = DSBuffer ? DSBuffer->Size() : 0;
  // A loop point at or past the end would find nothing to read and replay
  // the stale ring forever; such a track repeats from its start instead.
  if (loop_start_ms < 0 || static_cast<uint32_t>(loop_start_ms) >= reader->GetLengthMs()) loop_start_ms = 0;
  LoopStart = loop_start_ms == 0 ? kReadFromStart : loop_start_ms;
  if (DSBuffer) Prime(kReadFromStart);
}

uint32_t CVeskSoundStreamBuffer::LoopStartBytes() const {
  return LoopStart == kReadFromStart ? 0 : BytesOfMs(LoopStart, AvgBytesPerSec());
}

void CVeskSoundStreamBuffer::Prime(int32_t position) {
  if (!DSBuffer) return;
  const uint32_t n = ReadInto(0, RingSize, position);
  if (n < RingSize) {
    SeekPending = true;
    NextReadPosition = LoopStartBytes();
  } else {
    SeekPending = false;
    uint32_t from = NextReadPosition;
    if (position == kReadFromStart) {
      from = 0;
    } else if (position != kReadOn) {
      from = BytesOfMs(static_cast<uint32_t>(position), AvgBytesPerSec());
    }
    NextReadPosition = from + n;
  }
  WriteCursor = n % RingSize;
  HasLoopSeam = false;
  EndOffset = 0;
  Ending = false;
  Primed = true;
}

void CVeskSoundStreamBuffer::Play(bool loop) {
  if (!DSBuffer) return;
  if (Playing || PausedCursor != 0) Stop();
  if (!Primed) Prime(kReadFromStart);
  Loop = loop;
  DSBuffer->SetCurrentPosition(0);
  DSBuffer->Play(true);  // a ring always loops
  PausedCursor = 0;
  Playing = true;
  Ending = false;
}

void CVeskSoundStreamBuffer::Stop() {
  if (!DSBuffer) return;
  DSBuffer->Stop();
  PausedCursor = 0;
  Playing = false;
  SeekPending = false;
  Primed = false;
}

void CVeskSoundStreamBuffer::Pause() {
  if (!DSBuffer) return;
  PausedCursor = DSBuffer->GetCurrentPosition();
  DSBuffer->Stop();
  Playing = false;
}

void CVeskSoundStreamBuffer::Resume() {
  if (!DSBuffer || IsPlaying()) return;
  if (!Primed) {
    Play(Loop);
    return;
  }
  DSBuffer->SetCurrentPosition(PausedCursor);
  DSBuffer->Play(true);
  PausedCursor = 0;
  Playing = true;
}

void CVeskSoundStreamBuffer::Update() {
  CVeskSoundBuffer::Update();
  if (!Playing || !DSBuffer) return;
  const uint32_t p = DSBuffer->GetCurrentPosition();
  const uint32_t free = (RingSize - WriteCursor + p) % RingSize;
  if (free < AvgBytesPerSec()) return;

  uint8_t* r1;
  uint8_t* r2;
  uint32_t n1, n2;
  if (Ending) {
    if ((WriteCursor < EndOffset && p >= EndOffset) || (EndOffset <= p && p < WriteCursor)) {
      DSBuffer->Stop();
      Playing = false;
      Primed = false;
      return;
    }
    if (!DSBuffer->Lock(WriteCursor, free, &r1, &n1, &r2, &n2)) return;
    std::memset(r1, SilenceByte(*DSBuffer), n1);
    DSBuffer->Unlock(r1, n1, r2, 0);
    WriteCursor = (WriteCursor + n1) % RingSize;
    return;
  }
  // A track that does not loop ends where its data ends, even when the ring
  // was primed short of the ring's size and a loop seek was left pending.
  if (SeekPending && !Loop) {
    SeekPending = false;
    EndOffset = WriteCursor;
    Ending = true;
    return;
  }
  if (!DSBuffer->Lock(WriteCursor, free, &r1, &n1, &r2, &n2)) return;
  const int32_t position = SeekPending ? LoopStart : kReadOn;
  if (SeekPending) {
    LoopSeam = WriteCursor;
    HasLoopSeam = true;
  }
  SeekPending = false;
  uint32_t n = n1;
  Reader->Read(position, r1, n);
  WriteCursor = (WriteCursor + n) % RingSize;
  NextReadPosition += n;
  if (n < n1) {
    if (Loop) {
      SeekPending = true;
      NextReadPosition = LoopStartBytes();
      // Lets the reader seek now, so that the next refill finds the audio
      // after the loop point decoded instead of decoding it then.
      uint32_t none = 0;
      Reader->Read(LoopStart, nullptr, none);
    } else {
      EndOffset = WriteCursor;
      Ending = true;
    }
  }
  DSBuffer->Unlock(r1, n, r2, 0);
}

uint32_t CVeskSoundStreamBuffer::GetPosition() {
  if (!DSBuffer || DataSize == 0) return 0;
  const uint32_t p = DSBuffer->GetCurrentPosition();
  uint32_t behind = (WriteCursor - p + RingSize) % RingSize;
  // Every fill ends at the play cursor, so a write cursor on the play cursor
  // means a full ring, not an empty one (else the position is 8 s ahead right
  // after Play and after each refill).
  if (behind == 0) behind = RingSize;
  // Until the cursor reaches the place where the audio from the loop point
  // was written, it still plays the file's last bytes.
  if (HasLoopSeam) {
    const uint32_t to_seam = (LoopSeam - p + RingSize) % RingSize;
    if (to_seam > 0 && to_seam < behind && to_seam <= DataSize) return DataSize - to_seam;
  }
  const int64_t size = DataSize;
  return static_cast<uint32_t>(((int64_t{NextReadPosition} - behind) % size + size) % size);
}

int32_t CVeskSoundStreamBuffer::GetPositionMs() {
  return DSBuffer ? MsOfBytes(GetPosition(), AvgBytesPerSec()) : 0;
}

void CVeskSoundStreamBuffer::SetPosition(uint32_t bytes) {
  if (DSBuffer) SetPositionMs(MsOfBytes(bytes, AvgBytesPerSec()));
}

void CVeskSoundStreamBuffer::SetPositionMs(int32_t ms) {
  if (!DSBuffer) return;
  const int64_t d = int64_t{ms} - GetPositionMs();
  if (std::llabs(d) >= 1000) {
    Prime(ms);
    DSBuffer->SetCurrentPosition(0);
    return;
  }
  const int64_t cursor = int64_t{DSBuffer->GetCurrentPosition()} + d * AvgBytesPerSec() / 1000;
  // The device refuses a cursor outside the ring; nothing changes then.
  if (cursor >= 0 && cursor < RingSize) DSBuffer->SetCurrentPosition(static_cast<uint32_t>(cursor));
}
