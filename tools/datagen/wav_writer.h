#pragma once
// Writes RIFF WAVE files: good ones for the data set, and, through the layout
// fields, the malformed ones the reader's tests need.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace datagen {

struct WavChunk {
  std::string id;  // four characters
  std::vector<uint8_t> body;
};

struct WavLayout {
  uint16_t format_tag = 1;
  uint16_t channels = 2;
  uint32_t samples_per_sec = 44100;
  uint16_t bits_per_sample = 16;
  // Derived from the fields above when not given.
  std::optional<uint32_t> avg_bytes_per_sec;
  std::optional<uint16_t> block_align;
  // Written after the 16 bytes (with their size first) when the tag is not 1.
  std::vector<uint8_t> extra;
  // Overrides for broken files.
  std::optional<uint32_t> fmt_size;   // the "fmt " chunk's size field and body length
  std::optional<uint32_t> data_size;  // the "data" chunk's size field only
  std::optional<uint32_t> riff_size;  // the RIFF chunk's size field only
  std::string riff_id = "RIFF";
  std::string form_type = "WAVE";
  bool write_fmt = true;
  bool write_data = true;
  std::vector<WavChunk> chunks_before_data;  // e.g. a "LIST" between "fmt " and "data"
  std::vector<WavChunk> chunks_after_data;
};

std::vector<uint8_t> MakeWav(const WavLayout& layout, const std::vector<uint8_t>& pcm);
// 16-bit PCM of interleaved samples.
std::vector<uint8_t> MakeWav16(const std::vector<int16_t>& samples, int channels, uint32_t rate);

bool WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

}  // namespace datagen
