/*
 * Compresses interleaved 16-bit samples into an Ogg Vorbis stream in memory, and optionally saves
 * it. Samples go to the Vorbis analysis in blocks, come back as packets, and the Ogg stream
 * gathers those into pages that are appended to the output. The three header packets must go in
 * before any audio, and the encoder must be told of the end before the last packets come out.
 */
#include "datagen/ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

#include "datagen/wav_writer.h"

// libvorbisenc keeps part of its set-up for more than two channels after
// vorbis_info_clear; the tests make such files to see them refused. Read only
// by LeakSanitizer.
extern "C" const char* __lsan_default_suppressions() { return "leak:vorbis_encode_setup_init\n"; }

namespace datagen {

namespace {

void Append(std::vector<uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

bool EncodeOgg(const std::vector<int16_t>& samples, const OggSpec& spec, std::vector<uint8_t>& out) {
  out.clear();
  // Also keeps the division by the channel count below from meeting zero.
  if (spec.channels < 1) return false;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, spec.channels, static_cast<long>(spec.rate), spec.quality) != 0) {
    vorbis_info_clear(&vi);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, static_cast<int>(spec.serial));

  ogg_packet header, comment, code;
  vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comment);
  ogg_stream_packetin(&os, &code);
  // Flushing here closes the header pages, so that audio starts on a page of its own, as Vorbis in
  // Ogg requires.
  ogg_page page;
  while (ogg_stream_flush(&os, &page) != 0) Append(out, page);

  // A trailing partial frame is dropped: 5 stereo samples give 2 frames.
  const size_t frames = samples.size() / spec.channels;
  constexpr size_t kBlock = 4096;
  size_t done = 0;
  bool eos = false;
  while (!eos) {
    const size_t n = std::min(kBlock, frames - done);
    if (n == 0) {
      // Zero frames marks the end of the stream. Empty input comes here on the first pass and
      // still gives a complete stream.
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i) {
        for (int c = 0; c < spec.channels; ++c) {
          buffer[c][i] = samples[(done + i) * spec.channels + c] / 32768.0f;
        }
      }
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      done += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page) != 0) {
          Append(out, page);
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
    if (n == 0) {
      while (ogg_stream_flush(&os, &page) != 0) Append(out, page);
      eos = true;
    }
  }

  // The info goes last because the encoder state refers to it.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return true;
}

bool WriteOggFile(const std::filesystem::path& path, const std::vector<int16_t>& samples,
                  const OggSpec& spec) {
  std::vector<uint8_t> bytes;
  return EncodeOgg(samples, spec, bytes) && WriteFileBytes(path, bytes);
}

}  // namespace datagen
