// Fuzz target of the help-text reader: every entry of a fuzzed file, raw and
// in text mode, reads as a text of at most 1023 characters or a notice.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "menus/help_texts.h"
#include "scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = WriteScratchFile(data, size);
  for (int32_t n = 0; n < 32; ++n) {
    for (bool lines : {false, true}) {
      auto text = lines ? ReadHelpTextLines(path.c_str(), n) : ReadHelpText(path.c_str(), n);
      if (text == nullptr || std::strlen(text.get()) > 1023) std::abort();
    }
  }
  return 0;
}
