#include "sound/ogg_file.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "host/file_system.h"
#include "sound/vesk_sound.h"

struct CTOggFile::Decoder {
  std::FILE* File = nullptr;
  OggVorbis_File Vorbis;
  vorbis_info* Info = nullptr;
};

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

}  // namespace

CTOggFile::CTOggFile() = default;

CTOggFile::~CTOggFile() {
  GetVeskSound().Log("OggFile");
  if (State) ov_clear(&State->Vorbis);
}

CTIAudioFile* CTOggFile::CreateInstance() const { return new CTOggFile; }

bool CTOggFile::Open(const char* path) {
  FreeFileName();
  if (!path) return false;
  SetFileName(path);
  if (State) {
    ov_clear(&State->Vorbis);
    State.reset();
  }
  auto d = std::make_unique<Decoder>();
  d->File = std::fopen(host::GamePath(FileName).c_str(), "rb");
  if (!d->File) return false;
  if (ov_open_callbacks(d->File, &d->Vorbis, nullptr, 0, kCallbacks) < 0) {
    std::fclose(d->File);  // vorbisfile leaves the file to us when it fails
    return false;
  }
  // From here ov_clear closes the file.
  d->Info = ov_info(&d->Vorbis, -1);
  const double seconds = ov_time_total(&d->Vorbis, -1);
  const bool playable = d->Info && d->Info->channels >= 1 && d->Info->channels <= 2 &&
                        d->Info->rate > 0 && d->Info->rate <= 200000 && seconds >= 0.0;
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
  const double bytes = seconds * f.AvgBytesPerSec;
  // The sizes are kept in 32 bits; a stream longer than that is refused
  // rather than wrapped.
  if (bytes >= 4294967296.0) {
    ov_clear(&d->Vorbis);
    return false;
  }
  Format = std::move(f);
  DataSize = static_cast<uint32_t>(bytes);
  LengthMs = static_cast<uint32_t>(seconds * 1000.0);
  State = std::move(d);
  return true;
}

bool CTOggFile::Read(int32_t position, uint8_t* buffer, uint32_t& count) {
  if (!State) {
    count = 0;
    return false;
  }
  OggVorbis_File* vf = &State->Vorbis;
  if (position == kReadFromStart) {
    ov_time_seek(vf, 0.0);
  } else if (position != kReadOn) {
    ov_time_seek(vf, static_cast<uint32_t>(position) / 1000.0);
  }
  uint32_t total = 0;
  while (total < count) {
    int section = 0;
    const int ask = static_cast<int>(std::min<uint32_t>(count - total, INT_MAX));
    const long r = ov_read(vf, reinterpret_cast<char*>(buffer + total), ask, 0, 2, 1, &section);
    if (r <= 0) break;
    total += static_cast<uint32_t>(r);
  }
  const bool filled = total == count;
  count = total;
  return filled;
}

bool CTOggFile::Close() {
  bool ok = true;
  if (State) {
    ok = ov_clear(&State->Vorbis) == 0;
    State.reset();
  }
  FreeFileName();
  return ok;
}

const WaveFormat* CTOggFile::GetFormat() const { return State ? &Format : nullptr; }
uint32_t CTOggFile::GetDataSize() const { return State ? DataSize : 0; }
uint32_t CTOggFile::GetLengthMs() const { return State ? LengthMs : 0; }
