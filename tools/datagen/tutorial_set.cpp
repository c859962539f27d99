/*
 * Builds small placeholder tutorials in memory and writes each as one text file followed by its
 * page pictures. WriteTutorialSet drives the other two functions and stops at the first file that
 * cannot be written. Text and pictures are tied together only by the picture number, which is
 * worked out separately for each.
 */
#include "tutorial_set.h"

#include <cstdio>
#include <system_error>

#include "picture_drawing.h"
#include "picture_set.h"
#include "wav_writer.h"

namespace datagen {

std::string TutorialText(int tutorial) {
  char line[128];
  std::snprintf(line, sizeof line, "チュートリアル %02d\n%d\n*\n", tutorial, kTutorialPages);
  std::string text = line;
  for (int page = 0; page < kTutorialPages; ++page) {
    std::snprintf(line, sizeof line, "%d ページ目\n%d\n", page + 1, tutorial * kTutorialPages + page);
    text += line;
    text += "生成されたデータの仮のページです。\n二行目の文。\n*\n";
  }
  return text;
}

Picture TutorialPicture(int tutorial, int page) {
  Picture p(200, 240, HueColour(tutorial * 40 + page * 20, 170));
  OutlineRect(p, 0, 0, 200, 240, 0xFFFFFFFF, 3);
  char label[16];
  std::snprintf(label, sizeof label, "TUT %02d", tutorial);
  DrawLabelCentred(p, 0, 50, 200, 50, label, 5, 0xFFFFFFFF, 0xFF202020);
  std::snprintf(label, sizeof label, "PAGE %d", page + 1);
  DrawLabelCentred(p, 0, 130, 200, 50, label, 5, 0xFFFFFFFF, 0xFF202020);
  return p;
}

bool WriteTutorialSet(const std::filesystem::path& root) {
  const std::filesystem::path folder = root / "data" / "tutorial";
  std::error_code ec;
  // ec is not tested here; if the folder could not be made, the first WriteFileBytes fails and the
  // result is false.
  std::filesystem::create_directories(folder, ec);
  char name[32];
  for (int t = 0; t < kTutorialCount; ++t) {
    const std::string text = TutorialText(t);
    std::snprintf(name, sizeof name, "tutorial%02d", t);
    if (!WriteFileBytes(folder / name, std::vector<uint8_t>(text.begin(), text.end()))) return false;
    for (int page = 0; page < kTutorialPages; ++page) {
      // Must stay the same sum as in TutorialText: t = 3 with page = 1 gives 7, so the file is
      // "07".
      std::snprintf(name, sizeof name, "%02d", t * kTutorialPages + page);
      if (!WriteFileBytes(folder / name, EncodePicture(TutorialPicture(t, page)))) return false;
    }
  }
  return true;
}

}  // namespace datagen
