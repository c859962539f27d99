// Every ActionId through the factory on a battle started the way the field
// starts one, on the generated data set: each action is made, plays (its
// class, or the failure script of the ids the game gives no class)
// and ends within a bound, released and owning no effect or tint, leaving the
// action list empty and its name board closing.

#include <gtest/gtest.h>

#include <algorithm>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "action_trace_fixture.h"

#include "battle/actions/action_factory.h"
#include "battle/actions/attack_actions.h"
#include "battle/actions/support_actions.h"
#include "battle/battle_action.h"
#include "battle/battle_effect.h"
#include "battle/effect_classes.h"
#include "battle/battle_scene.h"
#include "database/action_data.h"
#include "database/enemy_type.h"
#include "database/item_data.h"
#include "small_enemy_battle.h"
#include "support/battle_harness.h"
#include "support/scratch_folder.h"

namespace {

using testing_support::BattleHarness;

class ActionFactory : public ScratchFolderTest {};

TEST_F(ActionFactory, EveryActionIdEndsAndIsRemoved) {
  BattleHarness harness;
  ASSERT_TRUE(harness.Ok()) << harness.Error();
  StartSmallEnemyBattle(harness);
  if (HasFatalFailure()) return;
  harness.Step(25);

  for (int32_t id = 0; id < ActionId::Count; ++id) {
    // A member plays the party's actions, the leader the enemies' moves.
    for (int32_t actor : {0, kEnemyFirst}) {
      SCOPED_TRACE(::testing::Message() << "ActionId " << id << ", actor " << actor);
      CBattleCharacter* acting = harness.Combatant(actor);
      acting->Target = actor == 0 ? kEnemyFirst : 0;
      const int32_t serial = BattleScene.ActionSerial;
      CreateBattleAction(id, actor);
      ASSERT_EQ(BattleScene.ActiveActionList.size(), 1u);
      const CBattleAction* made = BattleScene.ActiveActionList.front();
      EXPECT_EQ(made->Serial, serial);
      EXPECT_EQ(made->Failed, !ActionHasClass(id));
      int32_t frames = 0;
      while (!BattleScene.ActiveActionList.empty() && frames < 600) {
        RunBattleActions();
        UpdateActionNameWindows();
        ++frames;
      }
      ASSERT_TRUE(BattleScene.ActiveActionList.empty()) << "still running after 600 frames";
      EXPECT_LE(frames, 20 + 200);
      for (const CBattleActionNameWindow& board : BattleScene.ActionNameWindowList)
        EXPECT_NE(board.Action, made) << "a board still names the deleted action";
      // The actor stands again for the next id.
      acting->Present = true;
      acting->HP = std::max(acting->HP, 1);
    }
  }
  for (int32_t frame = 0; frame < 30; ++frame) UpdateActionNameWindows();
  EXPECT_TRUE(BattleScene.ActionNameWindowList.empty());
  harness.Step(1);
}

// The end of an item action played through the runner uses up one charge of
// the item, whatever its class.
TEST_F(ActionFactory, AnItemThatActedIsUsedUpOnce) {
  BattleHarness harness;
  ASSERT_TRUE(harness.Ok()) << harness.Error();
  StartSmallEnemyBattle(harness);
  if (HasFatalFailure()) return;
  harness.Step(25);
  struct Case {
    const char* what;
    int32_t action, count_after;
  };
  const Case cases[] = {
      {"a barrier (135): one charge used", 135, 2},
      {"a herb (128): one used", 128, 2},
  };
  const uint32_t battle = ItemFlags::UseItem | ItemFlags::BattleUsable;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int32_t item = -1;
    for (int32_t id = ItemId::FirstProduce; id < ItemId::FirstSeed && item < 0; ++id) {
      const uint32_t flags = ItemTable[id]->Flags;
      if ((flags & battle) == battle && static_cast<int32_t>(flags & 0xFF) + 127 == c.action)
        item = id;
    }
    ASSERT_GE(item, 0);
    CPlayerCharacter& member = BattleScene.PartyPool[0];
    const int32_t row = member.Member->ListSize - 1;
    member.Member->SetItemEntryCount(row, item, 3);
    ASSERT_TRUE(member.SelectItemForUse(row));
    ASSERT_EQ(member.QueuedAction, c.action);
    member.Target = 0;
    CreateBattleAction(member.QueuedAction, 0);
    for (int32_t frame = 0; frame < 600 && !BattleScene.ActiveActionList.empty(); ++frame)
      RunBattleActions();
    ASSERT_TRUE(BattleScene.ActiveActionList.empty());
    EXPECT_EQ(member.Member->GetItemEntry(row).Count, c.count_after);
  }
}

// The same sweep, each action driven by hand so that its last frame can be
// seen: by then every kept effect is killed and the participants released
// (the calls that hold the scheduler to their end aside), and a tint the
// action kept fades out after it.
TEST_F(ActionFactory, EveryScriptLetsGoOfWhatItKeeps) {
  BattleHarness harness;
  ASSERT_TRUE(harness.Ok()) << harness.Error();
  StartSmallEnemyBattle(harness);
  if (HasFatalFailure()) return;
  harness.Step(25);
  // A successful pet or enemy call keeps the scheduler until its end, and so
  // do the self-destruct, the illusion, the charge, the dark wave, the boss
  // phases, the dream scripts and the dispel; the scattered ink releases only
  // at its end when its last target resists INK (an earlier id of the sweep
  // may have inked it).
  const auto holds_to_end = [](int32_t id) {
    return (id >= 117 && id <= 126) || id == 159 || id == 169 || id == 175 || id == 146 || id == 151 ||
           id == 154 || id == 172 || id == 187 || (id >= 200 && id <= 206) || id == 227;
  };
  for (int32_t id = 0; id < ActionId::Count; ++id) {
    for (int32_t actor : {0, kEnemyFirst}) {
      SCOPED_TRACE(::testing::Message() << "ActionId " << id << ", actor " << actor);
      CBattleCharacter* acting = harness.Combatant(actor);
      acting->Target = actor == 0 ? kEnemyFirst : 0;
      CreateBattleAction(id, actor);
      CBattleAction* action = BattleScene.ActiveActionList.front();
      BattleScene.ActiveActionList.clear();
      int32_t r = 0, frames = 0;
      for (; r <= 0 && frames < 600; ++frames) {
        r = action->Update();
        UpdateEffectList(&BattleScene.BackEffectList);
        UpdateEffectList(&BattleScene.FrontEffectList);
      }
      ASSERT_GT(r, 0) << "still running after 600 frames";
      for (const CBattleEffect* slot : action->EffectSlots) EXPECT_EQ(slot, nullptr);
      if (!holds_to_end(action->ActionId) && action->Frame > 1 && ActionHasClass(id)) {
        EXPECT_FALSE(action->Busy) << "never released";
      }
      action->End();
      delete action;
      for (int32_t frame = 0; frame < 24; ++frame) UpdateEffectList(&BattleScene.BackEffectList);
      for (const CBattleEffect* e = BattleScene.BackEffectList.next; e != nullptr; e = e->next)
        EXPECT_EQ(dynamic_cast<const CFieldColorEffect*>(e), nullptr) << "a tint stays";
      acting->Present = true;
      acting->HP = std::max(acting->HP, 1);
    }
  }
  harness.Step(1);
}

using ActionFactoryClasses = ActionTraceTest;

// The class the factory makes for each id that a built class plays.
TEST_F(ActionFactoryClasses, EachIdMakesItsClass) {
  struct Case {
    std::vector<int32_t> ids;
    std::type_index made;
  };
  const Case cases[] = {
      {{0, 1, 3, 144, 145, 160, 161, 162, 163, 164}, typeid(CActNormalAttack)},
      {{2}, typeid(CActThrust)},
      {{4, 38}, typeid(CActShoot)},
      {{5}, typeid(CActLaser)},
      {{11, 18}, typeid(CActSpinAttack)},
      {{28, 48}, typeid(CActHardAttack)},
      {{50}, typeid(CActBokoboko)},
      {{56, 64, 72, 80}, typeid(CActParamUp)},
      {{224, 225}, typeid(CActParamDown)},
      {{94, 133}, typeid(CActCure)},
      {{102, 108}, typeid(CActGus)},
      {{96, 97, 98, 99, 100, 101}, typeid(CActMagicField)},
      {{89, 138, 155, 218}, typeid(CActReflection)},
      {{135, 149, 217}, typeid(CActBarrier)},
      {{95, 134, 148, 219}, typeid(CActRevival)},
      {{194, 195, 196, 197, 207, 208}, typeid(CActSkillDrain)},
      {{117, 118, 119, 120, 121, 122, 123, 124, 125, 126}, typeid(CActCallPet)},
      {{209, 210, 211, 212, 213, 214, 215, 216}, typeid(CActDeathWord)},
      {{159, 169, 175}, typeid(CActCallEnemy)},
      {{176, 177, 178, 179}, typeid(CActSong)},
  };
  for (const Case& c : cases) {
    for (int32_t id : c.ids) {
      CreateBattleAction(id, kMember);
      CBattleAction* action = BattleScene.ActiveActionList.front();
      BattleScene.ActiveActionList.clear();
      EXPECT_EQ(std::type_index(typeid(*action)), c.made) << "ActionId " << id;
      delete action;
    }
  }
}

// Every id has its class but the twenty that the game's table leaves
// without one.
TEST(ActionFactoryTable, EveryIdHasItsClassButTheGamesClassless) {
  const std::vector<int32_t> classless = {6,   7,   51,  52,  90,  109, 110, 113, 127, 141,
                                          142, 143, 165, 166, 171, 174, 185, 220, 221, 222};
  for (int32_t id = 0; id < ActionId::Count; ++id) {
    const bool none = std::find(classless.begin(), classless.end(), id) != classless.end();
    EXPECT_EQ(ActionHasClass(id), !none) << "ActionId " << id;
  }
  EXPECT_FALSE(ActionHasClass(ActionId::Count));
  EXPECT_FALSE(ActionHasClass(-1));
}

}  // namespace
