#pragma once
// The 256 numbered sound slots and the calls that load files into them.
// The game uses 0 for the music and 8..71 for the 64 sound effects.

#include <cstdint>

class CVeskSoundBuffer;

using SoundNumber = uint32_t;
inline constexpr SoundNumber kSoundSlots = 256;

class CBufferManager {
 public:
  CBufferManager();
  virtual ~CBufferManager();

  // Null when the number holds no sound (also for numbers past 255, which
  // index nothing).
  CVeskSoundBuffer* Get(SoundNumber number) const;
  // The slot takes ownership of `buffer` (which may be null). The number must
  // be below 256 and empty.
  void Set(SoundNumber number, CVeskSoundBuffer* buffer);
  // Deletes the number's buffer; false when it held none.
  bool Release(SoundNumber number);
  void UnloadAll();

 private:
  CVeskSoundBuffer* Slots[kSoundSlots] = {};
};

CBufferManager& GetBufferManager();

namespace BufferManager {
// True when the number now holds the file. A number in use is emptied first,
// so a failed load leaves it empty.
bool Load(SoundNumber number, const char* path, bool streaming, int32_t loop_start_ms);
void Unload(SoundNumber number);
}  // namespace BufferManager
