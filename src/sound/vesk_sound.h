#pragma once
// The sound library's device owner: opens the sound device at start-up,
// creates the buffer kind that suits a file, and writes the library's log.
//
// The log is switched off, as in the game; its lines still reach a sink that
// tests install, so misuse and failures can be checked without a file.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "host/sound_device.h"

class CVeskSoundBuffer;

// The length from which a file may stream; shorter ones play from a static
// buffer.
inline constexpr uint32_t kMinStreamMs = 8000;

class CVeskSound {
 public:
  CVeskSound();
  virtual ~CVeskSound();

  // False when already initialised or no device opens; the game goes on
  // silent then, with every load failing.
  bool Init();
  void SetPrimaryVolumeFull();
  // A new buffer that owns its reader, or null (unknown extension, a file that
  // does not open, or no device).
  CVeskSoundBuffer* CreateBuffer(const char* path, int32_t loop_start_ms, bool streaming);
  void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void Destroy();

  host::SoundDevice* Device() const { return DeviceObject.get(); }

  using LogSink = std::function<void(const char* line)>;
  // Tests: receives every formatted line (CP932), switch or not.
  static void SetLogSink(LogSink sink);
  // Tests: releases the device so that Init may open another.
  void ReleaseDevice();

 private:
  std::shared_ptr<host::SoundDevice> DeviceObject;
  bool PrimaryReady = false;
  bool LogSwitch = false;
  std::string LogPath;
};

CVeskSound& GetVeskSound();
