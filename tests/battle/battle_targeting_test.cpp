// Targeting: who stands in an area and in which order, which shots are
// intercepted on their way and what the allies they pass take off, the side
// an action aims at, and the random picks.

#include <gtest/gtest.h>

#include <vector>

#include "battle/battle_targeting.h"
#include "database/action_data.h"
#include "database/status_data.h"
#include "grid_battle_fixture.h"
#include "platform/random.h"

namespace {

constexpr int32_t kStrike = 0;         // contact, single target, at the enemies
constexpr int32_t kShot = 4;           // a shot that is never stopped
constexpr int32_t kSwing = 18;         // contact, small area
constexpr int32_t kFirstAid = 92;      // at the actor's own side
constexpr int32_t kRevive = 95;        // at the fallen of the own side

std::vector<int32_t> Indices(const TargetList& list) {
  std::vector<int32_t> out;
  for (int32_t entry : list) out.push_back(TargetIndex(entry));
  return out;
}

class Targeting : public GridBattleTest {
 protected:
  static void Fell(int32_t i) { At(i)->HP = 0; }
};

TEST_F(Targeting, CollectionOrder) {
  Stand(0, 6, 1);   // the actor
  Stand(1, 7, 1);
  Fell(1);
  Stand(4, 0, 0);
  Stand(5, 1, 1)->HP = 1;  // one HP left: still standing
  Stand(6, 2, 1);   // the main target
  Stand(7, 3, 2);
  At(7)->AddStatus(StatusId::Mole, 3);
  Stand(8, 3, 3);
  At(8)->Present = false;  // absent, on a covered cell
  BattleGrid area;
  std::fill(std::begin(area), std::end(area), 100);
  area[1 * kGridRows + 1] = 70;

  struct Case {
    const char* what;
    int32_t main;
    bool standing_only;
    std::vector<int32_t> order;
  };
  const Case cases[] = {
      {"main first, the actor last", 6, true, {6, 4, 5, 0}},
      {"the fallen too", 6, false, {6, 1, 4, 5, 0}},
      {"a main target under DIVE! is left out", 7, true, {4, 5, 6, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Indices(CollectTargetsInArea(0, area, c.main, c.standing_only)), c.order);
  }

  Fell(6);
  const TargetList fallen_main = CollectTargetsInArea(0, area, 6, true);
  EXPECT_EQ(Indices(fallen_main), (std::vector<int32_t>{6, 4, 5, 0}))
      << "standing-only does not apply to the main target";
  EXPECT_EQ(TargetPercent(fallen_main[2]), 70);
  EXPECT_EQ(TargetPercent(fallen_main[0]), 100);

  std::fill(std::begin(area), std::end(area), 0);
  area[1 * kGridRows + 1] = 70;
  EXPECT_EQ(Indices(CollectTargetsInArea(0, area, 6, false)), (std::vector<int32_t>{5}))
      << "an uncovered main target is not listed";
}

// Member 0 shoots at enemy 4; who takes the shot.
TEST_F(Targeting, LinesOfFire) {
  struct Case {
    const char* what;
    int32_t action;
    std::vector<int32_t> setup;  // triples: index, column, row
    int32_t status_on_5;         // -1 none
    int32_t ability_on_5;        // -1 none
    bool actor_flies;
    int32_t reached;
  };
  const Case cases[] = {
      {"nobody on the way", kStrike, {0, 5, 1, 4, 0, 1}, -1, -1, false, 4},
      {"a blocker on the line", kStrike, {0, 5, 1, 4, 0, 1, 5, 2, 1}, -1, -1, false, 5},
      {"a sleeper on the line lets it pass", kStrike, {0, 5, 1, 4, 0, 1, 5, 2, 1},
       StatusId::Sleep, -1, false, 4},
      {"a stunned one lets it pass", kStrike, {0, 5, 1, 4, 0, 1, 5, 2, 1}, StatusId::Stun, -1,
       false, 4},
      {"one off the line lets it pass", kStrike, {0, 5, 1, 4, 0, 1, 5, 2, 3}, -1, -1, false, 4},
      {"343 takes it from anywhere in a crossed column", kStrike, {0, 5, 1, 4, 0, 1, 5, 2, 3},
       -1, 343, false, 5},
      {"343 asleep does not", kStrike, {0, 5, 1, 4, 0, 1, 5, 2, 3}, StatusId::Sleep, 343, false,
       4},
      {"a diagonal passing through the blocker's cell", kStrike, {0, 5, 0, 4, 0, 3, 5, 2, 2},
       -1, -1, false, 5},
      {"a diagonal passing beside it", kStrike, {0, 5, 0, 4, 0, 3, 5, 2, 1}, -1, -1, false, 4},
      {"a wall in the middle", kStrike, {0, 5, 1, 4, 0, 1, 23, 4, 1}, -1, -1, false, 23},
      {"the flying are never stopped", kStrike, {0, 5, 1, 4, 0, 1, 5, 2, 1, 23, 4, 1}, -1, -1,
       true, 4},
      {"nor an action without a blockable path", kShot, {0, 5, 1, 4, 0, 1, 5, 2, 1}, -1, -1,
       false, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    for (size_t k = 0; k + 2 < c.setup.size(); k += 3) Stand(c.setup[k], c.setup[k + 1], c.setup[k + 2]);
    if (c.status_on_5 >= 0) At(5)->AddStatus(c.status_on_5, 3);
    if (c.ability_on_5 >= 0) GiveCharacterAbility(5, c.ability_on_5);
    if (c.actor_flies) At(0)->AddStatus(StatusId::SkyWalk, 3);
    TargetList crossed;
    EXPECT_EQ(ResolveLineOfFire(c.action, 0, 4, &crossed), c.reached);
    EXPECT_EQ(Indices(crossed), (std::vector<int32_t>{0}));
  }
}

TEST_F(Targeting, ABigBlockerIsMetAtItsRightColumn) {
  Stand(0, 5, 1);
  Stand(4, 0, 1);
  Stand(5, 1, 1);
  At(5)->Data->CellSize = 2;
  EXPECT_EQ(ResolveLineOfFire(kStrike, 0, 4, nullptr), 5);
  // Aimed at the big one itself: reached where its right column is met.
  EXPECT_EQ(ResolveLineOfFire(kStrike, 0, 5, nullptr), 5);
}

TEST_F(Targeting, WallsAndMembersStopEnemyShots) {
  Stand(4, 3, 1);
  Stand(0, 7, 1);
  Stand(1, 6, 1);
  EXPECT_EQ(ResolveLineOfFire(kStrike, 4, 0, nullptr), 1) << "the member in front";
  Stand(23, 4, 1);
  EXPECT_EQ(ResolveLineOfFire(kStrike, 4, 0, nullptr), 23) << "the wall before it";
}

// Near the line: an ally within 0.375 cells of it is passed (and weakens
// the blow), an opponent within 0.5625 takes the shot; on a diagonal the
// cells beside the line fall on either side of those bounds.
TEST_F(Targeting, WhoTheLinePassesAndWhoTakesIt) {
  struct Case {
    const char* what;
    std::vector<int32_t> setup;  // triples: index, column, row; the first shoots at the second
    int32_t reached;
    std::vector<int32_t> crossed;
    int32_t percent;  // on the reached one's cell
  };
  const Case cases[] = {
      {"a member 0.371 off a shallow diagonal is passed", {0, 8, 0, 4, 0, 3, 1, 7, 0}, 4, {0, 1},
       70},
      {"0.399 off a steeper one is not", {0, 8, 0, 4, 2, 3, 1, 7, 1}, 4, {0}, 100},
      {"0.349 off it is", {0, 8, 0, 4, 1, 3, 1, 5, 1}, 4, {0, 1}, 70},
      {"the mirrored diagonal", {0, 8, 3, 4, 0, 0, 1, 7, 3}, 4, {0, 1}, 70},
      {"an enemy 0.557 off takes the shot", {0, 8, 0, 4, 0, 3, 5, 2, 3}, 5, {0}, 100},
      {"one 0.580 off does not", {0, 8, 0, 4, 0, 2, 5, 2, 1}, 4, {0}, 100},
      {"an enemy shot: an enemy 0.371 off is passed", {4, 0, 3, 0, 8, 0, 5, 1, 3}, 0, {4, 5},
       70},
      {"and a member 0.557 off takes it", {4, 0, 3, 0, 8, 0, 1, 6, 0}, 1, {4}, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    for (size_t k = 0; k + 2 < c.setup.size(); k += 3)
      Stand(c.setup[k], c.setup[k + 1], c.setup[k + 2]);
    BattleGrid area;
    const TargetList crossed = BuildAttackArea(c.setup[3], kStrike, c.setup[0], area);
    EXPECT_EQ(Indices(crossed), c.crossed);
    const CBattleCharacter* reached = At(c.reached);
    EXPECT_EQ(area[reached->Column * kGridRows + reached->Row], c.percent);
    EXPECT_EQ(ResolveLineOfFire(kStrike, c.setup[0], c.setup[3], nullptr), c.reached);
  }
}

// Every ally the shot passes takes 30% off the strength of the area.
TEST_F(Targeting, CrossedAlliesWeakenTheArea) {
  const int32_t expected[] = {100, 70, 49, 34};
  for (int32_t allies = 0; allies <= 3; ++allies) {
    SCOPED_TRACE(allies);
    SetUp();
    Stand(0, 8, 1);
    Stand(4, 1, 1);
    for (int32_t a = 1; a <= 3; ++a) Stand(a, 8 - a, a <= allies ? 1 : 3);
    BattleGrid area;
    const TargetList crossed = BuildAttackArea(4, kStrike, 0, area);
    EXPECT_EQ(crossed.Count, allies + 1);
    EXPECT_EQ(crossed[0], 0) << "the actor first";
    EXPECT_EQ(area[1 * kGridRows + 1], expected[allies]);
  }
  SetUp();
  Stand(0, 8, 1);
  Stand(4, 1, 1);
  Stand(1, 7, 1);
  At(1)->AddStatus(StatusId::Sleep, 3);
  BattleGrid area;
  EXPECT_EQ(BuildAttackArea(4, kStrike, 0, area).Count, 1) << "a sleeping ally is not crossed";
  EXPECT_EQ(area[1 * kGridRows + 1], 100);
}

TEST_F(Targeting, SideFlips) {
  struct Case {
    const char* what;
    int32_t actor, action;
    std::vector<int32_t> statuses;
    int32_t ability;
    std::vector<int32_t> candidates;
  };
  const std::vector<int32_t> enemies = {4, 5}, party = {0, 1, 2, 3};
  const Case cases[] = {
      {"a member at the enemies", 0, kStrike, {}, -1, enemies},
      {"a member at its own side", 0, kFirstAid, {}, -1, party},
      {"BERSERK aims at the other side whatever the action", 0, kFirstAid, {StatusId::Berserk},
       -1, enemies},
      {"BERSERK with an attack", 0, kStrike, {StatusId::Berserk}, -1, enemies},
      {"CHARM flips", 0, kStrike, {StatusId::Charm}, -1, party},
      {"CHARM flips BERSERK too", 0, kFirstAid, {StatusId::Berserk, StatusId::Charm}, -1, party},
      {"382 flips", 0, kStrike, {}, 382, party},
      {"CHARM and 382 flip back", 0, kStrike, {StatusId::Charm}, 382, enemies},
      {"an enemy at the party", 4, kStrike, {}, -1, party},
      {"an enemy at its own side", 4, kFirstAid, {}, -1, enemies},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    for (int32_t i = 0; i < 4; ++i) Stand(i, 5 + i, 3 - i);
    Stand(4, 0, 0);
    Stand(5, 1, 3);
    for (int32_t s : c.statuses) At(c.actor)->AddStatus(s, 3);
    if (c.ability >= 0) GiveCharacterAbility(c.actor, c.ability);
    EXPECT_EQ(Indices(ListActionTargets(c.actor, c.action, nullptr)), c.candidates);
  }
  // An earth wall stands next to the party's half but is nobody's candidate.
  Stand(23, 4, 1);
  EXPECT_EQ(Indices(ListActionTargets(0, kFirstAid, nullptr)), party);
}

TEST_F(Targeting, ReachableCandidatesComeFirst) {
  Stand(0, 5, 1);
  Stand(4, 0, 1);
  Stand(5, 2, 1);  // in front of 4
  Stand(6, 3, 3);
  GiveCharacterAbility(6, 383);  // hidden
  Stand(7, 1, 3);
  Fell(7);
  int32_t reachable = -1;
  EXPECT_EQ(Indices(ListActionTargets(0, kStrike, nullptr)), (std::vector<int32_t>{5}));
  EXPECT_EQ(Indices(ListActionTargets(0, kStrike, &reachable)), (std::vector<int32_t>{5, 4, 6}));
  EXPECT_EQ(reachable, 1);

  ScriptRandom({Draw(0, 1)});
  At(0)->Target = 9;
  EXPECT_EQ(ChooseRandomTarget(kStrike, 0), 0);
  EXPECT_EQ(At(0)->Target, 5) << "drawn among the reachable only";

  for (int32_t i : {4, 5, 6}) Fell(i);
  EXPECT_EQ(ChooseRandomTarget(kStrike, 0), -1);
  EXPECT_EQ(At(0)->Target, 5) << "no candidate: the target stays";
}

// A revival lists the fallen first, then every other present member; a pool
// object of an earlier battle keeps its record but is not a candidate.
TEST_F(Targeting, RevivalCandidates) {
  for (int32_t i = 0; i < 3; ++i) Stand(i, 5 + i, 1);
  Fell(2);
  ASSERT_NE(At(3)->Data, nullptr);
  Fell(3);  // absent (the fixture left it so), fallen, with a record
  int32_t reachable = -1;
  EXPECT_EQ(Indices(ListActionTargets(0, kRevive, &reachable)), (std::vector<int32_t>{2, 0, 1}));
  EXPECT_EQ(reachable, 1);
}

TEST_F(Targeting, RandomTargetInTheArea) {
  Stand(0, 6, 1);
  Stand(5, 2, 1);  // the chosen target
  Stand(4, 2, 0);
  Stand(6, 1, 1);
  Stand(7, 0, 3);  // outside the area
  At(0)->Target = 5;
  ScriptRandom({Draw(2, 3)});
  EXPECT_EQ(PickRandomTargetInArea(kSwing, 0), 6);
  Fell(5);
  ScriptRandom({Draw(0, 2)});
  EXPECT_EQ(PickRandomTargetInArea(kSwing, 0), 4) << "a fallen main target is left out";
  Fell(4);
  Fell(6);
  ScriptRandom({Draw(0, 1)});
  EXPECT_EQ(PickRandomTargetInArea(kSwing, 0), 5) << "alone, the fallen main target stays";
  At(5)->Present = false;
  At(6)->HP = 1;
  ScriptRandom({Draw(0, 1)});
  const int64_t before = RandomDraws();
  EXPECT_EQ(PickRandomTargetInArea(kSwing, 0), 6) << "the one listed, gone the main target";
  EXPECT_EQ(RandomDraws() - before, 1) << "still drawn for";
  Fell(6);
  EXPECT_EQ(PickRandomTargetInArea(kSwing, 0), 5) << "nobody in the area: the target";
}

TEST_F(Targeting, AutoSelectAction) {
  EXPECT_EQ(AutoSelectAction(0), -1) << "absent";
  Stand(0, 6, 1);
  Stand(4, 1, 1);
  int32_t usable[64];
  const int32_t n = ListUsableActions(At(0), usable);
  ASSERT_GT(n, 0);
  ScriptRandom({Draw(n - 1, n)});
  const int32_t action = AutoSelectAction(0);
  EXPECT_EQ(action, usable[n - 1]);
  EXPECT_EQ(At(0)->QueuedAction, action);
  EXPECT_EQ(AutoSelectAction(-1), -1);
}

}  // namespace
