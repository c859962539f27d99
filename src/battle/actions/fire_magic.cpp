/*
 * Plays the fire spells as frame scripts: after the base class has had its turn, each Update acts
 * on the current Frame and returns 1 at its last one. Damage goes through Burn, while the
 * supporting spells call InflictStatus or TryCancelAction on each target instead. The thrown
 * balls, rising cells and star lines are kept in EffectSlots and steered from frame to frame;
 * sparks are made and then left alone. ReleaseParticipants comes right after the spell has taken
 * effect, and the frames that follow only let the images run out.
 */
#include "battle/actions/fire_magic.h"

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
constexpr int32_t kSparkImage = 10;

// Makes an attack a fire spell by the action's actor. Power and base are separate numbers that
// each spell sets for itself.
const int32_t* Burn(CBattleAction* action, const TargetList& list, int32_t power, int32_t base,
                    int32_t flags, int32_t sound) {
  return ApplyAttackToTargets(list, action->Actor, power, base, kSpell, Element::Fire, flags, sound, action);
}

// Positions may be fractions and are cut to whole pixels. The type is left to the caller, which
// picks between sparks that fall and sparks that do not.
CBattleEffect* Spark(int32_t type, double x, double y, int32_t vx, int32_t vy, int32_t life) {
  return CreateBattleEffect(FrontEffects(), type, static_cast<int32_t>(x), static_cast<int32_t>(y),
                            PackEffectVector(vx, vy), PackPair(kSparkImage, life), BlendAdditive,
                            0xFFFFFFFF);
}

// Returns the effect so that the spells can keep it in a slot and change its speed in flight
// through SetParamF.
CBattleEffect* Fireball(int32_t x, int32_t y, double vx, double vy) {
  return CreateBattleEffect(FrontEffects(), kEffectSmallShot, x, y, PackEffectVector(vx, vy), 9,
                            BlendNormal, 0xFFFFFFFF);
}

}  // namespace

// The ball rises for the first frames, hangs still from frame 12, and is thrown at frame 24. The
// impact waits for the flight time n, so distance decides how long the spell lasts.
int32_t CAct_54::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  CBattleCharacter* chosen = ChosenTarget(actor);
  int32_t sx = 0, sy = 0;
  // The step is never 0 pixels long (the grid's rule counts a point as one
  // pixel), so the flight time has no 0 to divide by.
  const double time = ComputeStepToward(actor != nullptr ? actor->Target : -1, Actor, 24.0, &sx, &sy);
  // The shorter the flight, the stronger the bend: 10 more pixels a frame for a flight of 10
  // frames, 4 for one of 25. The step is worked out anew on each call, so the addition does not
  // pile up.
  sy += static_cast<int32_t>(100 / time);  // the throw bends down
  const int32_t n = static_cast<int32_t>(time);
  if (Frame == 1) {
    Pose(actor, 52, 16);
    EffectSlots[0] = Fireball(CentreX(actor), CentreY(actor), 0, -8);
  }
  if (Frame == 12 && EffectSlots[0] != nullptr) EffectSlots[0]->SetParamI(0, 0);
  if (Frame == 24 && EffectSlots[0] != nullptr) EffectSlots[0]->SetParamF(sx, sy);
  // Counted from the throw at frame 24. The target may move and change n, so the moment is tracked
  // by a member and not by comparing frames.
  if (hit_.Due(Frame, n + 24)) {
    for (int32_t i = 0; i < 16; ++i) {
      const int32_t vx = (Random(901) - 450) / 100;
      const int32_t vy = (Random(500) - 600) / 100;
      Spark(kEffectFallParticle, CentreX(chosen), CentreY(chosen), vx, vy, 32);
    }
    Burn(this, GetTargets(), 120, 50, 0, 22);
    ReleaseParticipants();
    KillSlot(EffectSlots[0]);
  }
  return end_.Due(Frame, n + 55) ? 1 : 0;
}

// Deals no damage. One flash covers the screen, and each target is then tried on its own for the
// loss of its action.
int32_t CAct_55::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  if (Frame == 1) Pose(actor, 52, 40);
  if (Frame == 10) {
    const TargetList list = GetTargets();
    CreateBattleEffect(FrontEffects(), kEffectFlash, 0, 0, 32, 0, BlendAdditive, 0xFFFFB0B0);
    PlaySE(46);
    for (int32_t entry : list) {
      const int32_t t = TargetIndex(entry);
      // Only a target whose action was in fact cancelled flinches.
      if (TryCancelAction(t, Actor, 40)) {
        CBattleCharacter* c = CombatantAt(t);
        if (c != nullptr) HitReaction(c, false);
      }
    }
    ReleaseParticipants();
  }
  return Frame == 45 ? 1 : 0;
}

// Two mirrored balls leave the caster, one upward and one downward, and later two new ones cross
// at the target. The damage falls at frame 60, when those meet.
int32_t CAct_57::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  CBattleCharacter* chosen = ChosenTarget(actor);
  const int32_t e = SideSign(actor);
  if (Frame == 1 || Frame == 9) {
    Pose(actor, 52, 16);
    // Away from the opponents first; they curl back below.
    EffectSlots[Frame == 1 ? 0 : 1] =
        Fireball(CentreX(actor), CentreY(actor), -24 * e, Frame == 1 ? 24 : -24);
    PlaySE(23);
  }
  if (Frame <= 48 || Frame >= 72) {
    for (int32_t i = 0; i < 2; ++i) {
      CBattleEffect*& ball = EffectSlots[i];
      // The second ball starts 8 frames after the first, so Frame - 8 * i is the age of each, and
      // both follow the same curve. Steering stops at age 24.
      if (ball == nullptr || Frame - 8 * i >= 24) continue;
      double vx = 0, vy = 0;
      ball->GetParamF(&vx, &vy);
      // Nine steps of 3 turn the starting speed of -24 into 3, so a ball that left away from the
      // opponents ends up moving toward them.
      if (Frame - 8 * i < 10) vx += 3 * e;
      vy += i == 0 ? -2 : 2;
      ball->SetParamF(vx, vy);
      if (ball->y < -160 || ball->y > 640) ball = nullptr;  // it flies on by itself
    }
  }
  if (Frame == 48) {
    // The start lies 36 pixels short of the target, and at 3 pixels a frame the balls are level
    // with it after 12 frames, just when frame 60 deals the damage. By then 24 pixels a frame have
    // brought them from y 540 and -60 to about 252 and 228.
    const int32_t x = CentreX(chosen) - 36 * e;
    EffectSlots[0] = Fireball(x, 540, 3 * e, -24);
    EffectSlots[1] = Fireball(x, -60, 3 * e, 24);
  }
  if (Frame >= 49 && Frame <= 71) {
    for (int32_t i = 0; i < 2; ++i) {
      CBattleEffect* ball = EffectSlots[i];
      if (ball == nullptr) continue;
      for (int32_t k = 0; k < 8; ++k) {
        // The spread is up to 8 pixels a frame vertically but only about 2 sideways, which draws
        // the trails out into a tall wall.
        const int32_t vx = (Random(501) - 250) / 100;
        const int32_t vy = (Random(1600) - 800) / 100;
        Spark(kEffectParticle, ball->x, ball->y, vx, vy, 32);
      }
    }
    if (Frame % 4 == 0) PlaySE(22);
  }
  if (Frame == 72) {
    // The wall's balls fly off and end by themselves.
    EffectSlots[0] = nullptr;
    EffectSlots[1] = nullptr;
  }
  if (Frame == 60) {
    Burn(this, GetTargets(), 180, 150, 0, 22);
    ReleaseParticipants();
  }
  return Frame == 100 ? 1 : 0;
}

// Light gathers on every target up to frame 59. At frame 100 each one flares up and is given the
// Boost status; there is no attack.
int32_t CAct_58::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  const TargetList list = GetTargets();
  if (Frame <= 59 && Frame % 2 == 1) {
    for (int32_t entry : list) {
      CBattleCharacter* c = CombatantAt(TargetIndex(entry));
      CreateBattleEffect(FrontEffects(), kEffectConcentrate, CentreX(c), CentreY(c), PackPair(Random(360), 128),
                         PackPair(kSparkImage, 32), BlendAdditive, 0xFFFF8000);
    }
    if (Frame % 16 == 1) PlaySE(23);
  }
  if (Frame == 100) {
    const int32_t s = actor != nullptr && IsOpposingSide(actor->Target, Actor) ? 1 : -1;
    for (int32_t entry : list) {
      const int32_t t = TargetIndex(entry);
      CBattleCharacter* c = CombatantAt(t);
      for (int32_t k = 0; k < 16; ++k) {
        // The flames blow toward the opposing side when the chosen target stands there, and the
        // other way otherwise.
        const int32_t vx = Random(1000) * s / 100;
        const int32_t vy = (Random(300) - 500) / 100;
        Spark(kEffectFallParticle, CentreX(c) - 32 * s, c != nullptr ? GetScreenGroundY(c) : 0, vx, vy, 32);
      }
      FlashCharacter(t, BlendFlat, 0xFFFF0000);
      InflictStatus(100, Actor, t, StatusId::Boost, -1, true);
    }
    ReleaseParticipants();
  }
  return Frame == 120 ? 1 : 0;
}

// The gathering sparks set up one heavy blast at frame 100.
int32_t CAct_59::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  CBattleCharacter* chosen = ChosenTarget(actor);
  if (Frame <= 59) {
    // Ever closer and faster as the frames pass.
    const int32_t a = Random(360);
    // Distance and life shrink together: 472 pixels in 59 frames at frame 1, 240 pixels in 30
    // frames at frame 59. The last sparks are thus in by frame 89, before the blast.
    const int32_t k = (120 - Frame) / 2;
    // Two sparks on the same path, so that their additive light doubles.
    for (int32_t twice = 0; twice < 2; ++twice) {
      CreateBattleEffect(FrontEffects(), kEffectConcentrate, CentreX(chosen), CentreY(chosen),
                         PackPair(a, 8 * k), PackPair(kSparkImage, k), BlendAdditive, 0xFFFFFFFF);
    }
    if (Frame % 16 == 1) PlaySE(23);
  }
  if (Frame == 100) {
    for (int32_t ring = 0; ring < 8; ++ring) {
      CreateBattleEffect(FrontEffects(), kEffectLargeSpread, CentreX(chosen),
                         (chosen != nullptr ? GetScreenGroundY(chosen) : 0) + 32, 50, PackPair(160 * ring, 16),
                         BlendNormal, 0xFFFFFFFF);
    }
    Burn(this, GetTargets(), 300, 200, 0, 36);
    ReleaseParticipants();
  }
  return Frame == 150 ? 1 : 0;
}

// Four images at one spot form a rising figure, and the Phoenix status is given at frame 74 while
// the last of them is fading.
int32_t CAct_60::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  CBattleCharacter* chosen = ChosenTarget(actor);
  if (Frame == 10) {
    PlaySE(5);
    static constexpr int32_t kCells[4] = {0, 1, 4, 5};
    for (int32_t k = 0; k < 4; ++k) {
      // Created with an alpha of 0. The block below sets the real alpha in the same frame, so no
      // cell flashes up at full strength.
      EffectSlots[k] = CreateBattleEffect(FrontEffects(), kEffectAnimation, CentreX(chosen),
                                          (chosen != nullptr ? GetScreenGroundY(chosen) : 0) - 16, 57, 0,
                                          BlendAdditive, 0x00FFFFFF);
      if (EffectSlots[k] != nullptr) EffectSlots[k]->SetParamI(kCells[k], 0);
    }
  }
  if (Frame >= 10 && EffectSlots[0] != nullptr) {
    // The four cells rise and cross-fade one after another.
    for (int32_t k = 0; k < 4; ++k) {
      CBattleEffect* cell = EffectSlots[k];
      if (cell == nullptr) continue;
      if (Frame % 2 == 0) cell->y -= 1;
      const int32_t t = Frame - 16 * k;
      // Each cell fades in over 16 frames and out over the next 16, starting 16 frames after the
      // one before. At frame 24 the first has t 24 and the second t 8, and both get 127, so the
      // sum stays nearly level.
      const int32_t alpha = t >= 0 && t < 16 ? t * 255 / 16 : t >= 16 && t < 32 ? (32 - t) * 255 / 16 : 0;
      cell->colour = WhiteWithAlpha(alpha);
    }
  }
  if (Frame == 74) {
    for (int32_t entry : GetTargets()) InflictStatus(100, Actor, TargetIndex(entry), StatusId::Phoenix, -1, true);
    ReleaseParticipants();
  }
  if (Frame == 100) {
    for (int32_t k = 0; k < 4; ++k) KillSlot(EffectSlots[k]);
    return 1;
  }
  return 0;
}

// A burning star closes in on the target until frame 119, bursts at 120 with the only damage, and
// leaves a fountain of sparks up to frame 140.
int32_t CAct_61::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  CBattleCharacter* chosen = ChosenTarget(actor);
  const double cx = CentreX(chosen);
  const double cy = (chosen != nullptr ? GetScreenGroundY(chosen) : 0) + 64;
  if (Frame == 1) {
    for (int32_t i = 0; i < 5; ++i) {
      EffectSlots[i] = CreateBattleEffect(BackEffects(), kEffectLine, 0, 0, 0, 0, BlendAdditive, 0xFFFFFFFF);
      if (EffectSlots[i] != nullptr) EffectSlots[i]->SetParamI(400, 0);
    }
    SetFieldTint(32, 0x80000000u);
  }
  if (Frame <= 119 && EffectSlots[0] != nullptr) {
    // A star through every second corner of a shrinking, turning pentagon.
    const int32_t m = std::max(0, 80 - Frame);
    const int32_t rx = m * m / 6 + 160, ry = 2 * rx / 3;
    // The square of the frame makes the star turn faster and faster: 0.1 radians by frame 10, 10
    // by frame 100.
    const double phase = Frame * Frame * 0.001;
    auto corner = [&](int32_t j, double* x, double* y) {
      // The factor is a fifth of a full turn. A j of 5 or 6 simply goes round again, so the corner
      // i + 2 needs no wrapping.
      const double a = j * 1.2566368 + phase;
      *x = std::cos(a) * rx + cx;
      *y = std::sin(a) * ry + cy;
    };
    for (int32_t i = 0; i < 5; ++i) {
      CBattleEffect* line = EffectSlots[i];
      if (line == nullptr) continue;
      double sx = 0, sy = 0, ex = 0, ey = 0;
      corner(i, &sx, &sy);
      corner(i + 2, &ex, &ey);
      line->x = sx;
      line->y = sy;
      line->SetParamF(ex, ey);
      // The lines are fully opaque from frame 16. The cap matters, since 256 shifted by 24 would
      // fall out of the colour and make them vanish.
      line->colour = 0x00FF4000u | static_cast<uint32_t>(std::min(16 * Frame, 255)) << 24;
      for (int32_t k = 0; k < 4; ++k) {
        // The division drops the fraction, so the sideways speed is nearly always 0 and the sparks
        // rise straight from the corners.
        const int32_t vx = (Random(201) - 100) / 100;
        const int32_t vy = (Random(400) - 1200) / 100;
        Spark(kEffectFallParticle, static_cast<int32_t>(sx), static_cast<int32_t>(sy), vx, vy, 16);
      }
    }
    if (Frame % 4 == 0) PlaySE(36);
  }
  if (Frame == 120) {
    for (int32_t i = 0; i < 5; ++i) KillSlot(EffectSlots[i]);
    CreateBattleEffect(FrontEffects(), kEffectFlash, 0, 0, 8, 0, BlendAdditive, 0xFFFFB080);
    // Takes away the dark tint set at frame 1, in one step, together with the flash.
    SetFieldTint(1, 0);
    Burn(this, GetTargets(), 620, 400, AttackFlag::AntiUndead, 36);
    ReleaseParticipants();
  }
  if (Frame >= 120 && Frame <= 140) {
    if (Frame % 4 == 0) PlaySE(22);
    // The angle and the radius are fractions: whole radians and a ratio
    // of 0 or 1 would pile the fountain on one point.
    for (int32_t k = 0; k < 48; ++k) {
      const double g = Random(314) * 2 / 100.0;
      const double ratio = Random(100) / 100.0;
      const int32_t vx = (Random(1001) - 500) / 100;
      const int32_t vy = (Random(1000) - 2600) / 100;
      // The sparks start inside an ellipse of 100 by 66 pixels, flattened like the star. They
      // shoot up at 16 to 26 pixels a frame, 48 on each of 21 frames.
      Spark(kEffectFallParticle, static_cast<int32_t>(std::cos(g) * ratio * 100 + cx),
            static_cast<int32_t>(std::sin(g) * ratio * 66 + cy), vx, vy, 64);
    }
  }
  return Frame == 150 ? 1 : 0;
}
