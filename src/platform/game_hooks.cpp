/*
 * Hands out one shared hook table, built on first use.
 */
#include "platform/game_hooks.h"

GameHooks& CurrentGameHooks() {
  static GameHooks hooks;
  return hooks;
}

void SetGameHooks(const GameHooks& hooks) { CurrentGameHooks() = hooks; }
