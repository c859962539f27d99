/*
 * Builds help files of 32 numbered entries each and writes them under data/help, stopping at the
 * first file that fails. A folder that cannot be created shows up as a failed write.
 */
#include "help_text_set.h"

#include <cstdio>
#include <system_error>

#include "wav_writer.h"

namespace datagen {

std::vector<uint8_t> HelpFileBytes(const std::string& kind, int first) {
  std::string text;
  for (int k = 0; k < 32; ++k) {
    char entry[128];
    // Two lines, so that the readers' line handling shows.
    std::snprintf(entry, sizeof entry, "%s %d の説明です。\n生成されたデータの仮の文。*", kind.c_str(),
                  first + k);
    text += entry;
  }
  return std::vector<uint8_t>(text.begin(), text.end());
}

bool WriteHelpTextSet(const std::filesystem::path& root) {
  const std::filesystem::path folder = root / "data" / "help";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  struct Kind {
    const char* file;
    const char* label;
    int files;
  } kinds[] = {{"item", "アイテム", 13}, {"skill", "スキル", 16}, {"comskill", "コマンド", 8}};
  for (const Kind& kind : kinds) {
    for (int n = 0; n < kind.files; ++n) {
      char name[32];
      std::snprintf(name, sizeof name, "%s%02d", kind.file, n);
      // Numbering runs on across the files of a kind: item02 starts at entry 64, and the 13 item
      // files cover 0 to 415. The status file stands alone and has no number.
      if (!WriteFileBytes(folder / name, HelpFileBytes(kind.label, n * 32))) return false;
    }
  }
  return WriteFileBytes(folder / "status", HelpFileBytes("ステータス", 0));
}

}  // namespace datagen
