/*
 * Plays the ice spells as timelines: every Update first runs the base class's step, passes on a
 * nonzero result, and otherwise compares Frame with fixed or computed moments to pose the caster,
 * create effects, and strike or inflict a status. Effects that must be moved, recoloured or
 * removed later are kept in EffectSlots; the others are created and left to run.
 * ReleaseParticipants comes right after the last strike or status, so the next actor cannot start
 * before the outcome is settled. Random numbers are mostly drawn into named locals first, because
 * C++ does not fix the order in which arguments are evaluated.
 */
#include "battle/actions/ice_magic.h"

#include <algorithm>
#include <cmath>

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

constexpr int32_t kSpell = AttackType::Spell;

const int32_t* Freeze(CBattleAction* action, const TargetList& list, int32_t power, int32_t base,
                      int32_t sound) {
  return ApplyAttackToTargets(list, action->Actor, power, base, kSpell, Element::Ice, 0, sound, action);
}

// Positions lose their fraction here, while the velocity goes to PackEffectVector as doubles.
// Image and life share one packed parameter, so they must be passed in that order.
CBattleEffect* Particle(CBattleEffect* list, int32_t type, double x, double y, double vx, double vy,
                        int32_t image, int32_t life, int32_t blend, uint32_t colour) {
  return CreateBattleEffect(list, type, static_cast<int32_t>(x), static_cast<int32_t>(y),
                            PackEffectVector(vx, vy), PackPair(image, life), blend, colour);
}

// The veil of blue from the top of the screen down to 500.
CBattleEffect* MakeVeil(CBattleEffect* list) {
  return CreateBattleEffect(list, kEffectGradationV, 0, 0, 500, 0x000000FF, BlendNormal, 0x000000FF);
}

// Alpha has to stay within 0 to 255, because it is shifted into the top byte without a mask. For
// example 118 gives 0x760000FF. A missing veil is ignored, so callers need not check the slot.
void SetVeilAlpha(CBattleEffect* veil, int32_t alpha) {
  if (veil != nullptr) veil->colour = 0x000000FFu + (static_cast<uint32_t>(alpha) << 24);
}

double Degrees(int32_t d) { return d * kPi / 180; }

}  // namespace

// Needle c leaves at frame 12c + 1 and strikes n frames later, n being the flight time at speed
// 24. With n = 10 the needles leave at 1, 13 and 25, strike at 11, 23 and 35, and the spell ends
// at 65, 30 frames after the last strike. Since n is worked out again on every call, the hits and
// the end go through TimedEvent instead of a plain comparison with Frame.
int32_t CAct_62::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  CBattleCharacter* chosen = ChosenTarget(actor);
  int32_t sx = 0, sy = 0;
  const int32_t n =
      static_cast<int32_t>(ComputeStepToward(actor != nullptr ? actor->Target : -1, Actor, 24.0, &sx, &sy));
  for (int32_t c = 0; c < 3; ++c) {
    if (Frame == 12 * c + 1) {
      const int32_t ox = Random(15) - 7;
      const int32_t oy = Random(15) - 7;
      Pose(actor, 52, 16);
      EffectSlots[c] = CreateBattleEffect(FrontEffects(), kEffectSmallShot, CentreX(actor) + ox, CentreY(actor) + oy,
                                          PackEffectVector(sx, sy), 11, BlendNormal, 0xFFFFFFFF);
    }
    if (!hits_[c].Due(Frame, 12 * c + n + 1)) continue;
    // The splinters fly on along the line from the caster's cell.
    double dx = 0, dy = 0;
    // The cell offset is scaled to a speed of 12. A target 3 columns and 4 rows away gives (192,
    // 256), length 320, and so (7.2, 9.6). With both in the same cell the length is 0; the
    // division is skipped and the splinters only scatter.
    if (actor != nullptr && chosen != nullptr) {
      dx = 64.0 * (chosen->Column - actor->Column);
      dy = 64.0 * (chosen->Row - actor->Row);
      const double length = std::hypot(dx, dy);
      if (length > 0) {
        dx = dx * 12 / length;
        dy = dy * 12 / length;
      }
    }
    for (int32_t k = 0; k < 8; ++k) {
      // The division is done in integers, so the scatter is a whole number from -3 to 3 before the
      // flight direction is added.
      const double vx = (Random(700) - 350) / 100 + dx;
      const double vy = (Random(700) - 350) / 100 + dy;
      Particle(FrontEffects(), kEffectFallParticle, CentreX(chosen), CentreY(chosen), vx, vy, 12, 16,
               BlendAdditive, 0xFFFFFFFF);
    }
    Freeze(this, GetTargets(), 60, 50, 3);
    KillSlot(EffectSlots[c]);
    if (c == 2) ReleaseParticipants();
  }
  return end_.Due(Frame, n + 55) ? 1 : 0;
}

// The target is covered by two silhouettes, a blue one and an additive white one, which brighten,
// hold and fade together. The status is rolled at frame 64, just as the fade begins, and the
// remaining frames up to 100 only let the picture finish. Without an actor or a target the slots
// stay empty, which is why later steps test them.
int32_t CAct_63::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  CBattleCharacter* chosen = ChosenTarget(actor);
  if (Frame == 1) {
    Pose(actor, 52, 40);
    if (actor != nullptr && chosen != nullptr) {
      EffectSlots[0] = CreateBattleEffect(FrontEffects(), kEffectCharacter, 0, 0, actor->Target, 1, BlendFlat,
                                          0x000000FF);
      EffectSlots[1] = CreateBattleEffect(FrontEffects(), kEffectCharacter, 0, 0, actor->Target, 1,
                                          BlendFlatAdditive, 0x00FFFFFF);
    }
  }
  if (Frame <= 63) {
    // Ice blowing across the target from the caster's side.
    const int32_t b = OnEnemySide(actor) ? 1 : -1;
    const int32_t vx = (800 + Random(400)) * b / 100;
    const int32_t vy = (400 + Random(300)) / 100;
    const int32_t q = Random(64);
    const int32_t rr = Random(32);
    Particle(FrontEffects(), kEffectFadeInParticle, CentreX(chosen) - (64 + rr) * b,
             CentreY(chosen) - CellSizeOf(chosen) * q, vx, vy, 12, 16, BlendAdditive, 0x00FFFFFF);
    if (Frame % 8 == 0) PlaySE(3);
  }
  if (Frame < 70) {
    // The three pieces join without a jump: 4 * 47 = 188, then 192 is held through frame 63, and
    // frame 64 gives (70 - 64) * 32 = 192 again before falling to 32 at frame 69. Frame 70 removes
    // both overlays.
    const int32_t alpha = Frame <= 47 ? 4 * Frame : Frame <= 63 ? 192 : (70 - Frame) * 32;
    if (EffectSlots[0] != nullptr) EffectSlots[0]->colour = 0x000000FFu | static_cast<uint32_t>(alpha) << 24;
    if (EffectSlots[1] != nullptr) EffectSlots[1]->colour = WhiteWithAlpha(alpha);
  }
  if (Frame == 70) {
    KillSlot(EffectSlots[0]);
    KillSlot(EffectSlots[1]);
  }
  if (Frame == 64) {
    for (int32_t entry : GetTargets()) {
      const int32_t t = TargetIndex(entry);
      int32_t element = 0;
      // The ice rate is used directly as the percentage for Death, so a target with a rate of 50
      // gets a chance of 50. No damage is dealt, and the element written back is not used.
      const int32_t chance = GetElementRate(Actor, t, Element::Ice, Element::Ice, 0, &element);
      InflictStatus(chance, Actor, t, StatusId::Death, -1, true);
    }
    ReleaseParticipants();
  }
  return Frame == 100 ? 1 : 0;
}

// Slots 0 to 3 hold the hovering swords. Slots 4 to 7 first hold the flash over each new sword and
// later the flying sword that replaces it. The last flash is removed at frame 48, well before the
// first launch at 64, so the two uses never overlap.
int32_t CAct_65::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  CBattleCharacter* chosen = ChosenTarget(actor);
  const bool outward = actor != nullptr && IsOpposingSide(actor->Target, Actor);
  if (Frame == 2) {
    Pose(actor, 8, 1);
    // The caster lines up with the lowest row the target covers: a target at row 1 with cell size
    // 2 puts the caster in row 2.
    if (actor != nullptr && chosen != nullptr)
      actor->MoveToCell(4, chosen->Row + chosen->GetCellSize() - 1, 12, 1, false, false);
  }
  if (Frame >= 16 && Frame <= 40 && Frame % 8 == 0) {
    const int32_t k = (Frame - 16) / 8;
    Pose(actor, 36, 32);
    PlaySE(3);
    const int32_t s = outward ? -1 : 1;
    // The second half turns the sword towards its flight: 270 when the target is on the opposing
    // side, 90 otherwise.
    const int32_t c = PackPair(38, 180 - 90 * s);
    EffectSlots[k] = CreateBattleEffect(FrontEffects(), kEffectRotate, CentreX(actor), CentreY(actor), c,
                                        PackPair(64, 0), BlendNormal, 0xFFFFFFFF);
    EffectSlots[4 + k] = CreateBattleEffect(FrontEffects(), kEffectRotate, CentreX(actor), CentreY(actor), c,
                                            PackPair(64, 0), BlendFlat, 0xFFFFFFFF);
  }
  if (Frame >= 16) {
    for (int32_t k = 0; k < 4; ++k) {
      CBattleEffect* sword = EffectSlots[k];
      if (sword == nullptr) continue;
      // d is the age of this sword, so the four bob 8 frames apart. In the cosine, d / 6 is a
      // whole-number division and the height changes every sixth frame. The flash follows the
      // sword and fades from 255 to 31 over ages 0 to 7.
      const int32_t d = Frame - 16 - 8 * k;
      sword->y = static_cast<int32_t>(CentreY(actor) - 32 * std::cos(d / 6) + 32);  // it bobs
      CBattleEffect*& flash = EffectSlots[4 + k];
      if (d < 8 && flash != nullptr) {
        flash->x = sword->x;
        flash->y = sword->y;
        flash->colour = WhiteWithAlpha(255 - 32 * d);
      } else if (d == 8) {
        KillSlot(flash);
      }
    }
  }
  if (Frame == 64) Pose(actor, 44, 16);
  // The swords leave at frames 64, 68, 72 and 76. Each is replaced at its current position by a
  // moving effect, so it does not jump when it starts to fly.
  if (Frame >= 64 && Frame <= 76 && Frame % 4 == 0) {
    const int32_t k = (Frame - 64) / 4;
    CBattleEffect*& sword = EffectSlots[k];
    if (sword != nullptr) {
      EffectSlots[4 + k] = CreateBattleEffect(FrontEffects(), kEffectMove, static_cast<int32_t>(sword->x),
                                              static_cast<int32_t>(sword->y), PackEffectVector(outward ? 32 : -32, 0),
                                              38, BlendNormal, 0xFFFFFFFF);
      KillSlot(sword);
    }
  }
  if (Frame == 67) Pose(actor, 40, 16);
  if (Frame >= 64 && Frame % 2 == 0) {
    // Each volley strikes whoever the passing swords reach: a target F
    // columns from the outer edge of its side is struck four times.
    const int32_t j = (Frame - 64) / 2;
    const TargetList list = GetTargets();
    ConsumeCharge(this);
    for (int32_t entry : list) {
      const int32_t t = TargetIndex(entry);
      CBattleCharacter* c = CombatantAt(t);
      if (c == nullptr) continue;
      const int32_t f = IsOpposingSide(t, Actor) ? 8 - c->Column : c->Column;
      // A sword crosses 32 pixels a frame, one 64-pixel column per step of j, and the next one
      // follows two steps behind. From column 4 the first sword reaches f = 0 at j = 4, and the
      // others at 6, 8 and 10, which are frames 72, 76, 80 and 84. For f = 4 the strikes fall at j
      // = 0, 2, 4 and 6. The parity test also holds when f - j is negative, as an even difference
      // still leaves 0.
      if (4 - j <= f && f < 12 - j && (f - j) % 2 == 0)
        ApplyAttack(Actor, t, 45, 150, kSpell, Element::Ice, 0, 37, TargetPercent(entry), this);
    }
  }
  if (Frame == 96) {
    for (int32_t k = 4; k < 8; ++k) EffectSlots[k] = nullptr;  // the flying swords end by themselves
    return 1;
  }
  return 0;
}

// The veil climbs to 2 * 59 = 118, stays there because nothing sets it from frame 60 to 90, then
// falls from 99 to 11 and is removed at 100. Sleep is inflicted at 90, when the fade is about to
// start.
int32_t CAct_66::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  if (Frame == 1) EffectSlots[0] = MakeVeil(FrontEffects());
  if (Frame < 100) {
    for (int32_t k = 0; k < 2; ++k) {
      const int32_t y = Random(320);
      const int32_t x = Random(640);
      Particle(FrontEffects(), kEffectFadeInParticle, x, y, 0, 2, 12, 32, BlendAdditive, 0x00FFFFFF);
    }
  }
  if (Frame < 60) SetVeilAlpha(EffectSlots[0], 2 * Frame);
  if (Frame > 90 && Frame < 100) SetVeilAlpha(EffectSlots[0], 11 * (100 - Frame));
  if (Frame == 90) {
    for (int32_t entry : GetTargets()) {
      const int32_t t = TargetIndex(entry);
      // The caster can be in its own target list and must be skipped here, or it would put itself
      // to sleep.
      if (t != Actor) InflictStatus(150, Actor, t, StatusId::Sleep, 8, true);
    }
    ReleaseParticipants();
  }
  if (Frame == 100) {
    KillSlot(EffectSlots[0]);
    return 1;
  }
  return 0;
}

// Icicle i appears at frame 8i + 8, strikes at 8i + 24 and is removed at 8i + 40. The last one
// therefore runs 48, 64, 88, and the spell ends at 98. After its strike an icicle flies on through
// the target for another 16 frames, so striking and removal are separate steps.
int32_t CAct_67::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  CBattleCharacter* chosen = ChosenTarget(actor);
  const double cx = CentreX(chosen), cy = CentreY(chosen);
  if (Frame <= 48) {
    for (int32_t k = 0; k < 2; ++k) {
      const double a = Degrees(Random(360));
      // The power of 1.2 crowds the motes towards the centre; the largest draw, 159, gives a
      // radius of about 109 pixels.
      const double q = std::pow(Random(160), 1.2) * 0.25;
      Particle(FrontEffects(), kEffectFadeInParticle, cx + static_cast<int32_t>(std::cos(a) * q),
               cy - 16 + static_cast<int32_t>(std::sin(a) * q), 0, 1, 54, 32, BlendAdditive, 0xFF101040);
    }
  }
  for (int32_t i = 0; i < 6; ++i) {
    if (Frame == 8 * i + 8) {
      // From 640 pixels out, reaching the target's centre 16 frames later.
      const double a = Degrees(Random(360));
      Pose(actor, 52, 8);
      EffectSlots[i] = CreateBattleEffect(FrontEffects(), kEffectMove, static_cast<int32_t>(cx - 640 * std::cos(a)),
                                          static_cast<int32_t>(cy - 640 * std::sin(a)),
                                          PackEffectVector(40 * std::cos(a), 40 * std::sin(a)), 53, BlendNormal,
                                          0xFFFFFFFF);
    }
    if (Frame == 8 * i + 24) {
      for (int32_t k = 0; k < 32; ++k) {
        const int32_t vx = (Random(3000) - 1500) / 100;
        const int32_t vy = (Random(3000) - 1500) / 100;
        Particle(FrontEffects(), kEffectFallParticle, cx, cy, vx, vy, 12, 16, BlendAdditive, 0xFFFFFFFF);
      }
      Freeze(this, GetTargets(), 80, 200, 37);
      if (i == 5) ReleaseParticipants();
    }
    if (Frame == 8 * i + 40) KillSlot(EffectSlots[i]);
  }
  // This loop follows the removals above, so an icicle leaves no trail on the frame it goes. Up to
  // four are in flight at once, which makes 32 trail particles a frame.
  for (int32_t i = 0; i < 6; ++i) {
    CBattleEffect* icicle = EffectSlots[i];
    if (icicle == nullptr) continue;
    for (int32_t k = 0; k < 8; ++k) {
      const int32_t vx = (Random(500) - 250) / 100;
      const int32_t vy = (Random(500) - 250) / 100;
      Particle(FrontEffects(), kEffectFadeInParticle, icicle->x, icicle->y, vx, vy, 54, 32, BlendAdditive,
               0xFF101040);
    }
  }
  return Frame >= 98 ? 1 : 0;
}

// The spell restores nothing itself: at frame 90 it gives AutoHeal to every listed target, the
// caster included if listed. The veil rises to 4 * 29 = 116, holds, and fades over frames 91 to
// 99.
int32_t CAct_68::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  if (Frame == 1) EffectSlots[0] = MakeVeil(FrontEffects());
  if (Frame < 100) {
    if (Random(4) == 0) {
      const int32_t y = Random(480);
      const int32_t x = Random(640);
      CreateBattleEffect(FrontEffects(), kEffectStandard, x, y, 6, 0, BlendAdditive, 0xFF0000FF);
      PlaySE(21);
    }
    for (int32_t k = 0; k < 8; ++k) {
      // Drops move 6 right and 12 down a frame, so over a life of 32 they travel 192 by 384
      // pixels. Starting them up to 200 above and 80 left of the screen lets the slanting rain
      // cover its upper left part too.
      const int32_t y = Random(480) - 200;
      const int32_t x = Random(640) - 80;
      Particle(FrontEffects(), kEffectFadeInParticle, x, y, 6, 12, 51, 32, BlendNormal, 0x00FFFFFF);
    }
  }
  if (Frame < 30) SetVeilAlpha(EffectSlots[0], 4 * Frame);
  if (Frame > 90 && Frame < 100) SetVeilAlpha(EffectSlots[0], 11 * (100 - Frame));
  if (Frame == 90) {
    for (int32_t entry : GetTargets()) InflictStatus(100, Actor, TargetIndex(entry), StatusId::AutoHeal, -1, true);
    ReleaseParticipants();
  }
  if (Frame == 100) {
    KillSlot(EffectSlots[0]);
    return 1;
  }
  return 0;
}

// Slot 0 holds the veil, slot 1 the giant snowman, and slots 2 and 3 the small ones. Damage falls
// four times: at 56 and 66 when the small ones stop, at 76 when the giant stops, and at 120 with
// the strongest blow as it bursts. The participants are released only after that last blow.
int32_t CAct_69::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  CBattleCharacter* chosen = ChosenTarget(actor);
  const int32_t s = actor != nullptr && IsOpposingSide(actor->Target, Actor) ? 1 : -1;
  const double cx = CentreX(chosen), cy = CentreY(chosen);
  // These angles are half of pi minus and plus one radian. With y growing downwards, the first
  // snowman falls to the right and the second to the left.
  static constexpr double kFalls[2] = {0.570796, 2.570796};
  if (Frame == 1) EffectSlots[0] = MakeVeil(BackEffects());
  if (Frame <= 32) {
    if (Frame % 2 == 0) PlaySE(17);
    // Flakes that pass through the target's centre 18 frames after they
    // appear.
    for (int32_t k = 0; k < 16; ++k) {
      const double a = Degrees(Random(360));
      const double radius = Random(320) * 0.1;
      const double ox = std::cos(a) * radius, oy = std::sin(a) * radius * 0.8;
      CreateBattleEffect(FrontEffects(), kEffectSnowMan, static_cast<int32_t>(cx - 18 * ox),
                         static_cast<int32_t>(cy - 18 * oy), PackEffectVector(ox, oy), PackPair(54, Frame),
                         BlendAdditive, 0xFFFFFFFF);
    }
  }
  if (Frame == 40 || Frame == 50) {
    const int32_t i = Frame == 40 ? 0 : 1;
    // The angle varies by up to 0.25 radian. Each snowman starts 20 steps of 32 pixels away from a
    // point 16 below the centre and is halted 16 frames later, four steps or 128 pixels short of
    // it.
    const double t = kFalls[i] + (Random(101) - 50) * 0.005;
    const double ox = 32 * std::cos(t), oy = 32 * std::sin(t);
    EffectSlots[2 + i] = CreateBattleEffect(FrontEffects(), kEffectMove, static_cast<int32_t>(cx - 20 * ox),
                                            static_cast<int32_t>(cy + 16 - 20 * oy), PackEffectVector(ox, oy), 72,
                                            BlendNormal, 0xFFFFFFFF);
  }
  if (Frame == 56 || Frame == 66) {
    Freeze(this, GetTargets(), 150, 400, 37);
    CBattleEffect* snowman = EffectSlots[Frame == 56 ? 2 : 3];
    if (snowman != nullptr) snowman->SetParamF(0, 0);
  }
  if (Frame == 60) {
    EffectSlots[1] = CreateBattleEffect(FrontEffects(), kEffectMoveNoSpin, static_cast<int32_t>(cx - 160 * s),
                                        static_cast<int32_t>(cy - 608), PackEffectVector(10 * s, 32),
                                        PackPair(73, s == -1 ? 2 : 0), BlendNormal, 0xFFFFFFFF);
  }
  // Position and speed come from the same u and v, so each particle flies away from the middle of
  // the burst. v runs from -7000 to 2999, which favours upward motion. At frame 120 the offsets
  // reach 62 pixels sideways and 87 up, with speeds up to 7 and 10. The rise of 96 there matches
  // the height at which the giant rests.
  auto burst = [&](int32_t count, int32_t spread, int32_t rise, int32_t slow) {
    for (int32_t k = 0; k < count; ++k) {
      const int32_t u = Random(10000) - 5000;
      const int32_t v = Random(10000) - 7000;
      Particle(FrontEffects(), kEffectFallParticle, cx + u / spread, cy - rise + v / spread, u / slow, v / slow, 54,
               32, BlendAdditive, 0xFFFFFFFF);
    }
  };
  if (Frame == 76) {
    burst(32, 200, 30, 1600);
    Freeze(this, GetTargets(), 150, 400, 22);
    if (EffectSlots[1] != nullptr) EffectSlots[1]->SetParamF(0, 0);  // 96 pixels above the target
  }
  if (Frame == 120) {
    KillSlot(EffectSlots[1]);
    for (int32_t i = 0; i < 2; ++i)
      if (EffectSlots[2 + i] != nullptr)
        EffectSlots[2 + i]->SetParamF(2 * std::cos(kFalls[i]), 2 * std::sin(kFalls[i]));
    burst(96, 80, 96, 640);
    Freeze(this, GetTargets(), 300, 400, 36);
    ReleaseParticipants();
  }
  if (Frame <= 120) {
    for (int32_t k = 0; k < 2; ++k) {
      const int32_t y = Random(480) - 100;
      const int32_t x = Random(640) - 10 * s;
      Particle(FrontEffects(), kEffectFadeInParticle, x, y, s, 3, 12, 32, BlendAdditive, 0x00FFFFFF);
    }
  }
  if (Frame >= 121 && Frame <= 139) {
    for (int32_t i = 0; i < 2; ++i) {
      CBattleEffect* snowman = EffectSlots[2 + i];
      if (snowman == nullptr) continue;
      double vx = 0, vy = 0;
      snowman->GetParamF(&vx, &vy);
      // Gravity adds 0.2 to the fall speed on each of these frames. The opacity drops from 240 at
      // frame 121 to 0 at 136, and max keeps it from going negative on the last three.
      snowman->SetParamF(vx, vy + 0.2);
      snowman->colour = WhiteWithAlpha(std::max(0, (136 - Frame) * 16));
    }
  }
  if (Frame < 30) SetVeilAlpha(EffectSlots[0], 4 * Frame);
  if (Frame > 130 && Frame < 140) SetVeilAlpha(EffectSlots[0], 11 * (140 - Frame));
  if (Frame == 140) {
    KillSlot(EffectSlots[0]);
    EffectSlots[2] = EffectSlots[3] = nullptr;  // the small snowmen leave the screen by themselves
    return 1;
  }
  return 0;
}
