#pragma once
// How enemies choose actions and targets from their data: every command skill
// carries an AI word, and the enemy's EnemyAIFlags pick a policy that masks a
// few bits of each word for the situation (round, HP, fallen allies ...). The
// masked words rank the skills, and a tiered lottery takes the best tier with
// the threshold's chance, else widens to the next tier. Targets are ranked
// the same way. CEnemyCharacter::ChooseAction and ChooseTarget live here.

#include <cstdint>

#include "battle/combatant_kinds.h"

// EnemyAIFlags bits.
namespace EnemyAIFlag {
inline constexpr int32_t ActionPolicyMask = 0xFF;
inline constexpr int32_t ActionThresholdHalf = 0x100;
inline constexpr int32_t ActionThresholdHalfEvery8 = 0x200;
inline constexpr int32_t AvoidLastAction = 0x400;
inline constexpr int32_t TargetPolicyShift = 16;
inline constexpr int32_t TargetThresholdHalf = 0x1000000;
inline constexpr int32_t TargetThresholdQuarter = 0x2000000;
inline constexpr int32_t IgnoreTargetMark = 0x4000000;
}  // namespace EnemyAIFlag

// Tiered lottery over `weights` & mask (compared unsigned, largest first):
// each tier in turn is taken with chance t % (uniform over it and every tier
// above), else a first draw over n stands. t below 0 means the enemy's own
// AIThreshold. Returns an index into weights; 0 when n is 0.
int32_t PickTieredRandom(CEnemyCharacter* e, uint32_t mask, const int32_t* weights, int32_t n,
                         int32_t t);

// The enemy's HP quarter (3 at full HP, 0 in the last quarter) and eighth
// (7 down to 0); never below 0, also for the fallen.
int32_t AIHPQuarter(const CBattleCharacter* e);
int32_t AIHPEighth(const CBattleCharacter* e);
// The action count over the battle: actions per turn x Round + this round's.
int32_t AIStep(CBattleCharacter* e);
// Enemy pool members present and fallen, at most 7.
int32_t AIFallenEnemies();

// Action policies: the mask each gives the lottery.
uint32_t AIPolicyLowByte(CEnemyCharacter* e);
uint32_t AIPolicyByRound(CEnemyCharacter* e);
uint32_t AIPolicyByStep(CEnemyCharacter* e);
uint32_t AIPolicyByHPAndCharge(CEnemyCharacter* e);
uint32_t AIPolicyByFallen(CEnemyCharacter* e);
uint32_t AIPolicyByStep2(CEnemyCharacter* e);
uint32_t AIPolicyByHPEighth(CEnemyCharacter* e);
uint32_t AIPolicyByHPAndStep(CEnemyCharacter* e);
uint32_t AIPolicyByFallenAndStep(CEnemyCharacter* e);
uint32_t AIPolicyByHPAndRound(CEnemyCharacter* e);
// Policy P's mask into *mask; false for the uniform policy (AIPolicyRandom).
bool ActionPolicyMask(CEnemyCharacter* e, int32_t policy, uint32_t* mask);
// A uniform pick among n usable actions.
int32_t AIPolicyRandom(int32_t n);

// Target policies: the weight of candidate c for enemy e.
int32_t AITargetMostHPLost(CEnemyCharacter* e, int32_t c);
int32_t AITargetHighestHP(CEnemyCharacter* e, int32_t c);
int32_t AITargetLowestHP(CEnemyCharacter* e, int32_t c);
int32_t AITargetHighestLevel(CEnemyCharacter* e, int32_t c);
int32_t AITargetMostInArea(CEnemyCharacter* e, int32_t c);
int32_t AITargetHighestLP(CEnemyCharacter* e, int32_t c);
int32_t AITargetFewestStatuses(CEnemyCharacter* e, int32_t c);
int32_t AITargetMostStatuses(CEnemyCharacter* e, int32_t c);
int32_t AITargetHighestAT(CEnemyCharacter* e, int32_t c);
int32_t AITargetLeastTerrain(CEnemyCharacter* e, int32_t c);
int32_t AITargetLargest(CEnemyCharacter* e, int32_t c);
int32_t AITargetHighestDF(CEnemyCharacter* e, int32_t c);
int32_t AITargetFrontColumn(CEnemyCharacter* e, int32_t c);
int32_t AITargetSelf(CEnemyCharacter* e, int32_t c);
// A uniform pick among n candidates.
int32_t AITargetRandom(int32_t n);

// The action and target thresholds after the flags and the battle's flags.
int32_t ActionThreshold(CEnemyCharacter* e);
int32_t TargetThreshold(CEnemyCharacter* e);
