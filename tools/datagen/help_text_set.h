#pragma once
// The help texts of the generated data set: "data\help\item%02d",
// "skill%02d", "comskill%02d" and "status", each a plain CP932 byte stream of
// 32 entries, every entry ended by '*'. Entry n names its kind and number.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace datagen {

// One help file: `kind` is the label the entries start with, `first` the
// number of the file's entry 0.
std::vector<uint8_t> HelpFileBytes(const std::string& kind, int first);

bool WriteHelpTextSet(const std::filesystem::path& root);

}  // namespace datagen
