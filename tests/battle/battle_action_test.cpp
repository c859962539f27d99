// The action base: 20 frames of preparation, the SP spent at the start or
// the failure for lack of it, the failure script of ids without a class, the
// end, the target lists of any action, the field tint, the runner and the
// name boards.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle/actions/action_factory.h"
#include "battle/battle_action.h"
#include "battle/battle_effect.h"
#include "database/action_data.h"
#include "database/item_data.h"
#include "grid_battle_fixture.h"
#include "platform/draw.h"
#include "support/sound_effect_log.h"

namespace {

// Steps battle actions by hand or through the runner and checks what they leave in the actor, in
// BattleScene and in its lists of actions, name boards and background effects. Slot 0 acts on slot
// 4 unless a test says otherwise. The factory puts a new action at the front of ActiveActionList;
// its Frame climbs from -20, so the 20th update is the start and the script's frames follow.
// Boards come from UpdateActionNameWindows, so calling it before or after the start decides which
// id a board takes.
constexpr int32_t kLevel0Sword = 8;
constexpr int32_t kLevel1Sword = 9;
constexpr int32_t kLevel3Sword = 14;
constexpr int32_t kSwing = 18;       // small area, contact
constexpr int32_t kKnockAway = 31;   // reaches the whole side
constexpr int32_t kFireWard = 96;    // no area
constexpr int32_t kRevive = 95;      // at the fallen
constexpr int32_t kNoClassLevel3 = 90;
constexpr int32_t kFreeSP = 392;
constexpr int32_t kVanish = 306;
constexpr int32_t kLonelyDream = 403;

class BattleActionTest : public GridBattleTest {
 protected:
  void SetUp() override {
    GridBattleTest::SetUp();
    // Stand takes slot, column and row, so slot 0's cell lies at x 64 * 6 = 384. Slots 4 and 5 are
    // neighbours in column 2, which the small-area cases rely on.
    Stand(0, 6, 1);
    Stand(1, 7, 2);
    Stand(4, 2, 1);
    Stand(5, 2, 0);
    Stand(6, 0, 3);
    At(0)->Target = 4;
    BattleScene.ActiveActionList.clear();
    BattleScene.ActionNameWindowList.clear();
  }
  // The list holds raw pointers, so the actions left in it are deleted here. The effects are
  // cleared after that, because deleting an action sets its tint fading and the tint must still
  // exist then.
  void TearDown() override {
    for (CBattleAction* action : BattleScene.ActiveActionList) delete action;
    BattleScene.ActiveActionList.clear();
    BattleScene.ActionNameWindowList.clear();
    ClearEffectList(&BattleScene.BackEffectList);
    GridBattleTest::TearDown();
  }

  // Reads the new action back from the front of the list. The actor must exist: without one the
  // factory adds nothing, and front() would return an older action or be called on an empty list.
  static CBattleAction* Make(int32_t id, int32_t actor = 0) {
    CreateBattleAction(id, actor);
    return BattleScene.ActiveActionList.front();
  }
  // Runner calls until the list is empty; how many it took, or -1 after 200.
  static int32_t RunUntilEmpty() {
    // The limit turns an action that never ends into a failed expectation instead of a hang. The
    // count includes the call that removes the action.
    for (int32_t calls = 1; calls <= 200; ++calls) {
      RunBattleActions();
      if (BattleScene.ActiveActionList.empty()) return calls;
    }
    return -1;
  }
  static int32_t SPUsed(int32_t pool) { return At(0)->Data->SPUsed[pool]; }
  // SPUsed counts up towards SPMax, so a pool is empty when the two are equal.
  static void EmptyPool(int32_t pool) {
    At(0)->Data->SPUsed[pool] = static_cast<int32_t>(At(0)->Data->SPMax[pool]);
  }
  // Entries are encoded, and TargetIndex gets the slot out of each. The order is kept, so the
  // tests check it as well as the membership.
  static std::vector<int32_t> Indices(const TargetList& list) {
    std::vector<int32_t> out;
    for (int32_t entry : list) out.push_back(TargetIndex(entry));
    return out;
  }
};

TEST_F(BattleActionTest, PreparationAndStart) {
  At(0)->Data->SPMax[0] = 5;
  At(0)->Data->SPUsed[0] = 0;
  At(0)->QueuedAction = kLevel1Sword;
  CBattleAction action;
  action.Setup(kLevel1Sword, 0, 7);
  EXPECT_EQ(action.Frame, -20);
  EXPECT_TRUE(action.Busy);
  EXPECT_TRUE(action.NamePending);
  // Nineteen calls bring Frame from -20 to -1; the next one reaches 0 and starts the action.
  for (int32_t call = 1; call <= 19; ++call) ASSERT_EQ(action.Update(), -1) << call;
  EXPECT_EQ(SPUsed(0), 0) << "nothing spent before the start";
  // Set just before the starting call, so that clearing it can be put down to the start and not to
  // the preparation.
  At(0)->TurnAround = true;
  EXPECT_EQ(action.Update(), -1) << "the 20th call starts the action";
  EXPECT_EQ(SPUsed(0), 1);
  EXPECT_FALSE(At(0)->TurnAround);
  EXPECT_FALSE(action.Failed);
  EXPECT_EQ(action.Update(), 0) << "the script's first frame";
  EXPECT_EQ(action.Frame, 1);
  EXPECT_EQ(At(0)->PoseCode, CBattleCharacter::kPoseReady) << "an idle actor stands ready";
  EXPECT_EQ(At(0)->PoseFrames, 1);
}

// A skill of level n draws on pool n - 1: the level 1 sword spends from pool 0 and this level 3
// one needs pool 2.
TEST_F(BattleActionTest, NotEnoughSP) {
  EmptyPool(2);
  // Values the release has to change: the delay goes from -1 to 4, and a negative pending count
  // comes up to 0, here from -5 and in ReleaseOnce from -1.
  BattleScene.NextActorDelay = -1;
  BattleScene.ActorStepPending = -5;
  CBattleAction* action = Make(kLevel3Sword);
  UpdateActionNameWindows();
  ASSERT_EQ(BattleScene.ActionNameWindowList.size(), 1u);
  const int32_t used = SPUsed(2);
  for (int32_t call = 1; call <= 20; ++call) action->Update();
  EXPECT_TRUE(action->Failed);
  EXPECT_EQ(action->ActionId, ActionId::NotEnoughSP);
  EXPECT_FALSE(action->Busy) << "the participants are released at once";
  EXPECT_EQ(BattleScene.NextActorDelay, 4);
  EXPECT_EQ(BattleScene.ActorStepPending, 0);
  EXPECT_EQ(SPUsed(2), used);
  EXPECT_EQ(BattleScene.ActionNameWindowList.front().ActionId, kLevel3Sword)
      << "the board made before the start keeps the skill's name";

  // The flash is switched on first so that finding it off is a result of the flinch. The sound log
  // is opened after the start and so hears the script alone.
  At(0)->Flash = true;
  SoundEffectLog sounds;
  EXPECT_EQ(action->Update(), -1);
  EXPECT_EQ(At(0)->FlinchFrames, 16) << "frame 1: the actor flinches";
  EXPECT_FALSE(At(0)->Flash) << "without the hit flash";
  EXPECT_EQ(sounds.Take(), std::vector<int32_t>{25}) << "with sound 25";
  // Only the action is stepped here, not the character, so the pose counter still shows the 16
  // frames the script gave it.
  for (int32_t frame = 2; frame <= 17; ++frame) action->Update();
  EXPECT_EQ(At(0)->PoseCode, CBattleCharacter::kPoseFallen);
  EXPECT_EQ(At(0)->PoseFrames, 16);
  for (int32_t frame = 18; frame <= 35; ++frame) ASSERT_EQ(action->Update(), -1) << frame;
  EXPECT_EQ(action->Update(), 1) << "done at frame 36";
}

TEST_F(BattleActionTest, FailureBeforeTheBoardShowsTheSPWords) {
  EmptyPool(2);
  // The reverse order of NotEnoughSP: the start has already changed the action's id when the board
  // is made, so the board takes the new one.
  CBattleAction* action = Make(kLevel3Sword);
  for (int32_t call = 1; call <= 20; ++call) action->Update();
  UpdateActionNameWindows();
  EXPECT_EQ(BattleScene.ActionNameWindowList.front().ActionId, ActionId::NotEnoughSP);
}

// Level 0, and an id without a row in the table, spend nothing.
TEST_F(BattleActionTest, SkillLevel0NeverFailsAtTheStart) {
  // With all four pools empty a cost of even 1 SP would fail the start, so an action that goes on
  // has spent nothing.
  for (int32_t pool = 0; pool < 4; ++pool) EmptyPool(pool);
  CBattleAction* action = Make(kLevel0Sword);
  for (int32_t call = 1; call <= 20; ++call) action->Update();
  EXPECT_FALSE(action->Failed);
  EXPECT_EQ(action->ActionId, kLevel0Sword);
  // An action with an id outside the table is marked Failed from its creation, so the flag proves
  // nothing here; the unchanged id does.
  action = Make(100000);
  for (int32_t call = 1; call <= 20; ++call) action->Update();
  EXPECT_EQ(action->ActionId, 100000) << "not the lack of SP";
}

// Ids without a class, and ids outside the table, play the failure script
// through the runner and keep the id they were made for.
TEST_F(BattleActionTest, IdsWithoutAClass) {
  GiveCharacterAbility(0, kFreeSP);
  // 228 and 229 pin the upper boundary, the first having a class and the second not. 6, 7, 220 and
  // 222 are gaps below it, and the negative ids must not index the table.
  for (int32_t id : {kNoClassLevel3, 6, 7, 220, 222, -1, -300, 229, 255, 100000}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(ActionHasClass(id));
    // An action takes the current serial and moves the counter on by one, even when it has no
    // class of its own.
    const int32_t serial = BattleScene.ActionSerial;
    At(0)->QueuedAction = 3;
    CBattleAction* action = Make(id);
    EXPECT_TRUE(action->Failed);
    EXPECT_EQ(action->ActionId, id);
    EXPECT_EQ(action->Serial, serial);
    EXPECT_EQ(BattleScene.ActionSerial, serial + 1);
    EXPECT_EQ(At(0)->QueuedAction, -1);
    // 20 calls of preparation and 36 frames of the failure script make 56. The run also empties
    // the list for the next id.
    EXPECT_EQ(RunUntilEmpty(), 20 + 36);
  }
  EXPECT_TRUE(ActionHasClass(0));
  EXPECT_TRUE(ActionHasClass(228));
}

// Id 0 has a class, so it is the missing actor alone that keeps the action from being made.
TEST_F(BattleActionTest, NoActorNoAction) {
  CreateBattleAction(0, 27);
  CreateBattleAction(0, -1);
  EXPECT_TRUE(BattleScene.ActiveActionList.empty());
}

TEST_F(BattleActionTest, TheEndOfAnAction) {
  At(0)->QueuedAction = kLevel0Sword;
  CBattleAction* action = Make(kLevel0Sword);
  action->Scratch[0] = 1;
  BattleScene.NextActorDelay = -1;
  BattleScene.ActorStepPending = 0;
  // The actor starts displaced, turned round and flinching, so each reset checked after the run is
  // a real change. Its cell is at x 384, not 200.
  At(0)->X = At(0)->DestX = 200;  // standing away from its cell
  At(0)->MoveFrames = 0;
  At(0)->TurnAround = true;
  At(0)->FlinchFrames = 9;
  EXPECT_EQ(RunUntilEmpty(), 20 + 35) << "the horizontal cut ends on its frame 35";
  EXPECT_EQ(BattleScene.NextActorDelay, 4);
  EXPECT_EQ(BattleScene.ActorStepPending, 1);
  EXPECT_EQ(At(0)->ActionsThisRound, 1) << "the actor's turn was finished";
  EXPECT_EQ(At(0)->QueuedAction, -1);
  EXPECT_FALSE(At(0)->TurnAround);
  EXPECT_EQ(At(0)->FlinchFrames, 0);
  EXPECT_EQ(At(0)->PoseCode, CBattleCharacter::kPoseIdle);
  EXPECT_EQ(At(0)->PoseFrames, -1);
  EXPECT_EQ(At(0)->DestX, 64 * 6) << "on its way back to its cell";
  EXPECT_EQ(At(0)->MoveFrames, 16);
  EXPECT_TRUE(At(0)->Jumping);
  EXPECT_TRUE(At(0)->Present);

  // The run above left the actor present without this ability, which makes the ability the cause
  // of its disappearance.
  GiveCharacterAbility(0, kVanish);
  Make(kLevel0Sword);
  RunUntilEmpty();
  EXPECT_FALSE(At(0)->Present) << "ability 306: gone after acting";
}

// The end of an item action uses up the actor's selected item; the end of
// any other leaves it.
TEST_F(BattleActionTest, TheEndOfAnItemActionUsesTheItem) {
  const uint32_t battle = ItemFlags::UseItem | ItemFlags::BattleUsable | ItemFlags::Charges;
  int32_t item = -1;
  // The search stops at the first item that has all three flags. The assertion after it keeps an
  // id of -1 from going into the member's list.
  for (int32_t id = ItemId::FirstProduce; id < ItemId::FirstSeed && item < 0; ++id)
    if ((ItemTable[id]->Flags & battle) == battle) item = id;
  ASSERT_GE(item, 0);
  CPlayerCharacter& member = BattleScene.PartyPool[0];
  const int32_t row = member.Member->ListSize - 1;
  member.Member->SetItemEntryCount(row, item, 3);
  ASSERT_TRUE(member.SelectItemForUse(row));
  const int32_t item_action = member.QueuedAction;
  ASSERT_TRUE(ActionTable[item_action].ActionFlags & ActionFlags::ItemUse);
  // End is called directly, with no script run. Of the 3 charges exactly one may go: a count of 1
  // would mean that the sword used the item too, and 3 that neither did.
  for (int32_t id : {kLevel0Sword, item_action}) {
    CBattleAction action;
    action.Setup(id, 0, 0);
    action.End();
  }
  EXPECT_EQ(member.Member->GetItemEntry(row).Count, 2);
}

// Busy is the guard: the first release clears it, and later ones then leave the scene alone. The
// delay is put back to 1 in between because a second write would show as 4.
TEST_F(BattleActionTest, ReleaseOnce) {
  CBattleAction* action = Make(kLevel0Sword);
  BattleScene.NextActorDelay = 1;
  BattleScene.ActorStepPending = -1;
  action->ReleaseParticipants();
  EXPECT_FALSE(action->Busy);
  EXPECT_EQ(BattleScene.NextActorDelay, 4);
  EXPECT_EQ(BattleScene.ActorStepPending, 0);
  BattleScene.NextActorDelay = 1;
  action->ReleaseParticipants();
  EXPECT_EQ(BattleScene.NextActorDelay, 1) << "a second release does nothing";

  // Changing the id to Failed marks the action and releases its participants in the same call,
  // with no update needed.
  CBattleAction* changed = Make(kLevel0Sword);
  changed->ChangeActionId(ActionId::Failed);
  EXPECT_TRUE(changed->Failed);
  EXPECT_FALSE(changed->Busy);
  EXPECT_EQ(changed->ActionId, ActionId::Failed);
}

TEST_F(BattleActionTest, TargetsOfAnyAction) {
  Stand(23, 4, 2);
  Stand(7, 1, 1);
  // Slot 7 stands beside slot 4 but diagonally to slot 5, so the same small area reaches this
  // holder when aimed at 4 and misses it when aimed at 5.
  GiveCharacterAbility(7, kLonelyDream);
  const std::vector<int32_t> everyone = {0, 1, 4, 5, 6, 7, 23};
  struct Case {
    const char* what;
    int32_t action, target;
    std::vector<int32_t> listed;
  };
  // Each list begins with the target, goes on by slot number and puts the actor, slot 0, last.
  // Slot 23 in column 4 counts as part of both halves.
  const Case cases[] = {
      {"a small area as it is", kSwing, 5, {5, 4}},
      {"no area: the whole field", kFireWard, 4, {4, 1, 5, 6, 7, 23, 0}},
      {"reaching a whole side: the target's half", kKnockAway, 6, {6, 4, 5, 7, 23}},
      {"a revival: the target's half", kRevive, 1, {1, 23, 0}},
      {"a 403 holder in the area: the whole field", kSwing, 4, {4, 1, 5, 6, 7, 23, 0}},
      {"an id outside the table: the whole field", 100000, 4, {4, 1, 5, 6, 7, 23, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    At(0)->Target = c.target;
    const TargetList listed = GetActionTargets(c.action, 0);
    EXPECT_EQ(Indices(listed), c.listed);
    std::vector<int32_t> sorted = c.listed;
    std::sort(sorted.begin(), sorted.end());
    // Checks the table itself: a row of seven must name everyone on the field, whatever the order.
    if (c.listed.size() == 7) {
      EXPECT_EQ(sorted, everyone);
    }
  }
  At(0)->Target = 5;
  CBattleAction* action = Make(kSwing);
  EXPECT_EQ(Indices(action->GetTargets()), (std::vector<int32_t>{5, 4}))
      << "the action's own area, no 403 rule";
}

TEST_F(BattleActionTest, FieldTint) {
  CBattleAction* action = Make(kLevel0Sword);
  action->SetFieldTint(10, 0);
  EXPECT_EQ(action->TintEffect, nullptr) << "colour 0 with no tint: nothing";
  EXPECT_EQ(BattleScene.BackEffectList.next, nullptr);
  action->SetFieldTint(10, 0x80FF0000);
  ASSERT_NE(action->TintEffect, nullptr);
  EXPECT_EQ(BattleScene.BackEffectList.next, action->TintEffect);
  action->SetFieldTint(20, 0x40000000);
  EXPECT_EQ(BattleScene.BackEffectList.next->next, nullptr) << "one tint per action";
  // Kept because the next call makes the action drop its pointer while the effect stays in the
  // list.
  CBattleEffect* tint = action->TintEffect;
  action->SetFieldTint(20, 0);
  EXPECT_EQ(action->TintEffect, nullptr) << "forgotten; it fades out on its own";
  EXPECT_EQ(BattleScene.BackEffectList.next, tint);
}

// The action's tint comes in from nothing over its frames; when the action
// goes, it fades back to nothing over 20 frames and leaves the list.
TEST_F(BattleActionTest, TheFieldTintComesInAndFadesOutWithTheAction) {
  CBattleAction* action = Make(kLevel0Sword);
  action->SetFieldTint(10, 0x80FF0000);
  CBattleEffect* tint = action->TintEffect;
  ASSERT_NE(tint, nullptr);
  EXPECT_EQ(tint->blend, BlendNormal) << "laid over the field, not in place of it";
  EXPECT_EQ(tint->colour, 0u);
  // The top byte of the colour is its alpha, so 0x80FF0000 ends at 0x80.
  auto alpha = [tint] { return tint->colour >> 24; };
  uint32_t last = 0;
  for (int32_t frame = 1; frame <= 10; ++frame) {
    UpdateEffectList(&BattleScene.BackEffectList);
    EXPECT_GT(alpha(), last) << frame;
    last = alpha();
  }
  EXPECT_EQ(tint->colour, 0x80FF0000u);
  // The action leaves the list before it is deleted; otherwise TearDown would delete it a second
  // time.
  BattleScene.ActiveActionList.remove(action);
  delete action;
  // After the 20th update the effect is still linked, with colour 0, and the 21st takes it out.
  // The list is asserted before alpha() reads the tint, which may no longer exist once unlinked.
  for (int32_t frame = 1; frame <= 20; ++frame) {
    UpdateEffectList(&BattleScene.BackEffectList);
    ASSERT_EQ(BattleScene.BackEffectList.next, tint) << frame;
    EXPECT_LT(alpha(), last) << frame;
    last = alpha();
  }
  EXPECT_EQ(tint->colour, 0u);
  UpdateEffectList(&BattleScene.BackEffectList);
  EXPECT_EQ(BattleScene.BackEffectList.next, nullptr);
}

TEST_F(BattleActionTest, NameBoards) {
  CBattleAction* first = Make(kLevel0Sword);
  UpdateActionNameWindows();
  auto& boards = BattleScene.ActionNameWindowList;
  ASSERT_EQ(boards.size(), 1u);
  EXPECT_EQ(boards.front().Action, first);
  EXPECT_EQ(boards.front().ActionId, kLevel0Sword);
  EXPECT_EQ(boards.front().TargetX, 200);
  EXPECT_EQ(boards.front().TargetY, 8);
  EXPECT_EQ(boards.front().Width, 240);
  EXPECT_EQ(boards.front().Height, 40);
  EXPECT_EQ(boards.front().OpenState, 1) << "opened and animated once";
  EXPECT_FALSE(first->NamePending);

  // Two actions made before the next board step: only the newer gets one.
  CBattleAction* second = Make(kLevel1Sword, 1);
  // Newer actions go to the front of the list, so this one is found first and the second is left
  // with its name still pending.
  CBattleAction* third = Make(kSwing, 4);
  UpdateActionNameWindows();
  ASSERT_EQ(boards.size(), 2u);
  EXPECT_EQ(boards.front().Action, third);
  EXPECT_GT(boards.back().OpenState, CPlaneWindow::kOpenedState) << "the older board closes";
  EXPECT_TRUE(second->NamePending);

  // The newest ends: its board closes, and the one overtaken gets its turn.
  BattleScene.ActiveActionList.remove(first);
  delete first;
  // Taken out without being deleted, so that the runner finishes the third action alone. It goes
  // back to the front later, and TearDown deletes it.
  BattleScene.ActiveActionList.remove(second);
  for (int32_t call = 0; call < 200 && !BattleScene.ActiveActionList.empty(); ++call)
    RunBattleActions();
  EXPECT_TRUE(BattleScene.ActiveActionList.empty());
  BattleScene.ActiveActionList.push_front(second);
  UpdateActionNameWindows();
  EXPECT_EQ(boards.front().Action, second);
  EXPECT_EQ(boards.front().ActionId, kLevel1Sword);
  for (int32_t frame = 0; frame < 30; ++frame) UpdateActionNameWindows();
  EXPECT_EQ(boards.size(), 1u) << "closed boards are removed";
}

// The board of an ended action still closes when the next action is made;
// the new one gets a board of its own whatever address it was given.
TEST_F(BattleActionTest, ANewActionAfterAnEndedOneGetsItsBoard) {
  Make(kLevel0Sword);
  UpdateActionNameWindows();
  RunUntilEmpty();
  // The allocator may give this action the address of the one that ended, whose board still points
  // there. Two boards show that the old one was not taken for the new action's.
  CBattleAction* next = Make(kLevel0Sword);
  UpdateActionNameWindows();
  ASSERT_EQ(BattleScene.ActionNameWindowList.size(), 2u);
  EXPECT_EQ(BattleScene.ActionNameWindowList.front().Action, next);
}

}  // namespace
