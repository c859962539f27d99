#pragma once
// CBattleAction: the object that plays one combatant's action frame by frame,
// the base of every action class (battle/actions/). It is made by
// CreateBattleAction 20 frames before its script starts, spends the action's
// SP when it starts, plays the short failure script when it failed, and on
// its end returns the actor to its cell and releases its images. The runner
// advances every running action once a frame and retires the finished ones;
// the name boards at the top of the screen name the newest action.
//
// Update returns -1 or 0 while the action runs and above 0 when it is done.
// An action holds its participants (Busy) until ReleaseParticipants or its
// end, so that the scheduler starts nobody it involves.

#include <cstdint>

#include "battle/battle_targeting.h"
#include "platform/texture_cache.h"

class CBattleEffect;

class CBattleAction {
 public:
  static constexpr int32_t kImages = 4;
  static constexpr int32_t kEffectSlots = 16;
  static constexpr int32_t kScratch = 8;
  static constexpr int32_t kPreparationFrames = 20;

  CBattleAction();
  // Fades the action's field tint out over 20 frames.
  virtual ~CBattleAction();
  CBattleAction(const CBattleAction&) = delete;
  CBattleAction& operator=(const CBattleAction&) = delete;

  // On the frame the action starts: SP is spent, or the action fails.
  virtual void Start();
  // Subclasses call this first and return its result whenever it is not 0:
  // -1 before the start, the failure script's status for a failed action.
  virtual int32_t Update();
  // Called by the runner when Update returned above 0; returns 1.
  virtual int32_t End();

  // Makes a constructed action ready and starts loading its images (the
  // factory's step).
  void Setup(int32_t action_id, int32_t actor, int32_t serial);
  // The failure script: flinch with sound 25, fall, done at frame 36.
  int32_t UpdateFailed();
  // From now on the scheduler may start the next actor. Once only.
  void ReleaseParticipants();
  // Turns the action into a failed one of another ActionId and releases.
  void ChangeActionId(int32_t action_id);
  // The combatants this action affects around its actor's Target.
  TargetList GetTargets();
  // Keeps one field tint: made on the first call with a colour, steered by
  // the later ones; colour 0 lets it fade out on its own and forgets it.
  void SetFieldTint(int32_t frames, uint32_t colour);

  bool NamePending = true;
  bool Failed = false;
  bool Busy = false;
  int32_t Frame = 0;
  int32_t ActionId = 0;
  int32_t Actor = 0;
  int32_t Serial = 0;
  CBattleEffect* TintEffect = nullptr;  // owned by BackEffectList
  int32_t DamageTotals[kCombatants] = {};
  TextureHandle Images[kImages];
  CBattleEffect* EffectSlots[kEffectSlots] = {};
  int32_t Scratch[kScratch] = {};

 protected:
  CBattleCharacter* ActorCharacter() const;
};

// The combatants any action of the actor would affect around its Target:
// actions of no area or that involve everyone count the whole field, those
// reaching a whole side or the fallen the target's half; a smaller area
// collapses to the whole field when one of those in it has ability 403.
TargetList GetActionTargets(int32_t action_id, int32_t actor);

// Advances every running action once, newest first; a finished one ends,
// finishes its actor's turn, closes its name boards and is deleted.
void RunBattleActions();
// Once per battle frame: a board for the newest action when it first becomes
// the newest, boards of older actions close, closed boards are removed.
void UpdateActionNameWindows();
