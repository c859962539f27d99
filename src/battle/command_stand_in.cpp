// STAND-IN for the battle command menus, the result screen and the enemy
// AI, until they are built. It keeps their contract with the state machine:
// the menus open through OpenSubmenu and write each member's queued action
// and target, then walk on with SetBattleState; the result screen ends the
// battle; an enemy's ChooseAction queues an action and a target, and
// ChooseTarget aims it again. The real menus and AI replace this file whole.
//
// What it does: the turn-start menu takes a row with up, down and decide
// (0 fight, 1 look, 2 run); every member then queues its normal attack on
// the first standing enemy without a menu of its own; the result screen
// grants nothing and ends the battle as won; enemies queue their normal
// attack on the first standing party member.

#include "battle/battle_menu.h"
#include "battle/battle_scene.h"
#include "game/scene_service.h"
#include "game/sound_helpers.h"
#include "platform/input.h"

namespace {

constexpr int32_t kNormalAttack = 0;

int32_t FirstStanding(int32_t first, int32_t count) {
  for (int32_t i = first; i < first + count; ++i)
    if (IsStanding(BattleScene.CharacterTable[i])) return i;
  return first;
}

class CTurnStartStandIn : public CBattleMenu {
 public:
  bool Update() override {
    if (!CBattleMenu::Update()) return false;
    if (KeyRepeat(KeyUp) == 1) cursor_ = (cursor_ + 2) % 3, PlaySE(0);
    if (KeyRepeat(KeyDown) == 1) cursor_ = (cursor_ + 1) % 3, PlaySE(0);
    if (KeyRepeat(KeyDecide) != 1) return true;
    static constexpr int32_t kStates[] = {64, 2, 512};
    if (cursor_ == 2) Close();
    SetBattleState(&BattleScene, kStates[cursor_]);
    return true;
  }

 private:
  int32_t cursor_ = 0;
};

// A member's commands: the normal attack on the first enemy, then the next
// member.
class CPersonalStandIn : public CBattleMenu {
 public:
  void Open(int32_t member) override { member_ = member; }
  bool Update() override {
    if (!CBattleMenu::Update()) return false;
    if (CloseFrames == 0 && member_ >= 0 && member_ < kPartyCount) {
      CBattleCharacter* c = BattleScene.CharacterTable[member_];
      c->QueuedAction = kNormalAttack;
      c->Target = FirstStanding(kEnemyFirst, kEnemyCount);
      c->OnActionChosen(kNormalAttack);
      Close();
      SetBattleState(&BattleScene, 64 + 8 * (member_ + 1));
    }
    return true;
  }

 private:
  int32_t member_ = 0;
};

// The result screen: the battle is won.
class CResultStandIn : public CBattleMenu {
 public:
  bool Update() override {
    if (!CBattleMenu::Update()) return false;
    if (CloseFrames == 0) {
      Close();
      EndBattle(false);
    }
    return true;
  }
};

// Menus with no stand-in of their own close at once.
class CClosingStandIn : public CBattleMenu {
 public:
  bool Update() override {
    if (CBattleMenu::Update() && CloseFrames == 0) Close();
    return false;
  }
};

}  // namespace

void OpenSubmenu(CBattleMenu* menu, int32_t type, int32_t param) {
  PlaySE(1);
  while (menu->Child != nullptr) menu = menu->Child;
  CBattleMenu* made = nullptr;
  switch (type) {
    case 0: made = new CTurnStartStandIn; break;
    case 1: made = new CPersonalStandIn; break;
    case 6: made = new CResultStandIn; break;
    default: made = new CClosingStandIn; break;
  }
  menu->Child = made;
  made->Open(param);
}

int32_t CEnemyCharacter::ChooseAction() {
  if (!CanAct(this)) return -1;
  QueuedAction = kNormalAttack;
  OnActionChosen(kNormalAttack);
  return ChooseTarget() >= 0 ? kNormalAttack : -1;
}

int32_t CEnemyCharacter::ChooseTarget() {
  Target = FirstStanding(kPartyFirst, kPartyCount);
  return Target;
}
