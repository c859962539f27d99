#pragma once
// The shared texture cache. Every image of the game is a BMP file, padded to a
// square power-of-two texture (platform/bmp_reader.h) and shared through one
// cache of reference-counted records found by the exact file name. A user
// holds a TextureHandle, asks for a file with LoadTextureAsync and waits on
// the handle's loaded flag before drawing (the drawing calls wait for it).
//
// What callers may rely on:
// - The colour key given with the first load of a file holds for every later
//   user of that file while its record lives.
// - A file that is missing or unreadable leaves the handle loaded and without
//   a texture: drawing with it draws nothing and returns false.
// - A record whose last user let it go keeps its texture and name until a new
//   image reuses it, so asking for that file again reads nothing.
// - Loader threads read and check the file only; the texture is made and the
//   file decoded into it by the game thread on first use (or by
//   UploadPendingTextures), because the device belongs to that thread. Users see the same order either way: bound
//   record first, then the loaded flag.
// - Every operation here except the loader threads' own work runs on the game
//   thread.

#include <cstdint>
#include <mutex>

#include "host/render_device.h"

struct TextureRecord;

class TextureHandle {
 public:
  TextureHandle() = default;
  // Waits until loaded, then drops the reference.
  ~TextureHandle();
  TextureHandle(const TextureHandle&) = delete;
  TextureHandle& operator=(const TextureHandle&) = delete;

  // Returns once no load is running for this handle (zero-length sleeps).
  void WaitUntilLoaded();
  // True when no load is running for this handle; does not wait.
  bool IsLoaded();
  // Waits, then the device texture, or kNoTexture when the handle holds none.
  // (The drawing calls use ResolveTexture of platform/draw.h, defined here.)
  host::TextureId GetTexture();
  // Waits, then drops the reference; the handle holds nothing afterwards.
  bool Release();
  // False, and nothing changes, when the handle already holds exactly `name`
  // (byte-exact); otherwise drops the reference and returns true.
  bool ReleaseIfOtherName(const char* name);
  // True while the handle is bound to a record (a texture or one still to be
  // made from its file).
  bool HasRecord();

 private:
  friend struct TextureCacheAccess;
  TextureRecord* Record = nullptr;
  uint64_t Generation = 0;  // the cache generation Record belongs to
  bool Loaded = true;
  std::mutex HandleLock;  // guards Loaded
};

// Binds the handle to the shared texture of `path`. True when it already held
// that file or the file is cached (no thread started); false when a loader
// thread was started (or, in synchronous mode, the file was loaded on this
// thread) or when no thread could be started. Colour key 0 keeps every pixel.
bool LoadTextureAsync(TextureHandle& handle, const char* path, uint32_t colour_key);

// Makes the handle a 640x480 render-target texture (record name "", key 0).
// False, the handle holding nothing, when no texture could be made.
bool CreateRenderTargetTexture(TextureHandle& handle);

// Decodes every picture whose file waits for the device into its texture.
// The frame loop may call it once a frame; drawing does it on first use.
void UploadPendingTextures();

// Tests: run the loader's work on the calling thread instead of a loader
// thread; every call returns what it would return with threads.
enum class TextureLoaderMode { Threads, Synchronous };
void SetTextureLoaderMode(TextureLoaderMode mode);

// Destroys every record and its texture (the release of the device with its
// textures). Handles still bound to old records then hold nothing. Loader
// threads must have ended.
void DestroyTextureRecords();

// For tests and benchmarks: records in the cache, and how many files the
// loader has read since the last DestroyTextureRecords.
int TextureRecordCount();
int TextureFilesRead();
