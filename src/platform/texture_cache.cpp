#include "platform/texture_cache.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/clock.h"
#include "host/file_system.h"
#include "platform/bmp_reader.h"
#include "platform/draw.h"
#include "platform/framework.h"

struct TextureRecord {
  int RefCount = 0;
  host::TextureId Texture = host::kNoTexture;
  // The full requested name: a fixed buffer would cut long names and could
  // match the wrong file.
  std::string Name;
  int Width = 0;
  int Height = 0;
  uint32_t ColourKey = 0;
  bool IsRenderTarget = false;
  // The file as a loader thread read and checked it; decoded into Texture by
  // the game thread when first drawn. A file kept is a quarter of its pixels
  // (8-bit files) or less, and pictures a scene loads but never draws are
  // never decoded.
  std::vector<uint8_t> Pending;
  bool HasPending = false;
};

struct TextureCacheAccess {
  static TextureRecord*& Record(TextureHandle& h) { return h.Record; }
  static uint64_t& Generation(TextureHandle& h) { return h.Generation; }
  static std::mutex& Lock(TextureHandle& h) { return h.HandleLock; }
  static bool& Loaded(TextureHandle& h) { return h.Loaded; }
};

namespace {

using Access = TextureCacheAccess;

constexpr int kRenderTargetWidth = 640;
constexpr int kRenderTargetHeight = 480;

// One lock covers the record list and every record's fields, so a lookup on
// the game thread and a loader thread reusing a free record never meet
// half-way, and no record is ever bound twice.
struct CacheState {
  std::mutex cache_lock;
  std::mutex loader_lock;  // loader threads load one image at a time
  std::vector<std::unique_ptr<TextureRecord>> records;  // appended, never moved
  // Bumped whenever the records are destroyed: a handle bound before then
  // holds nothing, instead of pointing at a freed record.
  uint64_t generation = 1;
  std::vector<host::TextureId> retired;  // textures of reused records, freed by the game thread
  TextureLoaderMode mode = TextureLoaderMode::Threads;
  std::atomic<int> files_read{0};
  bool release_hook_added = false;
};

// Never destroyed: static handles of the game may be destroyed after this file's statics.
CacheState& State() {
  static CacheState* state = new CacheState;
  return *state;
}

struct TextureLoadRequest {
  TextureHandle* handle;
  std::string path;
  uint32_t colour_key;
  int max_side;
};

bool Bound(CacheState& s, TextureHandle& h) {
  return Access::Record(h) != nullptr && Access::Generation(h) == s.generation;
}

void DropReferenceLocked(CacheState& s, TextureHandle& h) {
  if (Bound(s, h)) Access::Record(h)->RefCount -= 1;
  Access::Record(h) = nullptr;
}

void SetLoaded(TextureHandle& h, bool loaded) {
  std::lock_guard<std::mutex> lock(Access::Lock(h));
  Access::Loaded(h) = loaded;
}

void FreeRetiredLocked(CacheState& s) {
  if (s.retired.empty()) return;
  if (host::RenderDevice* device = Framework.Device()) {
    for (host::TextureId t : s.retired) device->DestroyTexture(t);
  }
  s.retired.clear();
}

void EnsureReleaseHook(CacheState& s) {
  if (s.release_hook_added) return;
  s.release_hook_added = true;
  Framework.AddReleaseHook([] { DestroyTextureRecords(); });
}

// Binds the handle to the first free record (or a new one) holding the given
// texture or the file of one to come. The caller holds the cache lock.
void RegisterTexture(CacheState& s, bool is_render_target, uint32_t colour_key,
                           TextureHandle& handle, host::TextureId texture,
                           std::vector<uint8_t>* pending, const std::string& name, int width,
                           int height) {
  TextureRecord* record = nullptr;
  for (auto& r : s.records) {
    if (r->RefCount <= 0) {
      record = r.get();
      break;
    }
  }
  if (!record) {
    s.records.push_back(std::make_unique<TextureRecord>());
    record = s.records.back().get();
  }
  if (record->Texture != host::kNoTexture) s.retired.push_back(record->Texture);
  record->Texture = texture;
  record->Pending.clear();
  record->HasPending = pending != nullptr;
  if (pending) record->Pending = std::move(*pending);
  record->Name = name;
  record->RefCount = 1;
  record->Width = width;
  record->Height = height;
  record->ColourKey = colour_key;
  record->IsRenderTarget = is_render_target;
  Access::Record(handle) = record;
  Access::Generation(handle) = s.generation;
}

// The first record of that name, free ones too, with one more reference;
// its first colour key stays. Render targets have no file behind them and are
// never found by name. The caller holds the cache lock.
TextureRecord* FindTextureRecord(CacheState& s, const std::string& name) {
  for (auto& r : s.records) {
    if (!r->IsRenderTarget && r->Name == name) {
      r->RefCount += 1;
      return r.get();
    }
  }
  return nullptr;
}

// The loader's work: read, check, register; then the loaded flag. The
// device is not touched here.
void TextureLoaderThread(const TextureLoadRequest& request) {
  CacheState& s = State();
  std::lock_guard<std::mutex> loader(s.loader_lock);
  std::vector<uint8_t> file;
  int side = 0;
  s.files_read.fetch_add(1, std::memory_order_relaxed);
  if (host::ReadWholeFile(request.path, file, kMaxBmpFileBytes) &&
      CheckBmpFile(file, &side, request.max_side)) {
    file.shrink_to_fit();
    std::lock_guard<std::mutex> lock(s.cache_lock);
    RegisterTexture(s, false, request.colour_key, *request.handle, host::kNoTexture,
                          &file, request.path, side, side);
  }
  SetLoaded(*request.handle, true);
}

// Texels decoded and handed to the device at a time: a large picture never
// stands whole in memory beside its texture.
constexpr size_t kUploadBandTexels = 64 * 1024;

// Decodes a waiting file into its texture. Game thread, cache lock held.
void UploadLocked(TextureRecord& record) {
  if (!record.HasPending) return;
  host::RenderDevice* device = Framework.Device();
  if (!device) return;  // stays waiting until there is a device
  if (record.Texture == host::kNoTexture) {
    record.Texture = device->CreatePictureTexture(record.Width, record.Height);
  }
  if (record.Texture != host::kNoTexture) {
    const int band = static_cast<int>(
        std::max<size_t>(1, kUploadBandTexels / static_cast<size_t>(record.Width)));
    static std::vector<uint32_t>* scratch = new std::vector<uint32_t>;
    scratch->resize(static_cast<size_t>(band) * record.Width);
    for (int row = 0; row < record.Height; row += band) {
      const int rows = std::min(band, record.Height - row);
      if (!DecodeBmpRows(record.Pending, record.Width, record.ColourKey, row, rows,
                         scratch->data())) {
        break;
      }
      device->UploadTexture(record.Texture, 0, row, record.Width, rows, scratch->data(),
                            record.Width);
    }
  }
  record.Pending = {};
  record.HasPending = false;
}

}  // namespace

TextureHandle::~TextureHandle() { Release(); }

void TextureHandle::WaitUntilLoaded() {
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(HandleLock);
      if (Loaded) return;
    }
    // A picture takes milliseconds to load: look again shortly instead of spinning.
    host::Clock& clock = host::GetClock();
    clock.Sleep(clock.Frequency() / 5000);  // 0.2 ms
  }
}

bool TextureHandle::IsLoaded() {
  std::lock_guard<std::mutex> lock(HandleLock);
  return Loaded;
}

host::TextureId TextureHandle::GetTexture() { return ResolveTexture(*this).texture; }

bool TextureHandle::Release() {
  WaitUntilLoaded();
  CacheState& s = State();
  std::lock_guard<std::mutex> lock(s.cache_lock);
  DropReferenceLocked(s, *this);
  return true;
}

namespace {
bool ReleaseIfOtherNameLocked(CacheState& s, TextureHandle& h, const char* name) {
  if (!Bound(s, h)) {
    Access::Record(h) = nullptr;
    return true;
  }
  if (Access::Record(h)->Name == name) return false;
  DropReferenceLocked(s, h);
  return true;
}
}  // namespace

bool TextureHandle::ReleaseIfOtherName(const char* name) {
  WaitUntilLoaded();
  CacheState& s = State();
  std::lock_guard<std::mutex> lock(s.cache_lock);
  return ReleaseIfOtherNameLocked(s, *this, name);
}

bool TextureHandle::HasRecord() {
  WaitUntilLoaded();
  CacheState& s = State();
  std::lock_guard<std::mutex> lock(s.cache_lock);
  return Bound(s, *this);
}

TextureView ResolveTexture(TextureHandle& handle) {
  handle.WaitUntilLoaded();
  CacheState& s = State();
  std::lock_guard<std::mutex> lock(s.cache_lock);
  FreeRetiredLocked(s);
  TextureView view;
  if (!Bound(s, handle)) return view;
  TextureRecord& record = *Access::Record(handle);
  UploadLocked(record);
  view.texture = record.Texture;
  view.width = record.Width;
  view.height = record.Height;
  view.is_render_target = record.IsRenderTarget;
  return view;
}

bool LoadTextureAsync(TextureHandle& handle, const char* path, uint32_t colour_key) {
  if (!path) path = "";
  handle.WaitUntilLoaded();
  SetLoaded(handle, false);
  CacheState& s = State();
  {
    std::lock_guard<std::mutex> lock(s.cache_lock);
    EnsureReleaseHook(s);
    FreeRetiredLocked(s);
    if (!ReleaseIfOtherNameLocked(s, handle, path)) {
      SetLoaded(handle, true);
      return true;
    }
    if (TextureRecord* record = FindTextureRecord(s, path)) {
      Access::Record(handle) = record;
      Access::Generation(handle) = s.generation;
      SetLoaded(handle, true);
      return true;
    }
  }
  host::RenderDevice* device = Framework.Device();
  // The device's limit, and never more than the reader's own bound, which
  // keeps what one bad file can make the loader allocate small.
  const int max_side = device ? std::min(device->MaxTextureSize(), kDefaultMaxTextureSide)
                              : kDefaultMaxTextureSide;
  TextureLoadRequest request{&handle, path, colour_key, max_side};
  if (s.mode == TextureLoaderMode::Synchronous) {
    TextureLoaderThread(request);
    return false;
  }
  if (!Framework.StartLoaderThread([request] { TextureLoaderThread(request); })) {
    SetLoaded(handle, true);  // holds no texture, as after an unreadable file
  }
  return false;
}

bool CreateRenderTargetTexture(TextureHandle& handle) {
  handle.WaitUntilLoaded();
  CacheState& s = State();
  std::lock_guard<std::mutex> lock(s.cache_lock);
  EnsureReleaseHook(s);
  FreeRetiredLocked(s);
  DropReferenceLocked(s, handle);
  host::RenderDevice* device = Framework.Device();
  if (!device) return false;
  const host::TextureId texture =
      device->CreateTexture(kRenderTargetWidth, kRenderTargetHeight, true);
  if (texture == host::kNoTexture) return false;
  RegisterTexture(s, true, 0, handle, texture, nullptr, "", kRenderTargetWidth,
                        kRenderTargetHeight);
  return true;
}

void UploadPendingTextures() {
  CacheState& s = State();
  std::lock_guard<std::mutex> lock(s.cache_lock);
  FreeRetiredLocked(s);
  for (auto& r : s.records) UploadLocked(*r);
}

void SetTextureLoaderMode(TextureLoaderMode mode) { State().mode = mode; }

void DestroyTextureRecords() {
  CacheState& s = State();
  std::lock_guard<std::mutex> loader(s.loader_lock);
  std::lock_guard<std::mutex> lock(s.cache_lock);
  host::RenderDevice* device = Framework.Device();
  for (auto& r : s.records) {
    if (device && r->Texture != host::kNoTexture) device->DestroyTexture(r->Texture);
  }
  FreeRetiredLocked(s);
  s.records.clear();
  s.generation += 1;
  s.files_read.store(0);
}

int TextureRecordCount() {
  CacheState& s = State();
  std::lock_guard<std::mutex> lock(s.cache_lock);
  return static_cast<int>(s.records.size());
}

int TextureFilesRead() { return State().files_read.load(); }
