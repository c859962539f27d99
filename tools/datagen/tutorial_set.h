#pragma once
// The tutorials of the generated data set: text files
// "data\tutorial\tutorial%02d" (title, page count, then per page a caption,
// a picture number, text lines and a line starting with '*') and their
// pictures "data\tutorial\%02d", 200 x 240, each naming its tutorial and page.

#include <filesystem>
#include <string>

#include "bmp_writer.h"

namespace datagen {

inline constexpr int kTutorialCount = 16;
inline constexpr int kTutorialPages = 2;  // tutorial t's page k shows picture t * 2 + k

std::string TutorialText(int tutorial);
Picture TutorialPicture(int tutorial, int page);

bool WriteTutorialSet(const std::filesystem::path& root);

}  // namespace datagen
