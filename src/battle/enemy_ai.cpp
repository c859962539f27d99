/*
 * Chooses an enemy's next action and its target. Both choices give the options weights and pass
 * them to PickTieredRandom, which favours the heaviest and uses a threshold to decide how often
 * lesser ones get in. For actions the weight is a 32-bit word per action, and a policy picks the
 * bits that count now from the round, HP, step or fallen enemies. For targets a rule scores each
 * candidate. ChooseAction must settle QueuedAction before it calls ChooseTarget, because reach and
 * area depend on the action.
 */
#include "battle/enemy_ai.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/battle_grid.h"
#include "battle/battle_scene.h"
#include "battle/battle_scheduler.h"
#include "battle/battle_targeting.h"
#include "database/status_data.h"
#include "platform/random.h"

namespace {

constexpr int32_t kSkillLonelyDream = 403;
// The phase boss's actions: 200-203 by its HP quarter, 206 at the end.
constexpr int32_t kPhaseActionBase = 203;
constexpr int32_t kPhaseEndAction = 206;
// Battle flags that change the thresholds.
constexpr int32_t kBattleHarderAI = 0x1000;
constexpr int32_t kBattleHarderAI2 = 0x40000;
constexpr int32_t kBattleLooseTargets = 0x800000;

// Keeps the result in 0 to m - 1 for a negative a as well, -1 mod 8 being 7, so that it can serve
// as a shift count.
int32_t Mod(int64_t a, int32_t m) {
  const int64_t r = a % m;
  return static_cast<int32_t>(r < 0 ? r + m : r);
}

// Nibble 2 is 0xF00. The index must stay in 0 to 7, or the shift leaves the 32-bit word.
uint32_t Nibble(int32_t k) { return 0xFu << (4 * k); }
uint32_t Bit(int32_t nibble, int32_t b) { return 1u << (4 * nibble + b); }

int32_t MaxLP(const CBattleCharacter* e) {
  // Held at 1 or more because the HP bands divide by it.
  return e->Data != nullptr ? std::max(e->Data->MaxLP, 1) : 1;
}

int32_t ActionsPerTurn(CBattleCharacter* e) { return std::max(GetActionsPerTurn(e), 1); }

bool Uncontrolled(CBattleCharacter* e) {
  return StatusLasts(e, StatusId::Charm) || StatusLasts(e, StatusId::Berserk);
}

CBattleCharacter* Candidate(int32_t c) { return CombatantAt(c); }

}  // namespace

// Sorts the options by masked weight and works down from the heaviest group, rolling against t at
// each one. A negative t stands for the enemy's own threshold. The list must not be empty.
int32_t PickTieredRandom(CEnemyCharacter* e, uint32_t mask, const int32_t* weights, int32_t n,
                         int32_t t) {
  if (t < 0) t = e->Enemy.AIThreshold;
  struct Entry {
    uint32_t weight;
    int32_t index;
  };
  std::vector<Entry> sorted;
  // The mask is applied before sorting, so options that differ in masked-off bits alone count as
  // equal.
  for (int32_t i = 0; i < n; ++i) sorted.push_back({static_cast<uint32_t>(weights[i]) & mask, i});
  // Stable, so that one seed gives one choice.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Entry& a, const Entry& b) { return a.weight > b.weight; });
  // The fallback for when each roll fails, chosen evenly from the whole list. It is drawn before
  // the tiers are tried, so moving it would change what a given seed produces.
  const int32_t r0 = Random(n);
  for (int32_t end = 0; end < n;) {
    // The end isn't reset between tiers, so a later tier still includes the heavier ones. Weights
    // 9, 5, 5, 2 give the first option alone, then the top three, then all four.
    const uint32_t w = sorted[end].weight;
    while (end < n && sorted[end].weight == w) ++end;
    if (static_cast<int32_t>((RandomDouble() - 1.0) * 100.0) < t)
      return sorted[Random(end)].index;
  }
  return r0;
}

int32_t AIHPQuarter(const CBattleCharacter* e) {
  // The -4 puts an exact boundary in the lower band: with a maximum of 100, HP 76 to 100 is 3, 75
  // is 2 and 25 is 0. The clamp covers HP at zero or above the maximum.
  return std::clamp((e->HP * 4 - 4) / MaxLP(e), 0, 3);
}
int32_t AIHPEighth(const CBattleCharacter* e) {
  return std::clamp((e->HP * 8 - 8) / MaxLP(e), 0, 7);
}

int32_t AIStep(CBattleCharacter* e) {
  // Numbers the actions across rounds: with 2 a turn, round 3 after one action is step 7.
  return ActionsPerTurn(e) * BattleScene.Round + e->ActionsThisRound;
}

int32_t AIFallenEnemies() {
  int32_t f = 0;
  for (const CEnemyCharacter& c : BattleScene.EnemyPool)
    if (c.Present && c.HP <= 0) ++f;
  // Capped because the result picks one of the eight nibbles in a word.
  return std::min(f, 7);
}

uint32_t AIPolicyLowByte(CEnemyCharacter*) { return 0xFF; }
uint32_t AIPolicyByRound(CEnemyCharacter*) { return Nibble(Mod(BattleScene.Round, 8)); }
uint32_t AIPolicyByStep(CEnemyCharacter* e) { return Nibble(Mod(AIStep(e), 8)); }
// The nibble comes from three yes-or-no facts: has acted this round, is charging, and the round is
// odd. HP picks the bit within it, the healthiest quarter taking the lowest. Charging in an odd
// round before acting at full HP gives nibble 6, bit 24.
uint32_t AIPolicyByHPAndCharge(CEnemyCharacter* e) {
  int32_t k = e->ActionsThisRound > 0 ? 1 : 0;
  if (StatusLasts(e, StatusId::Charge)) k += 2;
  if (Mod(BattleScene.Round, 2) == 1) k += 4;
  return Bit(k, 3 - AIHPQuarter(e));
}
uint32_t AIPolicyByFallen(CEnemyCharacter*) { return Nibble(AIFallenEnemies()); }
uint32_t AIPolicyByStep2(CEnemyCharacter* e) {
  // Splits the word into 16 pairs of bits, one pair per step. The product is widened to 64 bits
  // and reduced first, so long battles can't overflow it. Round 5 with 2 actions a turn, one of
  // them done, gives pair 11.
  const int32_t a = Mod(static_cast<int64_t>(ActionsPerTurn(e)) * BattleScene.Round, 16);
  return 0x3u << (2 * Mod(a + e->ActionsThisRound, 16));
}
// The count is reversed, so full health reads the lowest nibble and near death the highest.
uint32_t AIPolicyByHPEighth(CEnemyCharacter* e) { return Nibble(7 - AIHPEighth(e)); }
uint32_t AIPolicyByHPAndStep(CEnemyCharacter* e) {
  return Bit(7 - AIHPEighth(e), Mod(AIStep(e), 4));
}
uint32_t AIPolicyByFallenAndStep(CEnemyCharacter* e) {
  return Bit(AIFallenEnemies(), Mod(AIStep(e), 4));
}
uint32_t AIPolicyByHPAndRound(CEnemyCharacter* e) {
  const int32_t h = AIHPEighth(e);
  if (BattleScene.Round < 3) return Bit(7 - h, Mod(AIStep(e), 4));
  // From round 3 each HP eighth has two bits, alternating by step: full health uses bits 4 and 5,
  // the lowest eighth bits 30 and 31. The shift therefore stays between 4 and 31.
  return 1u << (30 + Mod(AIStep(e), 2) - 8 * (h / 2) - 2 * (h % 2));
}

// The policy number is the index into the table. An empty entry or a number outside it returns
// false and leaves the mask untouched, which the caller takes as a plain random choice.
bool ActionPolicyMask(CEnemyCharacter* e, int32_t policy, uint32_t* mask) {
  using Policy = uint32_t (*)(CEnemyCharacter*);
  static constexpr Policy kPolicies[] = {
      nullptr,          AIPolicyLowByte,         nullptr,
      AIPolicyByRound,  AIPolicyByStep,          AIPolicyByHPAndCharge,
      AIPolicyByFallen, AIPolicyByStep2,         AIPolicyByHPEighth,
      AIPolicyByHPAndStep, AIPolicyByFallenAndStep, AIPolicyByHPAndRound};
  if (policy < 0 || policy >= static_cast<int32_t>(std::size(kPolicies)) ||
      kPolicies[policy] == nullptr)
    return false;
  *mask = kPolicies[policy](e);
  return true;
}

int32_t AIPolicyRandom(int32_t n) { return Random(n); }

int32_t AITargetMostHPLost(CEnemyCharacter*, int32_t c) {
  return CurrentLP(Candidate(c)) - Candidate(c)->HP;
}
int32_t AITargetHighestHP(CEnemyCharacter*, int32_t c) { return Candidate(c)->HP; }
// Subtracting from a large constant turns lowest first into the heaviest first order that the
// picker expects; fewest statuses and least terrain are reversed in the same way.
int32_t AITargetLowestHP(CEnemyCharacter*, int32_t c) { return 0x7FFFFFF - Candidate(c)->HP; }
int32_t AITargetHighestLevel(CEnemyCharacter*, int32_t c) {
  const CBattleCharacter* ch = Candidate(c);
  return ch->Data != nullptr ? ch->Data->Level : 0;
}
// Lays out the queued action's area as if aimed at this candidate and counts whom it would hit, so
// QueuedAction has to be set already.
int32_t AITargetMostInArea(CEnemyCharacter* e, int32_t c) {
  BattleGrid area = {};
  BuildAttackArea(c, e->QueuedAction, e->Value, area);
  return CollectTargetsInArea(e->Value, area, c, true).Count;
}
int32_t AITargetHighestLP(CEnemyCharacter*, int32_t c) { return CurrentLP(Candidate(c)); }
int32_t AITargetFewestStatuses(CEnemyCharacter* e, int32_t c) {
  return 128 - AITargetMostStatuses(e, c);
}
int32_t AITargetMostStatuses(CEnemyCharacter*, int32_t c) {
  const CBattleCharacter* ch = Candidate(c);
  // An id of -1 marks an empty status slot.
  return static_cast<int32_t>(std::count_if(std::begin(ch->StatusIds), std::end(ch->StatusIds),
                                            [](int32_t id) { return id != -1; }));
}
int32_t AITargetHighestAT(CEnemyCharacter*, int32_t c) { return GetAT(Candidate(c)); }
int32_t AITargetLeastTerrain(CEnemyCharacter*, int32_t c) {
  const CBattleCharacter* ch = Candidate(c);
  const int32_t cell = ch->Column * kGridRows + ch->Row;
  // A position off the grid reads as terrain 0 and so gets the highest weight.
  const int32_t terrain = cell >= 0 && cell < kGridCells ? BattleScene.TerrainGrid[cell] : 0;
  return 0xFFFF - (terrain & 0xFFFF);
}
int32_t AITargetLargest(CEnemyCharacter*, int32_t c) { return Candidate(c)->GetCellSize(); }
int32_t AITargetHighestDF(CEnemyCharacter*, int32_t c) { return GetDF(Candidate(c)); }
// Lower columns weigh more: column 2 gives 8, column 7 gives 3.
int32_t AITargetFrontColumn(CEnemyCharacter*, int32_t c) { return 10 - Candidate(c)->Column; }
int32_t AITargetSelf(CEnemyCharacter* e, int32_t c) { return c == e->Value ? 1 : 0; }
int32_t AITargetRandom(int32_t n) { return Random(n); }

// Works out how readily the best tier is taken when picking an action. The steps use whole
// numbers, so their order matters: 35 halved and then tripled is 51, while tripling first would
// give 52.
int32_t ActionThreshold(CEnemyCharacter* e) {
  const int32_t flags = e->Enemy.EnemyAIFlags;
  int32_t t = e->Enemy.AIThreshold;
  if (flags & EnemyAIFlag::ActionThresholdHalf) t /= 2;
  if (BattleScene.Flags & kBattleHarderAI) t *= 3;
  if (BattleScene.Flags & kBattleHarderAI2) t *= 3;
  // Round 0 also counts as a multiple of 8 here.
  if ((flags & EnemyAIFlag::ActionThresholdHalfEvery8) && Mod(BattleScene.Round, 8) == 0) t /= 2;
  return t;
}

int32_t TargetThreshold(CEnemyCharacter* e) {
  const int32_t flags = e->Enemy.EnemyAIFlags;
  int32_t u = e->Enemy.AIThreshold;
  if (flags & EnemyAIFlag::TargetThresholdHalf) u /= 2;
  // Both flags can apply together, taking 80 to 40 and then to 10.
  if (flags & EnemyAIFlag::TargetThresholdQuarter) u /= 4;
  if (BattleScene.Flags & kBattleHarderAI) u *= 3;
  if (BattleScene.Flags & kBattleHarderAI2) u *= 2;
  if (BattleScene.Flags & kBattleLooseTargets) u /= 2;
  return u;
}

// Lists the usable actions, picks one by policy, lets a special passive skill override it, then
// aims it. Returns the action id, or -1 when the enemy is absent or has nothing to use.
int32_t CEnemyCharacter::ChooseAction() {
  if (!Present) return -1;
  int32_t ids[CCharacterData::kListCapacity];
  int32_t words[CCharacterData::kListCapacity];
  const int32_t n = ListUsableActions(ids, words);
  if (n == 0) {
    QueuedAction = -1;
    Target = 0;
    return -1;
  }
  const int32_t flags = Enemy.EnemyAIFlags;
  // A charmed or berserk enemy gets policy 0, which has no mask function, so it acts at random.
  const int32_t policy = Uncontrolled(this) ? 0 : flags & EnemyAIFlag::ActionPolicyMask;
  const int32_t t = ActionThreshold(this);
  // The action just performed, not QueuedAction: the action base has
  // cleared that by the time a second action is chosen.
  if ((flags & EnemyAIFlag::AvoidLastAction) && ActionsThisRound > 0) {
    for (int32_t i = 0; i < n; ++i) {
      if (ids[i] != LastAction) continue;
      // Clearing the word sinks the action to the lowest tier without removing it, so it can still
      // come up, for instance when it is the only one. A random policy doesn't read the words and
      // isn't affected.
      words[i] = 0;
      break;
    }
  }
  uint32_t mask = 0;
  const int32_t i = ActionPolicyMask(this, policy, &mask)
                        ? PickTieredRandom(this, mask, words, n, t)
                        : AIPolicyRandom(n);
  QueuedAction = ids[i];
  OnActionChosen(ids[i]);
  if (HasPassiveSkill(this, kSkillLonelyDream)) {
    const int32_t q = AIHPQuarter(this);
    // In round 2 the last action of the turn is replaced by one chosen by HP: 200 in the top
    // quarter, 203 in the bottom one. This test comes first, so it wins over the bottom-quarter
    // action below.
    if (BattleScene.Round == 2 && ActionsThisRound >= ActionsPerTurn(this) - 1) {
      QueuedAction = kPhaseActionBase - q;
      // OnActionChosen has already run for the ordinary pick, so a replaced action calls it a
      // second time, with the final id.
      OnActionChosen(QueuedAction);
    } else if (q < 1) {
      QueuedAction = kPhaseEndAction;
      OnActionChosen(QueuedAction);
    }
  }
  ChooseTarget();
  return QueuedAction;
}

// Aims the queued action at one candidate, with a target mark taking priority over the enemy's own
// rule. With no action queued the target is reset to 0.
int32_t CEnemyCharacter::ChooseTarget() {
  if (!Present) return -1;
  if (QueuedAction < 0) {
    Target = 0;
    return 0;
  }
  const int32_t flags = Enemy.EnemyAIFlags;
  const int32_t policy =
      Uncontrolled(this) ? 0 : (flags >> EnemyAIFlag::TargetPolicyShift) & 0xF;
  int32_t candidates[TargetList::kCapacity];
  int32_t all = 0;
  const int32_t reachable = GetQueuedActionTargets(this, &BattleScene, candidates, &all);
  // When nobody is within reach, the wider count is used, so the enemy still has someone to aim
  // at.
  const int32_t count = reachable > 0 ? reachable : all;
  // Nobody to aim at ends the battle before anyone acts; the scheduler
  // replaces a stale target.
  if (count == 0) return Target;
  // The weight functions look combatants up by index, so the list is converted once before any of
  // them runs.
  for (int32_t i = 0; i < count; ++i) candidates[i] = TargetIndex(candidates[i]);
  const int32_t u = TargetThreshold(this);
  int32_t weights[TargetList::kCapacity] = {};

  if (!(flags & EnemyAIFlag::IgnoreTargetMark)) {
    bool marked = false;
    for (int32_t i = 0; i < count; ++i) {
      // Negative turn counts are raised to 0, because the picker compares weights as unsigned and
      // would rank them above everything else.
      weights[i] = std::max(GetStatusTurns(Candidate(candidates[i]), StatusId::Target), 0);
      marked = marked || weights[i] > 0;
    }
    if (marked) {
      // More remaining turns weigh more, but the threshold still applies, so an unmarked candidate
      // can be picked.
      Target = candidates[PickTieredRandom(this, 0xFFFFFFFF, weights, count, u)];
      return Target;
    }
  }

  using Weight = int32_t (*)(CEnemyCharacter*, int32_t);
  struct Rule {
    Weight weight;
    uint32_t mask;
    bool own_threshold;
  };
  // Indexed by a four-bit policy and holding 16 entries, so no range check is needed; removing a
  // row would break that. The LP rule masks the low four bits, which makes 100 and 110 tie at 96.
  static constexpr Rule kRules[] = {
      {nullptr, 0, false},
      {AITargetMostHPLost, 0xFFFFFFFF, false},
      {AITargetHighestHP, 0xFFFFFFFF, true},
      {AITargetLowestHP, 0xFFFFFFFF, true},
      {AITargetHighestLevel, 0xFFFFFFFF, false},
      {AITargetMostInArea, 0xFFFFFFFF, false},
      {AITargetHighestLP, 0xFFFFFFF0, false},
      {AITargetFewestStatuses, 0xFFFFFFFF, false},
      {AITargetMostStatuses, 0xFFFFFFFF, false},
      {AITargetHighestAT, 0xFFFFFFFF, false},
      {AITargetLeastTerrain, 0xFFFFFFFF, false},
      {AITargetLargest, 0xFFFFFFFF, false},
      {AITargetHighestDF, 0xFFFFFFFF, false},
      {AITargetFrontColumn, 0xFFFFFFFF, false},
      {AITargetSelf, 0xFFFFFFFF, false},
      {nullptr, 0, false},
  };
  const Rule& rule = kRules[policy];
  if (rule.weight == nullptr) {
    Target = candidates[AITargetRandom(count)];
    return Target;
  }
  for (int32_t i = 0; i < count; ++i) weights[i] = rule.weight(this, candidates[i]);
  // Rules with own_threshold pass -1, so the picker uses the enemy's plain AIThreshold without the
  // flag and battle adjustments in u.
  Target = candidates[PickTieredRandom(this, rule.mask, weights, count,
                                       rule.own_threshold ? -1 : u)];
  return Target;
}
