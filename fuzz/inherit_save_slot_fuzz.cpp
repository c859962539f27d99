// Fuzz target of the inheriting read of a save slot (play time, endings and
// the bestiary found through the file's own offset), on a new game.
#include <cstddef>
#include <cstdint>

#include "game/database_links.h"
#include "game/game_state.h"
#include "game/save_slots.h"
#include "slot_folder.h"

namespace {
GameStateRecord* fresh = nullptr;  // a new game, put back before every input
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  EnterSlotFolder();
  InstallDatabaseLinks();
  fresh = new GameStateRecord();
  NewGame(*fresh);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GameState = *fresh;
  WriteSlotZero(data, size);
  InheritSaveSlot(0);
  return 0;
}
