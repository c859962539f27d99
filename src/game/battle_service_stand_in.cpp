#include "game/battle_service.h"
#include "battle/battle_scene.h"
#include "game/scene_service.h"
#include "game/shell_stand_in_log.h"
#include "platform/draw.h"
#include "platform/font.h"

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
  ++battle_state.updates;
  if (battle_state.updates == battle_state.end_after) {
    battle_state.set_up = false;
    EndBattle(battle_state.end_escaped);
  }
}

void DrawBattle() {
  StandInLog("DrawBattle");
  // A plain screen that says a battle is running and ends by itself.
  FillGradientRect(0, 0, 640, 480, 0xFF301018, 0xFF301018, 0xFF100408, 0xFF100408);
  DrawFontText(0, 200, 640, 80, 7, "戦闘", 0xFFFFFFFF, TextCenter | TextVCenter);
}
