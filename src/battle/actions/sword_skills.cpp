/*
 * Plays sword techniques as frame-counted scripts: an Update runs the base Update first, hands
 * back a nonzero result at once, and otherwise poses, moves and strikes according to Frame,
 * returning 1 on its closing frame. Most hits go through Cut, which passes the target list to the
 * damage rules; the finisher calls those rules itself because it brings its own flags.
 * ReleaseParticipants comes on the frame of the last hit or soon after it, so earlier hits still
 * find the participants held. Effects that change after creation stay in EffectSlots, and CAct_15
 * also keeps its target and angle between frames.
 */
#include "battle/actions/sword_skills.h"

#include <cmath>

#include "battle/actions/action_helpers.h"
#include "battle/battle_character.h"
#include "battle/battle_effect.h"
#include "battle/battle_grid.h"
#include "battle/battle_scene.h"
#include "battle/damage_rules.h"
#include "battle/status_rules.h"
#include "database/status_data.h"
#include "game/sound_helpers.h"
#include "platform/draw.h"
#include "platform/random.h"

namespace {

// A physical hit is simply one that carries no element.
constexpr int32_t kPhysical = Element::None;
constexpr int32_t kSlashSound = 16, kHeavySound = 31, kBlinkSound = 11;

// A cut drawn the other way, upside down: flip 3 for a party member, 1 for
// an enemy.
int32_t CrossFlip(CBattleCharacter* actor) { return OnEnemySide(actor) ? 1 : 3; }

// Fixes the element to none and the extra flags to 0. The returned array runs parallel to the
// list, one result per target, and callers check it for null before indexing.
const int32_t* Cut(CBattleAction* action, const TargetList& list, int32_t power, int32_t base,
                   int32_t type, int32_t sound) {
  return ApplyAttackToTargets(list, action->Actor, power, base, type, kPhysical, 0, sound, action);
}

// Where a dash through `target` aims: the target's pixel place corrected by
// the difference of the two cell sizes.
void DanceCentre(CBattleCharacter* target, CBattleCharacter* actor, int32_t* m, int32_t* n) {
  // Half the size difference in pixels lines the two bodies up by their centres: a target of size
  // 2 and an actor of size 1 give 32 on both axes, equal sizes give 0.
  const int32_t grow = (CellSizeOf(target) - CellSizeOf(actor)) * 32;
  *m = grow + (target != nullptr ? static_cast<int32_t>(target->X) : 0);
  *n = grow + (target != nullptr ? static_cast<int32_t>(target->Y) : 0);
}

}  // namespace

// One blow at frame 10 between a wind-up and a follow-through; the frames from 13 to 35 only let
// the pose and the effects play out.
int32_t CAct_8::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  switch (Frame) {
    case 1:
      Pose(actor, 41, 16);
      break;
    case 10: {
      const TargetList list = GetTargets();
      Pose(actor, 45, 12);
      HitEffectOn(ChosenTarget(actor), 0, CrossFlip(actor));
      Cut(this, list, 160, 30, AttackType::Melee, kSlashSound);
      ReleaseParticipants();
      break;
    }
    case 13:
      Pose(actor, 37, 18);
      break;
    case 35:
      return 1;
    default:
      break;
  }
  return 0;
}

int32_t CAct_9::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  // Selects the pose row of the second cut: frames 4 and 7 use poses 44 and 40, frames 13 and 16
  // use 41 and 45.
  const int32_t h = Frame > 10 ? 1 : 0;
  switch (Frame) {
    case 1:
      Pose(actor, 36, 18);
      break;
    case 4:
    case 16: {
      Pose(actor, 44 + h, 12);
      const TargetList list = GetTargets();
      const int32_t f = SideFlip(actor);
      // The XOR with 2 mirrors the slash and the added 1 turns it upside down, so a side flip of 0
      // becomes 3 and one of 2 becomes 1, the same pair CrossFlip uses.
      HitEffectOn(ChosenTarget(actor), 0, Frame == 4 ? f : (f ^ 2) + 1);
      Cut(this, list, 90, 50, AttackType::Melee, kSlashSound);
      break;
    }
    case 7:
    case 13:
      Pose(actor, 40 + h, 8);
      break;
    case 19:
      // The release waits until both cuts are done, since the second one at frame 16 still needs
      // its targets.
      ReleaseParticipants();
      Pose(actor, 37, 18);
      break;
    case 40:
      return 1;
    default:
      break;
  }
  return 0;
}

int32_t CAct_10::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  switch (Frame) {
    case 1:
      Pose(actor, 36, 8);
      break;
    case 5: {
      const TargetList list = GetTargets();
      Pose(actor, 44, 12);
      HitEffectOn(ChosenTarget(actor), 0, SideFlip(actor));
      Cut(this, list, 150, 50, AttackType::Melee, kSlashSound);
      // Enemies lunge towards greater x and party members towards smaller x, the same convention
      // the other techniques follow.
      Lunge(actor, OnEnemySide(actor) ? 100 : -100, 0, 2);
      ReleaseParticipants();
      break;
    }
    case 7:
      Pose(actor, 40, 8);
      break;
    case 15:
      return 1;
    default:
      break;
  }
  return 0;
}

// Three equal hits at frames 4, 14 and 24, with the target area worked out afresh each frame. The
// first two are thrusts that share a case and differ only in direction; the third is an ordinary
// slash without a lunge.
int32_t CAct_12::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  const TargetList list = AreaAroundTarget(this, actor);
  const int32_t f = SideFlip(actor);
  const int32_t s = CellSizeOf(ChosenTarget(actor));
  switch (Frame) {
    case 1:
      Pose(actor, 38, 16);
      break;
    case 4:
    case 14: {
      // The second thrust goes back the other way.
      const int32_t flip = Frame == 4 ? f : f ^ 2;
      // Frame 10 turned the actor round for the wind-up. The thrust pose itself is drawn in the
      // usual facing while the effect and the lunge use the reversed flip, and frame 17 turns the
      // actor round again.
      if (Frame == 14) SetTurnAround(actor, false);
      Pose(actor, 49, 16);
      HitEffectOn(ChosenTarget(actor), 7, flip);
      // The reach grows with the target's size, so a larger body is still crossed. Flip 2 means
      // greater x: with f = 0 and s = 1 the lunges are -80 and then +80, equal and opposite.
      Lunge(actor, flip == 2 ? 80 * s : -80 * s, 0, 2);
      Cut(this, list, 100, 100, AttackType::Melee, kSlashSound);
      break;
    }
    case 7:
      Pose(actor, 46, 20);
      break;
    case 10:
      SetTurnAround(actor, true);
      Pose(actor, 38, 16);
      break;
    case 17:
      SetTurnAround(actor, true);
      Pose(actor, 46, 20);
      break;
    case 20:
      SetTurnAround(actor, false);
      Pose(actor, 36, 8);
      break;
    case 24:
      Pose(actor, 44, 12);
      HitEffectOn(ChosenTarget(actor), 0, f);
      ReleaseParticipants();
      Cut(this, list, 100, 100, AttackType::Melee, kSlashSound);
      break;
    case 27:
      Pose(actor, 40, 16);
      break;
    case 50:
      return 1;
    default:
      break;
  }
  return 0;
}

// Holds the charge for 59 frames and puts everything into the single hit at frame 60. The slash
// effect stays in slot 0 so that the code after the switch can fade it, which is done before the
// action ends at frame 95.
int32_t CAct_13::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  switch (Frame) {
    case 1:
      Pose(actor, 41, 32);
      break;
    case 15:
      Pose(actor, 45, 32);
      break;
    case 30:
      Pose(actor, 37, 64);
      break;
    case 60: {
      const TargetList list = GetTargets();
      Pose(actor, 40, 32);
      CBattleCharacter* chosen = ChosenTarget(actor);
      if (chosen != nullptr) {
        // With no chosen target the slot stays empty, and the fade below then has nothing to do.
        EffectSlots[0] = CreateBattleEffect(FrontEffects(), kEffectStretch, CentreX(chosen),
                                            CentreY(chosen), PackPair(32, SideFlip(actor)),
                                            PackPair(128, 128), BlendNormal, 0xFFFFFFFF);
      }
      FlashScreen(8);
      const int32_t* results = Cut(this, list, 240, 150, AttackType::SureMelee, kHeavySound);
      // Only a cut that landed may kill outright.
      for (int32_t i = 0; results != nullptr && i < list.Count; ++i) {
        // results[i] belongs to list[i], and a negative entry marks a target that was not hit.
        if (results[i] >= 0) InflictStatus(150, Actor, TargetIndex(list[i]), StatusId::Death, -1, true);
      }
      Lunge(actor, OnEnemySide(actor) ? 100 : -100, 0, 1);
      ReleaseParticipants();
      break;
    }
    case 95:
      return 1;
    default:
      break;
  }
  if (Frame >= 60 && EffectSlots[0] != nullptr) {
    const int32_t a = Frame - 60;
    if (a < 32) {
      // Takes 8 off the alpha byte each frame and leaves the colour bytes alone: a = 31 gives
      // 0x07FFFFFF. At a = 32 the product would wrap to 0 and show the slash at full strength
      // again, so it is killed on that frame instead.
      EffectSlots[0]->colour = 0xFFFFFFFFu - static_cast<uint32_t>(a) * 0x08000000u;
    } else {
      EffectSlots[0]->Kill();
      EffectSlots[0] = nullptr;
    }
  }
  return 0;
}

// Four blows of equal strength at frames 4, 22, 30 and 54. The leaps at frames 20 and 28 cross the
// target in opposite directions, so the lunge sign and the slash flip change from blow to blow.
int32_t CAct_14::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  const TargetList list = AreaAroundTarget(this, actor);
  if (actor != nullptr) actor->VelZ = -13;  // a leap falls back within a few frames
  const bool party = !OnEnemySide(actor);
  const int32_t s = CellSizeOf(ChosenTarget(actor));
  // Scaled by the target's size so that the actor clears a large body; the negated value carries
  // it back across.
  const int32_t toward = party ? -80 * s : 80 * s;  // a lunge at the enemy line
  // Lifts the actor to height 80 without moving it sideways. The downward VelZ set above brings it
  // down again, while the Lunge that follows supplies the horizontal travel.
  auto leap_up = [actor] {
    if (actor != nullptr) actor->WarpToPixel(static_cast<int32_t>(actor->X), static_cast<int32_t>(actor->Y), 80);
  };
  switch (Frame) {
    case 1:
      Pose(actor, 41, 16);
      break;
    case 4: {
      Pose(actor, 45, 16);
      HitEffectOn(ChosenTarget(actor), 0, party ? 3 : 1);
      Lunge(actor, toward, 0, 2);
      // Cut runs first as the argument, so the hop acts on the results of this very blow and only
      // the targets that were hit are thrown up.
      HopWhereHit(list, Cut(this, list, 120, 200, AttackType::Melee, kSlashSound), 25);
      break;
    }
    case 7:
      Pose(actor, 37, 20);
      break;
    case 20:
      Pose(actor, 36, 16);
      leap_up();
      Lunge(actor, -toward, 0, 6);
      break;
    case 22:
      Pose(actor, 44, 12);
      // The first leap has carried the actor past the target, so this slash is the mirror image of
      // the one at frame 30, after the leap back.
      HitEffectOn(ChosenTarget(actor), 0, party ? 2 : 0);
      HopWhereHit(list, Cut(this, list, 120, 200, AttackType::Melee, kSlashSound), 16);
      break;
    case 24:
    case 32:
      Pose(actor, 40, 16);
      break;
    case 26:
      SetTurnAround(actor, true);
      break;
    case 28:
      SetTurnAround(actor, false);
      Pose(actor, 36, 16);
      leap_up();
      Lunge(actor, toward, 0, 6);
      break;
    case 30:
      Pose(actor, 44, 12);
      HitEffectOn(ChosenTarget(actor), 0, SideFlip(actor));
      HopWhereHit(list, Cut(this, list, 120, 200, AttackType::Melee, kSlashSound), 16);
      break;
    case 40:
      SetTurnAround(actor, true);
      Pose(actor, 41, 32);
      break;
    case 54:
      SetTurnAround(actor, false);
      Pose(actor, 45, 16);
      FlashScreen(8);
      Lunge(actor, -toward, 0, 2);
      Cut(this, list, 120, 200, AttackType::Melee, kHeavySound);
      ReleaseParticipants();
      break;
    case 56:
      SetTurnAround(actor, true);
      Pose(actor, 37, 24);
      break;
    case 81:
      SetTurnAround(actor, false);
      break;
    case 90:
      return 1;
    default:
      break;
  }
  return 0;
}

// Eight dashes of eight frames: step 1 picks a target and an angle, steps 2 to 4 run through the
// poses with the hit on step 3, and step 5 sets the facing. The choice has to live in members
// because the later steps of the cycle need it. Frames 64 to 99 only let the remaining slashes
// fade.
int32_t CAct_15::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  if (Frame <= 63) {
    // Cycles of eight frames, each with its own pose triple.
    static constexpr int32_t kPoses[3][3] = {{38, 49, 46}, {41, 45, 37}, {36, 44, 40}};
    const int32_t* poses = kPoses[(Frame / 8) % 3];
    CBattleCharacter* target = CombatantAt(dance_target_);
    const double u = dance_angle_ * 0.01;
    switch (Frame % 8) {
      case 1: {
        // A new draw each cycle, so the same target can be struck several times.
        dance_target_ = PickRandomTargetInArea(ActionId, Actor);
        // 628 hundredths of a radian make one full turn, so the dash may come from any direction.
        dance_angle_ = Random(628);
        target = CombatantAt(dance_target_);
        const double v = dance_angle_ * 0.01;
        int32_t m = 0, n = 0;
        DanceCentre(target, actor, &m, &n);
        if (actor != nullptr) {
          // From the near side, through the target to its far side.
          actor->WarpToPixel(static_cast<int32_t>(m + std::cos(v) * 120),
                             static_cast<int32_t>(n + std::sin(v) * 120), 0);
          actor->MoveToPixel(static_cast<int32_t>(m - std::cos(v) * 80),
                             static_cast<int32_t>(n - std::sin(v) * 80), 5, false, false);
        }
        break;
      }
      case 2:
        Pose(actor, poses[0], 8);
        break;
      case 3: {
        Pose(actor, poses[1], 8);
        Cut(this, GetShotTargetsAt(this, dance_target_), 60, 170, AttackType::Melee, kSlashSound);
        if (target != nullptr) {
          // Converts to degrees, halves them and adds 90: a dance angle of 314 is 180 degrees,
          // halved to 90, giving 180. A full turn of the dash thus spans 180 steps of the effect's
          // angle.
          const int32_t angle = 90 + (dance_angle_ * 360 / 628) / 2;
          EffectSlots[(Frame / 8) % 16] =
              CreateBattleEffect(FrontEffects(), kEffectStretchRotate, CentreX(target),
                                 CentreY(target), PackPair(17, angle), PackPair(128, 0),
                                 BlendAdditive, 0xFFFFFFFF);
        }
        break;
      }
      case 4:
        Pose(actor, poses[2], 26);
        break;
      case 5:
        // A positive cosine means the dash runs towards smaller x. An enemy is turned round for
        // that direction, a party member for the opposite one, so both look where they are going.
        SetTurnAround(actor, (std::cos(u) > 0) == OnEnemySide(actor));
        break;
      default:
        break;
    }
  }
  if (Frame <= 99) {
    // Each slash opens out over its frames and fades from its ninth.
    for (int32_t j = 0; j < 16; ++j) {
      // Walks back from the current cycle, j cycles ago. The extra +16 keeps the index positive:
      // at frame 20 with j = 3 it is -1, which becomes 15. Wrapped indices fall on slots no cycle
      // has filled yet.
      CBattleEffect*& slash = EffectSlots[((Frame / 8 - j) % 16 + 16) % 16];
      if (slash == nullptr) continue;
      // Frames since the slash's cycle began. The slash made at frame 3 has c = 9 at frame 9,
      // where its alpha is 223, and is killed at frame 16.
      const int32_t c = 8 * j + Frame % 8;
      if (c > 15) {
        slash->Kill();
        slash = nullptr;
        continue;
      }
      slash->SetParamI(128, 100 * c);
      if (c >= 9) slash->colour = WhiteWithAlpha((16 - c) * 255 / 8);
    }
  }
  if (Frame == 64) ReleaseParticipants();
  if (Frame == 100) {
    dance_target_ = -1;
    dance_angle_ = 0;
    return 1;
  }
  return 0;
}

// Frames 1 to 179 blink the actor around the target, the burst starts at 180, and the release
// follows on the frame after the last slashes. Because the action ends at frame 220, Count divided
// by PerFrame must not exceed 40, or the burst would be cut off before its release.
int32_t CAct_SevenStars::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  CBattleCharacter* chosen = ChosenTarget(actor);
  // Guards the division below against a PerFrame of zero or less.
  const int32_t per_frame = PerFrame > 0 ? PerFrame : 1;
  // The remainder is dropped: a Count of 10 at 3 a frame gives 3 bursts and 9 slashes.
  const int32_t bursts = Count / per_frame;
  if (Frame == 1) SetFieldTint(180, 0x80000000u);
  if (Frame <= 179) {
    // The blinks come ever faster.
    const int32_t d = Frame < 41 ? 16 : Frame < 61 ? 12 : Frame < 81 ? 8 : Frame < 101 ? 6
                      : Frame < 121 ? 4 : Frame < 141 ? 2 : 1;
    // Appearances fall on frames 1, 16, 32, 48, 60, 64, 72 and so on. From frame 141 the interval
    // is 1, so the actor no longer vanishes between them.
    if (Frame == 1 || Frame % d == 0) {
      Pose(actor, 4, 2);
      // One of Count evenly spaced points on a circle of radius 80 around the target's centre.
      const int32_t o = Random(Count);
      const double u = Count != 0 ? o * 2 * kPi / Count : 0.0;
      if (actor != nullptr) {
        actor->WarpToPixel(static_cast<int32_t>(std::cos(u) * 80 + CentreX(chosen)) - 64,
                           static_cast<int32_t>(std::sin(u) * 80 + CentreY(chosen)) - 64, 0);
        // Facing the target from wherever on the circle it stands.
        actor->TurnAround = actor->IsEnemySide() != (u > 1.57 && u < 4.71);
      }
      PlaySE(kBlinkSound);
    } else if (actor != nullptr) {
      actor->WarpToPixel(9999, 9999, 0);  // out of sight between blinks
    }
  }
  if (Frame == 180) {
    SetFieldTint(1, 0);
    SetTurnAround(actor, false);
    Pose(actor, 40, 32);
    int32_t m = 0, n = 0;
    DanceCentre(chosen, actor, &m, &n);
    // The actor reappears 120 pixels beyond the target, on the side its lunges lead to, as if it
    // had already cut through.
    if (actor != nullptr) actor->WarpToPixel(OnEnemySide(actor) ? m + 120 : m - 120, n, 0);
    FlashScreen(16);
  }
  if (Frame >= 180 && Frame < 180 + bursts) {
    const TargetList list = GetTargets();
    CBattleCharacter* first = MainTarget(list);
    for (int32_t i = 0; i < per_frame; ++i) {
      ApplyAttackToTargets(list, Actor, Power, Base,
                           Flags != 0 ? AttackType::Melee : AttackType::SureMelee, kPhysical, Flags,
                           Sound, this);
      if (first != nullptr) {
        // Numbers the slashes across the whole burst and spreads them over a circle: with Count 12
        // and 2 a frame, the second slash of frame 181 is number 3 and gets 90 degrees. Count
        // cannot be 0 here, since there would be no bursts.
        const int32_t h = ((Frame - 180) * per_frame + i) * 360 / Count;
        CreateBattleEffect(FrontEffects(), kEffectTurnSpreadSlash, CentreX(first), CentreY(first),
                           PackPair(Image, h), PackPair(1600, 16), BlendAdditive, 0xFFFFFFFF);
      }
    }
    PlaySE(Sound);
  }
  if (Frame == 180 + bursts) ReleaseParticipants();
  return Frame >= 220 ? 1 : 0;
}
