/*
 * Keeps textures as ARGB arrays in memory and appends target changes, clears, strips and presents
 * to one call list, each with a copy of the state in force. The state setters add no entry
 * themselves; their effect shows in the next recorded call. Strips never touch texels, so
 * ReadPixels sees only uploads, fills and clears. Texture ids are resolved through Find, which
 * turns unknown and destroyed ids into null.
 */
#include <algorithm>

#include "host/render_device.h"

namespace host {

RecordingDevice::Texture* RecordingDevice::Find(TextureId id) {
  // Ids start at 1 and the slot is id - 1, so an id equal to the size is still valid. Destroyed
  // slots are not reused, so an old id never comes to name a newer texture.
  if (id == kNoTexture || id > textures_.size()) return nullptr;
  Texture& t = textures_[id - 1];
  return t.live ? &t : nullptr;
}

const RecordingDevice::Texture* RecordingDevice::Find(TextureId id) const {
  return const_cast<RecordingDevice*>(this)->Find(id);
}

void RecordingDevice::SetBlend(BlendFactor src, BlendFactor dst) {
  state_.src_blend = src;
  state_.dst_blend = dst;
}
void RecordingDevice::SetColorOp(ColorOp op) { state_.color_op = op; }
void RecordingDevice::SetCullMode(CullMode mode) { state_.cull = mode; }
void RecordingDevice::SetAddressMode(AddressMode mode) { state_.address = mode; }
void RecordingDevice::SetTexture(TextureId texture) {
  // A dead id is stored as kNoTexture, so the recorded state shows an untextured strip, as the
  // interface promises.
  state_.texture = Find(texture) ? texture : kNoTexture;
}

bool RecordingDevice::SetRenderTarget(TextureId target) {
  if (target != kNoTexture) {
    const Texture* t = Find(target);
    // Checked before anything is changed, so a refused target leaves both target_ and the call
    // list as they were.
    if (!t || !t->render_target) return false;
  }
  target_ = target;
  Call c{};
  c.op = Op::SetRenderTarget;
  c.state = state_;
  c.target = target;
  calls_.push_back(c);
  return true;
}

void RecordingDevice::Clear(uint32_t argb) {
  // Find gives null for the back buffer, which has no texels here: one colour stands for all of
  // its pixels.
  if (Texture* t = Find(target_)) {
    std::fill(t->texels.begin(), t->texels.end(), argb);
  } else {
    back_buffer_clear_ = argb;
  }
  Call c{};
  c.op = Op::Clear;
  c.state = state_;
  c.target = target_;
  c.color = argb;
  calls_.push_back(c);
}

void RecordingDevice::DrawStrip(const Vertex (&v)[4]) {
  Call c{};
  c.op = Op::Draw;
  c.state = state_;
  c.target = target_;
  std::copy(std::begin(v), std::end(v), c.v);
  calls_.push_back(c);
  ++frame_draws_;
}

TextureId RecordingDevice::CreateTexture(int width, int height, bool render_target) {
  if (width <= 0 || height <= 0 || width > max_texture_size_ || height > max_texture_size_) {
    return kNoTexture;
  }
  Texture t;
  t.live = true;
  t.render_target = render_target;
  t.width = width;
  t.height = height;
  t.texels.assign(static_cast<size_t>(width) * height, 0);
  textures_.push_back(std::move(t));
  // The size after the push is the new id: the first texture gets 1. The push may move the
  // vector's storage, so pointers from Find must not be kept across it.
  return static_cast<TextureId>(textures_.size());
}

bool RecordingDevice::UploadTexture(TextureId texture, int x, int y, int w, int h,
                                    const uint32_t* argb, int stride) {
  Texture* t = Find(texture);
  if (!t || !RectInside(x, y, w, h, t->width, t->height) || stride < w) return false;
  for (int row = 0; row < h; ++row) {
    // Uploading at (2, 1) into a texture 8 wide puts source row 0 at index 1 * 8 + 2 = 10.
    std::copy_n(argb + static_cast<size_t>(row) * stride, w,
                t->texels.begin() + static_cast<size_t>(y + row) * t->width + x);
  }
  return true;
}

void RecordingDevice::DestroyTexture(TextureId texture) {
  if (Texture* t = Find(texture)) {
    *t = Texture{};
    // Unbinds the dead id so later calls cannot record it. A destroyed target falls back to the
    // back buffer without a SetRenderTarget entry in the list.
    if (state_.texture == texture) state_.texture = kNoTexture;
    if (target_ == texture) target_ = kNoTexture;
  }
}

bool RecordingDevice::FillTexture(TextureId texture, uint32_t argb) {
  Texture* t = Find(texture);
  if (!t) return false;
  t->texels.assign(static_cast<size_t>(t->width) * t->height, argb);
  return true;
}

bool RecordingDevice::TextureSize(TextureId texture, int* width, int* height) const {
  const Texture* t = Find(texture);
  if (!t) return false;
  if (width) *width = t->width;
  if (height) *height = t->height;
  return true;
}

bool RecordingDevice::ReadPixels(TextureId target, int x, int y, int w, int h, uint32_t* argb) {
  int width = kBackBufferWidth, height = kBackBufferHeight;
  const Texture* t = nullptr;
  if (target != kNoTexture) {
    t = Find(target);
    if (!t) return false;
    width = t->width;
    height = t->height;
  }
  if (!RectInside(x, y, w, h, width, height)) return false;
  for (int row = 0; row < h; ++row) {
    for (int col = 0; col < w; ++col) {
      // The output is packed, w texels to a row, unlike uploads, which take a stride.
      argb[static_cast<size_t>(row) * w + col] =
          t ? t->texels[static_cast<size_t>(y + row) * width + x + col] : back_buffer_clear_;
    }
  }
  return true;
}

void RecordingDevice::Present() {
  ++presents_;
  // Saved before the reset, so the count stays readable until the next Present.
  last_frame_draws_ = frame_draws_;
  frame_draws_ = 0;
  Call c{};
  c.op = Op::Present;
  c.state = state_;
  c.target = target_;
  calls_.push_back(c);
}

std::vector<RecordingDevice::Call> RecordingDevice::Draws() const {
  std::vector<Call> out;
  for (const Call& c : calls_) {
    if (c.op == Op::Draw) out.push_back(c);
  }
  return out;
}

int RecordingDevice::LiveTextureCount() const {
  return static_cast<int>(
      std::count_if(textures_.begin(), textures_.end(), [](const Texture& t) { return t.live; }));
}

int64_t RecordingDevice::LiveTextureBytes() const {
  int64_t bytes = 0;
  for (const Texture& t : textures_) {
    // Counts capacity, the memory really held, rather than width times height.
    if (t.live) bytes += static_cast<int64_t>(t.texels.capacity() * sizeof(uint32_t));
  }
  return bytes;
}

}  // namespace host
