/*
 * Runs a battle frame by frame and ends it by itself after a chosen number of updates. SetupBattle
 * has to come before UpdateBattle, which until then only logs its call.
 */
#include "game/battle_service.h"
#include "battle/battle_drawing.h"
#include "battle/battle_scene.h"
#include "game/scene_service.h"
#include "game/shell_stand_in_log.h"

TextureHandle BattleScreenCopy;

namespace {
BattleStandInState battle_state;
}

BattleStandInState& BattleStandIn() { return battle_state; }
void ResetBattleStandIn() { battle_state = {}; }

void LoadBattleField() {
  StandInLog("LoadBattleField");
  BattleScene.LoadBattleField();
}

void SetupBattle() {
  StandInLog("SetupBattle");
  BattleScene.SetupBattle();
  battle_state.set_up = true;
  battle_state.updates = 0;
}

void UpdateBattle() {
  StandInLog("UpdateBattle");
  if (!battle_state.set_up) return;
  for (CBattleCharacter* c : BattleScene.CharacterTable) c->Update();
  UpdateBattleMessages(&BattleScene.BattleMessageList);
  ++BattleScene.FrameCounter;
  ++BattleScene.FramesInState;
  ++battle_state.updates;
  // Compared after the increment: an end_after of 3 ends the battle on the third update after
  // set-up, and the cleared mark stops later updates.
  if (battle_state.updates == battle_state.end_after) {
    battle_state.set_up = false;
    EndBattle(battle_state.end_escaped);
  }
}

void DrawBattle() {
  StandInLog("DrawBattle");
  DrawBattleFrame();
}
