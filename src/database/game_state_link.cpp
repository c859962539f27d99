#include "database/game_state_link.h"

#include <cstring>

namespace {
GameStateLink* g_installed = nullptr;
}  // namespace

GameStateLinkStandIn& StandInGameStateLink() {
  static GameStateLinkStandIn stand_in;
  return stand_in;
}

GameStateLink& GetGameStateLink() {
  return g_installed != nullptr ? *g_installed : StandInGameStateLink();
}

void InstallGameStateLink(GameStateLink* link) { g_installed = link; }

bool GameStateLinkStandIn::IsBoxOpened(int32_t box) {
  return box >= 0 && box < kBoxes && Box[box] != 0;
}

void GameStateLinkStandIn::SetBestiaryFlag(int32_t row, int32_t flag) {
  if (row < 0 || row >= kBestiaryRows || flag < 0 || flag >= kBestiaryFlags) return;
  Bestiary[row][flag] = 1;
}

void GameStateLinkStandIn::Reset() {
  DifficultyValue = 0;
  std::memset(Box, 0, sizeof(Box));
  std::memset(Bestiary, 0, sizeof(Bestiary));
}
