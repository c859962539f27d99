// Fuzz target of the tutorial reader: the input is a tutorial file, opened by
// its menu and turned through every page it claims (at most 64); each title,
// caption and page text stays a terminated string inside its buffer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "host/input_device.h"
#include "host/render_device.h"
#include "menus/tutorial_menu.h"
#include "platform/framework.h"
#include "platform/texture_cache.h"

namespace {

void WriteBytes(const char* path, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(path, "wb");
  if (!f) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  if (std::fclose(f) != 0) std::abort();
}

template <size_t N>
void CheckTerminated(const char (&text)[N]) {
  if (std::memchr(text, '\0', N) == nullptr) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::filesystem::path folder =
      std::filesystem::current_path() / ("fuzz-tutorial-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder / "data" / "tutorial");
  std::filesystem::current_path(folder);
  if (!Framework.InitWithDevice(std::make_unique<host::RecordingDevice>(),
                                std::make_unique<host::ScriptedInput>())) {
    std::abort();
  }
  SetTextureLoaderMode(TextureLoaderMode::Synchronous);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteBytes("data/tutorial/tutorial00", data, size);
  CTutorialMenu menu(0);
  if (menu.PageCount < 1) std::abort();
  CheckTerminated(menu.Title);
  const int32_t pages = menu.PageCount < 64 ? menu.PageCount : 64;
  for (int32_t n = 0; n < pages; ++n) {
    menu.LoadPage(n);
    CheckTerminated(menu.Caption);
    CheckTerminated(menu.PageText);
  }
  return 0;
}
