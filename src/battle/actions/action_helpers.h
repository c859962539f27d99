#pragma once
// What the action scripts share: the side of the field an action travels
// toward, the side sign and flip of the actor's effects, charge spending,
// healing, the magic circle's path, and the timed events that fire once.
//
// A script's frame 1 is the 21st Update after the action was made; every
// script runs the base Update first and returns its result when not 0.

#include <cstdint>

#include "battle/battle_targeting.h"

// The scripts' angles turn on the game's own pi.
inline constexpr double kPi = 3.141592;

class CBattleAction;
class CBattleCharacter;
class CBattleEffect;

// Whether the action heads toward the party's half (the party stands on the
// right): a target 0-19 not on the enemy side, or for a pet or wall target
// an actor on the enemy side.
bool IsOpposingSide(int32_t target, int32_t actor);
// +1 for an actor on the enemy side, -1 for a party member.
int32_t SideSign(CBattleCharacter* actor);
// 2 (mirrored) for an actor on the enemy side, else 0: effect images face
// the enemies.
int32_t SideFlip(CBattleCharacter* actor);

// The CHARGE! of the actor lasts for this action only (one turn left).
void ConsumeCharge(CBattleAction* action);
// HP from source to target, with the action's serial; the fallen only when
// `revive`.
void HealTarget(bool revive, CBattleAction* action, int32_t source, int32_t target,
                int32_t amount);
// The point of the magic circle at `step` (an ellipse of 160 x 80 from its
// top, then a five-pointed star in it, then the top again).
void RingPathPoint(int32_t step, int32_t cx, int32_t cy, double* x, double* y);
// Moves a trail effect to that point and records it in the trail.
void PlaceOnRingPath(CBattleEffect* effect, int32_t step, int32_t cx, int32_t cy);

// The characters a shot stopped by the first one on its line covers when
// aimed from the actor at `main_target`, the fallen included.
TargetList GetShotTargetsAt(CBattleAction* action, int32_t main_target);

// The actor's centre and ground point.
int32_t CentreX(CBattleCharacter* c);
int32_t CentreY(CBattleCharacter* c);

// A hit flash of `image` at the character's centre, flipped by `flip`.
CBattleEffect* HitEffectOn(CBattleCharacter* target, int32_t image, int32_t flip);

// Whether the effect is still in one of the battle's lists: an effect that
// may end by itself is looked up before a script touches it again.
bool EffectLives(const CBattleEffect* effect);
// Kills the effect the slot keeps, if any, and clears the slot.
void KillSlot(CBattleEffect*& slot);
// The battle's two effect lists: under and over the characters.
CBattleEffect* FrontEffects();
CBattleEffect* BackEffects();
// The actor takes pose `code` for `frames` frames, forced over a running one.
void Pose(CBattleCharacter* actor, int32_t code, int32_t frames);
// The character the actor aimed at when its action was queued, or null.
CBattleCharacter* ChosenTarget(CBattleCharacter* actor);
// The first entry of the list, or null for an empty list.
CBattleCharacter* MainTarget(const TargetList& list);
// The area of the action's own id aimed from the actor at its chosen target,
// the fallen included.
TargetList AreaAroundTarget(CBattleAction* action, CBattleCharacter* actor);
// Moves the character by (dx, dy) pixels from where it stands, in `frames`
// frames, on the ground and unforced.
void Lunge(CBattleCharacter* c, int32_t dx, int32_t dy, int32_t frames);
// A jump in place lasting `frames` frames.
void HopInPlace(CBattleCharacter* c, int32_t frames);
// Every entry whose result (of ApplyAttackToTargets) is above 0 hops in
// place; null results hop nobody.
void HopWhereHit(const TargetList& list, const int32_t* results, int32_t frames);
bool OnEnemySide(CBattleCharacter* c);
// The character's cell size, 1 without a character.
int32_t CellSizeOf(CBattleCharacter* c);
void SetTurnAround(CBattleCharacter* c, bool on);
// A flash of combatant `who` in the blend and colour given, over `frames`
// frames (0: the effect's own 16).
void FlashCharacter(int32_t who, int32_t blend, uint32_t colour, int32_t frames = 0);
// A white screen flash of `frames` frames over everything (normal blend).
CBattleEffect* FlashScreen(int32_t frames);
// White with the given alpha (0-255).
uint32_t WhiteWithAlpha(int32_t alpha);
// A random colour of two draws: the byte the first Random (3) picks becomes
// 128, then the byte the second picks 255 (it may be the same); opaque.
uint32_t RandomColour();

// An event due at a frame that is worked out again each frame (the target
// may move): it fires once, on the first frame at or past its due frame.
class TimedEvent {
 public:
  bool Due(int32_t frame, int32_t due_frame) {
    if (fired_ || frame < due_frame) return false;
    fired_ = true;
    return true;
  }
  bool Fired() const { return fired_; }

 private:
  bool fired_ = false;
};
