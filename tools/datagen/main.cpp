// Writes the generated data set: `tavrosil-datagen --out DIR` fills DIR/data
// with every picture, help text, sound effect and music track the game reads.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "data_set.h"

namespace {

constexpr const char* kHelp = R"(usage: tavrosil-datagen --out DIR

Writes the generated data set under DIR/data (pictures, help texts, tutorials,
map grids, sound effects and music). Existing files of the same names are
replaced.

Exit status: 0 done, 1 a file could not be written, 2 a bad command line.
)";

}  // namespace

// Arguments are handled in order, so --help ends the program at once unless a bad argument comes
// before it.
int main(int argc, char** argv) {
  std::string out;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(kHelp, stdout);
      return 0;
    }
    // Without a folder behind it, --out falls through to the unknown argument message. When it is
    // given twice, the last one counts.
    if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
      out = argv[++i];
    } else {
      std::fprintf(stderr, "tavrosil-datagen: unknown argument \"%s\"\n%s", argv[i], kHelp);
      return 2;
    }
  }
  // An empty folder name counts as a missing one.
  if (out.empty()) {
    std::fprintf(stderr, "tavrosil-datagen: --out DIR is required\n%s", kHelp);
    return 2;
  }
  std::string failed;
  // On failure `failed` holds the name of the part, such as "maps", which completes the message.
  if (!datagen::WriteDataSet(std::filesystem::path(out), {}, &failed)) {
    std::fprintf(stderr, "tavrosil-datagen: could not write the %s under %s\n", failed.c_str(),
                 out.c_str());
    return 1;
  }
  std::printf("tavrosil-datagen: data set written to %s/data\n", out.c_str());
  return 0;
}
