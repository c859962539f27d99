// Fuzz target of the save slot readers (every version), on a new game as the
// loader reads into.
#include <cstddef>
#include <cstdint>
#include <span>

#include "game/database_links.h"
#include "game/game_state.h"
#include "game/save_slots.h"

namespace {
GameStateRecord* fresh = nullptr;  // a new game, copied before every input
GameStateRecord* state = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InstallDatabaseLinks();
  fresh = new GameStateRecord();
  NewGame(*fresh);
  state = new GameStateRecord();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  *state = *fresh;
  SaveLoadEffects effects;
  DecodeSaveSlot(std::span<const uint8_t>(data, size), *state, effects);
  return 0;
}
