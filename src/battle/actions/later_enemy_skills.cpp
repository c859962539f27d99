/*
 * Seven enemy attacks written as frame scripts. An Update first runs the base class's step and
 * hands back a result other than 0 unchanged; after that it compares Frame with fixed numbers to
 * pose the actor, create effects and deal damage or statuses, and returns 1 to end. Effects that
 * must be changed or removed later stay in EffectSlots, while the others are created and left to
 * run. Apart from the floating blades, which remember targets of their own, a hit reads GetTargets
 * at that moment, so its list can differ from one used for an earlier effect.
 */
#include "battle/actions/later_enemy_skills.h"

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

int32_t CAct_168::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* chosen = ChosenTarget(ActorCharacter());
  const int32_t cx = CentreX(chosen), cy = CentreY(chosen) + 56;
  CBattleEffect*& pen = EffectSlots[0];
  if (Frame == 1) {
    SetFieldTint(8, 0xB0000000u);
    pen = CreateBattleEffect(BackEffects(), kEffectTailLine, cx, cy, PackEffectVector(0, 0), PackPair(64, 4),
                             BlendAdditive, 0xFFFF8000);
    if (pen != nullptr) {
      pen->x = cx;
      pen->y = cy;
    }
  }
  if (Frame <= 31 && Frame % 4 == 1) PlaySE(0);
  if (Frame == 48) {
    const TargetList list = GetTargets();
    ConsumeCharge(this);
    for (int32_t entry : list) {
      CBattleCharacter* t = CombatantAt(TargetIndex(entry));
      // The power is whatever leaves 1 HP: a target at 350 is dealt 349 and one already at 1 is
      // dealt 0. An entry without a combatant counts as 1 HP and so gets 0 as well.
      const int32_t hp = t != nullptr ? t->HP : 1;
      ApplyAttack(Actor, TargetIndex(entry), hp - 1, 0, AttackType::Fixed, Element::None, 0, 23, TargetPercent(entry),
                  this);
    }
    for (int32_t i = 0; i < 64; ++i) {
      const double a = i * 2 * kPi / 64;
      // For the first 32 points the sine is not negative, which is the lower and nearer half of
      // the ellipse, so they go to the front list and the rest are drawn behind.
      CreateBattleEffect(i < 32 ? FrontEffects() : BackEffects(), kEffectTailLine,
                         static_cast<int32_t>(cx + std::cos(a) * 80), static_cast<int32_t>(cy + std::sin(a) * 40),
                         PackEffectVector(0, -32), PackPair(16, 4), BlendAdditive, 0xFFFF8000);
    }
    ReleaseParticipants();
  }
  // Four path points are set per frame and their numbers run on without a gap: frame 10 covers 35
  // to 38 and frame 11 covers 39 to 42.
  if (Frame <= 59)
    for (int32_t k = 0; k < 4; ++k) PlaceOnRingPath(pen, 4 * Frame - 5 + k, cx, cy);
  if (Frame == 60) {
    KillSlot(pen);
    return 1;
  }
  return 0;
}

// The blades share one script, each on its own clock t, eight frames behind the blade before. A
// blade rises from t 1, stops at 12, is swapped for a flying shot at 40 minus its flight time and
// hits at 40, so the last one, index 5, hits on frame 80.
int32_t CAct_170::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  if (Frame == 1) {
    std::fill(std::begin(frames_), std::end(frames_), 0);
    std::fill(std::begin(targets_), std::end(targets_), -1);
  }
  for (int32_t i = 0; i < kBlades; ++i) {
    const int32_t t = Frame - 8 * i;
    CBattleEffect*& blade = EffectSlots[i];
    if (t == 1) {
      const int32_t x = CentreX(actor) + Random(61) - 30;
      const int32_t y = CentreY(actor) + Random(61) - 30;
      targets_[i] = PickRandomTargetInArea(ActionId, Actor);
      CBattleCharacter* g = CombatantAt(targets_[i]);
      int32_t sx = 0, sy = 0;
      // Never 0: two equal points count as one pixel apart.
      const double flight = ComputeStep(CentreX(g), CentreY(g), x, y, 48.0, &sx, &sy);
      // The flight time moves the launch and not the hit: a target 480 pixels off at 48 a frame is
      // 10 frames away, so the shot leaves at t 30 to land at 40.
      frames_[i] = static_cast<int32_t>(flight);
      // The extra fall makes up for the blade's rise before it stops.
      speed_x_[i] = 1000 * sx;
      // The extra comes to about 100 pixels over the whole flight: 10 more a frame for a flight of
      // 10 frames, 20 more for one of 5.
      speed_y_[i] = 1000 * (sy + static_cast<int32_t>(100 / flight));
      Pose(actor, 52, 16);
      blade = CreateBattleEffect(FrontEffects(), kEffectSmallMoveSpin, x, y, PackEffectVector(0, -8),
                                 PackPair(68, 52), BlendNormal, 0xFFFFFFFF);
    }
    if (t == 12 && blade != nullptr) blade->SetParamI(0, 0);
    if (t == 40 - frames_[i] && blade != nullptr) {
      CBattleEffect* shot = CreateBattleEffect(FrontEffects(), kEffectSmallShot, 0, 0,
                                               PackEffectVector(speed_x_[i] / 1000.0, speed_y_[i] / 1000.0), 68,
                                               BlendNormal, 0xFFFFFFFF);
      if (shot != nullptr) {
        shot->x = blade->x;
        shot->y = blade->y;
      }
      KillSlot(blade);  // the shot flies on and ends by itself off the screen
    }
    if (t == 40) {
      // The hit uses the target drawn at t 1 and goes ahead even if the blade or its shot could
      // not be created.
      ApplyAttackToTargets(GetShotTargetsAt(this, targets_[i]), Actor, 60, 0, AttackType::Melee, Element::None, 0, 16,
                           this);
      if (i == kBlades - 1) ReleaseParticipants();
    }
  }
  return Frame >= 108 ? 1 : 0;
}

int32_t CAct_171::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  if (Frame == 1) {
    SetFieldTint(4, 0xFFFFFFFFu);
    const TargetList list = GetTargets();
    for (int32_t i = 0; i < list.Count; ++i) {
      // With more targets than slots the index wraps round to 0, so a silhouette already in the
      // slot is removed before its pointer is overwritten.
      KillSlot(EffectSlots[i % kEffectSlots]);
      EffectSlots[i % kEffectSlots] = CreateBattleEffect(FrontEffects(), kEffectCharacter, 0, 0, TargetIndex(list[i]),
                                                         1, BlendNormal, 0xFF000000);
    }
    CreateBattleEffect(FrontEffects(), kEffectFlash, 0, 0, 16, 0, BlendAdditive, 0xFFFFFFFF);
  }
  if (Frame == 60) {
    SetFieldTint(32, 0x00FFFFFFu);
    for (int32_t entry : GetTargets()) {
      const int32_t t = TargetIndex(entry);
      bool took = false;
      // The call stands before the || so that InflictStatus runs for all three statuses; with took
      // in front, one success would skip the rest. A single success is enough for the hit
      // reaction.
      for (int32_t status : {StatusId::Sleep, StatusId::Paralyse, StatusId::Seal})
        took = InflictStatus(200, Actor, t, status, -1, true) != 0 || took;
      CBattleCharacter* c = CombatantAt(t);
      if (took && c != nullptr) HitReaction(c, false);
    }
    ReleaseParticipants();
  }
  // Only the alpha of the black shape changes, by 8 a frame: frame 61 gives 31 << 27, which is
  // 0xF8000000, and frame 91 gives 0x08000000.
  if (Frame >= 61 && Frame <= 91)
    for (CBattleEffect* shadow : EffectSlots)
      if (shadow != nullptr) shadow->colour = static_cast<uint32_t>(92 - Frame) << 27;
  if (Frame == 92) {
    for (CBattleEffect*& shadow : EffectSlots) KillSlot(shadow);
    return 1;
  }
  return 0;
}

int32_t CAct_172::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  // The strength climbs by one every two frames to 37 and falls back the same way, with the swing
  // capped at 16 pixels. On frame 150 it is 0, so the script leaves the field unshifted. The
  // factor 5.23 is close to 5 pi / 3, which repeats the swing about every six frames.
  const int32_t m = (Frame > 74 ? 150 - Frame : Frame) / 2;
  BattleScene.ShakeX = static_cast<int32_t>(std::cos(Frame * 5.23) * std::min(16, m));
  if (Frame % 4 == 1) PlaySE(12);
  if (Frame <= 63) {
    // From the left edge whichever side casts.
    for (int32_t k = 0; k < 3; ++k) {
      const int32_t v = Random(800);
      const int32_t g = 40 + Random(480);
      // g sets both the height and how far off the left edge the shape starts: 40 gives x -70 and
      // 519 gives x -309.
      CreateBattleEffect(FrontEffects(), kEffectMove, -(g / 2) - 50, g, PackEffectVector(4 + v * 0.01, 0), 20,
                         BlendDarken, 0xFFFFFF80);
    }
  }
  if (Frame >= 64 && Frame <= 108 && Frame % 4 == 0)
    ApplyAttackToTargets(GetTargets(), Actor, 30, 0, AttackType::Spell, Element::None, 0, 36, this);
  return Frame >= 150 ? 1 : 0;
}

int32_t CAct_173::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  int32_t dx = 0, dy = 0;
  // Worked out again each frame: the ball flies at a target that moves.
  const int32_t n =
      static_cast<int32_t>(ComputeStepToward(actor != nullptr ? actor->Target : -1, Actor, 24.0, &dx, &dy));
  if (Frame == 1) Pose(actor, 36, 16);
  if (Frame == 8) {
    PlaySE(28);
    EffectSlots[0] = CreateBattleEffect(FrontEffects(), kEffectSmallShot, CentreX(actor), CentreY(actor),
                                        PackEffectVector(dx, dy), 69, BlendNormal, 0xFFFFFFFF);
    // The links spread out along the ball's path.
    for (int32_t i = 1; i < kEffectSlots; ++i)
      EffectSlots[i] = CreateBattleEffect(FrontEffects(), kEffectSmallShot, CentreX(actor), CentreY(actor),
                                          PackEffectVector(i * dx / 16, i * dy / 16), 70, BlendNormal, 0xFFFFFFFF);
    Pose(actor, 44, 30);
  }
  if (Frame == 12) Pose(actor, 40, 49);
  // At 24 pixels a frame a target 240 pixels away gives n 10, and the ball that left on frame 8
  // hits on 18. Since n can change between frames, a test for one exact frame could be jumped
  // over.
  if (hit_.Due(Frame, 8 + n)) {
    ApplyAttackToTargets(GetTargets(), Actor, 300, 0, AttackType::Ranged, Element::None, AttackFlag::HalfHitChance,
                         17, this);
    ReleaseParticipants();
  }
  if (Frame == 36) {
    // The pull back uses the step worked out on this frame, with its sign turned. Integer division
    // cuts towards zero, so the signs do not change the size of a link's speed: i 1 with dx 24
    // gives 1 outwards and -1 back.
    if (EffectSlots[0] != nullptr) EffectSlots[0]->SetParamF(-dx, -dy);
    for (int32_t i = 1; i < kEffectSlots; ++i)
      if (EffectSlots[i] != nullptr) EffectSlots[i]->SetParamF(-i * dx / 16, -i * dy / 16);
  }
  if (Frame == 56) Pose(actor, 44, 30);
  if (Frame == 60) {
    Pose(actor, 36, 8);
    PlaySE(20);
    for (CBattleEffect*& slot : EffectSlots) KillSlot(slot);
  }
  return Frame == 76 ? 1 : 0;
}

int32_t CAct_174::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  if (Frame == 10) {
    PlaySE(40);
    CBattleCharacter* chosen = ChosenTarget(actor);
    const int32_t y = chosen != nullptr ? GetScreenGroundY(chosen) - 48 : 0;
    constexpr int32_t kCells[4] = {5, 4, 1, 0};
    for (int32_t k = 0; k < 4; ++k) {
      EffectSlots[k] =
          CreateBattleEffect(FrontEffects(), kEffectAnimation, CentreX(chosen), y, 57, 0, BlendDarken, 0xFF000000);
      if (EffectSlots[k] != nullptr) EffectSlots[k]->SetParamI(kCells[k], 0);
    }
  }
  if (Frame >= 10 && EffectSlots[0] != nullptr) {
    // The four cells light up and fade in turn, 16 frames apart.
    for (int32_t k = 0; k < 4; ++k) {
      CBattleEffect* cell = EffectSlots[k];
      if (cell == nullptr) continue;
      if (Frame % 2 == 0) cell->y += 1;
      const int32_t t = Frame - 16 * k;
      // Brightness rises for 16 frames and falls for 16: t 8 gives 127, 16 gives 255 and 24 gives
      // 127 again. The first cell is already at 159 when it appears on frame 10, and the last is
      // still at 95 when death is tried on frame 74.
      const int32_t a = t < 0 ? 0 : t < 16 ? t * 255 / 16 : t < 32 ? (32 - t) * 255 / 16 : 0;
      cell->colour = 0xFF000000u + 0x010101u * static_cast<uint32_t>(a);
    }
  }
  if (Frame == 74) {
    for (int32_t entry : GetTargets()) {
      CBattleCharacter* c = CombatantAt(TargetIndex(entry));
      // The reaction plays whether or not the status takes hold.
      if (c != nullptr) HitReaction(c, false);
      InflictStatus(250, Actor, TargetIndex(entry), StatusId::Death, -1, true);
    }
    ReleaseParticipants();
  }
  if (Frame == 100) {
    if (EffectSlots[0] != nullptr)
      for (int32_t k = 0; k < 4; ++k) KillSlot(EffectSlots[k]);
    return 1;
  }
  return 0;
}

int32_t CAct_198::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  if (Frame <= 95) {
    Pose(actor, 36, 96);
    const int32_t a = Random(360);
    // Later sparks start closer: k is 47 on frame 1, a distance of 376, and 1 at the end, a
    // distance of 8. The lower bound matters on frame 95, where the division gives 0.
    const int32_t k = std::max((96 - Frame) / 2, 1);
    for (int32_t n = 0; n < 2; ++n)
      CreateBattleEffect(FrontEffects(), kEffectConcentrate, CentreX(actor), CentreY(actor), PackPair(a, 8 * k),
                         PackPair(54, k), BlendAdditive, 0xFF80B0FF);
    if (Frame % 16 == 1) PlaySE(23);
  }
  if (Frame == 96) {
    Pose(actor, 52, 64);
    CBattleCharacter* chosen = ChosenTarget(actor);
    CreateBattleEffect(FrontEffects(), kEffectLaserCanon, CentreX(actor), CentreY(actor), PackPair(79, 64),
                       PackPair(CentreX(chosen), CentreY(chosen)), BlendAdditive, 0xFFFFFFFF);
    FlashScreen(8);
  }
  if (Frame >= 97 && Frame <= 136) {
    PlaySE(30);
    // The hits fall on frames 97, 101 and so on to 133, while the sound above is started on all
    // forty frames.
    if ((Frame - 96) % 4 == 1)
      ApplyAttackToTargets(GetTargets(), Actor, 10000, 0, AttackType::Fixed, Element::None, 0, 19, this);
  }
  if (Frame == 137) ReleaseParticipants();
  return Frame == 168 ? 1 : 0;
}
