/*
 * Plays the basic weapon attacks as scripts that advance by one call of Update at a time. After
 * the base class has had its turn, the frame number decides which pose, effect, sound or damage
 * comes next, and a result of 1 ends the action. Damage falls once, on the targets gathered at
 * that moment, and the participants are released on the same frame, before the closing poses have
 * run out. Most scripts use fixed frames; the arrow's times follow from its distance to the
 * target.
 */
#include "battle/actions/attack_actions.h"

#include "battle/battle_character.h"
#include "battle/battle_effect.h"
#include "battle/battle_grid.h"
#include "battle/battle_scene.h"
#include "battle/damage_rules.h"
#include "game/sound_helpers.h"
#include "platform/draw.h"

namespace {

constexpr int32_t kPhysical = Element::None;

}  // namespace

int32_t CActNormalAttack::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  // The cases match exact numbers, so each step happens on its own frame and has no second chance
  // later, unlike a TimedEvent.
  switch (Frame) {
    case 1:
      Pose(actor, 36, 8);
      break;
    case 4: {
      // Gathered once for both uses, so the flash sits on the first character of the very list
      // that takes the damage. An empty list shows no flash.
      const TargetList list = GetTargets();
      Pose(actor, 44, 12);
      HitEffectOn(MainTarget(list), Image, SideFlip(actor));
      ApplyAttackToTargets(list, Actor, Power, 0, AttackType::Melee, kPhysical, 0, Sound, this);
      ReleaseParticipants();
      break;
    }
    case 7:
      Pose(actor, 40, 16);
      break;
    case 30:
      return 1;
    default:
      break;
  }
  return 0;
}

int32_t CActThrust::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  switch (Frame) {
    case 1:
      Pose(actor, 38, 16);
      break;
    case 4: {
      const TargetList list = GetTargets();
      Pose(actor, 49, 16);
      // The flash goes to the character the actor aimed at, while the damage goes to the whole
      // list, so the flash does not depend on whom the list holds.
      HitEffectOn(ChosenTarget(actor), 2, SideFlip(actor));
      ApplyAttackToTargets(list, Actor, 100, 0, AttackType::Melee, kPhysical, 0, 19, this);
      ReleaseParticipants();
      break;
    }
    case 7:
      Pose(actor, 46, 16);
      break;
    case 30:
      return 1;
    default:
      break;
  }
  return 0;
}

int32_t CActShoot::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  // -1 stands for no target when the actor is missing; the step is still computed every frame.
  const int32_t target = actor != nullptr ? actor->Target : -1;
  int32_t dx = 0, dy = 0;
  // Worked out again every frame: the target may move while the arrow flies,
  // so the hit and the end fire on the first frame at or past their time.
  const int32_t flight = static_cast<int32_t>(ComputeStepToward(target, Actor, 48.0, &dx, &dy));
  if (Frame == 1) Pose(actor, 48, 16);
  if (Frame == 4) {
    PlaySE(20);
    // The arrow gets the step as measured on this frame. A target that moves afterwards changes
    // the time of the hit below, not the values packed here.
    CreateBattleEffect(&BattleScene.FrontEffectList, kEffectMove, CentreX(actor), CentreY(actor),
                       PackEffectVector(dx, dy), 4, BlendAdditive, 0xFFFFFFFF);
    Pose(actor, 39, 20);
  }
  // The 4 is the frame on which the arrow leaves: a flight of 10 frames hits on frame 14 and ends
  // the action on frame 40.
  if (hit_.Due(Frame, flight + 4)) {
    ApplyAttackToTargets(GetTargets(), Actor, Power, 0, AttackType::Ranged, kPhysical, 0, 16, this);
    ReleaseParticipants();
  }
  // Has to stay below the hit. If the flight suddenly shortens, say from 60 to 10 on frame 45,
  // both events are due at once, and the damage must be dealt before the script returns.
  if (end_.Due(Frame, flight + 30)) return 1;
  return 0;
}

int32_t CActLaser::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  switch (Frame) {
    case 1: {
      Pose(actor, 48, 16);
      ApplyAttackToTargets(GetTargets(), Actor, 100, 0, AttackType::Beam, kPhysical, 0, 30, this);
      CBattleCharacter* target = ChosenTarget(actor);
      const int32_t x1 = CentreX(actor), y1 = CentreY(actor);
      // Without a target the aim is one pixel to the right, so the line still has a direction. The
      // line runs 1024 times the distance, far past the target: from (100, 200) towards (400, 150)
      // it ends at (307300, -51000).
      const int32_t tx = target != nullptr ? CentreX(target) : x1 + 1;
      const int32_t ty = target != nullptr ? CentreY(target) : y1;
      EffectSlots[0] =
          CreateBattleEffect(&BattleScene.FrontEffectList, kEffectLine, x1, y1,
                             x1 + 1024 * (tx - x1), y1 + 1024 * (ty - y1), BlendAdditive, 0xFFFF0000);
      if (EffectSlots[0] != nullptr) EffectSlots[0]->SetParamI(240, 0);
      ReleaseParticipants();
      break;
    }
    case 3:
      // The line is on show for frames 1 and 2 only. The slot is cleared so that nothing reaches
      // the killed effect through it.
      if (EffectSlots[0] != nullptr) EffectSlots[0]->Kill();
      EffectSlots[0] = nullptr;
      break;
    case 25:
      return 1;
    default:
      break;
  }
  return 0;
}

// A long wind-up before a late hit. The pose of frame 7 is asked to last 40 frames, but the forced
// one on frame 25 cuts it short; moving the hit means keeping it within that span. The damage call
// also passes 30 where the normal attack passes 0.
int32_t CActHardAttack::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  switch (Frame) {
    case 1:
      PlaySE(18);
      Pose(actor, 40, 22);
      break;
    case 4:
      Pose(actor, 44, 12);
      break;
    case 7:
      Pose(actor, 36, 40);
      break;
    case 25: {
      const TargetList list = GetTargets();
      Pose(actor, 44, 12);
      HitEffectOn(ChosenTarget(actor), Image, SideFlip(actor));
      ApplyAttackToTargets(list, Actor, Power, 30, AttackType::Melee, kPhysical, 0, Sound, this);
      ReleaseParticipants();
      break;
    }
    case 28:
      Pose(actor, 40, 12);
      break;
    case 45:
      return 1;
    default:
      break;
  }
  return 0;
}

// The damage falls once, on frame 5 during the first swing; the turn and the second swing after it
// are only for show.
int32_t CActSpinAttack::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  // f is 0 for the party and 2 for the enemy side. The second swing uses (f ^ 2) | 1, which turns
  // 0 into 3 and 2 into 1.
  const int32_t f = SideFlip(actor);
  switch (Frame) {
    case 1:
      Pose(actor, 41, 16);
      break;
    case 3:
      Pose(actor, 45, 12);
      CreateBattleEffect(&BattleScene.FrontEffectList, kEffectLarge, CentreX(actor), CentreY(actor),
                         16, f, BlendAdditive, 0xFFFFFFFF);
      break;
    case 5:
      Pose(actor, 37, 18);
      ApplyAttackToTargets(GetTargets(), Actor, Power, Base, AttackType::Melee, kPhysical, 0, 16,
                           this);
      ReleaseParticipants();
      break;
    case 7:
      // Holds until frame 13 sets it back. The poses in between show the actor's back half of the
      // spin, and without the reset the actor would stay turned after the action.
      if (actor != nullptr) actor->TurnAround = true;
      Pose(actor, 36, 16);
      break;
    case 9:
      Pose(actor, 44, 12);
      break;
    case 11:
      Pose(actor, 40, 12);
      // Mirrored the other way and upside down.
      CreateBattleEffect(&BattleScene.FrontEffectList, kEffectLarge, CentreX(actor), CentreY(actor),
                         16, (f ^ 2) | 1, BlendAdditive, 0xFFFFFFFF);
      break;
    case 13:
      if (actor != nullptr) actor->TurnAround = false;
      Pose(actor, 41, 16);
      break;
    case 15:
      Pose(actor, 45, 12);
      break;
    case 17:
      Pose(actor, 37, 20);
      break;
    case 40:
      return 1;
    default:
      break;
  }
  return 0;
}
