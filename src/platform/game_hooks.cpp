#include "platform/game_hooks.h"

GameHooks& CurrentGameHooks() {
  static GameHooks hooks = StandInGameHooks();
  return hooks;
}

void SetGameHooks(const GameHooks& hooks) { CurrentGameHooks() = hooks; }

GameHooks StandInGameHooks() { return GameHooks{}; }
