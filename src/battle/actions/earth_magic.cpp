/*
 * Plays earth spells as scripts driven by Frame: each Update first runs the base class and passes
 * on any nonzero result, then compares Frame with fixed numbers to pose, spawn effects, hit or
 * inflict a status, and returns 1 on its last frame. Effects that must be moved or removed later
 * stay in EffectSlots between calls, while debris from Dust is left to run by itself. Many steps
 * test for one exact frame, so they depend on Frame not skipping a value. Where
 * ReleaseParticipants is called, it follows the spell's last damage or status, ahead of the
 * closing visuals.
 */
#include "battle/actions/earth_magic.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_character.h"
#include "battle/battle_effect.h"
#include "battle/battle_grid.h"
#include "battle/battle_scene.h"
#include "battle/combatant_kinds.h"
#include "battle/damage_rules.h"
#include "battle/status_rules.h"
#include "database/action_data.h"
#include "database/status_data.h"
#include "game/sound_helpers.h"
#include "platform/draw.h"
#include "platform/random.h"

namespace {

constexpr int32_t kSpell = AttackType::Spell;
constexpr int32_t kDust = 49;

// Fixes the attack type and element shared by these spells. The returned pointer is handed to
// HopWhereHit together with the same list, so both must come from one call.
const int32_t* Crush(CBattleAction* action, const TargetList& list, int32_t power, int32_t base, int32_t flags,
                     int32_t sound) {
  return ApplyAttackToTargets(list, action->Actor, power, base, kSpell, Element::Earth, flags, sound, action);
}

// Positions lose their fraction here, while the velocity is packed as given; callers divide
// integers first, so their speeds are already whole numbers.
void Dust(double x, double y, double vx, double vy) {
  CreateBattleEffect(FrontEffects(), kEffectFallParticle, static_cast<int32_t>(x), static_cast<int32_t>(y),
                     PackEffectVector(vx, vy), PackPair(kDust, 32), BlendNormal, 0xFFFFFFFF);
}

}  // namespace

int32_t CAct_78::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  CBattleCharacter* chosen = ChosenTarget(actor);
  if (Frame == 1) Pose(actor, 41, 16);
  if (Frame == 4) {
    Pose(actor, 45, 16);
    if (chosen != nullptr) {
      EffectSlots[0] = CreateBattleEffect(BackEffects(), kEffectStretch, CentreX(chosen), GetScreenGroundY(chosen) + 70,
                                          15, 0, BlendNormal, 0xFFFFFFFF);
    }
  }
  if (Frame == 7) Pose(actor, 37, 22);
  // The hit falls on the frame where the lance is at its highest and largest.
  if (Frame == 8) {
    const TargetList list = GetTargets();
    HopWhereHit(list, Crush(this, list, 200, 50, AttackFlag::Ground, 17), 40);
    ReleaseParticipants();
  }
  CBattleEffect*& lance = EffectSlots[0];
  // Growth runs from 0 on frame 4 to 128 on frame 8, with five steps of 16 lifting it 80 in all,
  // from 70 below the ground line to 10 above it.
  if (lance != nullptr && Frame <= 8) {
    lance->SetParamI((Frame - 4) * 32, (Frame - 4) * 32);
    lance->y -= 16;
  }
  // Shrinks from 120 on frame 17 to 8 on frame 31 while sinking 60, then the slot is cleared on
  // frame 32.
  if (lance != nullptr && Frame >= 17 && Frame <= 31) {
    lance->SetParamI(256 - 8 * Frame, 256 - 8 * Frame);
    lance->y += 4;
  }
  if (Frame == 32) KillSlot(lance);
  return Frame == 56 ? 1 : 0;
}

int32_t CAct_79::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  CBattleCharacter* chosen = ChosenTarget(actor);
  // Built again on every frame, so the status on frame 64 goes to the list of that moment, not to
  // the one the pulses began with.
  const TargetList list = AreaAroundTarget(this, actor);
  // Even frames only, which makes 31 pulses. They show a reaction and deal no damage; the spell's
  // effect is the status alone.
  if (Frame >= 2 && Frame <= 62 && Frame % 2 == 0) {
    for (int32_t entry : list) {
      CBattleCharacter* c = CombatantAt(TargetIndex(entry));
      if (c != nullptr) HitReaction(c, false);
    }
    PlaySE(12);
    CreateBattleEffect(FrontEffects(), kEffectFallParticle, CentreX(chosen) - 127 + Random(255),
                       (chosen != nullptr ? GetScreenGroundY(chosen) : 0) - 480, 0x48004000, PackPair(35, 20),
                       BlendAdditive, 0xFFB040FF);
  }
  if (Frame == 64) {
    for (int32_t entry : list) InflictStatus(80, Actor, TargetIndex(entry), StatusId::Gravity, -1, true);
    ReleaseParticipants();
  }
  return Frame == 80 ? 1 : 0;
}

int32_t CAct_81::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  CBattleCharacter* chosen = ChosenTarget(actor);
  // The rock forms 100 pixels in front of the caster, and the sparks below use the same offset so
  // that they meet at it.
  const int32_t o = 100 * SideSign(actor);  // toward the opposing side
  if (Frame == 1) {
    Pose(actor, 52, 32);
    EffectSlots[0] = CreateBattleEffect(FrontEffects(), kEffectAnimation, CentreX(actor) + o, CentreY(actor), 37, 0,
                                        BlendNormal, 0x00FFFFFF);
  }
  if (Frame == 88) {
    Crush(this, GetTargets(), 300, 100, 0, 17);
    ReleaseParticipants();
  }
  if (Frame == 92 || Frame == 96) PlaySE(17);
  CBattleEffect*& rock = EffectSlots[0];
  // Tested before the movement below, so the rock is not touched again once its slot has been
  // killed.
  if (Frame == 112) {
    KillSlot(rock);
    return 1;
  }
  if (rock != nullptr) {
    if (Frame <= 31) {
      if (Frame % 4 == 1) PlaySE(12);
      // Created with zero alpha, the rock fades in to 247 by frame 31 and keeps that value until
      // the fade at the end.
      rock->colour = WhiteWithAlpha(Frame * 255 / 32);
      // Sparks drawn into the rock.
      CreateBattleEffect(FrontEffects(), kEffectConcentrate, CentreX(actor) + o, CentreY(actor),
                         PackPair(Random(360), 192), PackPair(35, 16), BlendAdditive, 0x0FFFFF00);
    } else if (Frame >= 56 && Frame <= 71) {
      // Sixteen steps of 40 carry it up 640 pixels before it is moved over the target.
      rock->y -= 40;
    } else if (Frame >= 72 && Frame <= 88) {
      rock->x = CentreX(chosen);
      // Starts 608 above the centre on frame 72, since 40 * 72 - 3488 = -608, and drops 40 a
      // frame. The place is worked out from the target each time, so the rock follows a target
      // that moves.
      rock->y = CentreY(chosen) + 40 * Frame - 3488;  // lands 32 below the centre on the hit frame
    } else if (Frame >= 89 && Frame <= 103) {
      // Shakes 2 pixels to either side on alternate frames while resting where it landed.
      rock->x = CentreX(chosen) - 2 + 4 * (Frame % 2);
      rock->y = CentreY(chosen) + 32;
    } else if (Frame >= 104 && Frame <= 111) {
      rock->colour = WhiteWithAlpha((112 - Frame) * 255 / 8);
    }
  }
  return 0;
}

int32_t CAct_82::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  if (Frame == 1) {
    for (int32_t i = 0; i < 4; ++i) {
      EffectSlots[i] = CreateBattleEffect(FrontEffects(), kEffectAnimation, 320, 64 + 64 * i, 48, 0, BlendNormal,
                                          0xFFFFFFFF);
      if (EffectSlots[i] != nullptr) EffectSlots[i]->SetParamI(5, 0);
      // Cleared at the start, so no old wall stands during the frames before the new ones are set
      // up.
      BattleScene.WallPool[i].Present = false;  // walls of an earlier casting go
    }
  }
  if (Frame == 20 || Frame == 40) {
    for (int32_t i = 0; i < 4; ++i)
      if (EffectSlots[i] != nullptr) EffectSlots[i]->SetParamI(Frame == 20 ? 4 : 1, 0);
  }
  if (Frame != 60) {
    if (Frame % 4 == 1) PlaySE(12);
    for (int32_t i = 0; i < 4; ++i) {
      const int32_t y = 96 + 64 * i;
      const int32_t p = Random(3000) - 1500;
      const int32_t q = Random(500) - 600;
      // The same random number gives both offset and speed, so dust left of the middle flies left
      // and dust right of it flies right. Integer division gives whole speeds, for example 1300 /
      // 600 = 2.
      Dust(static_cast<int32_t>(320 + p / 100), y + 32, p / 600, q / 100);
      if (EffectSlots[i] != nullptr) {
        // It trembles as it rises.
        EffectSlots[i]->x = 318 + Random(5);
        EffectSlots[i]->y = y;
      }
    }
    return 0;
  }
  // Magic attack of 100 gives 800 hit points; the cap of 5000 is reached at 800.
  const int32_t hp = std::min(6 * GetMA(actor) + 200, 5000);
  // The rising pictures are removed on the same frame as the real walls are set up, one for each
  // index.
  for (int32_t c = 0; c < 4; ++c) {
    KillSlot(EffectSlots[c]);
    BattleScene.WallPool[c].Setup(hp, c, BattleScene.Flags);
  }
  return 1;
}

int32_t CAct_83::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  // The swing shrinks as the spell goes on: 31 on frame 1, 16 on frame 32 and 0 from frame 63.
  const int32_t a = (64 - Frame) / 2;
  const int32_t shake = static_cast<int32_t>(std::cos(Frame * 5.23) * a);
  BattleScene.ShakeX = shake;
  // Rocks get a sway of their own with the screen's shake subtracted, so this must be computed
  // after shake.
  const int32_t drift = static_cast<int32_t>(std::sin(2 * Frame) * a) - shake;
  if (Frame == 5) {
    const TargetList list = GetTargets();
    HopWhereHit(list, Crush(this, list, 400, 300, AttackFlag::Ground, 17), 40);
  }
  if (Frame <= 48) {
    const int32_t x = Random(640);
    const int32_t y = Random(300) + 80;
    // Sixteen slots are used in turn. A slot comes round again after 16 frames, and whatever it
    // still holds is killed first so that the effect is not left behind without an owner.
    const int32_t k = Frame % 16;
    KillSlot(EffectSlots[k]);
    EffectSlots[k] = CreateBattleEffect(BackEffects(), kEffectStretch, x, y, 15, 0, BlendNormal, 0xFFFFFFFF);
    for (int32_t i = 0; i < 8; ++i) {
      const int32_t t = Random(3000) - 1500;
      const int32_t u = Random(800) - 1200;
      Dust(static_cast<int32_t>(x + t / 50), y, t / 600, u / 100);
    }
    PlaySE(17);
  }
  for (CBattleEffect*& rock : EffectSlots) {
    if (rock == nullptr) continue;
    // Rocks start on different frames, so each is timed by its own frame counter rather than by
    // the action's.
    const int32_t m = rock->frame;
    rock->x += drift;
    if (m <= 4) {
      rock->SetParamI(32 * m, 32 * m);
      rock->y -= 16;
    } else if (m >= 7 && m <= 15) {
      // Sinks back while shrinking from 144 at its frame 7 to 16 at frame 15; past that it is
      // removed.
      rock->SetParamI((16 - m) * 16, (16 - m) * 16);
      rock->y += 8;
    } else if (m > 15) {
      KillSlot(rock);
    }
  }
  if (Frame == 65) {
    BattleScene.ShakeX = 0;
    // Clears any rock still left, as the last one is created as late as frame 48.
    for (CBattleEffect*& rock : EffectSlots) KillSlot(rock);
    return 1;
  }
  return 0;
}

int32_t CAct_84::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  // Evaluated every frame, so those who hop on frame 1 and those who get the status on frame 56
  // come from separate lists.
  const TargetList list = AreaAroundTarget(this, actor);
  if (Frame == 1) {
    for (int32_t entry : list) HopInPlace(CombatantAt(TargetIndex(entry)), 48);
  }
  if (Frame >= 48 && Frame <= 55) {
    for (int32_t entry : list) {
      CBattleCharacter* c = CombatantAt(TargetIndex(entry));
      const int32_t h = Random(3000) - 1500;
      const int32_t l = Random(500) - 600;
      // A missing combatant gives a ground height of 0 instead of being dereferenced.
      Dust(static_cast<int32_t>(CentreX(c) + h / 100), c != nullptr ? GetScreenGroundY(c) : 0, h / 600, l / 100);
    }
    PlaySE(12);
  }
  if (Frame == 56) {
    for (int32_t entry : list) InflictStatus(100, Actor, TargetIndex(entry), StatusId::Mole, -1, true);
    return 1;
  }
  return 0;
}

int32_t CAct_85::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  CBattleCharacter* chosen = ChosenTarget(actor);
  if (Frame == 1) SetFieldTint(8, 0xB0000000u);
  // Sets both the side of the field and the flight direction: -1 picks columns below 4 and a path
  // to the left, 1 picks columns above 4 and a path to the right.
  const int32_t b = OnEnemySide(chosen) ? -1 : 1;
  // Sixteen rocks start 8 frames apart and each flies for 32, so several are in the air at once.
  // The first lands on frame 34, the last on frame 154.
  for (int32_t i = 0; i < 16; ++i) {
    if (Frame == 8 * i + 2) {
      // In diagonally from above the screen, onto its cell after 32 frames.
      columns_[i] = 4 + b * (1 + Random(4));
      rows_[i] = Random(4);
      const int32_t c = columns_[i], row = rows_[i];
      // The start is 512 back and 512 up from the landing point, which 32 steps of 16 cover
      // exactly. Changing the speed or the delay alone would make the rock miss its cell.
      EffectSlots[i] = CreateBattleEffect(FrontEffects(), kEffectMove, 64 * c - 512 * b + 48, 64 * row - 448,
                                          PackEffectVector(16 * b, 16), 62, BlendNormal, 0xFFFFFFFF);
    }
    if (Frame == 8 * i + 34) {
      // The cell was stored at launch, because the landing comes 32 calls later and must strike
      // where the rock was aimed.
      const int32_t c = columns_[i], row = rows_[i];
      const int32_t x = 64 * c + 48, y = 64 * (row + 1);
      for (int32_t k = 0; k < 64; ++k) {
        const int32_t g = Random(10000) - 5000;
        const int32_t h = Random(10000) - 7000;
        Dust(static_cast<int32_t>(x + g / 100), static_cast<int32_t>(y + h / 100), g / 800, h / 800);
      }
      CreateBattleEffect(FrontEffects(), kEffectLargeSpread, x, y + 32, 50, PackPair(426, 64), BlendAdditive, 0xFF40B0FF);
      CreateBattleEffect(FrontEffects(), kEffectLargeSpread, x, y + 32, 50, PackPair(853, 64), BlendAdditive, 0xFF40B0FF);
      BattleGrid area;
      FillAreaGrid(Actor, c, row, 1, AreaType::LargeArea, area, 100);
      // Targets are collected anew for each landing around its own cell, so someone within several
      // areas is hit several times and someone outside them all is not hit.
      Crush(this, CollectTargetsInArea(Actor, area, -1, false), 40, 400, 0, 36);
      PlaySE(36);
      // Held back until the last rock, since earlier landings are still followed by more damage.
      if (i == 15) ReleaseParticipants();
      KillSlot(EffectSlots[i]);
    }
  }
  return Frame == 180 ? 1 : 0;
}
