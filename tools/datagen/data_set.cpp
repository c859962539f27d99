/*
 * Writes the parts of the data set in a fixed order and stops at the first that fails; parts
 * already written stay on disk and later ones are not tried.
 */
#include "data_set.h"

#include "help_text_set.h"
#include "map_set.h"
#include "picture_set.h"
#include "tutorial_set.h"

namespace datagen {

bool WriteDataSet(const std::filesystem::path& root, const DataSetOptions& options,
                  std::string* failed) {
  auto fail = [&](const char* part) {
    // `failed` may be null.
    if (failed) *failed = part;
    return false;
  };
  if (!WritePictureSet(root)) return fail("pictures");
  if (!WriteHelpTextSet(root)) return fail("help texts");
  if (!WriteTutorialSet(root)) return fail("tutorials");
  if (!WriteMapSet(root)) return fail("maps");
  if (!WriteSoundDataSet(root, options.sound)) return fail("sounds");
  return true;
}

}  // namespace datagen
