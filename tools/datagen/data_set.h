#pragma once
// The whole generated data set: pictures, help texts, tutorials, map grids,
// sound effects and music, written under a root folder as "root/data/...".
// The generator program and the tests write it through this one call.

#include <filesystem>
#include <string>

#include "sound_data_set.h"

namespace datagen {

struct DataSetOptions {
  SoundDataSetOptions sound;
};

// False, with the part that failed ("pictures", "help texts", "tutorials", "maps", "sounds") in
// `failed`, when a file cannot be written.
bool WriteDataSet(const std::filesystem::path& root, const DataSetOptions& options = {},
                  std::string* failed = nullptr);

}  // namespace datagen
