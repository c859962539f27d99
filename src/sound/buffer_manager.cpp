/*
 * Owns the sound buffers in numbered slots and logs loads and unloads. BufferManager::Load empties
 * an occupied slot, has a buffer created, stores it through Set and reads the slot back to learn
 * whether that worked. Slots are emptied through Release, which sets them to null, so a null slot
 * is a free one.
 */
#include "sound/buffer_manager.h"

#include "sound/sound_buffer.h"
#include "sound/vesk_sound.h"

CBufferManager::CBufferManager() {
  GetVeskSound().Log("BufferManager: 初期化処理開始");
  for (auto& slot : Slots) slot = nullptr;
  GetVeskSound().Log("BufferManager: 初期化処理完了");
}

CBufferManager::~CBufferManager() {
  GetVeskSound().Log("BufferManager: 終了処理開始");
  UnloadAll();
  GetVeskSound().Log("BufferManager: 終了処理完了");
}

CBufferManager& GetBufferManager() {
  // The device owner first: the manager logs through it and its buffers must
  // go before the device does.
  GetVeskSound();
  static CBufferManager manager;
  return manager;
}

CVeskSoundBuffer* CBufferManager::Get(SoundNumber number) const {
  return number < kSoundSlots ? Slots[number] : nullptr;
}

void CBufferManager::Set(SoundNumber number, CVeskSoundBuffer* buffer) {
  if (number < kSoundSlots && !Slots[number]) {
    Slots[number] = buffer;
  } else {
    // Ownership passed with the call, so a refused buffer is deleted here; deleting null does
    // nothing, which lets Load pass null for a number past the slots.
    delete buffer;
  }
}

bool CBufferManager::Release(SoundNumber number) {
  if (number >= kSoundSlots || !Slots[number]) return false;
  delete Slots[number];
  // Without this, a later Get or Release would reach the deleted buffer.
  Slots[number] = nullptr;
  return true;
}

void CBufferManager::UnloadAll() {
  for (SoundNumber n = 0; n < kSoundSlots; ++n) {
    // Release returns false for an empty slot, so only slots that held a buffer are logged.
    if (Release(n)) GetVeskSound().Log("BufferManager::Unload: サウンド番号%uを破棄しました。", n);
  }
}

namespace BufferManager {

bool Load(SoundNumber number, const char* path, bool streaming, int32_t loop_start_ms) {
  CBufferManager& m = GetBufferManager();
  CVeskSound& sound = GetVeskSound();
  // Get gives null for 256 and above, so such a number skips the unload and ends in the error log
  // below.
  if (m.Get(number)) {
    sound.Log("BufferManager::Load: Warning! サウンド番号%uは既に使用されています。 元のサウンドを解放します。", number);
    Unload(number);
  }
  // A number past the slots holds nothing; the load fails as for a bad file.
  CVeskSoundBuffer* buffer =
      number < kSoundSlots ? sound.CreateBuffer(path, loop_start_ms, streaming) : nullptr;
  m.Set(number, buffer);
  // Set reports nothing, so the slot itself shows the outcome: it is still null if no buffer was
  // created.
  if (m.Get(number)) {
    sound.Log("BufferManager::Load: サウンド番号%uに\"%s\"を読み込みました。", number, path);
    return true;
  }
  sound.Log("BufferManager::Load: Error! バッファの作成に失敗しました。 \"%s\"をサウンド番号%uに読み込む処理は失敗しました。",
            path ? path : "", number);
  return false;
}

void Unload(SoundNumber number) {
  if (GetBufferManager().Release(number)) {
    GetVeskSound().Log("BufferManager::Unload: サウンド番号%uを破棄しました。", number);
  } else {
    GetVeskSound().Log("BufferManager::Unload: Warning! サウンド番号%uはまだ使用されていないか、既に破棄されています。", number);
  }
}

}  // namespace BufferManager
