#pragma once
// GameState: the one record of the running game. The saves store it.

#include <cstdint>

struct GameStateRecord {
  int32_t PlayTime = 0;  // frames played, one per UpdateGame
};

extern GameStateRecord GameState;
