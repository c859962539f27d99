#pragma once
// The interface through which the sound buffers take their PCM data, and the
// format record every reader fills.

#include <cstdint>
#include <vector>

// The wave format of a file as it states it: the 16 fixed bytes, and for a
// format other than integer PCM the extra bytes that follow them.
struct WaveFormat {
  uint16_t FormatTag = 0;
  uint16_t Channels = 0;
  uint32_t SamplesPerSec = 0;
  uint32_t AvgBytesPerSec = 0;
  uint16_t BlockAlign = 0;
  uint16_t BitsPerSample = 0;
  std::vector<uint8_t> Extra;

  // Bytes of the whole record: the 16 fixed bytes, the extra size and the
  // extra bytes.
  uint32_t RecordSize() const { return 18 + static_cast<uint32_t>(Extra.size()); }
};

// Read positions: these two codes, or else milliseconds from the start of
// the data (taken as unsigned).
inline constexpr int32_t kReadFromStart = -2;
inline constexpr int32_t kReadOn = -1;

class CTIAudioFile {
 public:
  virtual ~CTIAudioFile();

  virtual bool Open(const char* path) = 0;
  // Seeks as `position` says, then fills `buffer` with up to `count` bytes of
  // PCM data; `count` comes back as the bytes delivered.
  virtual bool Read(int32_t position, uint8_t* buffer, uint32_t& count) = 0;
  virtual bool Close() = 0;
  // A new, unopened reader of the same class.
  virtual CTIAudioFile* CreateInstance() const = 0;
  virtual const char* GetFileName() const;
  virtual const WaveFormat* GetFormat() const = 0;
  virtual uint32_t GetDataSize() const = 0;
  virtual uint32_t GetLengthMs() const = 0;

 protected:
  void SetFileName(const char* path);
  void FreeFileName();

  char* FileName = nullptr;
};
