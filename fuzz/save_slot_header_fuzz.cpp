// Fuzz target of the diary's slot rows: the header read, which reads the whole
// slot as a load would to tell a loadable slot from a damaged one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "game/database_links.h"
#include "game/game_state.h"
#include "game/save_slots.h"
#include "slot_folder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  EnterSlotFolder();
  InstallDatabaseLinks();
  NewGame(GameState);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteSlotZero(data, size);
  SaveSlotHeader header;
  const bool live = ReadSaveSlotHeader(0, header);
  // A live row is exactly a slot that loads.
  if (live != (header.State == SaveSlotState::kLoadable)) std::abort();
  return 0;
}
