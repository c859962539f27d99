/*
 * Assembles a RIFF file in memory from a layout and sample bytes; saving is a separate step that
 * works for any bytes. MakeWav builds the format body first, because its length has to precede it,
 * then appends the chunks in order and fills in the outer size last. MakeWav16 is the short way in
 * for plain 16-bit samples.
 */
#include "datagen/wav_writer.h"

#include <fstream>

#include "datagen/tone_generator.h"
#include "platform/binary_io.h"

namespace datagen {

namespace {

// Pads with spaces or cuts to four characters, so an id of another length cannot shift the fields
// after it.
void WriteId(BinaryWriter& w, const std::string& id) {
  std::string four = id;
  four.resize(4, ' ');
  w.WriteBytes(four.data(), 4);
}

void WriteChunk(BinaryWriter& w, const WavChunk& chunk) {
  WriteId(w, chunk.id);
  // The size counts the body without the pad byte: a 5-byte body stores 5 but takes up 6.
  w.WriteInt32(static_cast<int32_t>(chunk.body.size()));
  w.WriteBytes(chunk.body.data(), chunk.body.size());
  if (chunk.body.size() % 2) w.WriteByte(0);  // chunks are padded to even sizes
}

}  // namespace

std::vector<uint8_t> MakeWav(const WavLayout& l, const std::vector<uint8_t>& pcm) {
  BinaryWriter fmt;
  // Stereo at 16 bits gives 2 * 16 / 8 = 4 bytes a frame, hence 176400 bytes a second at 44100 Hz.
  const uint16_t block =
      l.block_align.value_or(static_cast<uint16_t>(l.channels * l.bits_per_sample / 8));
  fmt.WriteInt16(static_cast<int16_t>(l.format_tag));
  fmt.WriteInt16(static_cast<int16_t>(l.channels));
  fmt.WriteInt32(static_cast<int32_t>(l.samples_per_sec));
  fmt.WriteInt32(static_cast<int32_t>(l.avg_bytes_per_sec.value_or(l.samples_per_sec * block)));
  fmt.WriteInt16(static_cast<int16_t>(block));
  fmt.WriteInt16(static_cast<int16_t>(l.bits_per_sample));
  if (l.format_tag != 1) {
    fmt.WriteInt16(static_cast<int16_t>(l.extra.size()));
    fmt.WriteBytes(l.extra.data(), l.extra.size());
  }
  std::vector<uint8_t> fmt_body = fmt.Take();
  // Cuts the body or extends it with zeros; WriteChunk then takes the size field from the result.
  if (l.fmt_size) fmt_body.resize(*l.fmt_size);

  BinaryWriter w;
  WriteId(w, l.riff_id);
  const size_t riff_size_at = w.Size();
  w.WriteInt32(0);
  WriteId(w, l.form_type);
  if (l.write_fmt) WriteChunk(w, {"fmt ", fmt_body});
  for (const WavChunk& c : l.chunks_before_data) WriteChunk(w, c);
  if (l.write_data) {
    WriteId(w, "data");
    w.WriteInt32(static_cast<int32_t>(l.data_size.value_or(static_cast<uint32_t>(pcm.size()))));
    w.WriteBytes(pcm.data(), pcm.size());
    if (pcm.size() % 2) w.WriteByte(0);
  }
  for (const WavChunk& c : l.chunks_after_data) WriteChunk(w, c);
  // The size leaves out the first 8 bytes, the id and this field: a default layout with 4 sample
  // bytes is 48 bytes long and stores 40.
  w.PatchInt32(riff_size_at, static_cast<int32_t>(l.riff_size.value_or(static_cast<uint32_t>(w.Size() - 8))));
  return w.Take();
}

std::vector<uint8_t> MakeWav16(const std::vector<int16_t>& samples, int channels, uint32_t rate) {
  WavLayout layout;
  layout.channels = static_cast<uint16_t>(channels);
  layout.samples_per_sec = rate;
  return MakeWav(layout, PcmBytes(samples));
}

bool WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Flushing before the test brings out errors of buffered writes, which the destructor would not
  // report.
  return static_cast<bool>(out.flush());
}

}  // namespace datagen
