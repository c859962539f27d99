// Fuzz target of the settings file reader; what it decodes must encode back
// to a whole file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "game/global_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const GlobalSettingsRecord settings = DecodeGlobalSettings(std::span<const uint8_t>(data, size));
  if (EncodeGlobalSettings(settings).size() != GlobalSettingsRecord::kFileSize) std::abort();
  return 0;
}
