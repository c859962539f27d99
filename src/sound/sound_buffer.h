#pragma once
// One loaded sound: a device buffer fed from an audio file reader, with a
// volume on the 0..10000 scale and an optional fade in real milliseconds.
//
// Three kinds: the simple buffer (the whole file, once or looped), the repeat
// buffer (the whole file and 5 seconds of what follows the loop point, always
// looping) and the stream buffer (an 8-second ring refilled by polling once a
// second of it has played). A buffer whose device buffer could not be made
// stays silent and its operations do nothing.

#include <cstdint>
#include <memory>

#include "host/sound_device.h"
#include "sound/audio_file.h"

// Attenuation in hundredths of a decibel of a 0..10000 volume, and back. The
// round trip goes through whole hundredths (7000 reads back as 7006). Above
// 10000 the result is positive, a gain the device refuses.
int32_t VolumeToHundredthsDb(int32_t volume);
int32_t HundredthsDbToVolume(int32_t hundredths_db);

// The format handed to the device for what a reader delivers.
host::PcmFormat DeviceFormat(const WaveFormat& format);

enum FadeMode : int32_t { kNoFade = 0, kFading = 1, kFadingThenStop = 2 };

class CVeskSoundBuffer {
 public:
  // Takes ownership of the opened reader.
  explicit CVeskSoundBuffer(CTIAudioFile* reader);
  virtual ~CVeskSoundBuffer();
  CVeskSoundBuffer(const CVeskSoundBuffer&) = delete;
  CVeskSoundBuffer& operator=(const CVeskSoundBuffer&) = delete;

  virtual void Play(bool loop) = 0;
  virtual void Stop() = 0;
  virtual bool IsPlaying() = 0;
  // The per-frame work; every kind runs the fade step first.
  virtual void Update();
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  virtual uint32_t GetPosition() = 0;
  virtual void SetPosition(uint32_t bytes) = 0;
  virtual int32_t GetPositionMs() = 0;
  virtual void SetPositionMs(int32_t ms) = 0;
  virtual int32_t GetVolume();
  // 0..10000; more is held at 10000, 0 or less is silence.
  virtual void SetVolume(int32_t volume);
  virtual int32_t GetPan();
  virtual void SetPan(int32_t pan);
  virtual uint32_t GetFrequency();
  virtual void SetFrequency(uint32_t hz);
  virtual int32_t GetVolumeRaw();
  virtual void SetVolumeRaw(int32_t value);

  // Starts a fade from `from` to `to` over `ms` from the clock's present
  // millisecond, and sets the volume to `from` at once.
  void StartFade(int32_t from, int32_t to, uint32_t ms, FadeMode mode);
  FadeMode GetFadeState() const { return static_cast<FadeMode>(FadeState); }

  host::SoundBuffer* DeviceBuffer() const { return DSBuffer.get(); }
  CTIAudioFile* GetReader() const { return Reader; }

 protected:
  void FadeStep();
  uint32_t AvgBytesPerSec() const;
  // Fills the device buffer's bytes from `offset` by one read at `position`;
  // the bytes delivered.
  uint32_t ReadInto(uint32_t offset, uint32_t bytes, int32_t position);

  std::unique_ptr<host::SoundBuffer> DSBuffer;
  CTIAudioFile* Reader;
  int32_t FadeState = kNoFade;
  int32_t FadeFrom = 0;
  int32_t FadeTo = 0;
  uint32_t FadeMs = 0;
  uint32_t FadeStart = 0;
};

class CVeskSoundSimpleBuffer final : public CVeskSoundBuffer {
 public:
  CVeskSoundSimpleBuffer(host::SoundDevice& device, CTIAudioFile* reader);

  void Play(bool loop) override;
  void Stop() override;
  bool IsPlaying() override { return Playing; }
  void Update() override;
  void Pause() override;
  void Resume() override;
  uint32_t GetPosition() override;
  void SetPosition(uint32_t bytes) override;
  int32_t GetPositionMs() override;
  void SetPositionMs(int32_t ms) override;

 private:
  bool Loop = false;
  uint32_t PausedCursor = 0;
  bool Playing = false;
  uint32_t LastCursor = 0;
};

class CVeskSoundRepeatBuffer final : public CVeskSoundBuffer {
 public:
  static constexpr uint32_t kTailSeconds = 5;

  CVeskSoundRepeatBuffer(host::SoundDevice& device, CTIAudioFile* reader, int32_t loop_start_ms);

  void Play(bool loop) override;
  void Stop() override;
  bool IsPlaying() override { return Playing; }
  void Update() override;
  void Pause() override;
  void Resume() override;
  uint32_t GetPosition() override;
  void SetPosition(uint32_t bytes) override;
  int32_t GetPositionMs() override;
  void SetPositionMs(int32_t ms) override;

  uint32_t GetDataSizeRead() const { return DataSize; }
  uint32_t GetLoopBytes() const { return LoopBytes; }

 private:
  uint32_t PausedCursor = 0;
  uint32_t DataSize = 0;
  uint32_t LoopBytes = 0;
  bool Playing = false;
};

class CVeskSoundStreamBuffer final : public CVeskSoundBuffer {
 public:
  static constexpr uint32_t kRingSeconds = 8;

  CVeskSoundStreamBuffer(host::SoundDevice& device, CTIAudioFile* reader, int32_t loop_start_ms);

  void Play(bool loop) override;
  void Stop() override;
  bool IsPlaying() override { return Playing; }
  void Update() override;
  void Pause() override;
  void Resume() override;
  uint32_t GetPosition() override;
  void SetPosition(uint32_t bytes) override;
  int32_t GetPositionMs() override;
  void SetPositionMs(int32_t ms) override;

  // Fills the whole ring from a reader position (a position code or ms).
  void Prime(int32_t position);

  uint32_t GetRingSize() const { return RingSize; }
  uint32_t GetWriteCursor() const { return WriteCursor; }
  bool IsEnding() const { return Ending; }
  bool IsPrimed() const { return Primed; }

 private:
  uint32_t LoopStartBytes() const;

  bool Loop = false;
  uint32_t PausedCursor = 0;
  uint32_t DataSize = 0;
  uint32_t WriteCursor = 0;
  uint32_t NextReadPosition = 0;
  uint32_t RingSize = 0;
  bool Ending = false;
  uint32_t EndOffset = 0;
  bool Playing = false;
  bool SeekPending = false;
  int32_t LoopStart = kReadFromStart;
  bool Primed = false;
  // Ring offset where the audio from the loop point begins, for positions.
  uint32_t LoopSeam = 0;
  bool HasLoopSeam = false;
};
