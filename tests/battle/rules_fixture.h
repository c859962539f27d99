#pragma once
// Two combatants standing face to face with plain stats and no abilities,
// huge LP so that no hit fells them, and an empty pop-up list: party member
// 0 on (6, 1) and enemy 4 on (2, 1).

#include <string>
#include <vector>

#include "battle/battle_message.h"
#include "database/skill_data.h"
#include "grid_battle_fixture.h"
#include "platform/random.h"

class RulesTest : public GridBattleTest {
 protected:
  static constexpr int32_t kMember = 0, kEnemy = 4;

  void SetUp() override {
    GridBattleTest::SetUp();
    DeleteMessageList(&BattleScene.BattleMessageList);
    BattleScene.Round = 1;
    BattleScene.FieldMagic = 0;
    BattleScene.Flags = 0;
    BattleScene.ActionSerial = 7;
    member_ = Plain(Stand(kMember, 6, 1));
    enemy_ = Plain(Stand(kEnemy, 2, 1));
    next_skill_ = 440;
  }
  void TearDown() override {
    DeleteMessageList(&BattleScene.BattleMessageList);
    GridBattleTest::TearDown();
  }

  static CBattleCharacter* Plain(CBattleCharacter* c) {
    CCharacterData* d = c->Data;
    for (int32_t& slot : d->Abilities) slot = -1;
    d->Attack = d->MagicAttack = d->Defence = d->MagicDefence = 100;
    d->Speed = 100;
    d->MaxLP = 100000;
    d->Damage = 0;
    c->HP = 100000;
    for (int32_t& b : c->Buff) b = 0;
    ResetStatusSlots(c);
    c->QueuedAction = -1;
    c->ActionsThisRound = 0;
    return c;
  }

  // An ability of `kind` with `amount` on combatant i (a free skill row).
  void GiveKind(int32_t i, int32_t kind, int32_t amount) {
    const int32_t skill = next_skill_++;
    SetSkill(skill, SkillType::Ability, kind << 16 | (amount & 0xFFFF));
    GiveCharacterAbility(i, skill);
  }

  struct PopUp {
    std::string text;
    uint32_t top, bottom;
  };
  static std::vector<PopUp> PopUps() {
    std::vector<PopUp> out;
    for (CBattleMessage* m = BattleScene.BattleMessageList.Next; m != nullptr; m = m->Next)
      out.push_back({m->Text != nullptr ? m->Text : "", m->ColourTop, m->ColourBottom});
    return out;
  }
  static std::vector<std::string> Texts() {
    std::vector<std::string> out;
    for (const PopUp& p : PopUps()) out.push_back(p.text);
    return out;
  }
  // The stream number that makes trunc(x * 100) give k.
  static double Percent(int k) { return Draw(k, 100); }

  CBattleCharacter* member_ = nullptr;
  CBattleCharacter* enemy_ = nullptr;
  int32_t next_skill_ = 440;
};
