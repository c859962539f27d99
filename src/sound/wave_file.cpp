#include "sound/wave_file.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "host/file_system.h"
#include "platform/binary_io.h"
#include "sound/vesk_sound.h"

namespace {

struct ChunkHeader {
  char id[4];
  uint32_t size;
  uint64_t body;  // file offset of the chunk's first data byte
};

bool ReadAt(std::FILE* f, uint64_t offset, void* out, size_t size) {
  if (fseeko(f, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
  return std::fread(out, 1, size, f) == size;
}

// Finds the chunk `id` among the chunks from `from` to `end`; a chunk whose
// header does not fit before `end` ends the search.
bool FindChunk(std::FILE* f, uint64_t from, uint64_t end, const char* id, ChunkHeader& out) {
  uint64_t at = from;
  while (at + 8 <= end) {
    uint8_t raw[8];
    if (!ReadAt(f, at, raw, 8)) return false;
    BinaryReader r(raw);
    std::memcpy(out.id, raw, 4);
    r.Skip(4);
    out.size = static_cast<uint32_t>(r.ReadInt32());
    out.body = at + 8;
    if (std::memcmp(out.id, id, 4) == 0) return true;
    at = out.body + out.size + (out.size & 1);  // chunks are padded to even sizes
  }
  return false;
}

}  // namespace

CTWaveFile::CTWaveFile() { GetVeskSound().Log("CTWaveFile()"); }

CTWaveFile::~CTWaveFile() { CloseFile(); }

CTIAudioFile* CTWaveFile::CreateInstance() const { return new CTWaveFile; }

bool CTWaveFile::Open(const char* path) {
  if (path) SetFileName(path);
  if (!FileName) return false;
  CloseFile();
  File = host::OpenRegularFile(FileName);
  if (!File) return false;
  if (!ReadHeaders() || !Rewind()) {
    CloseFile();
    return false;
  }
  return true;
}

bool CTWaveFile::ReadHeaders() {
  if (fseeko(File, 0, SEEK_END) != 0) return false;
  const off_t size = ftello(File);
  if (size < 0) return false;
  FileSize = static_cast<uint64_t>(size);

  uint8_t riff[12];
  if (!ReadAt(File, 0, riff, sizeof riff)) return false;
  if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return false;
  BinaryReader rr(riff);
  rr.Skip(4);
  const uint32_t riff_size = static_cast<uint32_t>(rr.ReadInt32());
  RiffEnd = std::min<uint64_t>(uint64_t{8} + riff_size, FileSize);

  ChunkHeader fmt;
  if (!FindChunk(File, 12, RiffEnd, "fmt ", fmt)) return false;
  if (fmt.size < 16 || fmt.body + fmt.size > FileSize) return false;
  uint8_t fixed[16];
  if (!ReadAt(File, fmt.body, fixed, sizeof fixed)) return false;
  BinaryReader r(fixed);
  WaveFormat f;
  f.FormatTag = static_cast<uint16_t>(r.ReadInt16());
  f.Channels = static_cast<uint16_t>(r.ReadInt16());
  f.SamplesPerSec = static_cast<uint32_t>(r.ReadInt32());
  f.AvgBytesPerSec = static_cast<uint32_t>(r.ReadInt32());
  f.BlockAlign = static_cast<uint16_t>(r.ReadInt16());
  f.BitsPerSample = static_cast<uint16_t>(r.ReadInt16());
  // A chunk of 16 bytes has no room for the extra size: it then has none.
  if (f.FormatTag != 1 && fmt.size >= 18) {
    uint8_t n_raw[2];
    if (!ReadAt(File, fmt.body + 16, n_raw, 2)) return false;
    const uint32_t n = n_raw[0] | (uint32_t{n_raw[1]} << 8);
    if (18 + n > fmt.size) return false;
    f.Extra.resize(n);
    if (n > 0 && std::fread(f.Extra.data(), 1, n, File) != n) return false;
  }
  // Sizes the buffers and positions divide by: a file that states zero, or
  // more channels than the device plays, cannot be played and is refused.
  if (f.Channels < 1 || f.Channels > 2 || f.SamplesPerSec == 0 || f.AvgBytesPerSec == 0 ||
      f.BlockAlign == 0) {
    return false;
  }

  ChunkHeader data;
  if (!FindChunk(File, 12, RiffEnd, "data", data)) return false;
  // A data chunk that claims more than the file holds (a cut file, or the
  // placeholder size a streaming writer leaves) plays what is there.
  DataOffset = data.body;
  DataSize = static_cast<uint32_t>(std::min<uint64_t>(data.size, FileSize - data.body));
  Format = std::move(f);
  HasFormat = true;
  return true;
}

bool CTWaveFile::Rewind() {
  if (!File || fseeko(File, static_cast<off_t>(DataOffset), SEEK_SET) != 0) return false;
  DataLeft = DataSize;
  return true;
}

bool CTWaveFile::Read(int32_t position, uint8_t* buffer, uint32_t& count) {
  if (!File) {
    count = 0;
    return false;
  }
  if (position == kReadFromStart) {
    if (!Rewind()) return false;
  } else if (position != kReadOn) {
    // Whole frames only, so that a seek never swaps channels or splits a
    // sample; a time past the end leaves nothing to read.
    uint64_t skip = uint64_t{static_cast<uint32_t>(position)} * Format.AvgBytesPerSec / 1000;
    skip -= skip % Format.BlockAlign;
    skip = std::min<uint64_t>(skip, DataSize);
    if (fseeko(File, static_cast<off_t>(DataOffset + skip), SEEK_SET) != 0) return false;
    DataLeft = DataSize - static_cast<uint32_t>(skip);
  }
  const uint32_t n = std::min(count, DataLeft);
  const size_t got = n > 0 ? std::fread(buffer, 1, n, File) : 0;
  DataLeft -= static_cast<uint32_t>(got);
  count = static_cast<uint32_t>(got);
  return got == n;
}

bool CTWaveFile::Close() {
  CloseFile();
  FreeFileName();
  return true;
}

void CTWaveFile::CloseFile() {
  if (File) std::fclose(File);
  File = nullptr;
  Format = WaveFormat{};
  HasFormat = false;
  DataSize = DataLeft = 0;
  DataOffset = 0;
}

const WaveFormat* CTWaveFile::GetFormat() const { return HasFormat ? &Format : nullptr; }

uint32_t CTWaveFile::GetDataSize() const { return DataLeft; }

uint32_t CTWaveFile::GetLengthMs() const {
  if (Format.AvgBytesPerSec == 0) return 0;
  return static_cast<uint32_t>(uint64_t{DataLeft} * 1000 / Format.AvgBytesPerSec);
}
