// The support actions played face to face: the frame of their results, of
// their release and of their end, and the rules they apply.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "action_trace_fixture.h"
#include "battle/actions/action_factory.h"
#include "battle/battle_action.h"
#include "battle/battle_grid.h"
#include "battle/battle_scene.h"
#include "battle/status_rules.h"
#include "database/action_data.h"
#include "database/enemy_type.h"
#include "database/status_data.h"
#include "field/map_loading.h"
#include "platform/random.h"

namespace {

using SupportActions = ActionTraceTest;

TEST_F(SupportActions, ResultsReleaseAndEndFrames) {
  struct Case {
    int32_t id, actor;  // the actor aims at the other combatant
    int32_t results;    // the first frame with a pop-up, 0 for none
    int32_t release, end;
    std::vector<std::string> sounds;  // "frame:n" the script itself plays
  };
  const std::vector<std::string> cure_ticks = {"6:0",  "12:0", "18:0", "24:0", "30:0",
                                               "36:0", "42:0", "48:0", "54:0", "60:0"};
  const Case cases[] = {
      {56, kMember, 10, 10, 40, {}},             // a stat raised
      {224, kEnemy, 32, 32, 50, {"1:25", "17:25"}},  // a stat lowered
      {94, kMember, 40, 40, 64, cure_ticks},    // nothing to cure: healed
      {102, kMember, 30, 30, 60, {"5:26"}},     // POISON from the gas
      {96, kMember, 0, 1, 48, {"1:5"}},         // the field element
      {89, kMember, 1, 1, 50, {}},              // REFLECT!
      {149, kMember, 1, 1, 50, {}},             // BARRIER!
      {95, kMember, 64, 64, 80, {"1:5"}},       // the heal-all revival heals the standing
      {211, kMember, 112, 112, 132, {"1:40"}},
      {50, kMember, 4, 40, 65, {"4:17", "16:17", "28:17", "40:17"}},  // released on the last
      {176, kMember, 80, 80, 112, {"1:48"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ActionId " << c.id);
    Plain(member_);
    Plain(enemy_);
    member_->Target = kEnemy;
    enemy_->Target = kMember;
    ScriptRandom(std::vector<double>(1000, 1.5));  // every roll lands
    const Trace t = Play(c.id, c.actor);
    EXPECT_EQ(t.hits.empty() ? 0 : t.hits.front(), c.results);
    EXPECT_EQ(t.released, c.release);
    EXPECT_EQ(t.end, c.end);
    for (const std::string& sound : c.sounds) {
      EXPECT_NE(std::find(t.sounds.begin(), t.sounds.end(), sound), t.sounds.end()) << sound;
    }
  }
  EXPECT_EQ(BattleScene.FieldMagic, 1) << "the fire field stays";
}

TEST_F(SupportActions, FourBlowsLandOnTheirFrames) {
  const Trace t = Play(50, kMember);
  EXPECT_EQ(t.hits, (std::vector<int32_t>{4, 16, 28, 40}));
}

// What each id does with its own parameters, against what the rule called
// with those parameters gives a fresh combatant. Every roll lands.
TEST_F(SupportActions, EachIdAppliesItsOwnParameters) {
  using Buffs = std::vector<int32_t>;
  auto buffs = [](CBattleCharacter* c) { return Buffs(std::begin(c->Buff), std::end(c->Buff)); };
  auto reset = [this] {
    Plain(member_);
    Plain(enemy_);
    for (CBattleCharacter* c : {member_, enemy_})
      for (int32_t& used : c->Data->SPUsed) used = 0;
    for (int32_t j = 0; j < 3; ++j) At(kPetFirst + j)->Present = false;
    BattleScene.FieldMagic = 0;
  };
  auto play = [this, &reset](int32_t id, int32_t actor, int32_t target) {
    reset();
    At(actor)->Target = target;
    ScriptRandom(std::vector<double>(2000, 1.5));
    Play(id, actor);
  };

  // Stats raised on the actor itself (its magic attack is 100) and lowered.
  struct Stat {
    int32_t id, actor, target;
    std::vector<std::pair<int32_t, int32_t>> changes;  // (StatBit, amount)
  };
  const Stat stats[] = {
      {56, kMember, kMember, {{StatBit::Attack, 63}, {StatBit::MagicAttack, 63}}},
      {64, kMember, kMember, {{StatBit::MagicDefence, 31}}},
      {72, kMember, kMember, {{StatBit::Speed, 56}}},  // 10 + trunc(10 ln 100)
      {80, kMember, kMember, {{StatBit::Defence, 31}}},
      {224, kEnemy, kMember, {{StatBit::Attack, -50}}},
      {225, kEnemy, kMember, {{StatBit::Defence, -50}}},
  };
  for (const Stat& c : stats) {
    SCOPED_TRACE(::testing::Message() << "ActionId " << c.id);
    play(c.id, c.actor, c.target);
    const Buffs got = buffs(At(c.target));
    reset();
    for (const auto& [bit, amount] : c.changes) ChangeStat(amount, c.actor, c.target, bit);
    EXPECT_EQ(got, buffs(At(c.target)));
    EXPECT_NE(got, Buffs(CBattleCharacter::kBuffs, 0));
  }

  // Statuses laid on the enemy, and the turns where the id gives them.
  struct Laid {
    int32_t id, status, turns;  // turns 0: the table's
  };
  const Laid laid[] = {
      {102, StatusId::Poison, 0},  {108, StatusId::Rot, 0},      {210, StatusId::Poison, 0},
      {211, StatusId::Sleep, 0},   {212, StatusId::Paralyse, 0}, {213, StatusId::Seal, 0},
      {214, StatusId::Charm, 0},   {215, StatusId::Berserk, 0},  {216, StatusId::Rot, 0},
      {176, StatusId::Charm, 0},   {177, StatusId::Berserk, 0},  {89, StatusId::Reflect, 2},
      {155, StatusId::Reflect, 1}, {218, StatusId::Reflect, 5},  {149, StatusId::Barrier, 3},
      {217, StatusId::Barrier, 3},
  };
  for (const Laid& c : laid) {
    SCOPED_TRACE(::testing::Message() << "ActionId " << c.id);
    play(c.id, kMember, kEnemy);
    EXPECT_TRUE(StatusLasts(enemy_, c.status));
    if (c.turns > 0) EXPECT_EQ(GetStatusTurns(enemy_, c.status), c.turns);
    for (int32_t other : {StatusId::Poison, StatusId::Rot, StatusId::Charm, StatusId::Berserk})
      if (other != c.status) EXPECT_FALSE(StatusLasts(enemy_, other)) << other;
  }

  for (int32_t element = 1; element <= 6; ++element) {
    play(95 + element, kMember, kEnemy);
    EXPECT_EQ(BattleScene.FieldMagic, element) << "ActionId " << 95 + element;
  }

  // A fallen enemy revived by a percent of its LP.
  for (const auto& [id, percent] : std::vector<std::pair<int32_t, int32_t>>{{95, 35}, {148, 100}, {219, 80}}) {
    SCOPED_TRACE(::testing::Message() << "ActionId " << id);
    reset();
    enemy_->HP = 0;
    member_->Target = kEnemy;
    ScriptRandom(std::vector<double>(2000, 1.5));
    Play(id, kMember);
    const int32_t got = enemy_->HP;
    reset();
    enemy_->HP = 0;
    RecoverHP(kMember, kEnemy, 100000 * percent / 100, 0, true);
    EXPECT_EQ(got, enemy_->HP);
    EXPECT_GT(got, 0);
  }

  // SP drained from one pool of the enemy.
  struct Drain {
    int32_t id, pool, amount;
  };
  const Drain drains[] = {{194, 0, 3}, {195, 1, 1}, {196, 2, 1}, {197, 3, 1}, {207, 0, 10}, {208, 1, 5}};
  for (const Drain& c : drains) {
    SCOPED_TRACE(::testing::Message() << "ActionId " << c.id);
    play(c.id, kMember, kEnemy);
    for (int32_t pool = 0; pool < CCharacterData::kPoolCount; ++pool)
      EXPECT_EQ(enemy_->Data->SPUsed[pool], pool == c.pool ? c.amount : 0) << "pool " << pool;
  }

  // Each call brings its own pet.
  for (int32_t pet = 0; pet < 10; ++pet) {
    play(ActionId::FirstPetCall + pet, kMember, kMember);
    ASSERT_TRUE(At(kPetFirst)->Present) << pet;
    EXPECT_EQ(At(kPetFirst)->GetId(), pet);
  }
}

// The blows alternate sides: a party member first strikes from the side
// that faces the party, then turns round and strikes from behind.
TEST_F(SupportActions, BeatingStrikesFromBothSides) {
  const int32_t front = GetScreenCenterX(enemy_) + 64 * enemy_->GetCellSize() - 48 * member_->GetCellSize();
  const int32_t behind = GetScreenCenterX(enemy_) - 64 * enemy_->GetCellSize() - 48 * member_->GetCellSize();
  CreateBattleAction(50, kMember);
  CBattleAction* action = BattleScene.ActiveActionList.front();
  BattleScene.ActiveActionList.clear();
  struct Seen {
    int32_t dest;
    bool turned;
  };
  std::vector<Seen> seen;
  for (int32_t run = 1; run <= 200; ++run) {
    const int32_t r = action->Update();
    const int32_t frame = run - CBattleAction::kPreparationFrames;
    if (frame == 1 || frame == 13 || frame == 25 || frame == 37)
      seen.push_back({member_->DestX, member_->TurnAround});
    if (r > 0) break;
  }
  action->End();
  delete action;
  ASSERT_EQ(seen.size(), 4u);
  const int32_t dest[4] = {front, behind, front, behind};
  for (int32_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(seen[k].dest, dest[k]);
    EXPECT_EQ(seen[k].turned, k % 2 == 1);
  }
}

// A call for a pet already on the field fails, and so does one with the
// three pet slots taken by others: the SP its start took goes back and the
// failure script plays to its end.
TEST_F(SupportActions, FailedPetCallGivesBackItsSP) {
  const int32_t id = ActionId::FirstPetCall + 3;
  const int32_t pool = FindActionRow(id)->SkillLevel - 1;
  ASSERT_GE(pool, 0);
  const std::vector<int32_t> placed_first[] = {{3}, {0, 1, 2}};
  for (const std::vector<int32_t>& pets : placed_first) {
    SCOPED_TRACE(::testing::Message() << pets.size() << " pets placed first");
    for (int32_t j = 0; j < 3; ++j) At(kPetFirst + j)->Present = false;
    member_->Target = kMember;
    for (int32_t pet : pets) Play(ActionId::FirstPetCall + pet, kMember);
    int32_t present = 0;
    for (int32_t j = 0; j < 3; ++j) present += At(kPetFirst + j)->Present ? 1 : 0;
    ASSERT_EQ(present, static_cast<int32_t>(pets.size())) << "the first calls place their pets";
    const int32_t used = member_->Data->SPUsed[pool];
    const Trace t = Play(id, kMember);
    EXPECT_EQ(member_->Data->SPUsed[pool], used) << "spent at the start, given back on failure";
    EXPECT_EQ(t.end, 1 + 36) << "the failure script after the call's one frame";
    EXPECT_EQ(std::find(t.sounds.begin(), t.sounds.end(), "1:46"), t.sounds.end())
        << "no call sound";
  }
}

// No map enemies: nobody is called, yet every slot's draws are made.
TEST_F(SupportActions, CallFromAnEmptyEnemyListPlacesNobody) {
  MapEnemyCount = 0;
  const int64_t before = RandomDraws();
  const Trace t = Play(159, kEnemy);
  EXPECT_EQ(t.end, 20);
  EXPECT_EQ(t.sounds, std::vector<std::string>{"1:46"});
  for (int32_t i = 1; i < kEnemyCount; ++i) EXPECT_FALSE(At(kEnemyFirst + i)->Present) << i;
  EXPECT_GE(RandomDraws() - before, 4) << "two draws for each of the two slots at least";
}

// Reinforcements of a one-cell type go only into absent slots below 8, at
// the battle's level base plus the call's bonus less the first roll.
TEST_F(SupportActions, CallsComeAtTheirLevelIntoTheFirstEightSlots) {
  int32_t type = -1;
  for (int32_t k = 0; k < kEnemyTypes && type < 0; ++k)
    if (EnemyTypeTable.Contains(k) && EnemyTypeTable[k].CellSize == 1) type = k;
  ASSERT_GE(type, 0);
  MapEnemyList[0] = type;
  MapEnemyCount = 1;
  ASSERT_LT(BattleBaseLevel() + 20 - 1, 60) << "the bonuses must show below the level cap";
  struct Case {
    int32_t id, bonus;
  };
  for (const Case& c : {Case{159, 0}, Case{169, 60}, Case{175, 20}}) {
    SCOPED_TRACE(::testing::Message() << "ActionId " << c.id);
    for (int32_t i = 1; i < kEnemyCount; ++i) At(kEnemyFirst + i)->Present = false;
    ScriptRandom(std::vector<double>(2000, 1.5));  // Random (3) gives 1
    Play(c.id, kEnemy);
    int32_t called = 0;
    for (int32_t i = 1; i < kEnemyCount; ++i) {
      CBattleCharacter* e = At(kEnemyFirst + i);
      if (!e->Present) continue;
      ++called;
      EXPECT_LT(i, 8);
      EXPECT_EQ(e->Data->Level, std::min(BattleBaseLevel() + c.bonus - 1, 60)) << i;
    }
    EXPECT_GT(called, 0);
  }

  // Slots 0-7 standing: the absent 8-15 count, but nobody comes.
  for (int32_t i = 1; i < 8; ++i) {
    At(kEnemyFirst + i)->Present = true;
    At(kEnemyFirst + i)->HP = 100;
  }
  for (int32_t i = 8; i < kEnemyCount; ++i) At(kEnemyFirst + i)->Present = false;
  Play(159, kEnemy);
  for (int32_t i = 8; i < kEnemyCount; ++i) EXPECT_FALSE(At(kEnemyFirst + i)->Present) << i;
}

TEST_F(SupportActions, CureHealsOnlyWhatHadNothingToCure) {
  member_->Target = kMember;
  Plain(member_);
  member_->HP = 10;
  member_->AddStatus(StatusId::Poison, 3);
  Play(94, kMember);
  EXPECT_FALSE(StatusLasts(member_, StatusId::Poison));
  EXPECT_EQ(member_->HP, 10) << "cured, not healed";
  Play(94, kMember);
  EXPECT_GT(member_->HP, 10) << "nothing to cure: healed";

  // The clearance has no heal flag: it cures and never heals.
  member_->HP = 10;
  member_->AddStatus(StatusId::Poison, 3);
  Play(133, kMember);
  EXPECT_FALSE(StatusLasts(member_, StatusId::Poison));
  Play(133, kMember);
  EXPECT_EQ(member_->HP, 10);
}

// Without the heal-all flag only the fallen are revived.
TEST_F(SupportActions, ResurrectionPassesOverTheStanding) {
  member_->Target = kEnemy;
  enemy_->HP = 5;
  Play(148, kMember);
  EXPECT_EQ(enemy_->HP, 5);
  enemy_->HP = 0;
  Play(148, kMember);
  EXPECT_GT(enemy_->HP, 0);
}

// The drain takes on frame 24 and gives when the shot has flown back; the
// action ends 40 frames after that.
TEST_F(SupportActions, SkillDrainTakesThenGives) {
  member_->Data->SPUsed[0] = 5;
  const int32_t flight = static_cast<int32_t>(ComputeStepToward(kMember, kEnemy, 32.0, nullptr,
                                                                nullptr));
  const Trace t = Play(194, kMember);
  EXPECT_EQ(t.sounds.at(0), "1:23");
  EXPECT_EQ(t.sounds.at(1), "24:25");
  EXPECT_EQ(t.released, 24);
  EXPECT_EQ(t.end, flight + 41);
  EXPECT_LT(member_->Data->SPUsed[0], 5) << "the drained SP reaches the actor";
}

}  // namespace
