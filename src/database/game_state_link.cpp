/*
 * Keeps one pointer to the installed link without owning it, so the link must outlive its use
 * here.
 */
#include "database/game_state_link.h"

#include <cstdio>
#include <cstdlib>

namespace {
GameStateLink* installed = nullptr;
}  // namespace

GameStateLink& GetGameStateLink() {
  if (installed == nullptr) {
    std::fputs("game state link used before one was installed\n", stderr);
    std::abort();
  }
  return *installed;
}

void InstallGameStateLink(GameStateLink* link) { installed = link; }
