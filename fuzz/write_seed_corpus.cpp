// Writes a few good files of every format the fuzz targets read, through the
// data generator's writers, into <folder>/<target>/ (the seed corpora).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "datagen/bmp_writer.h"
#include "datagen/event_assembler.h"
#include "datagen/help_text_set.h"
#include "datagen/map_writer.h"
#include "datagen/ogg_writer.h"
#include "datagen/tone_generator.h"
#include "datagen/tutorial_set.h"
#include "datagen/wav_writer.h"
#include "game/database_links.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/global_settings.h"
#include "game/save_slots.h"

namespace fs = std::filesystem;

namespace {

// Set when a seed could not be encoded, assembled or written. The run still goes on to the
// remaining seeds, and main turns the flag into exit code 1 at the end.
bool failed = false;

// Makes the folder with any missing parents first, so the writers can name a target folder that
// does not exist yet. A failed write is reported and noted in `failed`; a folder that cannot be
// made throws out of create_directories instead.
void Put(const fs::path& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
  fs::create_directories(folder);
  if (!datagen::WriteFileBytes(folder / name, bytes)) {
    std::fprintf(stderr, "cannot write %s\n", (folder / name).c_str());
    failed = true;
  }
}

// Samples are interleaved frame by frame, so Tone(300, 2) returns 600 values: left, right, left,
// right. Channel c swings at c + 1 times the base frequency, which makes swapped or merged
// channels show up. The peak of 8000 stays well inside 16 bits.
std::vector<int16_t> Tone(int frames, int channels) {
  std::vector<int16_t> samples;
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
      samples.push_back(static_cast<int16_t>(8000 * std::sin(0.05 * i * (c + 1))));
    }
  }
  return samples;
}

void WriteBmps(const fs::path& folder) {
  using datagen::BmpHeader;
  // The odd width matters: 19 pixels of 3 bytes make 57, so each row is padded to 60, the next
  // multiple of four. The 16-wide square below has rows of 48 bytes and needs no padding.
  const auto picture = datagen::PlaceholderPicture(19, 11, 0xFFFF0000u, 0xFF00FF00u);
  Put(folder, "info24.bmp", datagen::EncodeBmp24(picture));
  Put(folder, "core24.bmp", datagen::EncodeBmp24(picture, BmpHeader::Core));
  Put(folder, "square24.bmp", datagen::EncodeBmp24(datagen::PlaceholderPicture(16, 16, 0xFF0000FFu, 0xFFFFFFFFu)));
  // The 35 indices run 0, 1, 2, 0 and so on, matching the three palette entries below. A shorter
  // palette or a larger modulus would point past its end. Rows of 7 bytes are padded to 8.
  std::vector<uint8_t> indices(7 * 5);
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>(i % 3);
  const std::vector<uint32_t> palette = {0xFF008080u, 0xFF102030u, 0xFFFFFFFFu};
  Put(folder, "info8.bmp", datagen::EncodeBmp8(7, 5, indices, palette));
  Put(folder, "core8.bmp", datagen::EncodeBmp8(7, 5, indices, palette, BmpHeader::Core));
  auto headless = datagen::EncodeBmp24(picture);
  headless.erase(headless.begin());  // the reader accepts a missing leading "B"
  Put(folder, "no_b.bmp", headless);
}

void WriteWavs(const fs::path& folder) {
  Put(folder, "mono16.wav", datagen::MakeWav16(Tone(300, 1), 1, 22050));
  Put(folder, "stereo16.wav", datagen::MakeWav16(Tone(300, 2), 2, 44100));
  // An 8-bit mono file with one chunk on each side of the data, so a reader has to step over
  // chunks it does not play to find the samples.
  datagen::WavLayout layout;
  layout.channels = 1;
  layout.bits_per_sample = 8;
  layout.samples_per_sec = 11025;
  layout.chunks_before_data.push_back({"LIST", {'I', 'N', 'F', 'O'}});
  layout.chunks_after_data.push_back({"cue ", std::vector<uint8_t>(4, 0)});
  // Unsigned 8-bit PCM has its middle at 0x80, so these 200 samples are silence.
  Put(folder, "list8.wav", datagen::MakeWav(layout, std::vector<uint8_t>(200, 0x80)));
  // A compressed format with 4-bit samples and extra format bytes. The data is exactly one block:
  // 256 bytes, the same as block_align, so change the two together.
  datagen::WavLayout adpcm;
  adpcm.format_tag = 2;
  adpcm.channels = 1;
  adpcm.bits_per_sample = 4;
  adpcm.block_align = 256;
  adpcm.extra = {0xF4, 0x01};
  Put(folder, "extra.wav", datagen::MakeWav(adpcm, std::vector<uint8_t>(256, 0)));
  // Channel count and sample size stay at the WavLayout defaults here, so a change of those
  // defaults changes this seed. The extension is 22 bytes long, as the extensible format requires.
  datagen::WavLayout extensible;
  extensible.format_tag = 0xFFFE;
  extensible.extra = {16, 0, 3, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
  extensible.data_size = 0xFFFFFFFF;  // a streaming writer's placeholder
  Put(folder, "extensible16.wav", datagen::MakeWav(extensible, datagen::PcmBytes(Tone(100, 2))));
}

void WriteOggs(const fs::path& folder) {
  std::vector<uint8_t> bytes;
  for (int channels : {1, 2}) {
    datagen::OggSpec spec;
    spec.channels = channels;
    spec.rate = channels == 1 ? 22050 : 44100;
    if (!datagen::EncodeOgg(Tone(4000, channels), spec, bytes)) {
      std::fprintf(stderr, "Ogg encoder refused %d channels\n", channels);
      failed = true;
      // A refused encoding loses only its own seed; the other channel count is still tried.
      continue;
    }
    Put(folder, "tone" + std::to_string(channels) + ".ogg", bytes);
  }
}

void WriteMaps(const fs::path& folder) {
  // One builder goes through both layouts, so raw_small and runs_small describe the same map and
  // differ only in how it is stored.
  datagen::MapBuilder small(6, 6, 2);
  small.Floor(21).Column(2, 3, 1, 4, 45);
  Put(folder, "raw_small", datagen::EncodeMap(small, datagen::MapLayout::Raw));
  Put(folder, "runs_small", datagen::EncodeMap(small, datagen::MapLayout::RunLength));
  datagen::MapBuilder wide(20, 12, 9);
  wide.Floor(22).Column(10, 5, 0, 30, 61);
  Put(folder, "runs_wide", datagen::EncodeMap(wide, datagen::MapLayout::RunLength, -7));
  // These runs are written out by hand instead of coming from a builder, which lets the seed hold
  // a pair with a negative first number.
  Put(folder, "runs_short", datagen::EncodeMapRuns(8, 8, 1, {{5, 21}, {-1, 3}, {2, 40}}));
}

void WriteEvents(const fs::path& folder) {
  // Each pair is a file name and a script. A single \n ends a script line, while \\n in the
  // Select2 text reaches the assembler as a backslash and an n. Triggers end in a label defined
  // further down, such as greet, or in a plain number.
  const char* scripts[][2] = {
      {"empty", ""},
      {"talk",
       "title \"Forest road\"\nenemies 101 0 125\ntrigger Talk 1 -1 greet\ntrigger OpenBox -1 -1 0\n"
       "Wait 1\ngreet:\nSetMes \"Hello$nthere\" 2 ObjX[1] 3*4 -50 17 16\n"
       "Select2 \"Yes\\nNo\" 1 0 0 0 1 0 1\nEnd"},
      {"store", "title \"Cave\"\nenemies 7 8\ntrigger Talk 1 -1 1\ntrigger Hit 2 3 0\n"
                "Wait 5\nStore Flag[3] 1+2\nop 99\nEnd"},
      {"on_load", "title \"Mill\"\ntrigger LoadMap -1 0 load\nEnd\n"
                  "load:\nStore MFlag[0] MFlag[0]+1\nWait 2\nSetMes \"Hi\" 2 0 0 0 17 16\nStore Flag[1] 1\nEnd"},
  };
  for (const auto& script : scripts) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!AssembleEvent(script[1], &bytes, &error)) {
      std::fprintf(stderr, "event seed %s: %s\n", script[0], error.c_str());
      failed = true;
      continue;
    }
    Put(folder, script[0], bytes);
  }
}

void WriteSettings(const fs::path& folder) {
  // One record serves both seeds, so it must be encoded before the assignments below. "changed"
  // then differs from "defaults" in just those five fields.
  GlobalSettingsRecord settings;
  Put(folder, "defaults", EncodeGlobalSettings(settings));
  settings.Fullscreen = 1;
  settings.LastSlot = 17;
  settings.PadButtons[5] = 9;
  settings.SoundTestUnlocked = 1;
  settings.BGMHeard[3] = 1;
  Put(folder, "changed", EncodeGlobalSettings(settings));
}

void WriteSaves(const fs::path& folder) {
  InstallDatabaseLinks();
  // The static record survives between calls, and main calls this function three times. NewGame
  // therefore has to run again before the first encode, since the record still holds the played
  // values of the call before.
  static GameStateRecord state;
  NewGame(state);
  Put(folder, "new_game", EncodeSaveSlot(state, PendingDestination));
  state.Month = 6;
  state.PlayTime = 123456;
  state.Money = 98765;
  state.Flag[127] = 55;
  // The first seed takes the global PendingDestination, this one a destination spelled out here,
  // so it does not depend on the game's global state.
  Put(folder, "played", EncodeSaveSlot(state, PendingDestinationRecord{20, 3, 4, 1, 2}));
}

void WriteHelpTexts(const fs::path& folder) {
  Put(folder, "items", datagen::HelpFileBytes("アイテム", 0));
  const std::string lines = "first line\r\n\r\nafter the empty line*second*";
  // The bytes are copied from the string as they are, CR LF pairs and the empty line included,
  // with no closing zero.
  Put(folder, "lines", std::vector<uint8_t>(lines.begin(), lines.end()));
}

void WriteTutorials(const fs::path& folder) {
  for (int t : {0, 5}) {
    const std::string text = datagen::TutorialText(t);
    Put(folder, "tutorial" + std::to_string(t), std::vector<uint8_t>(text.begin(), text.end()));
  }
  // Neither number fits as a count of what follows: -3 on the second line, and 7 ahead of a single
  // line of text.
  const std::string bad = "title\r\n-3\r\n*\r\ncaption\r\n7\r\ntext\r\n*\r\n";
  Put(folder, "bad_count", std::vector<uint8_t>(bad.begin(), bad.end()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  const fs::path root = argv[1];
  // Each subfolder carries the name of the fuzz target it feeds. Targets that read the same format
  // get the same files, so saves are written three times and events twice.
  WriteBmps(root / "bmp_reader_fuzz");
  WriteWavs(root / "wave_file_fuzz");
  WriteOggs(root / "ogg_file_fuzz");
  WriteMaps(root / "field_map_fuzz");
  WriteEvents(root / "event_file_fuzz");
  WriteSettings(root / "global_settings_fuzz");
  WriteSaves(root / "save_slots_fuzz");
  WriteHelpTexts(root / "help_text_fuzz");
  WriteSaves(root / "inherit_save_slot_fuzz");
  WriteSaves(root / "save_slot_header_fuzz");
  WriteEvents(root / "map_load_fuzz");
  WriteTutorials(root / "tutorial_file_fuzz");
  // Exit code 1 means at least one seed is lacking, 2 means the program was called wrongly and
  // wrote nothing.
  return failed ? 1 : 0;
}
