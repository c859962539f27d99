/*
 * Lets tests start the game, enter a battle, end it at once and save a picture of it.
 * BattleHarness owns the game and steps it through its driver, while the free functions change the
 * global BattleScene directly and need a battle under way. Usually the enemies are set first, then
 * StartBattle runs, then one of the shortcuts.
 */
#include "support/battle_harness.h"

#include "battle/battle_result.h"
#include "platform/input.h"

#include <algorithm>

#include "battle/battle_effect.h"
#include "battle/battle_scheduler.h"
#include "battle/battle_state.h"
#include "field/map_loading.h"
#include "game/battle_service.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "platform/draw.h"
#include "platform/framework.h"
#include "ui/menu_service.h"

namespace testing_support {

// Each standing enemy takes damage equal to its own HP, so it falls through the normal damage
// code; the end check then sees the result.
void WinBattleNow() {
  CloseMenusAfter(&BattleScene.BattleMenuRoot);
  for (CEnemyCharacter& e : BattleScene.EnemyPool)
    if (IsStanding(&e)) TakeDamage(&e, false, e.HP, 0);
  CheckBattleEnd(&BattleScene);
}

void EscapeBattleNow() {
  CloseMenusAfter(&BattleScene.BattleMenuRoot);
  BattleScene.Flags |= 0x4;  // escape always succeeds
  SetBattleState(&BattleScene, BattleStateId::Escape);
}

// Returns false if no result screen is open or the one found is already closing. With several, the
// deepest in the menu chain is taken.
bool LeaveResultScreenNow() {
  CResultExp* screen = nullptr;
  for (CBattleMenu* m = BattleScene.BattleMenuRoot.Child; m != nullptr; m = m->Child)
    if (auto* r = dynamic_cast<CResultExp*>(m); r != nullptr && r->CloseFrames == 0) screen = r;
  if (screen == nullptr) return false;
  for (int32_t press = 0; press < 2; ++press) {
    // Set again before each update, so both see a fresh press.
    GameSystem.VirtualKeyCounters[KeyDecide] = 1;
    screen->Update();
  }
  // Released, so that later frames do not see the key held.
  GameSystem.VirtualKeyCounters[KeyDecide] = 0;
  return true;
}

// On failure only error_ is set, and driver_ must not be used.
BattleHarness::BattleHarness(Options options) {
  DataSetGame::Options game;
  game.driver.device = options.device;
  game.driver.seed = options.seed;
  game.write_data_set = options.write_data_set;
  game_ = std::make_unique<DataSetGame>(game);
  if (!game_->Ok()) {
    error_ = game_->Error();
    return;
  }
  driver_ = &game_->Driver();
  driver_->Step(2);
  ok_ = true;
}

BattleHarness::~BattleHarness() = default;

// Replaces the earlier list; kinds beyond the capacity are dropped silently.
void BattleHarness::SetMapEnemies(std::initializer_list<int32_t> kinds) {
  MapEnemyCount = 0;
  for (int32_t kind : kinds) {
    if (MapEnemyCount == kMapEnemyListCapacity) break;
    MapEnemyList[MapEnemyCount++] = kind;
  }
}

bool BattleHarness::StartBattle(const BattleRequestRecord& request, int32_t first_strike) {
  if (!ok_) return false;
  BattleRequest = request;
  BeginBattle(first_strike);
  // Gives up after 60 steps, so callers must check the result.
  for (int i = 0; i < 60 && SceneState != kSceneBattle; ++i) driver_->Step(1);
  return SceneState == kSceneBattle;
}

std::vector<int32_t> BattleHarness::PresentCombatants() const {
  std::vector<int32_t> present;
  for (int32_t i = 0; i < kCombatants; ++i)
    if (BattleScene.CharacterTable[i]->Present) present.push_back(i);
  return present;
}

// Draws the current state without stepping the game. The error pointer must not be null.
bool BattleHarness::SaveBattlePicture(const std::string& path, std::string* error) {
  if (driver_->Recorder() != nullptr) {
    *error = "pictures need the software-GL device";
    return false;
  }
  Framework.BeginFrame();
  SetBlendMode(BlendOpaque);
  DrawTextureStretched(0, 0, 0, 320, 240, 0, 0, 640, 480, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                       0xFFFFFFFF, BattleScene.FieldImage);
  SetBlendMode(BlendNormal);
  DrawEffectList(&BattleScene.BackEffectList);
  // Back rows first, so that a lower character overlaps the one behind it.
  std::vector<CBattleCharacter*> order;
  for (CBattleCharacter* c : BattleScene.CharacterTable)
    if (c->Present) order.push_back(c);
  // Stable, so characters at equal height keep their table order.
  std::stable_sort(order.begin(), order.end(),
                   [](CBattleCharacter* a, CBattleCharacter* b) { return a->Y < b->Y; });
  // Separate passes keep every shadow beneath all characters and every icon above them.
  for (CBattleCharacter* c : order) c->DrawShadow();
  for (CBattleCharacter* c : order) c->Draw(0, 1);
  for (CBattleCharacter* c : order) DrawStatusIcon(c);
  DrawEffectList(&BattleScene.FrontEffectList);
  SetSpriteBatch(-1);
  Framework.EndFrame();
  return driver_->SaveFrameBmp(path, error);
}

}  // namespace testing_support
