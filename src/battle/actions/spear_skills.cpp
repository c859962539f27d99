/*
 * Nine spear attacks run as frame scripts, from a single thrust to a chain of 24 quick strikes
 * with a finisher. Damage goes through Strike, whose result array runs parallel to the target
 * list; scripts that react to a hit read it for a value of 0 or more. Small helpers play timed
 * poses, walk the actor round an ellipse and place sparks or slashes. Slot 0 holds the effect that
 * a script still changes after creating it, and the charging thrust uses slots 1 to 7 for dust.
 * ReleaseParticipants comes with or after the last strike of a script.
 */
#include "battle/actions/spear_skills.h"

#include <cmath>

#include "battle/battle_character.h"
#include "battle/battle_effect.h"
#include "battle/battle_grid.h"
#include "battle/battle_scene.h"
#include "battle/damage_rules.h"
#include "battle/status_rules.h"
#include "game/sound_helpers.h"
#include "platform/draw.h"
#include "platform/random.h"

namespace {

constexpr int32_t kPhysical = Element::None;

// Entry i of the returned array belongs to list[i], so a caller that reads it must keep the same
// list it passed in. The callers also allow for a null array.
const int32_t* Strike(CBattleAction* action, const TargetList& list, int32_t power, int32_t base,
                      int32_t type, int32_t element, int32_t flags, int32_t sound) {
  return ApplyAttackToTargets(list, action->Actor, power, base, type, element, flags, sound, action);
}

// The slash kept in slot 0 opens to 2400 pixels over its 16 frames, fading
// from its ninth, and goes at its sixteenth.
void GrowSlotSlash(CBattleEffect*& slash) {
  if (slash == nullptr) return;
  // The slash's own frame counter is used and not the action's, so the helper works whatever frame
  // created the slash and can be called on every frame.
  const int32_t c = slash->frame;
  if (c >= 16) {
    slash->Kill();
    slash = nullptr;
    return;
  }
  // The width grows by 150 a frame: 1200 at c 8 and 2250 at c 15, the last size shown.
  slash->SetParamI(128, c * 2400 / 16);
  // The fade goes from 223 at c 9 down to 31 at c 15.
  if (c >= 9) slash->colour = WhiteWithAlpha((16 - c) * 255 / 8);
}

// One step of the spin dance: the actor is put on the next point of a small
// ellipse around where it stands.
void SpinDanceStep(CBattleCharacter* actor, int32_t frame, int32_t e, double z) {
  if (actor == nullptr) return;
  // One turn takes 20 frames. The offset is added to the present position and reaches about 33
  // pixels across and 23 down; on frame 45 the sine is 1, so with e 1 the actor goes 33 pixels to
  // the right and keeps its height on the screen. A negative e mirrors both directions.
  const double a = frame * kPi / 10;
  const int32_t x = static_cast<int32_t>(std::sin(a) * 100 * e / 3 + static_cast<int32_t>(actor->X));
  const int32_t y = static_cast<int32_t>(static_cast<int32_t>(actor->Y) - std::cos(a) * 70 * e / 3);
  actor->WarpToPixel(x, y, z);
}

// Pose codes of a dance by frame; 0 where the frame changes nothing.
struct DancePose {
  int32_t frame, code, frames;
  int32_t turn;  // 1 TurnAround on, -1 off, 0 unchanged
};

// Looks up the entries for this exact frame, and frames without one leave the running pose alone.
// The facing is set before the pose starts.
void PlayDancePose(CBattleCharacter* actor, const DancePose* poses, size_t count, int32_t frame) {
  for (size_t i = 0; i < count; ++i) {
    if (poses[i].frame != frame) continue;
    if (poses[i].turn != 0) SetTurnAround(actor, poses[i].turn > 0);
    Pose(actor, poses[i].code, poses[i].frames);
  }
}

// A pair of random offsets around the actor's centre, 200 by 140 pixels.
void SparkPlace(CBattleCharacter* actor, bool y_first, int32_t* x, int32_t* y) {
  // Both branches give the same ranges, x from 0 to 199 and y from 0 to 139, and differ only in
  // which axis takes the first random number. Swapping them would change the places drawn from a
  // given random sequence.
  int32_t rx = 0, ry = 0;
  if (y_first) {
    ry = Random(140);
    rx = Random(200);
  } else {
    rx = Random(200);
    ry = Random(140);
  }
  *x = CentreX(actor) - 100 + rx;
  *y = CentreY(actor) - 70 + ry;
}

CBattleEffect* SlashAt(CBattleCharacter* at, int32_t image, int32_t angle, int32_t size,
                       int32_t frames) {
  // Without a target there is no slash and the result is null. The effect is not put in a slot
  // here, so a caller that wants to change it later has to keep the pointer.
  if (at == nullptr) return nullptr;
  return CreateBattleEffect(FrontEffects(), kEffectTurnSpreadSlash, CentreX(at), CentreY(at),
                            PackPair(image, angle), PackPair(size, frames), BlendAdditive,
                            0xFFFFFFFF);
}

}  // namespace

int32_t CAct_19::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  switch (Frame) {
    case 1:
      if (actor != nullptr) {
        // The step back is 60 pixels down the screen, and the lunge on frame 24 then goes 120 up,
        // through the starting point.
        actor->MoveToPixel(static_cast<int32_t>(actor->X), static_cast<int32_t>(actor->Y) + 60, 12,
                           true, false);
      }
      break;
    case 16:
      Pose(actor, 41, 16);
      break;
    case 24: {
      Lunge(actor, 0, -120, 4);
      const TargetList list = GetTargets();
      Pose(actor, 45, 12);
      CBattleCharacter* chosen = ChosenTarget(actor);
      // Only the beam depends on the chosen target; the strike below uses the list and runs either
      // way.
      if (chosen != nullptr) {
        EffectSlots[0] =
            CreateBattleEffect(FrontEffects(), kEffectStretch, CentreX(chosen), CentreY(chosen) + 240,
                               PackPair(17, 0), PackPair(64, 0), BlendAdditive, 0xFFFFFFFF);
      }
      Strike(this, list, 120, 50, AttackType::Melee, kPhysical, 0, 19);
      ReleaseParticipants();
      break;
    }
    case 27:
      Pose(actor, 37, 18);
      break;
    case 50:
      return 1;
    default:
      break;
  }
  // A beam rising up the column.
  if (EffectSlots[0] != nullptr) {
    // This runs after the switch, so the beam made on frame 24 is sized on that same frame,
    // starting from height 0. It then gains 96 a frame up to 480 on frame 29 while y rises by 48,
    // half as much, which keeps the lower end in place for an image drawn around its middle.
    if (Frame <= 29) {
      EffectSlots[0]->SetParamI(64, 96 * (Frame - 24));
      EffectSlots[0]->y -= 48;
    } else {
      EffectSlots[0]->Kill();
      EffectSlots[0] = nullptr;
    }
  }
  return 0;
}

int32_t CAct_20::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  if (Actor >= kPartyFirst && Actor < kPartyFirst + kPartyCount) {
    // A party member holds one pose and swings its weapon.
    if (Frame == 1) Pose(actor, 38, 64);
    // Eight steps of 45 degrees make one full turn: frame 11 gives a quarter of pi and frame 18
    // gives 2 * pi.
    if (Frame >= 11 && Frame <= 18 && actor != nullptr)
      actor->SetWeaponAngle((2 * Frame - 20) * kPi * 0.125);
  } else {
    // Characters outside the party range go through four poses instead, as pairs of frame and pose
    // code.
    static constexpr int32_t kPoses[][2] = {{1, 41}, {10, 45}, {13, 37}, {20, 38}};
    for (const auto& p : kPoses)
      if (p[0] == Frame) Pose(actor, p[1], 64);
  }
  if (Frame == 10) PlaySE(18);
  if (Frame == 30) {
    const TargetList list = GetTargets();
    Pose(actor, 50, 24);
    CBattleCharacter* first = MainTarget(list);
    if (first != nullptr) {
      EffectSlots[0] = CreateBattleEffect(FrontEffects(), kEffectStretchRotate, CentreX(first),
                                          CentreY(first), PackPair(17, 90), PackPair(128, 0),
                                          BlendAdditive, 0xFFFFFFFF);
    }
    Strike(this, list, 120, 50, AttackType::Melee, kPhysical, AttackFlag::CritTimes4, 19);
    if (actor != nullptr) {
      // The actor dashes past the targets towards the opposite edge, to the right from the enemy
      // side and to the left from the other. The list and the slash were taken before this move.
      actor->MoveToPixel(actor->IsEnemySide() ? 600 : -40, static_cast<int32_t>(actor->Y), 4, false,
                         false);
    }
    ReleaseParticipants();
  }
  // Called on every frame and does nothing while the slot is empty. The slash made on frame 30 has
  // its 16 frames behind it well before the script ends on 60.
  GrowSlotSlash(EffectSlots[0]);
  return Frame == 60 ? 1 : 0;
}

int32_t CAct_21::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  switch (Frame) {
    case 1:
      Pose(actor, 24, 16);
      break;
    case 10: {
      const TargetList list = GetTargets();
      Pose(actor, 44, 12);
      HitEffectOn(ChosenTarget(actor), 24, SideFlip(actor));
      const int32_t* results =
          Strike(this, list, 140, 50, AttackType::Melee, kPhysical, AttackFlag::Ground, 17);
      // Only targets that were really hit, with a result of 0 or more, can have their action
      // cancelled; a null array skips the loop.
      for (int32_t i = 0; results != nullptr && i < list.Count; ++i) {
        if (results[i] >= 0) TryCancelAction(TargetIndex(list[i]), Actor, 100);
      }
      ReleaseParticipants();
      break;
    }
    case 13:
      Pose(actor, 40, 16);
      break;
    case 35:
      return 1;
    default:
      break;
  }
  return 0;
}

int32_t CAct_22::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  int32_t dx = 0, dy = 0;
  // Worked out again every frame: the blade follows a target that moves, so
  // the hit and the end fire on the first frame at or past their time.
  const int32_t flight =
      static_cast<int32_t>(ComputeStepToward(actor != nullptr ? actor->Target : -1, Actor, 32.0, &dx, &dy));
  if (Frame == 1) Pose(actor, 41, 16);
  if (Frame == 14) {
    PlaySE(18);
    CreateBattleEffect(FrontEffects(), kEffectMove, CentreX(actor), CentreY(actor),
                       PackEffectVector(dx, dy), 14, BlendAdditive, 0xFFFFFFFF);
    Pose(actor, 45, 16);
  }
  if (Frame == 17) Pose(actor, 37, 16);
  // The blade leaves on frame 14, so its flight is counted from there: 320 pixels at 32 a frame
  // are 10 frames, which puts the hit on 24 and the end on 45.
  if (hit_.Due(Frame, flight + 14)) {
    Strike(this, GetTargets(), 160, 80, AttackType::Ranged, Element::Wind, 0, 16);
    ReleaseParticipants();
  }
  return end_.Due(Frame, flight + 35) ? 1 : 0;
}

int32_t CAct_23::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  // Entries with turn 1 are paired with a later -1, on frames 7 and 13 and again on 37 and 43, so
  // the dance leaves the actor facing as it began. A new entry that turns the actor needs its
  // counterpart.
  static constexpr DancePose kPoses[] = {
      {1, 36, 20, 0},  {3, 44, 12, 0},  {5, 40, 16, 0},  {7, 41, 12, 1},  {9, 45, 12, 0},
      {11, 37, 16, 0}, {13, 36, 18, -1}, {15, 44, 12, 0}, {17, 40, 16, 0}, {20, 41, 16, 0},
      {31, 41, 16, 0}, {33, 45, 12, 0}, {35, 37, 18, 0}, {37, 36, 16, 1}, {39, 44, 12, 0},
      {41, 40, 12, 0}, {43, 41, 16, -1}, {45, 45, 12, 0}, {47, 37, 20, 0},
  };
  if (Frame == 1) PlaySE(28);
  PlayDancePose(actor, kPoses, std::size(kPoses), Frame);
  const int32_t e = SideSign(actor);
  // The jump of 100 pixels comes before this frame's first dance step, so the whole ellipse is
  // walked from the new place.
  if (Frame == 31 && actor != nullptr) {
    actor->WarpToPixel(static_cast<int32_t>(actor->X) + 100 * e, static_cast<int32_t>(actor->Y), 0);
  }
  if (Frame == 35) {
    Strike(this, GetTargets(), 170, 100, AttackType::Melee, kPhysical, 0, 19);
    ReleaseParticipants();
  }
  if (Frame >= 31 && Frame <= 49) {
    int32_t flip = SideFlip(actor);
    // About half of the sparks get the other flip: bit 1 is toggled and bit 0 is set, so 0 becomes
    // 3 and 2 becomes 1.
    if (Random(2) == 1) flip = (flip ^ 2) | 1;
    int32_t x = 0, y = 0;
    SparkPlace(actor, true, &x, &y);
    CreateBattleEffect(FrontEffects(), kEffectLarge, x, y, 16, flip, BlendAdditive, 0xFFFFFFFF);
    SpinDanceStep(actor, Frame, e, 0.0);
  }
  return Frame == 81 ? 1 : 0;
}

int32_t CAct_24::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  CBattleCharacter* chosen = ChosenTarget(actor);
  const int32_t e = SideSign(actor);
  switch (Frame) {
    case 1:
      if (chosen != nullptr && actor != nullptr) {
        SetForcedPose(chosen, 0, -1, true);
        // Pulled in onto the actor's own cell, against the spear.
        chosen->MoveToCell(actor->Column, actor->Row, 50, actor->GetCellSize(), false, false);
        SetForcedPose(chosen, 64, 0, true);
      }
      PlaySE(12);
      Pose(actor, 38, 64);
      SetFieldTint(48, 0x80000000u);
      break;
    case 60: {
      const TargetList list = GetTargets();
      Pose(actor, 49, 64);
      if (actor != nullptr) {
        actor->MoveToPixel(static_cast<int32_t>(actor->X) + 40 * e, static_cast<int32_t>(actor->Y), 1,
                           false, true);
      }
      FlashScreen(8);
      const int32_t* results = Strike(this, list, 420, 150, AttackType::Melee, kPhysical, 0, 36);
      // The targets that were hit are held in a forced pose; a target that was missed keeps the
      // pose it had.
      for (int32_t i = 0; results != nullptr && i < list.Count; ++i) {
        CBattleCharacter* c = CombatantAt(TargetIndex(list[i]));
        if (results[i] >= 0 && c != nullptr) SetForcedPose(c, 70, 34, true);
      }
      break;
    }
    case 100:
      SetFieldTint(7, 0x80000000u);
      Pose(actor, 46, 30);
      if (actor != nullptr) {
        actor->MoveToPixel(static_cast<int32_t>(actor->X) + 160 * e, static_cast<int32_t>(actor->Y), 4,
                           false, true);
      }
      // The chosen target has stood on the actor's cell since frame 1 and is sent home only now,
      // 40 frames after the strike. The participants are released at this point and not with the
      // damage, when it was still away from its own cell.
      if (chosen != nullptr) {
        chosen->ReturnToCell(30, true, true);
        chosen->TurnAround = true;
      }
      ReleaseParticipants();
      break;
    case 130:
      // TurnAround was switched on for the way back, which was given 30 frames from 100, and has
      // to be cleared before the action ends or the target would stay turned.
      SetTurnAround(chosen, false);
      return 1;
    default:
      break;
  }
  return 0;
}

int32_t CAct_25::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  CBattleCharacter* chosen = ChosenTarget(actor);
  // This script takes its side from the chosen target, not the actor.
  const bool at_enemies = OnEnemySide(chosen);
  if (Frame == 1) {
    const int32_t s = CellSizeOf(actor);
    // The stopping point is a fixed place on the target's half, 240 or 400 across and 200 down,
    // measured to the actor's centre; 64 pixels per unit of cell size turn it into a corner.
    const int32_t b = at_enemies ? 240 : 400;
    if (actor != nullptr) actor->MoveToPixel(b - 64 * s, 200 - 64 * s, 40, true, false);
    Pose(actor, 36, 40);
    SetTurnAround(actor, false);
  }
  if (Frame <= 37) Pose(actor, Frame % 2 == 1 ? 12 : 8, 2);
  if (Frame == 38) Pose(actor, 44, 10);
  if (Frame == 41) {
    const TargetList list = GetTargets();
    Pose(actor, 40, 10);
    PlaySE(36);
    // The strike is worked out as an argument, so its results exist before the hop, and only
    // targets that were hit are thrown up. This first strike carries the Ground flag, and the
    // second, on frame 65, carries AntiAir.
    HopWhereHit(list, Strike(this, list, 110, 200, AttackType::Melee, kPhysical, AttackFlag::Ground, 36),
                40);
    if (chosen != nullptr) {
      CreateBattleEffect(BackEffects(), kEffectLargeSpread, CentreX(chosen),
                         GetScreenGroundY(chosen) + 32, PackPair(22, 0), PackPair(1280, 20),
                         BlendAdditive, 0xFFFFFFFF);
    }
  }
  if (Frame == 50) {
    Pose(actor, 41, 20);
    HopInPlace(actor, 30);
  }
  if (Frame >= 41 && Frame <= 60) {
    // The swing is at most 9 pixels on frame 41 and its strength reaches 0 on frames 59 and 60, so
    // the field is left at rest when this block stops running.
    BattleScene.ShakeX = static_cast<int32_t>(std::cos(Frame * 5.23) * ((60 - Frame) / 2));
  }
  if (Frame >= 61 && Frame <= 79) {
    static constexpr DancePose kPoses[] = {
        {61, 41, 16, 0}, {63, 45, 12, 0}, {65, 37, 18, 0}, {67, 36, 16, 1}, {69, 44, 12, 0},
        {71, 40, 12, 0}, {73, 41, 16, -1}, {75, 45, 12, 0}, {77, 37, 20, 0},
    };
    const int32_t e = at_enemies ? -1 : 1;
    const int32_t flip = at_enemies ? 0 : 2;
    if (Frame % 4 == 0) PlaySE(16);
    PlayDancePose(actor, kPoses, std::size(kPoses), Frame);
    if (Frame == 65) {
      const TargetList list = GetTargets();
      HopInPlace(actor, 20);
      HopWhereHit(list,
                  Strike(this, list, 110, 200, AttackType::Melee, kPhysical, AttackFlag::AntiAir, 19),
                  20);
      ReleaseParticipants();
    }
    int32_t x = 0, y = 0;
    SparkPlace(actor, false, &x, &y);
    CreateBattleEffect(FrontEffects(), kEffectStandard, x, y, 28, flip, BlendAdditive, 0xFFFFFFFF);
    // The actor's own Z is handed through because it hops during this dance; a fixed 0, as in the
    // dance of CAct_23, would put it back on the ground at each step.
    SpinDanceStep(actor, Frame, e, actor != nullptr ? actor->Z : 0.0);
  }
  return Frame == 121 ? 1 : 0;
}

int32_t CAct_26::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  CBattleCharacter* chosen = ChosenTarget(actor);
  const int32_t e = SideSign(actor);
  if (Frame == 1 && actor != nullptr && chosen != nullptr) {
    // The slow walk only covers the approach; on frame 64 the thrust gives the actor a new
    // destination.
    actor->MoveToCell(chosen->Column, chosen->Row, 512, chosen->GetCellSize(), false, false);
  }
  if (Frame >= 2 && Frame <= 62 && Frame % 2 == 0) {
    // Dust kicked up by the slow advance, behind the actor's feet or before.
    const int32_t k = (Frame / 2) % 7 + 1;
    const int32_t rx = Random(96);
    const int32_t ry = Random(32);
    // Puffs with ry up to 16 lie higher on the screen and go behind the characters; those from 17
    // to 31 are nearer and go in front.
    CBattleEffect* list = 24 + ry <= 40 ? BackEffects() : FrontEffects();
    EffectSlots[k] = CreateBattleEffect(list, kEffectStretch, CentreX(actor) - 48 + rx,
                                        GetScreenGroundY(actor) + 24 + ry,
                                        PackPair(61, SideFlip(actor)), 0, BlendAdditive, 0xFFFFFFFF);
  }
  if (Frame < 64 && Frame % 6 == 0) PlaySE(28);
  if (Frame == 64 && actor != nullptr) {
    // The distance is measured from where the walk has brought the actor by now. With dx -200 the
    // product below is 260, and taking it away moves the actor 260 pixels to the left, 60 beyond
    // the target.
    const int32_t dx = (chosen != nullptr ? static_cast<int32_t>(chosen->X) : 0) - static_cast<int32_t>(actor->X);
    const int32_t dy = (chosen != nullptr ? static_cast<int32_t>(chosen->Y) : 0) - static_cast<int32_t>(actor->Y);
    // Through the target to 1.3 times its distance.
    actor->MoveToPixel(static_cast<int32_t>(actor->X) - static_cast<int32_t>(dx * -1.3),
                       static_cast<int32_t>(actor->Y) - static_cast<int32_t>(dy * -1.3), 2, false,
                       false);
    const TargetList list = GetTargets();
    FlashScreen(8);
    if (chosen != nullptr) {
      // Turns the angle into degrees by way of hundredths of a radian, 314 being half a turn. For
      // a thrust straight to the left atan2 gives pi, so -314 * 360 / 314 / 2 is -180 and the
      // slash is drawn at 90 + 180, or 270.
      const int32_t q = (static_cast<int32_t>(-100 * std::atan2(dy, dx)) * 360 / 314) / 2;
      EffectSlots[0] = CreateBattleEffect(FrontEffects(), kEffectStretchRotate, CentreX(chosen),
                                          CentreY(chosen), PackPair(17, 90 - q), PackPair(128, 0),
                                          BlendAdditive, 0xFFFFFFFF);
    }
    const int32_t* results = Strike(this, list, 700, 300, AttackType::Melee, kPhysical, 0, 31);
    bool landed = false;
    for (int32_t i = 0; results != nullptr && i < list.Count; ++i) landed = landed || results[i] >= 0;
    // The price is paid only if something was hit. Half is rounded down, so 101 HP becomes 51 and
    // an actor at 1 HP keeps it: this cost alone cannot bring it to 0.
    if (landed) actor->HP -= actor->HP / 2;  // once, however many were hit
    ReleaseParticipants();
    Pose(actor, 46, 30);
  }
  GrowSlotSlash(EffectSlots[0]);
  for (int32_t k = 1; k <= 7; ++k) {
    CBattleEffect*& puff = EffectSlots[k];
    if (puff == nullptr) continue;
    const int32_t c = puff->frame;
    // The slot is emptied together with the kill, so the frames after it skip the puff until a new
    // one is made there.
    if (c >= 12) {
      puff->Kill();
      puff = nullptr;
      continue;
    }
    // A puff grows by 12 pixels a frame in both directions, drifts against e and upwards, and
    // fades evenly: alpha 255 at c 0, 127 at c 6 and 21 at c 11.
    puff->SetParamI(12 * c, 12 * c);
    puff->x -= 4 * e;
    puff->y -= 5;
    puff->colour = WhiteWithAlpha((12 - c) * 255 / 12);
  }
  if (Frame == 111) {
    // Clears whatever is still held, slash or dust, before the action ends.
    for (CBattleEffect*& slot : EffectSlots) {
      if (slot == nullptr) continue;
      slot->Kill();
      slot = nullptr;
    }
    return 1;
  }
  return 0;
}

int32_t CAct_27::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  CBattleCharacter* chosen = ChosenTarget(actor);
  // Used at the start of each quick strike and again before the finisher. It does nothing unless
  // both characters exist.
  auto warp_to_target = [actor, chosen] {
    if (actor != nullptr && chosen != nullptr)
      actor->WarpToCell(chosen->Column, chosen->Row, chosen->GetCellSize());
  };
  if (Frame == 1) {
    PlaySE(28);
    Pose(actor, 38, 64);
    SetFieldTint(16, 0xB0000000u);
  }
  // Eight steps of 45 degrees, from 0 on frame 2 to 315 degrees on frame 9.
  if (Frame >= 2 && Frame <= 9 && actor != nullptr) actor->SetWeaponAngle((2 * Frame - 4) * kPi * 0.125);
  // These 96 frames hold 24 rounds of four: step onto the target, strike and slip aside, change
  // pose, wait. The strikes fall on frames 17, 21 and so on to 109, and the targets are read again
  // for each.
  if (Frame >= 16 && Frame <= 111) {
    switch ((Frame - 16) % 4) {
      case 0:
        Pose(actor, 38, 64);
        warp_to_target();
        break;
      case 1: {
        Pose(actor, 49, 64);
        const TargetList list = GetTargets();
        Strike(this, list, 20, 400, AttackType::Melee, kPhysical, 0, 19);
        // Each strike comes from a little other angle around the target.
        const int32_t g = static_cast<int32_t>(std::sin(Frame * 0.25) * 10 + 90);
        // g swings between 80 and 100 degrees and serves both the actor's place and the angle of
        // the slash, so the two stay matched.
        const double radians = g * kPi / 180;
        if (actor != nullptr) {
          // The actor ends 40 pixels from the target, almost straight to its left: at 90 degrees
          // that is 40 across and nothing down. The 64 turns the centre into a corner.
          actor->MoveToPixel(static_cast<int32_t>(CentreX(chosen) - std::sin(radians) * 40) - 64,
                             static_cast<int32_t>(std::cos(radians) * 40 + GetScreenGroundY(chosen)) - 64,
                             2, false, false);
        }
        SlashAt(MainTarget(list), 17, g, 3000, 32);
        break;
      }
      case 2:
        Pose(actor, 46, 64);
        break;
      default:
        break;
    }
  }
  if (Frame == 112) {
    PlaySE(28);
    Pose(actor, 38, 64);
    warp_to_target();
  }
  // Two full turns in steps of 45 degrees, from 0 on frame 112 to 4 * pi on frame 128.
  if (Frame >= 112 && Frame <= 128 && actor != nullptr) actor->SetWeaponAngle((2 * Frame - 224) * kPi * 0.125);
  if (Frame == 144) {
    Pose(actor, 49, 64);
    const TargetList list = GetTargets();
    if (actor != nullptr && chosen != nullptr) {
      // The 164 is 100 pixels of distance plus 64 from centre to corner, so the finisher is struck
      // from further off than the quick strikes.
      actor->MoveToPixel(CentreX(chosen) - 164, GetScreenGroundY(chosen) - 64, 2, false, false);
    }
    Strike(this, list, 250, 400, AttackType::Melee, kPhysical, 0, 31);
    SlashAt(MainTarget(list), 17, 90, 3000, 32);
    FlashScreen(8);
    // The participants are released with the finisher and not during the quick strikes, which
    // still need the target.
    ReleaseParticipants();
  }
  if (Frame == 146) Pose(actor, 46, 16);
  return Frame == 167 ? 1 : 0;
}
