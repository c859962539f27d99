#include "sound/ogg_file.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sched.h>

#include "host/file_system.h"
#include "sound/vesk_sound.h"

namespace {

size_t ReadCallback(void* ptr, size_t size, size_t count, void* source) {
  return std::fread(ptr, size, count, static_cast<std::FILE*>(source));
}

// 64-bit offsets, so that no file size wraps.
int SeekCallback(void* source, ogg_int64_t offset, int whence) {
  return fseeko(static_cast<std::FILE*>(source), static_cast<off_t>(offset), whence);
}

int CloseCallback(void* source) { return std::fclose(static_cast<std::FILE*>(source)); }

long TellCallback(void* source) { return static_cast<long>(ftello(static_cast<std::FILE*>(source))); }

constexpr ov_callbacks kCallbacks = {ReadCallback, SeekCallback, CloseCallback, TellCallback};

// How far the decoder runs ahead of the reads, in seconds of audio.
constexpr uint32_t kAheadSeconds = 2;
constexpr size_t kPacketBytes = 8192;

}  // namespace

// The decoder runs ahead of the reads on a thread of its own, so that a
// stream's refill of a second of music costs the game thread a copy instead of
// the decoding. What a read delivers is exactly what decoding in the read
// would give: the same bytes in the same order, ending where the stream ends
// and stopping at a gap in the stream as a direct read would.
struct CTOggFile::Decoder {
  std::FILE* File = nullptr;
  OggVorbis_File Vorbis;
  vorbis_info* Info = nullptr;

  std::mutex Mutex;  // guards everything below and every use of Vorbis once the thread runs
  std::condition_variable Wake;
  std::vector<uint8_t> Ahead;  // a ring of decoded bytes
  size_t Head = 0;             // offset of the oldest queued byte
  size_t Queued = 0;
  uint64_t Produced = 0;  // bytes queued since the last seek
  uint64_t Consumed = 0;  // bytes delivered since the last seek
  std::deque<uint64_t> Gaps;  // values of Produced where a decode reported a gap
  bool StreamEnded = false;
  bool Quit = false;
  // A seek asked for by a read of no bytes, done by the thread; and where the
  // last seek went while nothing has been delivered since.
  bool SeekQueued = false;
  double QueuedSeek = 0.0;
  bool AtSeek = false;
  double SeekedTo = 0.0;
  std::thread Worker;

  void Start(size_t capacity) {
    Ahead.resize(capacity);
    Worker = std::thread([this] { Run(); });
  }

  void Shut() {
    if (Worker.joinable()) {
      {
        std::lock_guard lock(Mutex);
        Quit = true;
      }
      Wake.notify_all();
      Worker.join();
    }
  }

  // Caller holds the lock. One call of the decoder into the ring.
  void DecodeAhead() {
    uint8_t packet[kPacketBytes];
    int section = 0;
    const long r = ov_read(&Vorbis, reinterpret_cast<char*>(packet), sizeof packet, 0, 2, 1, &section);
    // The stream is the file's first link: where a chained file goes on into
    // a later one (perhaps with other channels or another rate), it ends.
    if (r == 0 || (r > 0 && section != 0)) {
      StreamEnded = true;
      return;
    }
    if (r < 0) {
      if (r != OV_HOLE) {
        StreamEnded = true;
        return;
      }
      Gaps.push_back(Produced);
      return;
    }
    for (long i = 0; i < r; ++i) Ahead[(Head + Queued + i) % Ahead.size()] = packet[i];
    Queued += static_cast<size_t>(r);
    Produced += static_cast<uint64_t>(r);
  }

  void Run() {
    // A batch thread does not take the processor from the game thread that
    // woke it; the decoder has a second to catch up, and one that falls
    // behind only means the read decodes the rest itself.
    sched_param param{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &param);
    std::unique_lock lock(Mutex);
    for (;;) {
      Wake.wait(lock, [this] {
        return Quit || SeekQueued ||
               (!StreamEnded && Gaps.size() < 16 && Queued + kPacketBytes <= Ahead.size());
      });
      if (Quit) return;
      if (SeekQueued) {
        Seek(QueuedSeek);
        continue;
      }
      DecodeAhead();
    }
  }

  // Caller holds the lock.
  void Seek(double seconds) {
    SeekQueued = false;
    // Nothing delivered since a seek to the same place: the queue already
    // holds what follows it.
    if (AtSeek && SeekedTo == seconds && Consumed == 0) return;
    AtSeek = true;
    SeekedTo = seconds;
    ov_time_seek(&Vorbis, seconds);
    Head = Queued = 0;
    Produced = Consumed = 0;
    Gaps.clear();
    StreamEnded = false;
  }

  // Caller holds the lock. Delivers queued bytes, then decodes in place
  // when the decoder has not got that far. False at the end of the stream
  // or at a gap.
  bool Take(uint8_t* out, uint32_t want, uint32_t& got) {
    got = 0;
    if (SeekQueued) Seek(QueuedSeek);
    while (got < want) {
      if (!Gaps.empty() && Gaps.front() == Consumed) {
        Gaps.pop_front();
        return false;
      }
      if (Queued == 0) {
        if (StreamEnded) return false;
        DecodeAhead();
        continue;
      }
      uint64_t n = std::min<uint64_t>(want - got, Queued);
      if (!Gaps.empty()) n = std::min<uint64_t>(n, Gaps.front() - Consumed);
      const size_t first = std::min<size_t>(static_cast<size_t>(n), Ahead.size() - Head);
      std::memcpy(out + got, Ahead.data() + Head, first);
      std::memcpy(out + got + first, Ahead.data(), static_cast<size_t>(n) - first);
      Head = (Head + static_cast<size_t>(n)) % Ahead.size();
      Queued -= static_cast<size_t>(n);
      Consumed += n;
      AtSeek = false;
      got += static_cast<uint32_t>(n);
    }
    return true;
  }
};

CTOggFile::CTOggFile() = default;

CTOggFile::~CTOggFile() {
  GetVeskSound().Log("OggFile");
  if (State) {
    State->Shut();
    ov_clear(&State->Vorbis);
  }
}

CTIAudioFile* CTOggFile::CreateInstance() const { return new CTOggFile; }

bool CTOggFile::Open(const char* path) {
  FreeFileName();
  if (!path) return false;
  SetFileName(path);
  if (State) {
    State->Shut();
    ov_clear(&State->Vorbis);
    State.reset();
  }
  auto d = std::make_unique<Decoder>();
  d->File = host::OpenRegularFile(FileName);
  if (!d->File) return false;
  if (ov_open_callbacks(d->File, &d->Vorbis, nullptr, 0, kCallbacks) < 0) {
    std::fclose(d->File);  // vorbisfile leaves the file to us when it fails
    return false;
  }
  // From here ov_clear closes the file.
  d->Info = ov_info(&d->Vorbis, 0);
  const double seconds = ov_time_total(&d->Vorbis, 0);
  const ogg_int64_t frames = ov_pcm_total(&d->Vorbis, 0);
  const bool playable = d->Info && d->Info->channels >= 1 && d->Info->channels <= 2 &&
                        d->Info->rate > 0 && d->Info->rate <= 200000 && seconds >= 0.0 && frames >= 0;
  if (!playable) {
    ov_clear(&d->Vorbis);
    return false;
  }
  WaveFormat f;
  f.FormatTag = 1;
  f.Channels = static_cast<uint16_t>(d->Info->channels);
  f.SamplesPerSec = static_cast<uint32_t>(d->Info->rate);
  f.BitsPerSample = 16;
  f.BlockAlign = static_cast<uint16_t>(f.Channels * 2);
  f.AvgBytesPerSec = f.SamplesPerSec * f.BlockAlign;
  // Counted in whole frames, so that the size is what a read delivers. The
  // sizes are kept in 32 bits; a stream longer than that is refused rather
  // than wrapped.
  if (static_cast<uint64_t>(frames) > UINT32_MAX / f.BlockAlign) {
    ov_clear(&d->Vorbis);
    return false;
  }
  Format = std::move(f);
  DataSize = static_cast<uint32_t>(frames) * Format.BlockAlign;
  LengthMs = static_cast<uint32_t>(seconds * 1000.0);
  d->Start(std::max<size_t>(size_t{Format.AvgBytesPerSec} * kAheadSeconds, kPacketBytes * 2));
  State = std::move(d);
  return true;
}

bool CTOggFile::Read(int32_t position, uint8_t* buffer, uint32_t& count) {
  if (!State) {
    count = 0;
    return false;
  }
  Decoder& d = *State;
  bool filled;
  {
    std::lock_guard lock(d.Mutex);
    // The seek's result is not checked: a failed seek reads on. A read of no
    // bytes leaves the seek to the decoder's thread, so that a stream can
    // ask for its loop point ahead of the refill that reads from there.
    if (position != kReadOn) {
      const double seconds = position == kReadFromStart ? 0.0 : static_cast<uint32_t>(position) / 1000.0;
      if (count == 0) {
        d.SeekQueued = true;
        d.QueuedSeek = seconds;
      } else {
        d.Seek(seconds);
      }
    }
    uint32_t got = 0;
    filled = (count == 0 && position != kReadOn) || (d.Take(buffer, count, got) && got == count);
    count = got;
  }
  d.Wake.notify_one();
  return filled;
}

bool CTOggFile::Close() {
  bool ok = true;
  if (State) {
    State->Shut();
    ok = ov_clear(&State->Vorbis) == 0;
    State.reset();
  }
  FreeFileName();
  return ok;
}

const WaveFormat* CTOggFile::GetFormat() const { return State ? &Format : nullptr; }
uint32_t CTOggFile::GetDataSize() const { return State ? DataSize : 0; }
uint32_t CTOggFile::GetLengthMs() const { return State ? LengthMs : 0; }
