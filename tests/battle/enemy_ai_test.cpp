// Enemy AI: the tiered lottery's distribution found by walking every branch
// of its draws, the action policies' masks, thresholds, the last-action rule,
// the phase boss, and the target policies.

#include "battle/enemy_ai.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "battle/actions/action_factory.h"
#include "battle/battle_action.h"
#include "database/status_data.h"
#include "grid_battle_fixture.h"
#include "platform/random.h"

namespace {

constexpr int32_t kStrike = 0;
constexpr int32_t kSwing = 18;

// The exact distribution of pick() over the shared stream: each draw is
// split into the intervals between every j/k (k up to max_k) and t/100, each
// interval stands for all its values, and every branch of draws is walked
// with its probability.
std::map<int32_t, double> Distribution(const std::function<int32_t()>& pick, int32_t max_k,
                                       int32_t t) {
  std::set<double> cuts = {0.0, 1.0};
  for (int32_t k = 1; k <= max_k; ++k)
    for (int32_t j = 1; j < k; ++j) cuts.insert(static_cast<double>(j) / k);
  if (t > 0 && t < 100) cuts.insert(t / 100.0);
  const std::vector<double> edges(cuts.begin(), cuts.end());
  std::map<int32_t, double> out;
  std::function<void(std::vector<int32_t>&, double)> walk = [&](std::vector<int32_t>& path,
                                                                 double p) {
    std::vector<double> script;
    for (int32_t b : path) script.push_back(1.0 + (edges[b] + edges[b + 1]) / 2);
    ScriptRandom(script);
    const int64_t before = RandomDraws();
    const int32_t result = pick();
    const int64_t used = RandomDraws() - before;
    if (used <= static_cast<int64_t>(path.size())) {
      out[result] += p;
      return;
    }
    for (size_t b = 0; b + 1 < edges.size(); ++b) {
      path.push_back(static_cast<int32_t>(b));
      walk(path, p * (edges[b + 1] - edges[b]));
      path.pop_back();
    }
  };
  std::vector<int32_t> path;
  walk(path, 1.0);
  ScriptRandom({});
  return out;
}

class EnemyAI : public GridBattleTest {
 protected:
  void SetUp() override {
    GridBattleTest::SetUp();
    BattleScene.Round = 0;
    BattleScene.Flags = 0;
    e = static_cast<CEnemyCharacter*>(Stand(4, 2, 1));
    Stand(0, 6, 1);
    Stand(1, 7, 2);
    e->Enemy.EnemyAIFlags = 0;
    e->Enemy.AIThreshold = 100;
    e->ActionsThisRound = 0;
  }
  // The enemy's command skills and their AI words.
  void Skills(std::vector<std::pair<int32_t, int32_t>> skills) {
    std::fill(std::begin(e->Enemy.CommandSkills), std::end(e->Enemy.CommandSkills), -1);
    for (size_t i = 0; i < skills.size(); ++i) {
      e->Enemy.CommandSkills[i] = skills[i].first;
      e->Enemy.SkillLevels[i] = skills[i].second;
    }
  }
  void SetHP(CBattleCharacter* c, int32_t hp) {
    c->Data->Damage = 0;
    c->HP = hp;
  }
  CEnemyCharacter* e = nullptr;
};

TEST_F(EnemyAI, TieredLotteryDistribution) {
  struct Case {
    const char* what;
    std::vector<int32_t> weights;
    uint32_t mask;
    int32_t threshold;
    std::vector<double> expected;
  } cases[] = {
      {"three tiers at 50%", {3, 2, 1}, 0xFFFFFFFF, 50, {17 / 24.0, 5 / 24.0, 2 / 24.0}},
      {"order of the list does not matter", {1, 3, 2}, 0xFFFFFFFF, 50,
       {2 / 24.0, 17 / 24.0, 5 / 24.0}},
      {"100% takes the top tier evenly", {5, 5, 1}, 0xFFFFFFFF, 100, {0.5, 0.5, 0.0}},
      {"0% is uniform over all", {5, 4, 1}, 0xFFFFFFFF, 0, {1 / 3.0, 1 / 3.0, 1 / 3.0}},
      {"weights compare unsigned", {-1, 1}, 0xFFFFFFFF, 100, {1.0, 0.0}},
      {"the mask hides the high bits", {0x10, 0x01}, 0x0F, 100, {0.0, 1.0}},
      {"one tier of all: uniform", {7, 7, 7}, 0xFFFFFFFF, 50, {1 / 3.0, 1 / 3.0, 1 / 3.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t n = static_cast<int32_t>(c.weights.size());
    auto d = Distribution(
        [&] { return PickTieredRandom(e, c.mask, c.weights.data(), n, c.threshold); }, n,
        c.threshold);
    double total = 0;
    for (int32_t i = 0; i < n; ++i) {
      EXPECT_NEAR(d[i], c.expected[i], 1e-9) << "index " << i;
      total += d[i];
    }
    EXPECT_NEAR(total, 1.0, 1e-9);
  }
}

// Each tier takes trunc((x - 1) x 100) < t: a draw of exactly t refuses it.
// The uniform draw comes first; a taken tier draws once more over every entry
// through it.
TEST_F(EnemyAI, TieredLotteryDrawsAtTheThreshold) {
  const int32_t w[] = {3, 2, 1};
  struct Case {
    const char* what;
    int32_t threshold;
    std::vector<double> draws;
    int32_t pick;
  };
  const Case cases[] = {
      {"50 exactly refuses every tier", 50, {Draw(2, 3), 1.5, 1.5, 1.5}, 2},
      {"just below 50 takes the first", 50, {Draw(2, 3), 1.4999, Draw(0, 1)}, 0},
      {"the second tier draws over both", 50, {Draw(2, 3), 1.5, 1.2, Draw(1, 2)}, 1},
      {"0 is below 1", 1, {Draw(1, 3), 1.0, Draw(0, 1)}, 0},
      {"1.01 is not", 1, {Draw(1, 3), 1.01, 1.01, 1.01}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptRandom(c.draws);
    const int64_t before = RandomDraws();
    EXPECT_EQ(PickTieredRandom(e, 0xFFFFFFFF, w, 3, c.threshold), c.pick);
    EXPECT_EQ(RandomDraws() - before, static_cast<int64_t>(c.draws.size()));
  }
}

TEST_F(EnemyAI, NegativeThresholdIsTheEnemysOwn) {
  const int32_t w[] = {1, 2};
  e->Enemy.AIThreshold = 100;
  EXPECT_EQ(PickTieredRandom(e, 0xFFFFFFFF, w, 2, -1), 1);
  e->Enemy.AIThreshold = 0;
  auto d = Distribution([&] { return PickTieredRandom(e, 0xFFFFFFFF, w, 2, -1); }, 2, 0);
  EXPECT_NEAR(d[0], 0.5, 1e-9);
}

TEST_F(EnemyAI, ActionPolicyMasks) {
  e->Data->Damage = 0;
  const int32_t lp = CurrentLP(e);
  struct Case {
    const char* what;
    int32_t policy, round, hp, actions;
    bool charged;
    uint32_t mask;
  } cases[] = {
      {"low byte", 1, 5, lp, 0, false, 0xFF},
      {"round 0", 3, 0, lp, 0, false, 0xF},
      {"round 9 is nibble 1", 3, 9, lp, 0, false, 0xF0},
      {"step over the battle", 4, 3, lp, 0, false, 0xFu << 12},
      {"step 9 is nibble 1 again", 4, 9, lp, 0, false, 0xF0},
      {"full HP, first action", 5, 0, lp, 0, false, 0x1},
      {"last quarter, later action, charged, odd round", 5, 1, 1, 1, true, 1u << 31},
      {"2-bit field of step", 7, 7, lp, 1, false, 0x3u << 16},
      {"2-bit field: round 17 is round 1 again", 7, 17, lp, 0, false, 0x3u << 2},
      {"full HP is nibble 0", 8, 0, lp, 0, false, 0xF},
      {"last eighth is nibble 7", 8, 0, 1, 0, false, 0xFu << 28},
      {"HP and step", 9, 2, lp, 0, false, 0x4},
      {"HP and round, early", 11, 1, lp, 0, false, 0x2},
      {"HP and round, round 2 is still early", 11, 2, lp, 0, false, 0x4},
      {"HP and round, late, full HP, odd step", 11, 3, lp, 0, false, 1u << 5},
      {"HP and round, late, last eighth", 11, 4, 1, 0, false, 1u << 30},
      {"fallen: HP 0 clamps to the last quarter", 5, 0, 0, 0, false, 0x8},
      {"fallen: HP 0 clamps to the last eighth", 8, 0, 0, 0, false, 0xFu << 28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BattleScene.Round = c.round;
    e->HP = c.hp;
    e->ActionsThisRound = c.actions;
    RemoveStatus(e, StatusId::Charge);
    if (c.charged) e->AddStatus(StatusId::Charge, 3);
    uint32_t mask = 0;
    ASSERT_TRUE(ActionPolicyMask(e, c.policy, &mask));
    EXPECT_EQ(mask, c.mask);
  }
  uint32_t mask = 0;
  for (int32_t p : {0, 2, 12, 255}) EXPECT_FALSE(ActionPolicyMask(e, p, &mask)) << p;
}

// q = (HP x 4 - 4) / max LP and h = (HP x 8 - 8) / max LP, at their edges.
TEST_F(EnemyAI, HPQuarterAndEighth) {
  e->Data->MaxLP = 100;
  struct Case {
    int32_t hp, quarter, eighth;
  } cases[] = {
      {100, 3, 7}, {76, 3, 6}, {75, 2, 5}, {26, 1, 2},
      {25, 0, 1},  {14, 0, 1}, {13, 0, 0}, {0, 0, 0},
  };
  for (const Case& c : cases) {
    e->HP = c.hp;
    EXPECT_EQ(AIHPQuarter(e), c.quarter) << "HP " << c.hp;
    EXPECT_EQ(AIHPEighth(e), c.eighth) << "HP " << c.hp;
  }
}

TEST_F(EnemyAI, FallenCountFeedsNibble) {
  Stand(5, 1, 1)->HP = 0;
  Stand(6, 0, 1)->HP = 0;
  EXPECT_EQ(AIFallenEnemies(), 2);
  uint32_t mask = 0;
  ASSERT_TRUE(ActionPolicyMask(e, 6, &mask));
  EXPECT_EQ(mask, 0xFu << 8);
}

TEST_F(EnemyAI, Thresholds) {
  struct Case {
    int32_t ai_flags, battle_flags, round, action, target;
  } cases[] = {
      {0, 0, 1, 50, 50},
      {0x100, 0, 1, 25, 50},
      {0x200, 0, 8, 25, 50},
      {0x200, 0, 9, 50, 50},
      {0, 0x1000, 1, 150, 150},
      {0, 0x40000, 1, 150, 100},
      {0x1000000, 0, 1, 50, 25},
      {0x2000000, 0, 1, 50, 12},
      {0, 0x800000, 1, 50, 25},
  };
  e->Enemy.AIThreshold = 50;
  for (const Case& c : cases) {
    e->Enemy.EnemyAIFlags = c.ai_flags;
    BattleScene.Flags = c.battle_flags;
    BattleScene.Round = c.round;
    EXPECT_EQ(ActionThreshold(e), c.action) << std::hex << c.ai_flags << " " << c.battle_flags;
    EXPECT_EQ(TargetThreshold(e), c.target) << std::hex << c.ai_flags << " " << c.battle_flags;
  }
  // Every modifier at once, in their order, each division truncated on the way.
  e->Enemy.AIThreshold = 51;
  e->Enemy.EnemyAIFlags = 0x100 | 0x200 | 0x1000000 | 0x2000000;
  BattleScene.Flags = 0x1000 | 0x40000 | 0x800000;
  BattleScene.Round = 0;
  EXPECT_EQ(ActionThreshold(e), 51 / 2 * 3 * 3 / 2);
  EXPECT_EQ(TargetThreshold(e), 51 / 2 / 4 * 3 * 2 / 2);
}

TEST_F(EnemyAI, PolicyByRoundFavoursTheRoundsSkill) {
  Skills({{kStrike, 0xF0}, {kSwing, 0x0F}});
  e->Enemy.EnemyAIFlags = 3;
  for (int32_t round : {0, 8, 16, 1, 9, 17}) {
    BattleScene.Round = round;
    EXPECT_EQ(e->ChooseAction(), round % 8 == 0 ? kSwing : kStrike) << "round " << round;
    EXPECT_TRUE(e->Target == 0 || e->Target == 1);
  }
}

TEST_F(EnemyAI, NothingUsableQueuesNothing) {
  Skills({});
  e->Target = 7;
  EXPECT_EQ(e->ChooseAction(), -1);
  EXPECT_EQ(e->QueuedAction, -1);
  EXPECT_EQ(e->Target, 0);
  e->Present = false;
  EXPECT_EQ(e->ChooseAction(), -1);
  EXPECT_EQ(e->ChooseTarget(), -1);
}

TEST_F(EnemyAI, LastActionDropsToTheLowestTierOnTheSecondAction) {
  Skills({{kStrike, 2}, {kSwing, 1}});
  e->Enemy.EnemyAIFlags = 1 | EnemyAIFlag::AvoidLastAction;
  e->LastAction = kStrike;
  e->QueuedAction = -1;  // cleared when the action was made
  e->ActionsThisRound = 1;
  EXPECT_EQ(e->ChooseAction(), kSwing);
  // The first action of a round is not held against it.
  e->ActionsThisRound = 0;
  EXPECT_EQ(e->ChooseAction(), kStrike);
  // In the lowest tier it can still come up.
  e->ActionsThisRound = 1;
  e->Enemy.AIThreshold = 50;
  int32_t ids[64], words[64];
  ASSERT_EQ(e->ListUsableActions(ids, words), 2);
  auto d = Distribution([&] { return e->ChooseAction() == kStrike ? 1 : 0; }, 2, 50);
  EXPECT_GT(d[1], 0.0);
  EXPECT_LT(d[1], 0.5);
}

TEST_F(EnemyAI, MakingTheActionRecordsItAsTheLastOne) {
  e->QueuedAction = kSwing;
  CreateBattleAction(kSwing, e->Value);
  EXPECT_EQ(e->LastAction, kSwing);
  for (CBattleAction* a : BattleScene.ActiveActionList) delete a;
  BattleScene.ActiveActionList.clear();
  BattleScene.ActionNameWindowList.clear();
}

TEST_F(EnemyAI, CharmMakesActionsUniform) {
  Skills({{kStrike, 2}, {kSwing, 1}});
  e->Enemy.EnemyAIFlags = 1;
  e->AddStatus(StatusId::Charm, 3);
  auto d = Distribution([&] { return e->ChooseAction(); }, 2, 100);
  EXPECT_NEAR(d[kStrike], 0.5, 1e-9);
  EXPECT_NEAR(d[kSwing], 0.5, 1e-9);
}

TEST_F(EnemyAI, PhaseBoss) {
  Skills({{kStrike, 1}});
  e->Enemy.EnemyAIFlags = 1;
  std::fill(std::begin(e->Enemy.Abilities), std::end(e->Enemy.Abilities), -1);
  e->Enemy.Abilities[0] = 403;
  e->Data->Damage = 0;
  const int32_t lp = CurrentLP(e);
  // Above the last quarter the boss acts three times a round until round 3.
  struct Case {
    int32_t round, actions, hp, expected;
  } cases[] = {
      {2, 2, lp, 200},
      {2, 1, lp, kStrike},
      {2, 0, 1, 203},
      {2, 0, lp, kStrike},
      {1, 0, 1, 206},
      {3, 0, lp, kStrike},
  };
  for (const Case& c : cases) {
    BattleScene.Round = c.round;
    e->ActionsThisRound = c.actions;
    e->HP = c.hp;
    EXPECT_EQ(e->ChooseAction(), c.expected) << c.round << " " << c.actions << " " << c.hp;
    EXPECT_EQ(e->QueuedAction, c.expected);
  }
}

class EnemyTargets : public EnemyAI {
 protected:
  void SetUp() override {
    EnemyAI::SetUp();
    Skills({{kStrike, 1}});
    e->QueuedAction = kStrike;
    a = At(0);
    b = At(1);
  }
  int32_t Policy(int32_t q) {
    e->Enemy.EnemyAIFlags = q << EnemyAIFlag::TargetPolicyShift;
    return e->ChooseTarget();
  }
  CBattleCharacter* a = nullptr;
  CBattleCharacter* b = nullptr;
};

TEST_F(EnemyTargets, EachPolicyRanksTheCandidates) {
  // Member 0 is wounded and stands further back; member 1 is at full HP in
  // front, higher in level, with two statuses.
  a->Data->Damage = 0;
  b->Data->Damage = 0;
  a->HP = 1;
  b->HP = CurrentLP(b);
  a->Data->Level = 3;
  b->Data->Level = 9;
  a->Column = 8;
  b->Column = 6;
  b->AddStatus(StatusId::Poison, 2);
  b->AddStatus(StatusId::Guard, 2);
  a->Data->Attack = 500;  // the stronger hitter
  b->Data->Defence = 500;  // the harder to hurt
  struct Case {
    int32_t policy;
    CBattleCharacter* expected;
  } cases[] = {
      {1, a}, {2, b}, {3, a}, {4, b}, {7, a}, {8, b}, {9, a}, {12, b}, {13, b},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Policy(c.policy), c.expected->Value) << "policy " << c.policy;
    EXPECT_EQ(e->Target, c.expected->Value);
  }
}

// Only the HP policies draw with the enemy's own threshold; the others with
// the modified one (here halved to 50), which refuses a draw of 60.
TEST_F(EnemyTargets, WhichThresholdEachPolicyDrawsWith) {
  a->Data->Damage = 0;
  b->Data->Damage = 0;
  a->HP = 1;
  b->HP = CurrentLP(b);
  a->Data->Level = 3;
  b->Data->Level = 9;
  struct Case {
    int32_t policy;
    CBattleCharacter *best, *drawn;
  } cases[] = {{1, a, a}, {2, b, b}, {3, a, a}, {4, b, a}};
  e->Enemy.AIThreshold = 100;
  for (const Case& c : cases) {
    e->Enemy.EnemyAIFlags =
        c.policy << EnemyAIFlag::TargetPolicyShift | EnemyAIFlag::TargetThresholdHalf;
    // The uniform draw picks the other one; then 60 for the best tier.
    ScriptRandom({Draw(c.best == a ? 1 : 0, 2), 1.6, Draw(0, 1)});
    const bool own = c.policy == 2 || c.policy == 3;
    EXPECT_EQ(e->ChooseTarget(), (own ? c.best : c.best == a ? b : a)->Value)
        << "policy " << c.policy;
  }
  // TARGET! ranks with the modified one too, whatever the policy.
  a->AddStatus(StatusId::Target, 1);
  e->Enemy.EnemyAIFlags = 2 << EnemyAIFlag::TargetPolicyShift | EnemyAIFlag::TargetThresholdHalf;
  ScriptRandom({Draw(1, 2), 1.6, Draw(0, 1)});
  EXPECT_EQ(e->ChooseTarget(), b->Value);
}

// The policy ranks only the reachable candidates while there are any, and
// all of them when none is.
TEST_F(EnemyTargets, ReachableCandidatesOnlyWhileThereAreAny) {
  constexpr int32_t kHidden = 383;
  a->Data->Damage = 0;
  b->Data->Damage = 0;
  a->HP = CurrentLP(a);
  b->HP = 1;  // the lowest HP
  e->Target = 7;
  GiveCharacterAbility(b->Value, kHidden);
  EXPECT_EQ(Policy(3), a->Value) << "the one reachable";
  GiveCharacterAbility(a->Value, kHidden);
  EXPECT_EQ(Policy(3), b->Value) << "none reachable: all are ranked";
}

TEST_F(EnemyTargets, LPBelowSixteenApartIsOneTier) {
  a->Data->Damage = 0;
  b->Data->Damage = 0;
  a->Data->MaxLP = 100;
  b->Data->MaxLP = 105;  // same tier under 0xFFFFFFF0
  a->HP = 100;
  b->HP = 105;
  auto d = Distribution([&] { return Policy(6); }, 2, 100);
  EXPECT_NEAR(d[a->Value], 0.5, 1e-9);
  b->Data->MaxLP = 200;
  b->HP = 200;
  EXPECT_EQ(Policy(6), b->Value);
}

TEST_F(EnemyTargets, WeakestHazardFirst) {
  BattleScene.TerrainGrid[a->Column * kGridRows + a->Row] = 5;
  EXPECT_EQ(Policy(10), b->Value);
  BattleScene.TerrainGrid[a->Column * kGridRows + a->Row] = 0;
  BattleScene.TerrainGrid[b->Column * kGridRows + b->Row] = 5;
  EXPECT_EQ(Policy(10), a->Value);
  std::fill(std::begin(BattleScene.TerrainGrid), std::end(BattleScene.TerrainGrid), 0);
  // The first cell of the grid counts too: an aid at its own side avoids the
  // one standing there on a hazard (the draws would pick it on a tie).
  constexpr int32_t kFirstAid = 92;
  e->QueuedAction = kFirstAid;
  Stand(5, 0, 0);
  BattleScene.TerrainGrid[0] = 5;
  ScriptRandom({Draw(1, 2), 1.0, Draw(1, 2)});
  EXPECT_EQ(Policy(10), e->Value);
  std::fill(std::begin(BattleScene.TerrainGrid), std::end(BattleScene.TerrainGrid), 0);
}

TEST_F(EnemyTargets, MarkedCandidatesFirstUnlessIgnored) {
  a->AddStatus(StatusId::Target, 1);
  b->AddStatus(StatusId::Target, 2);
  e->Enemy.AIThreshold = 100;
  EXPECT_EQ(Policy(3), b->Value);  // more turns first, whatever the policy
  e->AddStatus(StatusId::Berserk, 3);
  EXPECT_EQ(Policy(3), b->Value);  // still applies when berserk
  RemoveStatus(e, StatusId::Berserk);
  e->Enemy.AIThreshold = 50;
  auto d = Distribution([&] { return Policy(0); }, 2, 50);
  EXPECT_NEAR(d[b->Value], 0.5 + 0.25 * 0.5 + 0.25 * 0.5, 1e-9);
  // Ignored: the policy decides (lowest HP).
  a->HP = 1;
  e->Enemy.AIThreshold = 100;
  e->Enemy.EnemyAIFlags = 3 << EnemyAIFlag::TargetPolicyShift | EnemyAIFlag::IgnoreTargetMark;
  EXPECT_EQ(e->ChooseTarget(), a->Value);
}

TEST_F(EnemyTargets, NothingQueuedAimsAtZero) {
  e->QueuedAction = -1;
  e->Target = 5;
  EXPECT_EQ(e->ChooseTarget(), 0);
  EXPECT_EQ(e->Target, 0);
}

}  // namespace
