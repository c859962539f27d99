/*
 * Plays four sword techniques as frame scripts. Each Update runs the base class first and stops
 * when that returns non-zero; otherwise it does what the current Frame calls for, returning 0 to
 * go on and 1 at its end. Poses, moves and effects build up to the frame of the blow, where Strike
 * applies the damage, and ReleaseParticipants follows once the last blow has fallen. Nearly
 * everything is worked out afresh on each call, so what must outlive a frame, such as the rock
 * spikes, sits in EffectSlots.
 */
#include "battle/actions/elemental_swords.h"

#include <cmath>

#include "battle/actions/action_helpers.h"
#include "battle/battle_character.h"
#include "battle/battle_effect.h"
#include "battle/battle_grid.h"
#include "battle/battle_scene.h"
#include "battle/damage_rules.h"
#include "game/sound_helpers.h"
#include "platform/draw.h"
#include "platform/random.h"

namespace {

// Fixes the attacker and the base value of 100 for the techniques here, so they differ only in
// power, type, element, flags and sound. The results are passed back, though the callers here make
// no use of them.
const int32_t* Strike(CBattleAction* action, const TargetList& list, int32_t power, int32_t type,
                      int32_t element, int32_t flags, int32_t sound) {
  return ApplyAttackToTargets(list, action->Actor, power, 100, type, element, flags, sound, action);
}

// The test is relative to the actor: true when its target stands on the side opposing it. Without
// an actor it is false, so directions fall back to leftward.
bool TowardParty(CBattleAction* action, CBattleCharacter* actor) {
  return actor != nullptr && IsOpposingSide(actor->Target, action->Actor);
}

}  // namespace

int32_t CAct_180::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  CBattleCharacter* chosen = ChosenTarget(actor);
  const bool toward = TowardParty(this, actor);
  // The leap ends in column 4 on the target's row. The column count of the dash below starts from
  // 4, so the two must be changed together.
  if (Frame == 8 && chosen != nullptr) actor->MoveToCell(4, chosen->Row, 16, 1, true, false);
  if (Frame == 24) {
    Pose(actor, 36, 32);
    FlashCharacter(Actor, BlendFlatAdditive, 0xFFFF0000);
    PlaySE(23);
  }
  if (Frame == 48) {
    Pose(actor, 44, 24);
    // The actor keeps its own Y, so the dash stays on the row that the leap chose.
    actor->MoveToPixel(toward ? 560 : 0, static_cast<int32_t>(actor->Y), 8, false, false);
  }
  if (Frame == 52) Pose(actor, 40, 24);
  // Eleven frames of 24 flames each. The sign s is opposite to the dash, so both the start offset
  // and the sideways speed of 0 to 9 pixels point behind the actor.
  if (Frame >= 48 && Frame <= 58) {
    // The flames trail behind the dash.
    const int32_t s = toward ? -1 : 1;
    for (int32_t i = 0; i < 24; ++i) {
      const int32_t vx = Random(1000) * s / 100;
      const int32_t vy = (Random(300) - 500) / 100;
      const int32_t dy = Random(60) - 30;
      const int32_t dx = Random(60) - 30;
      CreateBattleEffect(FrontEffects(), kEffectFallParticle, CentreX(actor) - 32 * s + dx,
                         GetScreenGroundY(actor) + dy, PackEffectVector(vx, vy), PackPair(10, 32),
                         BlendAdditive, 0xFFFFFFFF);
    }
    // The dash passes one column every second frame. At frame 52, k is 2, which gives column 6
    // going right or column 2 going left; the last step, at frame 58, gives 9 or -1.
    if (Frame % 2 == 0) {
      PlaySE(22);
      const int32_t k = (Frame - 48) / 2;
      const int32_t column = toward ? 4 + k : 4 - k;
      // The list is fetched again for each step, and ConsumeCharge runs before the blows even when
      // nobody stands in this column.
      const TargetList list = GetTargets();
      ConsumeCharge(this);
      // Each character is struck once, when the dash reaches its column.
      for (int32_t entry : list) {
        CBattleCharacter* c = CombatantAt(TargetIndex(entry));
        if (c == nullptr || c->Column != column) continue;
        // The entry is copied whole, because it packs more than the index that TargetIndex takes
        // out of it. Strike then sees the same entry as in the full list.
        TargetList one;
        one.Add(entry);
        Strike(this, one, 200, AttackType::Melee, Element::Fire, 0, 22);
      }
    }
  }
  // One frame after the last step of the dash, so no column is struck after the release.
  if (Frame == 59) ReleaseParticipants();
  return Frame >= 80 ? 1 : 0;
}

// The gathering light leads up to a single strike at frame 34. The sounds at frames 37 and 40 are
// echoes and deal no further damage.
int32_t CAct_181::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  const TargetList list = GetTargets();
  switch (Frame) {
    case 1:
      PlaySE(5);
      // The light starts in a ring around the actor, at any angle and 64 to 383 pixels out, so
      // none of it begins on the body.
      for (int32_t i = 0; i < 128; ++i) {
        const int32_t a = Random(360);
        const int32_t d = Random(320) + 64;
        CreateBattleEffect(FrontEffects(), kEffectConcentrate, CentreX(actor), CentreY(actor),
                           PackPair(a, d), PackPair(54, 24), BlendAdditive, 0xFF0000FF);
      }
      Pose(actor, 36, 32);
      break;
    case 31:
      Pose(actor, 36, 8);
      break;
    case 34: {
      Pose(actor, 44, 12);
      CBattleCharacter* chosen = ChosenTarget(actor);
      for (int32_t i = 0; i < 64; ++i) {
        // Dividing by 10.0 and 100.0 keeps the fractions: speeds run from 10 to just under 40, and
        // angles cover the full circle in steps of a hundredth of a radian. Whole-number division
        // would leave only a few directions.
        const double v = Random(300) / 10.0 + 10;
        const double g = Random(628) / 100.0;
        CreateBattleEffect(FrontEffects(), kEffectParticle, CentreX(chosen), CentreY(chosen),
                           PackEffectVector(std::cos(g) * v, std::sin(g) * v), PackPair(11, 16),
                           BlendAdditive, 0xFFFFFFFF);
      }
      Strike(this, list, 200, AttackType::Melee, Element::Ice, 0, 37);
      ReleaseParticipants();
      break;
    }
    case 37:
      Pose(actor, 40, 8);
      PlaySE(37);
      break;
    case 40:
      PlaySE(37);
      break;
    case 70:
      return 1;
    default:
      break;
  }
  return 0;
}

// Both whirls are for show. The damage falls once, at frame 34, and the gusts after it add only
// images, sounds and poses.
int32_t CAct_182::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  const TargetList list = GetTargets();
  const int32_t f = SideFlip(actor);
  CBattleCharacter* chosen = ChosenTarget(actor);
  switch (Frame) {
    case 1:
      Pose(actor, 41, 16);
      break;
    case 3:
      Pose(actor, 45, 12);
      CreateBattleEffect(FrontEffects(), kEffectLarge, CentreX(actor), CentreY(actor), 27, f,
                         BlendAdditive, 0xFFFFFFFF);
      PlaySE(28);
      break;
    case 5:
      Pose(actor, 37, 18);
      break;
    case 7:
      // Paired with the call at frame 13. The poses between them are shown turned around, so a
      // change to either frame must keep both calls.
      SetTurnAround(actor, true);
      Pose(actor, 36, 16);
      break;
    case 9:
      Pose(actor, 44, 12);
      break;
    case 11:
      Pose(actor, 40, 12);
      // The second whirl the other way round and upside down.
      CreateBattleEffect(FrontEffects(), kEffectLarge, CentreX(actor), CentreY(actor), 27,
                         (f ^ 2) | 1, BlendAdditive, 0xFFFFFFFF);
      break;
    case 13:
      SetTurnAround(actor, false);
      Pose(actor, 41, 16);
      break;
    case 15:
      Pose(actor, 45, 12);
      break;
    case 17:
      Pose(actor, 37, 25);
      break;
    case 31:
      Pose(actor, 36, 8);
      break;
    case 34:
      Pose(actor, 44, 12);
      HitEffectOn(chosen, 28, f);
      Strike(this, list, 350, AttackType::SureMelee, Element::Wind, 0, 16);
      ReleaseParticipants();
      break;
    case 37:
    case 40:
    case 43: {
      // Each gust lands up to 15 pixels off the target's centre on either axis, so the three do
      // not cover one another.
      const int32_t dy = Random(31) - 15;
      const int32_t dx = Random(31) - 15;
      CreateBattleEffect(FrontEffects(), kEffectStandard, CentreX(chosen) + dx, CentreY(chosen) + dy,
                         28, f, BlendAdditive, 0xFFFFFFFF);
      PlaySE(16);
      Pose(actor, 40, 22);
      break;
    }
    case 70:
      return 1;
    default:
      break;
  }
  return 0;
}

// The whole group is struck once, at frame 34. The spikes carry no damage, so their number and
// places can change without touching the balance.
int32_t CAct_183::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  if (Frame == 1) {
    Pose(actor, 36, 32);
    FlashCharacter(Actor, BlendFlatAdditive, 0xFFFFFF00);
    PlaySE(23);
  }
  if (Frame == 30) Pose(actor, 44, 12);
  if (Frame == 34) {
    Pose(actor, 40, 22);
    const TargetList list = GetTargets();
    Strike(this, list, 120, AttackType::Melee, Element::Earth, AttackFlag::Ground, 17);
    ReleaseParticipants();
  }
  if (Frame >= 34 && Frame <= 58) {
    // A rock spike somewhere in the opposing half.
    const int32_t k = Frame % 16;
    // The draws are made in statements of their own, which fixes their order; inside an argument
    // list C++ would leave it open.
    const int32_t r1 = Random(320);
    const int32_t r2 = Random(300);
    const int32_t x = TowardParty(this, actor) ? 320 + r1 : 320 - r1;
    // The slots serve as a ring of 16 for 25 spikes. Frame 34 uses slot 2 and frame 50 comes back
    // to it, so the old spike is ended before its pointer is overwritten.
    KillSlot(EffectSlots[k]);
    EffectSlots[k] = CreateBattleEffect(BackEffects(), kEffectStretch, x, r2 + 80, 15, 0, BlendNormal,
                                        0xFFFFFFFF);
    PlaySE(17);
  }
  // The loop variable is a reference, so KillSlot works on the slot itself and not on a copy of
  // the pointer.
  for (CBattleEffect*& spike : EffectSlots) {
    if (spike == nullptr) continue;
    const int32_t b = spike->frame;
    // A spike's life by its own frame counter: up to 4 it grows to 128 and rises by 16 a frame, at
    // 5 and 6 it stands, from 7 to 15 it shrinks from 144 to 16 while sinking by 8, and from 16 on
    // it is ended.
    if (b <= 4) {
      spike->SetParamI(32 * b, 32 * b);
      spike->y -= 16;
    } else if (b >= 7 && b <= 15) {
      spike->SetParamI(16 * (16 - b), 16 * (16 - b));
      spike->y += 8;
    } else if (b >= 16) {
      KillSlot(spike);
    }
  }
  if (Frame == 80) {
    for (CBattleEffect*& spike : EffectSlots) KillSlot(spike);
    return 1;
  }
  return 0;
}
