/*
 * Turns little-endian bytes into integers and back, independent of the machine's byte order. Reads
 * and skips go through Take, which alone checks the length, moves the position and records an
 * overrun. Writers append to one vector, and PatchInt32 fills in a value there afterwards.
 */
#include "platform/binary_io.h"

#include <cstring>

// Compares with what remains instead of adding to the position, so a huge size cannot wrap around.
// A failure also drops the bytes that were left, so later reads of one byte or more fail too until
// a Seek.
bool BinaryReader::Take(size_t size, const uint8_t*& at) {
  if (size > Remaining()) {
    position_ = data_.size();
    overrun_ = true;
    return false;
  }
  at = data_.data() + position_;
  position_ += size;
  return true;
}

bool BinaryReader::TryReadInt32(int32_t& out) {
  const uint8_t* p;
  if (!Take(4, p)) return false;
  out = static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 |
                             uint32_t{p[3]} << 24);
  return true;
}

bool BinaryReader::TryReadInt16(int16_t& out) {
  const uint8_t* p;
  if (!Take(2, p)) return false;
  out = static_cast<int16_t>(uint16_t{p[0]} | uint16_t(p[1] << 8));
  return true;
}

int32_t BinaryReader::ReadInt32() {
  int32_t v;
  // A stored -1 looks the same as a short file here; Overrun tells them apart.
  return TryReadInt32(v) ? v : -1;
}

int16_t BinaryReader::ReadInt16() {
  int16_t v;
  return TryReadInt16(v) ? v : int16_t{-1};
}

uint8_t BinaryReader::ReadByte() {
  const uint8_t* p;
  return Take(1, p) ? *p : uint8_t{0xFF};
}

bool BinaryReader::ReadBytes(void* out, size_t size) {
  const uint8_t* p;
  if (!Take(size, p)) return false;
  // An empty block may come with null pointers, which memcpy does not allow even for size 0.
  if (size) std::memcpy(out, p, size);
  return true;
}

bool BinaryReader::Skip(size_t size) {
  const uint8_t* p;
  return Take(size, p);
}

bool BinaryReader::Seek(size_t position) {
  // The end itself is a valid position. Seeking back does not clear an earlier overrun.
  if (position > data_.size()) return false;
  position_ = position;
  return true;
}

void BinaryWriter::WriteInt32(int32_t value) {
  const auto u = static_cast<uint32_t>(value);
  const uint8_t b[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
  bytes_.insert(bytes_.end(), b, b + 4);
}

void BinaryWriter::WriteInt16(int16_t value) {
  const auto u = static_cast<uint16_t>(value);
  bytes_.push_back(uint8_t(u));
  bytes_.push_back(uint8_t(u >> 8));
}

void BinaryWriter::WriteBytes(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  bytes_.insert(bytes_.end(), p, p + size);
}

void BinaryWriter::PatchInt32(size_t position, int32_t value) {
  // A patch never grows the buffer: with 10 bytes written, 6 is the last position that takes
  // effect.
  if (position + 4 > bytes_.size()) return;
  const auto u = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes_[position + i] = uint8_t(u >> (8 * i));
}
