/*
 * Small operations shared by the action scripts: working out sides, collecting targets, moving and
 * posing characters, and creating, placing and killing effects. The helpers that take a character
 * accept null and then do nothing or return a neutral value, so a script can pass on a failed
 * lookup without testing it. Effects made here go into the battle scene's front list, and the
 * check for a living effect searches both that list and the back one.
 */
#include "battle/actions/action_helpers.h"

#include <cmath>

#include "battle/battle_action.h"
#include "battle/battle_character.h"
#include "battle/battle_effect.h"
#include "battle/battle_grid.h"
#include "battle/battle_scene.h"
#include "battle/status_rules.h"
#include "database/character_data.h"
#include "database/status_data.h"
#include "platform/draw.h"
#include "platform/random.h"

namespace {
constexpr int32_t kShotArea = 4;  // the shot stopped by the first one on its line
constexpr double kQuarterTurn = 1.570796;
// Two fifths of a turn, so each edge skips a corner and five edges make a star: corners 0, 2, 4,
// 1, 3 and back to 0.
constexpr double kStarTurn = 1.2566368 * 2;  // 144 degrees
constexpr double kRadiusX = 80.0, kRadiusY = 40.0;
}  // namespace

// An empty slot in the character range counts as true, while a missing actor in the second part
// gives false. A negative target, such as -1 for none, also falls through to the actor's side.
bool IsOpposingSide(int32_t target, int32_t actor) {
  if (target >= 0 && target < kPetFirst) {
    CBattleCharacter* t = CombatantAt(target);
    return t == nullptr || !t->IsEnemySide();
  }
  CBattleCharacter* a = CombatantAt(actor);
  return a != nullptr && a->IsEnemySide();
}

int32_t SideSign(CBattleCharacter* actor) {
  return actor != nullptr && actor->IsEnemySide() ? 1 : -1;
}

int32_t SideFlip(CBattleCharacter* actor) {
  return actor != nullptr && actor->IsEnemySide() ? 2 : 0;
}

void ConsumeCharge(CBattleAction* action) {
  if (action == nullptr || action->Actor < 0) return;
  CBattleCharacter* a = CombatantAt(action->Actor);
  // The test keeps AddStatus from giving the status to an actor who does not have it.
  if (a != nullptr && StatusLasts(a, StatusId::Charge)) a->AddStatus(StatusId::Charge, 1);
}

void HealTarget(bool revive, CBattleAction* action, int32_t source, int32_t target,
                int32_t amount) {
  RecoverHP(source, target, amount, action != nullptr ? action->Serial : 0, revive);
}

// Steps 0-32 run round the ellipse, 33-111 along the star, 112-143 round the ellipse once more,
// and from 144 on the point rests at the top. The parts join without a jump, because each starts
// and ends at the top. Step 8 is a quarter turn on, at (cx + 80, cy).
void RingPathPoint(int32_t step, int32_t cx, int32_t cy, double* x, double* y) {
  int32_t s = step;
  if (s >= 112 && s <= 143) s -= 112;
  if (s <= 32) {
    const double a = s * 2 * kPi / 32 - kQuarterTurn;
    *x = cx + std::cos(a) * kRadiusX;
    *y = cy + std::sin(a) * kRadiusY;
    return;
  }
  if (s >= 144) {
    *x = cx;
    *y = cy - kRadiusY;
    return;
  }
  // k is the star's edge, 0 to 4, and h the sixteenths covered on it. Step 40 gives k = 0 and h =
  // 8, halfway between the first two corners.
  const int32_t k = (s - 32) / 16, h = s % 16;
  const double a0 = k * kStarTurn - kQuarterTurn, a1 = (k + 1) * kStarTurn - kQuarterTurn;
  *x = cx + (std::cos(a0) * kRadiusX * (16 - h) + std::cos(a1) * kRadiusX * h) / 16;
  *y = cy + (std::sin(a0) * kRadiusY * (16 - h) + std::sin(a1) * kRadiusY * h) / 16;
}

void PlaceOnRingPath(CBattleEffect* effect, int32_t step, int32_t cx, int32_t cy) {
  if (effect == nullptr) return;
  double x = 0, y = 0;
  RingPathPoint(step, cx, cy, &x, &y);
  // The parameter takes whole pixels with the fraction cut off, while x and y keep the exact
  // point.
  effect->SetParamI(static_cast<int32_t>(x), static_cast<int32_t>(y));
  effect->x = x;
  effect->y = y;
}

// Uses the fixed shot area whatever the action's id is; AreaAroundTarget is the variant that goes
// by the id.
TargetList GetShotTargetsAt(CBattleAction* action, int32_t main_target) {
  if (action == nullptr) return {};
  BattleGrid area;
  BuildAttackArea(main_target, kShotArea, action->Actor, area);
  return CollectTargetsInArea(action->Actor, area, main_target, false);
}

int32_t CentreX(CBattleCharacter* c) { return c != nullptr ? GetScreenCenterX(c) : 0; }
int32_t CentreY(CBattleCharacter* c) { return c != nullptr ? GetScreenCenterY(c) : 0; }

CBattleEffect* HitEffectOn(CBattleCharacter* target, int32_t image, int32_t flip) {
  if (target == nullptr) return nullptr;
  return CreateBattleEffect(&BattleScene.FrontEffectList, kEffectStandard, CentreX(target),
                            CentreY(target), image, flip, BlendAdditive, 0xFFFFFFFF);
}

// The slot is taken by reference, so the caller's own pointer is cleared and a second call does
// nothing.
void KillSlot(CBattleEffect*& slot) {
  if (slot == nullptr) return;
  slot->Kill();
  slot = nullptr;
}

CBattleEffect* FrontEffects() { return &BattleScene.FrontEffectList; }
CBattleEffect* BackEffects() { return &BattleScene.BackEffectList; }

void Pose(CBattleCharacter* actor, int32_t code, int32_t frames) {
  // SetForcedPose takes the frames before the pose code, the reverse of this function's order.
  if (actor != nullptr) SetForcedPose(actor, frames, code, true);
}

CBattleCharacter* ChosenTarget(CBattleCharacter* actor) {
  return actor != nullptr ? CombatantAt(actor->Target) : nullptr;
}

CBattleCharacter* MainTarget(const TargetList& list) {
  return list.Count > 0 ? CombatantAt(TargetIndex(list[0])) : nullptr;
}

TargetList AreaAroundTarget(CBattleAction* action, CBattleCharacter* actor) {
  if (action == nullptr || actor == nullptr) return {};
  BattleGrid area;
  BuildAttackArea(actor->Target, action->ActionId, action->Actor, area);
  return CollectTargetsInArea(action->Actor, area, actor->Target, false);
}

void Lunge(CBattleCharacter* c, int32_t dx, int32_t dy, int32_t frames) {
  if (c == nullptr) return;
  c->MoveToPixel(static_cast<int32_t>(c->X) + dx, static_cast<int32_t>(c->Y) + dy, frames, false,
                 false);
}

void HopInPlace(CBattleCharacter* c, int32_t frames) {
  if (c == nullptr) return;
  c->MoveToPixel(static_cast<int32_t>(c->X), static_cast<int32_t>(c->Y), frames, true, false);
}

// `results` must hold one value per list entry, in the same order.
void HopWhereHit(const TargetList& list, const int32_t* results, int32_t frames) {
  if (results == nullptr) return;
  for (int32_t i = 0; i < list.Count; ++i) {
    if (results[i] > 0) HopInPlace(CombatantAt(TargetIndex(list[i])), frames);
  }
}

bool OnEnemySide(CBattleCharacter* c) { return c != nullptr && c->IsEnemySide(); }

int32_t CellSizeOf(CBattleCharacter* c) { return c != nullptr ? c->GetCellSize() : 1; }

void SetTurnAround(CBattleCharacter* c, bool on) {
  if (c != nullptr) c->TurnAround = on;
}

void FlashCharacter(int32_t who, int32_t blend, uint32_t colour, int32_t frames) {
  CreateBattleEffect(FrontEffects(), kEffectFlashCharacter, 0, 0, who, frames, blend, colour);
}

CBattleEffect* FlashScreen(int32_t frames) {
  return CreateBattleEffect(FrontEffects(), kEffectFlash, 0, 0, frames, 0, BlendNormal, 0xFFFFFFFF);
}

// The cast comes before the shift so that an alpha of 128 or more does not run into the sign bit.
// 128 gives 0x80FFFFFF.
uint32_t WhiteWithAlpha(int32_t alpha) { return static_cast<uint32_t>(alpha) << 24 | 0x00FFFFFFu; }

// Picks of 0 and then 2 give 0xFF8000FF. If both picks are 0, the 255 overwrites the 128 and the
// colour is pure red, 0xFFFF0000.
uint32_t RandomColour() {
  int32_t rgb[3] = {0, 0, 0};
  rgb[Random(3)] = 128;
  rgb[Random(3)] = 255;
  return 0xFF000000u + static_cast<uint32_t>(rgb[0] * 65536 + rgb[1] * 256 + rgb[2]);
}

// Compares addresses and never reads through `effect`, so the pointer may belong to an effect that
// is already gone. The walk starts after the head, which is the scene's own list anchor and not an
// effect to be found.
bool EffectLives(const CBattleEffect* effect) {
  if (effect == nullptr) return false;
  for (const CBattleEffect* head : {&BattleScene.FrontEffectList, &BattleScene.BackEffectList})
    for (const CBattleEffect* e = head->next; e != nullptr; e = e->next)
      if (e == effect) return true;
  return false;
}
