/*
 * Five spells run as frame scripts on top of the base class's step, whose result is returned at
 * once when it is not 0. Damage goes through Blast; the rune spell deals none and raises stats and
 * grants statuses instead. Effects that end by themselves have their slot cleared early, so that
 * no later frame touches an effect that may be gone. Random values for an effect are drawn into
 * locals one statement at a time, which fixes the order of the draws; as arguments of a single
 * call their order would be unspecified.
 */
#include "battle/actions/light_dark_magic.h"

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

constexpr int32_t kShotArea = 4;  // a single shot stopped by the first on its line

// Fixes the attack type to Spell with no element and no flags, so callers choose only the targets,
// power, base and sound. The per-target results are passed back, though the spells here do not
// read them.
const int32_t* Blast(CBattleAction* action, const TargetList& list, int32_t power, int32_t base, int32_t sound) {
  return ApplyAttackToTargets(list, action->Actor, power, base, AttackType::Spell, Element::None, 0, sound, action);
}

}  // namespace

int32_t CActMagicShoot::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  int32_t dx = 0, dy = 0;
  // Worked out again each frame: the bolt follows a target that moves.
  const int32_t n =
      static_cast<int32_t>(ComputeStepToward(actor != nullptr ? actor->Target : -1, Actor, 32.0, &dx, &dy));
  if (Frame == 1) {
    Pose(actor, 52, 20);
    CreateBattleEffect(FrontEffects(), kEffectMove, CentreX(actor), CentreY(actor), PackEffectVector(dx, dy), 5,
                       BlendAdditive, 0xFFFFFFFF);
  }
  // A target 320 pixels away at 32 a frame gives n 10: the bolt starts on frame 1, hits on 11 and
  // the action ends on 45. The drawn bolt keeps the speed it was given on frame 1; later values of
  // n only move these two times, so both are timed events and not tests for one exact frame.
  if (hit_.Due(Frame, n + 1)) {
    Blast(this, GetTargets(), 100, 30, 17);
    ReleaseParticipants();
  }
  return end_.Due(Frame, n + 35) ? 1 : 0;
}

int32_t CAct_86::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  CBattleCharacter* chosen = ChosenTarget(actor);
  if (Frame == 1) {
    for (int32_t k = 0; k < 32; ++k) {
      const int32_t a = Random(360);
      const int32_t distance = 200 + Random(640);
      CreateBattleEffect(FrontEffects(), kEffectConcentrate, CentreX(chosen), CentreY(chosen), PackPair(a, distance),
                         PackPair(21, 22), BlendAdditive, 0xFFB0B0FF);
    }
    PlaySE(23);
  }
  if (Frame == 24) {
    const TargetList list = GetTargets();
    // Only the wave needs a chosen target; the damage below goes ahead without one.
    if (chosen != nullptr) {
      EffectSlots[0] = CreateBattleEffect(BackEffects(), kEffectLargeSpread, CentreX(chosen),
                                          GetScreenGroundY(chosen) + 32, 22, PackPair(320, 12), BlendAdditive,
                                          0xFFFFFFFF);
    }
    EffectSlots[0] = nullptr;  // the wave ends by itself; nothing reads it again
    Blast(this, list, 160, 50, -1);
    ReleaseParticipants();
    PlaySE(17);
  }
  if (Frame == 28) PlaySE(17);
  return Frame == 56 ? 1 : 0;
}

int32_t CAct_87::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  for (int32_t i = 0; i < 12; ++i) {
    // Ray i starts on frame 5 * i + 2, is steered for the 14 frames from a 3 to a 16 and hits at a
    // 17. The first hit therefore falls on frame 17 and the last, for i 11, on frame 72.
    const int32_t a = Frame - 5 * i;
    if (a == 2) {
      // Each ray leaves away from its target's half and is bent back on it.
      targets_[i] = PickRandomTargetInArea(ActionId, Actor);
      // The division is between integers, so v is a whole number from 40 to 59, and w below is one
      // from -50 to 49.
      double v = (4000 + Random(2000)) / 100;
      if (IsOpposingSide(targets_[i], Actor)) v = -v;
      const double w = (Random(10000) - 5000) / 100;
      const uint32_t colour = RandomColour();
      EffectSlots[i] = CreateBattleEffect(FrontEffects(), kEffectTailLine, CentreX(actor), CentreY(actor),
                                          PackEffectVector(v, w), PackPair(32, 6), BlendAdditive, colour);
      CBattleCharacter* t = CombatantAt(targets_[i]);
      const double dx = CentreX(t) - CentreX(actor), dy = CentreY(t) - CentreY(actor);
      // Solves distance = v * t + steer * t * t / 2 for t 15, where 15 * 15 / 2 is taken as 112.
      // With dx -320 and v 50 the steer is (-320 - 750) / 112, about -9.55 a frame: 750 pixels out
      // and 1070 back. Scaling by 65536 keeps the fraction in an integer.
      steer_x_[i] = static_cast<int32_t>((dx - 15 * v) / 112 * 65536);
      steer_y_[i] = static_cast<int32_t>((dy - 15 * w) / 112 * 65536);
    }
    // A ray whose whole trail started off the screen ends at once.
    if (EffectSlots[i] != nullptr && !EffectLives(EffectSlots[i])) EffectSlots[i] = nullptr;
    if (a >= 3 && a <= 16 && EffectSlots[i] != nullptr) {
      double vx = 0, vy = 0;
      EffectSlots[i]->GetParamF(&vx, &vy);
      // The steer is added to the current speed and not to the position, which bends the path into
      // a curve.
      EffectSlots[i]->SetParamF(vx + steer_x_[i] / 65536.0, vy + steer_y_[i] / 65536.0);
    }
    if (a == 17) {
      EffectSlots[i] = nullptr;  // its trail fades off the screen by itself
      BattleGrid area;
      BuildAttackArea(targets_[i], kShotArea, Actor, area);
      Blast(this, CollectTargetsInArea(Actor, area, targets_[i], false), 35, 100, 16);
      if (i == 11) ReleaseParticipants();
    }
  }
  return Frame == 95 ? 1 : 0;
}

int32_t CAct_88::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  CBattleCharacter* chosen = ChosenTarget(actor);
  if (Frame == 1) {
    PlaySE(40);
    const int32_t s = CellSizeOf(chosen);
    for (int32_t entry : GetTargets()) {
      CBattleCharacter* c = CombatantAt(TargetIndex(entry));
      // The destination is a corner and not a centre, so 64 pixels per unit of cell size are taken
      // off: 64 for size 1, 128 for size 2. The chosen target's size is used for everyone pulled
      // in.
      if (c != nullptr) c->MoveToPixel(CentreX(chosen) - 64 * s, CentreY(chosen) - 64 * s, 160, false, false);
    }
  }
  if (Frame < 120) {
    if (Random(16) == 0) CreateBattleEffect(FrontEffects(), kEffectFlash, 0, 0, 4, 0, BlendAdditive, 0xFF808080);
    if (Frame % 16 == 1) {
      // Runs on frames 1, 17 and so on to 113, eight times, with the area read anew each time.
      for (int32_t entry : AreaAroundTarget(this, actor)) {
        CBattleCharacter* c = CombatantAt(TargetIndex(entry));
        if (c != nullptr) HitReaction(c, false);
      }
    }
    // A stack of swirls that shrinks from 480 pixels to the centre.
    const int32_t size = (120 - Frame) * 480 / 120;
    // The size falls by 4 a frame: 476 on frame 1, 240 on 60 and 4 on 119. Even frames draw behind
    // the characters and odd ones in front, so the swirls lie on both sides of the targets.
    EffectSlots[0] = CreateBattleEffect(Frame % 2 == 0 ? BackEffects() : FrontEffects(), kEffectBlackHole,
                                        CentreX(chosen), CentreY(chosen), PackPair(58, 2 * Frame),
                                        PackPair(size, Frame), BlendDarken, 0xFF282828);
    EffectSlots[0] = nullptr;  // each swirl ends by itself; nothing reads it again
  }
  if (Frame == 119) {
    CreateBattleEffect(FrontEffects(), kEffectFlash, 0, 0, 32, 0, BlendNormal, 0xFFFFFFFF);
    for (int32_t entry : GetTargets()) {
      CBattleCharacter* c = CombatantAt(TargetIndex(entry));
      // The targets are sent home one frame before Blast reads its list, while the white flash
      // started on this frame covers the jump.
      if (c != nullptr) c->ReturnToCell(1, false, true);
    }
  }
  if (Frame == 120) {
    Blast(this, GetTargets(), 400, 200, -1);
    ReleaseParticipants();
  }
  return Frame == 150 ? 1 : 0;
}

int32_t CAct_91::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  CBattleCharacter* chosen = ChosenTarget(actor);
  if (Frame == 1) {
    SetFieldTint(32, 0xB0000000u);
    Pose(actor, 52, 144);
    for (int32_t k = 0; k < 8; ++k) {
      EffectSlots[k] = CreateBattleEffect(FrontEffects(), kEffectSmallAnimation, CentreX(chosen), CentreY(chosen), 74,
                                          0, BlendAdditive, 0xFFFFFFFF);
      // The cell and the colour are drawn even when the effect is null, so the number of random
      // draws does not depend on whether it could be created.
      const int32_t cell = Random(16);
      if (EffectSlots[k] != nullptr) EffectSlots[k]->SetParamI(cell, 0);
      const uint32_t colour = RandomColour();
      if (EffectSlots[k] != nullptr) EffectSlots[k]->colour = colour;
    }
  }
  if (Frame < 188) {
    // Faster and faster on a shrinking ellipse over that half, drifting up.
    const double x0 = actor != nullptr && IsOpposingSide(actor->Target, Actor) ? 480 : 160;
    // Holding o at 128 stops the climb there, after 0.01 * 128 * 128 or about 164 pixels. The
    // radius is half on frame 64 and rests at a tenth from frame 116, an ellipse of 32 by 24
    // pixels.
    const int32_t o = std::min(Frame, 128);
    const double radius = std::max((128 - o) / 128.0, 0.1);
    for (int32_t k = 0; k < 8; ++k) {
      CBattleEffect* rune = EffectSlots[k];
      if (rune == nullptr) continue;
      // The square of the frame makes the turning quicken steadily, and the second term keeps the
      // eight runes 45 degrees apart.
      const double t = Frame * Frame * 0.0012 + k * kPi * 2 * 0.125;
      const int32_t x = static_cast<int32_t>(x0 + static_cast<int32_t>(320 * radius * std::cos(t)));
      const int32_t y = static_cast<int32_t>(240 * radius * std::sin(t) - 0.01 * o * o + 160) + 80;
      rune->x = x;
      rune->y = y;
      // Alpha climbs from 4 to 252 while the lower three bytes keep the random colour. The
      // particles below copy the rune's colour and so fade in with it.
      if (Frame < 64) rune->colour = (rune->colour & 0x00FFFFFFu) | static_cast<uint32_t>(4 * Frame) << 24;
      const int32_t vx = (Random(300) - 150) / 100;
      CreateBattleEffect(FrontEffects(), kEffectParticle, x, y - 16, PackEffectVector(vx, 4), PackPair(26, 16),
                         BlendAdditive, rune->colour);
      if (Frame % 6 == 0) PlaySE(0);
    }
  }
  if (Frame < 128 && Frame % 48 == 20) PlaySE(5);
  // Frames 128, 138, 148 and 158 give g 0 to 3, and group g uses up runes 2 * g and 2 * g + 1: g 2
  // takes slots 4 and 5.
  if (Frame >= 128 && Frame <= 158 && (Frame - 128) % 10 == 0) {
    const int32_t g = (Frame - 128) / 10;
    SetFieldTint(1, 0);
    const TargetList list = GetTargets();
    for (int32_t k = 2 * g; k <= 2 * g + 1; ++k) {
      CBattleEffect*& rune = EffectSlots[k];
      // The colour must be read before KillSlot removes the rune, because the falling particles
      // take it; an empty slot falls back to white.
      const uint32_t colour = rune != nullptr ? rune->colour : 0xFFFFFFFF;
      for (int32_t n = 0; n < 32; ++n) {
        const int32_t u = Random(100);
        const int32_t q = Random(640);
        const int32_t p = Random(640);
        CreateBattleEffect(FrontEffects(), kEffectParticle, p, q - 160, PackEffectVector(0, u / 100 + 0.5),
                           PackPair(26, 64), BlendAdditive, colour);
      }
      KillSlot(rune);
    }
    CreateBattleEffect(FrontEffects(), kEffectFlash, 0, 0, 8, 0, BlendNormal, 0xFFFFFFFF);
    const int32_t m = GetMA(actor);
    // Entry 0 is a filler that is not looked up: group 0 raises four stats by half of what GetMA
    // returns, and groups 1 to 3 use their own entry.
    static constexpr int32_t kBlessings[4] = {-1, StatusId::Guard, StatusId::Rapid, StatusId::Critical};
    for (int32_t entry : list) {
      const int32_t t = TargetIndex(entry);
      if (g == 0) {
        for (int32_t stat : {StatBit::Attack, StatBit::MagicAttack, StatBit::MagicDefence, StatBit::Defence})
          ChangeStat(m / 2, Actor, t, stat);
      } else {
        InflictStatus(100, Actor, t, kBlessings[g], -1, true);
        // Made per listed character: with nobody listed the next actor
        // waits for the end.
        if (g == 3) ReleaseParticipants();
      }
      FlashCharacter(t, BlendFlatAdditive, 0xFF00FF00);
    }
  }
  return Frame == 188 ? 1 : 0;
}
