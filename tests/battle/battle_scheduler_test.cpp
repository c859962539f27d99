// The actor's turn after one of its actions ended.

#include <gtest/gtest.h>

#include "battle/battle_scheduler.h"

#include <string>
#include <vector>

#include "battle/battle_action.h"
#include "battle/battle_message.h"
#include "battle/enemy_ai.h"
#include "game/game_state.h"
#include "database/status_data.h"
#include "battle/battle_effect.h"
#include "battle/effect_classes.h"
#include "database/action_data.h"
#include "database/skill_data.h"
#include "grid_battle_fixture.h"
#include "support/sound_effect_log.h"

namespace {

constexpr int32_t kTwoActions = 379;
constexpr int32_t kTurnKeepingAction = 204;

class TurnEnd : public GridBattleTest {};

TEST_F(TurnEnd, FinishActorAction) {
  struct Case {
    const char* what;
    int32_t queued;
    bool two_actions, fallen, vanishes;
    int32_t actions_after, queued_after;
    bool rapid_after, present_after;
  };
  const Case cases[] = {
      {"one action a turn: the turn is over", 9, false, false, false, 1, -1, false, true},
      {"action 204 does not end the turn", kTurnKeepingAction, false, false, false, 0,
       kTurnKeepingAction, true, true},
      {"a fallen actor's 204 does", kTurnKeepingAction, false, true, false, 1, -1, false, true},
      {"two actions a turn: another is chosen", 9, true, false, false, 1, 9, true, true},
      {"ability 306: gone", 9, false, false, true, 1, -1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    CBattleCharacter* actor = Stand(0, 6, 1);
    actor->QueuedAction = c.queued;
    actor->AddStatus(StatusId::Rapid, 2);
    if (c.two_actions) GiveCharacterAbility(0, kTwoActions);
    if (c.vanishes) GiveCharacterAbility(0, 306);
    if (c.fallen) actor->HP = 0;
    FinishActorAction(0, &BattleScene);
    EXPECT_EQ(actor->ActionsThisRound, c.actions_after);
    EXPECT_EQ(actor->QueuedAction, c.queued_after);
    EXPECT_EQ(StatusLasts(actor, StatusId::Rapid), c.rapid_after);
    EXPECT_EQ(actor->Present, c.present_after);
  }
}

// The turn's end drops the queued action without telling the bestiary of
// any skill.
TEST_F(TurnEnd, TheEndOfATurnRevealsNoSkill) {
  auto* enemy = static_cast<CEnemyCharacter*>(Stand(4, 3, 0));
  std::fill(std::begin(enemy->Enemy.CommandSkills), std::end(enemy->Enemy.CommandSkills), -1);
  enemy->Enemy.CommandSkills[0] = 18;
  enemy->Enemy.CommandSkills[1] = 0;  // the normal attack: skill info 8
  enemy->QueuedAction = 18;
  GameState.EnemyInfoRevealed = 0;
  ASSERT_FALSE(enemy->IsInfoRevealed(8));
  FinishActorAction(4, &BattleScene);
  EXPECT_EQ(enemy->QueuedAction, -1);
  EXPECT_FALSE(enemy->IsInfoRevealed(8));
}

TEST_F(TurnEnd, BerserkTakesTheRunawayAttackOfTheSkillLevel) {
  CBattleCharacter* actor = Stand(0, 6, 1);
  actor->QueuedAction = 14;  // skill level 3
  ApplyBerserkRule(actor);
  EXPECT_EQ(actor->QueuedAction, 14) << "not while BERSERK does not last";
  actor->AddStatus(StatusId::Berserk, 3);
  ApplyBerserkRule(actor);
  EXPECT_EQ(actor->QueuedAction, 163);
  actor->QueuedAction = 5000;  // no row to read
  ApplyBerserkRule(actor);
  EXPECT_EQ(actor->QueuedAction, 5000);
}

}  // namespace

namespace {

// NextActor on a hand-made field: who starts, in what order.
class Scheduler : public GridBattleTest {
 protected:
  void SetUp() override {
    GridBattleTest::SetUp();
    GameState.BriskBattle = 0;
    BattleScene.State = 256;
  }
  void TearDown() override {
    for (CBattleAction* a : BattleScene.ActiveActionList) delete a;
    BattleScene.ActiveActionList.clear();
    GameState.BriskBattle = 0;
    GridBattleTest::TearDown();
  }
  // Queues the normal attack on `target` at `speed`.
  static CBattleCharacter* Ready(int32_t i, int32_t column, int32_t row, int32_t speed,
                                 int32_t target) {
    CBattleCharacter* c = Stand(i, column, row);
    c->Data->Speed = speed;
    c->QueuedAction = 0;
    c->Target = target;
    return c;
  }
  static int32_t NewestActor() {
    return BattleScene.ActiveActionList.empty() ? -1 : BattleScene.ActiveActionList.front()->Actor;
  }
  // Runs the running actions to their end (a normal attack's script takes
  // some sixty frames).
  static void RunOut() {
    for (int n = 0; n < 600 && !BattleScene.ActiveActionList.empty(); ++n) RunBattleActions();
  }
};

TEST_F(Scheduler, TheFastestActsFirstAndTheAbsentNever) {
  Ready(0, 6, 0, 10, 4);
  Ready(1, 6, 2, 900, 5);
  Ready(4, 3, 0, 90, 0);
  Stand(5, 3, 2);
  // A pool object of an earlier battle: its queue and target are stale.
  CBattleCharacter* stale = Ready(6, 2, 1, 999, 1);
  stale->Present = false;
  std::vector<int32_t> order;
  for (int run = 0; run < 4; ++run) {
    BattleScene.ActorStepPending = 1;
    NextActor();
    if (BattleScene.State != 256 || BattleScene.ActiveActionList.empty()) break;
    order.push_back(NewestActor());
    RunOut();
  }
  EXPECT_EQ(order, (std::vector<int32_t>{1, 4, 0}));
  EXPECT_EQ(BattleScene.Round, 1) << "nobody left: the round ended";
  EXPECT_EQ(BattleScene.State, 1) << "and the next command phase began";
}

// Equal keys: the lower index starts. The keys' draws come in index order.
TEST_F(Scheduler, OnEqualKeysTheLowerIndexActs) {
  struct Case {
    const char* what;
    std::vector<double> key_draws;  // members 0 and 1
    int32_t first;
  };
  const Case cases[] = {
      {"equal keys", {Draw(10, 50), Draw(10, 50)}, 0},
      {"member 1 a draw faster", {Draw(10, 50), Draw(9, 50)}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Ready(0, 6, 0, 100, 4);
    Ready(1, 6, 2, 100, 5);  // as far from its target
    Stand(4, 3, 0);
    Stand(5, 3, 2);
    ScriptRandom(c.key_draws);
    BattleScene.ActorStepPending = 1;
    NextActor();
    EXPECT_EQ(NewestActor(), c.first);
    TearDown();
  }
}

// The phase's frames: reserved moves go on frame 20, the first actor starts
// on frame 24 and the scheduler runs again every 21 frames. Brisk, each run
// starts the next actor; normal, only the first run after an action ended,
// and that at least 5 frames after the end (the end raises the countdown to
// at least 4).
TEST_F(Scheduler, TheFramesBetweenOneActorAndTheNext) {
  for (uint8_t brisk : {1, 0}) {
    SCOPED_TRACE(brisk);
    SetUp();
    GameState.BriskBattle = brisk;
    Ready(0, 6, 0, 900, 4);
    Ready(1, 6, 1, 500, 5);
    Ready(2, 6, 2, 100, 6);
    Stand(3, 5, 3);
    for (int32_t i : {4, 5, 6}) Stand(i, 3, i - 4);
    ASSERT_TRUE(ReserveMoveCell(8, 3, 3));
    BattleScene.NextActorDelay = -1;
    BattleScene.ActorStepPending = 0;
    std::vector<int32_t> starts, actors;
    int32_t first_end = -1;
    for (int32_t f = 1; f <= 300 && starts.size() < 3; ++f) {
      BattleScene.FramesInState = f;
      const size_t running = BattleScene.ActiveActionList.size();
      const int32_t newest = NewestActor();
      SchedulerTick(&BattleScene);
      if (f == 19) {
        EXPECT_NE(At(3)->DestX, 64 * 8) << "not yet";
      }
      if (f == 20) {
        EXPECT_EQ(At(3)->MoveFrames, 10) << "the reserved move";
        EXPECT_EQ(At(3)->DestX, 64 * 8);
        EXPECT_FALSE(BattleScene.MoveReserved[3]);
      }
      if (BattleScene.ActiveActionList.size() < running && first_end < 0) first_end = f;
      if (NewestActor() != newest && !BattleScene.ActiveActionList.empty()) {
        starts.push_back(f);
        actors.push_back(NewestActor());
      }
    }
    EXPECT_EQ(actors, (std::vector<int32_t>{0, 1, 2}));
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[0], 24);
    if (brisk) {
      EXPECT_EQ(starts, (std::vector<int32_t>{24, 45, 66}));
    } else {
      ASSERT_GT(first_end, 24);
      int32_t run = 24;
      while (run <= first_end) run += 21;
      EXPECT_EQ(starts[1], std::max(run, first_end + 5))
          << "member 0's blow ended on " << first_end;
    }
    TearDown();
  }
}

TEST_F(Scheduler, NormalSpeedWaitsForTheEndOfAnActionBriskDoesNot) {
  for (uint8_t brisk : {0, 1}) {
    SCOPED_TRACE(brisk);
    SetUp();
    GameState.BriskBattle = brisk;
    Ready(0, 6, 0, 900, 4);
    Ready(1, 6, 2, 10, 5);
    Stand(4, 3, 0);
    Stand(5, 3, 2);
    BattleScene.ActorStepPending = 1;
    NextActor();
    ASSERT_EQ(NewestActor(), 0);
    BattleScene.ActiveActionList.front()->ReleaseParticipants();
    BattleScene.ActorStepPending = 0;  // the run that started member 0 used it
    NextActor();
    EXPECT_EQ(NewestActor(), brisk ? 1 : 0);
    EXPECT_EQ(BattleScene.ActiveActionList.size(), brisk ? 2u : 1u);
    EXPECT_EQ(At(0)->DestX, 64 * 3 + 128 / 3) << "member 0 still walks up: it is busy";
    TearDown();
  }
}

TEST_F(Scheduler, ACandidateSharingAParticipantWaits) {
  GameState.BriskBattle = 1;
  Ready(0, 6, 0, 900, 4);
  Ready(1, 6, 2, 10, 4);  // the same target, still held
  Stand(4, 3, 0);
  NextActor();
  ASSERT_EQ(NewestActor(), 0);
  NextActor();
  EXPECT_EQ(BattleScene.ActiveActionList.size(), 1u);
  RunOut();
  NextActor();
  EXPECT_EQ(NewestActor(), 1);
}

TEST_F(Scheduler, EndCheck) {
  struct Case {
    const char* what;
    int32_t flags;
    bool party_down, leader_down, other_down, phoenix_on_party;
    bool over;
    int32_t state;
  };
  const Case cases[] = {
      {"both sides stand", 0, false, false, false, false, false, 256},
      {"every enemy down: victory", 0, false, true, true, false, true, 1024},
      {"the party down: defeat", 0, true, false, false, false, true, 2048},
      {"a fallen member kept by PHOENIX! stands", 0, true, false, false, true, false, 256},
      {"0x40: the leader down is enough", 0x40, false, true, false, false, true, 1024},
      {"without 0x40 it is not", 0, false, true, false, false, false, 256},
      {"0x40: the others down is not", 0x40, false, false, true, false, false, 256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    BattleScene.Flags = c.flags;
    CBattleCharacter* member = Stand(0, 6, 0);
    CBattleCharacter* leader = Stand(4, 3, 0);
    CBattleCharacter* other = Stand(5, 3, 2);
    if (c.party_down) member->HP = 0;
    if (c.phoenix_on_party) member->AddStatus(StatusId::Phoenix, 100);
    if (c.leader_down) leader->HP = 0;
    if (c.other_down) other->HP = 0;
    EXPECT_EQ(CheckBattleEnd(&BattleScene), c.over);
    EXPECT_EQ(BattleScene.State, c.state);
    TearDown();
  }
}

// An enemy aims anew on every look for the next actor: the weakest now,
// whatever it chose at the start of the phase (normal attack 0 too).
TEST_F(Scheduler, AnEnemyAimsAnewBeforeItActs) {
  Stand(0, 6, 0);
  Stand(1, 6, 2)->HP = 1;
  auto* enemy = static_cast<CEnemyCharacter*>(Ready(4, 3, 1, 900, 0));
  enemy->Enemy.EnemyAIFlags = 3 << EnemyAIFlag::TargetPolicyShift;  // the lowest HP
  enemy->Enemy.AIThreshold = 100;
  BattleScene.ActorStepPending = 1;
  NextActor();
  ASSERT_EQ(NewestActor(), 4);
  EXPECT_EQ(enemy->Target, 1);
}

// Whoever has ability 306 and no action left vanishes when the next actor is
// looked for; one still to act stays, and so does one whose action plays.
TEST_F(Scheduler, TheVanishingGoOnceTheyHaveNothingLeftToDo) {
  GameState.BriskBattle = 1;
  Ready(0, 6, 0, 900, 4);
  Ready(1, 6, 2, 100, 5);  // slower: acts next
  Stand(4, 3, 0);
  Ready(5, 3, 2, 10, 0);  // slower still
  Stand(6, 3, 1);
  GiveCharacterAbility(0, 306);
  GiveCharacterAbility(5, 306);
  GiveCharacterAbility(6, 306);
  NextActor();
  ASSERT_EQ(NewestActor(), 0);
  EXPECT_TRUE(At(5)->Present) << "still to act";
  EXPECT_FALSE(At(6)->Present) << "nothing to do";
  ASSERT_LT(At(0)->QueuedAction, 0) << "the action made took it";
  NextActor();
  ASSERT_EQ(NewestActor(), 1);
  EXPECT_TRUE(At(0)->Present) << "its blow still plays";
}

// A battle the end check finds over fades the music out, unless the field's
// music is 8 or 16 (whatever the battle plays) or plays on through the battle.
TEST_F(Scheduler, TheEndOfTheBattleFadesTheMusicUnlessTheFieldsPlaysOn) {
  struct Case {
    const char* what;
    int32_t flags, field;
    bool over;
    int32_t playing_after;
  };
  const Case cases[] = {
      {"won under the usual battle music 8: fades", 0, 5, true, 0},
      {"field music 8: plays on", 0, 8, true, 8},
      {"field music 16: plays on", 0, 16, true, 8},
      {"the field's music through the battle", 0x8000000, 5, true, 8},
      {"not over: nothing fades", 0, 5, false, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Stand(0, 6, 0);
    CBattleCharacter* leader = Stand(4, 3, 0);
    if (c.over) leader->HP = 0;
    BattleScene.Flags = c.flags;
    GameState.FieldBGM = c.field;
    GameState.CurrentBGM = 8;
    EXPECT_EQ(FinishActionUpkeep(&BattleScene), c.over);
    EXPECT_EQ(GameState.CurrentBGM, c.playing_after);
    TearDown();
  }
}

// The turns of !!! hold the provoker's index + 1: the provoked attacks it.
TEST_F(Scheduler, AProvokedCombatantAttacksItsProvoker) {
  Stand(0, 6, 1);
  Stand(2, 5, 0);
  CBattleCharacter* enemy = Ready(4, 3, 0, 100, 0);
  enemy->AddStatus(StatusId::Provoke, 3);
  BattleScene.ActorStepPending = 1;
  NextActor();
  ASSERT_EQ(NewestActor(), 4);
  EXPECT_EQ(enemy->Target, 2);
}

// An actor whose target fell aims anew among the standing, unless its
// action aims at the fallen.
TEST_F(Scheduler, AFallenTargetIsReplacedUnlessTheActionAimsAtTheFallen) {
  constexpr int32_t kRevive = 95;
  ASSERT_TRUE(ActionTable[kRevive].ActionFlags & ActionFlags::AimsAtFallen);
  struct Case {
    const char* what;
    int32_t action, target, target_after;
  };
  const Case cases[] = {
      {"a blow at a fallen enemy", 0, 4, 5},
      {"a revival of a fallen member", kRevive, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    CBattleCharacter* actor = Ready(3, 6, 1, 100, c.target);
    actor->QueuedAction = c.action;
    Stand(1, 7, 2)->HP = 0;
    Stand(2, 8, 0)->HP = 0;
    Stand(4, 3, 1)->HP = 0;
    Stand(5, 3, 2);
    // The key's draw, then a new pick would take the second candidate.
    ScriptRandom({Draw(0, 50), Draw(1, 2)});
    BattleScene.ActorStepPending = 1;
    NextActor();
    ASSERT_EQ(NewestActor(), 3);
    EXPECT_EQ(actor->Target, c.target_after);
    TearDown();
  }
}

// An illusion (ability kind 0x8C) does not keep the battle going.
TEST_F(Scheduler, AnIllusionStandingAloneIsAVictory) {
  SetSkill(kFreeSkill, SkillType::Ability, AbilityKind::Illusion << 16 | 1);
  Stand(0, 6, 1);
  Stand(4, 3, 1);
  EXPECT_FALSE(CheckBattleEnd(&BattleScene));
  GiveCharacterAbility(4, kFreeSkill);
  EXPECT_TRUE(CheckBattleEnd(&BattleScene));
  EXPECT_EQ(BattleScene.State, 1024);
}

TEST_F(Scheduler, PhoenixRevivesOnceNothingInvolvesIt) {
  CBattleCharacter* member = Stand(0, 6, 0);
  Stand(4, 3, 0);
  member->HP = 0;
  member->AddStatus(StatusId::Phoenix, 100);
  EXPECT_FALSE(FinishActionUpkeep(&BattleScene));
  EXPECT_GT(member->HP, 0);
  EXPECT_FALSE(StatusLasts(member, StatusId::Phoenix));
}

TEST_F(Scheduler, ThreeHitsOfOneActionShowOneTotal) {
  Stand(4, 3, 0);
  for (int32_t value : {10, 20, 30}) ShowBattleNumber(4, value, CNumberMessage::kElement, "n", 2, 7);
  ShowBattleNumber(4, 99, CNumberMessage::kElement, "n", 2, 8);  // another action
  Stand(5, 3, 1);
  ShowBattleNumber(5, 40, CNumberMessage::kElement, "n", 2, 7);  // one hit: no total
  ShowDamageTotals(7);
  std::vector<std::string> texts;
  int fading = 0;
  for (CBattleMessage* m = BattleScene.BattleMessageList.Next; m != nullptr; m = m->Next) {
    texts.push_back(m->Text);
    if (m->Fade > 0) ++fading;
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"n", "n", "n", "n", "n", "{|60"}));
  EXPECT_EQ(fading, 3);
  DeleteMessageList(&BattleScene.BattleMessageList);
}

// The colours of a total: the element of its hits (white over it), plain
// white when the hits differ, red for LP damage, green for healing.
TEST_F(Scheduler, TotalsTakeTheColoursOfTheirHits) {
  struct Case {
    const char* what;
    int32_t kind;
    std::vector<int32_t> colour_indexes;
    uint32_t top, bottom;
    int32_t target = 4;
  };
  const Case cases[] = {
      {"ice hits", CNumberMessage::kElement, {2, 2}, ElementColourTable[0], ElementColourTable[2]},
      {"resisted fire hits", CNumberMessage::kElement, {6, 6}, ElementColourTable[5],
       ElementColourTable[6]},
      {"mixed elements", CNumberMessage::kElement, {6, 2, 6}, ElementColourTable[0],
       ElementColourTable[0]},
      {"LP damage", CNumberMessage::kRed, {0, 0}, 0xFFFF0000, 0xFFFF0000},
      {"healing", CNumberMessage::kGreen, {0, 0}, 0xFF00FF00, 0xFF00FF00},
      {"ice hits on member 0", CNumberMessage::kElement, {2, 2}, ElementColourTable[0],
       ElementColourTable[2], 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Stand(c.target, c.target < 4 ? 6 : 3, 0);
    for (int32_t index : c.colour_indexes) ShowBattleNumber(c.target, 5, c.kind, "5", index, 3);
    ShowDamageTotals(3);
    CBattleMessage* last = BattleScene.BattleMessageList.Next;
    while (last->Next != nullptr) last = last->Next;
    EXPECT_EQ(std::string(last->Text), "{|" + std::to_string(5 * c.colour_indexes.size()));
    EXPECT_EQ(last->ColourTop, c.top);
    EXPECT_EQ(last->ColourBottom, c.bottom);
    DeleteMessageList(&BattleScene.BattleMessageList);
  }
}

// How the actor gets ready, by its action's kind: a blow walks up to the
// target, an item is thrown, magic is cast with sound 5, the rest stands
// ready.
TEST_F(Scheduler, TheActorApproachesByItsActionsKind) {
  using namespace ActionFlags;
  auto find = [](uint32_t has, uint32_t lacks) {
    for (int32_t id = 0; id < ActionId::Count; ++id) {
      const uint32_t f = ActionTable[id].ActionFlags;
      if (ActionTable[id].AreaType != 0 && (f & has) == has && (f & lacks) == 0) return id;
    }
    return -1;
  };
  enum Effect { NoEffect, Item, MagicStart };
  struct Case {
    const char* what;
    int32_t action;
    int32_t target;
    int32_t pose_frames, pose_code, move_frames;
    Effect effect;
    bool turned, sound;
  };
  const Case cases[] = {
      {"a blow", find(Contact, NoApproach), 4, 0, -1, 20, NoEffect, false, false},
      {"an item", find(ItemUse, Contact), 4, 20, 42, 0, Item, false, false},
      {"an item for a member further right", find(ItemUse, Contact), 1, 20, 42, 0, Item, true,
       false},
      {"magic", find(Magic, Contact | ItemUse), 4, 32, 52, 0, MagicStart, false, true},
      {"anything else", find(0, Contact | ItemUse | Magic), 4, 20, 4, 0, NoEffect, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_GE(c.action, 0);
    SetUp();
    ClearEffectList(&BattleScene.FrontEffectList);
    CBattleCharacter* actor = Ready(0, 6, 0, 100, c.target);
    actor->QueuedAction = c.action;
    actor->WarpToCell(6, 0, 1);  // at home: nothing else moves it
    actor->Z = 6;                // hovering a little: the effects start from its height
    Stand(1, 7, 0);
    Stand(4, 3, 0);
    SoundEffectLog sounds;
    BattleScene.ActorStepPending = 1;
    NextActor();
    ASSERT_EQ(NewestActor(), 0);
    EXPECT_EQ(actor->PoseFrames, c.pose_frames);
    EXPECT_EQ(actor->PoseCode, c.pose_code);
    EXPECT_EQ(actor->MoveFrames, c.move_frames);
    if (c.move_frames > 0) {
      EXPECT_EQ(actor->DestX, 64 * 3 + 128 / 3) << "in front of the target";
    }
    Effect effect = NoEffect;
    CBattleEffect* made = nullptr;
    for (CBattleEffect* e = BattleScene.FrontEffectList.next; e != nullptr; e = e->next) {
      if (dynamic_cast<CItemEffect*>(e) != nullptr) effect = Item;
      if (dynamic_cast<CMagicStartEffect*>(e) != nullptr) effect = MagicStart;
      if (effect != NoEffect && made == nullptr) made = e;
    }
    EXPECT_EQ(effect, c.effect);
    if (made != nullptr) {
      // From the actor's centre at its height; both effects draw 32 pixels
      // below the point they are given.
      EXPECT_EQ(made->x, actor->X + 64);
      EXPECT_EQ(made->y, 64 + actor->Y - actor->Z + 32);
      EXPECT_EQ(made->blend, 0);
      EXPECT_EQ(made->colour, 0xFFFFFFFFu);
    }
    if (effect == Item) {
      // It lands on the target's centre: ((2 x column + 2) x 32, (2 x row + 2) x 32 - Z).
      const CBattleCharacter* t = At(c.target);
      for (int32_t f = 0; f < 20; ++f) made->Update();
      EXPECT_NEAR(made->x, (2 * t->Column + 2) * 32, 20);
      EXPECT_NEAR(made->y - 32, (2 * t->Row + 2) * 32 - t->Z, 20);
    }
    EXPECT_EQ(actor->TurnAround, c.turned);
    EXPECT_EQ(sounds.Take(), c.sound ? std::vector<int32_t>{5} : std::vector<int32_t>{});
    EXPECT_GT(GridBlockMax(At(c.target)->Column, At(c.target)->Row, 1, BattleScene.AreaGrid), 0)
        << "the area is shown";
    TearDown();
  }
}

TEST_F(Scheduler, ReserveMoveCell) {
  Stand(0, 6, 0);
  Stand(1, 7, 1);
  EXPECT_FALSE(ReserveMoveCell(7, 0, 1)) << "member 1 stands there";
  EXPECT_TRUE(ReserveMoveCell(7, 1, 1)) << "its own cell";
  EXPECT_TRUE(ReserveMoveCell(8, 0, 3));
  EXPECT_FALSE(ReserveMoveCell(8, 2, 3)) << "already reserved";
  EXPECT_TRUE(BattleScene.MoveReserved[0]);
  EXPECT_EQ(BattleScene.ReservedColumn[0], 8);
}

}  // namespace
