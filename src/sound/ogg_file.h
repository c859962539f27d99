#pragma once
// Decodes Ogg Vorbis files to 16-bit signed little-endian PCM through
// vorbisfile, reading the file through callbacks of our own. A chained file
// plays its first link: format, size and length are that link's, and the
// sound ends where it ends.
//
// An open reader decodes up to two seconds ahead of its reads on a thread of
// its own; reads deliver the same bytes a decode in the read would. A read of
// no bytes at a position only seeks, and leaves the seek to that thread.

#include <memory>

#include "sound/audio_file.h"

class CTOggFile final : public CTIAudioFile {
 public:
  CTOggFile();
  ~CTOggFile() override;

  bool Open(const char* path) override;
  // Fills as much of the request as the stream holds; false when the stream
  // ended (or failed) first, with `count` the bytes decoded before that.
  bool Read(int32_t position, uint8_t* buffer, uint32_t& count) override;
  bool Close() override;
  CTIAudioFile* CreateInstance() const override;
  const WaveFormat* GetFormat() const override;
  uint32_t GetDataSize() const override;
  uint32_t GetLengthMs() const override;

 private:
  struct Decoder;  // vorbisfile's state stays out of this header

  std::unique_ptr<Decoder> State;
  WaveFormat Format;
  uint32_t DataSize = 0;
  uint32_t LengthMs = 0;
};
