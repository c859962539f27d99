#pragma once
// Reads RIFF WAVE files: the "fmt " chunk for the format, then the samples of
// the "data" chunk. Every size is checked against the file; a file that does
// not add up is refused at Open with nothing left open, except a data chunk
// that runs past the end of the file, which delivers what the file holds.

#include <cstdio>

#include "sound/audio_file.h"

class CTWaveFile final : public CTIAudioFile {
 public:
  CTWaveFile();
  ~CTWaveFile() override;

  bool Open(const char* path) override;
  bool Read(int32_t position, uint8_t* buffer, uint32_t& count) override;
  bool Close() override;
  CTIAudioFile* CreateInstance() const override;
  const WaveFormat* GetFormat() const override;
  // The bytes of the data chunk not yet delivered: the whole PCM size until
  // something is read; a rewind restores it.
  uint32_t GetDataSize() const override;
  uint32_t GetLengthMs() const override;

 private:
  bool ReadHeaders();
  bool Rewind();
  void CloseFile();

  std::FILE* File = nullptr;
  uint64_t FileSize = 0;
  uint64_t RiffEnd = 0;     // end of the RIFF chunk's data, within the file
  uint64_t DataOffset = 0;  // first byte of the samples
  uint32_t DataSize = 0;    // the data chunk's size, or what the file holds of it
  uint32_t DataLeft = 0;    // bytes of it not yet delivered
  WaveFormat Format;
  bool HasFormat = false;
};
