#pragma once
// Little-endian reading and writing of the game's file formats: 32- and
// 16-bit integers and raw byte blocks.
//
// The game reads its files without checks: an integer read past the end is -1
// and a byte block read past the end keeps what it held. BinaryReader gives
// the same values but remembers that it ran short, so every reader can tell a
// short file from a good one and refuse it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class BinaryReader {
 public:
  explicit BinaryReader(std::span<const uint8_t> data) : data_(data) {}

  // -1 when fewer bytes than needed are left; the reader is then overrun.
  int32_t ReadInt32();
  int16_t ReadInt16();
  uint8_t ReadByte();  // 0xFF past the end

  // Copies `size` bytes; when fewer are left, `out` keeps what it held, the
  // position moves to the end and the reader is overrun.
  bool ReadBytes(void* out, size_t size);

  // Checked forms: false (and the reader overrun) instead of a made-up value.
  bool TryReadInt32(int32_t& out);
  bool TryReadInt16(int16_t& out);

  bool Skip(size_t size);
  bool Seek(size_t position);  // false (position kept) beyond the end

  size_t Position() const { return position_; }
  size_t Size() const { return data_.size(); }
  size_t Remaining() const { return data_.size() - position_; }
  bool AtEnd() const { return position_ == data_.size(); }
  // True once any read or skip asked for bytes that were not there.
  bool Overrun() const { return overrun_; }

 private:
  bool Take(size_t size, const uint8_t*& at);

  std::span<const uint8_t> data_;
  size_t position_ = 0;
  bool overrun_ = false;
};

class BinaryWriter {
 public:
  void WriteInt32(int32_t value);
  void WriteInt16(int16_t value);
  void WriteByte(uint8_t value) { bytes_.push_back(value); }
  void WriteBytes(const void* data, size_t size);
  // Overwrites 4 bytes written earlier (sizes known only later).
  void PatchInt32(size_t position, int32_t value);

  size_t Size() const { return bytes_.size(); }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};
