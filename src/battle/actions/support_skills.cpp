/*
 * Plays out a set of battle actions that heal, cure, lay a status or strengthen the caster, one
 * frame at a time. Each Update first runs CBattleAction::Update and passes on any nonzero result;
 * otherwise it acts on the current Frame and returns 0 until its closing frame, where it returns
 * 1. Many steps test Frame for equality, so they depend on Frame landing on those exact values.
 * Effects that must be moved or faded later are kept in EffectSlots between calls.
 * ReleaseParticipants comes on the frame of the last result, while the rest of the animation still
 * has to run.
 */
#include "battle/actions/support_skills.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_character.h"
#include "battle/battle_effect.h"
#include "battle/battle_grid.h"
#include "battle/battle_scene.h"
#include "battle/battle_scheduler.h"
#include "battle/status_rules.h"
#include "database/action_data.h"
#include "database/character_data.h"
#include "database/status_data.h"
#include "game/sound_helpers.h"
#include "platform/draw.h"
#include "platform/random.h"

namespace {

// A status from the table's default turns, sure before resistance.
int32_t Give(CBattleAction* action, int32_t target, int32_t status) {
  // Callers read a result above zero as a status that was laid, and CAct_105 and CAct_106 show
  // their reaction to it only then.
  return InflictStatus(100, action->Actor, target, status, -1, true);
}

}  // namespace

// Heals on frame 20 and lets the pose run out until frame 50. The glow needs a chosen target, but
// the healing loop runs without one.
int32_t CAct_92::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  if (Frame == 1) Pose(actor, 24, 32);
  if (Frame == 20) {
    const TargetList list = GetTargets();
    CBattleCharacter* chosen = ChosenTarget(actor);
    if (chosen != nullptr)
      CreateBattleEffect(FrontEffects(), kEffectStandard, CentreX(chosen), CentreY(chosen), 6, 0, BlendAdditive, 0xFF00FF00);
    for (int32_t entry : list) {
      const int32_t t = TargetIndex(entry);
      // The share is cut to a whole number: 101 from CurrentLP gives 80.8, so 80 is passed on.
      RecoverHP(Actor, t, static_cast<int32_t>(CurrentLP(CombatantAt(t)) * 0.8), Serial, false);
    }
    ReleaseParticipants();
  }
  return Frame >= 50 ? 1 : 0;
}

// An orb circles in on the chosen target for 95 frames; on frame 96 it bursts and each target is
// healed by half of its CurrentLP value. The target's centre is read again on every frame, so the
// orb follows a target that moves.
int32_t CAct_93::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  CBattleCharacter* chosen = ChosenTarget(actor);
  const int32_t cx = CentreX(chosen), cy = CentreY(chosen);
  if (Frame == 1) {
    Pose(actor, 52, 112);
    EffectSlots[0] = CreateBattleEffect(FrontEffects(), kEffectSmallAnimation, cx, cy, 41, 0, BlendAdditive, 0xFF00FF00);
  }
  // A reference to the slot, not a copy of the pointer, so KillSlot below is handed the slot
  // itself.
  CBattleEffect*& orb = EffectSlots[0];
  if (Frame == 96) {
    for (int32_t k = 0; k < 16; ++k) {
      // The velocity word as the game draws it, with the packed vector's
      // bias added so that the sparks burst instead of leaving the screen.
      const int32_t c = 0x00FB00FB + Random(11) + Random(6) * 65536 + 0x40004000;
      CreateBattleEffect(FrontEffects(), kEffectFallParticle, orb != nullptr ? static_cast<int32_t>(orb->x) : cx,
                         (orb != nullptr ? static_cast<int32_t>(orb->y) : cy) - 16, c, PackPair(41, 48), BlendAdditive,
                         0xFF00FF00);
    }
    // Must follow the burst above, which takes its starting point from the orb.
    KillSlot(orb);
    for (int32_t entry : GetTargets()) {
      const int32_t t = TargetIndex(entry);
      RecoverHP(Actor, t, static_cast<int32_t>(CurrentLP(CombatantAt(t)) * 0.5), Serial, false);
      FlashCharacter(t, BlendFlatAdditive, 0xFF00FF00);
    }
    ReleaseParticipants();
  }
  if (orb != nullptr) {
    // An ellipse that shrinks onto the target by frame 96 while it rises.
    const double t = Frame * 0.1, k = (96 - Frame) / 96.0;
    // The factor k shrinks the ellipse from nearly full size to nothing. At frame 48, t is 4.8 and
    // k is 0.5, which puts the orb 10 pixels right of the centre and 103 above it, 24 of those
    // from the steady rise of half a pixel a frame.
    orb->x = cx - static_cast<int32_t>(std::cos(t) * -240 * k);
    orb->y = cy - static_cast<int32_t>(std::sin(t) * -160 * k + Frame * 0.5);
    orb->SetParamI(Frame / 2, 0);
    // The integer division leaves whole speeds and drops small draws: 120 gives -30 / 100, so 0,
    // while 280 gives 1.
    const int32_t vx = (Random(300) - 150) / 100;
    CreateBattleEffect(FrontEffects(), kEffectParticle, static_cast<int32_t>(orb->x), static_cast<int32_t>(orb->y) - 16,
                       PackEffectVector(vx, 4), PackPair(26, 16), BlendAdditive, 0xFF00FF00);
    if (Frame % 6 == 0) PlaySE(0);
  }
  return Frame == 128 ? 1 : 0;
}

// Swings a pendulum above the chosen target and lays Sleep on frame 70, in the middle of the
// swinging, so the status does not wait for the pendulum to fade.
int32_t CAct_103::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  CBattleCharacter* chosen = ChosenTarget(actor);
  if (Frame == 5) {
    Pose(actor, 52, 64);
    EffectSlots[0] = CreateBattleEffect(FrontEffects(), kEffectRotate, CentreX(chosen), CentreY(chosen) - 100, 23,
                                        PackPair(64, 0), BlendNormal, 0xFFFFFFFF);
    // It is made opaque, so the colour is cleared to keep it unseen until the fade begins on the
    // next frame.
    if (EffectSlots[0] != nullptr) EffectSlots[0]->colour = 0;
  }
  CBattleEffect*& pendulum = EffectSlots[0];
  if (Frame >= 6 && Frame <= 101 && pendulum != nullptr) {
    const double u = (Frame - 5) * kPi;
    // Half a sine wave over 96 frames. The peak of 320 is above 255 on purpose of the clamp: the
    // pendulum stays fully opaque through the middle, for example at frame 53, and is back at 0 by
    // frame 101.
    pendulum->colour = WhiteWithAlpha(std::clamp(static_cast<int32_t>(std::sin(u / 96) * 320), 0, 255));
    // A full swing takes 64 frames: the value is 40 at frame 21 and -40 at frame 53. The sound
    // below falls on frames 6, 38 and 70, as each half swing sets off.
    pendulum->SetParamI(static_cast<int32_t>(std::sin(u * 0.03125) * 40), 0);
    if ((Frame - 5) % 32 == 1) PlaySE(24);
  }
  if (Frame >= 102) KillSlot(pendulum);
  if (Frame == 70) {
    for (int32_t entry : GetTargets()) Give(this, TargetIndex(entry), StatusId::Sleep);
    ReleaseParticipants();
  }
  return Frame == 110 ? 1 : 0;
}

// A heart rises from below the chosen target, shedding sparks, and Charm is laid on frame 60, just
// as the heart starts to fade.
int32_t CAct_104::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  CBattleCharacter* chosen = ChosenTarget(actor);
  if (Frame == 1 && chosen != nullptr) {
    EffectSlots[0] = CreateBattleEffect(FrontEffects(), kEffectStretch, CentreX(chosen), CentreY(chosen) + 40, 34,
                                        PackPair(128, 128), BlendNormal, 0xFFFFFFFF);
  }
  if (Frame % 4 == 0) PlaySE(0);
  if (Frame % 20 == 0) Pose(actor, 52, 12);
  CBattleEffect*& heart = EffectSlots[0];
  if (heart != nullptr) {
    heart->y -= 1.5;
    // The three parts meet without a jump: 234 at frame 39, 240 from 40 to 60, then 12 less each
    // frame down to 0 at frame 80.
    const int32_t a = Frame < 40 ? 6 * Frame : Frame < 60 ? 240 : 12 * (80 - Frame);
    heart->colour = WhiteWithAlpha(a);
    // A negative width mirrors it: it beats like a turning coin.
    heart->SetParamI(static_cast<int32_t>(std::cos(Frame * 0.6) * 128), 128);
    // One draw sets both the sideways offset and the sideways speed, so sparks fly away from the
    // middle: 300 starts 18 pixels to the right with speed 3. The heart's alpha also serves as
    // their red value, which dims them along with it; it never exceeds 240, so it stays within its
    // byte.
    const int32_t u = Random(1200) - 600;
    const int32_t v = Random(200);
    const int32_t w = Random(65);
    CreateBattleEffect(FrontEffects(), kEffectFallParticle, static_cast<int32_t>(heart->x + u * 0.06),
                       static_cast<int32_t>(heart->y - 82 + w), PackEffectVector(u / 100, v / 100), PackPair(26, 32),
                       BlendAdditive, 0xFF000000u + (static_cast<uint32_t>(a) << 16));
  }
  if (Frame == 60) {
    for (int32_t entry : GetTargets()) Give(this, TargetIndex(entry), StatusId::Charm);
    ReleaseParticipants();
  }
  if (Frame == 80) {
    KillSlot(heart);
    return 1;
  }
  return 0;
}

// Every target flinches on frame 24, before anything is decided; on frame 32 Paralyse is tried,
// and those it takes hold of flinch a second time.
int32_t CAct_105::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  if (Frame >= 24 && Frame <= 47) PlaySE(30);
  if (Frame == 1) Pose(actor, 24, 24);
  if (Frame == 24) {
    Pose(actor, 52, 16);
    for (int32_t entry : GetTargets()) {
      CBattleCharacter* c = CombatantAt(TargetIndex(entry));
      if (c != nullptr) HitReaction(c, true);
    }
  }
  if (Frame == 32) {
    for (int32_t entry : GetTargets()) {
      const int32_t t = TargetIndex(entry);
      CBattleCharacter* c = CombatantAt(t);
      if (Give(this, t, StatusId::Paralyse) > 0 && c != nullptr) HitReaction(c, true);
    }
    ReleaseParticipants();
  }
  return Frame == 55 ? 1 : 0;
}

// A sigil shrinks onto the chosen target, holds, and fades after Seal is tried on frame 36.
// Targets on which the status does not take get neither the flash nor the flinch.
int32_t CAct_106::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  CBattleCharacter* chosen = ChosenTarget(actor);
  if (Frame == 1) {
    Pose(actor, 24, 44);
    PlaySE(5);
    EffectSlots[0] = CreateBattleEffect(FrontEffects(), kEffectStretch, CentreX(chosen), CentreY(chosen), 77,
                                        PackPair(240, 240), BlendNormal, 0x00FFFFFF);
  }
  CBattleEffect*& sigil = EffectSlots[0];
  if (Frame <= 16 && sigil != nullptr) {
    // Runs from 1808 at frame 1 to 128 at frame 16, replacing the 240 given at creation within the
    // same call.
    sigil->SetParamI(1920 - 112 * Frame, 1920 - 112 * Frame);
    sigil->colour = WhiteWithAlpha(Frame * 255 / 16);
  }
  if (Frame == 36) {
    for (int32_t entry : GetTargets()) {
      const int32_t t = TargetIndex(entry);
      if (Give(this, t, StatusId::Seal) <= 0) continue;
      FlashCharacter(t, BlendFlat, 0xFF000000, 32);
      CBattleCharacter* c = CombatantAt(t);
      if (c != nullptr) HitReaction(c, false);
    }
    ReleaseParticipants();
  }
  // Fades from 239 at frame 37 to 15 at frame 51; the sigil is removed on the next frame.
  if (Frame >= 37 && Frame <= 51 && sigil != nullptr) sigil->colour = WhiteWithAlpha((52 - Frame) * 255 / 16);
  if (Frame == 52) KillSlot(sigil);
  return Frame == 62 ? 1 : 0;
}

// A quick blow whose hit effect shows on the chosen target alone, while Berserk is tried on the
// whole target list.
int32_t CAct_107::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  switch (Frame) {
    case 1:
      Pose(actor, 36, 8);
      break;
    case 4: {
      const TargetList list = GetTargets();
      Pose(actor, 44, 12);
      HitEffectOn(ChosenTarget(actor), 65, SideFlip(actor));
      PlaySE(16);
      for (int32_t entry : list) Give(this, TargetIndex(entry), StatusId::Berserk);
      ReleaseParticipants();
      break;
    }
    case 7:
      Pose(actor, 40, 22);
      break;
    case 35:
      return 1;
    default:
      break;
  }
  return 0;
}

// Sweeps light across the screen, then on frame 40 heals each target by its full CurrentLP value
// and cures its statuses.
int32_t CAct_111::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  if (Frame <= 29) {
    // A band of light sweeping 16 pixels a frame across the screen.
    const int32_t p = OnEnemySide(actor) ? -1 : 1;
    for (int32_t k = 0; k < 4; ++k) {
      const int32_t y = Random(480);
      // The sign p mirrors the sweep about the screen's middle at 320. At frame 10 a draw of 80
      // gives x = 400 for an actor off the enemy side and 240 for one on it.
      const int32_t x = 320 + p * ((Frame - 10) * 16 + Random(160));
      CreateBattleEffect(FrontEffects(), kEffectStandard, x, y, 6, 0, BlendAdditive, 0xFF1020FF);
    }
    if (Frame % 4 == 1) PlaySE(0);
  }
  if (Frame == 40) {
    for (int32_t entry : GetTargets()) {
      const int32_t t = TargetIndex(entry);
      RecoverHP(Actor, t, CurrentLP(CombatantAt(t)), Serial, false);
      CureStatuses(t);
      FlashCharacter(t, BlendFlatAdditive, 0xFF0000FF);
    }
    ReleaseParticipants();
    for (int32_t k = 0; k < 160; ++k) {
      const int32_t b = Random(100);
      const int32_t y = Random(640) - 160;
      const int32_t x = Random(640);
      CreateBattleEffect(FrontEffects(), kEffectParticle, x, y, PackEffectVector(0, 0.5 + b * 0.01), PackPair(26, 64),
                         BlendAdditive, 0xFF0080FF);
    }
    CreateBattleEffect(FrontEffects(), kEffectFlash, 0, 0, 8, 0, BlendNormal, 0xFF00FFFF);
  }
  return Frame == 50 ? 1 : 0;
}

// Light grows around the target while two effects descend from above the screen; after they are
// removed on frame 160, three rounds of recovery follow, 16 frames apart.
int32_t CAct_112::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  CBattleCharacter* chosen = ChosenTarget(actor);
  const int32_t cx = CentreX(chosen), cy = CentreY(chosen);
  if (Frame == 1) {
    PlaySE(5);
    SetFieldTint(16, 0x80000000u);
    // One spotlight goes behind the characters' front effects and its twin among them; both get
    // the same colour below, so they brighten together.
    EffectSlots[0] = CreateBattleEffect(BackEffects(), kEffectSpotLight, cx, cy, 78 + 0x10000, 160, BlendAdditive,
                                        0x00FFFFFF);
    EffectSlots[1] = CreateBattleEffect(FrontEffects(), kEffectSpotLight, cx, cy, 78, 160, BlendAdditive, 0x00FFFFFF);
    const int32_t fall = PackEffectVector(0, (cy + 144) / 160.0);
    EffectSlots[2] = CreateBattleEffect(FrontEffects(), kEffectMove, cx, -64, fall, 20, BlendAdditive, 0xFFFFFFFF);
    EffectSlots[3] = CreateBattleEffect(FrontEffects(), kEffectSmallShot, cx, -64, fall, 41, BlendNormal, 0x8080FF80);
  }
  if (Frame >= 2 && Frame <= 159) {
    // The value is set anew each frame and eases off: with cy at 240 it goes from 382 / 160, about
    // 2.39, at frame 2 to 225 / 160, about 1.41, at frame 159.
    for (int32_t k = 2; k <= 3; ++k)
      if (EffectSlots[k] != nullptr) EffectSlots[k]->SetParamF(0, (cy + 144 - Frame) / 160.0);
    if (Frame % 48 == 1) PlaySE(5);
  }
  if (EffectSlots[0] != nullptr && Frame < 160) {
    const uint32_t light = WhiteWithAlpha(Frame < 32 ? 4 * Frame : 128);
    EffectSlots[0]->colour = light;
    if (EffectSlots[1] != nullptr) EffectSlots[1]->colour = light;
  }
  if (Frame == 160) {
    for (int32_t k = 0; k < 4; ++k) KillSlot(EffectSlots[k]);
  }
  if (Frame >= 160 && Frame <= 207) SetFieldTint(1, 0);
  if (Frame == 160 || Frame == 176 || Frame == 192) {
    // Frames 160, 176 and 192 become rounds 0, 1 and 2: RecoverLP, then HealTarget, then the cure.
    // The target list is asked for again in each round.
    const int32_t round = (Frame - 160) / 16;
    for (int32_t entry : GetTargets()) {
      const int32_t t = TargetIndex(entry);
      CBattleCharacter* c = CombatantAt(t);
      // Stays 0 for a target without a character or data, so the calls below still run but with no
      // amount.
      const int32_t max_lp = c != nullptr && c->Data != nullptr ? c->Data->MaxLP : 0;
      if (round == 0) RecoverLP(t, max_lp);
      if (round == 1) HealTarget(true, this, Actor, t, max_lp);
      if (round == 2) {
        ReleaseParticipants();
        // Every entry is cured and the flash follows, also after an entry
        // with nothing to cure (read word for word, such an entry would end
        // the frame and leave the allies after it uncured).
        CureStatuses(t);
      }
    }
    CreateBattleEffect(FrontEffects(), kEffectFlash, 0, 0, 16, 0, BlendNormal, 0xFFFFFFFF);
  }
  return Frame == 224 ? 1 : 0;
}

namespace {

// Guard and charge: a status of the caster's own, with a flash and a glint.
int32_t SelfStatus(CBattleAction* action, int32_t pose, int32_t glint_frame, int32_t status, int32_t last) {
  // The glint frame must not come after the last frame, or the action would end before laying its
  // status.
  CBattleCharacter* actor = CombatantAt(action->Actor);
  const int32_t frame = action->Frame;
  if (frame == 10) {
    Pose(actor, pose, 20);
    FlashCharacter(action->Actor, BlendFlatAdditive, 0xFFFF8000);
  }
  if (frame == glint_frame) {
    CreateBattleEffect(FrontEffects(), kEffectStandard, CentreX(actor), CentreY(actor), 18, SideFlip(actor),
                       BlendAdditive, 0xFFFF8000);
    InflictStatus(100, action->Actor, action->Actor, status, -1, true);
    action->ReleaseParticipants();
  }
  return frame == last ? 1 : 0;
}

}  // namespace

// The glint frame is 10, so pose, flash and status all fall on the same frame.
int32_t CAct_114::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  return SelfStatus(this, 52, 10, StatusId::Guard, 30);
}

// Here the status comes 20 frames after the pose and flash.
int32_t CAct_116::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  return SelfStatus(this, 24, 30, StatusId::Charge, 60);
}

// Taunts twice, then on frame 60 lays Provoke on targets whose queued action is aimed at the
// caster's side. Since the turns argument carries the provoker's index plus one, it must not be
// read as a duration.
int32_t CAct_115::Update() {
  const int32_t r = CBattleAction::Update();
  if (r != 0) return r;
  CBattleCharacter* actor = ActorCharacter();
  if (Frame == 1 || Frame == 41) {
    PlaySE(32);
    Pose(actor, 36 + 4 * Random(5), 32);  // a random taunt
  }
  if (Frame == 60) {
    for (int32_t entry : GetTargets()) {
      const int32_t t = TargetIndex(entry);
      CBattleCharacter* c = CombatantAt(t);
      // Only an opponent about to act is judged; one with no queued action
      // has no side to read and is passed over.
      if (c == nullptr || !CanAct(c) || c->QueuedAction < 0) continue;
      // Comes before the lookup, so the row is found from whatever QueuedAction holds once the
      // rule has been applied.
      ApplyBerserkRule(c);
      const CComSkillData* row = FindActionRow(c->QueuedAction);
      if (row == nullptr) continue;
      const bool same_side = actor != nullptr && c->IsEnemySide() == actor->IsEnemySide();
      // TargetSide is relative to the one acting: 0 means its own side. For a caster and target on
      // opposite sides, a queued action with TargetSide 1 counts as aimed at the caster's side and
      // one with 0 is passed over. Without an actor the sides count as opposite.
      const bool at_caster = same_side ? row->TargetSide == 0 : row->TargetSide != 0;
      if (!at_caster) continue;
      // The turns name the provoker: its CharacterIndex + 1.
      if (InflictStatus(100, Actor, t, StatusId::Provoke, Actor + 1, true) > 0)
        CreateBattleEffect(FrontEffects(), kEffectStandard, CentreX(c), CentreY(c), 42, 0, BlendNormal, 0xFFFFFFFF);
    }
    ReleaseParticipants();
  }
  if (Frame == 20 || Frame == 60) {
    PlaySE(33);
    Pose(actor, 0, 32);
  }
  return Frame == 80 ? 1 : 0;
}
